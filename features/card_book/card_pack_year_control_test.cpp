// The yearly-pack catalogue: each pack's theme list and icon paths read once
// at opening, the icon of a pack size, and the first pack of a kind.

#include "features/card_book/card_pack_year_control.h"

#include <gtest/gtest.h>

#include <string>

#include "data/extra_resource_control.h"
#include "features/card/card_test_support.h"

namespace gn {
namespace {

// Opens the extra resources and a catalogue of six packs anew for each test, with rows picked to
// cover the different ways an icon is chosen and a theme list is read.
class CardPackYearControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string extras = "[";
    // The text starts as "[", so a size above 1 means an earlier row exists and a comma is due.
    for (int code : {800, 801, 802, 900})
      extras += std::string(extras.size() > 1 ? "," : "") + R"({"code":)" + std::to_string(code) +
                R"(,"url":"icon/)" + std::to_string(code) + R"(.png"})";
    cardtest::OpenTable<int16_t, ExtraResourceData>(extras + "]", cardtest::Code, "ExtraResourceData");
    // Pack entries resolve their icon codes as they are built, so the resources must be open
    // before the packs.
    ExtraResourceControl::Open();
    // 18 is a yearly kind, 1 a plain premium one; 19 comes twice, 7 first.
    cardtest::OpenTable<int32_t, CardPackYearData>(
        R"([{"code":7,"name":"1","category":19,"themeList":"[3,4]","selectedCode":["800","801","802"]},)"
        R"({"code":8,"name":"2","category":19,"themeList":"","selectedCode":["900"]},)"
        R"({"code":9,"name":"3","category":18,"themeList":"[]","selectedCode":["802"]},)"
        R"({"code":10,"name":"4","category":1,"selectedCode":["800","801","802"]},)"
        R"({"code":11,"name":"5","category":20,"themeList":"[x","selectedCode":["0","801"]},)"
        R"({"code":12,"name":"6","category":21,"selectedCode":[]}])",
        [](const CardPackYearData& d) { return d.code32; }, "CardPackYearData");
    CardPackYearControl::Open();
  }
  // One test has already closed the control itself, so Close also runs here on a closed one.
  void TearDown() override {
    CardPackYearControl::Close();
    Storage<int32_t, CardPackYearData>::Close();
    ExtraResourceControl::Close();
    Storage<int16_t, ExtraResourceData>::Close();
  }
  // Paths are shared pointers, so the tests compare identity: an entry must hold the very object
  // that FindPath hands out.
  static CardPackYearEntry::PathPtr Icon(int16_t code) { return ExtraResourceControl::FindPath(code); }
};

// Pack 11 lists "0" then "801": 5 cards read slot 0, which is null, and 10 read slot 1, so a null
// entry must keep its place. Pack 10 has three icons but is not of a yearly kind, so 30 still
// reads slot 0.
TEST_F(CardPackYearControlTest, TheIconOfAPackSizeFollowsTheKindAndTheList) {
  struct Case {
    const char* why;
    int32_t pack, count;
    int16_t icon;  // 0: none
  };
  const Case cases[] = {
      {"yearly, 5 cards: the first", 7, 5, 800},
      {"yearly, 10 cards: the second", 7, 10, 801},
      {"yearly, 30 cards: the third", 7, 30, 802},
      {"yearly, any other size: the first", 7, 7, 800},
      {"one icon: the first for 30", 8, 30, 900},
      {"one icon: the first for 10", 8, 10, 900},
      {"not a yearly kind: the first for 30", 10, 30, 800},
      {"an entry 0 is no icon", 11, 5, 0},
      {"the second entry after a 0", 11, 10, 801},
      {"no icons", 12, 30, 0},
  };
  for (const Case& c : cases) {
    const CardPackYearEntry* pack = CardPackYearControl::Find(c.pack);
    ASSERT_NE(pack, nullptr) << c.why;
    EXPECT_EQ(pack->GetIconPath(c.count), c.icon ? Icon(c.icon) : nullptr) << c.why;
  }
}

TEST_F(CardPackYearControlTest, ThemeListsAndTheFirstPackOfAKind) {
  EXPECT_EQ(CardPackYearControl::Find(7)->ThemeList(), (std::vector<int16_t>{3, 4}));
  // Four ways to an empty list: pack 8 has an empty text, 9 an empty array, 10 no such field and
  // 11 broken JSON.
  for (int32_t code : {8, 9, 10, 11}) EXPECT_TRUE(CardPackYearControl::Find(code)->ThemeList().empty()) << code;
  EXPECT_EQ(CardPackYearControl::Find(7)->Name(), "1");
  // Kind 19: pack 7 comes first in the catalogue and answers, though pack 8 has a 30 icon too.
  EXPECT_EQ(CardPackYearControl::FindCategoryIconPath(PaymentCategory::CARD_PACK_YEAR_2016, 10), Icon(801));
  // Pack 9 has a single icon, so slot 2 for 30 cards is out of range and slot 0 answers with 802.
  EXPECT_EQ(CardPackYearControl::FindCategoryIconPath(PaymentCategory::CARD_PACK_YEAR_2015, 30), Icon(802));
  EXPECT_EQ(CardPackYearControl::FindCategoryIconPath(PaymentCategory::CARD_PACK_YEAR_2030, 5), nullptr) << "no pack";
  CardPackYearControl::Close();
  EXPECT_EQ(CardPackYearControl::Find(7), nullptr);
  EXPECT_EQ(CardPackYearControl::FindCategoryIconPath(PaymentCategory::CARD_PACK_YEAR_2016, 10), nullptr) << "closed";
}

}  // namespace
}  // namespace gn
