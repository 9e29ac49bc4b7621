#pragma once
// The player's device-wide choices, each one preference entry with no user
// prefix (so forgetting the stored account leaves them). Every read goes to
// the preference store and every write is stored at once: nothing is cached,
// so a value written by the settings popup is seen by the next read anywhere.
// The setters store the value unchanged; the writers keep it in range.

#include <cstdint>

namespace gn {

class Setting {
 public:
  // The range the calibration's writers hold it within, in seconds.
  static constexpr float CALI_MIN = -0.2f;
  static constexpr float CALI_MAX = 0.2f;

  static constexpr const char* kNoteSyncKey = "setting_sync";
  static constexpr const char* kCalibrationKey = "setting_cali";
  static constexpr const char* kQualityKey = "setting_quality";
  static constexpr const char* kLocalNoticeKey = "LOCALNOTICE_SWITCH";
  static constexpr const char* kMusicInfoKey = "MUSCINFO_SWITCH";
  static constexpr const char* kInventorySortKey = "INVENTORY_SORT";

  // The sync choice: 0 the default timing, 1 the slower one.
  static int32_t NoteSync();
  static void SetNoteSync(int32_t value);
  // The timing offset in seconds, 0 by default.
  static float Calibration();
  static void SetCalibration(float value);
  // The graphics quality: -1 (absent) high, 0 low.
  static int32_t Quality();
  static void SetQuality(int32_t value);
  // True exactly when the stored quality is 0; any other number is high.
  static bool IsLowQuality() { return Quality() == 0; }
  // Whether local notices are collected: the text "True" or "False", read in
  // any letter case; absent is true. Any other text reads as true, with a
  // warning.
  static bool LocalNotice();
  static void SetLocalNotice(bool value);
  // Stored inverted: 0 (or absent) is true, 1 false; any other number reads
  // false. True shows the album information of each song in the music list.
  static bool MusicInfo();
  static void SetMusicInfo(bool value);
  // Stored inverted like MusicInfo. True sorts the inventory's groups
  // alphabetically, false by debut date.
  static bool InventorySort();
  static void SetInventorySort(bool value);
};

}  // namespace gn
