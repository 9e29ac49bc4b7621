#pragma once
// The play's loading scene controller.

#include "app/shell/scene.h"
#include "play/loading/ingame_loading_datas.h"

namespace gn {

class IngameLoadingScene : public Scene {
 public:
  // The one record of the run: each loading fills it and the play scene takes
  // it over.
  static inline IngameLoadingDatas Datas;
};

}  // namespace gn
