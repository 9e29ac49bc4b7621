/*
 * Plays the partner logo on a timer and reports its end by events. SetPlay shows the logo and
 * stamps the start time, Update fades the text from that time, and Play reads the objects' active
 * state, so hiding the logo is what ends the playing. BuildEntryScene creates the objects and
 * hands them to the view.
 */
#include "features/account/scenes/entry_view.h"

#include <algorithm>
#include <string>

#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {

namespace ui = engine::ui;

bool EntryView::Play() const {
  return (vintre && vintre->activeSelf()) || (partner && partner->activeSelf());
}

void EntryView::SetPlay(bool play) {
  if (!play || !partner) return;
  partner->SetActive(true);
  started_ = engine::Time::time();
}

void EntryView::Awake() {
  if (vintre) vintre->SetActive(false);
  if (partner) partner->SetActive(false);
}

void EntryView::Update() {
  if (!partner || !partner->activeSelf()) return;
  const float t = (engine::Time::time() - started_) / kLogoSeconds;
  if (partnerText) {
    engine::Color c = partnerText->color();
    // Rises over the first quarter, is clamped at 1, and falls over the last quarter: t = 0.125
    // gives 0.5, t = 0.5 gives 2, clamped to 1, and t = 0.875 gives 0.5.
    c.a = std::clamp(t < 0.5f ? t * 4 : (1 - t) * 4, 0.0f, 1.0f);
    partnerText->SetColor(c);
  }
  if (t < 1) return;
  // The events go out before the logo is hidden, so Play() still reads true in their handlers.
  // Hiding it then stops the next Update at its first check, which keeps the events to one round
  // per play.
  DoEvent(EVENT::DoneVintre);
  DoEvent(EVENT::DonePartner);
  partner->SetActive(false);
}

void BuildEntryScene(engine::Scene) {
  auto* root = engine::GameObject::Create("EntryScene");
  auto* canvasObject = engine::GameObject::Create("Canvas", root->transform());
  ui::MakeCanvasRoot(*canvasObject, 0);
  auto* background =
      ui::MakeImage(*canvasObject, "Background", ui::Place::Fill(), ui::Look::Of(engine::Color(0.02f, 0.03f, 0.08f, 1)));
  auto* vintre = ui::MakeChild(*canvasObject, "Vintre", ui::Place::Center({600, 200}));
  ui::MakeText(*vintre, "Logo", ui::Place::Fill(), {.size = 64}, "Vintre");
  auto* partner = ui::MakeChild(*canvasObject, "Partner", ui::Place::Center({800, 240}));
  auto* text = ui::MakeText(*partner, "Logo", ui::Place::Fill(),
                            {.size = 96, .color = engine::Color(0.55f, 0.8f, 1, 1)}, "GlintNova");
  auto* view = root->AddComponent<EntryView>();
  view->background = background->gameObject();
  view->vintre = vintre;
  view->partner = partner;
  view->partnerText = text;
  // Hidden here too, so the result does not depend on whether Awake ran before the fields above
  // were set.
  vintre->SetActive(false);
  partner->SetActive(false);
  engine::GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
}

}  // namespace gn
