// The stage start and completion of GameControl against the stand-in server
// on loopback, with master data and a chart whose play notes it knows: the
// server accepts what the client sends (so the values travel in its order
// and types), the headphone is spent on both sides once the tutorial is
// done, a rehearsal completion reports 1000 whatever the server answers, and
// refused completions keep nothing on the server and leave the local state.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/client.h"
#include "client/response_code.h"
#include "client/test_support.h"
#include "devserver/player_state.h"
#include "devserver/rankings.h"
#include "devserver/sql.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

constexpr int32_t kNotes = 100;

std::filesystem::path Root() {
  return std::filesystem::temp_directory_path() / ("gn_stage_" + std::to_string(::getpid()));
}

class StageTest : public test::ClientTest {
 protected:
  // The master data and content of one song (101, Hard, 100 play notes).
  static devserver::DevServerConfig StageServer() {
    const auto root = Root();
    std::filesystem::create_directories(root / "master");
    std::filesystem::create_directories(root / "content/qsv");
    // Song 102 is a hidden song, the kind a hidden game plays.
    std::ofstream(root / "master/MusicData.json")
        << R"([{"code":101,"qsvHard":"cdn:qsv/101_13.qsv?1","oneStarMaxMiss":30,"twoStarMaxMiss":15,)"
           R"("threeStarMaxMiss":5},{"code":102,"isHidden":true,"qsvHard":"cdn:qsv/101_13.qsv?1"}])";
    std::ofstream(root / "content/qsv/101_13.qsv") << "chart";
    std::ofstream(root / "content/qsv/101_13.qsv.notes") << kNotes;
    auto config = ServerConfig();
    config.masterFolder = (root / "master").string();
    config.contentFolder = (root / "content").string();
    return config;
  }

  StageTest() : ClientTest(StageServer()) {}

  void SetUp() override {
    ClientTest::SetUp();
    // Failures reach the callers, as the error routing passes on the codes
    // the play's scenes handle.
    Client::registExceptionHandler([](const Client::Handle& h) {
      if (h->request.callback) h->request.callback(h);
    });
    const auto row = server_.State().CreatePlayer();
    id_ = row.objectId;
    server_.State().SetTutorialStep(id_, 1);
    server_.State().SetHeadphones(id_, 2, server_.State().Now());
    Client::SetUserObjectID(id_);
    Client::SetAccessToken(row.accessToken);
    Player me;
    me.objectID = id_;
    me.freeHeadphone = 2;
    UserControl::Open(me);
    UserControl::SetTutorialStepValue(1);
    ServerNoticeControl::Open();
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    GameControl::SetSelectedMusicCode(101);
    GameControl::SetSelectedDifficult(Difficult::HARD);
    LoginControl::SetGamePlayCount(0);
    GameControl::SetTransactionID(0);
  }
  void TearDown() override {
    GameControl::CloseResults();
    GameControl::SetSelectedRehearsal(Rehearsal::STANDARD);
    ServerNoticeControl::Close();
    UserControl::Close();
    Client::SetUserObjectID(0);
    ClientTest::TearDown();
    std::filesystem::remove_all(Root());
  }

  int32_t Start() {
    std::optional<int32_t> code;
    GameControl::StageStart([&](int32_t c) {
      EXPECT_FALSE(code) << "called once";
      code = c;
    });
    EXPECT_TRUE(RunUntil([&] { return code.has_value(); }));
    return code.value_or(0);
  }
  // Completes with a results record of these values.
  int32_t Complete(int32_t score, int32_t miss, int32_t good, int32_t perfect, int32_t sPerfect, int32_t combo) {
    auto& r = GameControl::OpenResults();
    r.TotalScore = score;
    r.MissCount = miss;
    r.GoodCount = good;
    r.PerfectCount = perfect;
    r.SPerfectCount = sPerfect;
    r.MaxCombo = combo;
    r.LongNoteCombo = {0, 1, 2, 3};
    std::optional<int32_t> code;
    GameControl::StageComplete([&](int32_t c, const std::vector<RecentProvide>& grants, int32_t count) {
      EXPECT_FALSE(code) << "called once";
      if (c != 1000) {
        EXPECT_TRUE(grants.empty()) << "a refused completion grants nothing";
      }
      EXPECT_EQ(count, 0);
      code = c;
    });
    EXPECT_TRUE(RunUntil([&] { return code.has_value(); }));
    return code.value_or(0);
  }
  std::vector<devserver::BestPlay> ServerPlays() {
    return server_.Plays().Best(101, devserver::Rankings::Window{});
  }

  int64_t id_ = 0;
};

