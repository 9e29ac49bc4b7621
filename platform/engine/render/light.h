#pragma once
// A light on an object: its colour, and the enabled flag of every component.
// The software and window renderers draw unlit, so a light only carries what
// the game sets on it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public ComponentOf<Light> {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 private:
  Color color_ = Color::white();
};

}  // namespace engine
