// Decks: slots by member, the deck grade from the grade rows, the deck theme
// with its ties, the theme levels and thresholds, the grade-and-theme and
// member-count bonuses (against a plain single-precision reference), equip
// and unequip with their notices, and the rehearsal deck.

#include "features/card/group_item.h"

#include <cmath>

#include "features/card/card_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using cardtest::BusLog;
using cardtest::CardWorld;
using cardtest::Owned;
using G = CardGrade;
using CardPtr = InventoryControl::CardPtr;
using GroupPtr = InventoryControl::GroupPtr;

// Groups of these sizes, coded 1 up; artist j of group g is g x 100 + j;
// each artist has a card of themes 1, 2 and 3, coded artist x 10 + theme.
constexpr int32_t kSizes[] = {5, 2, 1, 3, 4, 7, 13, 20};

class DeckTest : public CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    std::string artists, groups, cards;
    for (int32_t g = 1; g <= static_cast<int32_t>(std::size(kSizes)); ++g) {
      groups += (groups.empty() ? "" : ",") + std::string(R"({"code":)") + std::to_string(g) +
                R"(,"equipableSlot":)" + std::to_string(kSizes[g - 1]) + "}";
      for (int32_t j = 0; j < kSizes[g - 1]; ++j) {
        const int32_t artist = g * 100 + j;
        artists += (artists.empty() ? "" : ",") + std::string(R"({"code":)") + std::to_string(artist) +
                   R"(,"group":)" + std::to_string(g) + R"(,"orderIndex":)" + std::to_string(j) + "}";
        for (int32_t theme = 1; theme <= 3; ++theme)
          cards += (cards.empty() ? "" : ",") + std::string(R"({"code":)") + std::to_string(artist * 10 + theme) +
                   R"(,"theme":)" + std::to_string(theme) + R"(,"groupID":)" + std::to_string(g) +
                   R"(,"artistID":)" + std::to_string(artist) + "}";
      }
    }
    cardtest::Artists("[" + artists + "]");
    cardtest::Groups("[" + groups + "]");
    cardtest::Cards("[" + cards + "]");
    cardtest::Themes(R"([{"code":1,"rehearsalTheme":true},{"code":2},{"code":3}])");
    cardtest::GradeBonus(cardtest::kGradeRows);
    cardtest::Balance(R"([{"code":69,"maxScore":150,"maxEnergy":140}])");
    OpenCatalogue();
    InventoryControl::Open();  // the bonus table answers only while open
  }
  static CardPtr Card(int16_t group, int32_t member, int16_t theme, G grade = G::C, int64_t id = 0) {
    const int32_t artist = group * 100 + member;
    return std::make_shared<InventoryControl::CardItem>(
        Owned(id ? id : artist * 10 + theme, static_cast<int16_t>(artist * 10 + theme), grade, 1));
  }
  static GroupPtr Deck(int16_t group) {
    return std::make_shared<InventoryControl::GroupItem>(group, InventoryControl::CardMap{}, nullptr);
  }
  static void SetBonusEverywhere(int32_t value) {
    for (int16_t k = 0; k < 24; ++k) InventoryControl::SetGradeThemeBonus(k, value);
  }
};

// The rules written out once more, step by step in single precision.
struct Reference {
  static int32_t ThemeLevel(int32_t members, int32_t count) {
    const float v = static_cast<float>(3) / static_cast<float>(members) * static_cast<float>(count);
    return static_cast<int32_t>(std::floor(v));
  }
  static int32_t CardThemeLevel(int32_t members, int32_t count) {
    int32_t level = 0;
    for (int32_t k = 0; k < 3; ++k) {
      const auto threshold =
          static_cast<int32_t>(std::ceil(static_cast<float>(members) / 3.0f * static_cast<float>(k + 1)));
      if (count < threshold) break;
      ++level;
    }
    return level;
  }
  static int32_t MemberBonus(int32_t count, int32_t bonus) {
    const float list[] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int32_t index = std::min(count, 13);
    if (index > 0) --index;
    return static_cast<int32_t>(list[index] * 0.01f * static_cast<float>(bonus) + 0.5f);
  }
};

TEST_F(DeckTest, FiveMembersThresholdsAndThemeLevelsByCount) {
  const int32_t deckLevel[] = {0, 0, 1, 1, 2, 3};
  const int32_t cardLevel[] = {0, 0, 1, 1, 2, 3};  // thresholds 2, 4 and 5
  for (int32_t count = 0; count <= 5; ++count) {
    GroupPtr deck = Deck(1);
    for (int32_t m = 0; m < count; ++m) deck->EquipCard(Card(1, m, 1));
    EXPECT_EQ(deck->ThemeLevel, deckLevel[count]) << count;
    for (const CardPtr& card : deck->CardItemList) {
      if (card) {
        EXPECT_EQ(card->ThemeLevel(), cardLevel[count]) << count;
      }
    }
    EXPECT_EQ(deck->ThemeCode, count ? 1 : -1);
  }
}

