#include "features/store/store_control.h"

#include "client/command/store.h"
#include "client/network_handler.h"
#include "features/account/user_control.h"

namespace gn {

namespace {

struct State {
  std::optional<std::map<int16_t, int64_t>> limitedCountMap;
  DateTime lastCallTime;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

std::optional<std::map<int16_t, int64_t>>& StoreControl::LimitedCountMap() { return S().limitedCountMap; }
DateTime StoreControl::LastCallTime() { return S().lastCallTime; }
void StoreControl::SetLastCallTime(DateTime time) { S().lastCallTime = time; }

int64_t StoreControl::FindLimitedCount(int16_t code) {
  const auto& map = S().limitedCountMap;
  if (!map) return 0;
  auto it = map->find(code);
  return it == map->end() ? 0 : it->second;
}

void StoreControl::Close() { S() = State{}; }

void StoreControl::GetMembership(std::function<void(int32_t)> callback) {
  Store::getMembership([cb = std::move(callback)](const Store::Handle& handle,
                                                   const Store::Listed<MembershipReward>& rewards) {
    UserControl::ClearMembershipRewards();
    const bool ok = handle && handle->isSucceed();
    if (ok && rewards)
      for (const MembershipReward& reward : *rewards) UserControl::AddMembershipReward(reward);
    if (cb) cb(ok ? 1000 : (handle ? handle->code() : -1000));
  });
}

}  // namespace gn
