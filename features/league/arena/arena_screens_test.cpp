// The arena's screens drawn headless over fixture tables: the entry popup
// with the player's last result, fees and gifts; the final ranking with the
// player first (the effect and the five-second hold) and its scroll to the
// player's row; the help's five tabs with the reward rows; the reward flow
// ending through its callback; and the choice of an arena or standard play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "data/asset/records/catalogue_records.h"
#include "data/extra_resource_control.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_join_assist.h"
#include "features/league/arena/arena_join_popups.h"
#include "features/league/arena/arena_ranking_popups.h"
#include "features/league/arena/arena_reward_assist.h"
#include "features/league/arena/arena_test_support.h"
#include "features/league/league_control.h"
#include "features/league/league_ranking_row.h"
#include "features/reward/provide_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using arenatest::kHour;
using arenatest::kNow;

// Gives each test a headless 852 x 480 screen, the popup templates, the texts and a clock set to
// kNow. As a member, engine_ exists before SetUp creates the first game object and is still there
// while TearDown closes the popups. The controls hold static state, so whatever a test sets in
// them has to be undone in TearDown or by the test itself.
class ArenaScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resets come first so that no screen size or device of an earlier test carries over. The
    // templates must be registered before a test opens a popup by its resource name.
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(852, 480);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(852, 480));
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterArenaTemplates();
    arenatest::OpenTexts();
    TimeControl::Reset();
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
  }
  void TearDown() override {
    Popup::CloseAll(true);
    Popup::Purge();
    // Both flows outlast the test. Close drops a callback unrun, while the next Open would run it
    // through Finish, after the test's locals it refers to are gone.
    ArenaRewardAssist::Close();
    ArenaRewardInfoAssist::Close();
    arenatest::CloseTables();
    ExtraResourceControl::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    ArenaControl::SetLastLeagueWeekly(std::nullopt, 0, 0);
    ArenaControl::SetArenaAverageScore({});
    Client::SetUserObjectID(-1);
    LeagueControl::SetLeagueClass(LeagueWeeklyClass::CLASS_B1);
    UserControl::Close();
    TimeControl::Reset();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  // Compares the pixels as they are now, so frames must have run since the last change for it to
  // be in the picture. The reference is found from this source file's path and the given name.
  void Expect(const char* name) {
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
  // Looks from the newest popup down and stops at the first one that is open. If that one is not a
  // T the result is null, even with a T beneath it, so a hit proves both the type and the top
  // position. Top of Popup itself is null only when nothing is open.
  template <class T>
  static T* Top() {
    const auto opened = Popup::Opened();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if ((*it)->IsOpened()) return dynamic_cast<T*>(*it);
    return nullptr;
  }
  static RankingItemParams Row(int32_t rank, const std::string& name, int64_t score,
                               RankingItemParams::TYPE type = RankingItemParams::TYPE::None) {
    RankingItemParams row;
    row.rank = rank;
    row.nickname = name;
    row.score = score;
    row.type = type;
    return row;
  }
  // A finished arena's ranking: the player at `myRank`, `others` rows below
  // the top three.
  static std::shared_ptr<ArenaRankingPopup::Params> Ranking(int32_t myRank, int32_t others) {
    // Places count from 0, so myRank 1 is the second player. The rows are built in place order
    // without gaps, which is why slotIndex can equal myRank here. Scores fall by 41,000 a row:
    // 3,200,000, then 3,159,000, then 3,118,000.
    auto p = std::make_shared<ArenaRankingPopup::Params>();
    p->title = "MASTER ARENA";
    p->btnOkText = "OK";
    p->myRank = myRank;
    p->slotIndex = myRank;
    for (int32_t i = 0; i < 3 + others; ++i) {
      const bool me = i == myRank;
      // Every name but the player's carries bold tags, which the ranking test expects to be
      // missing from the drawn text.
      RankingItemParams row = Row(i, me ? "Me" : "player <b>" + std::to_string(i + 1) + "</b>", 3200000 - 41000 * i,
                                  me ? RankingItemParams::TYPE::My : RankingItemParams::TYPE::None);
      (i < 3 ? p->topRankingParams : p->rankingItemParams).push_back(row);
    }
    return p;
  }
  engine::ManualEngine engine_{1000};
};

TEST_F(ArenaScreensTest, TheEntryPopupShowsTheLastResultFeesAndGifts) {
  TableType<int16_t, ExtraResourceData> icons("ExtraResourceData", [](const ExtraResourceData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":600,"url":"diamond.png"},{"code":601,"url":"coin.png"},{"code":700,"url":"gift1.png"},)"
      R"({"code":701,"url":"gift2.png"}])",
      icons));
  ExtraResourceControl::Open();
  arenatest::OpenArenas(arenatest::RunningArena(kNow));
  UserControl::Open(test::PlayerInDisplayLanguage());
  LeagueControl::SetLeagueClass(LeagueWeeklyClass::CLASS_M3);
  ArenaControl::SetLastLeagueWeekly(LeagueWeeklyClass::CLASS_M3, 2874500, 7);
  ArenaJoinAssist::OpenArenaJoinPopup([](bool, int32_t, std::optional<ArenaWeeklyClass>) {});
  engine_.RunFrames(3);
  auto* pop = Top<ArenaJoinPopup>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->TitleString(), "MASTER ARENA");
  // The last result shows its rank as given, 7 as "Place 7", whereas the ranking rows count from 0
  // and show 4 as "5".
  EXPECT_EQ(pop->myResultView->rankText->text(), "Place 7");
  EXPECT_EQ(pop->myResultView->leagueTrophy->label->text(), "Master 3");
  EXPECT_EQ(pop->myResultView->scoreText->text(), "Score 2,874,500");
  EXPECT_EQ(pop->arenaJoinConditionView->joinCostItem2->label->text(), "30");
  EXPECT_TRUE(pop->arenaJoinConditionView->joinGiftPlusObj->activeSelf());
  Expect("arena_join_popup.png");

  // The help steps over the popup and gives it back when it closes.
  pop->OnClickHelpButton();
  engine_.RunFrames(3);
  auto* help = Top<ArenaHelpPopup>();
  ASSERT_NE(help, nullptr);
  help->OnX();
  engine_.RunFrames(3);
  // The same pointer as before: the entry popup was kept beneath the help, not built again.
  EXPECT_EQ(Top<ArenaJoinPopup>(), pop);
  // Closing the popup by its X ran the closing callback, and that ended the help flow through
  // Finish.
  EXPECT_FALSE(ArenaRewardInfoAssist::IsOpened());
}

