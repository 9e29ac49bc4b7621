#pragma once
// The server-synchronised clock, as far as the client's listeners need it.

#include <cstdint>

namespace gn {

class TimeControl {
 public:
  // The server's current time, Unix milliseconds; the device's wall clock
  // plus the last known offset to the server (0 before any synchronisation).
  static int64_t CurrentTime();
  static void SetServerOffset(int64_t millis);
};

}  // namespace gn
