#pragma once
// The entry scene's controller: the logo while the boot connection runs. The
// back key is off from here until the title scene has loaded.

#include "app/shell/scene.h"

namespace gn {

class EntryScene : public Scene {
 public:
  void OnOpen() override;
  void OnClose() override {}
};

}  // namespace gn
