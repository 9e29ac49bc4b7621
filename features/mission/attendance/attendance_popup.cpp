/*
 * Runs the monthly attendance calendar popup and builds the template behind it. BuildCalendar lays
 * out the widgets, and OnBuild fills them from Params through Refresh, which updates the
 * consecutive bar first because the calendar grid reads the milestone values it leaves behind.
 * Taps leave through the Params handlers, while PlayReceive marks a cell as taken, locks input and
 * starts a short delay. When that delay ends, Update refreshes both parts, slides the gauge and
 * runs the marker effects, whose end calls onAutoReceive. TouchLock and TouchAreaRewardActive keep
 * the state that decides what a tap or a back press does.
 */
#include "features/mission/attendance/attendance_popup.h"

#include <cmath>
#include <string>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "features/mission/attendance/attendance_reward_popup.h"
#include "features/mission/attendance/comeback_attendance_popup.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_builder.h"
#include "foundation/string_extension.h"

namespace gn {

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Two decimals, rounded down, in the precision the bar computes in.
float Floor2(float v) { return std::floor(v * 100.0f) / 100.0f; }

// The cell's box colour by state and mask, each deep enough for the
// cell's light texts.
Color BoxColor(const AttendancePopup::CellParams& p) {
  using M = AttendancePopup::MASK;
  // The state is tested before the mask, so a disabled cell stays dark whatever mask it carries.
  if (p.state == AttendancePopup::STATE::Disable) return Color(0.16f, 0.17f, 0.22f, 1);
  switch (p.mask) {
    case M::Today: return Color(0.68f, 0.42f, 0.02f, 1);
    case M::Check: return Color(0.30f, 0.62f, 0.45f, 1);
    case M::Changed: return Color(0.15f, 0.55f, 0.35f, 1);
    case M::None: break;
  }
  return Color(0.27f, 0.31f, 0.42f, 1);
}

// The amount under a reward's picture: plain items and cards show it,
// packs, gift boxes and birthdays show their picture alone.
bool ShowsQuantity(int16_t iconType) {
  return iconType == static_cast<int16_t>(IconType::NORMAL) || iconType == static_cast<int16_t>(IconType::CARD);
}

// Clears the text when the amount is hidden, so a number from an earlier refresh does not linger
// on a reused cell or marker.
void SetQuantity(engine::Text* t, bool shown, int32_t quantity) {
  if (t == nullptr) return;
  if (shown)
    t->SetText(Ext::String::StringExtension::ToCommaSeparatedStringI(quantity));
  else
    t->SetText("");
}

// The sheet is laid out in the calendar's design units and drawn scaled.
constexpr float kSheetScale = 0.36f;
// The heights below hang off this top edge and depend on each other. The first cell row is centred
// at 280 and its 138-unit boxes reach up to 349; the bar sits at 425 and the amounts under its
// markers reach down to 363, so moving one of them can make the two overlap.
constexpr float kSheetTop = 640;
constexpr float kCellPitch = 150;
constexpr float kCellTop = kSheetTop - 360;
constexpr float kBarY = kSheetTop - 215;

}  // namespace

// Rows needed when the month starts in column first, with 0 as the leftmost. A 31-day month
// starting in column 6 fills 37 places: (31 - 7 - 1 + 6) / 7 + 2 = 6 rows. A 28-day month starting
// in column 0 gives 27 / 7 + 1 = 4.
int32_t AttendancePopup::Weeks(int32_t first, int32_t days, int32_t column) {
  if (first != 0) return (days - column - 1 + first) / column + 2;
  return (days - 1) / column + 1;
}

// Spreads the milestones in proportion to their day, but pins the last one to the bar's end. With
// a range of 0 to 100 and a last day of 30, day 10 lands on 33.33. A last day of zero or less also
// returns posMax, which avoids dividing by zero.
float AttendancePopup::MarkerPosition(float posMin, float posMax, int32_t lastConsecutive, int32_t day, bool isLast) {
  if (isLast || lastConsecutive <= 0) return posMax;
  return Floor2(posMin + (posMax - posMin) / static_cast<float>(lastConsecutive) * static_cast<float>(day));
}

