#pragma once
// Bars that fill the screen outside the design rectangle when the device's
// aspect ratio differs from it: side bars on a wider screen, top and bottom
// bars on a taller one; or, in their place, the decorative frame of the
// screen's ratio class. Computed once, when the bezel is created.

#include <cstdint>

#include "app/ui/kit/screen_helper.h"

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

  // Sizes the bars; without bars (isEnableBezel false) on a supported ratio
  // other than 16:9 the ratio's frame is shown instead.
  void CheckBezelImage(bool isEnableBezel);
  void UpdateScreenSize();
  void DoUpdate();
  // The bars off and exactly the frame of the screen's ratio class on.
  void SetBezelImage();
  // The frame of a ratio class; null for the classes without one.
  engine::GameObject* FrameOf(Ext::Quarn3D::ScreenHelper::ScreenType type) const;

  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(left, top, right, bottom, ratio3v2, ratio4v3, ratio16v10, ratioSide); }

  // The authored sides that may show a bar; the screen's ratio picks which
  // of them do (left and right, or top and bottom).
  bool useLeft = false, useTop = false, useRight = false, useBottom = false;
  // The design rectangle in the canvas's units.
  engine::Rect screenSize{-320, -240, 640, 480};
  engine::Ref<engine::Image> left, top, right, bottom;
  // The frames: 3:2, 4:3, 16:10, and one for every screen wider than 2:1.
  engine::Ref<engine::GameObject> ratio3v2, ratio4v3, ratio16v10, ratioSide;
  int32_t bezelMinSize = 1000;
  int32_t bezelMaxSize = 2100;

 private:
  Layout sides_;  // the sides the screen's ratio calls for
};

}  // namespace gn
