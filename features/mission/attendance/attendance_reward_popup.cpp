/*
 * Shows the rewards just received as a centred row of pictures with plus signs between them, in
 * either a normal or a birthday view. The template builder makes both views in the same place, and
 * on opening the popup picks one by the parameters' type and switches the other off. It then
 * passes the texts to that view, lays out the row, and lets the caller's callback describe each
 * slot before the slot is drawn. Laying out hides the slots and drawing shows them, so that order
 * matters. The birthday view adds its own texts and picture and leaves the row to the normal view
 * it derives from.
 */
#include "features/mission/attendance/attendance_reward_popup.h"

#include <algorithm>
#include <string>

#include "app/ui/flow_title.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "foundation/string_extension.h"

namespace gn {

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Moves an object sideways and keeps its height, so the row stays at the y the builder gave it.
void SetX(GameObject* go, float x) {
  if (go == nullptr) return;
  auto* rect = go->GetComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}


}  // namespace

// ---- the normal view

void AttendanceRewardView::SetParams(const AttendanceRewardParams& p) {
  if (message) message->SetText(p.message);
}

void AttendanceRewardView::SetActive(bool active) {
  if (gameObject()->activeSelf() != active) gameObject()->SetActive(active);
}

// Hands out the slot's own parameter object, emptied first so that nothing from an earlier reward
// shows through. The reference points into the view, and asking for the same index again wipes
// what was filled in. The index must be below kSlots.
AttendanceRewardView::SlotParams& AttendanceRewardView::GetParam(int index) {
  SlotParams& p = params_[static_cast<size_t>(index)];
  p.Reset();
  return p;
}

// Centres the slots and the gaps between them on x = 0. If a slot were 100 wide and a plus 40,
// three slots would take 380, so the first centre is -190 + 50 = -140 and the others follow at 0
// and 140. The max keeps the width at 0 for an empty row.
void AttendanceRewardView::LayoutSlots(int32_t count, int32_t plusCount) {
  const float total = slotWidth * static_cast<float>(count) + plusWidth * static_cast<float>(std::max(count - 1, 0));
  float x = -total / 2 + slotWidth / 2;
  for (int i = 0; i < kSlots; ++i) {
    GameObject* slot = item[static_cast<size_t>(i)].get();
    if (slot == nullptr) continue;
    // Each slot goes off here, even those within count; RefreshRewardView turns on the ones that
    // hold a reward. Calling this after it would blank the row.
    slot->SetActive(false);
    if (i < count) SetX(slot, x + static_cast<float>(i) * (slotWidth + plusWidth));
  }
  for (int i = 0; i < kSlots - 1; ++i) {
    GameObject* sign = plus[static_cast<size_t>(i)].get();
    if (sign == nullptr) continue;
    // Signs follow plusCount, not count, so the caller decides how many show. Each sits midway
    // between two slot centres: -70 and 70 in the example above.
    sign->SetActive(i < plusCount);
    SetX(sign, x + static_cast<float>(i) * (slotWidth + plusWidth) + (slotWidth + plusWidth) / 2);
  }
}

void AttendanceRewardView::RefreshRewardView(int index, const SlotParams& p) {
  const size_t i = static_cast<size_t>(index);
  // A reset slot is Disable, so one that the callback leaves untouched stays hidden. The callback
  // has to set Reward for a slot to appear.
  if (GameObject* slot = item[i].get()) slot->SetActive(p.state == AttendancePopup::STATE::Reward);
  ShowCdnPicture(targets_[i], itemIcons[i].get(), p.iconDownloadPath.get());
  if (engine::Text* t = itemQuantities[i].get()) {
    const bool shows = p.iconType == static_cast<int16_t>(IconType::NORMAL) ||
                       p.iconType == static_cast<int16_t>(IconType::CARD);
    // Other kinds of reward get an empty text instead of being skipped, so an amount from an
    // earlier fill cannot remain under the picture.
    t->SetText(shows ? Ext::String::StringExtension::ToCommaSeparatedStringI(p.iconQuantity) : "");
  }
}

bool AttendanceRewardView::SlotShown(int index) const {
  const GameObject* slot = item[static_cast<size_t>(index)].get();
  return slot != nullptr && slot->activeSelf();
}

bool AttendanceRewardView::PlusShown(int index) const {
  const GameObject* sign = plus[static_cast<size_t>(index)].get();
  return sign != nullptr && sign->activeSelf();
}

std::string AttendanceRewardView::SlotQuantity(int index) const {
  const engine::Text* t = itemQuantities[static_cast<size_t>(index)].get();
  return t ? std::string(t->text()) : std::string();
}