// Place 0 is the first place, the one that brings the effect and hides the X button for kTopHold
// seconds.
TEST_F(ArenaScreensTest, TheRankingWithThePlayerFirstHoldsItsButtonsForFiveSeconds) {
  ASSERT_NE(ViewControl::OpenPopup(ArenaRankingPopup::kResource, Ranking(0, 7)), nullptr);
  engine_.RunFrames(3);
  auto* pop = Top<ArenaRankingPopup>();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->rankedTopEffect->activeSelf());
  EXPECT_FALSE(pop->BtnXVisible());
  EXPECT_EQ(pop->topRankingItems[0]->GetParam()->type, RankingItemParams::TYPE::My);
  // The parameters gave this row the type None; the popup itself turns it into Promote, while the
  // player's own row above stays My.
  EXPECT_EQ(pop->topRankingItems[1]->GetParam()->type, RankingItemParams::TYPE::Promote);
  EXPECT_EQ(pop->rankingItems[1]->nickname->text().find("<b>"), std::string::npos) << "shown as plain text";
  Expect("arena_ranking_popup.png");
  // One frame counts as a millisecond here: 3 + 4900 = 4903 frames fall short of the five-second
  // hold, and 200 more make 5103, which is past it.
  engine_.RunFrames(4900);
  EXPECT_FALSE(pop->BtnXVisible());
  engine_.RunFrames(200);
  EXPECT_TRUE(pop->BtnXVisible());
  EXPECT_TRUE(pop->BtnCancelEnable());

  Popup::CloseAll(true);
  // The same list with the player second: no effect, and the X button is there after the first
  // three frames.
  ASSERT_NE(ViewControl::OpenPopup(ArenaRankingPopup::kResource, Ranking(1, 7)), nullptr);
  engine_.RunFrames(3);
  pop = Top<ArenaRankingPopup>();
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->rankedTopEffect->activeSelf());
  EXPECT_TRUE(pop->BtnXVisible());
}

