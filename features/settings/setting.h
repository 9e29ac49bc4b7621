#pragma once
// The device settings, as far as the inventory and the overlays read them.

#include <cstdint>

namespace gn {

class Setting {
 public:
  // The device preference "INVENTORY_SORT" read inverted: 0 or absent is on.
  // On sorts the inventory's groups alphabetically, off by debut date.
  static bool InventorySort();
  static void SetInventorySort(bool value);

  // The graphics quality: -1 (unset) is high graphics, 0 low.
  static constexpr const char* kQualityKey = "setting_quality";
  static int32_t Quality();
  static void SetQuality(int32_t value);
  // True exactly when the stored quality is 0; any other number is high.
  static bool IsLowQuality() { return Quality() == 0; }

  // The play's note sync step (an integer, 0 by default) and timing
  // calibration (seconds, 0 by default, stored as given).
  static constexpr const char* kNoteSyncKey = "setting_sync";
  static constexpr const char* kCalibrationKey = "setting_cali";
  static int32_t NoteSync();
  static void SetNoteSync(int32_t value);
  static float Calibration();
  static void SetCalibration(float value);
};

}  // namespace gn
