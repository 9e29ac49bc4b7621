// The finished week's flow against the in-process stand-in server's answers:
// the codes of the week's result, the whole chain of popups, the jump-up
// paths, and the pieces the ranking popup computes (row kinds, the scroll
// position, the ordinals).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "client/command/command_test_support.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/league/league_class_view.h"
#include "features/league/league_control.h"
#include "features/league/league_result_popups.h"
#include "features/league/league_reward_assist.h"
#include "features/league/league_templates.h"
#include "features/league/league_test_support.h"
#include "features/league/league_weekly_info_control.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

constexpr int64_t kPast = 1000;                       // a week that ended long ago
constexpr int64_t kFuture = 4102444800000;            // 2100: a week still running
constexpr const char* kWeekJson = R"({"leagueClass":0,"endAt":4102444800000,"ranking":[]})";

// Builds a getReward answer with the player's own row of 900000 points and one grant. extraRows is
// appended straight after that row, so it must start with a comma. RewardJson(0, 1, 2) means class
// 0, a normal promotion to 1 and a jump-up to 2.
std::string RewardJson(int leagueClass, int updateClass, int jumpedClass, const std::string& extraRows = "") {
  return R"({"leagueClass":)" + std::to_string(leagueClass) + R"(,"updateClass":)" + std::to_string(updateClass) +
         R"(,"jumpedClass":)" + std::to_string(jumpedClass) +
         R"(,"reward":[{"tag":"","item":2,"quantity":30}],"rankInfo":[{"objectID":)" + std::to_string(test::kUser) +
         R"(,"nickname":"Me","totalScore":900000,"updateAt":5})" + extraRows + "]}";
}

