#pragma once
// The server notice ticker. For now: the stop the scenes call when they close.

namespace gn {

class ServerNoticeControl {
 public:
  static void StopServerNotice() {}
};

}  // namespace gn
