#pragma once
// The device settings, as far as the inventory reads them.

namespace gn {

class Setting {
 public:
  // The device preference "INVENTORY_SORT" read inverted: 0 or absent is on.
  // On sorts the inventory's groups alphabetically, off by debut date.
  static bool InventorySort();
  static void SetInventorySort(bool value);
};

}  // namespace gn
