// The inventory control: the new marks against the saved id list, granted
// cards, the display list with gathering entries, sorting and filters, the
// selected group, and the card orders.

#include "features/card/inventory_control.h"

#include <algorithm>

#include "features/account/login/login_control.h"
#include "features/card/card_test_support.h"
#include "features/settings/setting.h"

namespace gn {
namespace {

using cardtest::BusLog;
using cardtest::CardWorld;
using cardtest::Owned;
using G = CardGrade;
using CardPtr = InventoryControl::CardPtr;

// Checks the inventory control against one small catalogue that is rebuilt before every test.
// SetUp fills the group, artist, theme and card tables, and each test then chooses its owned cards
// and calls Open itself, because Open builds the card map from the account table and compares it
// with the saved id list. The helpers make card records, wrap them as granted items, count the
// marks in the map and read the display list as group codes. Several tests call Open again to
// stand for a later login.
class InventoryTest : public CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    const std::string past = std::to_string(cardtest::kNow - 60'000);
    // Group 1 and 2 plain, 3 to 6 under major group 9 (6 no longer shown),
    // 7 without members; orderIndex is the alphabet, secondOrderIndex the debut.
    cardtest::Groups(
        R"([{"code":1,"equipableSlot":3,"orderIndex":3,"secondOrderIndex":1,"groupType":1},)"
        R"({"code":2,"equipableSlot":1,"orderIndex":1,"secondOrderIndex":2,"groupType":0},)"
        R"({"code":3,"equipableSlot":2,"orderIndex":5,"secondOrderIndex":6,"integrateCode":9,"groupType":1},)"
        R"({"code":4,"equipableSlot":2,"orderIndex":4,"secondOrderIndex":7,"integrateCode":9,"groupType":1},)"
        R"({"code":5,"equipableSlot":2,"orderIndex":6,"secondOrderIndex":5,"integrateCode":9,"groupType":1},)"
        R"({"code":6,"equipableSlot":2,"orderIndex":7,"secondOrderIndex":8,"integrateCode":9,"displayEndAt":)" +
        past + R"(},{"code":7,"equipableSlot":2,"orderIndex":2,"secondOrderIndex":3}])");
    cardtest::MajorGroups(R"([{"code":9,"integrateLocale":0}])");
    std::string artists;
    // Group 2 gets one artist and the other listed groups two. Group 7 gets none, which keeps it
    // out of the display list although it stands in the group table.
    for (int16_t g : {1, 2, 3, 4, 5, 6}) artists += (artists.empty() ? "" : ",") + cardtest::ArtistsOf(g, g == 2 ? 1 : 2);
    cardtest::Artists("[" + artists + "]");
    // The order indexes run against the codes: theme 2 sorts before theme 1, so an order that
    // compared theme codes would fail the card order test.
    cardtest::Themes(R"([{"code":1,"orderIndex":2},{"code":2,"orderIndex":1}])");
    // Cards 100 and 102 differ only in theme, 101 and 102 only in artist, so each sort key can be
    // tested alone. Codes 900 and 901 are materials, without group or artist.
    cardtest::Cards(R"([{"code":100,"theme":1,"groupID":1,"artistID":10},{"code":101,"theme":2,"groupID":1,"artistID":11},)"
                    R"({"code":102,"theme":2,"groupID":1,"artistID":10},{"code":200,"theme":1,"groupID":2,"artistID":20},)"
                    R"({"code":900,"material":1},{"code":901,"material":1}])");
    OpenCatalogue();
  }
  // Ids run from `first` without gaps and everything else is equal, so a card can be told from its
  // neighbours by its id alone.
  static std::vector<Card> Many(int32_t n, int64_t first = 1) {
    std::vector<Card> cards;
    for (int32_t i = 0; i < n; ++i) cards.push_back(Owned(first + i, 100, G::C, 1));
    return cards;
  }
  static int32_t Marked() {
    const auto& cards = InventoryControl::Cards();
    return static_cast<int32_t>(std::count_if(cards.begin(), cards.end(), [](const CardPtr& c) { return c->isNew; }));
  }
  // The items are not in the inventory yet. Tests keep them to see whether the map holds these
  // very objects or others with the same ids.
  static std::vector<CardPtr> Grant(std::vector<Card> records) {
    std::vector<CardPtr> items;
    for (Card& r : records) items.push_back(std::make_shared<InventoryControl::CardItem>(r));
    return items;
  }
  // A gathering entry reports the code of its first sub-group in table order, so major group 9
  // appears here as 3, never as 9.
  static std::vector<int16_t> Shown() {
    std::vector<int16_t> codes;
    for (const auto& entry : InventoryControl::DisplayGroupList()) codes.push_back(entry->GroupCode());
    return codes;
  }
};

TEST_F(InventoryTest, FirstLoginSavesEveryIdAndMarksEveryCard) {
  OwnedCards(Many(30));
  InventoryControl::Open();
  EXPECT_EQ(InventoryControl::CardMapCount(), 30);
  EXPECT_EQ(InventoryControl::CardCount(), 30);
  // Saved entries count from 0 while the ids start at 1, so the last of 30 entries is index 29 and
  // holds id 30 as decimal text.
  EXPECT_EQ(InventoryControl::GetCardID(29), "30");
  EXPECT_EQ(Marked(), 30);
}

TEST_F(InventoryTest, GrantedCardsAreMarkedAndTheListIsSavedWhenTheMarksAreHidden) {
  OwnedCards(Many(30));
  InventoryControl::Open();
  // Clears the marks that the first opening set; the Open that follows compares the cards with the
  // saved list and finds all 30 there.
  InventoryControl::HideNewMark();
  InventoryControl::Open();  // the next login: nothing new
  EXPECT_EQ(Marked(), 0);
  BusLog bus;
  const auto granted = Grant(Many(3, 1001));
  EXPECT_EQ(InventoryControl::AddCardList(&granted).size(), 3u);
  // One pair of broadcasts covers the whole list of three cards, not one pair per card.
  EXPECT_EQ(bus.heard, (std::vector<std::string>{"get", "count"}));
  EXPECT_EQ(Marked(), 3);
  EXPECT_TRUE(InventoryControl::FindToCardItem(1002)->isNew);
  EXPECT_EQ(AccountTables::Cards().Count(), 33u);
  // The grant reaches the map and the account table at once, but the saved list stays at 30 ids
  // until the marks are hidden.
  EXPECT_EQ(InventoryControl::CardCount(), 30);
  InventoryControl::HideNewMark();
  EXPECT_EQ(InventoryControl::CardCount(), 33);
  EXPECT_EQ(Marked(), 0);

  // The same grant handed over again adds nothing and says nothing.
  const auto again = Grant(Many(3, 1001));
  // These are new objects with ids already held. The map refuses them, so there is no broadcast
  // and the count stays at 33.
  InventoryControl::AddCardList(&again);
  EXPECT_EQ(bus.heard.size(), 2u);
  EXPECT_EQ(InventoryControl::CardMapCount(), 33);
  EXPECT_EQ(InventoryControl::FindToCardItem(1001), granted[0]);  // the stored item stays
  EXPECT_TRUE(InventoryControl::AddCardList(nullptr).empty());
}

TEST_F(InventoryTest, NoCardsKeepsTheCountAtZeroUntilTheFirstGrant) {
  OwnedCards({});
  InventoryControl::Open();
  EXPECT_EQ(InventoryControl::CardCount(), 0);
  const auto granted = Grant({Owned(5, 100, G::C, 1)});
  InventoryControl::AddCardList(&granted);
  // With a saved count of 0 the grant itself saves the list, without waiting for HideNewMark as it
  // does when ids are already saved. The card is marked all the same.
  EXPECT_EQ(InventoryControl::CardCount(), 1);
  EXPECT_TRUE(granted[0]->isNew);
}

TEST_F(InventoryTest, AShorterListDeletesTheEntriesAboveItAndJunkCountsAsAbsent) {
  OwnedCards(Many(25));
  InventoryControl::Open();
  // Proves that the last entry exists first, so its absence further down can only come from a
  // deletion.
  ASSERT_TRUE(InventoryControl::GetCardID(24).has_value());
  for (int64_t id = 21; id <= 25; ++id) InventoryControl::RemoveCard(InventoryControl::FindToCardItem(id));
  // Twenty cards are left, so the save writes indexes 0 to 19 and must delete 20 to 24, which the
  // longer list had filled.
  InventoryControl::CardListSaveForClient();
  EXPECT_EQ(InventoryControl::CardCount(), 20);
  for (int32_t i = 20; i < 25; ++i) EXPECT_FALSE(InventoryControl::GetCardID(i).has_value()) << i;
  EXPECT_EQ(AccountTables::Cards().Count(), 20u);

  // Key card_3 is index 3, which holds id 4. The text is not a whole number, so the entry matches
  // no card and only card 4 is marked.
  UserControl::Prefs::SetString("card_3", "4x", false);  // card 4's saved entry spoilt
  InventoryControl::Open();
  EXPECT_EQ(Marked(), 1);
  EXPECT_TRUE(InventoryControl::FindToCardItem(4)->isNew);
}

TEST_F(InventoryTest, AMajorGroupGathersItsDisplayedSubGroupsByDisplayIndex) {
  InventoryControl::Open();  // force alphabet: Setting.InventorySort is on
  EXPECT_EQ(Shown(), (std::vector<int16_t>{2, 1, 3}));  // 7 has no members; 4 and 5 gathered under 3
  // Any gathered group's code finds the shared entry; 4 is not the code the entry itself shows.
  const auto entry = InventoryControl::GetMajorGroupItem(4);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->IsSubGroup());
  EXPECT_EQ(entry->GroupCode(), 3);  // the first of them in table order
  std::vector<int16_t> subs;
  for (const auto& deck : *entry->SubGroupList) subs.push_back(deck->GroupCode());
  // The secondOrderIndex values are 5, 6 and 7 for groups 5, 3 and 4. Sorting by orderIndex would
  // give 4, 3, 5 and table order 3, 4, 5, so the three orders cannot be confused. Group 6 is
  // missing because its display has ended.
  EXPECT_EQ(subs, (std::vector<int16_t>{5, 3, 4}));  // by Index (the debut order for a stored sort of 200)
  EXPECT_EQ(entry->GroupEmblemPath(), MajorGroupControl::Find(9)->EmblemImagePath);

