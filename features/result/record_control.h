#pragma once
// The play-record control, as far as the player state drops it.

#include <cstdint>

namespace gn {

class RecordControl {
 public:
  static void Close();
  static int32_t CloseCount();
};

}  // namespace gn
