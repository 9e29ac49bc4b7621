#include "features/store/store_control.h"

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

}  // namespace gn
