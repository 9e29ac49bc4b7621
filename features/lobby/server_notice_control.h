#pragma once
// The server notice ticker, as far as others need it yet: the stop the
// scenes call when they close, and the version of the notices the client
// holds (0 at start), which the stage starts and the notice pull send back to
// the server.

#include <cstdint>

namespace gn {

class ServerNoticeControl {
 public:
  static void StopServerNotice() {}
  static int32_t ServerNoticeVersion();
  static void SetServerNoticeVersion(int32_t version);
  static void Close();
  // Opens the server-notice store empty.
  static void Open();
};

}  // namespace gn