TEST_F(ArenaScreensTest, TheContentsShrinkByARowPerMissingRowAndScrollToThePlayer) {
  ASSERT_NE(ViewControl::OpenPopup(ArenaRankingPopup::kResource, Ranking(1, 20)), nullptr);
  engine_.RunFrames(3);
  // Twenty rows below the top three match createRankingCount, so this is the height with no row
  // missing.
  const float full = Top<ArenaRankingPopup>()->ContentsFrameHeight();
  Popup::CloseAll(true);
  ASSERT_NE(ViewControl::OpenPopup(ArenaRankingPopup::kResource, Ranking(1, 7)), nullptr);
  engine_.RunFrames(3);
  auto* pop = Top<ArenaRankingPopup>();
  // 20 - 7 = 13 missing rows at kRowHeight 95 make 1235.
  EXPECT_FLOAT_EQ(full - pop->ContentsFrameHeight(), 1235);
  // Rows beyond the given count stay in the list and are only switched off, so index 7 can be read
  // although just seven rows are shown.
  EXPECT_FALSE(pop->rankingItems[7]->gameObject()->activeSelf());

  // Row 5 of the other group's third row: y = 2 x 95 + (-y0 - H / 2) + 47.5.
  EXPECT_FLOAT_EQ(ArenaRankingPopup::JumpY(2, -295, 440, 2195, 440), 190 + 295 - 220 + 47.5f);
  // Unclamped this would be 0 - 220 + 47.5 = -172.5.
  EXPECT_FLOAT_EQ(ArenaRankingPopup::JumpY(0, 0, 440, 2195, 440), 0) << "clamped at the top";
  // Unclamped this would be 3800 + 295 - 220 + 47.5 = 3922.5; the scroll range ends at 2195 - 440
  // = 1755.
  EXPECT_FLOAT_EQ(ArenaRankingPopup::JumpY(40, -295, 440, 2195, 440), 2195 - 440) << "clamped at the end";
  ArenaRankingPopup* shown = nullptr;
  // Slot 2 is the last row of the top group, slot 5 the third row of the other one, so both
  // branches of the jump are taken. The popup is opened afresh for each pair with the player at
  // place 1, so the position found must come from the explicit jump.
  for (const auto& [myRank, slot] : {std::pair{2, 2}, std::pair{5, 5}}) {
    Popup::CloseAll(true);
    ASSERT_NE(ViewControl::OpenPopup(ArenaRankingPopup::kResource, Ranking(1, 20)), nullptr);
    engine_.RunFrames(3);
    shown = Top<ArenaRankingPopup>();
    shown->JumpToDataIndex(myRank, slot);
    const bool top = myRank < 3;
    const float y0 = (top ? shown->topRankingItemGrie : shown->rankingItemGrid)->localPosition().y;
    const auto* parent = dynamic_cast<const engine::RectTransform*>(shown->contentsFrame->parent());
    // The expected value comes from JumpY itself with the live layout, so this checks the choice
    // of group, index and heights; the formula is checked by the fixed numbers above.
    EXPECT_FLOAT_EQ(shown->ContentsFrameY(),
                    ArenaRankingPopup::JumpY(top ? slot : slot - 3, y0, parent->rect().height,
                                             shown->ContentsFrameHeight(), shown->scrollView->rect().height))
        << myRank;
  }
}

