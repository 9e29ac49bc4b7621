#pragma once
// The templates of the music list, built in code: the three album tiles,
// the four parts of a list cell and the cell itself, registered under the
// names below. The pictures, sprites, clips and sizes the views read are set
// here, once.

#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_builder.h"

namespace gn {

struct SelectMusicTemplateNames {
  static constexpr const char* kAlbumItem = "Prefabs/SelectMusic/AlbumItemView";
  static constexpr const char* kAlbumNovaItem = "Prefabs/SelectMusic/AlbumNovaItemView";
  static constexpr const char* kAlbumLock = "Prefabs/SelectMusic/AlbumLockView";
  static constexpr const char* kFoldingOpen = "Prefabs/SelectMusic/SelectMusicFoldingOpen";
  static constexpr const char* kFoldingClose = "Prefabs/SelectMusic/SelectMusicFoldingClose";
  static constexpr const char* kItem = "Prefabs/SelectMusic/SelectMusicItem";
  static constexpr const char* kNovaItem = "Prefabs/SelectMusic/SelectMusicNovaItem";
  static constexpr const char* kSlotCell = "Prefabs/SelectMusic/SelectMusicSlotCell";
  // The clip every cell part plays in the sort animation.
  static constexpr const char* kSortingClip = "select_music_sorting";
};

// A cell's size across and along the list.
inline constexpr float kSelectMusicCellWidth = 200;
inline constexpr float kSelectMusicCellHeight = 290;

void RegisterSelectMusicListTemplates();

// The horizontal song list at a place under the parent: a scroll view with a
// recycling scroller ("Scroller") and its delegate, whose cells are the
// registered cell template.
class SelectMusicSlotView;
SelectMusicSlotView* MakeSelectMusicSlotView(engine::GameObject& parent, const engine::ui::Place& place);

// A plain sprite of one colour (the screens' flat pictures).
std::shared_ptr<engine::Sprite> SelectMusicFlatSprite(engine::Color color);

}  // namespace gn
