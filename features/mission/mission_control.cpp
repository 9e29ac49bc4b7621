#include "features/mission/mission_control.h"

namespace gn {

namespace {

struct MissionState {
  std::map<int16_t, MissionInfo> missions;
  std::map<int16_t, std::string> titles;  // from the mission table, once it is opened
};

MissionState& Daily() {
  static MissionState state;
  return state;
}

MissionState& Event() {
  static MissionState state;
  return state;
}

std::string Refresh(MissionState& s, const MissionInfo& info) {
  s.missions[info.code] = info;
  if (info.status != 1) return {};
  auto title = s.titles.find(info.code);
  return title == s.titles.end() ? std::string() : title->second;
}

std::optional<MissionInfo> FindIn(const MissionState& s, int16_t code) {
  auto it = s.missions.find(code);
  if (it == s.missions.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string MissionControl::GetTitleAndRefreshMissionInfo(const MissionInfo& info) { return Refresh(Daily(), info); }
std::optional<MissionInfo> MissionControl::Find(int16_t code) { return FindIn(Daily(), code); }
void MissionControl::Close() { Daily() = MissionState{}; }

std::string EventMissionControl::GetTitleAndRefreshMissionInfo(const MissionInfo& info) { return Refresh(Event(), info); }
std::optional<MissionInfo> EventMissionControl::Find(int16_t code) { return FindIn(Event(), code); }
void EventMissionControl::Close() { Event() = MissionState{}; }

}  // namespace gn
