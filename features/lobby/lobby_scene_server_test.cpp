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
#include "engine/ui/screen_check.h"
#include "engine/ui/text.h"
#include "features/league/lobby_league_view.h"
#include "features/league/league_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/news/news_control.h"
#include "data/locale_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "devserver/command_rows.h"
#include "devserver/sql.h"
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

// The nova panel's rows from the server's standings: a player with no nova
// play yet sees the leading rows and their own row after them, marked; once
// they have played, their own row among the standings is the one marked.
TEST_F(LobbyChainServerTest, TheNovaPanelListsTheStandingsAndThePlayersOwnRow) {
  LogInAsNewGuest();
  sqlite3* db = server_.State().db();
  const int64_t week = devserver::LeagueWeekStartMs(server_.State().Now());
  const devserver::PlayerRow other = server_.State().CreatePlayer();
  auto played = [&](int64_t objectId, int64_t score) {
    devserver::sql::Exec(db,
                         ("CREATE TABLE IF NOT EXISTS nova_day (object_id INTEGER NOT NULL, week_start INTEGER NOT NULL,"
                          " day INTEGER NOT NULL, music INTEGER NOT NULL, score INTEGER NOT NULL DEFAULT 0,"
                          " play_count INTEGER NOT NULL DEFAULT 0, change_count INTEGER NOT NULL DEFAULT 0,"
                          " PRIMARY KEY (object_id, week_start, day));"
                          "INSERT OR REPLACE INTO nova_day (object_id, week_start, day, music, score, play_count) VALUES (" +
                          std::to_string(objectId) + ", " + std::to_string(week) + ", 1, 1, " + std::to_string(score) +
                          ", 1)")
                             .c_str());
  };
  auto fetch = [&] {
    bool ranked = false;
    GlintnovaLeagueControl::GetRank([&](int32_t) { ranked = true; });
    return RunUntil([&] { return ranked; });
  };
  const LobbyNeighbours n = LobbyNeighbours::Game();
  using TYPE = RankingItemParams::TYPE;

  ASSERT_TRUE(fetch());
  ASSERT_EQ(n.novaRowCount(), 1) << "the own row alone before anyone played";
  EXPECT_EQ(n.novaRowParams(0).type, TYPE::My);
  EXPECT_EQ(n.novaRowParams(0).rank, -1);

  played(other.objectId, 5000);
  ASSERT_TRUE(fetch());
  ASSERT_EQ(n.novaRowCount(), 2);
  EXPECT_EQ(n.novaRowParams(0).type, TYPE::None);
  EXPECT_EQ(n.novaRowParams(0).score, 5000);
  EXPECT_EQ(n.novaRowParams(1).type, TYPE::My) << "the own row after the standings";
  EXPECT_EQ(n.novaRowParams(1).rank, -1);
  // The own row is marked in a colour on which the row's white texts read;
  // the others keep the row's own.
  ASSERT_TRUE(n.novaRowParams(1).color);
  EXPECT_GE(engine::ScreenCheck::ContrastRatio(engine::Color::white(), *n.novaRowParams(1).color),
            engine::ScreenCheck::kMinContrast);
  EXPECT_FALSE(n.novaRowParams(0).color);

  played(Client::userObjectID(), 7000);
  ASSERT_TRUE(fetch());
  ASSERT_EQ(n.novaRowCount(), 2);
  EXPECT_EQ(n.novaRowParams(0).type, TYPE::My);
  EXPECT_EQ(n.novaRowParams(0).score, 7000);
  EXPECT_EQ(n.novaRowParams(0).rank, 0);
  EXPECT_EQ(n.novaRowParams(1).type, TYPE::None);
  GlintnovaLeagueControl::Close();
}