TEST_F(ArenaScreensTest, RewardRowsShowAMedalOnlyForASinglePlaceAmongTheFirstThree) {
  // A grade range starts at 0 and leaves out its upper end: 0 to 1 is the first place and 2 to 3
  // the third. Code 2 is a single place but the fourth, code 3 spans two places and code 4 gives
  // no upper end, so these three show their text.
  arenatest::OpenRewards(
      R"([{"code":0,"gradeMin":0,"gradeMax":1,"rewardValue":3000},{"code":1,"gradeMin":2,"gradeMax":3,"rewardValue":1000},)"
      R"({"code":2,"gradeMin":3,"gradeMax":4,"rankingLocale":30101,"rewardValue":500},)"
      R"({"code":3,"gradeMin":1,"gradeMax":3,"rankingLocale":30101,"rewardValue":800},)"
      R"({"code":4,"gradeMin":10,"rankingLocale":30102,"rewardValue":100}])");
  // No arena row is loaded here, so GetParams logs that and leaves the help texts empty, yet the
  // reward rows are still built. The empty callback is allowed, as Finish tests it before calling.
  ArenaRewardInfoAssist::Open({});
  engine_.RunFrames(3);
  auto* help = Top<ArenaHelpPopup>();
  ASSERT_NE(help, nullptr);
  const struct {
    const char* row;
    int32_t medal;  // -1: the text
    const char* quantity;
  } cases[] = {{"0", 0, "x 3,000"}, {"1", 2, "x 1,000"}, {"2", -1, "x 500"}, {"3", -1, "x 800"}, {"4", -1, "x 100"}};
  // The rows share a parent with originListItem and carry their index as their name, so they can
  // be found by "0" to "4".
  engine::Transform* list = help->itemType1.originListItem->transform()->parent();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    engine::Transform* row = list->Find(c.row);
    ASSERT_NE(row, nullptr);
    auto* item = row->gameObject()->GetComponent<ArenaRewardInfoItem>();
    EXPECT_EQ(item->img->gameObject()->activeSelf(), c.medal >= 0);
    EXPECT_EQ(item->tx->gameObject()->activeSelf(), c.medal < 0);
    if (c.medal >= 0) {
      // The medal is picked by the range's lower end: 0 takes the first sprite and 2 the third.
      EXPECT_EQ(item->img->sprite(), item->sc[static_cast<size_t>(c.medal)]);
    }
    EXPECT_EQ(item->quantity->text(), c.quantity);
  }
}

TEST_F(ArenaScreensTest, TheHelpsFiveTabs) {
  arenatest::OpenArenas(arenatest::RunningArena(kNow));
  arenatest::OpenRewards(
      R"([{"code":0,"gradeMin":0,"gradeMax":1,"rewardValue":3000},{"code":1,"gradeMin":1,"gradeMax":2,"rewardValue":2000},)"
      R"({"code":2,"gradeMin":2,"gradeMax":3,"rewardValue":1000},)"
      R"({"code":3,"gradeMin":3,"gradeMax":10,"rankingLocale":30101,"rewardValue":500},)"
      R"({"code":4,"gradeMin":10,"rankingLocale":30102,"rewardValue":100}])");
  // The key must be the number of CLASS_M3, the class GetParams asks for; under another key the
  // tab would show the text for a missing average.
  ArenaControl::SetArenaAverageScore({{14, 2650000}});
  bool closed = false;
  ArenaRewardInfoAssist::Open([&] { closed = true; });
  engine_.RunFrames(3);
  auto* help = Top<ArenaHelpPopup>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->itemType1.scoreContentText->text(), "2,650,000");
  EXPECT_EQ(help->itemType1.joinTitleText->text(), "Who may enter MASTER ARENA");
  Expect("arena_help_tab0.png");
  // The first entry only keeps the index equal to the tab number; the loop starts at 1.
  const char* contents[] = {"", "The arena runs for two days; entry closes 30 minutes before its end.",
                            "Enter once and pay the fee once.", "Up to eight songs count toward your arena score.",
                            "Places 1 to 3 get medals; the rest by range."};
  for (int32_t tab = 1; tab < 5; ++tab) {
    help->OnClickTabButton(tab);
    engine_.RunFrames(2);
    EXPECT_EQ(help->CurrentTab(), static_cast<ArenaHelpPopup::TabType>(tab));
    EXPECT_TRUE(help->tabButtons[static_cast<size_t>(tab)].selected->activeSelf());
    EXPECT_FALSE(help->tabButtons[0].selected->activeSelf());
    // Tabs 1 to 3 share the one text of itemType2, so each check also proves that the previous
    // tab's content was replaced. Tab 4 has its own layout with an icon.
    engine::Text* text = tab < 4 ? help->itemType2.contentText.get() : help->itemType3.contentText.get();
    EXPECT_EQ(text->text(), contents[tab]);
    // The joined name is a temporary that lives until Expect returns, so the pointer stays valid
    // throughout the call.
    Expect(("arena_help_tab" + std::to_string(tab) + ".png").c_str());
  }
  // Back to the first tab: its rows are built once.
  help->OnClickTabButton(0);
  engine_.RunFrames(2);
  // There are five reward rows and five children, so originListItem is itself one of the rows.
  // Building them again on the way back would raise the count.
  EXPECT_EQ(help->itemType1.originListItem->transform()->parent()->childCount(), 5u);
  help->OnX();
  engine_.RunFrames(2);
  EXPECT_TRUE(closed);
}

