#include "features/mission/mission_assist.h"

#include "app/ui/loading_indicator.h"
#include "features/mission/mission_control.h"

namespace gn {
namespace {
struct Marks {
  bool missionNew = false;
  bool eventChanged = false;
};
Marks& M() {
  static Marks marks;
  return marks;
}
}  // namespace

bool MissionAssist::IsNewMark() { return M().missionNew; }
void MissionAssist::SetIsNewMark(bool value) { M().missionNew = value; }

void MissionAssist::Open(std::function<void()> callback) {
  if (callback) callback();
}

void MissionAssist::GetMissionList(std::function<void()> callback) {
  LoadingIndicator::Active();
  MissionControl::GetMissionList([callback](int32_t) {
    LoadingIndicator::Complete();
    if (callback) callback();
  });
}

bool EventMissionAssist::IsChanged() { return M().eventChanged; }
void EventMissionAssist::SetIsChanged(bool value) { M().eventChanged = value; }

void EventMissionAssist::GetEventMissionList(std::function<void()> callback) {
  M().eventChanged = false;
  LoadingIndicator::Active();
  EventMissionControl::GetEventMissionList([callback](int32_t) {
    LoadingIndicator::Complete();
    if (callback) callback();
  });
}

void EventManagementAssist::Open(std::function<void()> callback, bool /*notice*/) {
  if (callback) callback();
}

}  // namespace gn