void AttendanceRewardView::OnDestroy() {
  // Each image lets go of its texture before its load target is dropped, and the base class is
  // torn down last.
  for (size_t i = 0; i < kSlots; ++i) {
    if (engine::RawImage* icon = itemIcons[i].get()) icon->SetTexture(nullptr);
    targets_[i].reset();
  }
  View::OnDestroy();
}

// A Ref member added to this view must be added here as well, or the visitor will not be told of
// it.
void AttendanceRewardView::VisitRefs(engine::RefVisitor& v) {
  v(message);
  for (auto& r : item) v(r);
  for (auto& r : itemIcons) v(r);
  for (auto& r : itemQuantities) v(r);
  for (auto& r : plus) v(r);
}

// ---- the birthday view

void AttendanceBirthDayRewardView::SetParams(const AttendanceRewardParams& p) {
  AttendanceRewardView::SetParams(p);
  if (celebrationMsg) celebrationMsg->SetText(p.celebrationTxt);
  if (dayMsg) dayMsg->SetText(p.dayTxt);
  // The name goes to one place or the other. In the template built below, nameMsg is the marquee's
  // own first text, so the marquee has to receive the name itself; the plain label serves a view
  // without one.
  if (FlowTitle* flow = nameFlow.get())
    flow->SetText(p.nameTxt);
  else if (nameMsg)
    nameMsg->SetText(p.nameTxt);
  if (rewardNameMsg) rewardNameMsg->SetText(p.rewardNameTxt);
  ShowCdnPicture(iconTarget_, birthdayIcon.get(), p.birthdayIconPath.get());
}

void AttendanceBirthDayRewardView::OnDestroy() {
  // Releases just the birthday picture; the base call then releases the slots' pictures.
  if (engine::RawImage* icon = birthdayIcon.get()) icon->SetTexture(nullptr);
  iconTarget_.reset();
  AttendanceRewardView::OnDestroy();
}

void AttendanceBirthDayRewardView::VisitRefs(engine::RefVisitor& v) {
  AttendanceRewardView::VisitRefs(v);
  v(celebrationMsg, dayMsg, nameMsg, nameFlow, rewardNameMsg, birthdayIcon);
}

// ---- the popup

AttendanceRewardView* AttendanceRewardPopup::Shown() const {
  // Missing parameters, or a type other than BIRTH_DAY, lead to the normal view. The result is
  // null when the chosen view is not set.
  const auto* p = static_cast<const Params*>(GetParam());
  if (p != nullptr && p->type == IconType::BIRTH_DAY) return birthDayRewardView.get();
  return normalRewardView.get();
}

void AttendanceRewardPopup::OnBuild() {
  Popup::OnBuild();
  SetMessageVisible(false);  // the view in use shows the message
  Params& p = *static_cast<Params*>(GetParam());
  AttendanceRewardView* shown = Shown();
  AttendanceRewardView* views[] = {normalRewardView.get(), birthDayRewardView.get()};
  // Sets both views rather than just the chosen one, since they share the same place and would
  // otherwise overlap.
  for (AttendanceRewardView* view : views)
    if (view != nullptr) view->SetActive(view == shown);
  if (shown == nullptr) return;
  shown->SetParams(p);
  // Items beyond the slots a view has are dropped, because the loop below uses the index directly
  // on the view's arrays.
  const int32_t count = std::min(p.itemCount, AttendanceRewardView::kSlots);
  shown->LayoutSlots(count, p.plusCount);
  for (int i = 0; i < count; ++i) {
    AttendancePopup::CellParams& slot = shown->GetParam(i);
    // The second argument is the slot's index from 0, not a day of the month as in the calendar's
    // callback of the same name. With no callback the parameters stay reset and the slot stays
    // hidden.
    if (p.calendarFunc) p.calendarFunc(slot, i);
    shown->RefreshRewardView(i, slot);
  }
}

void AttendanceRewardPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(normalRewardView);
  v(birthDayRewardView);
}

namespace {

// The label takes no touches, so text lying over other parts does not catch a tap meant for them.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    Color color = Color::white()) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  text->SetRaycastTarget(false);
  return text;
}

