#pragma once
// A component of which one instance lives: a second one destroys its own
// object when it is created, and the first is kept across scene loads.
//
//   class AppUriReceiver : public engine::ComponentOf<AppUriReceiver, SingletonTessaform<AppUriReceiver>> {};

#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/log/logger.h"
#include "foundation/type_name.h"

namespace gn {

template <class T>
class SingletonTessaform : public engine::Component {
 public:
  // The live instance; when none is held, the first loaded object of type T
  // (held from then on). None, with an error naming T, when there is no such
  // object.
  static T* Instance() {
    engine::Ref<T>& held = instance();
    if (!held) {
      T* found = engine::Object::FindObjectOfType<T>(true);
      if (!found) {
        engine::Logger::Log(engine::LogType::Error, "SingletonTessaform: no instance of " + TypeName(typeid(T)));
        return nullptr;
      }
      held = found;
    }
    return held.get();
  }

  void Awake() override {
    T* current = Instance();
    if (current && static_cast<SingletonTessaform*>(current) != this) {
      engine::Object::Destroy(gameObject());
      return;
    }
    engine::Object::DontDestroyOnLoad(gameObject());
  }

 private:
  static engine::Ref<T>& instance() {
    static engine::Ref<T> held;
    return held;
  }
};

}  // namespace gn