TEST_F(DeckTest, EveryDeckSizeAndCountAgreesWithTheReference) {
  SetBonusEverywhere(300);
  for (int16_t g = 1; g <= static_cast<int16_t>(std::size(kSizes)); ++g) {
    const int32_t members = kSizes[g - 1];
    for (int32_t count = 1; count <= members; ++count) {
      GroupPtr deck = Deck(g);
      for (int32_t m = 0; m < members; ++m) deck->EquipCard(Card(g, m, m < count ? 2 : 3));
      // With theme 2 ahead, or tied (t = the last card's theme 3 wins ties).
      const int32_t themeCount = count * 2 > members ? count : members - count;
      EXPECT_EQ(deck->ThemeCode, count * 2 > members ? 2 : 3) << members << "/" << count;
      EXPECT_EQ(deck->ThemeLevel, Reference::ThemeLevel(members, themeCount)) << members << "/" << count;
      EXPECT_EQ(deck->ThemeMemberCountBonusValue, Reference::MemberBonus(themeCount, 300)) << members << "/" << count;
      for (int32_t m = 0; m < members; ++m)
        EXPECT_EQ(deck->CardItemList[m]->ThemeLevel(),
                  Reference::CardThemeLevel(members, m < count ? count : members - count))
            << members << "/" << count << "/" << m;
    }
  }
}

TEST_F(DeckTest, MemberCountBonusOfThreeHundred) {
  SetBonusEverywhere(300);
  struct Row {
    int16_t group;
    int32_t cards;
    int32_t bonus;
  } rows[] = {{8, 1, 0}, {8, 3, 0}, {8, 4, 3}, {8, 5, 6}, {8, 13, 30}, {8, 20, 30}, {7, 13, 30}};
  for (const Row& r : rows) {
    GroupPtr deck = Deck(r.group);
    for (int32_t m = 0; m < r.cards; ++m) deck->EquipCard(Card(r.group, m, 1));
    EXPECT_EQ(deck->GradeBonusValue, 300);
    EXPECT_EQ(deck->ThemeMemberCountBonusValue, r.bonus) << r.group << "/" << r.cards;
  }
}

TEST_F(DeckTest, DeckGradeRowsBoundsLaterRowsAndNoMatch) {
  struct Row {
    const char* table;
    std::vector<G> grades;  // equipped in this order into the 2-member group
    int16_t grade;
  } rows[] = {
      {cardtest::kGradeRows, {G::C}, -1},                          // one slot empty
      {cardtest::kGradeRows, {G::C, G::B}, 0},                     // 1.5: C's maximum, not B's minimum
      {cardtest::kGradeRows, {G::B, G::B}, 1},
      {cardtest::kGradeRows, {G::R, G::S}, 3},                     // 4.5: S's maximum, R's minimum
      {cardtest::kGradeRows, {G::R, G::R}, 4},                     // maximum -1 is open
      {R"([{"code":0,"gradeValue":1,"minGradeValue":-1,"maxGradeValue":3},)"
       R"({"code":1,"gradeValue":2,"minGradeValue":1,"maxGradeValue":3},{"code":2,"gradeValue":3}])",
       {G::B, G::B}, 1},                                           // the later of two matching rows
      {R"([{"code":0,"gradeValue":1,"minGradeValue":-1,"maxGradeValue":1.5},)"
       R"({"code":1,"gradeValue":2,"minGradeValue":3,"maxGradeValue":-1}])",
       {G::C, G::C, G::B, G::B}, 0},                               // no match keeps the previous code
  };
  for (const Row& r : rows) {
    Storage<int16_t, CardGradeBonusData>::Close();
    cardtest::GradeBonus(r.table);
    GroupPtr deck = Deck(2);
    int32_t slot = 0;
    for (G grade : r.grades) deck->EquipCard(Card(2, slot++ % 2, 1, grade));
    EXPECT_EQ(deck->GradeCode, r.grade) << r.table << " " << r.grades.size();
  }
  // A deck with an empty slot reads the no-grade keys, theme level + 0.
  Storage<int16_t, CardGradeBonusData>::Close();
  cardtest::GradeBonus(cardtest::kGradeRows);
  InventoryControl::SetGradeThemeBonus(1, 111);
  InventoryControl::SetGradeThemeBonus(5, 555);  // C at theme level 1
  GroupPtr deck = Deck(4);  // three members
  deck->EquipCard(Card(4, 0, 1));
  deck->EquipCard(Card(4, 1, 1));
  EXPECT_EQ(deck->GradeCode, -1);
  EXPECT_EQ(deck->ThemeLevel, 2);
  InventoryControl::SetGradeThemeBonus(2, 222);
  deck->EquipCard(Card(4, 1, 1));  // a recompute
  EXPECT_EQ(deck->GradeBonusValue, 222);
}

TEST_F(DeckTest, ThemeTiesGoToTheCardJustPlaced) {
  GroupPtr deck = Deck(1);  // A 2, B 2, C 1 after a B card
  for (auto [member, theme] : {std::pair{0, 1}, {1, 1}, {2, 3}, {3, 2}, {4, 2}}) deck->EquipCard(Card(1, member, theme));
  EXPECT_EQ(deck->ThemeCode, 2);
  deck = Deck(1);  // A 3, C 2 after a C card
  for (auto [member, theme] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 3}}) deck->EquipCard(Card(1, member, theme));
  EXPECT_EQ(deck->ThemeCode, 1);
}

