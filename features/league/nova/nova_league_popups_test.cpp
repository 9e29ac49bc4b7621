// The nova league's reward rows and popups: the range texts and medals, the
// value slots, the table popup's height by row count, the fee popup's
// currency, and the reward table's rows read from the master data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/log/logger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/league/glintnova_league_reward_control.h"
#include "features/league/league_templates.h"
#include "features/league/nova/nova_league_popups.h"
#include "features/league/nova/nova_league_reward_assist.h"

namespace gn {
namespace {

// The grade minimum is exclusive and the maximum inclusive: bounds 3 and 10 cover places 4 to 10,
// so the text starts at the minimum plus one. Percentage bounds are printed as stored, and the
// cases reach them with both grades at zero. Equal bounds collapse to one number, with no added
// one: 7 and 7 give "7".
TEST(NovaRewardRows, RangeTexts) {
  struct Case {
    int32_t gradeMin, gradeMax, rangeMin, rangeMax;
    // An absent value differs from an empty string: it means that no text is produced for the row
    // at all.
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {3, 10, 0, 0, "4<size=18> ~ </size>10"},
      {7, 7, 0, 0, "7"},
      {0, 0, 1, 10, "1<size=18>% ~ </size>10<size=18>%</size>"},
      {0, 0, 10, 10, "10%"},
      {0, 0, 5, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    RewardItems::Params p;
    p.rankGradeMin = c.gradeMin;
    p.rankGradeMax = c.gradeMax;
    p.rankRangeMin = c.rangeMin;
    p.rankRangeMax = c.rangeMax;
    EXPECT_EQ(RewardItems::RankText(p), c.text) << c.gradeMin << " " << c.gradeMax << " " << c.rangeMin;
  }
  // Zero gives an empty text rather than "X 0", which is what lets a slot show its icon alone.
  EXPECT_EQ(RewardItems::ValueText(0), "");
  EXPECT_EQ(RewardItems::ValueText(12345), "X 12,345");
}

// Five rows are the neutral size. Seven rows give 620 + 2 * 96 = 812 and three give 620 - 2 * 96 =
// 428, so a short table goes below the default height instead of stopping there.
TEST(NovaRewardRows, HeightGrowsAndShrinksByOnePitchPerRow) {
  EXPECT_FLOAT_EQ(NovaLeagueRewardPopup::ContentsHeight(620, 96, 7), 620 + 2 * 96);
  EXPECT_FLOAT_EQ(NovaLeagueRewardPopup::ContentsHeight(620, 96, 3), 620 - 2 * 96);
  EXPECT_FLOAT_EQ(NovaLeagueRewardPopup::ContentsHeight(620, 96, 5), 620);
}

// Gives each test its own engine and popup templates. The popups, the storage and the reward
// control are reached through static calls, so they outlive a fixture object and have to be closed
// by hand between tests.
class NovaPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(1000);
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterLeagueTemplates();
    // The string table holds one row, the reward popup's title 21700031, with an English text and
    // an empty Korean one. The other codes that the popups ask for have no row here.
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
        "#,,,,,,,,\n,21700031,,Nova rewards,,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  }
  // Popups are closed and purged while the engine still exists, so the engine goes last. The
  // control closes before the storage, the reverse of the order in OpenTable.
  void TearDown() override {
    Popup::CloseAll(true);
    Popup::Purge();
    GlintnovaLeagueRewardControl::Close();
    Storage<int16_t, VintreStageRewardData>::Close();
    engine_.reset();
  }
  // Loads the JSON rows into the storage first and opens the control on it afterwards. A failed
  // load returns from this helper before the control is opened.
  static void OpenTable(const std::string& json) {
    TableType<int16_t, VintreStageRewardData> t("VintreStageRewardData",
                                                 [](const VintreStageRewardData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(json, t));
    GlintnovaLeagueRewardControl::Open();
  }
  // The table popup opened with one row (no table rows): that row's view.
  RewardItems* OneRow() {
    OpenTable("[]");
    auto p = std::make_shared<NovaLeagueRewardPopup::Params>();
    // The row count comes from the params, not from the table, so one row exists although the
    // table is empty. No createItemCallback is set, which leaves the row unfilled until the test
    // calls Refresh itself.
    p->itemCount = 1;
    auto* popup = dynamic_cast<NovaLeagueRewardPopup*>(ViewControl::OpenPopup(NovaLeagueRewardPopup::kResource, p));
    if (popup == nullptr) return nullptr;
    engine_->RunFrames(3);
    // The view sits on a child named "RewardItems", the same path by which the assist's FillRow
    // finds it; renaming that child breaks both.
    return popup->items[0]->transform()->Find("RewardItems")->gameObject()->GetComponent<RewardItems>();
  }
  std::unique_ptr<engine::ManualEngine> engine_;
};

// Runs the whole path from master data through the assist to the row views, then closes with OK
// and checks the caller's answer.
TEST_F(NovaPopupTest, TheTableShowsOneRowPerCodeWithMedalsForTheTopThree) {
  std::string rows = "[";
  for (int i = 0; i < 7; ++i) {
    // The first three rows cover one place each: 0 to 1, 1 to 2, 2 to 3. Later rows cover two: i =
    // 4 gives a minimum of 3 + 1 * 2 = 5 and a maximum of 7, shown as places 6 to 7. Each minimum
    // equals the previous maximum, so the ranges join without a gap.
    const int gmin = i < 3 ? i : 3 + (i - 3) * 2, gmax = i < 3 ? i + 1 : gmin + 2;
    // The value of rewardItem is itself JSON held in a string, hence the escaped quotes. It lists
    // one item, so slot 0 is in use and slot 1 must be hidden.
    rows += std::string(i ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"gradeMin":)" +
            std::to_string(gmin) + R"(,"gradeMax":)" + std::to_string(gmax) +
            R"(,"rewardItem":"[{\"id\":1,\"quantity\":2,\"enable\":true}]","rewardName1":)" + std::to_string(i * 100) +
            "}";
  }
  OpenTable(rows + "]");
  // Left empty so that a callback that never came can be told from one that came with false.
  std::optional<bool> closed;
  NovaLeagueRewardAssist::Open([&](bool ok) { closed = ok; });
  engine_->RunFrames(3);
  // The assist's Open returns nothing, so the popup is looked up among the opened ones.
  NovaLeagueRewardPopup* popup = nullptr;
  for (Popup* p : Popup::Opened())
    if (auto* r = dynamic_cast<NovaLeagueRewardPopup*>(p)) popup = r;
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->items.size(), 7u);
  // The scrolled list grows by two pitches; the frame keeps its size.
  EXPECT_FLOAT_EQ(popup->listContents->GetComponent<engine::RectTransform>()->sizeDelta().y,
                  popup->defaultContentsHeight + 2 * popup->itemInterval.y);
  auto row = [&](size_t i) {
    return popup->items[i]->transform()->Find("RewardItems")->gameObject()->GetComponent<RewardItems>();
  };
  // Medals are indexed from zero: row 1 has bounds 1 and 2, which is second place, and shows medal
  // 1.
  EXPECT_EQ(row(1)->ShownMedal(), 1) << "the second place's medal";
  EXPECT_FALSE(row(1)->rankOther->activeSelf());
  // Row 4 starts at place 6, past the medals, so the index stays at -1 and the range text is used.
  EXPECT_EQ(row(4)->ShownMedal(), -1);
  EXPECT_EQ(row(4)->rankText->text(), "6<size=18> ~ </size>7");
  EXPECT_TRUE(row(4)->IsDone()) << "an absent icon answers at once";
  EXPECT_FALSE(row(4)->rewardItem[1]->activeSelf()) << "slots past the item count are hidden";
  popup->OnOk();
  engine_->RunFrames(3);
  EXPECT_EQ(closed, std::optional<bool>(true));
}

// Slot 0 has no value text, so its text width is 0 and CentredX puts the icon at 0. Slot 1 shows
// "X 1,500", and the icon moves left by half of that text's width.
TEST_F(NovaPopupTest, AValueOfZeroShowsTheIconAloneCentred) {
  RewardItems* items = OneRow();
  ASSERT_NE(items, nullptr);
  RewardItems::Params row;
  row.rankGradeMax = 5;
  row.rankGradeMin = 4;
  row.itemCount = 2;
  // Null paths leave nothing to download; the OnIconLoaded calls below supply the answers and the
  // picture size by hand. At 48 by 48 the pictures fit the 56 by 56 bound.
  row.rewardIconPath = {nullptr, nullptr};
  row.rewardValue = {0, 1500};
  items->Refresh(row);
  items->OnIconLoaded(0, true, {48, 48});
  items->OnIconLoaded(1, true, {48, 48});
  EXPECT_TRUE(items->rewardIcons[0]->gameObject()->activeSelf());
  EXPECT_FALSE(items->rewardValues[0]->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(items->rewardIcons[0]->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0);
  EXPECT_EQ(items->rewardValues[1]->text(), "X 1,500");
  EXPECT_LT(items->rewardIcons[1]->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0);
}

// A reward picture larger than its slot is scaled down into it with its
// proportions kept, so that it covers neither the place nor its neighbours;
// one that fits keeps its own size.
TEST(NovaRewardRows, IconsFitTheirSlotKeepingTheirProportions) {
  const struct {
    engine::Vector2 picture, shown;
  } cases[] = {
      {{512, 512}, {56, 56}},  // a full-size square picture
      {{560, 200}, {56, 20}},  // wide: bound by its width
      {{100, 400}, {14, 56}},  // tall: bound by its height
      {{40, 30}, {40, 30}},    // fits: its own size, not enlarged
      {{0, 0}, {56, 56}},      // no size known: the slot's
  };
  for (const auto& c : cases) {
    // The expected sizes follow from the smaller of the two ratios, capped at 1. For 560 by 200
    // these are 0.1 and 0.28, and 0.1 gives 56 by 20; for 100 by 400 they are 0.56 and 0.14, and
    // 0.14 gives 14 by 56.
    const engine::Vector2 shown = RewardItems::FitIcon(c.picture, {56, 56});
    EXPECT_FLOAT_EQ(shown.x, c.shown.x) << c.picture.x << "x" << c.picture.y;
    EXPECT_FLOAT_EQ(shown.y, c.shown.y) << c.picture.x << "x" << c.picture.y;
  }
}

TEST_F(NovaPopupTest, ALoadedIconTakesItsSizeWithinItsSlot) {
  RewardItems* items = OneRow();
  ASSERT_NE(items, nullptr);
  RewardItems::Params row;
  row.rankGradeMax = 1;
  row.itemCount = 1;
  row.rewardIconPath = {nullptr};
  row.rewardValue = {300};
  items->Refresh(row);
  // Twice as wide as high, so the width decides: 512 by 256 scaled by 56 / 512 gives 56 by 28. The
  // checks compare with the row's own bound and the 2 to 1 proportion, so they still hold if the
  // bound changes.
  items->OnIconLoaded(0, true, {512, 256});
  const engine::Vector2 size = items->rewardIcons[0]->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta();
  EXPECT_LE(size.x, items->rewardIconBound.x);
  EXPECT_LE(size.y, items->rewardIconBound.y);
  EXPECT_FLOAT_EQ(size.x / size.y, 2.0f);
}

TEST_F(NovaPopupTest, TheFeeShowsRhythmPointsForType3AndDiamondsOtherwise) {
  // Type 3 selects sprite 1. Type 4 is tried beside 1 to show that diamonds are the fallback for
  // other values and not tied to one type.
  for (int32_t type : {3, 1, 4}) {
    auto p = std::make_shared<NovaLeagueFeePlayPopup::Params>();
    p->PaymentCat = type;
    p->price = 30;
    auto* popup = dynamic_cast<NovaLeagueFeePlayPopup*>(ViewControl::OpenPopup(NovaLeagueFeePlayPopup::kResource, p));
    ASSERT_NE(popup, nullptr);
    engine_->RunFrames(2);
    EXPECT_EQ(popup->cashTypeImage->sprite(), popup->cashTypeSprites[type == 3 ? 1 : 0]) << type;
    EXPECT_EQ(popup->priceText->text(), "30");
    // Closes this round's popup before the next type opens its own.
    Popup::CloseAll(true);
    engine_->RunFrames(2);
  }
}

TEST_F(NovaPopupTest, RewardRowsReadTheirItemsIconsAndValues) {
  std::vector<std::string> warnings;
  // Must be added before OpenTable, because the warning comes while the rows are read. It holds a
  // reference to the local vector, so it is removed again right after the load.
  const auto id = engine::Logger::AddListener([&](const std::string& text, const std::string&, engine::LogType t) {
    if (t == engine::LogType::Warning) warnings.push_back(text);
  });
  // Three kinds of row: a readable item list, a text that is not JSON, and no rewardItem at all.
  OpenTable(R"([{"code":0,"rewardItem":"[{\"id\":1},{\"id\":2},{\"id\":3}]","rewardName2":40,"rewardName5":7},)"
            R"({"code":1,"rewardItem":"not json"},{"code":2}])");
  engine::Logger::RemoveListener(id);
  const auto* row = GlintnovaLeagueRewardControl::Find(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetItemCount(), 3);
  // Value slots count from zero while the columns count from one, so slot 1 reads rewardName2 and
  // slot 4 reads rewardName5. Slot 4 answers although the row has three items: the item count does
  // not limit it. An absent column and an index outside the slots both give 0.
  EXPECT_EQ(row->GetRewardValue(1), 40);
  EXPECT_EQ(row->GetRewardValue(4), 7);
  EXPECT_EQ(row->GetRewardValue(0), 0);
  EXPECT_EQ(row->GetRewardValue(5), 0);
  EXPECT_EQ(row->GetRewardValue(-1), 0);
  EXPECT_EQ(row->GetIconPath(0), nullptr) << "no extra resources are open";
  // Both rows stay in the control with no items. A missing list counts as empty without a warning;
  // the unreadable one accounts for the single warning.
  EXPECT_EQ(GlintnovaLeagueRewardControl::Find(1)->GetItemCount(), 0);
  EXPECT_EQ(GlintnovaLeagueRewardControl::Find(2)->GetItemCount(), 0);
  EXPECT_EQ(warnings.size(), 1u) << "one warning for the unreadable row";
}

}  // namespace
}  // namespace gn
