// The league popups drawn headless: the finished week's ranking with its
// promotion markers, a gift naming its giver, and the nova reward table.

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
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/league/glintnova_league_reward_control.h"
#include "features/league/headphone_popups.h"
#include "features/league/league_result_popups.h"
#include "features/league/league_ranking_row.h"
#include "features/league/league_templates.h"
#include "features/league/ranking_item_params.h"
#include "features/league/nova/nova_league_reward_assist.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// Each test gets a fresh engine, screen and headless device, because these are global and would
// carry over into the next test. Templates are registered in SetUp since the popups and rows are
// built from them.
class LeaguePopupScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    // The same size as the device below, so screen coordinates line up with the pixels read back.
    engine::Screen::SetSize(852, 480);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(852, 480));
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterLeagueTemplates();
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  }
  // Popups are closed and purged while the render pipeline still exists. The reward table opened
  // by the nova test is closed here too, so a failed assertion there cannot leave it loaded.
  void TearDown() override {
    Popup::CloseAll(true);
    Popup::Purge();
    GlintnovaLeagueRewardControl::Close();
    Storage<int16_t, VintreStageRewardData>::Close();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  // Compares whatever was drawn last, so the caller has to run frames first. The reference is
  // located from this source file's path and the given name.
  void Expect(const char* name) {
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
  engine::ManualEngine engine_{1000};
};

// Samples the same empty strip of the score's box without and then with a long nickname; any
// changed pixel means the name was drawn over the score.
TEST_F(LeaguePopupScreenshotTest, ALongNicknameIsCutAtItsBoxAndLeavesTheScoreClear) {
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  engine::ui::MakeCanvasRoot(*root);
  LeagueRankingRow* row = MakeLeagueRankingRow(*root, "Row", 700, {0, 0});
  ASSERT_NE(row, nullptr);
  RankingItemParams p;
  p.score = 7;  // a short score: the left of its right-aligned box stays bare
  row->Refresh(p);
  // The left third of the score's box on screen (placed once the canvas has
  // been drawn), on the row's middle line.
  engine::Vector3 low, high;
  // Runs a frame before asking for the corners, because the row has its place only once the canvas
  // has been drawn. It also updates low and high, which the checks below read.
  auto strip = [&] {
    engine_.RunFrames(1);
    engine::Vector3 corners[4];
    static_cast<engine::RectTransform*>(row->score->transform())->GetWorldCorners(corners);
    const engine::RenderCamera camera = engine::CanvasViewCamera(*root->GetComponent<engine::Canvas>());
    low = camera.WorldToScreenPoint(corners[0]);
    high = camera.WorldToScreenPoint(corners[2]);
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    std::vector<engine::Color32> px;
    const int y = static_cast<int>((low.y + high.y) / 2);
    // Walks the left third of the box: with edges at 600 and 690 it would read x from 600 to 629.
    for (int x = static_cast<int>(low.x); x < static_cast<int>(low.x + (high.x - low.x) / 3); ++x)
      px.push_back(frame->GetPixel(x, y));
    return px;
  };
  const std::vector<engine::Color32> bare = strip();
  // Guards against an empty or tiny strip, with which the pixel comparison would pass without
  // proving anything.
  ASSERT_GT(bare.size(), 20u);
  ASSERT_GT(low.y, 0);
  p.nickname = "a nickname far too long for the row's name column, running on and on";
  row->Refresh(p);
  const std::vector<engine::Color32> named = strip();

  // The loop indexes both strips together, so a difference in length has to stop the test first.
  ASSERT_EQ(named.size(), bare.size());
  for (size_t i = 0; i < bare.size(); ++i)
    EXPECT_TRUE(named[i].r == bare[i].r && named[i].g == bare[i].g && named[i].b == bare[i].b) << "over the score at " << i;
  // The cut happens in drawing only; the text component still holds the full name.
  EXPECT_EQ(row->nickname->text(), p.nickname) << "kept whole, only drawn cut";
  engine::Object::DestroyImmediate(root);
}

// The rows are written straight into the popup's parameters, so the picture depends on the popup
// alone and not on a loaded week.
TEST_F(LeaguePopupScreenshotTest, TheFinishedWeeksRanking) {
  auto p = std::make_shared<LeagueRankingPopup::Params>();
  p->title = "Final ranking";
  p->btnOkText = "OK";
  p->trophyIndex = 0;
  p->className = "Bronze 1";
  p->myRank = 2;
  p->promote = 5;
  p->degrade = 0;
  // Ranks are zero-based: row 2 is the player with 900000 - 50000 = 850000 points. Rows 0, 1, 3
  // and 4 carry the promotion marker, in line with promote = 5, and the last row ends at 425000.
  for (int i = 0; i < 20; ++i) {
    RankingItemParams row;
    row.rank = i;
    row.nickname = i == 2 ? "Me" : "player " + std::to_string(i + 1);
    row.score = 900000 - 25000 * i;
    row.type = i == 2 ? RankingItemParams::TYPE::My
                      : (i < 5 ? RankingItemParams::TYPE::Promote : RankingItemParams::TYPE::None);
    p->itemParams.emplace_back(row);
  }
  ASSERT_NE(ViewControl::OpenPopup(LeagueRankingPopup::kResource, p), nullptr);
  // Lets the popup run a few frames before the picture is taken.
  engine_.RunFrames(3);
  Expect("league_ranking_popup.png");
}

// The giver's name appears both in the message and in its own field, which are separate parameters
// and are not derived from each other.
TEST_F(LeaguePopupScreenshotTest, AGiftNamesItsGiver) {
  auto p = std::make_shared<TakeHeadphonePopup::Params>();
  p->title = "Headphone gift";
  p->message = "Ann gave you a headphone";
  p->btnOkText = "Take";
  p->nickname = "Ann";
  p->headphone = 1;
  ASSERT_NE(ViewControl::OpenPopup(TakeHeadphonePopup::kResource, p), nullptr);
  engine_.RunFrames(3);
  Expect("league_take_headphone_popup.png");
}

// The table has to be loaded before GlintnovaLeagueRewardControl opens, and that before the popup
// is asked for.
TEST_F(LeaguePopupScreenshotTest, TheNovaRewardTable) {
  TableType<int16_t, VintreStageRewardData> t("VintreStageRewardData",
                                               [](const VintreStageRewardData& v) { return v.code; });
  // The adjacent literals join into one JSON array. rewardItem is itself JSON inside a string,
  // hence the escaped quotes. Codes 0 to 3 give a grade span and code 4 a range instead, so the
  // picture covers both kinds of row.
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":0,"gradeMin":0,"gradeMax":1,"rewardItem":"[{\"id\":1}]","rewardName1":500},)"
      R"({"code":1,"gradeMin":1,"gradeMax":2,"rewardItem":"[{\"id\":1}]","rewardName1":400},)"
      R"({"code":2,"gradeMin":2,"gradeMax":3,"rewardItem":"[{\"id\":1}]","rewardName1":300},)"
      R"({"code":3,"gradeMin":3,"gradeMax":10,"rewardItem":"[{\"id\":1}]","rewardName1":200},)"
      R"({"code":4,"rangeMin":1,"rangeMax":10,"rewardItem":"[{\"id\":1}]","rewardName1":100}])",
      t));
  GlintnovaLeagueRewardControl::Open();
  NovaLeagueRewardAssist::Open([](bool) {});
  engine_.RunFrames(3);
  Expect("nova_reward_popup.png");
}

}  // namespace
}  // namespace gn
