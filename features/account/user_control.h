#pragma once
// The player's state. For now: open and close, and the per-frame play-energy
// regeneration (nothing to regenerate yet).

namespace gn {

class UserControl {
 public:
  static void Open();
  static void Close();
  static bool IsOpened();
  static void UpdateHeadphone();
};

}  // namespace gn
