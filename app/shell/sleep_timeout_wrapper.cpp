/*
 * Delays the return to the system's sleep setting with a flag and a start time: SetSystemSetting
 * arms them, UpdateSystemSetting polls them and SetNeverSleep clears the flag.
 */
#include "app/shell/sleep_timeout_wrapper.h"

#include "engine/device/screen.h"
#include "engine/time/time.h"

namespace gn {

namespace {

struct SleepState {
  bool isTest = false;
  float testSec = 0.0f;
};

SleepState& State() {
  static SleepState state;
  return state;
}

}  // namespace

bool SleepTimeoutWrapper::IsTest() { return State().isTest; }
float SleepTimeoutWrapper::TestSec() { return State().testSec; }

void SleepTimeoutWrapper::SetNeverSleep() {
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  State().isTest = false;
}

void SleepTimeoutWrapper::SetSystemSetting() {
  SleepState& s = State();
  // Leaving a running countdown alone keeps its first start time.
  if (engine::Screen::SleepTimeout() != engine::SleepTimeout::NeverSleep || s.isTest) return;
  s.isTest = true;
  s.testSec = engine::Time::time();
}

void SleepTimeoutWrapper::UpdateSystemSetting() {
  SleepState& s = State();
  // Strict comparison: started at 10.0, it still waits at 25.0.
  if (!s.isTest || engine::Time::time() - s.testSec <= kSystemSettingDelaySeconds) return;
  s.isTest = false;
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
}

void SleepTimeoutWrapper::Reset() { State() = SleepState{}; }

}  // namespace gn
