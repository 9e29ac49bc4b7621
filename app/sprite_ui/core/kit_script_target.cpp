#include "app/sprite_ui/core/kit_script_target.h"

#include <string_view>

#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/device/screen.h"
#include "engine/host/input_script.h"
#include "engine/render/camera.h"

namespace gn {
namespace {

// Whether the names of the object and its parents end with `name`, compared
// as one path part by part from the end (a name may itself hold '/').
bool PathEndsWith(const engine::Transform* t, std::string_view name) {
  while (t != nullptr && !name.empty()) {
    const std::string& own = t->gameObject()->name();
    if (name.size() < own.size() || name.substr(name.size() - own.size()) != own) return false;
    name.remove_suffix(own.size());
    if (name.empty()) return true;
    if (name.back() != '/') return false;
    name.remove_suffix(1);
    t = t->parent();
  }
  return name.empty();
}

// The point of the screen at which the touch camera of the object's layer
// shows a point of the world; none when no enabled touch camera shows the
// layer or the point lies off the screen.
std::optional<engine::Vector2> OnScreen(const engine::GameObject& object, engine::Vector3 world) {
  UICamera* touchCamera = UICamera::FindCameraForLayer(object.layer());
  engine::Camera* camera = touchCamera ? touchCamera->cachedCamera() : nullptr;
  if (camera == nullptr || !camera->gameObject()->activeInHierarchy()) return std::nullopt;
  const engine::Vector3 p = camera->WorldToScreenPoint(world);
  if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(engine::Screen::Width()) ||
      p.y > static_cast<float>(engine::Screen::Height()))
    return std::nullopt;
  return engine::Vector2{p.x, p.y};
}

}  // namespace

std::optional<engine::Vector2> KitScriptTarget::Find(const std::string& name) {
  if (name.empty()) return std::nullopt;
  std::optional<engine::Vector2> found;
  // A touchable object's collider is where a finger presses it.
  for (KitCollider* collider : engine::Object::FindObjectsOfType<KitCollider>()) {
    if (!collider->enabled() || !PathEndsWith(collider->transform(), name)) continue;
    const auto at = OnScreen(*collider->gameObject(), collider->transform()->TransformPoint(collider->center));
    if (at) found = at;
  }
  if (found) return found;
  // Otherwise a widget shown there: the centre of its quad (the unit square
  // moved by the pivot, sized by the scale).
  for (UIWidget* widget : engine::Object::FindObjectsOfType<UIWidget>()) {
    if (!widget->enabled() || !PathEndsWith(widget->transform(), name)) continue;
    const engine::Vector2 pivot = widget->pivotOffset();
    const auto at = OnScreen(*widget->gameObject(), widget->transform()->TransformPoint({pivot.x + 0.5f, pivot.y - 0.5f, 0}));
    if (at) found = at;
  }
  return found;
}

void KitScriptTarget::Install() { engine::InputScript::SetObjectFinder(&KitScriptTarget::Find); }

}  // namespace gn
