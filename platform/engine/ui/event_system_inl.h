/*
 * Finds handlers by casting the components of objects to a handler interface, so a component takes
 * part in an event just by inheriting its interface.
 */
#pragma once
// Template part of event_system.h.

#include "engine/core/game_object.h"

namespace engine {

template <class H>
GameObject* FindEventHandler(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    // Continue still climbs to the parent, so an active ancestor can answer for an inactive child.
    if (!go->activeInHierarchy()) continue;
    for (int i = 0; i < go->componentCount(); ++i) {
      Component* c = go->GetComponentAt(i);
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return go;
    }
  }
  return nullptr;
}

// Calls f(handler) for every active, enabled H on the object.
template <class H, class F>
void ForEachHandler(GameObject* object, F&& f) {
  if (!object || !object->activeInHierarchy()) return;
  for (int i = 0; i < object->componentCount(); ++i) {
    Component* c = object->GetComponentAt(i);
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) f(*h);
  }
}

}  // namespace engine
