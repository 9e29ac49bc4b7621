// The weekly league's reward table popup over the league tests' world: the
// total tab's rows, the tier tabs' rows and columns with the player's place,
// the tab switches, and the single caller of the table.

#include "features/league/league_reward_info_assist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/league/league_class_view.h"
#include "features/league/league_templates.h"
#include "features/league/league_test_support.h"

namespace gn {
namespace {

using Assist = LeagueRewardInfoAssist;
using ItemType = WeeklyRewardItems::ItemType;
using leaguetest::kMe;

constexpr int16_t kG1 = 6, kG2 = 7, kG3 = 8;

// Class rows with bonus lines: class 14 "+20%", class 13 a single "+",
// class 12 none, every other "+5%".
std::string ClassesWithBonus() {
  std::string out = "[";
  for (int32_t c = 0; c < 15; ++c) {
    const int32_t rate = c == 14 ? 9001 : c == 13 ? 9002 : c == 12 ? 0 : 9003;
    out += std::string(c ? "," : "") + R"({"code":)" + std::to_string(c) + R"(,"className":)" +
           std::to_string(10600216 + c) + R"(,"classColor":"FFD700FF","promote":3,"degrade":3,"rateLocale":)" +
           std::to_string(rate) + "}";
  }
  return out + "]";
}

std::string Texts() {
  std::string out = R"([{"code":9001,"enUS":"+20%"},{"code":9002,"enUS":"+"},{"code":9003,"enUS":"+5%"})";
  for (int32_t c = 0; c < 15; ++c)
    out += R"(,{"code":)" + std::to_string(10600216 + c) + R"(,"enUS":"Class )" + std::to_string(c) + "\"}";
  for (int32_t t = 0; t < 5; ++t)
    out += R"(,{"code":)" + std::to_string(10600232 + t) + R"(,"enUS":"Tier )" + std::to_string(t) + "\"}";
  return out + "]";
}

class RewardInfoTest : public leaguetest::LeagueWorld {
 protected:
  void SetUp() override {
    LeagueWorld::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterLeagueTemplates();
    cardtest::Locales(Texts());
    leaguetest::OpenClasses(ClassesWithBonus());
    // The base row of every class, then the place rows: 10 per class, but
    // 10, 12 and 11 in the Gold tier; kinds in turn 2, 4, 6, 4833.
    std::vector<std::shared_ptr<LeagueWeeklyRewardData>> rows;
    int16_t code = 1001;
    auto add = [&](int16_t rowCode, int32_t leagueClass, int32_t grade, int32_t itemType, int32_t quantity) {
      auto row = std::make_shared<LeagueWeeklyRewardData>();
      row->code = rowCode;
      row->leagueClass = static_cast<LeagueWeeklyClass>(leagueClass);
      row->grade = grade;
      row->itemType = itemType;
      row->quantity = quantity;
      row->paymentCategory = PaymentCategory::FREE_DIAMOND;
      rows.push_back(row);
    };
    for (int32_t c = 0; c < 15; ++c) add(static_cast<int16_t>(c), c, 0, 2, 100 * (c + 1));
    const int32_t kinds[4] = {2, 4, 6, 4833};
    for (int32_t c = 0; c < 15; ++c) {
      const int32_t places = c == kG1 ? 10 : c == kG2 ? 12 : c == kG3 ? 11 : 10;
      for (int32_t g = 0; g < places; ++g) add(code++, c, g, kinds[g % 4], 1000 * (c + 1) + 10 * (12 - g));
    }
    Storage<int16_t, LeagueWeeklyRewardData>::Open(rows, [](const LeagueWeeklyRewardData& v) { return v.code; });
    LeagueWeeklyRewardControl::Open();
    // The player first in a G2 group; last week's averages 1,000,000 + class.
    LeagueWeeklyInfo week = Week(static_cast<LeagueWeeklyClass>(kG2), {Row(kMe, {{101, 900000}}, 5)});
    for (int32_t c = 0; c < 15; ++c) week.lastWeekAverage[static_cast<size_t>(c)] = 1000000 + c;
    LeagueControl::Open(week);
  }
  void TearDown() override {
    Assist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LeagueWorld::TearDown();
  }
  static LeagueRewardInfoPopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* pop = dynamic_cast<LeagueRewardInfoPopup*>(p); pop && pop->IsOpened()) return pop;
    return nullptr;
  }
  static std::vector<WeeklyRewardItems*> ShownRows(ItemType type) {
    std::vector<WeeklyRewardItems*> out;
    for (const auto& row : Assist::Items(type))
      if (row && row->gameObject()->activeSelf()) out.push_back(row.get());
    return out;
  }
  static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? std::string(t->text()) : "?"; }
  static bool On(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  static bool On(const engine::Ref<engine::Image>& o) { return o && o->gameObject()->activeSelf(); }
  LeagueRewardInfoPopup* OpenTable() {
    Assist::Open([this](bool ok) {
      ++calls_;
      lastOk_ = ok;
    });
    engine_->RunFrames(2);
    return Shown();
  }
  int calls_ = 0;
  bool lastOk_ = false;
};

