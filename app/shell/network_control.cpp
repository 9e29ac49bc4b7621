#include "app/shell/network_control.h"

#include <cmath>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "features/account/login_control.h"

namespace gn {
namespace {
struct NetworkState {
  bool opened = false;
  bool done = false;
  bool checkStarted = false;
  float timeSyncCheckRange = 10.0f;
  bool needUpdateTimeControl = false;
};
NetworkState& State() {
  static NetworkState state;
  return state;
}

bool PostponesTimeSync(SCENE_TYPE scene) {
  return scene == SCENE_TYPE::Ingame || scene == SCENE_TYPE::IngameLoading || scene == SCENE_TYPE::Entry;
}
}  // namespace

void NetworkControl::Open() {
  Close();
  auto& s = State();
  s.opened = true;
  LoginControl::Open();
}

void NetworkControl::Close() {
  auto& s = State();
  s.opened = false;
  s.done = false;
  s.checkStarted = false;
  s.needUpdateTimeControl = false;
}

bool NetworkControl::IsOpened() { return State().opened; }
bool NetworkControl::IsDone() { return State().done; }

void NetworkControl::Update() {
  auto& s = State();
  if (!s.opened || s.checkStarted) return;
  s.checkStarted = true;
  TimeControl::Open([](bool) {
    if (State().opened) State().done = true;
  });
}

bool NetworkControl::CheckTimeSync() {
  auto& s = State();
  if (!s.opened) return false;
  double drift =
      std::fabs(static_cast<double>(TimeControl::RealTime().Ticks() - TimeControl::RealTimeBySystem().Ticks())) /
      static_cast<double>(kTicksPerSecond);
  if (drift <= s.timeSyncCheckRange && !s.needUpdateTimeControl) return false;
  if (PostponesTimeSync(SceneControl::SceneId()) || !LoginControl::IsLogined()) {
    s.needUpdateTimeControl = true;
    return false;
  }
  SceneControl::AppSuspend();
  LoadingIndicator::ActiveTwo();
  TimeControl::Refresh(
      [](bool succeed) {
        if (succeed) State().needUpdateTimeControl = false;
        SceneControl::AppResume();
        LoadingIndicator::CompleteTwo();
      },
      false);
  return true;
}

float NetworkControl::TimeSyncCheckRange() { return State().timeSyncCheckRange; }
void NetworkControl::SetTimeSyncCheckRange(float seconds) { State().timeSyncCheckRange = seconds; }
bool NetworkControl::NeedUpdateTimeControl() { return State().needUpdateTimeControl; }

}  // namespace gn
