// The card book model: slots, grades, gauges, levels, stored grades, new
// marks, the best group and the choice of cards worth registering.

#include "features/card_book/card_book_control.h"

#include <gtest/gtest.h>

#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "features/reward/provide_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

using G = CardGrade;
using cardtest::kNow;

// Group 1: 4 themes x 5 members (cards 1000 + theme x 10 + slot); group 2:
// 4 themes x 10 members (2000 + theme x 100 + slot); groups 3 and 4 gathered
// under major group 9, one member and one theme each (3010, 4010).
// Card-book values: C 1, B 2, S 5; no row for A (no threshold) or R.
class CardBookTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    cardtest::Groups(
        R"([{"code":1,"equipableSlot":5,"orderIndex":1,"secondOrderIndex":1},)"
        R"({"code":2,"equipableSlot":10,"orderIndex":2,"secondOrderIndex":2},)"
        R"({"code":3,"equipableSlot":1,"orderIndex":3,"secondOrderIndex":3,"integrateCode":9},)"
        R"({"code":4,"equipableSlot":1,"orderIndex":4,"secondOrderIndex":4,"integrateCode":9}])");
    cardtest::MajorGroups(R"([{"code":9,"integrateLocale":0}])");
    cardtest::Artists("[" + cardtest::ArtistsOf(1, 5) + "," + cardtest::ArtistsOf(2, 10) + "," +
                      cardtest::ArtistsOf(3, 1) + "," + cardtest::ArtistsOf(4, 1) + "]");
    cardtest::Themes(R"([{"code":1,"orderIndex":1},{"code":2,"orderIndex":2},{"code":3,"orderIndex":3},)"
                     R"({"code":4,"orderIndex":4}])");
    // The card table is built as one string of objects joined by commas; the opening bracket is
    // added only when the text is handed to Cards.
    std::string cards;
    auto add = [&](int code, int theme, int group, int artist) {
      cards += (cards.empty() ? "" : ",") + Format(R"({"code":{0},"theme":{1},"groupID":{2},"artistID":{3}})", code,
                                                    theme, group, artist);
    };
    for (int t = 1; t <= 4; ++t) {
      // The artist numbers must match those of ArtistsOf, since a card's slot is its artist's
      // index in the group. Theme 2, slot 3 gives card 1023 of artist 13 in group 1 and card 2203
      // of artist 23 in group 2.
      for (int i = 0; i < 5; ++i) add(1000 + t * 10 + i, t, 1, 10 + i);
      for (int i = 0; i < 10; ++i) add(2000 + t * 100 + i, t, 2, 20 + i);
    }
    add(3010, 1, 3, 30);
    add(4010, 1, 4, 40);
    add(9001, 0, 0, 0);  // a material card
    // Reopens the last object by dropping its closing brace, so that the material field lands on
    // card 9001. This card therefore has to be added last.
    cards.pop_back();
    cards += R"(,"material":1}])";
    cardtest::Cards("[" + cards);
    cardtest::GradeBonus(R"([{"code":0,"cardBookValue":1},{"code":1,"cardBookValue":2},{"code":3,"cardBookValue":5}])");
    OpenCatalogue();
    // The inventory starts with no owned card, so what a test finds collected comes from its own
    // entry list or from AddCard.
    OwnedCards({});
    InventoryControl::Open();
  }
  void TearDown() override {
    CardBookControl::Close();
    CardWorld::TearDown();
  }
  // One entry per grade, filling the group's slots theme by theme.
  static std::vector<CardBookInfo> Fill(int group, const std::vector<G>& grades, int64_t at = kNow) {
    // Any group other than 1 is treated as group 2. In group 1 entry 12 falls on theme 3, slot 2,
    // card 1032; in group 2 it falls on theme 2, slot 2, card 2202. More than 20 or 40 grades
    // would run past theme 4 into codes that have no card.
    const int members = group == 1 ? 5 : 10;
    std::vector<CardBookInfo> list;
    for (size_t n = 0; n < grades.size(); ++n) {
      const int theme = static_cast<int>(n) / members + 1, slot = static_cast<int>(n) % members;
      const int code = group == 1 ? 1000 + theme * 10 + slot : 2000 + theme * 100 + slot;
      list.push_back({static_cast<int16_t>(code), grades[n], at});
    }
    return list;
  }
  // Expands runs into single grades: {12, C}, {3, B} becomes 15 entries, the 12 C first.
  static std::vector<G> Of(std::initializer_list<std::pair<int, G>> runs) {
    std::vector<G> out;
    for (auto [n, g] : runs) out.insert(out.end(), static_cast<size_t>(n), g);
    return out;
  }
  // Building with isMe true already compares the grades with the stored ones and stores them, so
  // the preferences must be prepared before this call. The returned pointer is the opened book
  // itself and shows what AddCard changes later.
  static CardBookControl::InfoPtr OpenOwn(const std::vector<CardBookInfo>& list) {
    auto info = std::make_shared<CardBookControl::Info>(true, list);
    CardBookControl::Open(info);
    return info;
  }
  static InventoryControl::CardPtr Owned(int64_t id, int16_t code, G grade) {
    return std::make_shared<InventoryControl::CardItem>(cardtest::Owned(id, code, grade, 1));
  }
};

