#include "foundation/count_timing.h"

#include <stdexcept>

namespace gn {

bool CountTiming::UpdateTiming() {
  if (Count == 0) throw std::domain_error("CountTiming: Count is 0");
  Current = static_cast<int32_t>(static_cast<uint32_t>(Current) + 1u);
  // -1 divides everything; testing it apart avoids INT32_MIN % -1.
  Timing = Count == -1 || Current % Count == 0;
  return Timing;
}

}  // namespace gn
