#include "features/mission/mission_control.h"

#include "client/command/i_command.h"
#include "client/network_handler.h"
#include "client/response_code.h"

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

namespace {

constexpr CommandRow kMissionRows[] = {
    {"getMissionList", "Mission", "getMissionList", false, kPrefixToken, AnswerPattern::Parse},
    {"getEventMissionList", "Mission", "getEventMissionList", false, kPrefixToken, AnswerPattern::Parse},
};

// Sends the list command; the missions of a successful answer replace the
// held ones.
void GetList(std::string_view name, std::map<int16_t, MissionInfo>& into, bool& opened,
             std::function<void(int32_t)> callback) {
  ICommand::Send(FindRow(kMissionRows, name),
                 CommandAnswer::ParseTo<std::vector<MissionInfo>>(
                     [&into, &opened, callback](const Client::Handle& handle,
                                                const std::optional<std::vector<MissionInfo>>& list) {
                       if (!handle->isSucceed() || !list) {
                         if (callback) callback(ResponseCode::EXCEPT);
                         return;
                       }
                       into.clear();
                       for (const MissionInfo& info : *list) into[info.code] = info;
                       opened = true;
                       if (callback) callback(ResponseCode::OK);
                     },
                     CommandAnswer::Kind::Array, true),
                 ICommand::WithUser());
}

bool& MissionOpened() {
  static bool opened = false;
  return opened;
}
bool& EventMissionOpened() {
  static bool opened = false;
  return opened;
}

}  // namespace

void MissionControl::GetMissionList(std::function<void(int32_t)> callback) {
  GetList("getMissionList", Daily().missions, MissionOpened(), std::move(callback));
}
bool MissionControl::IsOpened() { return MissionOpened(); }
void EventMissionControl::GetEventMissionList(std::function<void(int32_t)> callback) {
  GetList("getEventMissionList", Event().missions, EventMissionOpened(), std::move(callback));
}
bool EventMissionControl::IsOpened() { return EventMissionOpened(); }

}  // namespace gn