// Sets up the tables, texts and player the flow reads. A test then loads a week with OpenWeek,
// names the server's answers with Serve and drives the popups with Run or Shown. The week has to
// be loaded before the flow is opened, as Open looks at its end time at once.
class LeagueRewardFlowTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterLeagueTemplates();
    RegisterRewardPopupTemplate();
    ProvideControl::Open();
    // Gives text to the codes the tests compare, such as the class names and the messages of the
    // two notices. Only the enUS column is filled, which is why the language is set to it next.
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
        "#,,,,,,,,\n,10600216,,Bronze 1,,,,,\n,10600217,,Bronze 2,,,,,\n,10600218,,Bronze 3,,,,,\n"
        ",10600219,,Silver 1,,,,,\n,121213001,,Not yet,,,,,\n,121233001,,Already taken,,,,,\n"
        ",900,,Tickets: {0},,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    // Classes 0 to 3, named by code 10600216 plus the class, so class 0 is Bronze 1. Each promotes
    // 5 and degrades 0, so no row of a ranking popup here becomes a Degrade row.
    std::string classes = "[";
    for (int c = 0; c < 4; ++c)
      classes += std::string(c ? "," : "") + R"({"code":)" + std::to_string(c) + R"(,"className":)" +
                 std::to_string(10600216 + c) + R"(,"classColor":"FFD700FF","promote":5,"degrade":0})";
    TableType<int16_t, LeagueWeeklyInfoData> t("LeagueWeeklyInfoData",
                                                [](const LeagueWeeklyInfoData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(classes + "]", t));
    LeagueWeeklyInfoControl::Open();
    // Popup texts 12, 13 and 15: the offer, the confirmation (message 1 the
    // ticket pattern) and the store notice.
    std::vector<std::shared_ptr<LocalePopupData>> records;
    for (int code : {12, 13, 15}) {
      auto r = std::make_shared<LocalePopupData>();
      r->code32 = code;
      r->messages = {121213001, 900};
      r->buttons = {10600216, 10600217};
      records.push_back(r);
    }
    Storage<int32_t, LocalePopupData>::Open(records, [](const LocalePopupData& v) { return v.code32; });
    LocalePopupControl::Open();
    Player me = test::PlayerInDisplayLanguage();
    // The same id as in RewardJson's first row, which makes that row the player's own.
    me.objectID = test::kUser;
    me.nickname = "Me";
    UserControl::Open(me);
    // Answers Reload, the flow's last step; the tests count these posts to see whether the new
    // week was asked for.
    Serve("LeagueWeekly", "getRank", 1000, kWeekJson);
    // The server's clock: 2026, between the two kinds of week.
    TimeControl::Reset();
    TimeControl::SetServerTime(1790000000000);
    TimeControl::Update();
  }
  void TearDown() override {
    // Closed first, so the answers of popups shut down below are stale and start no further step.
    // A flow still open calls its callback here, after the test body, so such a callback must not
    // touch the test's locals.
    LeagueRewardAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LoadingIndicator::Complete();
    ProvideControl::Close();
    LeagueControl::Close();
    LeagueWeeklyInfoControl::Close();
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    Storage<int16_t, LeagueWeeklyInfoData>::Close();
    UserControl::Close();
    TimeControl::Reset();
    CommandTest::TearDown();
  }

  // Loads a week whose only row is the player's, so LeagueControl ranks the player 0 whatever the
  // reward answer says. endAt decides whether Open asks for the reward: with kPast it does, with
  // kFuture it does not.
  void OpenWeek(int64_t endAt) {
    LeagueWeeklyInfo week;
    week.endAt = endAt;
    auto mine = std::make_shared<LeagueWeeklyInfo::Ranking>();
    mine->objectID = test::kUser;
    mine->nickname = "Me";
    week.ranking.push_back(mine);
    LeagueControl::Open(week);
  }
  // Counts since posted_ was last cleared, so tests that loop over cases clear it for each one.
  int Posts(const std::string& method) {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
  template <class P>
  P* Shown() {
    // Waits for a popup of type P that is both opened and started and presses nothing, so the flow
    // stays at that popup. The pointer stays null when none was found, so callers assert on it
    // first.
    P* found = nullptr;
    RunUntil([&] {
      for (Popup* p : Popup::Opened())
        if (auto* f = dynamic_cast<P*>(p); f && f->IsOpened() && f->IsStarted()) found = f;
      return found != nullptr;
    });
    return found;
  }
  // The top popup that is neither of the given kinds: a notice or a reward.
  Popup* Other() {
    Popup* found = nullptr;
    RunUntil([&] {
      Popup* top = Popup::Focused();
      if (top && top->IsOpened() && top->IsStarted()) found = top;
      return found != nullptr;
    });
    return found;
  }
  // Runs the flow until it calls back; OKs every popup without a test hook.
  std::optional<bool> Run(std::function<bool(Popup*)> onPopup) {
    // An optional, so that a flow that never called back can be told from one that answered false.
    std::optional<bool> result;
    LeagueRewardAssist::Open([&](bool r) { result = r; });
    RunUntil([&] {
      if (result) return true;
      // Each pass handles just the focused popup, once it has started and its OK is enabled.
      // onPopup returns true when it has dealt with the popup itself, for example with OnX; false
      // lets Run press OK.
      Popup* top = Popup::Focused();
      if (top && top->IsOpened() && top->IsStarted() && top->BtnOkEnable() && !onPopup(top)) top->OnOk();
      return false;
    });
    return result;
  }
};

// Follows each answer code to the end of the flow. For -11003 the notice opens, Run presses its
// OK, Reload posts getRank once and the caller hears false.
TEST_F(LeagueRewardFlowTest, TheWeeksCodesEndTheFlowAsTheyShould) {
  struct Case {
    const char* name;
    int64_t endAt;
    int32_t code;                 // served for getReward
    std::string notice;           // the notice's message, empty for none
    int reloads;                  // getRank posts
  };
  // The last code is not named in Open's switch, so it takes the default branch: a warning and
  // false, with no notice and no getRank. The first case never sends getReward, so its code 0
  // plays no part.
  const Case cases[] = {
      {"week not over", kFuture, 0, "", 0},
      {"period over: a silent reload", kPast, -11002, "", 1},
      {"not yet: its notice, then the reload", kPast, -11001, "Not yet", 1},
      {"taken: its notice, then the reload", kPast, -11003, "Already taken", 1},
      {"an unlisted code still ends the flow", kPast, -12009, "", 0},
  };
  for (const Case& c : cases) {
    posted_.clear();
    OpenWeek(c.endAt);
    Serve("LeagueWeekly", "getReward", c.code);
    std::vector<std::string> notices;
    const auto result = Run([&](Popup* p) {
      if (p->GetParam()) notices.push_back(p->GetParam()->message);
      return false;
    });
    ASSERT_TRUE(result.has_value()) << c.name;
    EXPECT_FALSE(*result) << c.name;
    EXPECT_EQ(Posts("getReward"), c.endAt == kFuture ? 0 : 1) << c.name;
    EXPECT_EQ(Posts("getRank"), c.reloads) << c.name;
    EXPECT_EQ(notices, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice}) << c.name;
  }
}

