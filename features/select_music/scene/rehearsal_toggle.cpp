/*
 * Builds a two-position slide switch and routes its touches. Each face carries a full-size
 * transparent button whose click goes to OnClick, which slides at once or first passes the request
 * to the start handler. The slide itself is started by OnClickEvent through the base ButtonToggle.
 * MakeRehearsalToggle puts the parts together and calls Setup once they are all in place.
 */
#include "features/select_music/scene/rehearsal_toggle.h"

#include <utility>

#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {

void RehearsalToggle::OnClick(bool on) {
  if (!onValueChangedStart) return OnClickEvent(on);
  // The handler may keep the continuation and answer later, so the lambda holds a Ref and tests it
  // before use instead of capturing a raw this.
  const engine::Ref<RehearsalToggle> self(this);
  onValueChangedStart(on, [self, on](bool go) {
    if (go && self) self->OnClickEvent(on);
  });
}

void RehearsalToggle::OnClickEvent(bool on) {
  isCallOnChangeEventImmediately = false;
  // The call is qualified on purpose: this class's own OnClick would ask the start handler again
  // instead of sliding.
  ButtonToggle::OnClick(on);
}

// The face shown in a state asks for the other one.
void RehearsalToggle::Awake() {
  ButtonToggle::Awake();
  const engine::Ref<RehearsalToggle> self(this);
  if (engine::Button* b = onItem.button.get())
    b->onClick().AddListener([self] {
      if (self) self->OnClick(false);
    });
  if (engine::Button* b = offItem.button.get())
    b->onClick().AddListener([self] {
      if (self) self->OnClick(true);
    });
}

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

constexpr float kWidth = 190, kHeight = 44, kHalf = kWidth / 2;

// Each label is 95 wide (half of 190) and centred at x = -47.5 or 47.5, so two of them fill the
// face side by side.
GameObject* FaceLabel(GameObject& face, const char* name, float x, const char* text, bool lit) {
  return ui::MakeText(face, name, Place::Center({kHalf, kHeight}, {x, 0}),
                      {.size = 13, .color = lit ? Color::white() : Color(0.7f, 0.72f, 0.8f, 1)}, text)
      ->gameObject();
}

Ext::Quarn3D::UI::ButtonToggle::Item FaceItem(GameObject& root, const char* name, float x, Color background) {
  Ext::Quarn3D::UI::ButtonToggle::Item item;
  item.backgroundColor = background;
  // The knob's resting place in this state.
  item.target = ui::MakeChild(root, std::string(name) + "Target", Place::Center({kHalf, kHeight}, {x, 0}))->transform();
  auto parts = ui::MakeButton(root, name, Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)), {.size = 17}, "");
  // The button's own label is empty and hidden; the face's words come from FaceLabel.
  if (parts.label) parts.label->gameObject()->SetActive(false);
  item.button = parts.button;
  return item;
}

}  // namespace

RehearsalToggle* MakeRehearsalToggle(GameObject& parent, const Place& place,
                                     std::vector<engine::Ref<GameObject>>& standardTexts,
                                     std::vector<engine::Ref<GameObject>>& rehearsalTexts) {
  GameObject* root = ui::MakeChild(parent, "Rehearsal", place);
  ui::RectOf(*root)->SetSizeDelta({kWidth, kHeight});
  auto* toggle = root->AddComponent<RehearsalToggle>();
  toggle->background = ui::AddImage(*root, ui::Look::Of(Color(0.25f, 0.3f, 0.4f, 1)));
  // The knob is 91 by 38, which leaves 2 units free at each side of its half and 3 above and
  // below. It starts on the left, matching the on state given to Setup.
  toggle->follower =
      ui::MakeImage(*root, "Knob", Place::Center({kHalf - 4, kHeight - 6}, {-kHalf / 2, 0}),
                    ui::Look::Of(Color(1, 1, 1, 0.22f)))
          ->transform();
  toggle->onItem = FaceItem(*root, "Standard", -kHalf / 2, Color(0.25f, 0.3f, 0.4f, 1));
  toggle->offItem = FaceItem(*root, "Rehearsal", kHalf / 2, Color(0.42f, 0.28f, 0.62f, 1));
  GameObject& on = *toggle->onItem.button->gameObject();
  GameObject& off = *toggle->offItem.button->gameObject();
  // Both lists receive the on face's label first and the off face's second. Only the word naming
  // the face's own state is lit.
  standardTexts.emplace_back(FaceLabel(on, "StandardText", -kHalf / 2, "STANDARD", true));
  rehearsalTexts.emplace_back(FaceLabel(on, "RehearsalText", kHalf / 2, "REHEARSAL", false));
  standardTexts.emplace_back(FaceLabel(off, "StandardText", -kHalf / 2, "STANDARD", false));
  rehearsalTexts.emplace_back(FaceLabel(off, "RehearsalText", kHalf / 2, "REHEARSAL", true));
  toggle->totalTime = 0.25f;
  toggle->switchTime = 0.12f;
  toggle->Setup(true, "", "");
  return toggle;
}

}  // namespace gn
