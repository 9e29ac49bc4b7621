#pragma once
// The end of the tutorial on arrival in the lobby. A player reaches the lobby
// only with the tutorial done on this road, so it calls back isReset false at
// once; the callback runs exactly once.

#include <functional>

namespace gn {

class TutorialAssist {
 public:
  static void Open(std::function<void(bool isReset)> callback);
  static void Close() {}
};

}  // namespace gn
