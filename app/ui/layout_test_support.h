#pragma once
// Tests of screen layouts: whether parts lie apart, and whether texts show
// whole at every window size the game runs at (a line taller than its box is
// dropped by the text generator, a text wider than its box wraps onto lines
// the box may not hold, and the height of a line follows the font's pixel
// size, so a box that holds a line at one size may lose it at another).

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace gn::ui_test {

// An object's rectangle in world space: left, bottom, right, top.
struct WorldBox {
  float l = 0, b = 0, r = 0, t = 0;
  bool Inside(const WorldBox& o) const { return l >= o.l - 0.5f && b >= o.b - 0.5f && r <= o.r + 0.5f && t <= o.t + 0.5f; }
  bool Overlaps(const WorldBox& o) const { return l < o.r - 0.5f && o.l < r - 0.5f && b < o.t - 0.5f && o.b < t - 0.5f; }
};
inline WorldBox BoxOf(const engine::GameObject& object) {
  engine::Vector3 c[4];
  object.GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}
// Whether two objects' rectangles share any area.
inline bool Overlap(const engine::GameObject& a, const engine::GameObject& b) { return BoxOf(a).Overlaps(BoxOf(b)); }

// The design size, the desktop window's default and the shapes of common
// phones and tablets, in pixels.
inline const std::vector<engine::Vector2> kWindowSizes = {
    {1136, 640}, {1280, 720}, {1334, 750}, {1920, 1080}, {2048, 1536}, {2436, 1125}, {2732, 2048}};

// The texts of the list that hold a text but draw none of it, or not all of
// its lines, at one of the window sizes, each named with that size; empty
// when every one shows whole everywhere.
inline std::vector<std::string> TextsNotWhole(const std::vector<engine::Text*>& texts) {
  std::vector<std::string> out;
  for (const engine::Vector2& size : kWindowSizes) {
    for (engine::Text* text : texts) {
      if (!text || text->text().empty()) continue;
      engine::Canvas* canvas = text->canvas() ? text->canvas()->rootCanvas() : nullptr;
      const auto* scaler = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
      const float scale = scaler ? scaler->ComputeScaleFactor(size) : 1.0f;
      // The root canvas takes the screen's scale and size, as it does when drawn.
      if (canvas) {
        canvas->SetScaleFactor(scale);
        if (auto* root = canvas->rectTransform()) root->SetSizeDelta({size.x / scale, size.y / scale});
      }
      text->UpdateGeometry(scale, 100);
      const bool drawn = text->mesh().vertexCount() > 0;
      const bool whole = text->verticalOverflow() == engine::VerticalWrapMode::Overflow ||
                         text->preferredHeight() <= text->rectTransform()->rect().height + 0.01f;
      if (!drawn || !whole)
        out.push_back(text->gameObject()->name() + " '" + text->text() + "' " + (drawn ? "cut" : "not drawn") +
                      " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                      std::to_string(static_cast<int>(size.y)));
    }
  }
  return out;
}

}  // namespace gn::ui_test
