#pragma once
// The server-synchronised clock, as far as the client's listeners need it.

#include <cstdint>

#include "foundation/date_time.h"

namespace gn {

class TimeControl {
 public:
  // The server's current date and time (UTC+9, as the server's dates are);
  // the minimum date before the first synchronisation.
  static DateTime CurrentTime();
  // Synchronises with the server's time (Unix milliseconds) now.
  static void SetServerTime(int64_t serverMillis);
  static bool IsSynchronized();
  static void Reset();
};

}  // namespace gn
