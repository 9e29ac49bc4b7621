#include "client/client_tasks.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/engine.h"

namespace gn::ClientTasks {

namespace {

// Until the game's task host is wired in, the client's tasks run on a kept
// object of their own.
class ClientTaskHost : public engine::ComponentOf<ClientTaskHost> {};

engine::Ref<ClientTaskHost>& Host() {
  static engine::Ref<ClientTaskHost> host;
  return host;
}

}  // namespace

engine::TaskHandle Start(engine::Task task) {
  if (!engine::Engine::IsRunning()) return {};
  engine::Ref<ClientTaskHost>& host = Host();
  if (!host) {
    engine::GameObject* object = engine::GameObject::Create("ClientTaskHost");
    engine::Object::DontDestroyOnLoad(object);
    host = engine::Ref<ClientTaskHost>(object->AddComponent<ClientTaskHost>());
  }
  return host->StartCoroutine(std::move(task));
}

}  // namespace gn::ClientTasks
