#pragma once
// Taking the weekly league's headphone gifts on arrival in the lobby. Until
// the gift popup exists the gifts are taken without one. One flow at a time:
// opening again completes the earlier caller first.

#include <functional>

namespace gn {

class TakeHeadphoneAssist {
 public:
  // Calls back once the server has answered, whatever it answered.
  static void Open(std::function<void()> callback);
  // Drops the flow; its caller still hears of it.
  static void Close();
  static bool IsOpened();
};

}  // namespace gn