// The share of the gauge to fill for count days. The distance uses the same scale as
// MarkerPosition and is then divided by the gauge width. With a range of 0 to 900, a width of 1000
// and a last day of 30, 10 days give 0.3 + 0.01 = 0.31.
float AttendancePopup::DestFillAmount(float posMin, float posMax, int32_t lastConsecutive, int32_t count,
                                      float gaugeWidth) {
  // The extra hundredth carries the tip a little past the marker of the day just reached, so
  // rounding cannot leave it short of the position Update compares it with.
  const float a = count > 0 ? 0.01f : 0.0f;
  // A count at or beyond the last milestone fills the bar. This also covers a last day of 0 with a
  // count of 0, where the division would fail.
  const float b = lastConsecutive > count
                      ? ((posMax - posMin) / static_cast<float>(lastConsecutive) * static_cast<float>(count)) / gaugeWidth
                      : 1.0f;
  return std::min(1.0f, a + b);
}

// The cast is unchecked: the popup must have been given an AttendancePopup::Params before anything
// here calls this.
AttendancePopup::Params& AttendancePopup::P() const { return *static_cast<Params*>(GetParam()); }

// The column of the month's first day, which is also the index of that day's cell. Cell indexes
// and day numbers are converted through it as day = index + 1 - first.
int32_t AttendancePopup::FirstWeekday() const {
  const DateTime now = P().timeFunc();
  return static_cast<int32_t>(DateTime(now.Year(), now.Month(), 1).DayOfWeek());
}

// The fill drawn at the moment, which trails destFillAmount while Update is sliding the bar.
float AttendancePopup::GaugeFill() const { return fill_; }

bool AttendancePopup::CellShown(int index) const {
  const GameObject* cell = cells[static_cast<size_t>(index)].get();
  return cell != nullptr && cell->activeSelf();
}

float AttendancePopup::BackgroundHeightShown() const {
  const engine::Image* bg = background.get();
  return bg ? bg->rectTransform()->sizeDelta().y : 0;
}

void AttendancePopup::OnAwake() {
  for (int i = 0; i < kCellCount; ++i) {
    GameObject* cell = cells[static_cast<size_t>(i)].get();
    if (cell == nullptr) continue;
    if (auto* button = cell->GetComponent<engine::Button>()) {
      // The listener holds a Ref and looks the popup up on each tap, so a tap that arrives after
      // the popup is gone does nothing.
      engine::Ref<AttendancePopup> self(this);
      button->onClick().AddListener([self, i] {
        if (AttendancePopup* p = self.get()) p->OnCellTap(i);
      });
    }
  }
  if (engine::Image* area = touchArea.get()) {
    if (auto* button = area->gameObject()->GetComponent<engine::Button>()) {
      engine::Ref<AttendancePopup> self(this);
      engine::Ref<engine::Image> ref(area);
      button->onClick().AddListener([self, ref] {
        AttendancePopup* p = self.get();
        if (p != nullptr && ref.get() != nullptr) p->OnClick(ref->gameObject());
      });
    }
  }
  // A negative time means that no effect is running on the marker; Update skips those.
  markerEffectLeft_.fill(-1);
}

// Takes the textures off the pictures before dropping the targets behind them, so no picture is
// left pointing at a released texture.
void AttendancePopup::OnDestroy() {
  for (size_t i = 0; i < kCellCount; ++i) {
    if (engine::RawImage* icon = cellIcons[i].get()) icon->SetTexture(nullptr);
    cellTargets_[i].reset();
  }
  for (size_t i = 0; i < kMarkerCount; ++i) {
    if (engine::RawImage* icon = markerIcons[i].get()) icon->SetTexture(nullptr);
    markerTargets_[i].reset();
  }
  Popup::OnDestroy();
}

