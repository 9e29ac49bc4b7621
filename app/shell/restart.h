#pragma once
// The soft restart: the engine scene "Restart" holds this component. It
// closes the core and destroys the entry object in its first frame, loads the
// first scene again at its 10th update (a new entry object opens everything
// afresh), releases unused resources at its 10th, 20th and 30th updates, and
// at the 30th removes itself and counts the restart as complete.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace gn {

class Restart : public engine::ComponentOf<Restart> {
 public:
  static constexpr const char* kSceneName = "Restart";

  // Loads the restart scene at once, unless a restart is running.
  static void Open();
  static void Complete();
  static bool IsRestarting();
  // Completed restarts in this process.
  static int32_t Generation();

  void Awake() override;
  void Start() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(MainObj); }

  int32_t FrameCount = 0;
  engine::Ref<engine::GameObject> MainObj;
};

}  // namespace gn
