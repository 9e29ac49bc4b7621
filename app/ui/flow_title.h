#pragma once
// A one-line title that scrolls sideways endlessly, as a marquee of two
// copies, when its text is wider than its room; a text that fits stays put
// (centred when asked). Moves in unscaled time.

#include <string_view>

#include "app/ui/view.h"
#include "engine/core/math.h"

namespace engine {
class Text;
}

namespace gn {

class FlowTitle : public engine::ComponentOf<FlowTitle, View> {
 public:
  void SetText(std::string_view text);
  void SetAlpha(float alpha);
  engine::Color GetColor() const { return color; }
  void SetColor(engine::Color c);
  bool IsAnimating() const { return isAnimStart; }
  float SecStart() const { return secStart; }

  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(firstText, secondText); }

  engine::Ref<engine::Text> firstText;
  engine::Ref<engine::Text> secondText;
  float limitWidth = 0;
  float textDistance = 0;
  float textManualDistance = 0;
  float waitTime = 0;
  float movespeed = 0;
  bool isCenterText = false;
  bool isManualDistance = false;
  engine::Color color = engine::Color::white();
  engine::Vector3 userDirection{-1, 0, 0};
  engine::Vector3 regenPos{0, 0, 0};
  engine::Vector2 leftPivot{0, 0.5f};
  engine::Vector2 centerPivot{0.5f, 0.5f};

 private:
  void Step(float dt);
  bool isAnimStart = false;
  float t = 0;
  float secStart = 0;
  float goal = 0;
};

// Sets up a title of the built-in screens as a marquee: a room of `width`
// that clips both copies, the copies kept on one line (a wrapped copy would
// show only the name's first words), the second off until a long text needs
// it, and the screens' pace: a 1.5 s pause, then 60 units a second with a
// gap of 80 between the copies.
void MakeMarquee(FlowTitle& title, float width);

}  // namespace gn
