#pragma once
// The play-record control, as far as the player state drops it and the music
// list reads it: the best score of each song in the current monthly period,
// and whether it reaches the song's qualifying score.

#include <cstdint>
#include <unordered_map>

namespace gn {

class RecordControl {
 public:
  // Forgets every record (a new period, or the player left) and counts the closing.
  static void Close();
  static int32_t CloseCount();
  // The best score of a song in the current period.
  static void SetHighScore(int16_t musicCode, int32_t score);
  // Whether the song has a record whose best score reaches its qualifying
  // score; false for a song without a record or not in the catalogue.
  static bool IsAchievement(int16_t musicCode);

 private:
  static std::unordered_map<int16_t, int32_t>& HighScores();
};

}  // namespace gn
