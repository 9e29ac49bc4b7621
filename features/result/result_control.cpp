/*
 * Keeps the opened flag and the judgement counters in one function-local static; opening or
 * closing replaces the whole state, so no count from the play before remains.
 */
#include "features/result/result_control.h"

namespace gn {
namespace {

struct ResultState {
  bool opened = false;
  std::array<int32_t, ResultControl::JUDGEMENT_COUNT> judgements{};
};

ResultState& S() {
  static ResultState state;
  return state;
}

}  // namespace

void ResultControl::Open() {
  Close();
  S().opened = true;
}

void ResultControl::Close() { S() = ResultState{}; }
bool ResultControl::IsOpened() { return S().opened; }
const std::array<int32_t, ResultControl::JUDGEMENT_COUNT>& ResultControl::JudgementCounts() { return S().judgements; }

}  // namespace gn
