/*
 * Splits a list of entries into successive card groups by arithmetic alone. Layout measures what
 * remains, lets ChooseGroup pick the stage, asks SlotCards which slots are in use and then numbers
 * the entries over those slots. No state is kept between calls: the caller passes the returned
 * nextIndex back in as currentIndex.
 */
#include "features/card_book/card_get_deal.h"

#include <algorithm>

namespace gn {

CardGetDeal::STATE CardGetDeal::ChooseGroup(bool sealed, int32_t remaining, const Capacities& capacities) {
  if (sealed) return STATE::Card1X;
  if (remaining > 9) return STATE::Card10X;
  // Nothing remaining still gives the one-card group, since its default capacity of 1 already
  // reaches 0.
  for (int32_t i = 1; i < static_cast<int32_t>(capacities.size()); ++i)
    if (capacities[static_cast<size_t>(i)] >= remaining) return static_cast<STATE>(i);
  return STATE::Card10X;
}

std::vector<int32_t> CardGetDeal::SlotCards(int32_t capacity, int32_t cardMaxCount) {
  std::vector<int32_t> slots(static_cast<size_t>(std::max(capacity, 0)), -1);
  for (int32_t i = 0; i < capacity; ++i) {
    const int32_t slot = capacity >= 10 ? (i % 2 == 0 ? i / 2 : (i + 1) / 2 + 4) : i;
    if (slot < capacity && i < cardMaxCount) slots[static_cast<size_t>(slot)] = i;
  }
  return slots;
}

CardGetDeal::Group CardGetDeal::Layout(bool sealed, int32_t cardCount, int32_t currentIndex,
                                       const Capacities& capacities) {
  Group g;
  const int32_t remaining = std::max(cardCount - currentIndex, 0);
  g.stage = ChooseGroup(sealed, remaining, capacities);
  const int32_t capacity = capacities[static_cast<size_t>(g.stage)];
  g.cardMaxCount = sealed ? std::min(remaining, 1) : std::min({remaining, 10, capacity});
  const std::vector<int32_t> cards = SlotCards(capacity, g.cardMaxCount);
  // The entries go to the slots in use in slot order, with their own count;
  // an entry past the list is never handed out.
  int32_t entry = currentIndex;
  g.slotEntries.assign(cards.size(), -1);
  for (size_t slot = 0; slot < cards.size(); ++slot) {
    if (cards[slot] < 0 || entry >= cardCount) continue;
    g.slotEntries[slot] = entry++;
    g.appearSteps.push_back(static_cast<int32_t>(slot) + 1);
  }
  // Advances by capacity, not by cards used: at index 20 of 23 a five-group gives 25, which ends
  // the deal.
  g.nextIndex = currentIndex + capacity;
  g.isNext = g.nextIndex < cardCount;
  if (!g.isNext) g.messageStep = capacity + 1;
  return g;
}

}  // namespace gn
