/*
 * Shows the seven days of a comeback attendance as a strip of cards and builds that popup's
 * template in code. BuildStrip creates the frame and the cards and stores the references; OnBuild
 * then scrolls to the current day, lets itemListener fill each card and wires the touches. A touch
 * on today's card and a tap on OK both end in Receipt, which lets the caller's handler run once
 * per build.
 */
#include "features/mission/attendance/comeback_attendance_popup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_builder.h"
#include "foundation/string_extension.h"

namespace gn {

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// Only the alpha changes, so a text or picture keeps its own colour when it is dimmed and later
// restored.
void SetAlpha(engine::Graphic* g, float alpha) {
  if (g == nullptr) return;
  Color c = g->color();
  c.a = alpha;
  g->SetColor(c);
}

void SetActive(const engine::Ref<GameObject>& go, bool on) {
  if (GameObject* o = go.get()) o->SetActive(on);
}

constexpr float kViewWidth = 236;
constexpr float kViewHeight = 300;

}  // namespace

// ---- one day

void ComebackItemView::Refresh(const Params& p) {
  // The mask is kept because OnClickOverride later searches the cards for the one marked Today.
  mask_ = p.mask;
  if (day) day->SetText(p.day);
  if (name) name->SetText(p.name);
  ShowCdnPicture(target_, rewardImage.get(), p.iconPath.get());
  if (engine::Text* q = rewardQuantity.get()) {
    const bool shows = p.iconType == 0;  // NORMAL only: cards and packs show no quantity
    q->gameObject()->SetActive(shows);
    if (shows) q->SetText(Ext::String::StringExtension::ToCommaSeparatedStringI(p.iconQuantity));
  }
  // The alpha is set for every mask, so a card that was dimmed as Check returns to full strength
  // when it is refreshed with another one.
  const float alpha = p.mask == MASK::Check ? 0.5f : 1.0f;
  SetAlpha(name.get(), alpha);
  SetAlpha(rewardImage.get(), alpha);
  SetAlpha(rewardQuantity.get(), alpha);
  engine::Image* frame = box.get();
  // Each case sets the button, frame, glow and check mark, so nothing is left over from the card's
  // previous state. Only Today can be touched.
  switch (p.mask) {
    case MASK::Check:
      if (button) button->SetInteractable(false);
      if (frame) {
        frame->gameObject()->SetActive(true);
        frame->SetColor(defaultColor);
      }
      SetActive(accept, false);
      SetActive(check, true);
      break;
    case MASK::Today:
      if (button) button->SetInteractable(true);
      if (frame) {
        frame->gameObject()->SetActive(true);
        frame->SetColor(acceptColor);
      }
      SetActive(accept, true);
      SetActive(check, false);
      break;
    case MASK::None:
      if (button) button->SetInteractable(false);
      if (frame) frame->gameObject()->SetActive(false);
      SetActive(accept, false);
      SetActive(check, false);
      break;
  }
}

// The payload must hold exactly a GameObject*, since the popup's handler casts it back to that
// type.
void ComebackItemView::OnRecept() { DoEvent(EVENT::Receipt, std::any(gameObject())); }

void ComebackItemView::OnDestroy() {
  // The image lets go of the texture before the target is released, so it does not go on showing a
  // picture whose owner is gone.
  if (engine::RawImage* image = rewardImage.get()) image->SetTexture(nullptr);
  target_.reset();
  View::OnDestroy();
}

// ---- the strip

ComebackAttendancePopup::Params& ComebackAttendancePopup::P() const { return *static_cast<Params*>(GetParam()); }

// Returns how many cards to scroll so that the day before the current one comes first, without
// passing the end. With a width of 944, an interval of 236 and 7 views, 4 cards fit: index 2 gives
// 1, index 0 gives 0, and index 5 gives min(3, 4) = 3. An interval of 0 returns early to avoid the
// division.
int32_t ComebackAttendancePopup::FocusShift(float width, float interval, int32_t views, int32_t comebackIndex) {
  if (interval == 0) return 0;
  const int32_t inView = std::abs(static_cast<int32_t>(width / interval));
  return std::min(views - inView, std::max(comebackIndex - 1, 0));
}

