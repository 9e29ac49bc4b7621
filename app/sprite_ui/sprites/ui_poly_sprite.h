#pragma once
// A sprite drawn as one quad with freely placed corners (a trapezoid or any
// other four-cornered shape), each with its own texture point.

#include <array>

#include "app/sprite_ui/core/ui_sprite.h"

namespace gn {

class UIPolySprite : public engine::ComponentOf<UIPolySprite, UISprite> {
 public:
  // Corners as offsets from the widget's position, in its parent's units.
  engine::Vector2 LT, LB, RT, RB;
  // Texture points in the atlas's own units (pixels, y downwards, for a pixel atlas).
  engine::Vector2 LTUV, LBUV, RTUV, RBUV;
  engine::Rect Padding;
  // Computed vertices and texture coordinates: right-top, right-bottom,
  // left-bottom, left-top; each set counts as absent until first computed.
  std::array<engine::Vector3, 4> pos{};
  std::array<engine::Vector2, 4> uvs{};
  bool hasPos() const { return hasPos_; }
  bool hasUVs() const { return hasUVs_; }

  void OnApplyTransform(const engine::Matrix4x4& worldToPanel, bool generateNormals) override;
  bool OnUpdate() override;
  void OnFill(KitList<engine::Vector3>& verts, KitList<engine::Vector2>& uvs,
              KitList<engine::Color32>& cols) override;
  void UpdateUVs(bool force) override;
  virtual void UpdateVertices();
  virtual void UpdateUVs();

  engine::Vector2 CurLeftTopPos() { return Local() + LT; }
  engine::Vector2 CurLeftBottomPos() { return Local() + LB; }
  engine::Vector2 CurRightTopPos() { return Local() + RT; }
  engine::Vector2 CurRightBottomPos() { return Local() + RB; }

  void UpdatePoly();
  void SetRect();
  void SetUV();

 private:
  engine::Vector2 Local();
  bool hasPos_ = false;
  bool hasUVs_ = false;
};

}  // namespace gn
