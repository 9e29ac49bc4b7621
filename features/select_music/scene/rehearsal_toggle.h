#pragma once
// The standard/rehearsal slide switch of the music selection. A touch asks
// for the other state; with a start handler set, the switch moves only when
// that handler's continuation answers true (never, or false: it stays). The
// change handler is told at the slide's switch point, never before it.

#include <functional>
#include <string>
#include <vector>

#include "app/ui/button_toggle.h"
#include "engine/core/game_object.h"

namespace engine::ui {
struct Place;
}

namespace gn {

class RehearsalToggle : public engine::ComponentOf<RehearsalToggle, Ext::Quarn3D::UI::ButtonToggle> {
 public:
  using Continuation = std::function<void(bool)>;
  using OnChangeStartEvent = std::function<void(bool isOn, Continuation)>;

  // A touch asking for the state `isOn`.
  void OnClick(bool isOn);
  // Slides to the state `isOn`.
  void OnClickEvent(bool isOn);
  void Awake() override;

  OnChangeStartEvent onValueChangedStart;
};

// The switch as the music selection shows it: a track with a knob sliding
// between "standard" on the left (on) and "rehearsal" on the right (off),
// each state's face holding both labels. The labels go to the lists given,
// two each.
RehearsalToggle* MakeRehearsalToggle(engine::GameObject& parent, const engine::ui::Place& place,
                                     std::vector<engine::Ref<engine::GameObject>>& standardTexts,
                                     std::vector<engine::Ref<engine::GameObject>>& rehearsalTexts);

}  // namespace gn
