#pragma once
// The event list ("Custom/Popup_MissionEvent"), built in code: one banner
// cell per listed event, side by side, with its title, banner, count-down
// and new mark. A cell asks its list again (EVENT.Refresh) once when its end
// passes or the calendar date changes, and formats its remaining time only
// when the shown second changes. The flow that opens the list and reacts to
// its cells is EventManagementAssist.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "foundation/date_time.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class MissionEventItem : public engine::ComponentOf<MissionEventItem, View> {
 public:
  // Raised on the list popup with the cell's data index.
  enum class EVENT : int32_t { Item = 0, Detail = 1, Refresh = 2 };
  struct Param {
    std::string title;
    std::shared_ptr<WWWFile::DownloadPath> bannerPath;
    std::string remainedFormat, endFormat, endFormatWithoutHour;
    // DateNone for an event without an end: no count-down, never refreshed for it.
    DateTime endTime;
    bool isNew = false;
  };

  void Refresh(int32_t dataIndex, const Param& param);
  void Update() override;
  void OnDestroy() override;
  int32_t DataIndex() const { return dataIndex_; }
  int32_t RemainFormats() const { return remainFormats_; }

  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(title, banner, newMark, remainText, endText);
  }
  engine::Ref<engine::Text> title;
  engine::Ref<engine::RawImage> banner;
  engine::Ref<engine::Image> newMark;
  engine::Ref<engine::Text> remainText, endText;
  // Where the cell's events go (the list popup).
  engine::Ref<View> owner;

 private:
  void Raise(EVENT e) const;
  int32_t dataIndex_ = -1;
  std::string remainedFormat_;
  DateTime endTime_, lastTime_;
  bool refreshRaised_ = false;
  int64_t shownSeconds_ = -1;
  int32_t remainFormats_ = 0;
  std::string remainBuffer_;  // the count-down's text, its storage kept between seconds
  std::shared_ptr<RawImageTextureTarget> bannerTarget_;
};

class MissionEventPopup : public engine::ComponentOf<MissionEventPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_MissionEvent";
  static constexpr float kCellWidth = 340;      // one cell's width
  static constexpr float kScrollerWidth = 1040;  // the strip's visible width
  static constexpr float kBasePadding = 20;      // left and right, when the cells overflow
  struct Params : Popup::Params {
    std::function<std::vector<MissionEventItem::Param>()> callbackGetParams;
  };

  void OnBuild() override;
  void OnBack() override;
  // Asks the rows again and rebuilds the cells; an empty list closes as X.
  void RefreshRows();
  const std::vector<MissionEventItem::Param>& Rows() const { return rows_; }
  // The cell of a data index, null past the count (one warning).
  MissionEventItem* Cell(int32_t dataIndex) const;
  float LeftPadding() const { return leftPadding_; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(strip);
  }
  engine::Ref<engine::GameObject> strip;

 private:
  std::vector<MissionEventItem::Param> rows_;
  std::vector<engine::Ref<MissionEventItem>> cells_;
  float leftPadding_ = kBasePadding;
};

// Registers the list popup with the engine's resources.
void RegisterMissionEventTemplates();

}  // namespace gn