// The slots and plus signs of a view, on a row at height `y`.
void BuildSlots(GameObject& parent, AttendanceRewardView& view, float y) {
  // Slots and signs are made switched off at x = 0. Their real x depends on how many rewards there
  // are, so LayoutSlots sets it when the popup opens.
  for (int i = 0; i < AttendanceRewardView::kSlots; ++i) {
    GameObject* slot = ui::MakeChild(parent, "Slot" + std::to_string(i), Place::Center({view.slotWidth, 120}, {0, y}));
    ui::AddImage(*slot, ui::Look::Of(Color(0.22f, 0.25f, 0.35f, 1)))->SetRaycastTarget(false);
    engine::RawImage* icon = ui::MakeRawImage(*slot, "Icon", Place::Center({76, 76}, {0, 14}), nullptr, Color::white());
    icon->SetRaycastTarget(false);
    view.itemIcons[static_cast<size_t>(i)] = icon;
    view.itemQuantities[static_cast<size_t>(i)] = Label(*slot, "Quantity", Place::Center({view.slotWidth, 40}, {0, -38}), 22);
    view.item[static_cast<size_t>(i)] = slot;
    slot->SetActive(false);
  }
  // One sign fewer than slots, as a sign stands between two neighbours.
  for (int i = 0; i < AttendanceRewardView::kSlots - 1; ++i) {
    GameObject* sign = ui::MakeChild(parent, "Plus" + std::to_string(i), Place::Center({view.plusWidth, 60}, {0, y}));
    Label(*sign, "Mark", Place::Fill(), 34, Color(0.98f, 0.76f, 0.25f, 1))->SetText("+");
    view.plus[static_cast<size_t>(i)] = sign;
    sign->SetActive(false);
  }
}

void BuildPreview(GameObject& root) {
  auto* pop = root.AddComponent<AttendanceRewardPopup>();
  // The frame has to be built first: the lines below move and hide parts of the popup that it
  // creates.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject* contents = pop->contentsBase.get();
  contents->GetComponent<engine::RectTransform>()->SetSizeDelta({1040, 560});
  pop->iconBase->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-300, 235});
  pop->titleBase->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 235});
  pop->messageBase->SetActive(false);  // each view holds its own message
  pop->btnOk.gameObject->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -225});
  pop->btnX.gameObject->SetActive(false);

  GameObject* normal = ui::MakeChild(*contents, "NormalRewardView", Place::Center({1000, 330}, {0, 20}));
  auto* normalView = normal->AddComponent<AttendanceRewardView>();
  normalView->message = Label(*normal, "Message", Place::Center({960, 60}, {0, 110}), 28);
  BuildSlots(*normal, *normalView, -30);
  pop->normalRewardView = normalView;

  GameObject* birthday = ui::MakeChild(*contents, "BirthDayRewardView", Place::Center({1000, 330}, {0, 20}));
  auto* birthdayView = birthday->AddComponent<AttendanceBirthDayRewardView>();
  engine::RawImage* icon =
      ui::MakeRawImage(*birthday, "ArtistIcon", Place::Center({150, 150}, {-390, 80}), nullptr, Color::white());
  icon->SetRaycastTarget(false);
  birthdayView->birthdayIcon = icon;
  const Color pink(1, 0.7f, 0.8f, 1);
  birthdayView->dayMsg = Label(*birthday, "Day", Place::Center({700, 50}, {70, 140}), 30, pink);
  // The names in a room right of the artist's picture, within the popup.
  GameObject* names = ui::MakeChild(*birthday, "Name", Place::Center({680, 56}, {80, 92}));
  auto* flow = names->AddComponent<FlowTitle>();
  // The copies hang from the room's left edge, where the marquee measures from.
  flow->firstText = Label(*names, "First", Place::Anchored({0, 0.5f}, {680, 56}), 34);
  flow->secondText = Label(*names, "Second", Place::Anchored({0, 0.5f}, {680, 56}), 34);
  // The width given to the marquee is the room's own 680, so the two must change together.
  MakeMarquee(*flow, 680);
  flow->isCenterText = true;
  birthdayView->nameMsg = flow->firstText;
  birthdayView->nameFlow = flow;
  birthdayView->celebrationMsg = Label(*birthday, "Celebration", Place::Center({700, 40}, {70, 50}), 26, pink);
  birthdayView->message = Label(*birthday, "Message", Place::Center({700, 34}, {70, 12}), 22, Color(0.75f, 0.8f, 0.9f, 1));
  birthdayView->rewardNameMsg = Label(*birthday, "RewardName", Place::Center({960, 40}, {0, -22}), 24,
                                      Color(0.98f, 0.76f, 0.25f, 1));
  // The row sits 80 lower than in the normal view, since the texts above it reach down to the
  // reward name at -22.
  BuildSlots(*birthday, *birthdayView, -110);
  // Starts off so that the template shows one view; OnBuild switches them when the type asks for
  // the birthday one.
  birthday->SetActive(false);
  pop->birthDayRewardView = birthdayView;
}

}  // namespace

// Has to run before the popup is opened by its name, since the path made here is what ties that
// name to the builder.
void RegisterAttendanceRewardTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(AttendanceRewardPopup::kName),
                                      &BuildPreview);
}

}  // namespace gn
