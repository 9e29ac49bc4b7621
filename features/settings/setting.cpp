#include "features/settings/setting.h"

#include "engine/device/preferences.h"

namespace gn {

bool Setting::InventorySort() { return engine::Preferences::GetInt("INVENTORY_SORT", 0) == 0; }
void Setting::SetInventorySort(bool value) { engine::Preferences::SetInt("INVENTORY_SORT", value ? 0 : 1); }

int32_t Setting::Quality() { return engine::Preferences::GetInt(kQualityKey, -1); }
void Setting::SetQuality(int32_t value) { engine::Preferences::SetInt(kQualityKey, value); }

int32_t Setting::NoteSync() { return engine::Preferences::GetInt(kNoteSyncKey, 0); }
void Setting::SetNoteSync(int32_t value) { engine::Preferences::SetInt(kNoteSyncKey, value); }
float Setting::Calibration() { return engine::Preferences::GetFloat(kCalibrationKey, 0.0f); }
void Setting::SetCalibration(float value) { engine::Preferences::SetFloat(kCalibrationKey, value); }

}  // namespace gn
