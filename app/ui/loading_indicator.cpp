#include "app/ui/loading_indicator.h"

#include "foundation/broadcast_keys.h"

namespace gn {
namespace {
struct IndicatorState {
  bool one = false;
  bool two = false;
};
IndicatorState& State() {
  static IndicatorState state;
  return state;
}
constexpr int32_t kScreenLock = 7773;

// Announces the screen lock when the shown state changes.
void Set(bool IndicatorState::*channel, bool on) {
  auto& s = State();
  bool was = s.one || s.two;
  s.*channel = on;
  bool now = s.one || s.two;
  if (was != now) IntBoolTunnel::Notify(kScreenLock, now);
}
}  // namespace

void LoadingIndicator::Active() { Set(&IndicatorState::one, true); }
void LoadingIndicator::Complete() { Set(&IndicatorState::one, false); }
void LoadingIndicator::ActiveTwo() { Set(&IndicatorState::two, true); }
void LoadingIndicator::CompleteTwo() { Set(&IndicatorState::two, false); }
bool LoadingIndicator::IsOne() { return State().one; }
bool LoadingIndicator::IsTwo() { return State().two; }
bool LoadingIndicator::IsActive() { return State().one || State().two; }

}  // namespace gn
