#pragma once
// The player's play records as far as the music list reads them: the best
// score of each song in the current monthly period, and whether it reaches the
// song's qualifying score. The play records fill it; empty until then.

#include <cstdint>
#include <unordered_map>

namespace gn {

class RecordControl {
 public:
  // The best score of a song in the current period.
  static void SetHighScore(int16_t musicCode, int32_t score);
  // Forgets every record (a new period, or the player left).
  static void Close();
  // Whether the song has a record whose best score reaches its qualifying
  // score; false for a song without a record or not in the catalogue.
  static bool IsAchievement(int16_t musicCode);

 private:
  static std::unordered_map<int16_t, int32_t>& HighScores();
};

}  // namespace gn
