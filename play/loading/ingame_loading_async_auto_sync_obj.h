#pragma once
// The holder of the timing calibration's objects: the engine scene
// "IngameLoadingAsyncAutoSyncObj" that the calibration play's loading opens
// additively makes it, with the calibration controller as its `Obj`. It keeps
// itself across scene loads so that it outlives the loading scene; the
// loading record's Clear destroys it.

#include "engine/core/component.h"
#include "play/view/ingame_auto_sync.h"

namespace gn {

class IngameLoadingAsyncAutoSyncObj : public engine::ComponentOf<IngameLoadingAsyncAutoSyncObj> {
 public:
  static constexpr const char* kSceneName = "IngameLoadingAsyncAutoSyncObj";

  engine::Ref<IngameAutoSync> Obj;

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(Obj); }

  // The engine scene's builder: the holder with the controller, drawn with
  // the play atlas (which goes along with the controller).
  static void BuildScene();
};

}  // namespace gn
