/*
 * Runs the arena entry from the lobby and turns its result code into one notice or none. Open
 * starts ArenaJoinAssist and passes what comes back to Answer, which switches on the code. Each
 * branch ends in finish, either at once or from the notice's callback, so the caller's done is
 * reached on quiet ends too.
 */
#include "features/league/arena/arena_lobby_entry.h"

#include <string>
#include <utility>

#include "app/shell/system_control.h"
#include "app/shell/time_control.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_join_assist.h"
#include "features/league/arena/arena_tables.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

using SE = Ext::String::StringExtension;

// A code without a table entry gives an empty string, so callers need no null check.
std::string PopupMessage(int32_t code, int32_t index = 0) {
  const auto* text = LocalePopupControl::Find(code);
  return text ? text->GetMessage(index) : std::string();
}

}  // namespace

std::string ArenaLobbyEntry::NotRunningMessage() {
  // The next start is the far-future placeholder when no arena lies ahead:
  // that is no date to name.
  const DateTime next = ArenaInfoControl::FindNextArenaTime(static_cast<int32_t>(LeagueWeeklyClass::CLASS_M3));
  if (next == DateTime::MaxValue) return PopupMessage(kNotRunningPopup, 1);
  std::string message = PopupMessage(kNotRunningPopup);
  SE::ReplaceAll(message, "{0}", TimeControl::TimeFormat(next));
  return message;
}

void ArenaLobbyEntry::Open(std::function<void()> done) {
  // The lambda is not mutable, so a function captured directly would be const and could not be
  // moved out. The move empties the holder, so the callback serves a single answer.
  auto shared = std::make_shared<std::function<void()>>(std::move(done));
  ArenaJoinAssist::Open([shared](bool okBtn, int32_t enter, std::optional<ArenaWeeklyClass> arena) {
    Answer(okBtn, enter, arena, std::move(*shared));
  });
}

void ArenaLobbyEntry::Answer(bool, int32_t enter, std::optional<ArenaWeeklyClass> arena, std::function<void()> done) {
  auto finish = [done = std::move(done)] {
    if (done) done();
  };
  switch (enter) {
    case ResponseCode::OK: {
      // Success without an arena has nothing to announce: it ends before the rank request.
      if (!arena) return finish();
      ArenaControl::GetRank({});
      // The locale text is a pattern: only its {0}, {1} and {2} are replaced.
      std::string message = LocaleControl::GetString(43003023);
      // A class with no table row still gets its notice, with both reward amounts shown as 0.
      const auto* row = ArenaInfoControl::Find(static_cast<int16_t>(*arena));
      SE::ReplaceAll(message, "{0}", ArenaControl::GetArenaClassName(arena));
      SE::ReplaceAll(message, "{1}", Format("{0:N0}", row ? row->EntryRewardValue1() : 0));
      SE::ReplaceAll(message, "{2}", Format("{0:N0}", row ? row->EntryRewardValue2() : 0));
      ViewControl::OpenLocalePopup(kEnteredPopup, message, [finish](bool) { finish(); });
      return;
    }
    case ResponseCode::ARENA_IS_NOT_PROGRESS:
      ViewControl::OpenArenaIsNotProgress(NotRunningMessage(), finish);
      return;
    case ResponseCode::ARENA_ASSET_ERROR:
    case ResponseCode::ARENA_LOW_ENTRY_SCORE:
      ViewControl::OpenFailedEntryArenaConditionPopup(static_cast<int32_t>(ArenaWeeklyClass::CLASS_M), finish);
      return;
    case ResponseCode::ARENA_CAN_NOT_ENTER_TIME:
    case ResponseCode::EXCEPT: return finish();
    case ResponseCode::ARENA_ALREADY_ENTERED:
      Ext::DebugX::LogError(kAlreadyEntered);
      return finish();
    default:
      // The order matters: done runs first, while the game is still in its present state, and only
      // then comes the reset.
      ViewControl::OpenNetworkIrreducibleFailedPopup(enter, "", [finish](Popup*, Popup::Result&) {
        finish();
        SystemControl::Reset();
      });
      return;
  }
}

}  // namespace gn
