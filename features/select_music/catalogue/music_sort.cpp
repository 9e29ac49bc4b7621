/*
 * Turns each song into a pair of 64-bit numbers for the chosen order, merge-sorts the list of song
 * pointers by those pairs, then erases the songs that the filter or the favourite switch excludes.
 * Apply settles the sort type once and uses it for both steps, so the order and the filter cannot
 * disagree. Keys are worked out anew at each comparison and nothing is kept between calls; the
 * caller's scratch vector carries over only its capacity.
 */
#include "features/select_music/catalogue/music_sort.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "features/select_music/catalogue/music_control.h"

namespace gn {
namespace {

// Songs whose type text holds no number sort after every typed song.
constexpr int64_t kNoMusicType = int64_t{1} << 40;

// A song's place in one order: compared first by `major`, then by `minor`.
struct SortKey {
  // The smaller key comes first, so descending orders store negated values. Orders that fill in
  // only this part leave `minor` at 0, and their ties fall to the stable sort.
  int64_t major = 0;
  int64_t minor = 0;
  bool operator<(const SortKey& other) const {
    return major != other.major ? major < other.major : minor < other.minor;
  }
};

SortKey KeyOf(MusicSortType type, const MusicControlData& song, int64_t liftAmount) {
  const int64_t lift = song.IsFavorite() ? liftAmount : 0;
  switch (type) {
    case MusicSortType::DIFFICULTY_ASC:
      return {song.IndexDifficulty() - lift};
    case MusicSortType::DIFFICULTY_DESC:
      // The lift is added inside the negation so that it still moves a song forward: a favourite
      // of difficulty 1 gets -10001 and precedes a plain song of difficulty 10 at -10.
      return {-(song.IndexDifficulty() + lift)};
    case MusicSortType::RELEASE_DATE:
    case MusicSortType::FILTER_SOLO:
    case MusicSortType::FILTER_GROUP:
    case MusicSortType::FILTER_BONUS:
      // The lift has the major part to itself, so any nonzero lift puts all favourites ahead
      // whatever the dates; the newest comes first within each block.
      return {-lift, -song.ReleaseDate()};
    case MusicSortType::MUSIC_TYPE:
    {
      const std::optional<int32_t> number = song.MusicTypeNumber();
      // Even lifted by 10000, a favourite without a number stays near 2^40, far above the largest
      // 32-bit number, so it still follows every typed song.
      return {(number ? int64_t{*number} : kNoMusicType) - lift};
    }
    case MusicSortType::ALPHABET:
    case MusicSortType::FILTER_ACHIEVEMENT:
    case MusicSortType::FILTER_WITHOUT_ACHIEVEMENT:
      return {song.IndexAlphabet() - lift};
    case MusicSortType::FILTER_MY_OFTEN_PLAY:
      // A large enough count beats the lift: 10051 plays give -10051, ahead of a favourite with 50
      // plays at -10050.
      return {-(song.IndexMyOftenPlay() + lift)};
    case MusicSortType::FILTER_WORLD_OFTEN_PLAY:
      return {-(song.IndexWorldOftenPlay() + lift)};
    case MusicSortType::FILTER_WORLD_FAVORITE_PLAY:
      return {-(song.IndexWorldFavorateCount() + lift)};
    case MusicSortType::NEW_SONG:
      break;
  }
  return {song.Index() - lift};
}

// A bottom-up merge sort over `scratch` as the second buffer: stable, and
// without allocation once the buffer has grown to the list's size.
template <class Less>
void StableSort(std::vector<const MusicControlData*>& list, std::vector<const MusicControlData*>& scratch,
                const Less& less) {
  const size_t n = list.size();
  if (n < 2) return;
  // The two buffers swap roles after each pass, so both need the full length.
  scratch.resize(n);
  std::vector<const MusicControlData*>* from = &list;
  std::vector<const MusicControlData*>* to = &scratch;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      // Both bounds are clamped for a short tail: with 5 songs and width 2, the run at 4 gets mid
      // = hi = 5, and its one song is simply copied across.
      const size_t mid = std::min(lo + width, n);
      const size_t hi = std::min(lo + 2 * width, n);
      // The right run wins only when strictly less; taking it on equal keys would break stability.
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) (*to)[k++] = less(*(*from)[j], *(*from)[i]) ? (*from)[j++] : (*from)[i++];
      while (i < mid) (*to)[k++] = (*from)[i++];
      while (j < hi) (*to)[k++] = (*from)[j++];
    }
    std::swap(from, to);
  }
  // After an odd number of passes the result lies in the scratch buffer: 5 songs take widths 1, 2
  // and 4, so it is copied back.
  if (from != &list) std::copy(from->begin(), from->end(), list.begin());
}

}  // namespace