TEST_F(StageTest, AStartAndItsCompletionAreAcceptedAndKeptOnBothSides) {
  ASSERT_EQ(Start(), 1000);
  EXPECT_NE(Client::sessionID(), 0);
  EXPECT_EQ(UserControl::Headphone(), 1) << "spent locally";
  EXPECT_EQ(server_.State().Find(id_)->freeHeadphone, 1) << "and on the server";
  EXPECT_EQ(LoginControl::GamePlayCount(), 1);
  EXPECT_GE(GameControl::MyRecordListingTime().Year(), 2026);

  ASSERT_EQ(Complete(90000, 4, 10, 20, 30, 25), 1000);
  EXPECT_NE(GameControl::TransactionID(), 0);
  const auto plays = ServerPlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].score, 90000);
  ASSERT_EQ(server_.State().Records(id_).size(), 1u);
  EXPECT_EQ(server_.State().Records(id_)[0].highscore, 90000);
}

TEST_F(StageTest, NoHeadphoneBeforeTheTutorialAndAnAcceptedStartWithNoneLeftLocallyStillLoads) {
  UserControl::SetTutorialStepValue(0);
  server_.State().SetTutorialStep(id_, 0);
  ASSERT_EQ(Start(), 1000);
  EXPECT_EQ(UserControl::Headphone(), 2);
  EXPECT_EQ(server_.State().Find(id_)->freeHeadphone, 2);

  // The local count lags behind the server's: the play goes on, nothing below 0.
  UserControl::SetTutorialStepValue(1);
  server_.State().SetTutorialStep(id_, 1);
  UserControl::SetFreeHeadphone(0);
  ASSERT_EQ(Start(), 1000);
  EXPECT_EQ(UserControl::Headphone(), 0);
  EXPECT_EQ(LoginControl::GamePlayCount(), 2);
}