TEST_F(CardBookTest, GradePointsGaugeAndLevelFollowTheCollectedCards) {
  // The grade field is a plain number with -1 for none yet. A built group without cards must hold
  // the value of NON, which is 5, and not that -1.
  const int32_t NON = static_cast<int32_t>(G::NON);
  struct Row {
    const char* name;
    int group;
    std::vector<G> grades;
    int32_t grade;
    G next;
    int32_t point, nextPoint;
    float gauge;
    int32_t level;
  };
  // Group 1 has 20 slots, so the steps lie at 20 x 1 = 20 and 20 x 2 = 40 points; 12 C and 3 B
  // give 12 + 6 = 18, a gauge of 18/20. Reaching 40 exactly still leaves B. At 45 the next grade
  // has no threshold, so NextPoint equals Point. Once one R card is present, Point counts only R
  // cards and NextPoint is the next multiple of 5: 7 cards give 10 and level 2.
  const Row rows[] = {
      {"12 C and 3 B", 1, Of({{12, G::C}, {3, G::B}}), 0, G::B, 18, 20, 0.9f, 0},
      {"21 points", 1, Of({{19, G::C}, {1, G::B}}), 1, G::A, 21, 40, 0.525f, 0},
      {"39 of 40, below 60 points", 1, Of({{19, G::B}, {1, G::C}}), 1, G::A, 39, 40, 0.975f, 0},
      {"exactly complete", 1, Of({{20, G::B}}), 1, G::A, 40, 40, 1.0f, 0},
      {"78 of 80 shown lower", 2, Of({{38, G::B}, {2, G::C}}), 1, G::A, 78, 80, 0.96f, 0},
      {"no card", 1, {}, NON, G::C, 0, 20, 0.0f, 0},
      {"7 R cards", 1, Of({{7, G::R}}), 4, G::R, 7, 10, 0.7f, 2},
      {"5 R cards", 1, Of({{5, G::R}}), 4, G::R, 5, 5, 1.0f, 1},
      {"one R among C cards", 1, Of({{10, G::C}, {1, G::R}, {5, G::C}}), 4, G::R, 1, 5, 0.2f, 1},
      {"points beyond S stay at S", 1, Of({{20, G::S}}), 3, G::R, 100, 100, 1.0f, 0},
      {"a grade without threshold", 1, Of({{9, G::S}}), 2, G::S, 45, 45, 1.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CardBookControl::Info info(false, Fill(row.group, row.grades));
    const CardBookControl::GroupItem* item = info.FindGroupItem(static_cast<int16_t>(row.group));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->grade, row.grade);
    EXPECT_EQ(item->GradeNext, row.next);
    EXPECT_EQ(item->Point, row.point);
    EXPECT_EQ(item->NextPoint, row.nextPoint);
    // 78 of 80 is 0.975 but must show as 0.96, while 39 of 40, the same ratio, stays 0.975: the
    // lower display applies only to the larger point totals.
    EXPECT_FLOAT_EQ(item->Gauge, row.gauge);
    EXPECT_EQ(item->Level, row.level);
    EXPECT_EQ(item->Count, static_cast<int32_t>(row.grades.size()));
  }
}

