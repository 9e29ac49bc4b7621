/*
 * Looks prepared layouts up by index and writes them to live components. Each Apply fetches its
 * record first, and a bad index or missing target returns false before anything is written.
 * MultiTransform records come from Setup, which reads the same values that TransformData::Apply
 * later writes back.
 */
#include "app/ui/kit/multi_applicable.h"

#include "engine/core/rect_transform.h"

namespace gn::Ext::Quarn3D::UI::Multiple {

// On a bad index `ret` is still written, as zero, so callers must look at the result.
bool MultiResolutionCanvasScaler::TryGetResolution(int32_t index, engine::Vector2& ret) const {
  if (index < 0 || index >= static_cast<int32_t>(resolutions.size())) {
    ret = {0, 0};
    return false;
  }
  ret = resolutions[index];
  return true;
}

bool MultiResolutionCanvasScaler::Apply(int32_t index) {
  engine::Vector2 resolution;
  if (!canvasScaler || !TryGetResolution(index, resolution)) return false;
  canvasScaler->SetReferenceResolution(resolution);
  return true;
}

void MultiTransform::TransformData::Setup(const engine::Transform* t) {
  position = t->localPosition();
  scale = t->localScale();
  rotation = t->localRotation();
  // On a plain transform the rect fields keep the values they had.
  if (auto* r = dynamic_cast<const engine::RectTransform*>(t)) {
    sizeDelta = r->sizeDelta();
    pivot = r->pivot();
    anchorMin = r->anchorMin();
    anchorMax = r->anchorMax();
  }
}

void MultiTransform::TransformData::Apply(engine::Transform* t) const {
  t->SetLocalPosition(position);
  t->SetLocalScale(scale);
  t->SetLocalRotation(rotation);
  if (auto* r = dynamic_cast<engine::RectTransform*>(t)) {
    r->SetSizeDelta(sizeDelta);
    r->SetPivot(pivot);
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
  }
}

// Starting from the identity gives a null transform a usable record: unit scale and a centred
// pivot.
MultiTransform::TransformData MultiTransform::MakeTransformData(const engine::Transform* t) {
  TransformData data = TransformData::Identity();
  if (t) data.Setup(t);
  return data;
}

// The pointer leads into `transforms` and lasts only until that vector is resized or reassigned.
const MultiTransform::TransformData* MultiTransform::GetTransform(int32_t index) const {
  return index < 0 || index >= static_cast<int32_t>(transforms.size()) ? nullptr : &transforms[index];
}

bool MultiTransform::Apply(int32_t index) {
  const TransformData* data = GetTransform(index);
  if (!data || !CachedTransform()) return false;
  data->Apply(CachedTransform());
  return true;
}

}  // namespace gn::Ext::Quarn3D::UI::Multiple
