#pragma once
// The help scene's controller: its back key returns to the previous scene.

#include "app/shell/scene.h"

namespace gn {

class HelpScene : public Scene {
 public:
  void OnBack() override;
};

}  // namespace gn
