#pragma once
// The monthly attendance calendar: one cell per day of the month (Sunday
// first, up to six weeks), the consecutive bar with its milestone markers and
// gauge, and a touch area that takes today's reward. Every cell and marker
// shows its reward's picture (from the texture cache, which the flow fills
// before the calendar opens) and, for plain items and cards, the amount.
// The flow (AttendanceAssist)
// fills it through its parameters and is called back for touches, roll-over
// tests and milestones the gauge passes. Built in code
// ("Custom/Popup_Attendance"); every cell and marker reuses one parameter
// object, and a relayout or a gauge frame allocates nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/mission/attendance/attendance_control.h"
#include "foundation/date_time.h"

namespace gn {

class RawImageTextureTarget;

class AttendancePopup : public engine::ComponentOf<AttendancePopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_Attendance";
  static constexpr int kCellCount = 42;   // six weeks of seven days
  static constexpr int kMarkerCount = 8;  // milestone markers the template holds

  enum class STATE : int32_t { Disable = 0, Enable = 1, Reward = 2 };
  enum class MASK : int32_t { None = 0, Today = 1, Check = 2, Changed = 3 };
  enum class MARKER_STATE : int32_t { Normal = 0, Checked = 1 };

  // One cell's parameters (CalendarItemView.Params).
  struct CellParams {
    bool isReward = false;
    STATE state = STATE::Disable;
    MASK mask = MASK::None;
    int32_t day = 0;
    int16_t iconType = 0;
    bool hasIcon = false;
    PackageItem::PathPtr iconDownloadPath;
    int32_t iconQuantity = 0;
    void Reset() { *this = CellParams{}; }
  };
  // One milestone marker's parameters (ConsecutionItemView.Params).
  struct MarkerParams {
    float position = 0;
    MARKER_STATE state = MARKER_STATE::Normal;
    int16_t day = 0;
    int16_t iconType = 0;
    PackageItem::PathPtr iconDownloadPath;
    int32_t iconQuantity = 0;
    void Reset() { *this = MarkerParams{}; }
  };

  struct Params : Popup::Params {
    std::function<void(AttendancePopup&, int index, int day)> onClickedItemHandler;
    std::function<void(AttendancePopup&)> onAutoReceive;
    std::function<bool(AttendancePopup&)> noticeDayChanged, noticeMonthChanged;
    std::function<DateTime()> timeFunc;
    std::function<int16_t()> consecutiveCount;
    std::function<int32_t()> lastConsecutive;
    std::string consecutiveBonusText, infoText;
    int32_t monthValue = 1;
    std::string monthText, brithdayText;
    // Fill the given (reset) parameters; false when there is nothing for it.
    std::function<int32_t()> markerCount;
    std::function<void(MarkerParams&, int index)> consecutiveFunc;
    std::function<void(CellParams&, int day)> calendarFunc;
  };

  // ---- the layout's arithmetic
  // Calendar rows of a month whose 1st falls on weekday `first` (Sunday 0).
  static int32_t Weeks(int32_t first, int32_t days, int32_t column = 7);
  float BackgroundHeight(int32_t weeks) const { return backgroundSizeInterval * static_cast<float>(weeks - 4) + static_cast<float>(backgroundBaseHeight); }
  // A marker's x on the bar; the last one sits at the end.
  static float MarkerPosition(float posMin, float posMax, int32_t lastConsecutive, int32_t day, bool isLast);
  // The gauge's destination fill for a count against the month's largest milestone.
  static float DestFillAmount(float posMin, float posMax, int32_t lastConsecutive, int32_t count, float gaugeWidth);

  // ---- used by the flow
  void Refresh(int32_t monthValue, const std::string& monthText, const std::string& brithdayMsg, bool isBuild);
  void RefreshCalendar(bool isBuild);
  void RefreshConsecutive(bool ignoreState, bool smooth);
  void ResetScrollPos() {}
  // Shows the calendar and plays today's check; with isValid false (no
  // milestone reached) the touch area goes off and touches unlock at once.
  void PlayReceive(int32_t index, bool isValid);
  void TouchLock(bool lock);
  void TouchAreaRewardActive(bool active);
  bool IsReceive() const { return isReceive; }
  bool IsTouchLocked() const { return touchLocked_; }
  int32_t SelectedIndex() const { return selectedIndex_; }
  int32_t FirstWeekday() const;
  float GaugeFill() const;
  float DestFill() const { return destFillAmount; }
  const CellParams& CellAt(int index) const { return cellParams_[static_cast<size_t>(index)]; }
  const MarkerParams& MarkerAt(int index) const { return markerParams_[static_cast<size_t>(index)]; }
  bool CellShown(int index) const;
  // How many times each marker's check effect has started.
  int32_t MarkerEffectStarts(int index) const { return markerEffectStarts_[static_cast<size_t>(index)]; }
  float BackgroundHeightShown() const;
  // A touch of cell `index` (its button).
  void OnCellTap(int32_t index);

  void OnAwake() override;
  void OnBuild() override;
  // Lets go of the cells' and markers' pictures.
  void OnDestroy() override;
  void OnBack() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override;

  // Template parts.
  engine::Ref<engine::Image> background, gauge, touchArea;
  engine::Ref<engine::Text> bonus, monthValue, monthText, info, birthdayMessage;
  engine::Ref<engine::GameObject> birthdayObj, today;
  std::array<engine::Ref<engine::GameObject>, kCellCount> cells;
  std::array<engine::Ref<engine::Image>, kCellCount> cellBoxes;
  std::array<engine::Ref<engine::Text>, kCellCount> cellDays, cellQuantities;
  std::array<engine::Ref<engine::RawImage>, kCellCount> cellIcons;
  std::array<engine::Ref<engine::GameObject>, kMarkerCount> markers;
  std::array<engine::Ref<engine::Image>, kMarkerCount> markerChecks;
  std::array<engine::Ref<engine::Text>, kMarkerCount> markerDays, markerQuantities;
  std::array<engine::Ref<engine::RawImage>, kMarkerCount> markerIcons;
  float posConsMin = -434.25f, posConsMax = 368.0f;
  float contentsPaddingHeight = 50, outsideBottomPadding = 40, fillSpeed = 0.2f;
  int32_t backgroundBaseHeight = 1216;
  float backgroundSizeInterval = 150;
  float gaugeWidth = 802.25f;
  float markerEffectSeconds = 0.3f;

 private:
  Params& P() const;
  void RefreshCell(int index);
  void RefreshMarker(int index);
  void StartMarkerEffect(int index);

  bool isReceive = false;
  bool touchLocked_ = false;
  int32_t selectedIndex_ = -1;
  float destFillAmount = 0;
  float fill_ = 0;
  int32_t lastConsecutive = 0, prevConsecutive = 0;
  int32_t markerCount_ = 0;
  std::array<CellParams, kCellCount> cellParams_{};
  std::array<MarkerParams, kMarkerCount> markerParams_{};
  std::array<float, kMarkerCount> markerEffectLeft_{};  // seconds left; < 0 idle
  std::array<int32_t, kMarkerCount> markerEffectStarts_{};
  // The pictures' load targets, one per cell and marker, made once.
  std::array<std::shared_ptr<RawImageTextureTarget>, kCellCount> cellTargets_{};
  std::array<std::shared_ptr<RawImageTextureTarget>, kMarkerCount> markerTargets_{};
  // A cell's check effect plays this long before the layout follows.
  float receiveLeft_ = -1;
  bool receiveValid_ = false;
};

// Registers the calendar's, the reward preview's and the comeback strip's templates.
void RegisterAttendanceTemplates();

}  // namespace gn
