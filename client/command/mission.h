#pragma once
// The mission calls: the daily and weekly list, the event-mission list and
// the claim of one mission's reward. The server counts every mission; the
// states it changes arrive pushed as "updateMissionProgress" with the answer
// of whichever call changed them.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/event_records.h"
#include "client/model/recent_provide.h"

namespace gn {

class Mission : public ICommand {
 public:
  template <class T>
  using Listed = std::optional<std::vector<T>>;
  using ListCallback = std::function<void(const Handle&, const Listed<MissionInfo>&)>;
  using RewardCallback = std::function<void(const Handle&, const Listed<RecentProvide>&)>;

  static std::span<const CommandRow> Table();

  static Handle getMissionList(ListCallback callback);
  static Handle getEventMissionList(ListCallback callback);
  // The grants of the result's "reward"; a result without it is a claim with
  // no grants (an empty list). None on failure or without a result.
  static Handle getMissionReward(RewardCallback callback, int64_t progressId);
};

}  // namespace gn
