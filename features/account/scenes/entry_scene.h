#pragma once
// The entry scene's controller: the logo while the boot connection runs. The
// back key is off from here until the title scene has loaded. Once the boot
// has decided, a maintenance shows its page, a too-old app the update popup,
// and otherwise the title scene opens when the server check is done.

#include "app/shell/scene.h"

namespace gn {

class EntryScene : public Scene {
 public:
  void OnOpen() override;
  void OnClose() override {}
  void OnUpdate() override;

 private:
  bool decided_ = false;
};

}  // namespace gn
