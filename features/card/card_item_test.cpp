// Owned cards and the card rules: derived values, maxima and tiers, image
// lists, the text form, and the configuration step of the constants.

#include "features/card/card_item.h"

#include "features/card/card_test_support.h"

namespace gn {
namespace {

using cardtest::CardWorld;
using cardtest::Owned;
using G = CardGrade;
using Item = InventoryControl::CardItem;

// Needs nothing beyond the base fixture: the tests on it call static functions of InventoryControl
// and create no card.
class CardRulesTest : public CardWorld {};

// With the default constants a score counts from 101. Score 111 is 11 after the offset, so it is
// the first place of tier 2, while 110 is 10 and still the last place of tier 1. A multiple of ten
// has place 10, not 0, and score 100 has no offset of 0 but the marker -1, with tier 0.
TEST_F(CardRulesTest, RCardTiersWithTheDefaults) {
  struct Row {
    int32_t score, scoreRCard, tier, place;
  } rows[] = {{100, -1, 0, -1}, {101, 1, 1, 1}, {110, 10, 1, 10}, {111, 11, 2, 1}, {199, 99, 10, 9}};
  for (const Row& r : rows) {
    EXPECT_EQ(InventoryControl::ScoreRCard(r.score), r.scoreRCard) << r.score;
    EXPECT_EQ(InventoryControl::ScoreRCardTier(r.score), r.tier) << r.score;
    EXPECT_EQ(InventoryControl::ModRCardTierValue(InventoryControl::ScoreRCard(r.score)), r.place) << r.score;
  }
  // The float forms must follow the same rule as the integer ones. Exact comparison works here
  // because small whole numbers have exact float values.
  EXPECT_EQ(InventoryControl::ScoreRCard(100.0f), -1.0f);
  EXPECT_EQ(InventoryControl::ModRCardTierValue(InventoryControl::ScoreRCard(111.0f)), 1.0f);
  EXPECT_EQ(InventoryControl::ModRCardTierValue(-5), -5);  // the remainder keeps the dividend's sign
  // Levels are cut into the same tens as scores but need no offset: level 10 closes tier 1, 11
  // opens tier 2 and 99 falls in tier 10.
  for (auto [level, tier] : {std::pair{1, 1}, {10, 1}, {11, 2}, {99, 10}})
    EXPECT_EQ(InventoryControl::LevelRCardTier(level), tier) << level;
}

// Runs three states in order: the defaults, a configuration applied while the control is already
// open, and the control after Close. Each step builds on the one before, so they can't be
// reordered.
TEST_F(CardRulesTest, ConfigurationReplacesTheConstantsAndATierWidthOfZeroGivesZero) {
  InventoryControl::ApplyConfig();  // no configuration at all
  InventoryControl::Open();
  // Keys 0 to 23 are the whole valid range; key 24 is tried further down as the first one outside
  // it.
  for (int16_t k = 0; k < 24; ++k) EXPECT_EQ(InventoryControl::GetGradeThemeBonus(k), 0) << k;
  EXPECT_EQ(InventoryControl::ThemeAbilityValues(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(InventoryControl::ExtraThemeBonus(), "[0,0,0,1,2,3,4,5,6,7,8,9,10]");
  EXPECT_EQ(InventoryControl::MaxCardLevel(), 5);

  // Only some constants get a row, which shows that rows are applied one by one: the ability
  // values become 0, 4, 0, with just the middle one replaced.
  cardtest::Config(R"([{"code":10101,"integerValue":7},{"code":10903,"integerValue":0},)"
                   R"({"code":15924,"integerValue":300},{"code":15802,"integerValue":4},)"
                   R"({"code":19004,"integerValue":80},{"code":38,"stringValue":"[5]"}])");
  InventoryControl::ApplyConfig();
  EXPECT_EQ(InventoryControl::MaxCardLevel(), 7);
  EXPECT_EQ(InventoryControl::Intensify_Percent_4(), 80);
  EXPECT_EQ(InventoryControl::GetGradeThemeBonus(23), 300);
  // One past the last key gives 0, just as a key without a bonus does, so a caller can't tell the
  // two apart.
  EXPECT_EQ(InventoryControl::GetGradeThemeBonus(24), 0);
  EXPECT_EQ(InventoryControl::ThemeAbilityValues(), (std::vector<int32_t>{0, 4, 0}));
  EXPECT_EQ(InventoryControl::ExtraThemeBonus(), "[5]");
  // An integer division or remainder by a width of 0 is undefined, so tier, place and level tier
  // each have to come out as 0 here.
  EXPECT_EQ(InventoryControl::ScoreRCardTier(150), 0);
  EXPECT_EQ(InventoryControl::ModRCardTierValue(5), 0);
  EXPECT_EQ(InventoryControl::LevelRCardTier(50), 0);
  InventoryControl::Close();
  EXPECT_EQ(InventoryControl::GetGradeThemeBonus(23), 0);  // closed
}

// Supplies a small catalogue with deliberate gaps: grades without rows, a theme whose type doesn't
// exist, and a material card. Several expectations below depend on what is absent, so adding a row
// can break them.
class CardItemTest : public CardWorld {
 protected:
  // The base set-up comes first, and OpenCatalogue last, once all tables are written.
  void SetUp() override {
    CardWorld::SetUp();
    // Only codes 0 and 4 have rows, which the tests reach through grades C and R. Grade B has none
    // in either table.
    cardtest::GradeBonus(R"([{"code":0,"gradeValue":1},{"code":4,"gradeValue":5}])");
    cardtest::SellPrices(R"([{"code":0,"price":50},{"code":4,"price":3000}])");
    cardtest::Balance(R"([{"code":69,"maxScore":150,"maxEnergy":140},{"code":4,"maxScore":9}])");
    // Type 12 has image keys for C and R alone. Theme 2 points to type 99, which has no row, so
    // card 101 has a theme but no theme type.
    cardtest::ThemeTypes(R"([{"code":12,"gradeC":["c0","c1","c2"],"gradeR":["r0","r1","r2"],"backgroundImage":"bg",)"
                         R"("backgroundAnimation":["f0","f1"],"animationCount":2}])");
    cardtest::Themes(R"([{"code":1,"themeTypeCode":12,"nameImageSmall":"t1s","nameImageLarge":"t1l"},)"
                     R"({"code":2,"themeTypeCode":99}])");
    cardtest::Artists(R"([{"code":50,"group":5,"orderIndex":0,"nameImage":"n50","emptyImageLarge":"e50"},)"
                      R"({"code":51,"group":5,"orderIndex":1}])");
    cardtest::Groups(R"([{"code":5,"equipableSlot":2}])");
    cardtest::Cards(R"([{"code":100,"theme":1,"groupID":5,"artistID":50,"cardImageSmall":"s100","cardImageLarge":"l100"},)"
                    R"({"code":101,"theme":2,"groupID":5,"artistID":51,"cardImageSmall":"s101"},)"
                    R"({"code":102,"material":1,"theme":1,"groupID":5,"artistID":50}])");
    OpenCatalogue();
  }
};

TEST_F(CardItemTest, DerivedValuesMaximaAndTheItemMadeFromADefinition) {
  // An item made straight from a definition belongs to no account, hence object ID 0 and neither
  // equipped nor locked. At level 50 its balance row is 50 + 19 = 69, the row with maxScore 150.
  Item r50(CardControl::FindShared(100), G::R, 50);
  EXPECT_EQ(r50.IntensifyCode(), 69);
  EXPECT_EQ(r50.ObjectID(), 0);
  EXPECT_EQ(r50.StatSummary(), 0);
  EXPECT_FALSE(r50.IsEquip());
  EXPECT_FALSE(r50.IsLock());
  EXPECT_EQ(r50.CardGradeBonusValue(), 5.0f);
  EXPECT_EQ(r50.SellPrice(), 3000);
  EXPECT_EQ(r50.FindBalanceData()->maxScore, 150);  // R level n is row n + 19

  // The top level depends on the grade: 5 is the maximum for S and B but not for R, which goes on
  // to 99. Reflection starts at grade A.
  struct Row {
    G grade;
    int16_t level;
    bool max, reflection, r;
  } rows[] = {{G::R, 99, true, true, true},   {G::S, 5, true, true, false}, {G::R, 5, false, true, true},
              {G::A, 1, false, true, false}, {G::B, 5, true, false, false}, {G::C, 4, false, false, false}};
  for (const Row& row : rows) {
    Item item(Owned(1, 100, row.grade, row.level));
    EXPECT_EQ(item.IsMaxLevel(), row.max) << static_cast<int>(row.grade) << row.level;
    EXPECT_EQ(item.IsReflection(), row.reflection) << static_cast<int>(row.grade);
    EXPECT_EQ(item.IsRCard(), row.r) << static_cast<int>(row.grade);
  }

  // A grade without grade-bonus or sell row gives 0; SetAccount recomputes.
  Item item(Owned(9, 100, G::B, 3));
  EXPECT_EQ(item.CardGradeBonusValue(), 0.0f);
  EXPECT_EQ(item.SellPrice(), 0);
  // Changes a copy of the raw card and hands it back whole, so every derived value has to follow:
  // C at level 5 reads balance row 4 and sells for 50.
  gn::Card next = item.Raw;
  next.grade = G::C;
  next.level = 5;
  next.score = 12;
  item.SetAccount(next);
  EXPECT_EQ(item.IntensifyCode(), 4);
  EXPECT_EQ(item.SellPrice(), 50);
  EXPECT_EQ(item.Score(), 12);
  EXPECT_EQ(item.FindBalanceData()->maxScore, 9);
  EXPECT_EQ(item.ToString(),
            "[CardItem: ObjectID=9, CardID=100, Energy=0, Score=12, Grade=C, Level=5, ThemeLevel=0]");
}

TEST_F(CardItemTest, ImageListsOfAThemedCardAMaterialCardAndACardWithoutThemeType) {
  // Reduces each path to its file name, so the expected lists don't depend on the folders. The
  // vectors are compared in order, which makes the order of the images part of the test.
  auto files = [](const InventoryControl::PathList& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(File(p));
    return out;
  };
  InventoryControl::PathList large, small;
  Item themed(Owned(1, 100, G::R, 3));
  themed.ExtractLargeImagePath(large);
  // The grade picks the "r" in 12_r_l, and the last two names are the background frames, one for
  // each of the type's two animation keys.
  EXPECT_EQ(files(large), (std::vector<std::string>{"100_l.i.bytes", "50.i.bytes", "50_l.i.bytes", "1_s.i.bytes",
                                                    "12.i.bytes", "12_r_l.i.bytes", "12_0.i.bytes", "12_1.i.bytes"}));
  themed.ExtractSmallImagePath(small);
  EXPECT_EQ(files(small), (std::vector<std::string>{"100_s.i.bytes", "12_r_s.i.bytes"}));

  InventoryControl::PathList none;
  // Card 102 has a valid theme and artist, so it's the material flag alone that keeps the list
  // empty.
  Item(Owned(2, 102, G::C, 1)).ExtractLargeImagePath(none);
  EXPECT_TRUE(none.empty());
  InventoryControl::PathList onlySmall;
  Item(Owned(3, 101, G::C, 1)).ExtractSmallImagePath(onlySmall);  // its theme type is unknown
  // The card's own image is still listed; only the part that needs the theme type drops out.
  EXPECT_EQ(files(onlySmall), (std::vector<std::string>{"101_s.i.bytes"}));

  // A code missing from the catalogue: no entry, no paths, neutral values.
  Item unknown(Owned(4, 777, G::C, 1));
  EXPECT_EQ(unknown.Card(), nullptr);
  EXPECT_FALSE(unknown.IsMaterialCard());
  InventoryControl::PathList nothing;
  unknown.ExtractLargeImagePath(nothing);
  unknown.ExtractSmallImagePath(nothing);
  EXPECT_TRUE(nothing.empty());
}

TEST_F(CardItemTest, FramePathsOfTheOwnedCardsThemeTypesWithoutDuplicates) {
  // Cards 1 and 2 share one theme type, card 3 has an unknown type and card 4 an unknown code, so
  // four owned cards lead to the frames of type 12 alone, each listed once.
  OwnedCards({Owned(1, 100, G::C, 1), Owned(2, 100, G::R, 9), Owned(3, 101, G::C, 1), Owned(4, 777, G::C, 1)});
  InventoryControl::Open();
  std::vector<std::string> files;
  for (const auto& p : InventoryControl::FramePath()) files.push_back(File(p));
  // Large then small of each grade; B, A and S have no keys in this type.
  EXPECT_EQ(files, (std::vector<std::string>{"12c_l.i.bytes", "12_c_s.i.bytes", "12_r_l.i.bytes", "12_r_s.i.bytes"}));
  EXPECT_EQ(InventoryControl::CardMapCount(), 4);  // the unknown code counts too
}

}  // namespace
}  // namespace gn
