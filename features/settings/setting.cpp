/*
 * Maps each choice to one preference entry: numbers pass through as they are, two switches are
 * stored inverted as 0 or 1, and one switch is stored as text. The numeric getters hand their
 * default to the read, so an absent key needs no set-up first.
 */
#include "features/settings/setting.h"

#include <string>
#include <string_view>

#include "engine/device/preferences.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

// Folds just the letters A to Z, independent of the device's locale; other bytes have to match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An absent key reads as 0 and so means true. Writing false stores 1, and a stored 2 reads as
// false too.
bool ReadInverted(const char* key) { return engine::Preferences::GetInt(key, 0) == 0; }
void WriteInverted(const char* key, bool value) { engine::Preferences::SetInt(key, value ? 0 : 1); }

}  // namespace

int32_t Setting::NoteSync() { return engine::Preferences::GetInt(kNoteSyncKey, 0); }
void Setting::SetNoteSync(int32_t value) { engine::Preferences::SetInt(kNoteSyncKey, value); }
float Setting::Calibration() { return engine::Preferences::GetFloat(kCalibrationKey, 0.0f); }
void Setting::SetCalibration(float value) { engine::Preferences::SetFloat(kCalibrationKey, value); }
int32_t Setting::Quality() { return engine::Preferences::GetInt(kQualityKey, -1); }
void Setting::SetQuality(int32_t value) { engine::Preferences::SetInt(kQualityKey, value); }

bool Setting::LocalNotice() {
  // Tested before the text is read, so a fresh install gets true without the warning below.
  if (!engine::Preferences::HasKey(kLocalNoticeKey)) return true;
  const std::string text = engine::Preferences::GetString(kLocalNoticeKey);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  Ext::DebugX::LogWarning(std::string("Setting: ") + kLocalNoticeKey + " holds no boolean text; read as True");
  return true;
}
void Setting::SetLocalNotice(bool value) { engine::Preferences::SetString(kLocalNoticeKey, value ? "True" : "False"); }

bool Setting::MusicInfo() { return ReadInverted(kMusicInfoKey); }
void Setting::SetMusicInfo(bool value) { WriteInverted(kMusicInfoKey, value); }
bool Setting::InventorySort() { return ReadInverted(kInventorySortKey); }
void Setting::SetInventorySort(bool value) { WriteInverted(kInventorySortKey, value); }

}  // namespace gn
