/*
 * Holds the running intensify event in one function-local state that every function here shares.
 * Feed reduces a game-event list to two rates and passes them to Open, which replaces whatever was
 * installed. The rates are read in two ways: SuccessRate and PriceRate look up code 0 whatever the
 * time, while CheckIntensifyEvent also asks whether the event is on display now.
 */
#include "features/card/intensify_event_control.h"

#include "app/shell/time_control.h"
#include "client/model/notice_records.h"
#include "features/card/card_control.h"
#include "features/card/inventory_control.h"

namespace gn {
namespace {

struct IntensifyEventState {
  bool opened = false;
  std::map<int16_t, IntensifyEventControl::Data> map;
};

IntensifyEventState& S() {
  static IntensifyEventState state;
  return state;
}

constexpr int32_t kDisplayStartOffset = 5, kDisplayEndOffset = -5;

}  // namespace

Term IntensifyEventControl::Data::DisplayTerm() const {
  return Term(timeStartAt, timeEndAt, kDisplayStartOffset, kDisplayEndOffset);
}

void IntensifyEventControl::Open(double successRate, double priceRate) {
  // Close swaps in a fresh state, so the emplace below meets an empty map; with an entry left
  // under code 0 it would keep the old rates.
  Close();
  S().opened = true;
  Data event;
  event.code = 0;
  event.probabilityRate = successRate;
  event.priceRate = priceRate;
  S().map.emplace(event.code, event);
}

void IntensifyEventControl::Close() { S() = IntensifyEventState{}; }
bool IntensifyEventControl::IsOpened() { return S().opened; }

// The pointer aims into the shared map, so it is good only until the next Open or Close.
const IntensifyEventControl::Data* IntensifyEventControl::Find(int16_t code) {
  if (!S().opened) return nullptr;
  auto it = S().map.find(code);
  return it == S().map.end() ? nullptr : &it->second;
}

const std::map<int16_t, IntensifyEventControl::Data>& IntensifyEventControl::Map() { return S().map; }

double IntensifyEventControl::SuccessRate() {
  const Data* event = Find(0);
  return event ? event->probabilityRate : 1.0;
}

double IntensifyEventControl::PriceRate() {
  const Data* event = Find(0);
  return event ? event->priceRate : 1.0;
}

void IntensifyEventControl::Feed(const GameEventInfo& info) {
  double success = 1.0, price = 1.0;
  for (const gmEventList& entry : info.gmEventList) {
    if (entry.type == 1) success = entry.value;
    if (entry.type == 2) price = entry.value;
  }
  Open(success, price);
}

void InventoryControl::CheckIntensifyEvent(const CardControl::Data* /*card*/, double& probabilityRate,
                                           double& priceRate) {
  // Set before the early return, so the caller gets 1.0 and 1.0 when nothing is on display.
  probabilityRate = 1.0;
  priceRate = 1.0;
  if (!IntensifyEventControl::IsOpened()) return;
  const DateTime now = TimeControl::CurrentTime();
  for (const auto& [code, event] : IntensifyEventControl::Map()) {
    if (!event.IsDisplayed(now)) continue;
    probabilityRate = event.probabilityRate;
    priceRate = event.priceRate;
    return;
  }
}

}  // namespace gn