TEST_F(CardBookTest, IsMaxLevelOnceEveryCardIsR) {
  CardBookControl::Info info(false, Fill(1, Of({{20, G::R}})));
  const auto* item = info.FindGroupItem(1);
  EXPECT_EQ(item->Level, 4);
  EXPECT_TRUE(item->IsMaxLevel());
  // Rounding up as in the rows above, 19 R cards also reach level 4, so the level alone does not
  // tell a full group from one that lacks a card.
  CardBookControl::Info fewer(false, Fill(1, Of({{19, G::R}})));
  EXPECT_FALSE(fewer.FindGroupItem(1)->IsMaxLevel());
}

TEST_F(CardBookTest, OwnGradesAreStoredAndOnlyARiseCountsAsGradeUp) {
  const auto list = Fill(1, Of({{12, G::C}, {3, G::B}}));
  auto first = OpenOwn(list);  // a device without stored grades
  // With nothing stored the old grade reads as -1, so even C, value 0, is a rise.
  EXPECT_TRUE(first->FindGroupItem(1)->IsGradeup);
  EXPECT_FALSE(first->FindGroupItem(2)->IsGradeup);  // NON is no rise
  EXPECT_EQ(UserControl::Prefs::GetInt(CardBookControl::GroupItem::GradeKey(1), -1), 0);
  // NON is stored as 5, which keeps a group seen without cards apart from one with no stored
  // grade, read as -1.
  EXPECT_EQ(UserControl::Prefs::GetInt(CardBookControl::GroupItem::GradeKey(2), -1), 5);

  auto again = OpenOwn(list);
  EXPECT_FALSE(again->FindGroupItem(1)->IsGradeup);

  // A stored grade above the computed one is lowered without a rise.
  UserControl::Prefs::SetInt(CardBookControl::GroupItem::GradeKey(1), 2);
  // The stored 2 stands for A, while the 18 points of the list still give C.
  auto lowered = OpenOwn(list);
  EXPECT_FALSE(lowered->FindGroupItem(1)->IsGradeup);
  EXPECT_EQ(UserControl::Prefs::GetInt(CardBookControl::GroupItem::GradeKey(1), -1), 0);

  // Another player's book leaves the preferences alone.
  UserControl::Prefs::SetInt(CardBookControl::GroupItem::GradeKey(1), 3);
  CardBookControl::Info others(false, Fill(1, Of({{20, G::B}})));
  // The grade comes from the cards, 40 points for B, and not from the 3 stored for the own book.
  EXPECT_EQ(others.FindGroupItem(1)->grade, 1);
  EXPECT_EQ(UserControl::Prefs::GetInt(CardBookControl::GroupItem::GradeKey(1), -1), 3);
}

