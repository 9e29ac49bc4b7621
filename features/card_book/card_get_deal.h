#pragma once
// How the card reveal deals its cards: which card group takes what remains
// (capacities 1, 5 and 10 by stage), which slots of the group are in use and
// which entry each shows, where the next group starts, and on which interval
// step each card and the closing message appear. The popup drives its views
// from a `Group`; nothing here touches the screen.

#include <array>
#include <cstdint>
#include <vector>

namespace gn {

class CardGetDeal {
 public:
  // The stage, also the index of the card group in use; 0 is the opening.
  enum class STATE : int32_t { Back = 0, Card1X = 1, Card5X = 2, Card10X = 3 };
  // The groups' capacities (slot counts) by stage; entry 0 is never dealt into.
  using Capacities = std::array<int32_t, 4>;
  static constexpr Capacities kCapacities = {0, 1, 5, 10};

  struct Group {
    STATE stage = STATE::Back;
    int32_t cardMaxCount = 0;
    // Per slot, the entry of the card list it shows; -1 for a slot not in use.
    std::vector<int32_t> slotEntries;
    // Where the next group starts: one step per slot, used or not.
    int32_t nextIndex = 0;
    bool isNext = false;
    // Per card in use, the interval step it appears on (slot + 1), in slot order.
    std::vector<int32_t> appearSteps;
    // The interval step of the message under the last group; 0 when cards follow.
    int32_t messageStep = 0;
  };

  // The group for the cards left: a sealed card takes the one-card group; for
  // a pack more than 9 take the 10-group, else the first group whose capacity
  // reaches the count.
  static STATE ChooseGroup(bool sealed, int32_t remaining, const Capacities& capacities = kCapacities);
  // The card number (0-based) each slot of a group takes, -1 when unused: a
  // group of 10 or more fills two rows of five alternately (card i to slot
  // i / 2 when even, (i + 1) / 2 + 4 when odd); a smaller one slots 0 onward.
  static std::vector<int32_t> SlotCards(int32_t capacity, int32_t cardMaxCount);
  // The next group from `currentIndex` of `cardCount` entries. With no entry
  // left the group has no card in use (the popup closes as OK at once).
  static Group Layout(bool sealed, int32_t cardCount, int32_t currentIndex,
                      const Capacities& capacities = kCapacities);
};

}  // namespace gn