void AttendancePopup::OnBuild() {
  Popup::OnBuild();
  Params& p = P();
  TouchLock(false);
  TouchAreaRewardActive(true);
  selectedIndex_ = -1;
  // Cleared before Refresh because RefreshConsecutive leaves both untouched when the count is
  // below the first milestone; values from an earlier build would otherwise remain.
  lastConsecutive = prevConsecutive = 0;
  if (engine::Text* t = bonus.get()) t->SetText(p.consecutiveBonusText);
  if (engine::Text* t = info.get()) t->SetText(p.infoText);
  Refresh(p.monthValue, p.monthText, p.brithdayText, true);
}

void AttendancePopup::Refresh(int32_t month, const std::string& name, const std::string& brithdayMsg, bool isBuild) {
  if (engine::Text* t = monthValue.get()) t->SetText(std::to_string(month));
  if (engine::Text* t = monthText.get()) {
    t->SetText(name);
    engine::Vector2 at = t->rectTransform()->anchoredPosition();
    // Sets the month name's x and keeps the y it was laid out with.
    t->rectTransform()->SetAnchoredPosition({60, at.y});
  }
  if (GameObject* b = birthdayObj.get()) b->SetActive(!brithdayMsg.empty());
  if (engine::Text* t = birthdayMessage.get()) t->SetText(brithdayMsg);
  // Must come before RefreshCalendar, which compares lastConsecutive with prevConsecutive to
  // choose the mask of rewarded cells.
  RefreshConsecutive(false, false);
  RefreshCalendar(isBuild);
}

void AttendancePopup::RefreshCalendar(bool isBuild) {
  Params& p = P();
  const DateTime now = p.timeFunc();
  const int32_t first = FirstWeekday();
  const int32_t days = DateTime::DaysInMonth(now.Year(), now.Month());
  const int32_t weeks = Weeks(first, days);
  if (GameObject* marker = today.get()) marker->SetActive(false);
  selectedIndex_ = -1;
  for (int i = 0; i < kCellCount; ++i) {
    CellParams& cell = cellParams_[static_cast<size_t>(i)];
    const int32_t day = i + 1 - first;
    cell.Reset();
    // Called for the cells outside the month too, where day is below 1 or above the month's
    // length. With the first day in column 3, cell 0 asks for day -2 and cell 3 for day 1.
    if (p.calendarFunc) p.calendarFunc(cell, day);
    // Cells outside this range keep the state and mask that Reset and calendarFunc left them with.
    if (i >= first && i - first < days) {
      cell.state = STATE::Enable;
      cell.day = day;
      const bool isToday = day == now.Day();
      if (cell.isReward) {
        // Changed needs a refresh after the build and a count standing exactly on a milestone, the
        // case in which RefreshConsecutive leaves the two values different. It then applies to the
        // rewarded cells of the whole month, not just today's.
        cell.mask = !isBuild && lastConsecutive != prevConsecutive ? MASK::Changed : MASK::Check;
        // Today's reward is already taken, so the touch area goes off and a click may pass through
        // OnClickOverride.
        if (isToday) TouchAreaRewardActive(false);
      } else if (isToday) {
        cell.mask = MASK::Today;
        TouchAreaRewardActive(true);
      } else {
        cell.mask = MASK::None;
      }
      if (cell.mask == MASK::Today) {
        // Remembers today's untaken cell, so that a tap on the touch area counts as a tap on that
        // cell.
        selectedIndex_ = i;
      } else if (isToday) {
        GameObject* marker = today.get();
        GameObject* at = cells[static_cast<size_t>(i)].get();
        if (marker != nullptr && at != nullptr) {
          marker->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
              at->GetComponent<engine::RectTransform>()->anchoredPosition());
          marker->SetActive(true);
        }
      }
    }
    RefreshCell(i);
    // Hides whole rows the month does not reach. Blank cells within the rows in use stay visible:
    // 6 rows keep cells 0 to 41 on.
    if (GameObject* go = cells[static_cast<size_t>(i)].get()) go->SetActive(i < weeks * 7);
  }
  const float height = BackgroundHeight(weeks);
  if (engine::Image* bg = background.get()) bg->rectTransform()->SetSizeDelta({1060, height});
  if (engine::Image* area = touchArea.get())
    area->rectTransform()->SetSizeDelta({1060, height + outsideBottomPadding - contentsPaddingHeight});
  if (engine::Text* t = info.get()) {
    engine::Vector2 at = t->rectTransform()->anchoredPosition();
    // Keeps the info text 70 units above the background's bottom edge as the number of rows
    // changes. A height of 1216 puts it at 640 - 1216 + 70 = -506, the place it is built at.
    t->rectTransform()->SetAnchoredPosition({at.x, kSheetTop - height + 70});
  }
}

