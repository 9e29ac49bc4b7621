/*
 * Holds the two replaceable hooks, opener and restart, in one function-local state, and runs the
 * notice first and the restart from its closing function.
 */
#include "client/command/command_notice.h"

#include "app/shell/system_control.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

struct State {
  CommandNotices::Opener opener;
  CommandNotices::Restart restart;
};

State& S() {
  static State state;
  return state;
}

void DoRestart() {
  if (S().restart) {
    // Runs a copy, so a restart that calls SetRestart does not destroy the function while it is
    // executing.
    CommandNotices::Restart restart = S().restart;
    restart();
  } else {
    SystemControl::Reset();
  }
}

}  // namespace

void CommandNotices::SetOpener(Opener opener) { S().opener = std::move(opener); }
void CommandNotices::SetRestart(Restart restart) { S().restart = std::move(restart); }

void CommandNotices::ShowThenRestart(const CommandNotice& notice) {
  if (!S().opener) {
    Ext::DebugX::LogWarning(std::string_view("COMMAND_NOTICE: no notice opener is installed"));
    DoRestart();
    return;
  }
  Opener opener = S().opener;
  opener(notice, [] { DoRestart(); });
}

}  // namespace gn
