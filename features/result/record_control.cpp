/*
 * Keeps best scores by song code in one static map that starts empty, and checks a score against
 * the qualifying score in the song's own data. Closing empties the map but not the closing count,
 * which only rises.
 */
#include "features/result/record_control.h"

#include "features/select_music/music_control.h"

namespace gn {
namespace {
int32_t& Closes() {
  static int32_t closes = 0;
  return closes;
}
}  // namespace

std::unordered_map<int16_t, int32_t>& RecordControl::HighScores() {
  static std::unordered_map<int16_t, int32_t> scores;
  return scores;
}

void RecordControl::Close() {
  HighScores().clear();
  ++Closes();
}
int32_t RecordControl::CloseCount() { return Closes(); }

void RecordControl::SetHighScore(int16_t musicCode, int32_t score) { HighScores()[musicCode] = score; }

bool RecordControl::IsAchievement(int16_t musicCode) {
  // Looked up with find, since operator[] would add a zero record for a song merely asked about.
  const auto found = HighScores().find(musicCode);
  if (found == HighScores().end()) return false;
  const MusicControl::Data* song = MusicControl::GetData(musicCode);
  return song != nullptr && found->second >= song->model().myrecordQualifyingScore;
}

}  // namespace gn