// A corrupted answer on the chain's way gives one clear log line, leaves the
// store and its lists as they were, and the chain goes on to its end; a
// notice list that repeats a code keeps the later notice.
TEST_F(LobbyChainServerTest, ACorruptedAnswerIsLoggedOnceKeepsTheListsAndTheChainGoesOn) {
  LogInAsNewGuest();
  if (!ServerNoticeControl::IsOpened()) ServerNoticeControl::Open();
  sqlite3* db = server_.State().db();
  const std::string me = std::to_string(Client::userObjectID());
  // A lobby banner in the game's language.
  const std::string language = std::to_string(static_cast<int>(LocaleControl::LanguageBuiltInType()));
  const std::string rows =
                       "INSERT INTO news (object_id, end_at, row) VALUES (7, NULL,"
                       " '{\"ObjectID\":7,\"targetLanguage\":" + language + ",\"image\":\"cdn:image/artist/11.i.bytes?1\","
                       "\"uri\":\"gn://messagelist\",\"orderIndex\":1,\"externalUrl\":0,\"textColor\":\"\",\"bannerLocate\":1,"
                       "\"bannerPosition\":0,\"startAtuse\":false,\"endAtuse\":false,\"newIconUse\":false,"
                       "\"popularIconUse\":false,\"deadlineIconUse\":false}');"
                       "INSERT INTO server_notice (code, end_at, row) VALUES (3, NULL,"
                       " '{\"code\":3,\"commentKR\":\"kept\",\"commentEN\":\"kept\",\"intervalTime\":1,\"isEnable\":true}');"
                       "INSERT INTO server_meta (key, value) VALUES ('notice_version', '1')"
                       " ON CONFLICT DO UPDATE SET value = excluded.value;"
                       "INSERT INTO mail (object_id, type, subject, description, is_limited, expired_at)"
                       " VALUES (" + me + ", 1, 'Hello', 'plain', 0, 0)";
  devserver::sql::Exec(db, rows.c_str());
  LobbyNeighbours n = LobbyNeighbours::Game();
  n.text = [](int32_t code) { return "#" + std::to_string(code); };  // no locale table here
  int64_t serverNow = server_.State().Now();
  LobbyView* view = nullptr;
  // One run of the chain after a login (the mail list fetched, the news due).
  auto chain = [&] {
    serverNow += 61'000;
    TimeControl::SetServerTime(serverNow);
    TimeControl::Update();
    if (view) engine::Object::DestroyImmediate(view->gameObject());  // a fresh lobby each run
    BuildLobbySceneRoot();
    view = engine::GameObject::Find("LobbyScene")->GetComponent<LobbyView>();
    LobbyScene scene(n);
    ViewControl::IsEscapeTitle = true;
    scene.Open(nullptr, view);
    const bool done =
        RunUntil([&] { return scene.State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone); });
    const bool shown = view->btnReady->activeSelf();
    scene.Close();
    return done && shown;
  };
  struct Lists {
    std::vector<int64_t> news, mails;
    std::vector<std::string> notices;
    bool operator==(const Lists&) const = default;
  };
  auto lists = [] {
    Lists l;
    for (const auto& news : NewsControl::LobbyDisplayList()) l.news.push_back(news->ObjectID());
    for (const MessageControl::Data& mail : MessageControl::DisplayList()) l.mails.push_back(mail.ObjectID());
    for (const ServerNoticeControl::Data& notice : ServerNoticeControl::Map()) l.notices.push_back(notice.CommentKR());
    return l;
  };
  ASSERT_TRUE(chain());
  const Lists before = lists();
  ASSERT_EQ(before.news, std::vector<int64_t>{7});
  ASSERT_EQ(before.mails.size(), 1u);
  ASSERT_EQ(before.notices, std::vector<std::string>{"kept"});

  struct Case {
    const char* what;
    const char* clazz;
    const char* method;
    const char* result;
    const char* logged;  // the log line's mark
  };
  for (const Case& c : {
           Case{"a news answer that is no array", "Promotion", "getNewsData", R"({"not":"an array"})",
                "Promotion.getNewsData"},
           Case{"a mail list with a mistyped field", "PostBox", "getMessageList",
                R"([{"objectID":"five","type":1,"subject":"x","description":""}])", "PostBox.getMessageList"},
       }) {
    SCOPED_TRACE(c.what);
    Serve(c.clazz, c.method, 1000, c.result);
    test::LogRecorder log;
    ASSERT_TRUE(chain()) << "the chain goes on to its end with the view shown";
    size_t lines = 0;
    for (size_t at = log.all().find(c.logged); at != std::string::npos; at = log.all().find(c.logged, at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << log.all();
    EXPECT_TRUE(lists() == before) << "the lists as they were";
  }

  // A notice list of a new version that repeats a code: the later notice kept, one line said.
  Serve("PostBox", "pullNoticeMessage", 1000,
        R"({"simpleNotice":[{"code":3,"commentKR":"first","commentEN":"first","intervalTime":1,"isEnable":true},)"
        R"({"code":3,"commentKR":"later","commentEN":"later","intervalTime":1,"isEnable":true}],"version":2})");
  test::LogRecorder log;
  ASSERT_TRUE(chain());
  EXPECT_NE(log.all().find("listed twice"), std::string::npos) << log.all();
  EXPECT_EQ(lists().notices, std::vector<std::string>{"later"});
  EXPECT_EQ(lists().news, before.news);
  MessageControl::Close();
  NewsControl::Close();
}

}  // namespace
}  // namespace gn
