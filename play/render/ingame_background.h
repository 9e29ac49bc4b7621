#pragma once
// Scales the play's background pictures to the screen's shape: the play
// background to a square of the screen's design width, the game-over
// background to the 16:9 design size stretched to cover the screen.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace gn {

class IngameBackground : public engine::ComponentOf<IngameBackground> {
 public:
  enum class ScreenType : int32_t { Background = 0, GameOver = 1 };

  std::vector<engine::Ref<engine::GameObject>> background;
  ScreenType screentype = ScreenType::Background;

  void Inspection();
  // The screen-change hook; nothing in play raises it.
  void OnScreenChanged() { Inspection(); }

  void Awake() override { Inspection(); }
  void VisitRefs(engine::RefVisitor& v) override { v(background); }
};

}  // namespace gn
