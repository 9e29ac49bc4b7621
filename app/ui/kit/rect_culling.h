#pragma once
// Switches off the items of a long list whose rectangles lie outside the
// visible area, once a frame after all updates.

#include <cstdint>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace gn::Ext::Quarn3D {

class RectCulling : public engine::ComponentOf<RectCulling, ManagedComponent> {
 public:
  enum class TYPE : int32_t { Fixed = 0, Expand = 1 };

  class CullData {
   public:
    explicit CullData(engine::RectTransform* target);
    engine::RectTransform* Target() const { return target.get(); }
    const engine::Rect& Rect() const { return rect; }
    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool value) { isEnabled = value; }
    bool IsActivate() const;

    // Reads the linear part of the target's world-to-local matrix and its
    // rectangle; run again after a rotation, scale or size change.
    void UpdateTransform();
    // Follows the target's position.
    void Update();
    void UpdateEnable() { isEnabled = IsActivate(); }
    void SetEnableAndActivate(bool value);

    engine::Ref<engine::RectTransform> target;
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    engine::Vector2 offset;
    engine::Rect rect;
    bool isEnabled = false;
    engine::Vector3 cachedPos3;
    engine::Vector2 cachedPos2;
  };

  TYPE Type() const { return type; }
  void SetType(TYPE value) { type = value; }
  engine::RectTransform* CullRectTrans() const { return cullRectTrans.get(); }
  void SetCullRectTrans(engine::RectTransform* value) { cullRectTrans = value; }
  std::vector<CullData>& List() { return list; }
  bool IsScriptable() const { return isScriptable; }
  void SetIsScriptable(bool value) { isScriptable = value; }

  void UpdateTransforms();
  void UpdateRectangles();
  void UpdateVisibles();
  engine::Rect UpdateCullRect() const;
  void UpdateEnables();
  void SetEnableAll(bool value);
  void SetEnableAndActivateAll(bool value);
  void Clear() { list.clear(); }
  void Add(engine::RectTransform* target);
  int32_t IndexOf(const engine::RectTransform* target) const;
  CullData* Find(const engine::RectTransform* target);
  bool Contains(const engine::RectTransform* target) const { return IndexOf(target) >= 0; }
  CullData* GetAt(int32_t idx);

  void OnEnable() override { UpdateTransforms(); }
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override;

  TYPE type = TYPE::Fixed;
  engine::Ref<engine::RectTransform> cullRectTrans;
  std::vector<CullData> list;
  bool isScriptable = false;
};

}  // namespace gn::Ext::Quarn3D
