#pragma once
// The player's device-wide choices kept in the preferences. Only the graphics
// quality so far: -1 (unset) is high graphics, 0 low.

#include <cstdint>

namespace gn {

class Setting {
 public:
  static constexpr const char* kQualityKey = "setting_quality";
  static int32_t Quality();
  static void SetQuality(int32_t value);
  // True exactly when the stored quality is 0; any other number is high.
  static bool IsLowQuality() { return Quality() == 0; }
};

}  // namespace gn
