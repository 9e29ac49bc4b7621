/*
 * Keeps two process-wide flags and the three log functions. StartUp raises both flags and CleanUp
 * lowers both; in between, TerminateTnwv and InitTnwv switch only active, so startedUp still tells
 * whether a resume is allowed.
 */
#include "native/tune_weave_cs.h"

#include <utility>

namespace gn {
namespace {
struct TuneWeaveState {
  bool startedUp = false;
  bool active = false;
  TuneWeaveCS::LogFunc info, warning, error;
};
TuneWeaveState& State() {
  static TuneWeaveState state;
  return state;
}
}  // namespace

void TuneWeaveCS::StartUp(LogFunc info, LogFunc warning, LogFunc error) {
  auto& s = State();
  s.info = std::move(info);
  s.warning = std::move(warning);
  s.error = std::move(error);
  s.startedUp = true;
  s.active = true;
}

void TuneWeaveCS::CleanUp() {
  auto& s = State();
  s.startedUp = false;
  s.active = false;
  s.info = s.warning = s.error = nullptr;
}

int TuneWeaveCS::Update(float /*deltaTime*/) { return 0; }
bool TuneWeaveCS::IsActivate() { return State().active; }
void TuneWeaveCS::TerminateTnwv() { State().active = false; }

// Without a StartUp in force the answer is -1 and active stays false; calling it while already
// active changes nothing and answers 0.
int TuneWeaveCS::InitTnwv() {
  auto& s = State();
  if (s.startedUp) s.active = true;
  return s.active ? 0 : -1;
}

void TuneWeaveCS::StopAll() {}
bool TuneWeaveCS::IsStartedUp() { return State().startedUp; }

}  // namespace gn
