#pragma once
// The event list ("Custom/Popup_MissionEvent"), built in code: a horizontal
// strip of event banners, one recycled cell per listed event, with its title,
// banner, count-down and new mark. A short strip is centred by its paddings;
// a long one scrolls, with the game's drag inertia. A cell's item asks the
// list again (EVENT.Refresh) once when its end passes or the calendar date
// changes, and formats its remaining time only when the shown second
// changes. The flow that opens the list and reacts to its cells is
// EventManagementAssist, which listens on the strip (the slot view).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/deceleration_ramp.h"
#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/ui/recycling_scroll_list.h"
#include "foundation/date_time.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class FlowTitle;
class RawImageTextureTarget;

class MissionEventItem : public engine::ComponentOf<MissionEventItem, View> {
 public:
  // Raised by the item; its cell raises the same event on the strip with the
  // cell's data index.
  enum class EVENT : int32_t { Item = 0, Detail = 1, Refresh = 2 };
  struct Param {
    std::string title;
    std::shared_ptr<WWWFile::DownloadPath> bannerPath;
    std::string remainedFormat, endFormat, endFormatWithoutHour;
    // DateNone for an event without an end: no count-down, never refreshed for it.
    DateTime endTime;
    bool isNew = false;
  };

  // Its two buttons raise Item and Detail (once, on the item's own copy).
  void BindButtons();
  void Refresh(const Param& param);
  void Update() override;
  void OnDestroy() override;
  int32_t RemainFormats() const { return remainFormats_; }

  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(title, titleFlow, banner, newMark, remainText, endText, btnGo, btnHelp);
  }
  engine::Ref<engine::Text> title;
  // The title's room left of the new mark: a title wider than it scrolls.
  engine::Ref<FlowTitle> titleFlow;
  engine::Ref<engine::RawImage> banner;
  engine::Ref<engine::Image> newMark;
  engine::Ref<engine::Text> remainText, endText;
  engine::Ref<engine::Button> btnGo, btnHelp;

 private:
  bool hasParam_ = false;
  std::string remainedFormat_;
  DateTime endTime_, lastTime_;
  bool refreshRaised_ = false;
  int64_t shownSeconds_ = -1;
  int32_t remainFormats_ = 0;
  std::string remainBuffer_;  // the count-down's text, its storage kept between seconds
  std::shared_ptr<RawImageTextureTarget> bannerTarget_;
};

// One recycled cell of the strip. Set up once: it makes its item from the
// item template, under its child "Item" (or itself when it has none), and
// passes the item's events on with its data index.
class MissionEventCellView : public engine::ComponentOf<MissionEventCellView, engine::RecyclingCellView> {
 public:
  // The parameter of a data index; none hides the item.
  using OnGetParamDelegate = std::function<const MissionEventItem::Param*(int32_t dataIndex)>;
  using OnEventListener = std::function<void(MissionEventItem::EVENT, int32_t dataIndex)>;

  void SetUp(const OnGetParamDelegate& getParam, const OnEventListener& listener);
  void RefreshCellView() override;
  bool IsInstantiate() const { return isInstantiate_; }

  void VisitRefs(engine::RefVisitor& v) override { v(itemTemplate, item, button); }
  // The item template (shared by every cell) and the cell's own copy.
  engine::Ref<MissionEventItem> itemTemplate;
  engine::Ref<MissionEventItem> item;
  // The cell's own button: it answers taps with nothing.
  engine::Ref<engine::Button> button;

 private:
  bool isInstantiate_ = false;
  OnGetParamDelegate getParam_;
  OnEventListener listener_;
};

// The strip: the recycling list's data source. Cells are `space` wide and
// named by their data index; the events of their items are raised here with
// the data index as payload.
class MissionEventSlotView : public engine::ComponentOf<MissionEventSlotView, View>,
                             public engine::RecyclingListDataSource {
 public:
  MissionEventSlotView() = default;
  MissionEventSlotView(const MissionEventSlotView& other)
      : engine::ComponentOf<MissionEventSlotView, View>(other),
        scroller(other.scroller),
        cellTemplate(other.cellTemplate),
        space(other.space),
        speed(other.speed),
        minRate(other.minRate),
        maxTime(other.maxTime) {}

  // Keeps the count and the delegate and reloads the list from its start,
  // which draws every cell it shows.
  void SetSlot(int32_t maxCount, MissionEventCellView::OnGetParamDelegate getParam);
  int32_t MaxCount() const { return maxCount_; }
  // The item of a data index while its cell is shown, else null.
  MissionEventItem* ShownItem(int32_t dataIndex) const;
  bool IsRampRunning() const { return ramp_.Running(); }

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;
  void OnBeginDrag();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(scroller, cellTemplate);
  }

  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<MissionEventCellView> cellTemplate;
  float space = 340;
  float speed = 1;
  float minRate = 0.135f;
  float maxTime = 1;

 private:
  void Bind();
  int32_t maxCount_ = 0;
  MissionEventCellView::OnGetParamDelegate getParam_;
  bool bound_ = false;
  engine::UIEvent<>::ListenerId dragId_ = 0;
  DecelerationRamp ramp_;
};

class MissionEventPopup : public engine::ComponentOf<MissionEventPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_MissionEvent";
  struct Params : Popup::Params {
    std::function<std::vector<MissionEventItem::Param>()> callbackGetParams;
  };

  void OnBuild() override;
  void OnBack() override;
  // Asks the rows again and rebuilds the strip; an empty list closes as X,
  // a popup without a row source stays as it is.
  void RefreshRows();
  const std::vector<MissionEventItem::Param>& Rows() const { return rows_; }
  // The item of a data index while its cell is shown; null otherwise (one warning).
  MissionEventItem* Cell(int32_t dataIndex) const;
  float LeftPadding() const;

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(slotView);
  }
  engine::Ref<MissionEventSlotView> slotView;

 private:
  std::vector<MissionEventItem::Param> rows_;
  // The strip's width and its paddings as built, read when the popup is built.
  float width_ = 0;
  float basePaddingLeft_ = 0, basePaddingRight_ = 0;
};

// Registers the list popup with the engine's resources.
void RegisterMissionEventTemplates();

}  // namespace gn
