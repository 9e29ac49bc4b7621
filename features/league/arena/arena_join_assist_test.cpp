// The arena entry popup's route against the stand-in server: the fee check
// by currency, the server's answers to the entry and what each leaves the
// lobby with, the fees charged only after a successful entry, and the lobby's
// answer when no arena runs.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "devserver/player_state.h"
#include "client/response_code.h"
#include "engine/log/logger.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/league/arena/arena_control.h"
#include "features/league/arena/arena_join_assist.h"
#include "features/league/arena/arena_join_popups.h"
#include "features/league/arena/arena_lobby_entry.h"
#include "features/league/arena/arena_test_support.h"
#include "features/league/league_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

using arenatest::kHour;
using Done = std::tuple<bool, int32_t, std::optional<ArenaWeeklyClass>>;

class ArenaJoinTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterArenaTemplates();
    arenatest::OpenTexts();
    now_ = server_.State().Now();
    TimeControl::SetServerTime(now_);
    TimeControl::Update();
    arenatest::OpenArenas(arenatest::RunningArena(now_));
    Player me = test::PlayerInDisplayLanguage();
    me.freeDiamond = 60;
    me.diamond = 40;
    me.freeVintreCoin = 10;
    me.vintreCoin = 25;
    UserControl::Open(me);
    LeagueControl::SetLeagueClass(LeagueWeeklyClass::CLASS_M3);
    ArenaControl::SetLastLeagueWeekly(LeagueWeeklyClass::CLASS_M3, 880000, 2);
    ArenaControl::SetIsAvailableJoinArena(true);
    ArenaControl::SetEndTime(TimeExtension::MsToDateTime(now_ + 24 * kHour));
    logId_ = engine::Logger::AddListener([this](const std::string& text, const std::string&, engine::LogType type) {
      if (type != engine::LogType::Log) logged_.push_back(text);
    });
  }
  void TearDown() override {
    engine::Logger::RemoveListener(logId_);
    ArenaJoinAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    arenatest::CloseTables();
    ArenaControl::SetLastLeagueWeekly(std::nullopt, 0, 0);
    ArenaControl::SetIsAvailableJoinArena(false);
    ArenaControl::SetEndTime(DateTime::MinValue);
    LeagueControl::SetLeagueClass(LeagueWeeklyClass::CLASS_B1);
    UserControl::Close();
    TimeControl::Reset();
    CommandTest::TearDown();
  }

  // Opens the entry popup and presses its OK.
  void JoinWithOk() {
    ArenaJoinAssist::OpenArenaJoinPopup([this](bool ok, int32_t code, std::optional<ArenaWeeklyClass> arena) {
      done_.emplace_back(ok, code, arena);
    });
    ASSERT_TRUE(RunUntil([] { return JoinPopup() != nullptr; }));
    JoinPopup()->OnOk();
  }
  // The popup open on top (a closed one stays listed a moment for reuse).
  static Popup* Top() {
    const auto opened = Popup::Opened();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if ((*it)->IsOpened()) return *it;
    return nullptr;
  }
  static ArenaJoinPopup* JoinPopup() { return dynamic_cast<ArenaJoinPopup*>(Top()); }
  // Runs until the top popup is built and shows a title.
  bool RunUntilShown() {
    return RunUntil([] { return Top() && !Top()->TitleString().empty(); });
  }
  int32_t Balance() const { return UserControl::Diamond() * 1000 + UserControl::VintreCoin(); }

  int64_t now_ = 0;
  std::vector<Done> done_;
  std::vector<std::string> logged_;
  engine::Logger::ListenerId logId_{};
  size_t Logged(std::string_view part) const {
    size_t n = 0;
    for (const std::string& line : logged_) n += line.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(ArenaJoinTest, TheServersAnswersEndTheFlowOnceWithWhatTheLobbyExpects) {
  const Done quiet{true, -1000, std::nullopt};
  const struct {
    int32_t answer;
    Done expected;
  } cases[] = {
      {1000, {true, 1000, ArenaWeeklyClass::CLASS_M}},
      {-14006, {true, -14006, std::nullopt}},  // answered quietly by the lobby
      {-14005, {true, -14005, std::nullopt}},
      {-14002, quiet},
      {-14001, quiet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    done_.clear();
    UserControl::SetFreeDiamond(60);
    UserControl::SetPaidDiamond(40);
    UserControl::SetFreeVintreCoin(10);
    UserControl::SetPaidVintreCoin(25);
    Serve("Arena", "enterArena", c.answer);
    JoinWithOk();
    EXPECT_EQ(Balance(), 100 * 1000 + 35) << "nothing is charged before the answer";
    ASSERT_TRUE(RunUntil([&] { return !done_.empty(); }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(done_, std::vector<Done>{c.expected});
    EXPECT_EQ(Last().params, R"([77,"tok-1",0])") << "the arena's code, no fee";
    if (c.answer == 1000) {
      // Free units first: 60 free and 40 paid diamonds less 100, 10 free
      // and 25 paid coins less 30.
      EXPECT_EQ(UserControl::FreeDiamond() + UserControl::PaidDiamond(), 0);
      EXPECT_EQ(UserControl::FreeVintreCoin(), 0);
      EXPECT_EQ(UserControl::PaidVintreCoin(), 5);
    } else {
      EXPECT_EQ(Balance(), 100 * 1000 + 35);
    }
  }
}

TEST_F(ArenaJoinTest, AShortageOfDiamondsGoesToTheStoreAndBackToThePopup) {
  Serve("Arena", "enterArena", ResponseCode::NOT_ENOUGH_DIAMOND);
  JoinWithOk();
  // The store link answers (no store in this test: Cancel at once) and the
  // entry popup comes back; the flow stays open.
  ASSERT_TRUE(RunUntil([] { return JoinPopup() != nullptr; }));
  EXPECT_TRUE(done_.empty());
  EXPECT_TRUE(ArenaJoinAssist::IsOpened());
  JoinPopup()->OnX();
  ASSERT_TRUE(RunUntil([&] { return !done_.empty(); }));
  EXPECT_EQ(done_, (std::vector<Done>{{true, -1000, std::nullopt}})) << "closed without OK";
}

TEST_F(ArenaJoinTest, AnUnlistedFailureShowsTheNetworkNotice) {
  Serve("Arena", "enterArena", -9999);
  JoinWithOk();
  ASSERT_TRUE(RunUntil([] { return Top() && !JoinPopup(); }));
  EXPECT_TRUE(done_.empty()) << "the flow ends when the notice closes, before the restart";
}

TEST_F(ArenaJoinTest, RefusalsBeforeTheRequest) {
  struct Case {
    const char* name;
    std::string fees;
    LeagueWeeklyClass now;
    Done expected;
  };
  const Case cases[] = {
      // A coin fee the player cannot pay has no store link: the flow ends.
      {"coins short", R"("payment1":12,"entryFeeValue1":500,"entryFeeIcon1":601)", LeagueWeeklyClass::CLASS_M3,
       {true, -1000, std::nullopt}},
      // An unknown currency never passes and charges nothing.
      {"currency NONE", R"("payment1":99,"entryFeeValue1":1,"entryFeeIcon1":601)", LeagueWeeklyClass::CLASS_M3,
       {true, -1000, std::nullopt}},
      // The player's class no longer has an arena.
      {"no arena class", R"("payment1":4,"entryFeeValue1":1)", LeagueWeeklyClass::CLASS_M2,
       {true, -14002, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    done_.clear();
    logged_.clear();
    arenatest::OpenArenas(arenatest::RunningArena(now_, c.fees));
    LeagueControl::SetLeagueClass(c.now);
    const size_t posts = posted_.size();
    JoinWithOk();
    ASSERT_TRUE(RunUntil([&] { return !done_.empty(); }));
    EXPECT_EQ(done_, std::vector<Done>{c.expected});
    EXPECT_EQ(posted_.size(), posts) << "no entry request";
    EXPECT_EQ(Balance(), 100 * 1000 + 35);
    EXPECT_EQ(Top(), nullptr) << "no notice";
    if (std::string(c.name) == "currency NONE") {
      EXPECT_EQ(Logged("unknown currency"), 1u);
    }
  }
}

TEST_F(ArenaJoinTest, TheFeeCheckByCurrency) {
  const struct {
    int16_t pay;
    int32_t value;
    bool passes;
    bool notice;
  } cases[] = {
      {4, 0, true, false},        // a fee of 0 passes in any currency
      {99, 0, true, false},
      {12, 0, true, false},
      {4, 100, true, false},      // 60 free and 40 paid diamonds
      {4, 101, false, true},      // short: the store notice
      {5, 1, false, true},        // no rhythm points
      {6, 1, false, true},        // no headphones
      {12, 35, true, false},
      {12, 36, false, false},     // coins: no store link
      {36, 999, true, false},     // arena coins: the server decides
  };
  UserControl::SetPaidHeadphone(0);
  UserControl::SetFreeHeadphone(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pay) + " x " + std::to_string(c.value));
    EXPECT_EQ(ArenaJoinAssist::PaymentCheck(c.pay, c.value, nullptr), c.passes);
    if (c.notice) {
      ASSERT_TRUE(RunUntilShown());
    }
    Popup* notice = Top();
    EXPECT_EQ(notice != nullptr, c.notice);
    if (notice) {
      EXPECT_EQ(notice->MessageString(), "MASTER ARENA: not enough for the fee. To the store?");
      Popup::CloseAll(true);
    }
  }
  ArenaControl::SetLastLeagueWeekly(std::nullopt, 0, 0);
  EXPECT_FALSE(ArenaJoinAssist::PaymentCheck(4, 0, nullptr)) << "no last class";
}

TEST_F(ArenaJoinTest, ChargesByCurrency) {
  ArenaJoinAssist::PaymentDecrease(13, 12);  // coins: the 10 free first
  EXPECT_EQ(UserControl::FreeVintreCoin(), 0);
  EXPECT_EQ(UserControl::PaidVintreCoin(), 23);
  ArenaJoinAssist::PaymentDecrease(6, 1);  // headphones are checked, not charged
  EXPECT_EQ(Logged("잘못된 재화코드 사용."), 1u);
  ArenaJoinAssist::PaymentDecrease(99, 0);
  EXPECT_EQ(Logged("잘못된 재화코드 사용."), 1u) << "nothing to charge, nothing logged";
}

TEST_F(ArenaJoinTest, TheLobbyAnswersThatNoArenaRuns) {
  arenatest::CloseTables();
  arenatest::OpenTexts();
  bool closed = false;
  ArenaLobbyEntry::Open([&] { closed = true; });
  ASSERT_TRUE(RunUntilShown());
  Popup* notice = Top();
  EXPECT_EQ(notice->TitleString(), "Arena");
  // No start lies ahead: the notice names no date (not the far-future placeholder).
  EXPECT_EQ(notice->MessageString(), "No arena is running.");
  EXPECT_EQ(posted_.size(), 0u);
  notice->OnOk();
  ASSERT_TRUE(RunUntil([&] { return closed; }));

  // A listed start ahead is named.
  const int64_t start = now_ + 5 * arenatest::kHour;
  arenatest::OpenArenas(R"([{"code":0,"entryLeague":14,"startAt":)" + std::to_string(start) + R"(,"endAt":)" +
                        std::to_string(start + arenatest::kHour) + "}]");
  EXPECT_EQ(ArenaLobbyEntry::NotRunningMessage(),
            "No arena is running. Next: " + TimeControl::TimeFormat(TimeExtension::MsToDateTime(start)));
}

}  // namespace
}  // namespace gn
