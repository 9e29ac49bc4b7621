#pragma once
// The lobby's arena button: runs the arena entry and answers its end. An
// entered arena is announced with popup text 75; no running arena with
// popup text 82: its first message names the next start, its second (when
// no start lies ahead) names no date; a failed entry condition with its notice; a
// closed period, a cancelled popup and the quiet ends answer nothing; an
// already entered arena is logged; any other code shows the network failure
// notice and restarts the game softly.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/model/protocol_enums.h"

namespace gn {

class ArenaLobbyEntry {
 public:
  static constexpr int32_t kEnteredPopup = 75;
  static constexpr int32_t kNotRunningPopup = 82;
  static constexpr const char* kAlreadyEntered = "ArenaJoinAssist > ResponseCode.ARENA_ALREADY_ENTERED";

  // `done` runs once the answer's notice has closed (at once when there is none).
  static void Open(std::function<void()> done = {});
  static void Answer(bool okBtn, int32_t enter, std::optional<ArenaWeeklyClass> arena, std::function<void()> done);
  // The "no arena" notice's message for the top class's next start.
  static std::string NotRunningMessage();
};

}  // namespace gn
