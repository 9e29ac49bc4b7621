/*
 * Prepares the deck's share of a loading: one card entry per slot, a shuffled slot order, the
 * theme level, and the atlas arithmetic. The functions keep no state; the lists are written into
 * the caller's vectors, whose old content is dropped. SlotCount supplies the number that sizes
 * both lists, and PlaceOrigin turns a place's edges into the bottom-up coordinates
 * CopyBlockClipped works in.
 */
#include "play/loading/ingame_card_loading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/sprite_ui/core/image_merger.h"
#include "features/card/card_item.h"
#include "features/card/group_item.h"
#include "foundation/array_extension.h"

namespace gn {

// A deck's own group wins over groupCode, which is looked up just when there is no deck. No group,
// or a negative member count, gives 0 slots.
int32_t IngameCardLoading::SlotCount(const InventoryControl::GroupItem* gi, int16_t groupCode) {
  const GroupControl::Data* group = gi != nullptr ? gi->Group() : GroupControl::Find(groupCode);
  return group != nullptr ? std::max<int32_t>(0, group->MemberCount()) : 0;
}

int32_t IngameCardLoading::RaveBonusOf(const InventoryControl::GroupItem* gi, bool rehearsalSpecial) {
  // Tested before the deck, so the special deck gives 3 even when gi is null.
  if (rehearsalSpecial) return 3;
  return gi != nullptr ? gi->ThemeLevel : 0;
}

void IngameCardLoading::MakeCardList(const InventoryControl::GroupItem* gi, int32_t slots,
                                     std::vector<std::optional<IngameView::IngameCard>>& cards) {
  cards.clear();
  for (int32_t i = 0; i < slots; ++i) {
    // A deck may list fewer cards than the group has slots: with 5 slots and 3 listed cards, slots
    // 3 and 4 get a null pointer here and become empty entries.
    const InventoryControl::CardPtr* card =
        gi != nullptr && static_cast<size_t>(i) < gi->CardItemList.size() ? &gi->CardItemList[static_cast<size_t>(i)]
                                                                           : nullptr;
    if (card == nullptr || !*card) {
      // The empty entry keeps later cards at their own slot index.
      cards.emplace_back();
      continue;
    }
    const InventoryControl::CardItem& item = **card;
    IngameView::IngameCard entry;
    entry.Grade = static_cast<int32_t>(item.Grade());
    entry.Level = item.Level();
    entry.Score = item.Score();
    entry.Energy = item.Energy();
    // gi cannot be null here, since a card was found through it.
    entry.IsRaveBonusEffect = item.Card() && item.Card()->ThemeCode() == gi->ThemeCode;
    cards.emplace_back(entry);
  }
}

void IngameCardLoading::MakeRandomList(int32_t slots, std::vector<int32_t>& order) {
  order.clear();
  for (int32_t i = 0; i < slots; ++i) order.push_back(i);
  Ext::Collection::ArrayExtension::Shuffle(&order);
}

std::string IngameCardLoading::PlaceName(char letter, int32_t index) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d", letter, index);
  return text;
}

// nearbyint follows the current rounding mode, whose default sends halves to the even neighbour:
// 10.5 gives 10 and 11.5 gives 12.
int32_t IngameCardLoading::RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

std::pair<int32_t, int32_t> IngameCardLoading::PlaceOrigin(float left, float bottom, int32_t atlasHeight) {
  // The edge is rounded before it is flipped: in a 512-row atlas a bottom of 121.5 becomes 122,
  // then row 390.
  return {RoundHalfEven(left), atlasHeight - RoundHalfEven(bottom)};
}

std::pair<int32_t, int32_t> IngameCardLoading::CopyBlockClipped(std::span<engine::Color32> dst, int32_t dstWidth,
                                                                int32_t dstHeight, int32_t x, int32_t y, int32_t w,
                                                                int32_t h, std::span<const engine::Color32> src,
                                                                int32_t srcWidth, int32_t srcHeight) {
  // The source block starts at the source's first pixel; a target start
  // left of or below the target moves both starts inward.
  int32_t srcX = 0, srcY = 0;
  // With x = -3 and w = 8 the copy starts at source column 3, is 5 wide and lands at column 0.
  if (x < 0) {
    srcX = -x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    srcY = -y;
    h += y;
    y = 0;
  }
  // Uses the starts already moved above. In a 32-wide target, x = 28 leaves at most 4 columns.
  w = std::min({w, dstWidth - x, srcWidth - srcX});
  h = std::min({h, dstHeight - y, srcHeight - srcY});
  if (w <= 0 || h <= 0) return {0, 0};
  // Comes after the overlap test, which has shown the picture sizes to be positive, so the casts
  // to size_t keep their values. A buffer shorter than its stated picture copies nothing.
  if (dst.size() < static_cast<size_t>(dstWidth) * static_cast<size_t>(dstHeight) ||
      src.size() < static_cast<size_t>(srcWidth) * static_cast<size_t>(srcHeight)) {
    return {0, 0};
  }
  ImageMerger::SetPixels32_src32(dst, dstWidth, x, y, w, h, src, srcX, srcY, srcWidth);
  return {w, h};
}

}  // namespace gn
