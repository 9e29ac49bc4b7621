#pragma once
// The quit question: a two-button notice; OK quits the app. One flow at a
// time: asking again while it is open does nothing more than answer the new
// caller with false.

#include <functional>

namespace gn {

class ExitAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static void Open(CompleteCallback callback);
  static bool IsOpened();
};

}  // namespace gn
