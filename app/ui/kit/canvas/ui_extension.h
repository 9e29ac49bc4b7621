#pragma once
// Small static operations on canvas rect transforms and graphics: single
// colour channels, anchors and pivot, sizes that keep the pivot in place,
// placing a chosen corner or edge on a point, centring a pair of items and
// creating canvas objects.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace gn::Ext::Quarn3D::UI {

struct SpriteCache;

class UIExtension {
 public:
  struct CenterPositionAB {
    float posA = 0;
    float posB = 0;
  };

  // ---- colour channels (the graphic must be present) ----
  static void SetRed(engine::Graphic* widget, float r);
  static void SetGreen(engine::Graphic* widget, float g);
  static void SetBlue(engine::Graphic* widget, float b);
  static void SetAlpha(engine::Graphic* widget, float a);
  static void SetRedGreen(engine::Graphic* widget, float r, float g);
  static void SetRedBlue(engine::Graphic* widget, float r, float b);
  static void SetRedAlpha(engine::Graphic* widget, float r, float a);
  static void SetRGA(engine::Graphic* widget, float r, float g, float a);
  // Always opaque: alpha becomes 1.
  static void SetRGB(engine::Graphic* widget, float r, float g, float b);
  static void SetRGBA(engine::Graphic* widget, float r, float g, float b, float a);

  // ---- scale, anchors and pivot ----
  static void SetDefaultScale(engine::RectTransform* trans);
  static void SetAnchors(engine::RectTransform* trans, engine::Vector2 aVec);
  static void SetPivotAndAnchors(engine::RectTransform* trans, engine::Vector2 aVec);

  // ---- sizes (zero for a missing rect transform) ----
  static engine::Vector2 GetSize(const engine::RectTransform* trans);
  static float GetWidth(const engine::RectTransform* trans) { return GetSize(trans).x; }
  static float GetHeight(const engine::RectTransform* trans) { return GetSize(trans).y; }
  // Resizes around the pivot: only the offsets change.
  static void SetSize(engine::RectTransform* trans, engine::Vector2 newSize);
  static void SetWidth(engine::RectTransform* trans, float newSize);
  static void SetHeight(engine::RectTransform* trans, float newSize);
  static void MakePixelPerfect(engine::Graphic* graphic);

  // ---- positions: the named point lands on the local coordinate; z is kept ----
  static void SetPositionOfPivot(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetLeftBottomPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetLeftTopPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetRightBottomPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetRightTopPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetLeftPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetLeftPosition(engine::RectTransform* trans, float newPos);
  static void SetTopPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetTopPosition(engine::RectTransform* trans, float newPos);
  static void SetRightPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetRightPosition(engine::RectTransform* trans, float newPos);
  static void SetBottomPosition(engine::RectTransform* trans, engine::Vector2 newPos);
  static void SetBottomPosition(engine::RectTransform* trans, float newPos);

  // Where the left item's right edge and the right item's left edge fall when
  // both sit side by side, `leftPadding` apart, centred on x = 0.
  static CenterPositionAB CalculateCenterLeftRight(const engine::RectTransform* left,
                                                   const engine::RectTransform* right, float leftPadding);

  // ---- sprites ----
  // The sprite's pixel rectangle on its texture in texture coordinates (the
  // pixel rectangle itself without a texture).
  static engine::Rect GetUVRect(const engine::Sprite* sprite);
  // The same after trimming: x and y from both sides of their axis, z and w
  // further from the right and the top.
  static engine::Rect GetUVRect(const engine::Sprite* sprite, engine::Vector4 pixelOffset);
  static void SetSprite(engine::RawImage* imgRaw, const SpriteCache& sc);
  // An image takes the sprite, a raw image its texture and UV rectangle; any
  // other graphic, or a missing one, is left alone (false).
  static bool TrySetSprite(engine::Graphic* graphic, const SpriteCache* sc);

  template <class T>
  static T* CreateUIObject(std::string name, engine::Transform* parent, engine::Vector3 anchoredPos = {},
                           engine::Vector2 size = {}, engine::Vector3 scale = {1, 1, 1},
                           engine::Quaternion localRot = {}) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name));
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetParent(parent, true);
    rect->SetAnchoredPosition({anchoredPos.x, anchoredPos.y});
    rect->SetSizeDelta(size);
    rect->SetLocalScale(scale);
    rect->SetLocalRotation(localRot);
    return go->AddComponent<T>();
  }
};

}  // namespace gn::Ext::Quarn3D::UI
