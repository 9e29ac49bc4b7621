#pragma once
// The running collect event, as far as a play's completion answer sets it:
// the ticket count held in the open event's data.

#include <cstdint>
#include <functional>

namespace gn {

class CollectEventControl {
 public:
  static int32_t TicketCount();
  static void SetTicketCount(int32_t count);
  static void Close();
  // With no collect event open calls back 1000 at once; no event opens on
  // this road yet. Records the server-clock time of the fetch.
  static void GetCollectEventInfo(std::function<void(int32_t)> callback);
  // The server-clock ticks of the last fetch; 0 before the first.
  static int64_t LastRequestTime();
};

}  // namespace gn