  Setting::SetInventorySort(false);  // by debut date
  // The argument is still true, yet the order changes to the debut date: the setting decides which
  // order a forced update uses.
  InventoryControl::UpdateDisplayGroupList(true);
  EXPECT_EQ(Shown(), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(InventoryTest, FiltersApplyToTheMusicListButNotToTheForcedAlphabet) {
  InventoryControl::Open();
  GroupControl::Find(1)->SetIsFavorite(true);
  LoginControl::SetIsFavoriteSort(true);
  LoginControl::SetGroupSorting(static_cast<int32_t>(InventoryControl::GroupSortType::FILTER_SOLO));
  InventoryControl::UpdateDisplayGroupList(true);
  EXPECT_EQ(Shown(), (std::vector<int16_t>{2, 1, 3}));  // nothing removed, no favourites first

  InventoryControl::UpdateDisplayGroupList(false);
  // Group 1 is a favourite but does not pass the filter, so being a favourite does not exempt it.
  EXPECT_EQ(Shown(), (std::vector<int16_t>{2}));

  LoginControl::SetGroupSorting(static_cast<int32_t>(InventoryControl::GroupSortType::FILTER_OFTEN_PLAY));
  GroupControl::Find(2)->SetOrderIndexMyOftenPlay(40);
  GroupControl::Find(3)->SetOrderIndexMyOftenPlay(70);
  GroupControl::Find(1)->SetOrderIndexMyOftenPlay(5);
  InventoryControl::UpdateDisplayGroupList(false);
  // Group 1 leads with a count of only 5 because it is the favourite; then 3 with 70 comes before
  // 2 with 40.
  EXPECT_EQ(Shown(), (std::vector<int16_t>{1, 3, 2}));  // the favourite first, then by count
  // A count of -1 takes group 2 out of this filter's list altogether, while group 1 stays with its
  // low count.
  GroupControl::Find(2)->SetOrderIndexMyOftenPlay(-1);
  LoginControl::SetIsFavoriteSort(false);
  InventoryControl::UpdateDisplayGroupList(false);
  EXPECT_EQ(Shown(), (std::vector<int16_t>{3, 1}));

  // Favourites first in the listing by group keeps only the favourites.
  LoginControl::SetGroupSorting(static_cast<int32_t>(InventoryControl::GroupSortType::ALPHABET));
  LoginControl::SetIsFavoriteSort(true);
  LoginControl::SetSortType(1);
  InventoryControl::UpdateDisplayGroupList(false);
  EXPECT_EQ(Shown(), (std::vector<int16_t>{1}));
}

TEST_F(InventoryTest, SelectedGroupAndTheStoredSubGroupChoice) {
  InventoryControl::Open();
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 1);  // nothing stored: the catalogue's first
  InventoryControl::SetSelectedGroupCode(4);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 4);
  // Selecting 4 also stored it as the choice of its gathering entry, under that entry's code 3.
  EXPECT_EQ(InventoryControl::GetSubGroupCode(3), 4);
  int32_t index = 0, sub = 0;
  // The display list is 2, 1, 3, so the entry holding group 4 is at index 2; `sub` is the place
  // within that entry.
  EXPECT_EQ(InventoryControl::GetCurrentGroup(index, sub), 2);
  EXPECT_EQ(sub, 2);  // 5, 3, 4

