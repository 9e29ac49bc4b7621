#pragma once
// Fills the card widgets' parameter objects from the card model: an owned
// card (`InventoryControl::CardItem`), a card definition at a grade and level
// (`CardControl::Data`) or an artist's empty slot (`ArtistControl::Data`).
// The paths are the catalogues' own shared download paths, so a redraw makes
// no path and the loader's caches serve every repeat. Each builder fills the
// object it is handed (the widget's own, from `GetParam`).

#include <cstdint>

#include "features/card/card_control.h"
#include "features/card/card_item.h"
#include "features/card/card_stat_info_view.h"
#include "features/card/card_view.h"
#include "features/select_music/catalogue/artist_control.h"

namespace gn {

class CardViewData {
 public:
  using CardItem = InventoryControl::CardItem;

  // The card's small picture and Small frame (none for a material card) with
  // its marks; without a card the artist's small placeholder at tier 5.
  static CardSmallView::Params& GetSmallCardViewData(const CardItem* card, const ArtistControl::Data* artist,
                                                     bool isStencil, CardSmallView::Params& out);
  // The large picture and Large frame; for a card that is no material card
  // also the group emblem, theme and artist names and the theme type's
  // background, frames, cycle time and offsets.
  static CardLargeView::Params& GetLargeCardViewData(const CardItem* card, const ArtistControl::Data* artist,
                                                     CardLargeView::Params& out);
  // A definition at a grade and level (a grade of -1 adds no frame).
  static CardSmallView::Params& SetCardSmall(const CardControl::Data& card, CardGrade grade, int32_t level,
                                             bool isStencil, CardSmallView::Params& out);
  static CardLargeView::Params& SetCardLarge(const CardControl::Data& card, CardGrade grade, int32_t level,
                                             CardLargeView::Params& out);
  // False (and `out` left alone) without a card.
  static bool GetCardStatInfoViewData(const CardItem* card, CardStatInfoView::Params& out);
  // Without a card: empty with the locale text 50303002.
  static CardThemeInfoView::Params& GetCardThemeInfoViewData(const CardItem* card, CardThemeInfoView::Params& out);

  // The group emblem a card shows: its deck's (a sub-group's gathering entry
  // shows the major group's), else its group's own.
  static const CardView::PathPtr& EmblemPath(const CardControl::Data& card);
};

}  // namespace gn