// The headphone event goes with each spend and only with one.
TEST_F(StageTest, ASpentHeadphoneSendsTheEconomyEvent) {
  const vocabulary::Recorder recorded;
  auto song = std::make_shared<MusicData>();
  song->code = 101;
  song->analyticsData = "song_101";
  GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(song));
  const int32_t before = TrackingControl::EventCount();
  ASSERT_EQ(Start(), 1000);
  ASSERT_EQ(TrackingControl::EventCount(), before + 1);
  const auto& e = TrackingControl::LastEvent();
  EXPECT_EQ(e.category, "01_economy");
  EXPECT_EQ(e.name, "08_useHeadphone");
  EXPECT_EQ(e.parameter1, "song_101");
  EXPECT_EQ(e.value1Name, "quantity");
  EXPECT_EQ(e.value1, 1);
  EXPECT_EQ(e.value2Name, "playNormal");
  EXPECT_EQ(e.value2, 1);

  UserControl::SetTutorialStepValue(0);
  server_.State().SetTutorialStep(id_, 0);
  ASSERT_EQ(Start(), 1000);
  EXPECT_EQ(TrackingControl::EventCount(), before + 1) << "nothing spent, nothing sent";
  GameControl::SetSelectedMusic(nullptr);
  EXPECT_TRUE(recorded.Sent("01_economy/08_useHeadphone"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

TEST_F(StageTest, ARefusedStartChargesNothingAndKeepsTheSession) {
  server_.State().SetHeadphones(id_, 0, server_.State().Now());
  Client::SetSessionID(4321);
  EXPECT_EQ(Start(), -6002);
  EXPECT_EQ(UserControl::Headphone(), 2);
  EXPECT_EQ(Client::sessionID(), 4321);
  EXPECT_EQ(LoginControl::GamePlayCount(), 0);
}

TEST_F(StageTest, ANovaPlayWithoutItsWeekIsRefusedBeforeAnyRequest) {
  GlintnovaLeagueControl::Close();  // no week loaded
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  const size_t before = posted_.size();
  EXPECT_EQ(Start(), static_cast<int32_t>(ResponseCode::EXCEPT));
  EXPECT_EQ(posted_.size(), before) << "nothing sent";
  EXPECT_EQ(UserControl::Headphone(), 2) << "nothing charged";
  EXPECT_EQ(LoginControl::GamePlayCount(), 0);
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
}

TEST_F(StageTest, BadCompletionsAreRefusedAndKeepNothing) {
  ASSERT_EQ(Start(), 1000);
  const int32_t session = Client::sessionID();
  GameControl::SetTransactionID(55);
  // Counts above the chart's notes, a score no play can reach.
  EXPECT_EQ(Complete(1000, 0, 40, 40, 40, 10), -1000);
  EXPECT_EQ(Complete(2000000000, 0, 0, 0, 100, 100), -1000);
  // A forged session id.
  Client::SetSessionID(session + 1);
  EXPECT_EQ(Complete(1000, 0, 0, 0, 10, 10), -1000);
  EXPECT_TRUE(ServerPlays().empty());
  EXPECT_EQ(GameControl::TransactionID(), 55) << "a failed completion leaves the transaction";

  // The real session once; a second completion of it is refused.
  Client::SetSessionID(session);
  ASSERT_EQ(Complete(1000, 0, 0, 0, 10, 10), 1000);
  EXPECT_EQ(Complete(1000, 0, 0, 0, 10, 10), -1000);
  EXPECT_EQ(ServerPlays().size(), 1u);
}

TEST_F(StageTest, ARehearsalCompletionReportsSuccessWhateverTheServerSays) {
  GameControl::SetSelectedRehearsal(Rehearsal::REHEARSAL);
  ASSERT_EQ(Start(), 1000);
  Client::SetSessionID(Client::sessionID() + 1);  // the server refuses this one
  EXPECT_EQ(Complete(1000, 0, 0, 0, 10, 10), 1000);
  EXPECT_TRUE(ServerPlays().empty());
}

// A challenge on the chosen chart marks the spend's event as a challenge
// play; a completion whose answer carries no challenge keeps the one held,
// and a stage status without one clears it.
TEST_F(StageTest, TheChallengeHeldMarksTheEventSurvivesACompletionWithoutOneAndAStatusWithoutOneClearsIt) {
  auto song = std::make_shared<MusicData>();
  song->code = 101;
  song->analyticsData = "song_101";
  GameControl::SetSelectedMusic(std::make_shared<MusicControl::Data>(song));
  Challenge challenge;
  challenge.musicID = 101;
  challenge.difficult = static_cast<int16_t>(Difficult::HARD);
  challenge.achieveReference = 500000;
  challenge.remainingCount = 3;
  GameControl::ChallengeMission::Set(&challenge);
  ASSERT_EQ(Start(), 1000);
  EXPECT_EQ(TrackingControl::LastEvent().value2Name, "playChallenge");

  ASSERT_EQ(Complete(90000, 4, 10, 20, 30, 25), 1000);
  EXPECT_TRUE(GameControl::ChallengeMission::IsMision(101, static_cast<int32_t>(Difficult::HARD)))
      << "the answer named no challenge: the one held stays";
  EXPECT_EQ(GameControl::ChallengeMission::TargetScore, 500000);

  std::optional<int32_t> code;
  GameControl::GetStageStatus([&](int32_t c) { code = c; });
  ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
  ASSERT_EQ(*code, 1000);
  EXPECT_FALSE(GameControl::ChallengeMission::IsMision()) << "the server holds none for this player";
  GameControl::SetSelectedMusic(nullptr);
}

// A hidden game's play spends no headphone on either side.
TEST_F(StageTest, AHiddenGameSpendsNoHeadphone) {
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::HiddenGame);
  GameControl::SetSelectedMusicCode(102);
  ASSERT_EQ(Start(), 1000);
  EXPECT_EQ(UserControl::Headphone(), 2);
  EXPECT_EQ(server_.State().Find(id_)->freeHeadphone, 2);
  EXPECT_EQ(LoginControl::GamePlayCount(), 1);
}

// The start's notices replace the held ones only when the server's version
// differs from the one held.
TEST_F(StageTest, TheNoticesOfAStartReplaceTheHeldOnesOnlyForAnotherVersion) {
  devserver::sql::Exec(server_.State().db(),
                       "INSERT INTO server_notice (code, end_at, row) VALUES (3, NULL,"
                       " '{\"code\":3,\"commentKR\":\"server\",\"commentEN\":\"server\",\"intervalTime\":1,"
                       "\"isEnable\":true}');"
                       "INSERT INTO server_meta (key, value) VALUES ('notice_version', '7')"
                       " ON CONFLICT DO UPDATE SET value = excluded.value");
  SimpleNotice mine;
  mine.code = 9;
  mine.commentKR = mine.commentEN = "held";
  mine.isEnable = true;
  const auto held = [] {
    std::vector<std::string> texts;
    for (const ServerNoticeControl::Data& notice : ServerNoticeControl::Map()) texts.push_back(notice.CommentKR());
    return texts;
  };
  struct Case {
    int32_t heldVersion;
    std::vector<std::string> after;
  };
  for (const Case& c : {Case{7, {"held"}}, Case{6, {"server"}}}) {
    SCOPED_TRACE(c.heldVersion);
    ServerNoticeControl::SetData({mine});
    ServerNoticeControl::SetServerNoticeVersion(c.heldVersion);
    ASSERT_EQ(Start(), 1000);
    EXPECT_EQ(held(), c.after);
    EXPECT_EQ(ServerNoticeControl::ServerNoticeVersion(), 7);
  }
}

}  // namespace
}  // namespace gn
