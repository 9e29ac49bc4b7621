#include "features/lobby/local_notice_control.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  std::vector<LocalNoticeControl::Notice> notices;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void LocalNoticeControl::Open() { S() = State{true, {}}; }
void LocalNoticeControl::Close() { S() = State{}; }
bool LocalNoticeControl::IsOpened() { return S().opened; }

void LocalNoticeControl::AddLocalNotice(int32_t type, std::string text) {
  if (!S().opened) return;
  S().notices.push_back({type, std::move(text)});
}

const std::vector<LocalNoticeControl::Notice>& LocalNoticeControl::Notices() { return S().notices; }

}  // namespace gn