void ComebackAttendancePopup::ScrollFocusing() {
  engine::RectTransform* strip = content.get();
  if (strip == nullptr) return;
  const float width = CachedRectTransform() ? CachedRectTransform()->rect().width : 0;
  const int32_t shift = FocusShift(width, itemInterval, kDays, P().comebackIndex);
  // The content moves left by whole cards, hence the minus sign: a shift of 3 at an interval of
  // 236 gives x = -708. The absolute value lets itemInterval have either sign.
  strip->SetAnchoredPosition({-std::fabs(itemInterval) * static_cast<float>(shift), strip->anchoredPosition().y});
}

float ComebackAttendancePopup::ContentX() const {
  const engine::RectTransform* strip = content.get();
  return strip ? strip->anchoredPosition().x : 0;
}

void ComebackAttendancePopup::OnBuild() {
  Popup::OnBuild();
  // Cleared on each build, so a popup that is built again accepts a touch again.
  handled_ = false;
  ScrollFocusing();
  Params& p = P();
  for (int i = 0; i < kDays; ++i) {
    ComebackItemView* view = ItemView(i);
    if (view == nullptr) continue;
    // The listener fills the card's own Param and returns whether it did; on false the card is not
    // refreshed.
    if (p.itemListener && p.itemListener(*view, i)) view->Refresh(view->Param());
    // A bound card was wired by an earlier build. Going on would add a second click listener to
    // its button, and one touch would raise the event twice.
    if (view->IsBound(ComebackItemView::EVENT::Receipt)) continue;
    engine::Ref<ComebackAttendancePopup> self(this);
    view->BindEvent(ComebackItemView::EVENT::Receipt, [self](int32_t, const std::any& payload) {
      ComebackAttendancePopup* pop = self.get();
      if (pop == nullptr) return;
      // The pointer form of any_cast gives null for another payload type instead of throwing, and
      // Receipt is then called with null.
      GameObject* const* item = std::any_cast<GameObject*>(&payload);
      // Only the touch that Receipt accepts closes the popup; a repeated one does nothing.
      if (pop->Receipt(item ? *item : nullptr)) pop->Close();
    });
    if (engine::Button* b = view->button.get()) {
      engine::Ref<ComebackItemView> ref(view);
      b->onClick().AddListener([ref] {
        if (ComebackItemView* v = ref.get()) v->OnRecept();
      });
    }
  }
}

bool ComebackAttendancePopup::Receipt(GameObject* item) {
  if (handled_) return false;
  // Set before the handler runs, so a touch raised from inside the handler is already refused.
  handled_ = true;
  if (P().onClickedItemHandler) P().onClickedItemHandler(item);
  return true;
}

// OK is today's touch: the strip's only way out must carry the flow on.
bool ComebackAttendancePopup::OnClickOverride(GameObject* /*tapped*/) {
  // Stays null when no card is marked Today; the caller's handler still runs then and has to
  // accept a null item.
  GameObject* today = nullptr;
  for (int i = 0; i < kDays; ++i)
    if (ComebackItemView* view = ItemView(i); view && view->Mask() == ComebackItemView::MASK::Today)
      today = view->gameObject();
  Receipt(today);
  return true;
}

void ComebackAttendancePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  for (auto& r : itemList) v(r);
  v(content);
}

namespace {

// Labels take no raycasts, so a touch on the text still reaches the card's button.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    Color color = Color::white()) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  text->SetRaycastTarget(false);
  return text;
}

