#include "app/shell/time_control.h"

#include <utility>

#include "engine/time/clock.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {
struct TimeState {
  bool opened = false;
  bool synced = false;
  int64_t serverRealTimeMs = 0;
  int64_t baseCpuTimeMs = 0;
  TimeSpan systemTimeTerm;
  uint64_t frame = 0;
  int32_t refreshGeneration = 0;
  bool answerPending = false;
  std::function<void(bool)> pending;
};
TimeState& State() {
  static TimeState state;
  return state;
}

int64_t RealTimeMsNow() {
  auto& s = State();
  return s.synced ? s.serverRealTimeMs + (engine::Clock::NowMillis() - s.baseCpuTimeMs) : -1;
}
}  // namespace

void TimeControl::Open(std::function<void(bool)> callback) {
  Close();
  State().opened = true;
  Refresh(std::move(callback), true);
}

void TimeControl::Close() {
  auto& s = State();
  if (!s.opened) return;
  s.opened = false;
  s.synced = false;
}

bool TimeControl::IsOpened() { return State().opened; }
bool TimeControl::IsSynced() { return State().synced; }

void TimeControl::Refresh(std::function<void(bool)> callback, bool /*isNetworkTest*/) {
  auto& s = State();
  s.synced = false;
  ++s.refreshGeneration;
  s.answerPending = true;
  s.pending = std::move(callback);
}

int32_t TimeControl::RefreshGeneration() { return State().refreshGeneration; }

void TimeControl::SetServerTime(int64_t serverMillis) {
  auto& s = State();
  s.serverRealTimeMs = serverMillis;
  s.baseCpuTimeMs = engine::Clock::NowMillis();
  s.systemTimeTerm =
      TimeSpan::FromTicks(TimeExtension::MsToDateTime(serverMillis).Ticks() - TimeControl::DeviceUtcNow().Ticks());
  s.synced = true;
}

void TimeControl::Reset() { State() = TimeState(); }

void TimeControl::Update() {
  auto& s = State();
  ++s.frame;
  if (!s.answerPending) return;
  s.answerPending = false;
  SetServerTime(engine::Clock::WallMillis());
  auto callback = std::move(s.pending);
  s.pending = nullptr;
  if (callback) callback(true);
}

DateTime TimeControl::DeviceUtcNow() {
  static const int64_t epochTicks = DateTime(1970, 1, 1).Ticks();
  return DateTime(epochTicks + engine::Clock::WallMillis() * kTicksPerMillisecond);
}

uint64_t TimeControl::Frame() { return State().frame; }

DateTime TimeControl::CurrentTime() { return RealTime(); }
int64_t TimeControl::CurrentTimeMs() { return RealTimeMsNow(); }

DateTime TimeControl::RealTime() {
  return State().synced ? TimeExtension::MsToDateTime(RealTimeMsNow()) : DateTime::MinValue;
}

DateTime TimeControl::RealTimeBySystem() {
  auto& s = State();
  return s.synced ? DateTime(TimeControl::DeviceUtcNow().Ticks() + s.systemTimeTerm.Ticks()) : DateTime::MinValue;
}

}  // namespace gn