TEST_F(DeckTest, EquipReplacesAMembersCardAndUnequipNotifiesOnlyWhenAsked) {
  GroupPtr deck = Deck(1);
  CardPtr first = Card(1, 0, 1, G::C, 1);
  CardPtr second = Card(1, 0, 2, G::C, 2);
  deck->EquipCard(first);
  deck->EquipCard(Card(1, 1, 1, G::C, 3));
  ASSERT_EQ(first->ThemeLevel(), 1);
  BusLog bus;
  deck->EquipCard(second);
  EXPECT_EQ(bus.heard, (std::vector<std::string>{"equip"}));
  EXPECT_FALSE(first->IsEquip());
  EXPECT_EQ(first->ThemeLevel(), 0);
  EXPECT_TRUE(second->IsEquip());
  EXPECT_EQ(deck->CardItemList[0], second);

  deck->EquipCard(Card(4, 0, 1));  // an artist outside the group
  deck->EquipCard(std::make_shared<InventoryControl::CardItem>(Owned(9, 999, G::C, 1)));  // no catalogue entry
  EXPECT_EQ(bus.heard.size(), 1u);
  EXPECT_EQ(deck->CardItemList[0], second);

  deck->UnequipCard(second, false);
  EXPECT_EQ(deck->CardItemList[0], nullptr);
  EXPECT_FALSE(second->IsEquip());
  EXPECT_EQ(deck->GradeCode, -1);
  EXPECT_EQ(bus.heard.size(), 1u);
  deck->UnequipCard(deck->CardItemList[1], true);
  EXPECT_EQ(bus.heard, (std::vector<std::string>{"equip", "unequip"}));
  EXPECT_EQ(deck->ThemeCode, -1);
}

TEST_F(DeckTest, TheRehearsalDeckFillsItsSlotsOnlyInARehearsalWithTheSpecialDeck) {
  // Group 2's member 0 gets a second rehearsal card, coded after the first.
  Storage<int16_t, CardData>::Close();
  cardtest::Cards(R"([{"code":2001,"theme":1,"groupID":2,"artistID":200},)"
                  R"({"code":2011,"theme":1,"groupID":2,"artistID":201},)"
                  R"({"code":2002,"theme":1,"groupID":2,"artistID":200}])");
  CardControl::Open();
  GroupPtr plain = InventoryControl::CreateRehearsalCard(2);
  EXPECT_EQ(plain->CardItemList[0], nullptr);  // standard play: nothing equipped

  GameControl::SetSelectedRehearsal(GameControl::Rehearsal::REHEARSAL);
  GameControl::SetSelectedRehearsalDeck(GameControl::RehearsalDeck::SPECIAL);
  GroupPtr deck = InventoryControl::CreateRehearsalCard(2);
  ASSERT_NE(deck->CardItemList[0], nullptr);
  EXPECT_EQ(deck->CardItemList[0]->CardID(), 2002);  // the later card of the member
  EXPECT_EQ(deck->CardItemList[1]->CardID(), 2011);
  for (const CardPtr& card : deck->CardItemList) {
    EXPECT_EQ(card->Grade(), G::R);
    EXPECT_EQ(card->Level(), 50);
    EXPECT_EQ(card->Score(), 150);
    EXPECT_EQ(card->Energy(), 140);
    EXPECT_FALSE(card->IsEquip());
  }
  EXPECT_EQ(deck->GradeCode, 4);
  EXPECT_EQ(deck->ThemeLevel, 3);
}

TEST_F(DeckTest, DisplayedWhileTheWindowHoldsAndOnlyWithMembers) {
  Storage<int16_t, GroupData>::Close();
  const std::string now = std::to_string(cardtest::kNow);
  cardtest::Groups(R"([{"code":1,"equipableSlot":5,"displayStartAt":)" + std::to_string(cardtest::kNow - 5000) +
                   R"(},{"code":2,"equipableSlot":2,"displayEndAt":)" + std::to_string(cardtest::kNow + 4999) +
                   R"(},{"code":3,"equipableSlot":1},{"code":50,"equipableSlot":3}])");
  GroupControl::Open();
  const DateTime at = TimeControl::CurrentTime();
  EXPECT_TRUE(Deck(1)->IsDisplayed(at));   // the start, moved 5 s later, is now: included
  EXPECT_FALSE(Deck(2)->IsDisplayed(at));  // the end, moved 5 s earlier, has passed
  EXPECT_TRUE(Deck(3)->IsDisplayed(at));
  EXPECT_FALSE(Deck(50)->IsDisplayed(at));  // no members
  EXPECT_FALSE(Deck(77)->IsDisplayed(at));  // not in the catalogue: no slots either
  EXPECT_TRUE(Deck(77)->CardItemList.empty());
}

}  // namespace
}  // namespace gn
