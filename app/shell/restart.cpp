/*
 * Drives the restart as a countdown of updates on an object that outlives the scene change. The
 * running flag and the count of completed restarts are static, so they survive the component's
 * destruction.
 */
#include "app/shell/restart.h"

#include "app/shell/startup.h"
#include "app/shell/system_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "engine/scene/resources.h"

namespace gn {
namespace {
struct RestartState {
  bool isRestarting = false;
  int32_t generation = 0;
};
RestartState& State() {
  static RestartState state;
  return state;
}

void ReleaseUnused() { engine::Resources::UnloadUnusedAssets(); }
}  // namespace

void Restart::Open() {
  if (State().isRestarting) return;
  // Set before the load, so a second request is ignored until Complete clears it.
  State().isRestarting = true;
  QuarnExtension::LoadScene(kSceneName, false);
}

void Restart::Complete() {
  State().isRestarting = false;
  ++State().generation;
}

bool Restart::IsRestarting() { return State().isRestarting; }
int32_t Restart::Generation() { return State().generation; }

void Restart::Awake() {
  // Without this, loading scene 0 would destroy the object before its 30th update.
  engine::Object::DontDestroyOnLoad(gameObject());
  if (Startup* startup = Startup::Instance()) MainObj = startup->gameObject();
}

void Restart::Start() {
  SystemControl::Close();
  if (engine::GameObject* main = MainObj.get()) engine::Object::Destroy(main);
}

void Restart::Update() {
  // The old value is tested, so 9 means the 10th update.
  int32_t frame = FrameCount++;
  switch (frame) {
    case 9:
      QuarnExtension::LoadScene(0, false);
      ReleaseUnused();
      break;
    case 19:
      ReleaseUnused();
      break;
    case 29:
      engine::Object::Destroy(gameObject());
      ReleaseUnused();
      Complete();
      break;
    default:
      break;
  }
}

}  // namespace gn
