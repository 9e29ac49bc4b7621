/*
 * Keeps the version in one function-local static; opening and closing both replace it with a fresh
 * State, so it returns to 0.
 */
#include "features/lobby/server_notice_control.h"

namespace gn {

namespace {

struct State {
  int32_t version = 0;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

int32_t ServerNoticeControl::ServerNoticeVersion() { return S().version; }
void ServerNoticeControl::SetServerNoticeVersion(int32_t version) { S().version = version; }
void ServerNoticeControl::Open() { S() = State{}; }
void ServerNoticeControl::Close() { S() = State{}; }

}  // namespace gn