void AttendancePopup::RefreshCell(int index) {
  const CellParams& p = cellParams_[static_cast<size_t>(index)];
  const size_t i = static_cast<size_t>(index);
  if (engine::Image* box = cellBoxes[i].get()) box->SetColor(BoxColor(p));
  if (engine::Text* t = cellDays[i].get()) {
    if (p.state == STATE::Disable)
      t->SetText("");
    else
      t->SetText(std::to_string(p.day));
  }
  // From the texture cache the flow filled before the calendar opened.
  ShowCdnPicture(cellTargets_[i], cellIcons[i].get(), p.hasIcon ? p.iconDownloadPath.get() : nullptr);
  SetQuantity(cellQuantities[i].get(), p.hasIcon && p.state != STATE::Disable && ShowsQuantity(p.iconType),
              p.iconQuantity);
  if (GameObject* go = cells[i].get())
    if (auto* button = go->GetComponent<engine::Button>()) {
      // A taken cell ignores taps whatever it holds. Otherwise gift boxes and birthdays can be
      // tapped on any day, while the lower icon types respond on today's cell alone.
      const bool taken = p.mask == MASK::Check || p.mask == MASK::Changed;
      const bool special = p.iconType == static_cast<int16_t>(IconType::GIFT_BOX) ||
                           p.iconType == static_cast<int16_t>(IconType::BIRTH_DAY);
      button->SetInteractable(!taken && ((p.iconType < 3 && p.mask == MASK::Today) || special));
    }
}

// Reloads the milestones from Params and works out the bar's target. With ignoreState the markers
// keep their old state and position, so Update can still see them as Normal and play their effect
// as the bar passes. With smooth the drawn fill is left for Update to move towards the target.
void AttendancePopup::RefreshConsecutive(bool ignoreState, bool smooth) {
  Params& p = P();
  const int32_t count = p.consecutiveCount ? p.consecutiveCount() : 0;
  const int32_t last = p.lastConsecutive ? p.lastConsecutive() : 0;
  // Capped at the number of marker slots, since the count also bounds the loops in Update.
  markerCount_ = std::min(p.markerCount ? p.markerCount() : 0, kMarkerCount);
  for (int i = 0; i < kMarkerCount; ++i) {
    if (GameObject* m = markers[static_cast<size_t>(i)].get()) m->SetActive(i < markerCount_);
    if (i >= markerCount_) continue;
    MarkerParams& m = markerParams_[static_cast<size_t>(i)];
    // Saved first because Reset and consecutiveFunc overwrite the whole entry, while the
    // ignoreState branch needs the old values back.
    const MARKER_STATE kept = m.state;
    const float keptPosition = m.position;
    m.Reset();
    if (p.consecutiveFunc) p.consecutiveFunc(m, i);
    if (!ignoreState) {
      m.position = MarkerPosition(posConsMin, posConsMax, last, m.day, i == markerCount_ - 1);
      m.state = count >= m.day ? MARKER_STATE::Checked : MARKER_STATE::Normal;
      RefreshMarker(i);
    } else {
      m.state = kept;
      m.position = keptPosition;
    }
    // With milestones 5, 10 and 15 in rising order, a count of 10 ends with prevConsecutive 5 and
    // lastConsecutive 10. A count of 11 sets both to 10, so they differ only on the day a
    // milestone is hit.
    if (m.day < count) {
      lastConsecutive = prevConsecutive = m.day;
    } else if (m.day == count) {
      lastConsecutive = m.day;
    }
  }
  destFillAmount = DestFillAmount(posConsMin, posConsMax, last, count, gaugeWidth);
  if (!smooth) {
    fill_ = destFillAmount;
    if (engine::Image* g = gauge.get()) g->SetFillAmount(fill_);
  }
}

