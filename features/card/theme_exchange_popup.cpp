/*
 * Builds the theme exchange popup in code and drives its two layouts, of which one is shown at a
 * time. OnBuild shows the ready layout and locks OK; a click on the exchange button only raises an
 * event, and whoever handles it calls RefreshCard with the new card. That switches to the result
 * layout and starts the turn, which LateUpdate follows frame by frame. Both the end of the clip
 * and the closing of the popup lead to EndReveal, which settles the card, unlocks OK and calls
 * back once.
 */
#include "features/card/theme_exchange_popup.h"

#include <cmath>
#include <utility>

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/popup_templates.h"
#include "engine/core/transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"

namespace gn {
namespace {

// Accepts a null object and leaves an object alone that already has the wanted state, so
// LateUpdate can call it every frame without switching anything needlessly.
void SetShown(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// The turn of the card holder: one whole turn about Y.
constexpr float kTurnSeconds = 1.2f;
constexpr const char* kRevealClip = "reveal";

}  // namespace

// fmod keeps the sign of its input, so a negative angle needs one more turn added: -90 stays -90,
// becomes 270 and shows the front. 450 becomes 90 and shows the rear.
bool ThemeExchangePopup::ShowsRear(float yDegrees) {
  float y = std::fmod(yDegrees, 360.0f);
  if (y < 0) y += 360.0f;
  return y >= 90.0f && y < 270.0f;
}

void ThemeExchangePopup::OnAwake() {
  // A copied button starts without listeners: the copy wires its own.
  engine::Ref<ThemeExchangePopup> self(this);
  if (engine::Button* button = btnExchange.Button())
    button->onClickObject().AddListener([self](engine::GameObject*) {
      // The listener holds a reference that is looked up at the click and not a bare this, so a
      // click after the popup is gone does nothing.
      if (ThemeExchangePopup* pop = self.get()) pop->OnExhange();
    });
}

void ThemeExchangePopup::OnBuild() {
  Popup::OnBuild();
  // Parameters that are missing or of another type give null here; the layouts and OK are still
  // set up, only the cards and the button text are left as they are.
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  SetShown(ready.get(), true);
  SetShown(result.get(), false);
  if (p) {
    if (CardLargeView* view = card.get()) view->Refresh(&p->cardParam);
    // The old card of the result layout is filled now, because RefreshCard is given the new card
    // only.
    if (CardLargeView* view = beforeCard.get()) view->Refresh(&p->cardParam);
    btnExchange.SetText(p->btnExchangeText);
  }
  SetShown(btnExchange.gameObject.get(), true);
  // Pressable once the reveal has ended.
  btnOk.SetInteractable(false);
}

void ThemeExchangePopup::RefreshCard(const CardLargeView::Params& cardParam, std::function<void()> callback) {
  SetShown(ready.get(), false);
  SetShown(result.get(), true);
  if (CardLargeView* view = afterCard.get()) view->Refresh(&cardParam);
  revealDone_ = std::move(callback);
  // Set even when there is no animation: the next LateUpdate then finds nothing playing and ends
  // the reveal, so the callback is not lost.
  revealing_ = true;
  if (engine::Animation* anim = resultAnim.get()) {
    anim->Rewind();
    anim->Play();
  }
}

void ThemeExchangePopup::LateUpdate() {
  if (!revealing_) return;
  engine::Animation* anim = resultAnim.get();
  // The end of the turn is found by polling: once the clip has stopped, whether finished or never
  // started, the reveal ends.
  if (!anim || !anim->isPlaying()) return EndReveal();
  if (engine::GameObject* holder = resultCardBase.get()) {
    const bool rear = ShowsRear(holder->transform()->localEulerAngles().y);
    SetShown(resultCardRear.get(), rear);
    SetShown(resultCardFront.get(), !rear);
  }
}

// Reached from LateUpdate and from OnClose. The flag is cleared first, so whichever comes second
// returns at once.
void ThemeExchangePopup::EndReveal() {
  if (!revealing_) return;
  revealing_ = false;
  // A turn cut short leaves the holder at some angle between 0 and 360, so it is set upright
  // before the front is shown.
  if (engine::GameObject* holder = resultCardBase.get()) holder->transform()->SetLocalEulerAngles({0, 0, 0});
  SetShown(resultCardRear.get(), false);
  SetShown(resultCardFront.get(), true);
  if (CardLargeView* view = afterCard.get()) view->ShowReflection();
  btnOk.SetInteractable(true);
  // The callback is moved out before it runs, so one that closes the popup and comes back here
  // through OnClose cannot run twice.
  if (auto done = std::exchange(revealDone_, nullptr)) done();
}

void ThemeExchangePopup::OnClose() {
  // A popup closed mid-turn still ends the reveal (and its callback).
  if (engine::Animation* anim = resultAnim.get()) anim->Stop();
  EndReveal();
  Popup::OnClose();
}

// Hands every reference field to the visitor, those of the base first; a reference added to the
// class has to be added here too.
void ThemeExchangePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  Ext::Quarn3D::UI::VisitCacheRefs(v, btnExchange);
  v(ready, exchanger, card, result, resultAnim, resultCardBase, resultCardRear, resultCardFront, beforeCard,
    afterCard);
}

namespace {

// Puts a scaled copy of the large card template under a holder of the given place. Null when no
// copy could be made, which OnBuild, RefreshCard and EndReveal tolerate by skipping that card.
CardLargeView* LargeCard(engine::GameObject& parent, const char* name, const engine::ui::Place& place, float scale) {
  engine::GameObject* holder = engine::ui::MakeChild(parent, name, place);
  engine::GameObject* card =
      engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardLarge), holder->transform());
  if (!card) return nullptr;
  card->SetActive(true);
  card->transform()->SetLocalScale({scale, scale, 1});
  return card->GetComponent<CardLargeView>();
}

}  // namespace

