#pragma once
// The parameter records of the album tiles and the plain music records the
// builders of ViewControl read them from. Paths are the resource paths of the
// pictures ("" for none).

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace gn {

struct AlbumMusicInfo {
  int32_t code = 0;
  std::string albumPath;
  engine::Color32 AlbumColorBg, AlbumColorFont;
  std::string MusicName, DisplayGroupName;
};
// What both album tiles show of a music first.
struct AlbumTileParams {
  std::string albumPath;
  engine::Color bgColor, fontColor;
  std::string musicName, groupName;
};
struct AlbumItemViewParams : AlbumTileParams {
  int32_t starCount = 0;
  int32_t difficult = 0;
  bool isCleared = false;
};

struct AlbumNovaItemViewParams : AlbumTileParams {
  int64_t score = 0;
  int32_t difficult = 0;
  bool isCleared = false;
  int32_t index = 0, addScore = 0, changeCount = 0;
};

}  // namespace gn
