/*
 * Implements the event tables, the canvas switching of scene views, the placing of template copies
 * and the forced waking of views. Bind creates a table on demand and Remove drops it with its last
 * key, so each lookup handles a missing table. Showing and hiding work on the canvas list as last
 * filled, not on a fresh search.
 */
#include "app/ui/view.h"

#include <stdexcept>
#include <string>

#include "app/ui/kit/quarn_extension.h"
#include "engine/ui/canvas.h"

namespace gn {

template <class Payload>
void EventTable<Payload>::Bind(int32_t key, Handler handler) {
  if (!map_) map_ = std::make_unique<Map>();
  if (map_->count(key) != 0)
    throw std::invalid_argument("ERROR: View.BindEvent failed. the key is bound already. key = " + std::to_string(key));
  map_->emplace(key, std::move(handler));
}

template <class Payload>
bool EventTable<Payload>::Do(int32_t key, Payload payload) const {
  if (!map_) return false;
  auto it = map_->find(key);
  // A key bound to an empty function counts as unbound here; calling it would throw
  // std::bad_function_call.
  if (it == map_->end() || !it->second) return false;
  it->second(key, std::move(payload));
  return true;
}

template <class Payload>
bool EventTable<Payload>::Remove(int32_t key) {
  if (!map_) return false;
  bool removed = map_->erase(key) != 0;
  if (map_->empty()) map_.reset();
  return removed;
}

template <class Payload>
typename EventTable<Payload>::Handler EventTable<Payload>::Find(int32_t key) const {
  if (!map_) return {};
  auto it = map_->find(key);
  return it == map_->end() ? Handler() : it->second;
}

// The member bodies are visible only in this source, so a table with another payload type needs
// its own line here to link.
template class EventTable<std::any>;
template class EventTable<engine::GameObject*>;

engine::Canvas* SceneView::FirstCanvas() const { return canvases.empty() ? nullptr : canvases.front().get(); }

void SceneView::CollectCanvases() {
  canvases.clear();
  for (engine::Canvas* canvas : gameObject()->GetComponentsInChildren<engine::Canvas>(false))
    canvases.push_back(canvas);
}

void SceneView::ShowCanvases() {
  for (const auto& ref : canvases) {
    engine::Canvas* canvas = ref.get();
    if (!canvas) continue;
    // A canvas with a group is switched through the group alone; its enabled flag is left as it
    // was.
    if (auto* group = canvas->GetComponent<engine::CanvasGroup>()) {
      group->SetAlpha(1);
      group->SetBlocksRaycasts(true);
    } else {
      canvas->SetEnabled(true);
    }
  }
}

void SceneView::HideCanvases() {
  for (const auto& ref : canvases) {
    engine::Canvas* canvas = ref.get();
    if (!canvas) continue;
    if (auto* group = canvas->GetComponent<engine::CanvasGroup>()) {
      group->SetBlocksRaycasts(false);
      group->SetAlpha(0);
    } else {
      canvas->SetEnabled(false);
    }
  }
}

engine::GameObject* SetupPrefab::Info::Setup(engine::Vector2 position, std::string_view name) const {
  engine::Transform* under = parent.get();
  engine::GameObject* original = prefab.get();
  if (!under || !original) return nullptr;
  const std::string copyName = name.empty() ? original->name() : std::string(name);
  // Looks for the old copy before the new one is added, as both carry the same name. Only the
  // first match is removed: of two children named "icon", the second stays.
  for (int i = 0; i < under->childCount(); ++i)
    if (engine::Transform* child = under->GetChild(i); child->gameObject()->name() == copyName) {
      engine::Object::Destroy(child->gameObject());
      break;
    }
  engine::GameObject* copy = engine::Object::Instantiate(original, under);
  copy->SetName(copyName);
  engine::Transform* t = copy->transform();
  // Resets what the copy brought from the template, so its placement depends on the position
  // argument alone.
  t->SetLocalScale({1, 1, 1});
  t->SetLocalPosition({position.x, position.y, 0});
  t->SetLocalRotation(engine::Quaternion::identity());
  return copy;
}

void ForceAwakeView::Awake() {
  // The search includes inactive objects, which are the ones that may not have awakened yet.
  // OnAwake comes after the loop, so overrides run once the views below have been handled.
  for (View* view : gameObject()->GetComponentsInChildren<View>(true)) QuarnExtension::ForceAwake(view->gameObject());
  OnAwake();
}

}  // namespace gn