void RegisterThemeExchangePopupTemplate() {
  namespace ui = engine::ui;
  using engine::GameObject;
  engine::Resources::RegisterTemplate(
      std::string(Popup::basePath) + std::string(ThemeExchangePopup::kResource), [](GameObject& root) {
        auto* pop = root.AddComponent<ThemeExchangePopup>();
        BuildPopupFrame(root, *pop, true, 1);
        engine::Transform* contents = root.transform()->Find("Contents");
        GameObject& parent = contents ? *contents->gameObject() : root;

        // The message sits in one band under the title, the cards below it
        // and above the buttons, so that none covers another.
        if (engine::Transform* message = parent.transform()->Find("MessageBase"))
          ui::SetPlace(*message->gameObject(), ui::Place::Center({560, 60}, {0, 72}));
        if (!pop->messageText.empty() && pop->messageText[0]) {
          pop->messageText[0]->SetFontSize(18);
          ui::SetPlace(*pop->messageText[0]->gameObject(), ui::Place::Center({560, 60}, {0, 0}));
        }

        GameObject* ready = ui::MakeChild(parent, "Ready", ui::Place::Fill());
        pop->ready = ready;
        pop->exchanger = ui::MakeImage(*ready, "Exchanger", ui::Place::Center({56, 56}, {170, 0}),
                                       ui::Look::Of(engine::Color(0.9f, 0.7f, 1, 1)));
        pop->card = LargeCard(*ready, "Card", ui::Place::Center({160, 220}, {-140, -22}), 0.4f);
        pop->btnExchange = ButtonCache(MakePopupButton(*ready, "BtnExchange", ui::Place::Center({200, 56}, {170, -60}),
                                                       ui::Look::Of(engine::Color(0.55f, 0.3f, 0.85f, 1)), 22));

        GameObject* result = ui::MakeChild(parent, "Result", ui::Place::Fill());
        pop->result = result;
        pop->beforeCard = LargeCard(*result, "BeforeCard", ui::Place::Center({160, 220}, {-170, -22}), 0.3f);
        // Rear and front are both children of this holder, so one rotation turns them together.
        // Its name must match the one in the clip's curve below, or the clip finds nothing to
        // turn.
        GameObject* base = ui::MakeChild(*result, "ResultCardBase", ui::Place::Center({160, 220}, {60, -22}));
        pop->resultCardBase = base;
        pop->resultCardRear = ui::MakeImage(*base, "Rear", ui::Place::Center({120, 168}),
                                            ui::Look::Of(engine::Color(0.3f, 0.2f, 0.5f, 1)))
                                  ->gameObject();
        GameObject* front = ui::MakeChild(*base, "Front", ui::Place::Fill());
        pop->resultCardFront = front;
        pop->afterCard = LargeCard(*front, "AfterCard", ui::Place::Fill(), 0.4f);
        // One whole turn of the holder about Y.
        auto* anim = result->AddComponent<engine::Animation>();
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->SetLength(kTurnSeconds);
        clip->SetWrapMode(engine::WrapMode::Once);
        clip->AddCurve({"ResultCardBase", engine::AnimatedProperty::LocalEulerY, {{0, 0}, {kTurnSeconds, 360}}});
        anim->AddClip(clip, kRevealClip);
        // The clip waits for RefreshCard, which plays it once the new card is in place.
        anim->SetPlayAutomatically(false);
        pop->resultAnim = anim;
        result->SetActive(false);
      });
}

}  // namespace gn
