#pragma once
// Taking the weekly league's headphone gifts on arrival in the lobby or the
// music selection, straight from a result or from the title while the week
// runs: one popup per gift, naming the giver, one after another. One flow at
// a time: opening it again completes the earlier caller first.

#include <functional>

namespace gn {

class TakeHeadphoneAssist {
 public:
  static constexpr int32_t kIcon = 120401001, kTitle = 120402001, kMessage = 120403001, kOk = 120404001;

  // Calls back once, on every path (a failed request too: nothing is added).
  static void Open(std::function<void()> callback);
  // Drops the flow; its caller still hears of it.
  static void Close();
  static bool IsOpened();
};

}  // namespace gn
