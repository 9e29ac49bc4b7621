/*
 * Keeps the turn in Euler angles read once in Start, so a rotation set elsewhere is overwritten at
 * the next Update.
 */
#include "app/ui/kit/scroll_helpers.h"

#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace gn::Ext::Quarn3D {

void Rotate::Start() { angle = transform()->rotation().eulerAngles(); }

void Rotate::Update() {
  angle.y += engine::Time::deltaTime() * 100;
  transform()->SetRotation(engine::Quaternion::Euler(angle));
}

}  // namespace gn::Ext::Quarn3D
