#include "app/sprite_ui/core/ui_message.h"

namespace gn {

void SendUIMessage(engine::GameObject* go, std::string_view name, const UIMessageArg& arg) {
  if (!go || !go->IsAlive()) return;
  // Indexes rather than iterators: a receiver may add components.
  for (int i = 0; i < go->componentCount(); ++i) {
    engine::Component* c = go->GetComponentAt(i);
    if (!c->IsAlive()) continue;
    if (auto* r = dynamic_cast<UIMessageReceiver*>(c)) r->OnUIMessage(name, arg);
  }
}

}  // namespace gn
