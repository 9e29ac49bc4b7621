/*
 * Holds the ticket count and the last fetch time in one function-local static, so Close clears
 * both at once.
 */
#include "features/mission/collect_event_control.h"

#include "app/shell/time_control.h"

namespace gn {

namespace {

struct State {
  int32_t ticketCount = 0;
  int64_t lastRequestTime = 0;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

int32_t CollectEventControl::TicketCount() { return S().ticketCount; }
void CollectEventControl::SetTicketCount(int32_t count) { S().ticketCount = count; }
void CollectEventControl::Close() { S() = State{}; }

void CollectEventControl::GetCollectEventInfo(std::function<void(int32_t)> callback) {
  // Stamped before the callback runs, so a callback that reads LastRequestTime sees this fetch.
  S().lastRequestTime = TimeControl::CurrentTime().Ticks();
  if (callback) callback(1000);
}

int64_t CollectEventControl::LastRequestTime() { return S().lastRequestTime; }

}  // namespace gn
