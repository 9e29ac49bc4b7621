// The result scene with the game's own neighbours against the in-process
// stand-in server: a completion the server refuses, or an answer that does
// not read (the command layer's data error), reaches the error routing's
// popup; the
// scene goes no further and the results record stays as the play left it.

#include <gtest/gtest.h>

#include "app/shell/api_except_control.h"
#include "app/shell/system_popups.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "engine/core/object.h"
#include "engine/scene/resources.h"
#include "features/result/result_scene.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

class ResultSceneServerTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterResultTemplates();
    ApiExceptControl::Open();
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
  }
  void TearDown() override {
    SystemPopups::CloseAll();
    ApiExceptControl::Close();
    GameControl::CloseResults();
    CommandTest::TearDown();
  }
};

TEST_F(ResultSceneServerTest, ARefusedOrMalformedCompletionReachesTheRoutingPopupAndKeepsTheRecord) {
  // First the server's own refusal (no stage was started, so it answers
  // -1000), then answers that do not read.
  const char* answers[] = {nullptr, R"({"challenge":null,"transactionID":"seven","ticketCount":0,"reward":[]})",
                           R"({"challenge":null,"transactionID":1,"ticketCount":0,"reward":[{"tag":5}]})", R"([1,2])"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer ? answer : "refused by the server");
    if (answer) {
      server_.Commands().Add("Game", "stageComplete", [answer](const devserver::CommandCall&) {
        devserver::CommandAnswer a;
        a.resultJson = answer;
        return a;
      });
    }
    GameControl::SetTransactionID(41);
    GameControl::Results& r = GameControl::OpenResults();
    r.IsStageClear = true;
    r.TotalScore = 4321;
    r.PerfectCount = 3;
    r.CardScoresWithScore.emplace_back(4321, nullptr, nullptr);
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(ResultViewNames::kView));
    made->SetActive(true);
    ResultNeighbours n = ResultNeighbours::Game();
    n.playResultMusic = [] {};
    n.playSound = [](const std::string&, float) {};
    n.text = [](int32_t code) { return std::to_string(code); };
    ResultScene scene(n);
    scene.Open(nullptr, made->GetComponent<ResultView>());
    ASSERT_TRUE(RunUntil([&] {
      scene.Update();
      return !SystemPopups::OpenPopups().empty();
    }));
    for (int i = 0; i < 30; ++i) {
      scene.Update();
      engine_->RunFrames(1);
    }
    EXPECT_EQ(scene.State(), static_cast<int32_t>(ResultScene::STATE::CompleteStage));
    EXPECT_TRUE(scene.View()->IsTouchLockActive());
    EXPECT_EQ(GameControl::ResultsInstance().TotalScore, 4321);
    EXPECT_EQ(GameControl::ResultsInstance().PerfectCount, 3);
    EXPECT_EQ(GameControl::TransactionID(), 41);
    scene.Close();
    // The popup goes unanswered, as a soft restart drops it.
    SystemPopups::CloseAll();
    Client::instance().pause(false);
    ApiExceptControl::Open();
    engine::Object::DestroyImmediate(made);
  }
}

}  // namespace
}  // namespace gn
