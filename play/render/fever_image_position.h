#pragma once
// Lifts the fever image on screens at least as tall as 16:10 (4:3 among
// them), where it would otherwise sit too low: by the sum of the local
// heights of its anchor and the anchor's parent.

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace gn {

class FeverImagePosition : public engine::ComponentOf<FeverImagePosition> {
 public:
  engine::Ref<engine::Transform> anchorTransform;
  engine::Ref<engine::Transform> parentTransform;

  void Inspection(float sumValue);

  void OnEnable() override;
  void VisitRefs(engine::RefVisitor& v) override { v(anchorTransform, parentTransform); }
};

}  // namespace gn
