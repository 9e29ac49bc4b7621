/*
 * Looks for the receiver by its object's name before making one, so later calls can return the
 * same component; only a newly created object is marked to survive scene loads.
 */
#include "services/url_scheme_receiver.h"

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"

namespace gn {

URLSchemeReceiver* URLSchemeReceiver::Instance() {
  if (engine::GameObject* object = engine::GameObject::Find(kObjectName)) {
    if (auto* receiver = object->GetComponent<URLSchemeReceiver>()) return receiver;
    return object->AddComponent<URLSchemeReceiver>();
  }
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::Object::DontDestroyOnLoad(object);
  return object->AddComponent<URLSchemeReceiver>();
}

}  // namespace gn