// With all three classes at 1, the jumped class does not beat the update class, so there is no
// offer, and the target equals the old class, so there is no result popup.
TEST_F(LeagueRewardFlowTest, AnUnchangedClassGoesFromTheRankingToTheRewardAndTheNewWeek) {
  OpenWeek(kPast);
  Serve("LeagueWeekly", "getReward", 1000, RewardJson(1, 1, 1));
  std::vector<std::string> seen;
  const auto result = Run([&](Popup* p) {
    if (dynamic_cast<LeagueRankingPopup*>(p)) seen.push_back("ranking");
    else if (dynamic_cast<LeagueResultPopup*>(p)) seen.push_back("result");
    else if (dynamic_cast<LeagueJumpUpPopup*>(p)) seen.push_back("jump-up");
    else seen.push_back("reward");
    return false;
  });
  ASSERT_EQ(result, std::optional<bool>(true));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "ranking");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "result"), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "jump-up"), 0);
  EXPECT_EQ(Posts("getRank"), 1);
  ASSERT_EQ(ProvideControl::Grants().size(), 1u);
}

TEST_F(LeagueRewardFlowTest, TheRankingPopupMarksItsRowsAndShowsTheClass) {
  OpenWeek(kPast);
  // The extra row has 950000 points against the player's 900000, so it takes slot 0 and the player
  // slot 1.
  Serve("LeagueWeekly", "getReward", 1000,
        RewardJson(0, 1, 1, R"(,{"objectID":5,"nickname":"<b>x</b>","totalScore":950000,"updateAt":5})"));
  // Captures nothing, because the flow is still open at the end of the test and TearDown calls
  // this with false.
  LeagueRewardAssist::Open([](bool) {});
  LeagueRankingPopup* popup = Shown<LeagueRankingPopup>();
  ASSERT_NE(popup, nullptr);
  const auto* p = dynamic_cast<const LeagueRankingPopup::Params*>(popup->GetParam());
  ASSERT_NE(p, nullptr);
  // The answer names two players, yet the list has 20 slots: those without a player still take a
  // place.
  ASSERT_EQ(p->itemParams.size(), 20u);
  EXPECT_EQ(p->promote, 5);
  // Rank 0 comes from OpenWeek's one-row week, while the rows checked below come from the answer,
  // where the player is second.
  EXPECT_EQ(p->myRank, 0) << "the loaded week's own row";
  EXPECT_EQ(p->itemParams[0]->type, RankingItemParams::TYPE::Promote) << "the other player leads";
  // Slot 1 lies inside the promotion zone of 5, but the own row's kind goes first.
  EXPECT_EQ(p->itemParams[1]->type, RankingItemParams::TYPE::My);
  EXPECT_EQ(p->itemParams[7]->type, RankingItemParams::TYPE::None);
  EXPECT_EQ(popup->classView->className->text(), "Bronze 1");
  EXPECT_EQ(popup->promoteMarkers.size(), 5u) << "grown from one by cloning";
  EXPECT_TRUE(popup->rankedTopEffect->activeSelf()) << "the loaded week puts the player first";
}

