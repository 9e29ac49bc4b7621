#pragma once
// The arena entry as the lobby's arena button starts it: the entry check
// decides at once, and the flow completes with its code (no arena runs in
// this system, so that code is -14015). The entry popup's route checks the
// fees against the player's balances, enters the arena on the server and
// charges the fees on the client.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/model/protocol_enums.h"
#include "features/league/arena/arena_join_popups.h"

namespace gn {

class Popup;

class ArenaJoinAssist {
 public:
  // Minutes before the arena's end at which entry closes.
  static constexpr int32_t CAN_NOT_ENTER_ARENA_TIME = -30;
  static constexpr int32_t kShortPopup = 74;  // the fee notice
  static constexpr const char* kWrongCurrency = "잘못된 재화코드 사용.";
  using CompleteEnter = std::function<void(bool okBtn, int32_t enter, std::optional<ArenaWeeklyClass> arena)>;

  // Completes at once with (false, the entry check's code, none).
  static void Open(CompleteEnter callback);
  // Drops the flow; a callback still waiting learns (false, -1000, none).
  static void Close();
  static bool IsOpened();
  // Now is at or before the arena's end less 30 minutes.
  static bool EndEnterTime();
  // -14015 without a running arena of the top class, -14006 past the entry
  // period, -14002 without a last weekly class, 1000 when the server allows
  // it, else -14009 for a last score below the class's average, else -14002.
  static int32_t CheckArenaJoinResponseCode();
  // The entry popup's parameters: the player's class now, the last week's
  // class (the class now without one), place and score, OK and Cancel.
  static std::shared_ptr<ArenaJoinPopup::Params> GetContantsData();
  // Opens the entry popup for the flow that is open (the popup's own return
  // paths: after a store link or the fee notice).
  static void OpenArenaJoinPopup();
  // Starts a flow at the entry popup, completing an earlier one first.
  static void OpenArenaJoinPopup(CompleteEnter callback);
  // Whether the player can pay `value` of the item kind `pay`. A shortfall
  // with a store link shows the fee notice over `pop` and opens the link on
  // OK; the entry popup comes back either way.
  static bool PaymentCheck(int16_t pay, int32_t value, Popup* pop);
  // Charges the fee, free units first; a currency the client does not hold
  // is logged and charges nothing.
  static void PaymentDecrease(int16_t pay, int32_t value);
};

}  // namespace gn