ComebackItemView* BuildDay(GameObject& strip, int index, float interval) {
  // This is the card's centre, and half the card width is taken off below to place its left edge.
  // At an interval of 236 the second card has its centre at 354 and its left edge at 236.
  const float x = interval * (static_cast<float>(index) + 0.5f);
  GameObject* go = ui::MakeChild(strip, "Day" + std::to_string(index + 1),
                                 Place::Anchored({0, 0.5f}, {kViewWidth, kViewHeight}, {x - kViewWidth / 2, 0}));
  auto* view = go->AddComponent<ComebackItemView>();
  // A clear image takes the touches; today's glow lies behind the plate.
  engine::Image* touch = ui::AddImage(*go, ui::Look::Of(Color(0, 0, 0, 0)));
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(touch);
  view->button = button;
  // The negative margins make the glow 8 units larger than the card on each side, so it shows as a
  // rim around the plate that is drawn over it.
  GameObject* accept = ui::MakeChild(*go, "Accept", Place::Fill(-8, -8, -8, -8));
  ui::AddImage(*accept, ui::Look::Of(Color(1, 0.85f, 0.4f, 1)))->SetRaycastTarget(false);
  view->accept = accept;
  ui::MakeImage(*go, "Plate", Place::Fill(), ui::Look::Of(Color(0.12f, 0.13f, 0.19f, 1)))->SetRaycastTarget(false);
  // A margin of 246 out of the card's height of 300 leaves a band of 54, the same height as the
  // day text.
  engine::Image* box = ui::MakeImage(*go, "Box", Place::Fill(0, 0, 0, 246), ui::Look::Of(view->defaultColor));
  box->SetRaycastTarget(false);
  view->box = box;
  view->day = Label(*go, "DayText", Place::Anchored({0.5f, 1}, {kViewWidth, 54}, {0, 0}), 28);
  engine::RawImage* icon =
      ui::MakeRawImage(*go, "RewardImage", Place::Center({120, 120}, {0, 20}), nullptr, Color::white());
  icon->SetRaycastTarget(false);
  view->rewardImage = icon;
  view->rewardQuantity = Label(*go, "RewardQuantity", Place::Center({kViewWidth, 50}, {0, -62}), 30);
  view->name = Label(*go, "Name", Place::Anchored({0.5f, 0}, {kViewWidth - 12, 60}, {0, 12}), 22,
                     Color(0.85f, 0.88f, 0.95f, 1));
  GameObject* check = ui::MakeChild(*go, "Check", Place::Center({96, 96}, {0, 20}));
  ui::AddImage(*check, ui::Look::Of(Color(0.30f, 0.75f, 0.45f, 0.9f)))->SetRaycastTarget(false);
  Label(*check, "Mark", Place::Fill(), 30)->SetText("CLEAR");
  check->SetActive(false);
  view->check = check;
  return view;
}

void BuildStrip(GameObject& root) {
  auto* pop = root.AddComponent<ComebackAttendancePopup>();
  BuildPopupFrame(root, *pop, false, 1);
  GameObject* contents = pop->contentsBase.get();
  contents->GetComponent<engine::RectTransform>()->SetSizeDelta({1090, 600});
  pop->iconBase->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-320, 255});
  pop->titleBase->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 255});
  pop->messageBase->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 125});
  pop->messageBase->GetComponent<engine::RectTransform>()->SetSizeDelta({1000, 140});
  if (engine::Text* m = pop->messageText[0].get()) m->rectTransform()->SetSizeDelta({1000, 60});
  pop->btnOk.gameObject->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -250});
  // With the X hidden, the popup's own buttons leave just OK, which goes through Receipt as
  // today's card does.
  pop->btnX.gameObject->SetActive(false);

  // Cards are placed with the same absolute interval that ScrollFocusing moves by, so a shift of
  // one is exactly one card.
  const float interval = std::fabs(pop->itemInterval);
  // Four days in view; the content spans all seven.
  ui::ScrollViewParts parts =
      ui::MakeScrollView(*contents, "Strip", Place::Center({interval * 4, kViewHeight + 20}, {0, -40}), false,
                         ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0)));
  parts.content->SetSizeDelta({interval * ComebackAttendancePopup::kDays, kViewHeight + 20});
  pop->content = parts.content;
  // The position in itemList is the index that OnBuild passes to itemListener, so the cards must
  // be stored in day order.
  for (int i = 0; i < ComebackAttendancePopup::kDays; ++i)
    pop->itemList[static_cast<size_t>(i)] = BuildDay(*parts.content->gameObject(), i, interval);
}

}  // namespace

void RegisterComebackAttendanceTemplate() {
  // The template is registered under Popup::basePath followed by kName, so a change to either also
  // changes the path it is found by.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(ComebackAttendancePopup::kName),
                                      &BuildStrip);
}

}  // namespace gn
