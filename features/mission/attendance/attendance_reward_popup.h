#pragma once
// The reward preview of a gift-box or birthday day of the calendar: the
// day's reward slots in a row with plus signs between them, under the
// preview message, or, on an artist's birthday, the birthday view with the
// artist's icon, the date, the names and the celebration. Built in code
// ("Custom/Popup_Attendance_Reward"); each slot reuses one parameter object
// and every texture is released when the views are destroyed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/mission/attendance/attendance_control.h"
#include "features/mission/attendance/attendance_popup.h"

namespace gn {

class FlowTitle;
class RawImageTextureTarget;

struct AttendanceRewardParams;

// The normal preview: message, slots and plus signs.
class AttendanceRewardView : public engine::ComponentOf<AttendanceRewardView, View> {
 public:
  static constexpr int kSlots = 8;
  using SlotParams = AttendancePopup::CellParams;

  virtual void SetParams(const AttendanceRewardParams& p);
  // Changes the view's object only when its state differs.
  void SetActive(bool active);
  // Lays out `count` slots (the others hidden) with `plusCount` plus signs, centred.
  void LayoutSlots(int32_t count, int32_t plusCount);
  // Fills slot `index` from its parameters (the slot's first state object).
  void RefreshRewardView(int index, const SlotParams& p);
  // The slot's one parameter object, reset.
  SlotParams& GetParam(int index);
  bool SlotShown(int index) const;
  bool PlusShown(int index) const;
  std::string SlotQuantity(int index) const;

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> message;
  std::array<engine::Ref<engine::GameObject>, kSlots> item;
  std::array<engine::Ref<engine::RawImage>, kSlots> itemIcons;
  std::array<engine::Ref<engine::Text>, kSlots> itemQuantities;
  std::array<engine::Ref<engine::GameObject>, kSlots - 1> plus;
  float slotWidth = 92, plusWidth = 28;

 private:
  std::array<SlotParams, kSlots> params_{};
  std::array<std::shared_ptr<RawImageTextureTarget>, kSlots> targets_{};
};

// The birthday preview: the base's slots plus the artist's icon and texts.
class AttendanceBirthDayRewardView
    : public engine::ComponentOf<AttendanceBirthDayRewardView, AttendanceRewardView> {
 public:
  void SetParams(const AttendanceRewardParams& p) override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> celebrationMsg, dayMsg, nameMsg, rewardNameMsg;
  // The artists' names in their room: names wider than it scroll there.
  engine::Ref<FlowTitle> nameFlow;
  engine::Ref<engine::RawImage> birthdayIcon;

 private:
  std::shared_ptr<RawImageTextureTarget> iconTarget_;
};

struct AttendanceRewardParams : Popup::Params {
  IconType type = IconType::NORMAL;
  int32_t itemCount = 0;
  int32_t plusCount = 0;
  // Fills slot `index`'s (reset) parameters.
  std::function<void(AttendancePopup::CellParams&, int32_t index)> calendarFunc;
  std::string celebrationTxt;
  PackageItem::PathPtr birthdayIconPath;
  std::string dayTxt, nameTxt, rewardNameTxt;
};

class AttendanceRewardPopup : public engine::ComponentOf<AttendanceRewardPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_Attendance_Reward";
  using Params = AttendanceRewardParams;

  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  // The view in use: the birthday view for a birthday, else the normal one.
  AttendanceRewardView* Shown() const;

  engine::Ref<AttendanceRewardView> normalRewardView;
  engine::Ref<AttendanceBirthDayRewardView> birthDayRewardView;
};

// Registers the preview's template.
void RegisterAttendanceRewardTemplate();

}  // namespace gn
