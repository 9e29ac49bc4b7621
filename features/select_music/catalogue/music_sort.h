#pragma once
// The order and the narrowing of the music list. Every order is a key per
// song compared as 64-bit values, so each comparison is a strict weak order;
// the sort is stable, so songs with equal keys keep the catalogue's order
// from one frame to the next. Favourites are lifted by an offset of 10000
// (not a separate tier) when the favourite switch is on.

#include <cstdint>
#include <vector>

namespace gn {

class MusicControlData;

enum class MusicSortType : int32_t {
  NEW_SONG = 0,
  DIFFICULTY_ASC = 1,
  DIFFICULTY_DESC = 2,
  RELEASE_DATE = 3,
  MUSIC_TYPE = 4,
  ALPHABET = 5,
  FILTER_SOLO = 100,
  FILTER_GROUP = 101,
  FILTER_MY_OFTEN_PLAY = 102,
  FILTER_BONUS = 103,
  FILTER_ACHIEVEMENT = 104,
  FILTER_WITHOUT_ACHIEVEMENT = 105,
  FILTER_WORLD_OFTEN_PLAY = 150,
  FILTER_WORLD_FAVORITE_PLAY = 151,
};

// The player's stored choices the sort reads.
struct MusicSortOptions {
  int32_t sorting = 0;  // a MusicSortType; any other value sorts as NEW_SONG
  int32_t layout = 0;   // 0 one flat list of songs, 1 songs in group folders
  bool favoriteFirst = false;
};

class MusicSort {
 public:
  static constexpr int32_t FAVORITE_ADD_VALUE = 10000;
  static constexpr int32_t LAYOUT_MUSIC = 0;
  static constexpr int32_t LAYOUT_GROUP = 1;

  // Sorts the list in place with `scratch` as the merge buffer (reused, so a
  // warm sort allocates nothing), then drops the songs the favourite switch or
  // the filter excludes, keeping the order of the others.
  static void Apply(std::vector<const MusicControlData*>& list, const MusicSortOptions& options,
                    std::vector<const MusicControlData*>& scratch);

  // The release-date comparison: -2 when l is newer, +2 when older, 0 when the
  // dates are equal, plus the lift of r less the lift of l (a favourite's lift
  // is favoriteAddValue, any other song's 0).
  static int32_t CompareReleaseDate(const MusicControlData& l, const MusicControlData& r, int32_t favoriteAddValue);

  // Whether l comes before r in the order of the sort type, with favourites
  // lifted by `liftAmount` (10000 with the favourite switch on, else 0).
  static bool Before(MusicSortType type, const MusicControlData& l, const MusicControlData& r, int64_t liftAmount);
  // The sort type a stored value stands for (NEW_SONG for a non-member).
  static MusicSortType Normalize(int32_t sorting);
  // Whether the filter of the sort type keeps the song.
  static bool Keeps(MusicSortType type, const MusicControlData& song);
};

}  // namespace gn