TEST_F(ArenaScreensTest, TheHelpWithoutAnArenaRowLogsAndShowsNoTexts) {
  // Called directly, without a popup or a flow. Only the texts are loaded, so the tab names are
  // filled in while all that comes from the arena and reward tables is empty or 0.
  auto p = ArenaRewardInfoAssist::GetParams();
  EXPECT_EQ(p->tab1_joinContent, "");
  EXPECT_EQ(p->tab1_scoreContent, "Being counted");
  EXPECT_EQ(p->itemCount, 0);
  EXPECT_EQ(p->tabNames, (std::vector<std::string>{"Overview", "Basics", "Entry", "Play", "Rewards"}));
}

TEST_F(ArenaScreensTest, TheRewardFlowEndsThroughItsCallback) {
  // No arena reward is ever asked: the flow ends at once.
  int calls = 0;
  ArenaRewardAssist::Open([&] { ++calls; });
  engine_.RunFrames(2);
  // The failed answer goes through Finish, which must call back exactly once and leave the flow
  // closed.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ArenaRewardAssist::IsOpened());
  EXPECT_EQ(Top<Popup>(), nullptr);

  // A reward with no grants and a score of 0 ends at the first click. The
  // player (p4, place 4 from 0) sorts last of the rows after the top three.
  Player me = test::PlayerInDisplayLanguage();
  // The id that row 4 gets in the loop below, so that this row is the player's own.
  me.objectID = 104;
  me.nickname = "p4";
  UserControl::Open(me);
  Client::SetUserObjectID(104);
  auto model = std::make_shared<ArenaLeagueReward>();
  model->myRank = 4;
  for (int i = 0; i < 6; ++i) {
    ArenaLeagueReward::Ranking row;
    row.objectID = 100 + i;
    row.nickname = "p" + std::to_string(i);
    // With 0 points p4 falls behind p5 and its 995, so it is shown at index 5, row 2 of the other
    // group, although its place stays 4.
    row.totalScore = i == 4 ? 0 : 1000 - i;
    (i < 3 ? model->rankingTop3 : model->ranking).push_back(row);
  }
  const auto reward = std::make_shared<const ArenaControl::Reward>(model);
  // Called without Open, so there is no callback to wait for; the click only has to clear the
  // flow.
  ArenaRewardAssist::OpenRankingPopup(reward);
  engine_.RunFrames(3);
  auto* pop = Top<ArenaRankingPopup>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->TitleString(), "MASTER ARENA");
  EXPECT_TRUE(pop->topRankingItems[2]->gameObject()->activeSelf());
  EXPECT_TRUE(pop->rankingItems[2]->gameObject()->activeSelf());
  EXPECT_FALSE(pop->rankingItems[3]->gameObject()->activeSelf());
  EXPECT_EQ(pop->rankingItems[2]->GetParam()->type, RankingItemParams::TYPE::My);
  EXPECT_EQ(pop->rankingItems[2]->rankText->text(), "5") << "the player's row carries its place";
  // The click reaches OnClickedItem, which finds an empty ProvideList and a score of 0 and
  // therefore finishes without opening the provide popup.
  pop->OnClick(pop->btnOk.gameObject.get());
  engine_.RunFrames(3);
  EXPECT_EQ(Top<Popup>(), nullptr) << "nothing to take: no reward popup";
  EXPECT_TRUE(ProvideControl::Grants().empty());
}

