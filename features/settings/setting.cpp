#include "features/settings/setting.h"

#include "engine/device/preferences.h"

namespace gn {

int32_t Setting::Quality() { return engine::Preferences::GetInt(kQualityKey, -1); }
void Setting::SetQuality(int32_t value) { engine::Preferences::SetInt(kQualityKey, value); }

}  // namespace gn
