#include "features/store/store_control.h"

namespace gn {

namespace {

struct State {
  std::optional<std::map<int16_t, int64_t>> limitedCountMap;
  int64_t lastCallTime = 0;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

std::optional<std::map<int16_t, int64_t>>& StoreControl::LimitedCountMap() { return S().limitedCountMap; }
int64_t StoreControl::LastCallTime() { return S().lastCallTime; }
void StoreControl::SetLastCallTime(int64_t serverMillis) { S().lastCallTime = serverMillis; }

int64_t StoreControl::FindLimitedCount(int16_t code) {
  const auto& map = S().limitedCountMap;
  if (!map) return 0;
  auto it = map->find(code);
  return it == map->end() ? 0 : it->second;
}

void StoreControl::Close() { S() = State{}; }

}  // namespace gn