void AttendancePopup::RefreshMarker(int index) {
  const MarkerParams& p = markerParams_[static_cast<size_t>(index)];
  const size_t i = static_cast<size_t>(index);
  if (GameObject* m = markers[i].get()) {
    auto* rect = m->GetComponent<engine::RectTransform>();
    // Moves the marker along the bar only; its height comes from the layout.
    rect->SetAnchoredPosition({p.position, rect->anchoredPosition().y});
  }
  if (engine::Text* t = markerDays[i].get()) t->SetText(std::to_string(p.day));
  ShowCdnPicture(markerTargets_[i], markerIcons[i].get(), p.iconDownloadPath.get());
  SetQuantity(markerQuantities[i].get(), p.iconDownloadPath && ShowsQuantity(p.iconType), p.iconQuantity);
  if (engine::Image* check = markerChecks[i].get())
    check->SetColor(p.state == MARKER_STATE::Checked ? Color(0.35f, 0.85f, 0.55f, 1) : Color(0.45f, 0.48f, 0.58f, 1));
}

// Starts the countdown that Update runs and tints the check until RefreshMarker recolours it. The
// start counter is what keeps Update from launching the effect a second time.
void AttendancePopup::StartMarkerEffect(int index) {
  markerEffectLeft_[static_cast<size_t>(index)] = markerEffectSeconds;
  ++markerEffectStarts_[static_cast<size_t>(index)];
  if (engine::Image* check = markerChecks[static_cast<size_t>(index)].get()) check->SetColor(Color(1, 0.9f, 0.4f, 1));
}