TEST_F(RewardInfoTest, TheTotalTabListsEveryClassFromTheHighestWithThePlayersClassSelected) {
  LeagueRewardInfoPopup* pop = OpenTable();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(Assist::CurrentTabType(), Assist::TabType::Total);
  EXPECT_EQ(Assist::MaxDetailItemCount(), 12);
  EXPECT_TRUE(pop->IsListShown(0));
  EXPECT_FALSE(pop->IsListShown(1));
  EXPECT_EQ(TextOf(pop->tabButtons[3].title[1]), "Tier 2");
  EXPECT_FALSE(pop->originItem[0]->gameObject()->activeSelf());
  EXPECT_FALSE(pop->originItem[1]->gameObject()->activeSelf());

  const auto rows = ShownRows(ItemType::Total);
  ASSERT_EQ(rows.size(), 15u);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t c = 14 - static_cast<int32_t>(i);
    SCOPED_TRACE(c);
    const auto& t = rows[i]->totalInfo;
    EXPECT_EQ(rows[i]->gameObject()->name(), std::to_string(i));
    EXPECT_EQ(rows[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
    EXPECT_EQ(TextOf(t.leagueName), "Class " + std::to_string(c));
    EXPECT_EQ(TextOf(t.averageText), "1,000,0" + std::string(c < 10 ? "0" : "") + std::to_string(c));
    EXPECT_EQ(t.classImage->sprite(), LeagueTrophySprites()[static_cast<size_t>(c)]);
    EXPECT_EQ(t.light1->sprite(), LeagueLightSprites()[static_cast<size_t>(c / 3)]);
    EXPECT_EQ(On(t.selectedObj), c == kG2);
    // "+20%" and "+5%" earn the icon; a single "+" and no line do not.
    EXPECT_EQ(On(t.bonusIcon), c != 13 && c != 12);
  }
  // Fifteen rows of 60 with 14 gaps of 6, from the top.
  const engine::RectTransform* content = pop->GetScrollContent(0);
  EXPECT_FLOAT_EQ(content->sizeDelta().y, 15 * 60 + 14 * 6);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(RewardInfoTest, TierTabsShowTheLongestClassListAndThePlayersPlace) {
  LeagueRewardInfoPopup* pop = OpenTable();
  ASSERT_NE(pop, nullptr);
  pop->OnClickTabButton(static_cast<int32_t>(Assist::TabType::Gold));
  EXPECT_TRUE(pop->IsListShown(1));
  EXPECT_FALSE(pop->IsListShown(0));
  EXPECT_TRUE(On(pop->tabButtons[3].selected));
  EXPECT_FALSE(On(pop->tabButtons[0].selected));
  EXPECT_EQ(TextOf(pop->detailInnerHeadText[1]), "Class 7");
  EXPECT_EQ(pop->detailInnerHeadImage[2]->sprite(), LeagueTrophySprites()[kG3]);

  auto rows = ShownRows(ItemType::Detail);
  ASSERT_EQ(rows.size(), 12u);
  // Place 1 of G2 is the player's: only the middle column of the first row.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t col = 0; col < 3; ++col)
      EXPECT_EQ(On(rows[r]->detailInfo.items[col].selectedObj), r == 0 && col == 1) << r << "/" << col;
  // Places 1 to 3 show their icon; place 4 on the number.
  const auto& first = rows[0]->detailInfo.items[1];
  EXPECT_TRUE(On(first.rankIcon));
  EXPECT_EQ(TextOf(first.rankText), "");
  EXPECT_TRUE(On(first.rewardObjs[0]));  // kind 2
  // First place shows what the week's end pays it: the class's summed
  // reward, its base row (800) with the grade-0 row above code 1000 (8,120),
  // not the base row alone.
  EXPECT_EQ(TextOf(first.rewardQuantity), "X 8,920");
  EXPECT_EQ(TextOf(rows[1]->detailInfo.items[1].rewardQuantity), "X 8,110");
  const auto& fourth = rows[3]->detailInfo.items[1];
  EXPECT_FALSE(On(fourth.rankIcon));
  EXPECT_EQ(TextOf(fourth.rankText), "4");
  EXPECT_TRUE(On(fourth.rewardObjs[3]));  // kind 4833
  // Row 12: only G2 has a place 12; G1 and G3 stay empty, without a reward object.
  for (size_t col : {size_t{0}, size_t{2}}) {
    const auto& empty = rows[11]->detailInfo.items[col];
    for (const auto& o : empty.rewardObjs) EXPECT_FALSE(On(o));
    EXPECT_EQ(TextOf(empty.rewardQuantity), "X 0");
  }
  EXPECT_TRUE(On(rows[11]->detailInfo.items[1].rewardObjs[3]));
  EXPECT_FLOAT_EQ(pop->GetScrollContent(1)->sizeDelta().y, 12 * 60 + 11 * 6);

  // Silver shows ten rows, back on Gold twelve again.
  pop->OnClickTabButton(static_cast<int32_t>(Assist::TabType::Silver));
  EXPECT_EQ(ShownRows(ItemType::Detail).size(), 10u);
  EXPECT_EQ(TextOf(pop->detailInnerHeadText[0]), "Class 3");
  for (const auto* row : ShownRows(ItemType::Detail))
    for (const auto& col : row->detailInfo.items) EXPECT_FALSE(On(col.selectedObj));
  pop->OnClickTabButton(static_cast<int32_t>(Assist::TabType::Gold));
  EXPECT_EQ(ShownRows(ItemType::Detail).size(), 12u);

  // Back on the total tab the total list shows again.
  pop->OnClickTabButton(0);
  EXPECT_TRUE(pop->IsListShown(0));
  EXPECT_EQ(ShownRows(ItemType::Total).size(), 15u);
}

TEST_F(RewardInfoTest, ClickingTheTabShownRefillsNothing) {
  LeagueRewardInfoPopup* pop = OpenTable();
  ASSERT_NE(pop, nullptr);
  const int32_t fills = Assist::ListFills();
  pop->OnClickTabButton(0);
  EXPECT_EQ(Assist::ListFills(), fills);
  pop->OnClickTabButton(2);
  EXPECT_EQ(Assist::ListFills(), fills + 1);
  pop->OnClickTabButton(2);
  EXPECT_EQ(Assist::ListFills(), fills + 1);
}

TEST_F(RewardInfoTest, RowParametersForMissingTableRowsStayEmpty) {
  // A class without a base row: empty parameters, which a total row ignores.
  const auto none = Assist::GetItemParams(ItemType::Total, 15, -1);
  EXPECT_FALSE(none.totalInfo);
  EXPECT_FALSE(none.detailInfo);
  // A place only one class of the tier has.
  const auto place = Assist::GetItemParams(ItemType::Detail, kG3, 11);
  ASSERT_TRUE(place.detailInfo);
  EXPECT_EQ(place.detailInfo->rewardQuantity[0], 0);
  EXPECT_EQ(place.detailInfo->rewardTypeIndex[0], 0);
  EXPECT_EQ(place.detailInfo->rewardTypeIndex[1], 4833);
  EXPECT_EQ(place.detailInfo->leagueClass[1], kG3);  // the class asked for
  // A tier row without a place.
  const auto noPlace = Assist::GetItemParams(ItemType::Detail, kG2, -1);
  EXPECT_EQ(noPlace.infoType, ItemType::Detail);
  EXPECT_FALSE(noPlace.detailInfo);

  struct Case {
    const char* text;
    bool icon;
  };
  for (const Case& c : {Case{"", false}, Case{"+", false}, Case{"보", false}, Case{"+5", true}, Case{"보너스", true}})
    EXPECT_EQ(WeeklyRewardItems::HasBonus(c.text), c.icon) << c.text;
}

TEST_F(RewardInfoTest, EachOpeningCallsItsCallerOnce) {
  LeagueRewardInfoPopup* pop = OpenTable();
  ASSERT_NE(pop, nullptr);
  // A second opening: the first caller hears false, before the new table.
  int second = 0;
  bool secondOk = false;
  Assist::Open([&](bool ok) {
    ++second;
    secondOk = ok;
  });
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(lastOk_);
  engine_->RunFrames(2);
  pop = Shown();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(ShownRows(ItemType::Total).size(), 15u);
  pop->OnOk();
  engine_->RunFrames(3);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(secondOk);
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(Assist::IsOpened());
  EXPECT_TRUE(Assist::Items(ItemType::Total).empty());

  // Opened again (the popup reused), X closes it not OK.
  calls_ = 0;
  pop = OpenTable();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(ShownRows(ItemType::Total).size(), 15u);
  pop->OnX();
  engine_->RunFrames(3);
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(lastOk_);
}

}  // namespace
}  // namespace gn
