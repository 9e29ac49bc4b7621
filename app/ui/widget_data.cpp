// The widget data builders of ViewControl: album tiles filled from plain
// music records, and the picture paths of profiles and emblems.
#include "app/ui/widget_data.h"

#include "app/ui/view_control.h"
#include "data/common_control.h"

namespace gn {
namespace {
using G = ViewControl::Game;

engine::Color ToColor(engine::Color32 c) { return engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// The music's picture, colours and names, on either kind of album tile.
void FillAlbum(AlbumTileParams& tile, const AlbumMusicInfo& m) {
  tile.albumPath = m.albumPath;
  tile.bgColor = ToColor(m.AlbumColorBg);
  tile.fontColor = ToColor(m.AlbumColorFont);
  tile.musicName = m.MusicName;
  tile.groupName = m.DisplayGroupName;
}
}  // namespace

const engine::Color ViewControl::GLINTNOVA_LEAGUE_COLOR{114 / 255.0f, 3 / 255.0f, 218 / 255.0f, 1.0f};
std::function<int32_t()> G::SelectedDifficult;
std::function<int32_t(int32_t, int32_t)> G::GetMusicStarCount;
std::function<bool(int32_t, int32_t)> G::IsCleared;
std::function<std::string(int32_t)> G::ProfileImagePath;
std::function<std::string(int16_t)> G::EmblemImagePath;

std::string ViewControl::ToProfilePath(int32_t code) {
  if (code < 0 || !G::ProfileImagePath) return {};
  return G::ProfileImagePath(code);
}

std::string ViewControl::ToEmblemPath(int16_t code) {
  if (code < 0 || !G::EmblemImagePath) return {};
  return G::EmblemImagePath(code);
}

AlbumItemViewParams& ViewControl::GetAlbumItemViewData(const AlbumMusicInfo& m, AlbumItemViewParams& shared) {
  FillAlbum(shared, m);
  shared.difficult = G::SelectedDifficult ? G::SelectedDifficult() : 0;
  shared.starCount = G::GetMusicStarCount ? G::GetMusicStarCount(m.code, shared.difficult) : 0;
  shared.isCleared = G::IsCleared && G::IsCleared(m.code, shared.difficult);
  return shared;
}

AlbumNovaItemViewParams& ViewControl::GetAlbumNovaItemViewData(int32_t index, const AlbumMusicInfo* musicData,
                                                               int64_t score, int32_t changeCount,
                                                               AlbumNovaItemViewParams& shared) {
  shared.difficult = G::SelectedDifficult ? G::SelectedDifficult() : 0;
  if (!musicData) return shared;
  FillAlbum(shared, *musicData);
  shared.score = score;
  shared.index = index;
  // Days 1 to 7 have their own common values; another index would read an
  // unrelated one, so it adds nothing.
  constexpr int32_t kDays = 7;
  const auto day1 = static_cast<int32_t>(CommonCodes::NOVALEAGUE_ADD_SCORE_DAY1);
  shared.addScore =
      index >= 0 && index < kDays ? CommonControl::GetValue(static_cast<CommonCodes>(day1 + index), 0) : 0;
  shared.changeCount = changeCount;
  return shared;
}

}  // namespace gn
