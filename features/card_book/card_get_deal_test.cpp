// The reveal's deal: groups by what remains, the ten-group's two rows, where
// each group starts, and the steps of the cards and of the message.

#include "features/card_book/card_get_deal.h"

#include <gtest/gtest.h>

namespace gn {
namespace {

using S = CardGetDeal::STATE;

// The stages follow from the default capacities: 2 is more than 1 and goes to the five-group, 6 is
// past 5 and goes to the ten-group, and a count above 9 gets there before the capacities are read.
// The sealed cases show the flag winning over the count.
TEST(CardGetDealTest, GroupsByWhatRemains) {
  struct Case {
    bool sealed;
    int32_t remaining;
    S stage;
  };
  for (const Case& c : {Case{false, 1, S::Card1X}, Case{false, 2, S::Card5X}, Case{false, 5, S::Card5X},
                        Case{false, 6, S::Card10X}, Case{false, 9, S::Card10X}, Case{false, 10, S::Card10X},
                        Case{false, 30, S::Card10X}, Case{true, 1, S::Card1X}, Case{true, 7, S::Card1X}}) {
    SCOPED_TRACE(testing::Message() << c.sealed << " " << c.remaining);
    EXPECT_EQ(CardGetDeal::ChooseGroup(c.sealed, c.remaining), c.stage);
  }
}

// Walks the deal as a caller would, feeding nextIndex back in: the groups start at 0, 10 and 20.
// The index ends on 25, not 23, because the five-group steps over its two unused slots as well.
TEST(CardGetDealTest, TwentyThreeCardsInGroupsOfTenTenAndFive) {
  int32_t index = 0;
  std::vector<S> stages;
  std::vector<int32_t> used;
  std::vector<bool> last;
  std::vector<int32_t> entries;
  // The round limit makes a deal that never reports its end fail the checks below instead of
  // hanging.
  for (int round = 0; round < 5; ++round) {
    const CardGetDeal::Group g = CardGetDeal::Layout(false, 23, index);
    stages.push_back(g.stage);
    used.push_back(static_cast<int32_t>(g.appearSteps.size()));
    last.push_back(!g.isNext);
    for (int32_t e : g.slotEntries)
      if (e >= 0) entries.push_back(e);
    index = g.nextIndex;
    if (!g.isNext) break;
  }
  EXPECT_EQ(stages, (std::vector<S>{S::Card10X, S::Card10X, S::Card5X}));
  EXPECT_EQ(used, (std::vector<int32_t>{10, 10, 3}));
  EXPECT_EQ(last, (std::vector<bool>{false, false, true})) << "the OK text only on the third";
  EXPECT_EQ(index, 25);
  ASSERT_EQ(entries.size(), 23u);
  for (int32_t i = 0; i < 23; ++i) EXPECT_EQ(entries[static_cast<size_t>(i)], i) << "each entry once, in order";
}

TEST(CardGetDealTest, SevenCardsFillTheTopRowFirstAndTheMessageComesAtTheEleventhStep) {
  // Layout takes from SlotCards only which slots are used, then renumbers in slot order, which is
  // why slot 1 shows entry 1 although its card number is 2.
  EXPECT_EQ(CardGetDeal::SlotCards(10, 7), (std::vector<int32_t>{0, 2, 4, 6, -1, 1, 3, 5, -1, -1}));
  const CardGetDeal::Group g = CardGetDeal::Layout(false, 7, 0);
  EXPECT_EQ(g.stage, S::Card10X);
  EXPECT_EQ(g.slotEntries, (std::vector<int32_t>{0, 1, 2, 3, -1, 4, 5, 6, -1, -1}));
  EXPECT_EQ(g.appearSteps, (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8}));
  EXPECT_FALSE(g.isNext);
  EXPECT_EQ(g.messageStep, 11);
  EXPECT_EQ(CardGetDeal::SlotCards(10, 10), (std::vector<int32_t>{0, 2, 4, 6, 8, 1, 3, 5, 7, 9}));
}

TEST(CardGetDealTest, ASealedCardAndNoCardsReadNoEntryThatIsNotThere) {
  const CardGetDeal::Group one = CardGetDeal::Layout(true, 1, 0);
  EXPECT_EQ(one.stage, S::Card1X);
  EXPECT_EQ(one.slotEntries, (std::vector<int32_t>{0}));
  EXPECT_EQ(one.messageStep, 2);

  // With zero entries the sealed group keeps its one slot, marked -1, and has no step.
  const CardGetDeal::Group none = CardGetDeal::Layout(true, 0, 0);
  EXPECT_EQ(none.cardMaxCount, 0);
  EXPECT_EQ(none.slotEntries, (std::vector<int32_t>{-1}));
  EXPECT_TRUE(none.appearSteps.empty());
  EXPECT_FALSE(none.isNext);

  const CardGetDeal::Group packNone = CardGetDeal::Layout(false, 0, 0);
  EXPECT_TRUE(packNone.appearSteps.empty());
  EXPECT_FALSE(packNone.isNext);
}

}  // namespace
}  // namespace gn
