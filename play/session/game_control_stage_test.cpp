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
#include "data/asset/asset_control.h"
#include "data/common_control.h"
#include "data/storage/storage.h"
#include "devserver/wallet.h"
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
  // The nova league's play prices: 3 free plays of one headphone each, then
  // 2 fee steps of 30 and 50 of the given type (3 rhythm points, 2 diamonds).
  static std::string NovaCommon(int32_t feeType) {
    return R"([{"code":2,"isEnable":true,"iV01":3},{"code":3,"isEnable":true,"iV01":30,"iV02":50},)"
           R"({"code":4,"isEnable":true,"iV01":)" +
           std::to_string(feeType) +
           R"(},{"code":5,"isEnable":true,"iV01":2},{"code":15,"isEnable":true,"iV01":1}])";
  }
  // The master data and content of one song (101, Hard, 100 play notes).
  static devserver::DevServerConfig StageServer(int32_t feeType = 3) {
    const auto root = Root();
    std::filesystem::create_directories(root / "master");
    std::filesystem::create_directories(root / "content/qsv");
    // Song 102 is a hidden song, the kind a hidden game plays; 103 to 109
    // fill a nova-league week, one song a day.
    std::string week;
    for (int code = 103; code <= 109; ++code)
      week += R"(,{"code":)" + std::to_string(code) + R"(,"qsvHard":"cdn:qsv/101_13.qsv?1"})";
    std::ofstream(root / "master/MusicData.json")
        << R"([{"code":101,"qsvHard":"cdn:qsv/101_13.qsv?1","oneStarMaxMiss":30,"twoStarMaxMiss":15,)"
           R"("threeStarMaxMiss":5},{"code":102,"isHidden":true,"qsvHard":"cdn:qsv/101_13.qsv?1"})" +
               week + "]";
    std::ofstream(root / "master/CommonData.json") << NovaCommon(feeType);
    std::ofstream(root / "content/qsv/101_13.qsv") << "chart";
    std::ofstream(root / "content/qsv/101_13.qsv.notes") << kNotes;
    auto config = ServerConfig();
    config.masterFolder = (root / "master").string();
    config.contentFolder = (root / "content").string();
    return config;
  }

  StageTest() : ClientTest(StageServer()) {}
  explicit StageTest(int32_t feeType) : ClientTest(StageServer(feeType)) {}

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

// The nova league's charge after each accepted start, day after day of
// plays against the server's own count: the free plays take code 15's
// headphone, the later ones the fee step they reach (the last one for every
// play past the steps), free currency first, with the economy event; the
// client and the server agree after each play. A nova completion leaves no
// transaction for a second delivery.
class NovaStageTest : public StageTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  NovaStageTest() : StageTest(GetParam()) {}
  void SetUp() override {
    StageTest::SetUp();
    TableType<int16_t, CommonData> type("CommonData", [](const CommonData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(NovaCommon(GetParam()), type));
    CommonControl::Open();
    server_.State().SetHeadphones(id_, 5, server_.State().Now());
    UserControl::SetFreeHeadphone(5);
    devserver::Wallet wallet(server_.State().db());
    wallet.Set(id_, Free(), 40);
    wallet.Set(id_, Paid(), 1000);
    if (Rhythm()) {
      UserControl::SetFreeRhythmPoint(40);
      UserControl::SetPaidRhythmPoint(1000);
    } else {
      UserControl::SetFreeDiamond(40);
      UserControl::SetPaidDiamond(1000);
    }
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  }
  void TearDown() override {
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    GlintnovaLeagueControl::Close();
    CommonControl::Close();
    Storage<int16_t, CommonData>::Close();
    StageTest::TearDown();
  }
  bool Rhythm() const { return GetParam() == 3; }
  const char* Free() const { return Rhythm() ? "freeRhythmPoint" : "freeDiamond"; }
  const char* Paid() const { return Rhythm() ? "rhythmPoint" : "diamond"; }
  int32_t LocalFree() const { return Rhythm() ? UserControl::FreeRhythmPoint() : UserControl::FreeDiamond(); }
  int32_t LocalPaid() const { return Rhythm() ? UserControl::PaidRhythmPoint() : UserControl::PaidDiamond(); }
  // The week as the server counts it, as the music selection loads it first.
  void LoadWeek() {
    std::optional<int32_t> code;
    GlintnovaLeagueControl::GetMusic([&](int32_t c) { code = c; });
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
    ASSERT_EQ(*code, 1000);
  }
};

