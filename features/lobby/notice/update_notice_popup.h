#pragma once
// The update-notice popup, "Custom/Popup_Update_Notice": picture pages with
// a heading and a text in a paged list, page dots, left and right arrows
// (both wrap) and the box that hides the automatic popup for the rest of the
// server day. The pages turn by themselves every `refreshTime` seconds; a
// press on the list or an arrow's running jump pushes the next turn back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"
#include "engine/ui/recycling_scroll_list.h"

namespace engine {
class Image;
class RawImage;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class UpdateNoticeCellView : public engine::ComponentOf<UpdateNoticeCellView, engine::RecyclingCellView> {
 public:
  struct Params {
    std::shared_ptr<WWWFile::DownloadPath> imagePath;
    std::string header;
    std::string description;
  };
  void SetItem(const Params& p);
  void VisitRefs(engine::RefVisitor& v) override { v(image, header, description); }

  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::Text> header;
  engine::Ref<engine::Text> description;
  bool isInstantiate = false;

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
  std::shared_ptr<WWWFile::DownloadPath> path_;
};

class UpdateNoticePopup : public engine::ComponentOf<UpdateNoticePopup, Popup>, public engine::RecyclingListDataSource {
 public:
  static constexpr const char* kName = "Custom/Popup_Update_Notice";
  enum DOT : int32_t { DOT_OFF = 0, DOT_ON = 1 };

  struct Params : Popup::Params {
    std::vector<UpdateNoticeCellView::Params> cellParams;
    float refreshTime = 300;
    bool todayCheckBoxActive = false;
    std::string todayCheckBoxLabel;
    std::function<void()> closeToggle;
    std::function<void(int32_t)> pageJumpComplete;
  };

  void OnAwake() override;
  void OnBuild() override;
  void OnClose() override;
  void Update() override;
  void SetupDots(int32_t newsCount);
  void RefreshDots();
  void ClearDots();
  void JumpToDataIndex(int32_t dataIndex, bool isTween);
  void OnLeft();
  void OnRight();
  void OnTodayCloseToggle();

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  int32_t PageIndex() const { return pageIndex; }
  const std::vector<engine::Ref<engine::Image>>& Dots() const { return dots; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(scroller, cellTemplate, pageIndicator, dotTemplate, leftArrow, rightArrow, todayCheckBox, todayCheckBoxText, dots);
  }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<UpdateNoticeCellView> cellTemplate;
  float space = 720;
  engine::Ref<engine::GameObject> pageIndicator;
  engine::Ref<engine::GameObject> dotTemplate;
  float dotIntervalWidth = 28;
  std::vector<std::shared_ptr<engine::Sprite>> dotSprites;
  engine::Color32 DotOffColor{120, 120, 140, 255};
  engine::Color32 DotOnColor{255, 200, 80, 255};
  engine::Ref<engine::GameObject> leftArrow;
  engine::Ref<engine::GameObject> rightArrow;
  engine::Ref<engine::GameObject> todayCheckBox;
  engine::Ref<engine::Text> todayCheckBoxText;
  // The jump between pages: offsets and duration.
  float pageJumpOffset = 0.5f;
  float pageCellCenterOffset = 0.5f;
  float pageTime = 0.3f;

 private:
  const Params* NoticeParams() const { return dynamic_cast<const Params*>(GetParam()); }
  int32_t PageCount() const;
  void OnSnapped(int index);

  std::vector<engine::Ref<engine::Image>> dots;
  int32_t pageIndex = 0;
  double newTime = 0;
  bool isLoaded = false;
  bool isClicked = false;
  int64_t snapListener_ = 0;
  bool listening_ = false;
};

void RegisterUpdateNoticeTemplate();

}  // namespace gn
