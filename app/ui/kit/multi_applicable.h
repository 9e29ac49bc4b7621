#pragma once
// Components that hold several prepared layouts and apply one by index.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace gn::Ext::Quarn3D::UI::Multiple {

class MultiApplicable : public engine::ComponentOf<MultiApplicable, ManagedComponent> {
 public:
  // Whether something was applied.
  virtual bool Apply(int32_t /*index*/) { return false; }
};

class MultiResolutionCanvasScaler : public engine::ComponentOf<MultiResolutionCanvasScaler, MultiApplicable> {
 public:
  engine::CanvasScaler* CanvasScaler() const { return canvasScaler.get(); }
  std::vector<engine::Vector2>& Resolutions() { return resolutions; }
  bool TryGetResolution(int32_t index, engine::Vector2& ret) const;
  bool Apply(int32_t index) override;
  void VisitRefs(engine::RefVisitor& v) override { v(canvasScaler); }

  engine::Ref<engine::CanvasScaler> canvasScaler;
  std::vector<engine::Vector2> resolutions;
};

class MultiTransform : public engine::ComponentOf<MultiTransform, MultiApplicable> {
 public:
  // One layout: local values, the rect values used on rect transforms only.
  struct TransformData {
    static TransformData Identity() { return {}; }
    // Copies the local values; the rect values only from a rect transform.
    void Setup(const engine::Transform* t);
    void Apply(engine::Transform* t) const;

    engine::Vector3 position;
    engine::Vector3 scale{1, 1, 1};
    engine::Quaternion rotation;
    engine::Vector2 sizeDelta;
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 anchorMin;
    engine::Vector2 anchorMax;
  };
  // A record made from a transform, or the identity without one.
  static TransformData MakeTransformData(const engine::Transform* t);

  std::vector<TransformData>& Transforms() { return transforms; }
  const TransformData* GetTransform(int32_t index) const;
  bool Apply(int32_t index) override;

  std::vector<TransformData> transforms;
};

}  // namespace gn::Ext::Quarn3D::UI::Multiple
