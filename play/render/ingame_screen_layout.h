#pragma once
// The play screen's layout: every object behind the renderer's handles, their
// depths, the atlas and its sprite names, the clips, the lane fans and the
// values the renderer reads (note sizes, sprite indices of the fever looks,
// palettes, batch capacities). Built in code in one place; the indices into
// the atlas, the batches and the palettes are checked when it is built.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_atlas.h"
#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "play/render/ingame_renderer.h"

namespace gn {

// A layout value that points outside its atlas, batch or table.
class IngameLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IngameScreenLayout {
 public:
  // Sprites of the note batch: 12 animation frames per note look.
  static constexpr int32_t kFramesPerNote = 12;
  // The most notes and long-note parts in view at once in the densest chart
  // the sample content plays (13 lanes, quarter beats, a view of two beats),
  // with room to spare; a frame never takes more items than this.
  static constexpr int32_t kMaxNotesInView = 256;
  static constexpr int32_t kMaxLinesInView = 128;

  // The play atlas drawn by the content tool into the built-in resources
  // ("Ingame/play_atlas" and its index "Ingame/play_atlas_index"). Throws IngameLayoutError when the
  // picture or its index is missing or unreadable. With `ownPicture` the atlas
  // draws a copy of the picture of its own, which may be written into without
  // touching other users of the play atlas.
  static UIAtlas* LoadPlayAtlas(bool ownPicture = false);
  // The play atlas's picture as the package carries it, shared with every
  // other user while held; none when missing or unreadable. Callable on any
  // thread: decoding it takes longer than a frame, so the play's loading
  // decodes it on a worker and holds it while LoadPlayAtlas finds it decoded.
  static std::shared_ptr<engine::Texture> LoadPlayAtlasPicture();
  // An atlas from a picture and its index text ("name<TAB>x y w h" per line).
  static UIAtlas* MakeAtlas(std::shared_ptr<engine::Texture> texture, const std::string& index);

  // Builds the play screen under `parent` (a kit root or panel) with the play
  // atlas and returns its renderer, set up (its creation ran). Throws
  // IngameLayoutError naming the field when a value lies outside its table.
  static IngameRenderer* Build(engine::Transform* parent, UIAtlas* atlas);

  // A card object on `place`: picture, tier frames, stars and glow, drawn
  // around `depth`. The card panel and the deck intro use it.
  static IngameCardObject* BuildCard(engine::GameObject* place, UIAtlas* atlas, int32_t depth);

  // The checks Build runs on the layout's values.
  static void Validate(const IngameRenderer& renderer);

  // The sprite names of the note batch and the line batch, by index.
  static const std::vector<std::string>& NoteSpriteNames();
  static const std::vector<std::string>& LineSpriteNames();
};

}  // namespace gn