bool MusicSort::Before(MusicSortType type, const MusicControlData& l, const MusicControlData& r, int64_t liftAmount) {
  return KeyOf(type, l, liftAmount) < KeyOf(type, r, liftAmount);
}

MusicSortType MusicSort::Normalize(int32_t sorting) {
  // The enum has a fixed 32-bit underlying type, so casting any stored value is well defined. A
  // new member must be listed here too, or it sorts as NEW_SONG.
  switch (static_cast<MusicSortType>(sorting)) {
    case MusicSortType::NEW_SONG:
    case MusicSortType::DIFFICULTY_ASC:
    case MusicSortType::DIFFICULTY_DESC:
    case MusicSortType::RELEASE_DATE:
    case MusicSortType::MUSIC_TYPE:
    case MusicSortType::ALPHABET:
    case MusicSortType::FILTER_SOLO:
    case MusicSortType::FILTER_GROUP:
    case MusicSortType::FILTER_MY_OFTEN_PLAY:
    case MusicSortType::FILTER_BONUS:
    case MusicSortType::FILTER_ACHIEVEMENT:
    case MusicSortType::FILTER_WITHOUT_ACHIEVEMENT:
    case MusicSortType::FILTER_WORLD_OFTEN_PLAY:
    case MusicSortType::FILTER_WORLD_FAVORITE_PLAY:
      return static_cast<MusicSortType>(sorting);
  }
  return MusicSortType::NEW_SONG;
}

bool MusicSort::Keeps(MusicSortType type, const MusicControlData& song) {
  switch (type) {
    case MusicSortType::FILTER_SOLO:
      // Each of these two filters rejects only the opposite kind, so a song whose group type is
      // neither 0 nor 1 passes both.
      return song.GroupType() != int16_t{1};
    case MusicSortType::FILTER_GROUP:
      return song.GroupType() != int16_t{0};
    case MusicSortType::FILTER_MY_OFTEN_PLAY:
      return song.IndexMyOftenPlay() != -1;
    case MusicSortType::FILTER_BONUS:
      return song.IsAnniversary();
    case MusicSortType::FILTER_ACHIEVEMENT:
      return song.IsAchievement();
    case MusicSortType::FILTER_WITHOUT_ACHIEVEMENT:
      return !song.IsAchievement();
    case MusicSortType::FILTER_WORLD_OFTEN_PLAY:
      return song.IndexWorldOftenPlay() != -1;
    case MusicSortType::FILTER_WORLD_FAVORITE_PLAY:
      return song.IndexWorldFavorateCount() != -1;
    default:
      return true;
  }
}

int32_t MusicSort::CompareReleaseDate(const MusicControlData& l, const MusicControlData& r, int32_t favoriteAddValue) {
  const int64_t left = l.ReleaseDate(), right = r.ReleaseDate();
  // The dates are compared, not subtracted, because a 64-bit difference might not fit the 32-bit
  // result. An older favourite l against a plain r gives 2 - 10000 = -9998.
  const int32_t d = left > right ? -2 : left < right ? 2 : 0;
  return d + (r.IsFavorite() ? favoriteAddValue : 0) - (l.IsFavorite() ? favoriteAddValue : 0);
}

void MusicSort::Apply(std::vector<const MusicControlData*>& list, const MusicSortOptions& options,
                      std::vector<const MusicControlData*>& scratch) {
  // Keeps accepts every song for NEW_SONG, so this choice also switches the filters off in the
  // group layout.
  const MusicSortType type = options.layout == LAYOUT_GROUP ? MusicSortType::NEW_SONG : Normalize(options.sorting);
  const int64_t lift = options.favoriteFirst ? FAVORITE_ADD_VALUE : 0;
  StableSort(list, scratch,
             [type, lift](const MusicControlData& l, const MusicControlData& r) { return Before(type, l, r, lift); });
  const bool onlyFavorites = options.favoriteFirst && options.layout == LAYOUT_MUSIC;
  // remove_if only moves the kept pointers forward; the list has its old length until the erase.
  const auto removed = std::remove_if(list.begin(), list.end(), [&](const MusicControlData* song) {
    if (onlyFavorites && !song->IsFavorite()) return true;
    return !Keeps(type, *song);
  });
  list.erase(removed, list.end());
}

}  // namespace gn
