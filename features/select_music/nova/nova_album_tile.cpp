/*
 * Fills a nova league tile by building an ordinary album tile and copying over the part both
 * share.
 */
#include "features/select_music/nova/nova_album_tile.h"

#include "data/common_control.h"
#include "play/session/game_control.h"

namespace gn {

AlbumNovaItemView::Params& NovaAlbumTileData(int32_t index, const MusicControl::Data* song, int64_t score,
                                             int32_t changeCount, AlbumNovaItemView::Params& shared) {
  shared.difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  if (!song) return shared;
  AlbumItemView::Params tile;
  GetAlbumItemViewData(*song, tile);
  // Copies only the AlbumTileBase fields; the nova tile's own fields are set one by one.
  static_cast<AlbumTileBase::Params&>(shared) = static_cast<AlbumTileBase::Params&>(tile);
  shared.score = score;
  shared.index = index;
  constexpr int32_t kDays = 7;
  const auto day1 = static_cast<int32_t>(CommonCodes::NOVALEAGUE_ADD_SCORE_DAY1);
  // Index 0 reads the DAY1 code and index 6 the code six places on, so the day codes must be
  // consecutive.
  shared.addScore =
      index >= 0 && index < kDays ? CommonControl::GetValue(static_cast<CommonCodes>(day1 + index), 0) : 0;
  shared.changeCount = changeCount;
  return shared;
}

}  // namespace gn
