#pragma once
// Buying a profile picture with diamonds or rhythm points: the confirmation,
// the balance check (a shortage offers the store without a request), the
// purchase on the server, then the completion popup and its notice. The
// prices come from the master data; the server charges its own.

#include <cstdint>
#include <functional>

namespace gn {

class ProfilePurchaseAssist {
 public:
  // success: the picture was bought; exit: the completion popup was closed
  // otherwise than by OK.
  using CompleteCallback = std::function<void(bool success, bool exit)>;
  static constexpr int32_t kPaymentRhythmPoint = 3;

  // Runs the flow for the picture; the callback runs once on every path. A
  // second Open while one runs first answers the earlier caller (false,
  // false).
  static void Open(int32_t profileCode, CompleteCallback callback);
  // Drops the flow without calling back.
  static void Close();
  static bool IsOpened();
};

}  // namespace gn
