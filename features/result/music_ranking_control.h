#pragma once
// The per-song ranking cache, as far as the player state opens and drops it.

namespace gn {

class MusicRankingControl {
 public:
  static void Open();
  static void Close();
  static bool IsOpened();
};

}  // namespace gn
