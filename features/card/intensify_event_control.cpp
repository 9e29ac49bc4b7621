#include "features/card/intensify_event_control.h"

namespace gn {
namespace {

struct IntensifyEventState {
  bool opened = false;
  double successRate = 1.0;
  double priceRate = 1.0;
};

IntensifyEventState& S() {
  static IntensifyEventState state;
  return state;
}

}  // namespace

void IntensifyEventControl::Open(double successRate, double priceRate) {
  Close();
  S() = IntensifyEventState{true, successRate, priceRate};
}

void IntensifyEventControl::Close() { S() = IntensifyEventState{}; }
bool IntensifyEventControl::IsOpened() { return S().opened; }
double IntensifyEventControl::SuccessRate() { return S().successRate; }
double IntensifyEventControl::PriceRate() { return S().priceRate; }

}  // namespace gn
