#pragma once
// The arena entry as the lobby's arena button starts it: the entry check
// decides at once, and the flow completes with its code (no arena runs in
// this system, so that code is -14015).

#include <cstdint>
#include <functional>
#include <optional>

#include "client/model/protocol_enums.h"

namespace gn {

class ArenaJoinAssist {
 public:
  // Minutes before the arena's end at which entry closes.
  static constexpr int32_t CAN_NOT_ENTER_ARENA_TIME = -30;
  using CompleteEnter = std::function<void(bool okBtn, int32_t enter, std::optional<ArenaWeeklyClass> arena)>;

  // Completes at once with (false, the entry check's code, none).
  static void Open(CompleteEnter callback);
  static void Close();
  // Now is at or before the arena's end less 30 minutes.
  static bool EndEnterTime();
  // -14015 without a running arena of the top class, -14006 past the entry
  // period, -14002 without a last weekly class, 1000 when the server allows
  // it, else -14009 for a last score below the class's average, else -14002.
  static int32_t CheckArenaJoinResponseCode();
};

}  // namespace gn
