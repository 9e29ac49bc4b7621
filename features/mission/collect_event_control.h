#pragma once
// The running collect event, as far as a play's completion answer sets it:
// the ticket count held in the open event's data.

#include <cstdint>

namespace gn {

class CollectEventControl {
 public:
  static int32_t TicketCount();
  static void SetTicketCount(int32_t count);
  static void Close();
};

}  // namespace gn
