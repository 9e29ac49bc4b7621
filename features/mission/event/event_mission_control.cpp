/*
 * Keeps one process-wide map from event code to mission list, filled by joining each fetched
 * server state with its table row. A fetch builds its map aside and swaps it in only on success,
 * then sorts it; pushed states later overwrite single entries, and the mark queries scan what is
 * held. A list pointer handed out points into that map, so it must not be kept across the next
 * successful fetch, Open or Close.
 */
#include "features/mission/event/event_mission_control.h"

#include <algorithm>
#include <tuple>

#include "client/command/mission.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "features/mission/event/collect_event_control.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

constexpr int32_t kClaimable = 1;

struct State {
  bool opened = false;
  std::map<int16_t, EventMissionControl::List> map;
};

// Built on first use, so callers don't depend on the order in which statics are initialised.
State& S() {
  static State state;
  return state;
}

}  // namespace

// Closing first drops the lists of an earlier session: afterwards IsOpened is true while the map
// stays empty until a fetch succeeds.
void EventMissionControl::Open() {
  Close();
  S().opened = true;
}

void EventMissionControl::Close() { S() = State{}; }
bool EventMissionControl::IsOpened() { return S().opened; }

void EventMissionControl::GetEventMissionList(std::function<void(int32_t)> callback) {
  Mission::getEventMissionList([callback = std::move(callback)](const Client::Handle& h,
                                                                const Mission::Listed<MissionInfo>& list) {
    // A missing handle, a failed answer and an absent list all end here with the same code, before
    // the held map is touched.
    if (!h || !h->isSucceed() || !list) {
      if (callback) callback(ResponseCode::EXCEPT);
      return;
    }
    // The grouping key is the row's event code, not the state's.
    std::map<int16_t, List> map;
    for (const MissionInfo& info : *list) {
      const EventMissionDataControl::Data* row = EventMissionDataControl::GetData(info.code);
      if (row == nullptr) {
        Ext::DebugX::LogWarning("EventMissionControl: event mission {0} has no table row and is left out", info.code);
        continue;
      }
      // The row is copied into the entry, so later reads and sorting need no second table lookup.
      map[row->EventCode()].push_back(Data{info, *row});
    }
    // Sort works on the stored map, so the swap has to come first; the callback runs last and
    // therefore sees finished lists.
    S().map = std::move(map);
    Sort();
    S().opened = true;
    if (callback) callback(ResponseCode::OK);
  });
}

const std::map<int16_t, EventMissionControl::List>& EventMissionControl::Lists() { return S().map; }

const EventMissionControl::List* EventMissionControl::GetDisplayList(int16_t eventCode) {
  auto it = S().map.find(eventCode);
  return it == S().map.end() ? nullptr : &it->second;
}

void EventMissionControl::Sort() {
  // By (event, group, index); a difference key of event × 10000 + group ×
  // 100 + index would put a later group first once indexes differ by 100.
  const auto key = [](const Data& d) {
    // Tuples compare field by field: (5, 1, 150) comes before (5, 2, 10), whereas the single
    // numbers 50250 and 50210 would reverse them.
    return std::make_tuple(d.assetData.EventCode(), d.assetData.GroupCode(), d.assetData.Index());
  };
  for (auto& [event, list] : S().map)
    std::stable_sort(list.begin(), list.end(), [&](const Data& a, const Data& b) { return key(a) < key(b); });
}

bool EventMissionControl::IsNew(int16_t eventCode, int16_t groupCode) {
  const List* list = GetDisplayList(eventCode);
  if (list == nullptr) return false;
  for (const Data& d : *list)
    if (d.info.status == kClaimable && (groupCode == 0 || d.assetData.GroupCode() == groupCode)) return true;
  return false;
}

bool EventMissionControl::IsNewLobby() {
  // Asked before the lists, so the mark can be on even when no mission has been fetched.
  if (CollectEventControl::GetPremiumBoxOpenAvailable()) return true;
  for (const auto& [event, list] : S().map)
    for (const Data& d : list)
      if (d.info.status == kClaimable) return true;
  return false;
}

// Matches by progress id, not mission code. Only the state is replaced; the sort keys live in the
// row copy, so the list stays ordered without another Sort.
void EventMissionControl::ChangeMissionInfo(const MissionInfo& info) {
  auto it = S().map.find(info.eventCode);
  if (it == S().map.end()) return;
  for (Data& d : it->second) {
    if (d.info.progressId != info.progressId) continue;
    d.info = info;
    return;
  }
}

// The refresh runs before the status test, so an entry is updated even when the returned text is
// empty.
std::string EventMissionControl::GetTitleAndRefreshMissionInfo(const MissionInfo& info) {
  ChangeMissionInfo(info);
  if (info.status != kClaimable) return {};
  const EventMissionDataControl::Data* row = EventMissionDataControl::GetData(info.code);
  return row ? row->Title() : std::string();
}

void EventMissionControl::CompleteMission(int16_t eventCode, int32_t index) {
  const List* list = GetDisplayList(eventCode);
  if (list == nullptr || index < 0 || index >= static_cast<int32_t>(list->size())) return;
}

// Returns a copy, which stays valid after the map is replaced; events are searched in ascending
// code order and the first hit wins.
std::optional<MissionInfo> EventMissionControl::Find(int16_t code) {
  for (const auto& [event, list] : S().map)
    for (const Data& d : list)
      if (d.info.code == code) return d.info;
  return std::nullopt;
}

}  // namespace gn
