#pragma once
// The update-notice flow: decides whether to show the update notices and
// opens their popup. With the today box in play and the box ticked earlier
// this server day it answers false at once; otherwise, when asked to show
// and there is something to show, it preloads the pages' pictures, opens the
// popup and answers true once it has closed; else false. The callback is
// called exactly once; an opening while the flow runs first answers the
// earlier caller false.

#include <functional>

namespace gn {

class UpdateNoticeAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static void Open(bool isForce, bool checkBoxActive, CompleteCallback callback);
  // Forgets the flow without calling back (the lobby is closing).
  static void Close();
  static bool IsRunning();
};

}  // namespace gn
