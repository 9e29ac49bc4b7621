#include "features/settings/setting.h"

#include "engine/device/preferences.h"

namespace gn {

bool Setting::InventorySort() { return engine::Preferences::GetInt("INVENTORY_SORT", 0) == 0; }
void Setting::SetInventorySort(bool value) { engine::Preferences::SetInt("INVENTORY_SORT", value ? 0 : 1); }

}  // namespace gn