TEST_F(CardBookTest, BestGroupSkipsNonAndBreaksTiesByTheLaterTime) {
  CardBookControl::Info empty(false, {});
  ASSERT_NE(empty.BestCardBook(), nullptr);
  EXPECT_EQ(empty.BestCardBook()->GroupCode(), 1);  // all NON: the first in order

  // Groups 3 and 4 both C, gauge 1, level 0.
  auto tie = [](int64_t at3, int64_t at4) {
    // The pointer from BestCardBook leads into this temporary Info, so the group code is read
    // within the same expression; returning the pointer would leave it dangling.
    return CardBookControl::Info(false, {{3010, G::C, at3}, {4010, G::C, at4}}).BestCardBook()->GroupCode();
  };
  EXPECT_EQ(tie(kNow, kNow + 1000), 4);
  EXPECT_EQ(tie(kNow + 1000, kNow), 3);
  EXPECT_EQ(tie(kNow, kNow), 3);  // equal times: the earlier stays

  // A higher grade beats a later time; a NON group never wins.
  auto list = Fill(1, Of({{1, G::C}}), kNow - 5000);
  list.push_back({3010, G::C, kNow});
  list.push_back({4010, G::B, kNow - 9000});
  // Group 2 has no card and holds NON, whose value 5 is above B's 1, so comparing the bare numbers
  // would choose it.
  EXPECT_EQ(CardBookControl::Info(false, list).BestCardBook()->GroupCode(), 4);
  // Sorting the list keeps the best group.
  CardBookControl::Info sorted(false, list);
  // The best group is kept as an index path, so reordering the entries has to carry the path
  // along. Here it leads to a sub-group, which needs both of its indices right.
  sorted.Sort();
  ASSERT_NE(sorted.BestCardBook(), nullptr);
  EXPECT_EQ(sorted.BestCardBook()->GroupCode(), 4);
}

TEST_F(CardBookTest, UnknownCodesAreDroppedAndAGatheringEntryCountsOnlyItsSubGroups) {
  CardBookControl::Info info(false, {{3010, G::C, kNow}, {9999, G::S, kNow}, {1010, G::C, kNow}, {1010, G::B, kNow}});
  EXPECT_EQ(info.Count, 2);           // 1010 once, 3010 in its sub-group only
  // Groups 1 and 2 bring 4 x 5 and 4 x 10 slots, the two sub-groups one each.
  EXPECT_EQ(info.MaxCount, 20 + 40 + 1 + 1);
  const CardBookControl::GroupItem* gathering = nullptr;
  for (const auto& entry : info.GroupList)
    if (entry.IsSubGroup()) gathering = &entry;
  ASSERT_NE(gathering, nullptr);
  ASSERT_EQ(gathering->SubGroupList->size(), 2u);
  // Compares addresses: the lookup must hand out the sub-group stored in the book and not a copy,
  // or changes made through it would be lost.
  EXPECT_EQ(info.FindGroupItem(3), &(*gathering->SubGroupList)[0]);
  EXPECT_EQ((*gathering->SubGroupList)[0].Count, 1);
  // Card 1010 belongs to theme 1, which stands last of the four in ThemeList, hence index 3; its
  // artist is the group's first, hence slot 0.
  EXPECT_EQ(info.FindGroupItem(1)->ThemeList[3].CardList[0]->Grade(), G::B);  // the higher of a code listed twice
}

TEST_F(CardBookTest, SlotRulesKeepTheBestGrade) {
  auto card = CardControl::FindShared(1010);
  CardBookControl::ThemeItem theme(card->Theme(), 5);
  CardBookInfo c{1010, G::C, kNow}, a{1010, G::A, kNow}, b{1010, G::B, kNow};
  EXPECT_NE(theme.SetCard(card, nullptr), nullptr);  // uncollected
  EXPECT_EQ(theme.Count, 0);
  EXPECT_NE(theme.SetCard(card, &c), nullptr);
  // The slot already held an uncollected item, so Count follows the step to collected and not the
  // mere presence of an item. Replacing C by A below leaves it at 1.
  EXPECT_EQ(theme.Count, 1);
  EXPECT_NE(theme.SetCard(card, &a), nullptr);
  EXPECT_EQ(theme.SetCard(card, &b), nullptr);
  EXPECT_EQ(theme.Count, 1);
  EXPECT_EQ(theme.CardList[0]->Grade(), G::A);
  EXPECT_EQ(theme.CardList[0]->CreatedTime, TimeExtension::MsToDateTime(kNow));
}