TEST_F(LeagueRewardFlowTest, FirstPlaceHoldsCancelAndXForFiveSeconds) {
  OpenWeek(kPast);
  Serve("LeagueWeekly", "getReward", 1000, RewardJson(0, 1, 1));
  LeagueRewardAssist::Open([](bool) {});
  LeagueRankingPopup* popup = Shown<LeagueRankingPopup>();
  ASSERT_NE(popup, nullptr);
  // ShowRanking sets useBtnX to true, so it is the popup that holds the button back for a player
  // in first place.
  EXPECT_FALSE(popup->BtnXVisible());
  // A frame is a millisecond: well before five seconds nothing is back.
  engine_->RunFrames(4000);
  EXPECT_FALSE(popup->BtnXVisible());
  // 4000 and 1500 frames make 5.5 seconds, just past the hold.
  engine_->RunFrames(1500);
  EXPECT_TRUE(popup->BtnXVisible());
}

// Takes a week in class 0 through the answers to OfferJumpUp and Confirm. Declining at either
// popup posts no jumpUp, keeps both tickets and still shows the promotion to class 1; accepting
// both posts one, shows class 2 and leaves 1 ticket.
TEST_F(LeagueRewardFlowTest, TheJumpUpIsOfferedOnlyAboveTheNormalPromotionAndItsPaths) {
  const vocabulary::Recorder recorded;
  struct Case {
    const char* name;
    int updateClass, jumpedClass;
    int tickets;
    bool acceptOffer, confirm;
    bool offered;
    int jumpUps;      // jumpUp posts
    int shownClass;   // the result popup's new class
    int ticketsAfter;
  };
  const Case cases[] = {
      {"equal: no offer", 1, 1, 2, true, true, false, 0, 1, 2},
      {"declined with X", 1, 2, 2, false, false, true, 0, 1, 2},
      {"confirmation cancelled", 1, 2, 2, true, false, true, 0, 1, 2},
      {"used", 1, 2, 2, true, true, true, 1, 2, 1},
  };
  for (const Case& c : cases) {
    posted_.clear();
    // The call adds rather than sets, so the difference brings the count to c.tickets from
    // whatever the last case left: from 1 to 2 it adds 1.
    UserControl::AddJumpUpTicketCount(c.tickets - UserControl::FindJumpUpTicketCount());
    OpenWeek(kPast);
    Serve("LeagueWeekly", "getReward", 1000, RewardJson(0, c.updateClass, c.jumpedClass));
    Serve("LeagueWeekly", "jumpUp", 1000);
    bool offered = false;
    int shown = -1, confirmCount = -1;
    const auto result = Run([&](Popup* p) {
      if (dynamic_cast<LeagueJumpUpPopup*>(p)) {
        offered = true;
        if (!c.acceptOffer) p->OnX();
        // True after OnX tells Run not to press OK as well.
        return !c.acceptOffer;
      }
      if (auto* use = dynamic_cast<LeagueJumpUpUsePopup*>(p)) {
        // Stays -1 when the confirmation never opens, which is how a declined offer is checked
        // below.
        confirmCount = dynamic_cast<const LeagueJumpUpUsePopup::Params*>(use->GetParam())->ticketCount;
        EXPECT_EQ(use->ticketText->text(), "Tickets: " + std::to_string(c.tickets)) << c.name;
        if (!c.confirm) use->OnX();
        return !c.confirm;
      }
      if (auto* r = dynamic_cast<LeagueResultPopup*>(p)) {
        shown = r->promote->Index();
        // The old class is 0 and the new one 1 or 2, so the change is a promotion in each case.
        EXPECT_TRUE(dynamic_cast<const LeagueResultPopup::Params*>(r->GetParam())->isPromote) << c.name;
      }
      return false;
    });
    ASSERT_EQ(result, std::optional<bool>(true)) << c.name;
    EXPECT_EQ(offered, c.offered) << c.name;
    if (c.offered) {
      EXPECT_EQ(confirmCount, c.acceptOffer ? c.tickets : -1) << c.name;
    }
    EXPECT_EQ(Posts("jumpUp"), c.jumpUps) << c.name;
    EXPECT_EQ(shown, c.shownClass) << c.name;
    EXPECT_EQ(UserControl::FindJumpUpTicketCount(), c.ticketsAfter) << c.name;
  }
  EXPECT_TRUE(recorded.Sent("05_league/result"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

// Run accepts both popups, so the jump-up is sent and refused. UseTicket then calls ShowResult
// with false, which shows update class 1 instead of jumped class 2, and the ticket stays because
// the count drops only on success.
TEST_F(LeagueRewardFlowTest, AFailedJumpUpStillShowsTheResultAndDeliversTheReward) {
  UserControl::AddJumpUpTicketCount(1);
  OpenWeek(kPast);
  Serve("LeagueWeekly", "getReward", 1000, RewardJson(0, 1, 2));
  Serve("LeagueWeekly", "jumpUp", -12009);
  int shown = -1;
  const auto result = Run([&](Popup* p) {
    if (auto* r = dynamic_cast<LeagueResultPopup*>(p)) shown = r->promote->Index();
    return false;
  });
  ASSERT_EQ(result, std::optional<bool>(true));
  EXPECT_EQ(shown, 1) << "the normal promotion";
  EXPECT_EQ(UserControl::FindJumpUpTicketCount(), 1);
  EXPECT_EQ(ProvideControl::Grants().size(), 1u);
}

// Each of these answers must still end with true, one grant, one getRank post and the normal
// promotion from class 0 to 1.
TEST_F(LeagueRewardFlowTest, BadRewardAnswersFinishTheFlowAndGrantOnce) {
  struct Case {
    const char* name;
    std::string answer;  // served for getReward
    bool offered;        // the jump-up offer
    int shownClass;      // the result popup's new class, -1 for no result popup
  };
  const std::string grant = R"("reward":[{"tag":"","item":2,"quantity":30}])";
  // The first answer leaves out rankInfo, the second puts nulls around the real grant, and the
  // third jumps to 99, which is above CLASS_M3, so AfterRanking logs it and goes on without the
  // offer.
  const Case cases[] = {
      {"no ranking: fillers only", R"({"leagueClass":0,"updateClass":1,"jumpedClass":1,)" + grant + "}", false, 1},
      {"grants with nulls",
       R"({"leagueClass":0,"updateClass":1,"jumpedClass":1,"reward":[null,{"tag":"","item":2,"quantity":30},null],)"
       R"("rankInfo":[{"objectID":)" + std::to_string(test::kUser) + R"(,"nickname":"Me","totalScore":9,"updateAt":5}]})",
       false, 1},
      {"a jumped class past Master: no offer", RewardJson(0, 1, 99), false, 1},
  };
  for (const Case& c : cases) {
    posted_.clear();
    // Without this, a grant left from the case before could meet the count of 1 even if nothing
    // was delivered.
    ProvideControl::Clear();
    // With one ticket at hand, an offer would be accepted by Run and show up as a jumpUp post.
    UserControl::AddJumpUpTicketCount(1 - UserControl::FindJumpUpTicketCount());
    OpenWeek(kPast);
    Serve("LeagueWeekly", "getReward", 1000, c.answer);
    Serve("LeagueWeekly", "jumpUp", 1000);
    leaguetest::Warnings warnings;
    bool offered = false, ranking = false;
    int shown = -1;
    const auto result = Run([&](Popup* p) {
      if (dynamic_cast<LeagueRankingPopup*>(p)) ranking = true;
      if (dynamic_cast<LeagueJumpUpPopup*>(p)) offered = true;
      if (auto* r = dynamic_cast<LeagueResultPopup*>(p)) shown = r->promote->Index();
      return false;
    });
    ASSERT_EQ(result, std::optional<bool>(true)) << c.name;
    EXPECT_TRUE(ranking) << c.name;
    EXPECT_EQ(offered, c.offered) << c.name;
    EXPECT_EQ(Posts("jumpUp"), 0) << c.name;
    EXPECT_EQ(shown, c.shownClass) << c.name;
    EXPECT_EQ(UserControl::FindJumpUpTicketCount(), 1) << c.name;
    ASSERT_EQ(ProvideControl::Grants().size(), 1u) << c.name << ": the one real grant, once";
    EXPECT_EQ(ProvideControl::Grants()[0].data.Quantity(), 30) << c.name;
    EXPECT_EQ(Posts("getRank"), 1) << c.name;
    // A bad answer is reported, and only once per case.
    EXPECT_EQ(warnings.texts.size(), 1u) << c.name;
  }
}

// The first caller hears false inside the second Open, before any frame runs, because Open starts
// with Close. The second hears nothing until its own flow ends or is closed.
TEST_F(LeagueRewardFlowTest, ASecondOpenCompletesTheFirstCallerWithFalse) {
  OpenWeek(kPast);
  Serve("LeagueWeekly", "getReward", 1000, RewardJson(1, 1, 1));
  std::vector<std::string> heard;
  LeagueRewardAssist::Open([&](bool r) { heard.push_back(std::string("first ") + (r ? "true" : "false")); });
  LeagueRewardAssist::Open([&](bool r) { heard.push_back(std::string("second ") + (r ? "true" : "false")); });
  EXPECT_EQ(heard, std::vector<std::string>{"first false"}) << "the second waits for its answer";
  LeagueRewardAssist::Close();
  EXPECT_EQ(heard, (std::vector<std::string>{"first false", "second false"}));
}

// With 20 slots and 3 in each zone, slots 0 to 2 promote and 17 to 19 degrade, as 20 - 3 = 17.
// With both zones at 0, slot 19 has no kind, since 19 >= 20 is false.
TEST(LeagueRewardRows, KindsOfTheSlots) {
  using T = RankingItemParams::TYPE;
  struct Case {
    int32_t i;
    bool me;
    int32_t promote, degrade;
    T kind;
  };
  const Case cases[] = {
      {0, false, 3, 3, T::Promote}, {2, false, 3, 3, T::Promote}, {3, false, 3, 3, T::None},
      {16, false, 3, 3, T::None},   {17, false, 3, 3, T::Degrade}, {19, false, 3, 3, T::Degrade},
      {0, true, 3, 3, T::My},       {19, true, 3, 3, T::My},       {19, false, 0, 0, T::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LeagueRewardAssist::RowKind(c.i, c.me, c.promote, c.degrade, 20), c.kind) << c.i << " " << c.me;
}

// The numbers work out to 95 a row. For rank 10 that is 950, plus 5 for rowsY, minus half the
// parent height of 420, plus half a row, which gives 792.5. Rank 0 comes to -157.5 and is raised
// to 0; rank 19 comes to 1647.5 and is cut to 1910 - 420 = 1490. With content 300 the same
// difference is negative, and the answer is 0.
TEST(LeagueRewardRows, TheScrollBringsTheOwnRowToTheMiddleWithinTheContent) {
  struct Case {
    int32_t myRank;
    float rowsY, parentHeight, content, area, y;
  };
  const Case cases[] = {
      {0, -5, 420, 1910, 420, 0},          // clamped at the top
      {10, -5, 420, 1910, 420, 792.5f},    // 950 + 5 - 210 + 47.5
      {19, -5, 420, 1910, 420, 1490},      // clamped at the bottom
      {10, -5, 420, 300, 420, 0},          // content shorter than the area
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(LeagueRankingPopup::ScrollY(c.myRank, c.rowsY, c.parentHeight, c.content, c.area), c.y)
        << c.myRank;
}

// A last digit of 1, 2 or 3 gives st, nd or rd, except when the last two digits are 11, 12 or 13.
// So 21 is 21st and 101 is 101st, but 111 is 111th.
TEST(LeagueRewardRows, OrdinalsFollowEnglish) {
  const std::pair<int32_t, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                   {11, "11th"}, {12, "12th"}, {13, "13th"}, {20, "20th"},
                                                   {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {111, "111th"},
                                                   {101, "101st"}};
  for (const auto& [rank, text] : cases) EXPECT_EQ(LeagueRankOrdinal(rank), text) << rank;
}

}  // namespace
}  // namespace gn
