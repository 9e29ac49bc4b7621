#pragma once
// The server notices of the lobby's ticker, as far as the server commands
// read them: the version of the notices the client holds (0 at start), which
// the stage starts and the notice pull send back to the server.

#include <cstdint>

namespace gn {

class ServerNoticeControl {
 public:
  static int32_t ServerNoticeVersion();
  static void SetServerNoticeVersion(int32_t version);
  static void Close();
};

}  // namespace gn
