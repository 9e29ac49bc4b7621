#pragma once
// The mission popup of one event ("Custom/Popup_MissionEvent_Detail"),
// built in code: a row of tabs (all missions, one per group, the closing
// tab), the listed missions laid out in columns and group blocks under the
// event's head picture, the group's or the event's tail picture below them,
// and the count-down to the event's end. The flow that fills it, claims and
// follows links is EventMissionAssist; the popup only lays out what its
// callbacks fill.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "foundation/date_time.h"

namespace engine {
class GameObject;
class Button;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class MissionEventDetailPopup : public engine::ComponentOf<MissionEventDetailPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_MissionEvent_Detail";
  enum class RET_CREATE_ITEM : int32_t { Normal = 0, Group = 1, End = 2 };
  enum class EVENT : int32_t { Close = 0 };
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;

  struct Params : Popup::Params {
    bool isCancellable = true;
    int32_t groupSize = 0;
    int32_t itemSize = 0;
    PathPtr headerPath, footerPath, footerBgPath;
    std::string remainedFormat, endFormat;
    // DateNone: the event has no end, no count-down and never closes for it.
    DateTime endTime = DateTime::DateNone;
    std::function<RET_CREATE_ITEM(MissionEventDetailPopup*, int32_t index, engine::GameObject* item)>
        createItemCallback;
    std::function<void(MissionEventDetailPopup*, int32_t index, engine::GameObject* group)> createGroupCallback;
    std::function<void(MissionEventDetailPopup*, int32_t index, engine::GameObject* tab)> createMenuCallback;
    std::function<void(MissionEventDetailPopup*, int32_t index)> clickedMenuCallback;
    std::function<void(MissionEventDetailPopup*)> clickedDetailCallback;
  };

  void OnBuild() override;
  void OnClose() override;
  void OnDestroy() override;
  void Update() override;

  // Destroys and remakes groupSize + 2 tabs, named "0" ... by index.
  void RefreshTabs();
  // Lays out `itemSize` missions of tab `groupCode` with `footerPath` (the
  // group's background) under them.
  void RefreshItems(int32_t groupCode, int32_t itemSize, const PathPtr& footerPath);
  void JumpToTop();
  // The back button: the close sound, EVENT.Close, closed with OK.
  void OnClickedBack();
  void OnClickedDetail();
  // Switches a tab on as a player's touch would.
  void SelectTab(int32_t index);

  // The layout values.
  int32_t itemColumnCount = 1;
  engine::Vector2 itemInterval{930, 104};
  float groupIntervalY = 134;
  float defaultContentsHeight = 340;
  float defaultGroupPosY = 112;
  float defaultHeaderPosY = 0;
  float defaultTabWidth = 940;
  float intervalTabX = 100;

  // What was laid out, for the screen and its tests.
  const std::vector<engine::Ref<engine::GameObject>>& Tabs() const { return tabs_; }
  const std::vector<engine::Ref<engine::GameObject>>& Groups() const { return groups_; }
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items_; }
  float ContentsHeight() const { return contentsHeight_; }
  int32_t CountdownFormats() const { return countdownFormats_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(background, groupTemplate, itemTemplate, tabTemplate, tabScroll, tabStrip, tabStripBg, header, footer,
      remainText, endText, listScroll, listContents, btnBack, btnDetail, tabs_, groups_, items_);
  }
  engine::Ref<engine::RawImage> background;
  engine::Ref<engine::GameObject> groupTemplate, itemTemplate, tabTemplate;
  engine::Ref<engine::ScrollRect> tabScroll, listScroll;
  engine::Ref<engine::GameObject> tabStrip, tabStripBg;
  engine::Ref<engine::RawImage> header, footer;
  engine::Ref<engine::Text> remainText, endText;
  engine::Ref<engine::GameObject> listContents;
  engine::Ref<engine::Button> btnBack, btnDetail;

 private:
  void DestroyList();
  void DestroyTabs();
  void OnTabChanged(int32_t index, bool on);
  void ShowPicture(const engine::Ref<engine::RawImage>& image, std::shared_ptr<RawImageTextureTarget>& target,
                   const PathPtr& path, bool nativeSize);

  std::shared_ptr<Params> params_;
  std::vector<engine::Ref<engine::GameObject>> tabs_, groups_, items_;
  std::shared_ptr<RawImageTextureTarget> headerTarget_, footerTarget_, backgroundTarget_;
  float contentsHeight_ = 0;
  int64_t shownSeconds_ = -1;
  int32_t countdownFormats_ = 0;
  std::string remainBuffer_;  // the count-down's text, its storage kept between seconds
  bool switching_ = false;
  bool buttonsBound_ = false;
};

// Registers the popup with the engine's resources.
void RegisterMissionEventDetailTemplate();

}  // namespace gn