  InventoryControl::SetCurrentGroup(0, 0);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 2);
  InventoryControl::SetCurrentGroup(2, -1);  // the stored choice
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 4);
  // Group 6 belongs to major group 9 but is not among the entry's sub-groups, so the stored choice
  // matches nothing and the first one, 5, is selected.
  InventoryControl::SetSubGroupCode(3, 6);  // not displayed: the first sub-group
  InventoryControl::SetCurrentGroup(2, -1);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 5);
  InventoryControl::SetSubGroupCode(3, 0);  // none stored
  InventoryControl::SetCurrentGroup(2, -1);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 5);
  InventoryControl::SetCurrentGroup(9, 0);  // no such entry: nothing
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 5);

  InventoryControl::SetSelectedGroupCode(7);  // not displayed: the first deck's entry
  // Index 1 is where group 1, the first deck, stands in the display list; it is not a count or an
  // error value.
  EXPECT_EQ(InventoryControl::GetCurrentGroup(index, sub), 1);
}

TEST_F(InventoryTest, CardOrdersAreStrictWeakOrdersAndKeepMapOrderForEqualCards) {
  // The first id is too large for 32 bits and is added before the smaller ones, so map order and
  // id order differ.
  OwnedCards({Owned(int64_t{1} << 40, 101, G::C, 1), Owned(1, 100, G::C, 1), Owned(3, 102, G::C, 1),
              Owned(4, 901, G::C, 1), Owned(5, 900, G::C, 1), Owned(6, 100, G::C, 1), Owned(7, 777, G::B, 2),
              Owned(8, 200, G::S, 1)});
  InventoryControl::Open();
  auto card = [](int64_t id) { return InventoryControl::FindToCardItem(id); };
  // Equal grade and level: group index (3 for group 1, 1 for group 2) x 10000,
  // theme index x 100, artist index.
  EXPECT_EQ(InventoryControl::CompareWithLowGrade(*card(1), *card(3)), 100);   // themes 2 then 1
  // Card 3 weighs 30000 + 100 + 0 and this one 30000 + 100 + 1. Card 1, with theme index 2, weighs
  // 30200, hence the 100 above.
  EXPECT_EQ(InventoryControl::CompareWithLowGrade(*card(int64_t{1} << 40), *card(3)), 1);  // artists 1, 0
  // By weight card 8 (10200) would come before card 1 (30200), so this holds only if grade is
  // compared before the weight.
  EXPECT_LT(InventoryControl::CompareWithLowGrade(*card(1), *card(8)), 0);    // lower grade first
  EXPECT_GT(InventoryControl::CompareWithHighGrade(*card(1), *card(8)), 0);
  EXPECT_LT(InventoryControl::CompareWithLowGrade(*card(4), *card(5)), 0);    // materials: larger code first
  EXPECT_LT(InventoryControl::CompareWithHighGrade(*card(5), *card(4)), 0);   // smaller code first
  // The order must compare the ids, not cut their difference to 32 bits: 1 - 2^40 would become 1
  // and turn the result round.
  EXPECT_LT(InventoryControl::CompareWithNewest(*card(int64_t{1} << 40), *card(1)), 0);
  EXPECT_GT(InventoryControl::CompareWithNewest(*card(1), *card(int64_t{1} << 40)), 0);
  // A card missing from the catalogue orders after the catalogued ones.
  EXPECT_GT(InventoryControl::CompareWithLowGrade(*card(7), *card(8)), 0);
  // The two orders reverse grades, yet card 8 precedes card 7 in both, so absence from the
  // catalogue is decided before grade.
  EXPECT_LT(InventoryControl::CompareWithHighGrade(*card(8), *card(7)), 0);

  std::vector<CardPtr> cards;
  for (const CardPtr& c : InventoryControl::Cards())
    if (!c->IsMaterialCard()) cards.push_back(c);
  using Order = int32_t (*)(const InventoryControl::CardItem&, const InventoryControl::CardItem&);
  // Sorting with a comparison that is not a strict weak order is undefined behaviour, so each
  // order is tried on every pair and triple of these cards.
  for (Order order : {&InventoryControl::CompareWithLowGrade, &InventoryControl::CompareWithHighGrade,
                      &InventoryControl::CompareWithNewest}) {
    for (const CardPtr& a : cards) {
      EXPECT_EQ(order(*a, *a), 0);
      for (const CardPtr& b : cards) {
        // Only the signs must mirror each other; the size of the result carries no meaning for
        // sorting.
        EXPECT_EQ(order(*a, *b) < 0, order(*b, *a) > 0) << a->ObjectID() << " " << b->ObjectID();
        for (const CardPtr& c : cards) {
          if (order(*a, *b) < 0 && order(*b, *c) < 0) {
            EXPECT_LT(order(*a, *c), 0);
          }
        }
      }
    }
  }
  std::stable_sort(cards.begin(), cards.end(), [](const CardPtr& a, const CardPtr& b) {
    return InventoryControl::CompareWithLowGrade(*a, *b) < 0;
  });
  std::vector<int64_t> ids;
  for (const CardPtr& c : cards) ids.push_back(c->ObjectID());
  // Grade C comes first by weight: 30100, 30101, then 30200 twice. Card 8 follows with grade S,
  // and card 7, which has no catalogue entry, is last.
  EXPECT_EQ(ids, (std::vector<int64_t>{3, int64_t{1} << 40, 1, 6, 8, 7}));  // 1 and 6 equal: map order
}

TEST_F(InventoryTest, LookupsAnswerNoneWhileClosed) {
  OwnedCards(Many(2));
  InventoryControl::Open();
  // Code 100 is not a material; the count covers owned cards with the given code.
  EXPECT_EQ(InventoryControl::GetMaterialCardCount(100), 2);
  EXPECT_NE(InventoryControl::FindToGroupItem(1), nullptr);
  // Unlike the display list, this one also names group 6, whose display has ended, group 7 without
  // members, and the gathered groups one by one.
  EXPECT_EQ(InventoryControl::GetDisplayGroupIndexList(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(InventoryControl::IsGroupType(InventoryControl::FindToGroupItem(2).get(), 0));
  InventoryControl::Close();
  EXPECT_EQ(InventoryControl::FindToCardItem(1), nullptr);
  EXPECT_EQ(InventoryControl::FindToGroupItem(1), nullptr);
  EXPECT_EQ(InventoryControl::GetMaterialCardCount(100), 0);
  EXPECT_TRUE(InventoryControl::DisplayGroupList().empty());
}

}  // namespace
}  // namespace gn
