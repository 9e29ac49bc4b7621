#pragma once
// Bars that fill the screen outside the design rectangle when the device's
// aspect ratio differs from it: side bars on a wider screen, top and bottom
// bars on a taller one. Computed once, when the bezel is created.

#include <cstdint>

#include "app/ui/view.h"
#include "engine/core/math.h"

namespace engine {
class Image;
}

namespace gn {

class Bezel : public engine::ComponentOf<Bezel, View> {
 public:
  static Bezel* Instance();

  // The sides and bar sizes for a design rectangle of w x h on a screen of
  // W x H pixels.
  struct Layout {
    bool useLeft = false, useTop = false, useRight = false, useBottom = false;
    int32_t bezelMinSize = 1000;  // bar thickness
    int32_t bezelMaxSize = 2100;  // bar length
  };
  static Layout Compute(engine::Vector2 design, engine::Vector2 screen);

  void CheckBezelImage(bool isEnableBezel);
  void UpdateScreenSize();
  void DoUpdate();

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(left, top, right, bottom); }

  bool useLeft = false, useTop = false, useRight = false, useBottom = false;
  // The design rectangle in the canvas's units.
  engine::Rect screenSize{-320, -240, 640, 480};
  engine::Ref<engine::Image> left, top, right, bottom;
  int32_t bezelMinSize = 1000;
  int32_t bezelMaxSize = 2100;
};

}  // namespace gn
