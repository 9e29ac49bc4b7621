#pragma once
// The lobby's news strip: one banner at a time in a recycling scroll list
// that snaps to pages, a row of page dots under it, an automatic turn to the
// next banner after a fixed time (frozen while a popup exists, pushed while
// the player holds the strip, wrapping both ways), and one optional event
// banner drawn with a coloured caption. The strip knows pictures by position
// only; a press raises the pressed cell, named after its banner index.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/cdn/download_path.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_scroll_list.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class LobbyNewsCellView : public engine::ComponentOf<LobbyNewsCellView, engine::RecyclingCellView> {
 public:
  using Callback = std::function<void(engine::GameObject*)>;
  // Shows the picture; the button is wired on the cell's first fill only.
  void SetItem(std::shared_ptr<WWWFile::DownloadPath> path, Callback callback);
  const std::shared_ptr<WWWFile::DownloadPath>& Path() const { return path_; }
  void VisitRefs(engine::RefVisitor& v) override { v(button, image); }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::RawImage> image;
  bool isInstantiate = false;

 protected:
  std::shared_ptr<WWWFile::DownloadPath> path_;
  std::shared_ptr<RawImageTextureTarget> target_;
  std::shared_ptr<Callback> callback_;
};

class LobbyNewsEventCellView : public engine::ComponentOf<LobbyNewsEventCellView, LobbyNewsCellView> {
 public:
  static constexpr int32_t LOBBY_NEWS_EVENT_BANNER_COMMENT_TEXT = 21705000;
  static constexpr int32_t LOBBY_NEWS_EVENT_BANNER_BUTTON_TEXT = 21705001;

  struct Param {
    int32_t newsIndex = -1;  // the banner drawn as the event cell; -1 none
    std::shared_ptr<WWWFile::DownloadPath> productPath;
    engine::Color32 pointColor{255, 255, 255, 255};
    Callback callback;
    void Dispose() { *this = Param{}; }
  };
  // Caption, button and title take the point colour; the button's label
  // the colour that reads on it.
  void SetItem(const Param& p);
  // Dark or white, whichever contrasts more with `background`.
  static engine::Color LabelColorOn(engine::Color background);
  void VisitRefs(engine::RefVisitor& v) override {
    LobbyNewsCellView::VisitRefs(v);
    v(comment_label, button_Go_label, title_Img, button_Go_Img);
  }

  engine::Ref<engine::Text> comment_label;
  engine::Ref<engine::Text> button_Go_label;
  engine::Ref<engine::Image> title_Img;
  engine::Ref<engine::Image> button_Go_Img;
};

class LobbyNewsView : public engine::ComponentOf<LobbyNewsView>, public engine::RecyclingListDataSource {
 public:
  enum class EVENT : int32_t { Item = 0 };
  using PageJumpDelegate = std::function<void(int32_t pageIndex)>;

  // Builds the strip under the parent at its place (cell templates, dots).
  static LobbyNewsView* Build(engine::GameObject& parent, engine::Vector2 size, engine::Vector2 position);

  void SetNews(const std::vector<std::shared_ptr<WWWFile::DownloadPath>>& pathArray, float refreshTime);
  void JumpToDataIndex(int32_t dataIndex);
  void SetupDots(int32_t newsCount);
  void RefreshDots();
  void ClearDots();

  int GetNumberOfCells(engine::RecyclingScrollList& scroller) override;
  float GetCellViewSize(engine::RecyclingScrollList& scroller, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& scroller, int dataIndex, int cellIndex) override;

  int32_t PageIndex() const { return pageIndex; }
  bool IsLoaded() const { return isLoaded; }
  // The dots shown now.
  int32_t ShownDotCount() const;
  const std::vector<engine::Ref<engine::Image>>& Dots() const { return dots; }

  void Start() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(scroller, cellViewPrefab, eventCellViewPrefab, pageIndicator, dotPrefab, dots);
  }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<LobbyNewsCellView> cellViewPrefab;
  engine::Ref<LobbyNewsEventCellView> eventCellViewPrefab;
  float space = 640;
  engine::Ref<engine::GameObject> pageIndicator;
  engine::Ref<engine::GameObject> dotPrefab;
  engine::Color32 dotOffColor{255, 255, 255, 110};
  engine::Color32 dotOnColor{255, 255, 255, 255};
  float jumpTime = 0.3f;
  std::vector<engine::Ref<engine::Image>> dots;
  std::vector<std::shared_ptr<WWWFile::DownloadPath>> dataList;
  PageJumpDelegate PageJumpComplete;
  // The press of a banner: the cell's object, named with its banner index.
  std::function<void(EVENT, engine::GameObject*)> OnEvent;
  LobbyNewsEventCellView::Param bannerParam;

 private:
  void OnSnapped(int index);
  bool isLoaded = false;
  int32_t pageIndex = 0;
  float refreshTime = 300;
  double newTime = 0;
};

}  // namespace gn
