#pragma once
// The play screen's placeholder art: one atlas of labelled blocks, one per
// sprite the play screen names (notes and their animation frames, long-note
// lines, guides, bursts, judgement words, digits, gauges, fever texts, cards,
// stars and side balls), written into the game's built-in resources with an
// index of the sprites' rectangles.

#include <string>
#include <vector>

#include "content/tool/media_writer.h"

namespace gn::content {

struct AtlasSprite {
  std::string name;
  LabelledBlock block;
};

// The sprites of the play atlas, packed into a picture of `width` × `height`.
std::vector<AtlasSprite> PlayAtlasSprites(int* width, int* height);

// Writes `<folder>/Ingame/play_atlas.png` and its index
// `<folder>/Ingame/play_atlas_index.txt` (one line per sprite: name, tab, x, y,
// width, height in pixels, y from the top).
bool WritePlayAtlas(const std::string& folder, std::string* error);

}  // namespace gn::content
