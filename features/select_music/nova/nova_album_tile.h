#pragma once
// The nova league's tile record of a day's song: the cover, colours and names
// of the song, the day's score and change count, the selected difficulty and
// the day's bonus percentage (days 1 to 7; none for another index).

#include <cstdint>

#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/views/album_item_view.h"

namespace gn {

// Without a song only the difficulty is written.
AlbumNovaItemView::Params& NovaAlbumTileData(int32_t index, const MusicControl::Data* song, int64_t score,
                                             int32_t changeCount, AlbumNovaItemView::Params& shared);

}  // namespace gn