void AttendancePopup::Update() {
  if (!IsOpened()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  // A negative value means no receive is pending, so the block below runs once for each
  // PlayReceive that got a valid index.
  if (receiveLeft_ >= 0) {
    receiveLeft_ -= dt;
    if (receiveLeft_ < 0) {
      // A receive that is not valid gives input back here and turns the touch area off. For a
      // valid one the lock stays on past this point.
      if (!receiveValid_) {
        TouchAreaRewardActive(false);
        TouchLock(false);
      }
      // The marker states are kept and the bar is left to slide, then the calendar is redrawn with
      // the new milestone values, which can turn rewarded cells to Changed.
      RefreshConsecutive(true, true);
      RefreshCalendar(false);
    }
  }
  for (int i = 0; i < markerCount_; ++i) {
    float& left = markerEffectLeft_[static_cast<size_t>(i)];
    if (left < 0) continue;
    left -= dt;
    if (left >= 0) continue;
    // Marked idle before the refresh and the callback, so both find the effect finished.
    left = -1;
    // A full refresh: it turns reached markers Checked and also jumps the bar to its target if it
    // was still moving.
    RefreshConsecutive(false, false);
    if (P().onAutoReceive) P().onAutoReceive(*this);
  }
  // Exact comparison works because the last step of the slide assigns the target itself.
  if (fill_ == destFillAmount) return;
  const float from = fill_;
  fill_ += fillSpeed * dt;
  // Stops at the target instead of overshooting. A target below the current fill is taken at once,
  // so the bar never slides backwards.
  if (fill_ >= destFillAmount || destFillAmount < from) fill_ = destFillAmount;
  if (engine::Image* g = gauge.get()) g->SetFillAmount(fill_);
  // Converts the fill back into the markers' coordinates, rounded the same way as MarkerPosition
  // so the two can be compared.
  const float tip = Floor2(posConsMin + fill_ * gaugeWidth);
  // A passed marker starts its effect once; it turns Checked when the effect ends.
  for (int i = 0; i < markerCount_; ++i) {
    const MarkerParams& m = markerParams_[static_cast<size_t>(i)];
    if (m.state == MARKER_STATE::Normal && m.position <= tip && markerEffectLeft_[static_cast<size_t>(i)] < 0 &&
        markerEffectStarts_[static_cast<size_t>(i)] == 0)
      StartMarkerEffect(i);
  }
}

void AttendancePopup::PlayReceive(int32_t index, bool isValid) {
  Show();
  if (index < 0 || index >= kCellCount) return;
  TouchLock(true);
  receiveValid_ = isValid;
  receiveLeft_ = 0.3f;
  CellParams& cell = cellParams_[static_cast<size_t>(index)];
  cell.state = STATE::Reward;
  // Gives the taken colour and, through RefreshCell, switches the cell's button off.
  // RefreshCalendar later rebuilds the entry from Params.
  cell.mask = MASK::Check;
  RefreshCell(index);
}

// Blocks both ways in: touchLocked_ stops cell taps, and the disabled OK button makes
// OnClickOverride and OnBack return early.
void AttendancePopup::TouchLock(bool lock) {
  touchLocked_ = lock;
  SetBtnOkEnable(!lock);
}

// Keeps isReceive the exact opposite of the touch area: while the area is on, today's reward is
// still to be taken, and clicks and back presses go towards it.
void AttendancePopup::TouchAreaRewardActive(bool active) {
  if (engine::Image* area = touchArea.get()) area->gameObject()->SetActive(active);
  isReceive = !active;
}

// Turns the cell index into a day of the month: with the first day in column 3, index 3 is day 1.
// Blank cells can give numbers outside the month.
void AttendancePopup::OnCellTap(int32_t index) {
  if (touchLocked_ || !P().onClickedItemHandler) return;
  P().onClickedItemHandler(*this, index, index - FirstWeekday() + 1);
}

bool AttendancePopup::OnClickOverride(engine::GameObject* /*tapped*/) {
  if (!BtnOkEnable()) return false;
  Params& p = P();
  // The day and month checks come before any reward is asked for; a handler that returns true has
  // dealt with the click, and nothing more happens.
  if (p.noticeDayChanged && p.noticeDayChanged(*this)) return false;
  if (p.noticeMonthChanged && p.noticeMonthChanged(*this)) return false;
  // True is returned only once there is nothing left to take today. Until then the click is spent
  // on today's cell and the result is false.
  if (isReceive) return true;
  if (selectedIndex_ >= 0) OnCellTap(selectedIndex_);
  return false;
}

// While today's reward is waiting, back acts like a tap on the touch area. After that it falls to
// the base popup, and while the OK button is disabled it is ignored.
void AttendancePopup::OnBack() {
  if (!BtnOkEnable()) return;
  if (isReceive) return Popup::OnBack();
  if (engine::Image* area = touchArea.get()) OnClick(area->gameObject());
}

// Hands on the references that BuildCalendar fills in, after the base's own. A widget reference
// added to the popup belongs in this list too.
void AttendancePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(background);
  v(gauge);
  v(touchArea);
  v(bonus);
  v(monthValue);
  v(monthText);
  v(info);
  v(birthdayMessage);
  v(birthdayObj);
  v(today);
  for (auto& r : cells) v(r);
  for (auto& r : cellBoxes) v(r);
  for (auto& r : cellDays) v(r);
  for (auto& r : cellQuantities) v(r);
  for (auto& r : cellIcons) v(r);
  for (auto& r : markers) v(r);
  for (auto& r : markerChecks) v(r);
  for (auto& r : markerDays) v(r);
  for (auto& r : markerQuantities) v(r);
  for (auto& r : markerIcons) v(r);
}

namespace {

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    Color color = Color::white()) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  // Labels let taps through to the button they lie on.
  text->SetRaycastTarget(false);
  return text;
}

