// The lobby's start chain with the game's own neighbours against the
// stand-in server, for a guest who has just logged in: every step answers,
// the chain reaches its end and shows the lobby, and the calls it sent are
// the rows the server answers.

#include <gtest/gtest.h>

#include "features/account/player/user_control.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/command/account.h"
#include "client/command/command_test_support.h"
#include "devserver/player_state.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "features/league/lobby_league_view.h"
#include "features/league/league_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/lobby/lobby_scene.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

class LobbyChainServerTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    GlintnovaLeagueControl::Close();  // other tests may have fetched a rank
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    TimeControl::SetServerTime(server_.State().Now());
    TimeControl::Update();
  }
  void TearDown() override {
    UserControl::Close();
    LeagueControl::Close();
    TimeControl::Reset();
    CommandTest::TearDown();
  }
  void LogInAsNewGuest() {
    std::optional<Authentication> auth;
    bool created = false;
    Account::createAuthentication([&](const Client::Handle&, const std::optional<Authentication>& a) {
      created = true;
      auth = a;
    });
    ASSERT_TRUE(RunUntil([&] { return created; }));
    ASSERT_TRUE(auth);
    Client::SetUserObjectID(auth->userObjectID);
    Client::SetAccessToken("");
    bool loggedIn = false;
    std::optional<Player> player;
    Account::login([&](const Client::Handle&, const std::optional<Player>& p, DateTime,
                       std::optional<int64_t>) {
      loggedIn = true;
      player = p;
    },
                   AuthProvider::GUEST, auth->userID, auth->localPassword, "1.0", Channel::ANDROID, false, false,
                   false);
    ASSERT_TRUE(RunUntil([&] { return loggedIn; }));
    // The guest has been through the tutorial: the lobby's tutorial state
    // goes on at once.
    ASSERT_TRUE(player);
    server_.State().SetTutorialStep(auth->userObjectID, 1);
    player->tutorialStep = TutorialStep::PROFILE_SETTING;
    UserControl::Open(*player);
    // The login chain fetches the week's rank and end.
    bool ranked = false;
    LeagueControl::GetRank([&](int32_t) { ranked = true; });
    ASSERT_TRUE(RunUntil([&] { return ranked; }));
  }
};

TEST_F(LobbyChainServerTest, AfterLoginTheChainRunsAgainstTheServerToItsEnd) {
  LogInAsNewGuest();
  const size_t before = posted_.size();
  BuildLobbySceneRoot();
  auto* view = engine::GameObject::Find("LobbyScene")->GetComponent<LobbyView>();
  LobbyNeighbours n = LobbyNeighbours::Game();
  n.text = [](int32_t code) { return "#" + std::to_string(code); };  // no locale table here
  LobbyScene scene(n);
  ViewControl::IsEscapeTitle = true;
  scene.Open(nullptr, view);
  ASSERT_TRUE(RunUntil([&] { return scene.State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone); }));
  EXPECT_TRUE(view->btnReady->activeSelf());
  EXPECT_FALSE(ViewControl::IsEscapeTitle);
  // The week's countdown runs: days, hours, minutes and seconds.
  scene.Update();
  const std::string& left = view->leagueView->remaining->text();
  EXPECT_EQ(left.size(), 11u) << left;
  EXPECT_EQ(left[2], ':');
  std::vector<std::string> sent;
  for (size_t i = before; i < posted_.size(); ++i) sent.push_back(Read(i).clazz + "." + Read(i).method);
  for (const char* row : {"Promotion.getAdminInfo", "Promotion.getGMEventInfo", "LeagueWeekly.takeLeagueGiftAll",
                          "PostBox.getMessageList", "NovaLeague.getRank", "Promotion.getNewsData"})
    EXPECT_NE(std::find(sent.begin(), sent.end(), row), sent.end()) << row;
  scene.Close();
}

}  // namespace
}  // namespace gn