TEST_P(NovaStageTest, EachPlayOfTheDayPaysItsPriceOnBothSides) {
  struct Case {
    int32_t played;  // today's plays before this one
    int32_t headphones, free, paid;  // after it
    int32_t cost;    // 0: a free play
  };
  // 30 from the 40 free, then 50 as the last 10 free and 40 paid, then 50 paid each.
  const Case cases[] = {{0, 4, 40, 1000, 0},  {1, 3, 40, 1000, 0}, {2, 2, 40, 1000, 0}, {3, 2, 10, 1000, 30},
                        {4, 2, 0, 960, 50},   {5, 2, 0, 910, 50},  {6, 2, 0, 860, 50},  {7, 2, 0, 810, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    ASSERT_NO_FATAL_FAILURE(LoadWeek());
    ASSERT_EQ(GlintnovaLeagueControl::Music()->PlayCount(), c.played);
    const int32_t events = TrackingControl::EventCount();
    ASSERT_EQ(Start(), 1000);
    EXPECT_EQ(UserControl::Headphone(), c.headphones);
    EXPECT_EQ(server_.State().Find(id_)->freeHeadphone, c.headphones);
    EXPECT_EQ(LocalFree(), c.free);
    EXPECT_EQ(LocalPaid(), c.paid);
    devserver::Wallet wallet(server_.State().db());
    EXPECT_EQ(wallet.Get(id_, Free()), c.free);
    EXPECT_EQ(wallet.Get(id_, Paid()), c.paid);
    if (c.cost == 0) continue;
    ASSERT_EQ(TrackingControl::EventCount(), events + 1);
    const auto& e = TrackingControl::LastEvent();
    EXPECT_EQ(e.category, "01_economy");
    EXPECT_EQ(e.name, Rhythm() ? "02_useRhythmPoint" : "05_useDiamond");
    EXPECT_EQ(e.value1Name, "quantity");
    EXPECT_EQ(e.value1, c.cost);
    EXPECT_EQ(e.value2Name, Rhythm() ? "gnl_play_rhythmpoint" : "gnl_play_diamond");
    EXPECT_EQ(e.value2, c.cost);
  }
}

TEST_P(NovaStageTest, AFreePlayAcceptedWithNoLocalHeadphoneLoadsAndItsCompletionLeavesNoTransaction) {
  ASSERT_NO_FATAL_FAILURE(LoadWeek());
  UserControl::SetFreeHeadphone(0);
  ASSERT_EQ(Start(), 1000);
  EXPECT_EQ(UserControl::Headphone(), 0);
  EXPECT_EQ(server_.State().Find(id_)->freeHeadphone, 4);

  GameControl::SetTransactionID(55);
  auto& r = GameControl::OpenResults();
  r.TotalScore = 1000;
  r.SPerfectCount = 10;
  r.MaxCombo = 10;
  std::optional<int32_t> code;
  GameControl::GlintnovaLeagueComplete(
      [&](int32_t c, const std::vector<RecentProvide>&, int32_t) { code = c; });
  ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
  ASSERT_EQ(*code, 1000);
  EXPECT_EQ(GameControl::TransactionID(), 0);
}

INSTANTIATE_TEST_SUITE_P(FeeTypes, NovaStageTest, ::testing::Values(3, 2),
                         [](const auto& info) { return info.param == 3 ? "RhythmPoints" : "Diamonds"; });

}  // namespace
}  // namespace gn