TEST_F(CardBookTest, AddedCardsAreMarkedNewUntilHiddenAndClearForgetsTheDevice) {
  auto info = OpenOwn(Fill(1, Of({{1, G::C}})));
  EXPECT_FALSE(CardBookControl::IsNewMark());
  CardBookControl::AddCard(*Owned(5, 4010, G::B), false);
  // The book-wide mark is brought up to date before it is read, here and again after HideNew.
  CardBookControl::CheckNewMark();
  EXPECT_TRUE(CardBookControl::IsNewMark());
  CardBookControl::GroupItem* sub = info->FindGroupItem(4);
  EXPECT_TRUE(sub->IsNew);
  // Group 4 rises from NON to B although the numbers fall from 5 to 1, so a rise cannot be judged
  // by the values alone.
  EXPECT_TRUE(sub->IsGradeup);
  EXPECT_EQ(sub->Count, 1);
  // AddCard has to refresh the book's total as well as the sub-group's: 1010 from the list plus
  // the added 4010.
  EXPECT_EQ(info->Count, 2);
  EXPECT_EQ(UserControl::Prefs::GetInt(CardBookControl::CardItem::NewMarkKey(4010)), 1);
  // Rebuilt from the server, the mark is still there.
  auto rebuilt = OpenOwn({{1010, G::C, kNow}, {4010, G::B, kNow}});
  EXPECT_TRUE(rebuilt->FindGroupItem(4)->IsNew);
  EXPECT_TRUE(CardBookControl::IsNewMark());
  rebuilt->FindGroupItem(4)->HideNew();
  CardBookControl::CheckNewMark();
  EXPECT_FALSE(CardBookControl::IsNewMark());
  EXPECT_FALSE(UserControl::Prefs::HasKey(CardBookControl::CardItem::NewMarkKey(4010)));

  CardBookControl::Clear();
  // The fallback 7 shows that Clear leaves a stored -1 behind and does not just remove the key.
  // Group 4 is checked too because it is reached only through the gathering entry.
  EXPECT_EQ(UserControl::Prefs::GetInt(CardBookControl::GroupItem::GradeKey(1), 7), -1);
  EXPECT_EQ(UserControl::Prefs::GetInt(CardBookControl::GroupItem::GradeKey(4), -1), -1);
}

TEST_F(CardBookTest, OnlyCardsThatImproveTheOwnBookAreCandidates) {
  OpenOwn({{1010, G::B, kNow}});
  struct Row {
    int16_t code;
    G grade;
    bool wanted;
  } rows[] = {{1010, G::C, false}, {1010, G::B, false}, {1010, G::A, true},
              {1011, G::C, true},  {3010, G::C, true},  {9999, G::S, false}};
  // The own book holds 1010 at B, so C and B add nothing and A does. 1011 and 3010 have empty
  // slots, the latter in a sub-group; 9999 has no card definition, so even S is refused.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    auto card = Owned(1, row.code, row.grade);
    EXPECT_EQ(CardBookControl::ExtractCardItem(card) != nullptr, row.wanted);
  }
  // One candidate per code, replaced only by a strictly higher grade.
  CardBookControl::CandidateMap map;
  auto c = Owned(1, 1020, G::C), a = Owned(2, 1020, G::A), b = Owned(3, 1020, G::B), a2 = Owned(4, 1020, G::A);
  for (const auto& card : {c, a, b, a2}) CardBookControl::CheckCardItem(map, card);
  ASSERT_EQ(map.size(), 1u);
  // Compares the pointers: A replaces C, the later B is lower, and the second A is only equal, so
  // the card with id 2 stays.
  EXPECT_EQ(map[0], a);
}

TEST_F(CardBookTest, ALimitedCardChoiceYieldsNoCard) {
  RecentProvide pack, limited;
  pack.item = PaymentCategory::CARD_PACK_NORMAL;
  limited.item = PaymentCategory::LIMITED_CARD_SELECT;
  // Both records carry the same text, so only the item category can make the results differ. Grade
  // 1 in the text is B.
  pack.context.text = limited.context.text = R"([{"objectID":5,"cardID":1010,"grade":1,"level":1}])";
  const auto cards = ProvideControl::CollectCards(pack);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_TRUE(cards[0]->isNew);
  EXPECT_EQ(cards[0]->Grade(), G::B);
  EXPECT_TRUE(ProvideControl::CollectCards(limited).empty());
}

}  // namespace
}  // namespace gn