void BuildCalendar(GameObject& root) {
  auto* pop = root.AddComponent<AttendancePopup>();
  // Must come before the lines below, which use the contents, title, icon and buttons of the
  // frame.
  BuildPopupFrame(root, *pop, false, 2);
  GameObject* contents = pop->contentsBase.get();
  contents->GetComponent<engine::RectTransform>()->SetSizeDelta({1100, 630});
  pop->titleBase->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 285});
  pop->iconBase->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-300, 285});
  pop->messageBase->SetActive(false);
  pop->btnOk.gameObject->GetComponent<engine::RectTransform>()->SetAnchoredPosition({400, -250});
  pop->btnX.gameObject->SetActive(false);

  // The sheet in design units, drawn scaled; its top is fixed, the background grows downwards.
  GameObject* sheet = ui::MakeChild(*contents, "Sheet", Place::Center({1100, 1600}, {0, 15}));
  sheet->transform()->SetLocalScale({kSheetScale, kSheetScale, 1});
  // Places the sheet so that its top edge, 640 units up, lands at 255 in the contents whatever the
  // scale: 255 - 640 * 0.36 = 24.6. This replaces the position given at creation.
  sheet->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 255 - kSheetTop * kSheetScale});
  engine::Image* bg = ui::MakeImage(*sheet, "Background", Place::Anchored({0.5f, 0.5f}, {1060, 1216}, {0, kSheetTop}),
                                    ui::Look::Of(Color(0.09f, 0.10f, 0.15f, 1)));
  bg->rectTransform()->SetPivot({0.5f, 1});
  bg->SetRaycastTarget(false);
  pop->background = bg;

  pop->monthValue = Label(*sheet, "MonthValue", Place::Center({200, 130}, {-420, kSheetTop - 80}), 84,
                          Color(0.98f, 0.76f, 0.25f, 1));
  pop->monthText = Label(*sheet, "MonthText", Place::Center({500, 100}, {60, kSheetTop - 80}), 60);
  GameObject* birthday = ui::MakeChild(*sheet, "Birthday", Place::Center({900, 72}, {0, kSheetTop - 150}));
  pop->birthdayMessage = Label(*birthday, "Message", Place::Fill(), 44, Color(1, 0.7f, 0.8f, 1));
  pop->birthdayObj = birthday;
  birthday->SetActive(false);

  // The consecutive bar: the caption, the gauge and the milestone markers.
  // The caption from the sheet's left edge, clear of the first milestone's day above the bar.
  pop->bonus = Label(*sheet, "Bonus", Place::Center({300, 60}, {-375, kBarY + 55}), 30, Color(0.75f, 0.8f, 0.9f, 1));
  pop->bonus->SetAlignment(engine::TextAnchor::MiddleLeft);
  ui::MakeImage(*sheet, "GaugeBack",
                Place::Center({pop->gaugeWidth, 28}, {pop->posConsMin + pop->gaugeWidth / 2, kBarY}),
                ui::Look::Of(Color(0.22f, 0.24f, 0.32f, 1)))
      ->SetRaycastTarget(false);
  engine::Image* gauge =
      ui::MakeImage(*sheet, "Gauge", Place::Center({pop->gaugeWidth, 28}, {pop->posConsMin + pop->gaugeWidth / 2, kBarY}),
                    ui::Look::Of(Color(0.98f, 0.76f, 0.25f, 1)));
  gauge->SetType(engine::ImageType::Filled);
  gauge->SetFillMethod(engine::FillMethod::Horizontal);
  gauge->SetFillAmount(0);
  gauge->SetRaycastTarget(false);
  pop->gauge = gauge;
  for (int i = 0; i < AttendancePopup::kMarkerCount; ++i) {
    // The x of 0 is temporary: RefreshMarker sets it from the milestone's day, and
    // RefreshConsecutive switches on the markers in use.
    GameObject* marker = ui::MakeChild(*sheet, "Marker" + std::to_string(i), Place::Center({90, 90}, {0, kBarY}));
    engine::Image* check = ui::MakeImage(*marker, "Check", Place::Center({64, 64}), ui::Look::Of(Color::white()));
    check->SetRaycastTarget(false);
    pop->markerChecks[static_cast<size_t>(i)] = check;
    // The milestone's reward on its marker, its day above the bar, its amount below.
    engine::RawImage* icon = ui::MakeRawImage(*marker, "Reward", Place::Center({56, 56}), nullptr, Color::white());
    icon->SetRaycastTarget(false);
    // Off at first, as it has no texture yet.
    icon->SetEnabled(false);
    pop->markerIcons[static_cast<size_t>(i)] = icon;
    pop->markerDays[static_cast<size_t>(i)] =
        Label(*marker, "Day", Place::Center({90, 50}, {0, 60}), 28, Color(0.75f, 0.8f, 0.9f, 1));
    pop->markerQuantities[static_cast<size_t>(i)] = Label(*marker, "Quantity", Place::Center({140, 40}, {0, -42}), 24);
    pop->markers[static_cast<size_t>(i)] = marker;
    marker->SetActive(false);
  }

  // The touch area over the calendar takes today's reward while it is on.
  engine::Image* area = ui::MakeImage(*sheet, "TouchArea", Place::Anchored({0.5f, 0.5f}, {1060, 1216}, {0, kSheetTop}),
                                      ui::Look::Of(Color(1, 1, 1, 0)));
  // The same top pivot and starting size as the background, so RefreshCalendar can resize both
  // downwards together.
  area->rectTransform()->SetPivot({0.5f, 1});
  area->gameObject()->AddComponent<engine::Button>()->SetTargetGraphic(area);
  pop->touchArea = area;

  for (int i = 0; i < AttendancePopup::kCellCount; ++i) {
    // Seven columns centred on x = 0, rows going down. Cell 8 is column 1 of row 1, at x = -450 +
    // 150 = -300 and y = 280 - 150 = 130. This order has to match the index arithmetic in
    // RefreshCalendar.
    const float x = -3 * kCellPitch + static_cast<float>(i % 7) * kCellPitch;
    const float y = kCellTop - static_cast<float>(i / 7) * kCellPitch;
    GameObject* cell = ui::MakeChild(*sheet, std::to_string(i), Place::Center({138, 138}, {x, y}));
    engine::Image* box = ui::AddImage(*cell, ui::Look::Of(Color::white()));
    cell->AddComponent<engine::Button>()->SetTargetGraphic(box);
    pop->cellBoxes[static_cast<size_t>(i)] = box;
    pop->cellDays[static_cast<size_t>(i)] = Label(*cell, "Day", Place::Center({130, 72}, {0, 38}), 40);
    // The day's reward picture, its amount under it.
    engine::RawImage* icon = ui::MakeRawImage(*cell, "Reward", Place::Center({60, 60}, {0, -6}), nullptr, Color::white());
    icon->SetRaycastTarget(false);
    icon->SetEnabled(false);
    pop->cellIcons[static_cast<size_t>(i)] = icon;
    pop->cellQuantities[static_cast<size_t>(i)] =
        Label(*cell, "Quantity", Place::Center({130, 50}, {0, -46}), 28, Color(0.9f, 0.92f, 1, 1));
    pop->cells[static_cast<size_t>(i)] = cell;
  }
  // One cell pitch wide, so it frames the 138-unit box it is moved onto. It ignores taps, leaving
  // them to what lies beneath.
  GameObject* todayMarker = ui::MakeChild(*sheet, "Today", Place::Center({150, 150}));
  ui::AddImage(*todayMarker, ui::Look::Of(Color(1, 1, 1, 0.25f)))->SetRaycastTarget(false);
  pop->today = todayMarker;
  todayMarker->SetActive(false);
  pop->info = Label(*sheet, "Info", Place::Center({1000, 100}, {0, kSheetTop - 1216 + 70}), 32,
                    Color(0.75f, 0.8f, 0.9f, 1));
}

}  // namespace

void RegisterAttendanceTemplates() {
  // The template's name is the popup base path followed by kName, so a lookup has to use the same
  // two parts.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(AttendancePopup::kName),
                                      &BuildCalendar);
  RegisterAttendanceRewardTemplate();
  RegisterComebackAttendanceTemplate();
}

}  // namespace gn
