#pragma once
// Components that fit a UI element or a sprite to the screen's shape when
// their object wakes. EditorResolutionChecker is the base whose
// OnScreenChanged does nothing; ResolutionInspection runs its inspection
// there. Sizes are design units: 1136 x 640 stretched by the screen's shape.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"

namespace gn {

class EditorResolutionChecker : public engine::ComponentOf<EditorResolutionChecker> {
 public:
  virtual void OnScreenChanged() {}
};

class ResolutionInspection : public engine::ComponentOf<ResolutionInspection, EditorResolutionChecker> {
 public:
  enum class ChangeType : int32_t {
    Invalid = 0,
    Auto = 1,
    Fixed_All = 2,
    Fixed_Width = 3,
    Fixed_Height = 4,
    HalfSize_Auto = 5,
    HalfSize_Fixed = 6,
    MaxSize = 7,
  };

  // The screen's height / width in pixels at which the design is 16:9.
  static constexpr float kRatio16v9 = 0.54f;
  static constexpr engine::Vector2 kBaseSize{1136.0f, 640.0f};
  static constexpr engine::Vector2 kMaxSize{1514.0f, 852.0f};

  // The screen size in design units with one extra unit on the stretched
  // side: (1136, H x 1136 / W + 1) when H / W exceeds 0.54, else
  // (W x 640 / H + 1, 640).
  static engine::Vector2 ScreenPosition();

  ResolutionInspection() = default;
  explicit ResolutionInspection(ChangeType type) : mChangeType(type) {}

  void Awake() override { Inspection(); }
  void OnDestroy() override {
    mRactTransform.Reset();
    mTransform.Reset();
  }
  void OnScreenChanged() override { Inspection(); }
  void VisitRefs(engine::RefVisitor& v) override {
    v(mRactTransform);
    v(mTransform);
  }

  // Sizes the object's UI rectangle or, without one, scales its transform by
  // mChangeType (a mirrored sprite stays mirrored).
  void Inspection();

  engine::Ref<engine::RectTransform> mRactTransform;
  engine::Ref<engine::Transform> mTransform;
  ChangeType mChangeType = ChangeType::Invalid;
  engine::Vector2 addValue;  // not read
};

}  // namespace gn