TEST_F(ArenaScreensTest, TheMusicChoiceSetsTheLeagueModeUntilAnythingButOk) {
  using L = GameControl::LEAGUE_TYPE;
  auto open = [this] {
    auto p = std::make_shared<ArenaSelectMusicPopup::Params>();
    p->title = "Play";
    p->btnOkText = "OK";
    p->btnCancelText = "Cancel";
    p->buttonNames = {"Arena", "Standard"};
    // An ASSERT needs a function that returns void, so the lambda uses EXPECT and each caller
    // asserts on the returned pointer.
    EXPECT_NE(ViewControl::OpenPopup(ArenaSelectMusicPopup::kResource, p), nullptr);
    engine_.RunFrames(3);
    return Top<ArenaSelectMusicPopup>();
  };
  // Set to Arena beforehand, so that finding Weekly below proves that opening the popup set it
  // back.
  GameControl::SetLeagueModeSelect(L::Arena);
  ArenaSelectMusicPopup* pop = open();
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->BtnOkEnable());
  EXPECT_EQ(GameControl::LeagueModeSelect(), L::Weekly);
  EXPECT_EQ(pop->selectButton[1].title[0]->text(), "Standard");
  // Goes to the second button and back to the first, so a choice must also be undone when the
  // other one is taken: the mode, the type and both highlights are checked after each pick.
  const struct {
    size_t button;
    L mode;
    ArenaSelectMusicPopup::TYPE type;
  } picks[] = {{0, L::Arena, ArenaSelectMusicPopup::TYPE::ARENA},
               {1, L::Weekly, ArenaSelectMusicPopup::TYPE::STANDARD},
               {0, L::Arena, ArenaSelectMusicPopup::TYPE::ARENA}};
  for (const auto& pick : picks) {
    pop->OnSelect(pop->selectButton[pick.button].button.get());
    EXPECT_TRUE(pop->BtnOkEnable());
    EXPECT_EQ(GameControl::LeagueModeSelect(), pick.mode);
    EXPECT_EQ(pop->SelectType(), pick.type);
    EXPECT_TRUE(pop->selectButton[pick.button].selected->activeSelf());
    EXPECT_FALSE(pop->selectButton[1 - pick.button].selected->activeSelf());
  }
  pop->OnClick(pop->btnCancel.gameObject.get());
  EXPECT_EQ(GameControl::LeagueModeSelect(), L::Weekly) << "any click but OK goes back to the weekly league";
  engine_.RunFrames(3);
  pop = open();
  ASSERT_NE(pop, nullptr);
  pop->OnSelect(pop->selectButton[0].button.get());
  // Only OK keeps the mode just picked; the same pick followed by Cancel above went back to
  // Weekly.
  pop->OnClick(pop->btnOk.gameObject.get());
  EXPECT_EQ(GameControl::LeagueModeSelect(), L::Arena);
  // TearDown does not touch the league mode, so it is put back here to keep Arena from reaching
  // the next test.
  GameControl::SetLeagueModeSelect(L::Weekly);
}

}  // namespace
}  // namespace gn
