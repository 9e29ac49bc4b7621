#pragma once
// The deck's part of a loading: the play's card list, its random order and
// the theme level (step 3), the names of the card atlas's places, and the
// copy of a finished picture into its place (step 2), clipped to both
// pictures.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "features/card/inventory_control.h"
#include "play/view/ingame_view.h"

namespace gn {

class IngameCardLoading {
 public:
  // The blocks the places receive.
  static constexpr int32_t kCardWidth = 85, kCardHeight = 120;
  static constexpr int32_t kTierWidth = 116, kTierHeight = 156;
  static constexpr int32_t kCollectIconSize = 140;

  // The deck's slots: the group's member count, also without a deck.
  static int32_t SlotCount(const InventoryControl::GroupItem* gi, int16_t groupCode);
  // The theme level of the deck (0 without one); 3 for the rehearsal special deck.
  static int32_t RaveBonusOf(const InventoryControl::GroupItem* gi, bool rehearsalSpecial);
  // One entry per slot in slot order: the card's values, or an empty entry
  // for an empty slot (every slot is empty without a deck).
  static void MakeCardList(const InventoryControl::GroupItem* gi, int32_t slots,
                           std::vector<std::optional<IngameView::IngameCard>>& cards);
  // The slot indexes 0 to n-1, shuffled uniformly.
  static void MakeRandomList(int32_t slots, std::vector<int32_t>& order);

  // "c00", "c10", "g03": the letter and the slot index with at least two digits.
  static std::string PlaceName(char letter, int32_t index);

  // Rounds half to the even neighbour.
  static int32_t RoundHalfEven(float value);
  // Where a place's block starts in rows from the bottom: x = its left edge,
  // y = atlas height - its bottom edge (edges measured from the top).
  static std::pair<int32_t, int32_t> PlaceOrigin(float left, float bottom, int32_t atlasHeight);

  // Copies the w x h block at the bottom-left of `src` (its rows bottom first)
  // into `dst` at (x, y), rows from the bottom, keeping only the part that
  // lies inside both pictures. Answers the copied width and height (0 x 0
  // when nothing overlaps).
  static std::pair<int32_t, int32_t> CopyBlockClipped(std::span<engine::Color32> dst, int32_t dstWidth,
                                                      int32_t dstHeight, int32_t x, int32_t y, int32_t w, int32_t h,
                                                      std::span<const engine::Color32> src, int32_t srcWidth,
                                                      int32_t srcHeight);
};

}  // namespace gn
