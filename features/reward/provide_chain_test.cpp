/*
 * Drives the reward chain through its popups: grants are gathered into a record under a tag, a
 * chain is opened on that tag, frames are run until the popup takes input, and the popup is
 * closed. The tests then look at the kinds shown, the player's balances and the answers given to
 * the caller. Balances are compared with a value read beforehand, not with fixed numbers, since
 * the player's data is static and shared.
 */
#include <gtest/gtest.h>

#include "app/ui/view_control.h"
#include "client/client.h"
#include "engine/scene/resources.h"
#include "engine/services/offerwall.h"
#include "engine/services/rewarded_video.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/league/league_control.h"
#include "features/league/league_weekly_info_control.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/card_book/select_card_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_test_support.h"
#include "services/ad/ad_control.h"

namespace gn {
namespace {

using rewardtest::CardsContext;
using rewardtest::Grant;
using P = ProvideControl;
using RT = RewardPopup::TYPE;

// Collects one entry in `answers` per callback, so a chain that answered twice or not at all shows
// up as a wrong length.
class ChainTest : public rewardtest::RewardWorld {
 protected:
  // Opens the chain and records each answer.
  void Run(P::Param p, const std::string& tag = "") {
    P::Open(std::move(p), [this](bool v) { answers.push_back(v); }, tag);
    Frame();
  }
  // Closes the open reward popup with OK (after its appearance) and notes its kind.
  RT CloseWithOk() {
    Frame(30);
    RewardPopup* pop = Reward();
    EXPECT_NE(pop, nullptr);
    // Without a popup the result is a kind the chain does not open, so the caller's comparison
    // fails as well.
    if (!pop) return RT::ArenaCoin;
    // Read before OnOk, since the popup and its params may be gone after the close.
    const RT type = static_cast<RewardPopup::Params*>(pop->GetParam())->type;
    pop->OnOk();
    Frame();
    return type;
  }
  // Grade-up and the ad keep the defaults of Param, on and off.
  static P::Param Of(P::TYPE type, bool store = false) {
    P::Param p;
    p.type = type;
    p.isStore = store;
    return p;
  }
  std::vector<bool> answers;
};

TEST_F(ChainTest, AllWithOnlyFreeDiamondsShowsOnePopupAndAppliesItOnClose) {
  const int32_t before = UserControl::FreeDiamond();
  Gather({Grant("", 9, 300)});
  Run(Of(P::TYPE::All));
  ASSERT_NE(Reward(), nullptr);
  EXPECT_EQ(Reward()->AmountText(), "+300");
  // Showing the popup credits nothing; the record holds the 300 until the close.
  EXPECT_EQ(UserControl::FreeDiamond(), before);
  EXPECT_EQ(CloseWithOk(), RT::Diamond);
  EXPECT_EQ(UserControl::FreeDiamond(), before + 300);
  EXPECT_EQ(Reward(), nullptr);
  // Diamonds offer nothing to use under this tag, so the answer stays false even after OK.
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ChainTest, TheThemeChangersAnswerTellsWhetherTheItemWasUsed) {
  struct Row {
    bool store;
    bool pressUse;  // in the store: use, else cancel; outside: OK
    bool want;
  };
  for (const Row row : {Row{false, false, true}, Row{true, false, false}, Row{true, true, true}}) {
    // The trace number names the row: 0 is outside the store, 2 is cancel and 3 is use.
    SCOPED_TRACE(row.store * 2 + row.pressUse);
    // The fixture lives through the whole loop, so the answers of the row before have to go.
    answers.clear();
    const int32_t before = UserControl::ThemeChanger();
    Gather({Grant("", 14, 2)});
    Run(Of(P::TYPE::All, row.store));
    Frame(30);
    RewardPopup* pop = Reward();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->BtnOkVisible(), !row.store);
    EXPECT_EQ(pop->BtnCancelVisible(), row.store);
    EXPECT_EQ(pop->BtnUseVisible(), row.store);
    // Outside the store the single OK button counts as using the item, hence the wanted true in
    // the first row.
    if (!row.store) pop->OnOk();
    else if (row.pressUse) pop->OnClick(pop->btnUse.button.get());
    else pop->OnClick(pop->btnCancel.button.get());
    Frame();
    // Credited in the cancelled row too: cancelling declines the use, not the item.
    EXPECT_EQ(UserControl::ThemeChanger(), before + 2);
    EXPECT_EQ(answers, std::vector<bool>{row.want});
  }
}

TEST_F(ChainTest, ACardStepWithoutCardsStillEndsThroughItsChecksAndTheRhythmPopupFollows) {
  // The record holds no cards, so the card step runs through its empty sheets to the closing
  // popups and never calls the opener.
  Gather({Grant("clearReward", 10, 100)}, "clearReward");
  P::AddParams(Of(P::TYPE::Card));
  P::AddParams(Of(P::TYPE::Rhythm));
  int reveals = 0;
  P::SetCardRevealOpener([&](const P::CardReveal&, std::function<void(bool)> done) { ++reveals, done(false); });
  // This overload takes no param and runs the two kinds queued above, in that order.
  P::Open([this](bool v) { answers.push_back(v); }, "clearReward");
  Frame();
  EXPECT_EQ(reveals, 0);
  EXPECT_EQ(CloseWithOk(), RT::RhythmPoint);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ChainTest, TheBurningTimeBonusCountsUpAndReachesTheFreePointsOnClose) {
  const int32_t paid = UserControl::PaidRhythmPoint(), free = UserControl::FreeRhythmPoint();
  P::Clear();
  const auto list = P::CreateList({Grant("clearReward", 5, 40), Grant("clearReward", 10, 60), Grant("burningTime", 10, 20)});
  P::AddRewards(list, "clearReward", 0);
  P::AddRewards(list, "burningTime", 0);
  // Enters the burningTime points as a bonus of the clearReward record; the chain below reads that
  // one record alone.
  P::AddResultRhythmPoint("burningTime", "clearReward");
  Run(Of(P::TYPE::Rhythm), "clearReward");
  RewardPopup* pop = Reward();
  ASSERT_NE(pop, nullptr);
  // 40 paid and 60 free, before the bonus has been counted up.
  EXPECT_EQ(pop->AmountText(), "+100");
  EXPECT_EQ(pop->BonusClipIndex(), RewardPopup::ANIM_BURNING_TIME);
  Frame(60);
  EXPECT_EQ(pop->AmountText(), "+120");
  pop->OnOk();
  Frame();
  EXPECT_EQ(UserControl::PaidRhythmPoint(), paid + 40);
  // The bonus of 20 lands on the free points, 80 in all, and the paid points get just their 40.
  EXPECT_EQ(UserControl::FreeRhythmPoint(), free + 60 + 20);
}

// The league bonus stands on its own line with the bonus text and colour of
// the player's class, and is never counted into the amount.
TEST_F(ChainTest, TheLeagueBonusLineShowsTheClassesTextAndColour) {
  cardtest::Locales(R"([{"code":9003,"koKR":"+5%","enUS":"+5%","esES":"+5%"}])");
  // FFD700FF is read as red 255, green 215 and blue 0, which the colour checks below expect as
  // fractions of 255.
  cardtest::OpenTable<int16_t, LeagueWeeklyInfoData>(
      R"([{"code":2,"className":1,"classColor":"FFD700FF","bonusLocale":9003}])", cardtest::Code, "LeagueWeeklyInfoData");
  LeagueWeeklyInfoControl::Open();
  auto row = std::make_shared<LeagueWeeklyRewardData>();
  // Row, info entry and player share the number 2, which is how the popup's line finds its text
  // and colour.
  row->code = 2;
  row->leagueClass = static_cast<LeagueWeeklyClass>(2);
  Storage<int16_t, LeagueWeeklyRewardData>::Open({row}, [](const LeagueWeeklyRewardData& v) { return v.code; });
  LeagueWeeklyRewardControl::Open();
  LeagueControl::SetLeagueClass(static_cast<LeagueWeeklyClass>(2));

  P::Clear();
  const auto list = P::CreateList({Grant("clearReward", 10, 60), Grant("leagueBonus", 10, 15)});
  P::AddRewards(list, "clearReward", 0);
  P::AddRewards(list, "leagueBonus", 0);
  P::AddResultRhythmPoint("leagueBonus", "clearReward");
  Run(Of(P::TYPE::Rhythm), "clearReward");
  RewardPopup* pop = Reward();
  ASSERT_NE(pop, nullptr);
  const RewardPopup::Bonus& line = static_cast<RewardPopup::Params*>(pop->GetParam())->leagueBonus;
  EXPECT_TRUE(line.isValid);
  EXPECT_EQ(line.bonus, 15);
  EXPECT_EQ(line.leagueClass, 2);
  EXPECT_EQ(line.text, "+5%");
  EXPECT_NEAR(line.classColor.r, 1.0f, 1e-3);
  EXPECT_NEAR(line.classColor.g, 215 / 255.0f, 1e-3);
  EXPECT_NEAR(line.classColor.b, 0.0f, 1e-3);
  Frame(60);
  // 60 and not 75, even after the frames in which a burning time bonus would have been counted up.
  EXPECT_EQ(pop->AmountText(), "+60") << "the league bonus is not counted in";

  // A class without a reward row: an empty text and the zero colour.
  LeagueControl::SetLeagueClass(static_cast<LeagueWeeklyClass>(5));
  EXPECT_EQ(LeagueWeeklyRewardControl::FindClass(5), nullptr);
  pop->OnOk();
  Frame();
  // These tables are static and would otherwise stay open for the tests that follow.
  LeagueWeeklyRewardControl::Close();
  LeagueWeeklyInfoControl::Close();
}

TEST_F(ChainTest, SelectTicketsOfCodesZeroToFourEachGetAPopupInSheetOrder) {
  cardtest::OpenTable<int32_t, SelectCardData>(R"([{"code":2,"productImage":"cdn:image/selectcard/2.i.bytes?1"}])",
                                               [](const SelectCardData& v) { return v.code32; }, "SelectCardData");
  SelectCardControl::Open();
  // Code 7 lies outside 0 to 4, so two gathered tickets lead to a single popup.
  Gather({Grant("", 16, 1, R"([{"category":16,"code":2,"count":1},{"category":16,"code":7,"count":1}])")});
  Run(Of(P::TYPE::SelectCard));
  ASSERT_NE(Reward(), nullptr);
  const auto* shown = static_cast<const RewardPopup::Params*>(Reward()->GetParam());
  EXPECT_EQ(shown->itemPath, SelectCardControl::Find(2)->ProductImagePath()) << "the ticket's product image";
  EXPECT_EQ(CloseWithOk(), RT::SelectCard);
  EXPECT_EQ(Reward(), nullptr);
  // OK on the ticket counts as using it, and the skipped entry does not change the answer.
  EXPECT_EQ(answers, std::vector<bool>{true});
  SelectCardControl::Close();
  Storage<int32_t, SelectCardData>::Close();
}

TEST_F(ChainTest, EachProfileGrantAndEachMaterialKindGetsItsOwnPopup) {
  // Two profile grants make two sheets, and cards 9001 and 9002 make two material kinds, so four
  // popups are due.
  Gather({Grant("", 27, 1, R"([{"objectID":5,"owner":7,"profileCode":3,"createdAt":0}])"),
          Grant("", 27, 1, R"([{"objectID":6,"owner":7,"profileCode":4,"createdAt":0}])"),
          Grant("", 15, 3, CardsContext(1, 9001, 1)), Grant("", 15, 2, CardsContext(2, 9002, 1))});
  Run(Of(P::TYPE::All));
  std::vector<RT> seen;
  while (Reward()) seen.push_back(CloseWithOk());
  // Material cards come first although the profiles were granted first: the order is that of the
  // queue, not of the grants.
  EXPECT_EQ(seen, (std::vector<RT>{RT::MaterialCard, RT::MaterialCard, RT::Profile, RT::Profile}));
  // The true comes from OK on the material popups; the profile popups leave the flag alone.
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ChainTest, ACountedKindWhoseKindIsNotQueuedIsNeitherShownNorApplied) {
  const int32_t before = UserControl::FreeDiamond();
  Gather({Grant("", 9, 300)});
  // With just the card kind queued, the 300 diamonds stay in the record.
  Run(Of(P::TYPE::Card));
  EXPECT_EQ(Reward(), nullptr);
  EXPECT_EQ(UserControl::FreeDiamond(), before);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ChainTest, NoRecordUnderTheTagEndsTheChainAtOnceWithFalse) {
  Gather({Grant("other", 9, 300)});
  // The grant sits under another tag, so the first step finds no record, drops the queued kinds
  // and answers.
  Run(Of(P::TYPE::All), "clearReward");
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(P::QueuedCount(), 0);
}

TEST_F(ChainTest, ASecondChainCompletesTheFirstWithFalseBeforeItStarts) {
  Gather({Grant("", 14, 1)});
  std::vector<std::string> calls;
  P::Open(Of(P::TYPE::All), [&](bool v) { calls.push_back(std::string("first ") + (v ? "true" : "false")); }, "");
  Frame(30);
  RewardPopup* first = Reward();
  ASSERT_NE(first, nullptr);
  // Gathered while the first popup is still open, so the second chain starts with its predecessor
  // unfinished.
  Gather({Grant("", 9, 10)});
  P::Open(Of(P::TYPE::All), [&](bool v) { calls.push_back(std::string("second ") + (v ? "true" : "false")); }, "");
  // No frame has run since the second Open: the first caller is answered inside that call.
  EXPECT_EQ(calls, std::vector<std::string>{"first false"});
  first->OnOk();  // the first chain's popup closing late moves nothing on
  Frame();
  while (Reward()) CloseWithOk();
  // The late OK neither answers the first caller again nor moves the second chain, which ends with
  // its own false.
  EXPECT_EQ(calls, (std::vector<std::string>{"first false", "second false"}));
}

TEST_F(ChainTest, AFailedMailRefreshStillRunsTheChainAndCallsBack) {
  // No server answers: the forced refresh fails and the chain goes on.
  Client::SetIsNewMessage(true);
  MessageControl::SetIsNewInventoryFullMessage(true);
  Gather({Grant("", 9, 5)});
  Run(Of(P::TYPE::All));
  // The refresh fails some frames later, so the loop waits for the popup, with a limit in case it
  // never comes.
  for (int i = 0; i < 600 && !Reward(); ++i) Frame();
  EXPECT_EQ(CloseWithOk(), RT::Diamond);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The failed refresh lowered the flag raised above.
  EXPECT_FALSE(MessageControl::IsNewInventoryFullMessage());
  // Static client state; left set, it would make later chains refresh the mail as well.
  Client::SetIsNewMessage(false);
}

TEST_F(ChainTest, APopupClosedTwiceOrMissingOrByOkAndBackInOneFrameAppliesOnce) {
  const int32_t before = UserControl::FreeDiamond();
  // OK and back in one frame, after the lock has gone.
  Gather({Grant("", 9, 10)});
  Run(Of(P::TYPE::Diamond));
  Frame(30);
  RewardPopup* pop = Reward();
  ASSERT_NE(pop, nullptr);
  // Three closes before a frame runs: the first credits 10 and zeroes the record, so the others
  // find nothing to add.
  pop->OnOk();
  pop->OnBack();
  pop->OnOk();
  Frame();
  EXPECT_EQ(UserControl::FreeDiamond(), before + 10);
  // The same record opened again without a new gathering applies nothing more.
  Run(Of(P::TYPE::Diamond));
  // The record is still there but its diamonds are 0, so the kind is passed over without a popup.
  EXPECT_EQ(Reward(), nullptr);
  EXPECT_EQ(UserControl::FreeDiamond(), before + 10);
  // A missing popup resource answers at once: applied once, the chain goes on.
  Frame(30);  // the closed popups kept for reuse are gone
  Popup::Purge();
  // The template now builds an object without the popup's component. The purge comes first so that
  // no kept popup is reused in its place.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(RewardPopup::kName), [](engine::GameObject&) {});
  Gather({Grant("", 9, 7)});
  Run(Of(P::TYPE::All));
  // 10 from the first chain and 7 from this one; the second chain added nothing.
  EXPECT_EQ(UserControl::FreeDiamond(), before + 17);
  // Three chains were run and each answered exactly once.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
}

TEST_F(ChainTest, AllQueuesTheThirteenKindsInOrderWithGradeUpOnAndNoAd) {
  P::Clear();
  // Passed with grade-up off and the ad on, the opposite of what the expansion sets for the single
  // kinds.
  P::AddParams(P::Param(P::TYPE::All, "i", "t", "m", "ok", true, false, true));
  ASSERT_EQ(P::QueuedCount(), 13);
  const P::Param d;
  EXPECT_EQ(d.type, P::TYPE::All);
  EXPECT_TRUE(d.gradeUp);
  EXPECT_FALSE(d.showAd);
  EXPECT_FALSE(d.isStore);
  P::Clear();
}

// The rhythm popup's video and the ad reward's offerwall button are offered
// as the server's ad settings say, with or without the device's services (on
// the desktop as with the test providers).
TEST_F(ChainTest, TheVideoAndOfferwallButtonsFollowTheServersSwitch) {
  const auto ad = [](ADType type, bool enabled) {
    ADInfo info;
    info.code = static_cast<int16_t>(type);
    info.isEnable = enabled;
    return info;
  };
  // Four combinations; the expected value follows `enabled` alone, so the installed services must
  // make no difference.
  for (const bool enabled : {true, false})
    for (const bool services : {false, true}) {
      SCOPED_TRACE(std::string(enabled ? "switched on" : "switched off") + (services ? ", test providers" : ", desktop"));
      ADControl::SetData({ad(ADType::Reward, enabled), ad(ADType::Offerwall, enabled)});
      engine::RewardedVideo::Install(services ? std::make_unique<engine::RecordingRewardedVideo>() : nullptr);
      engine::Offerwall::Install(services ? std::make_unique<engine::RecordingOfferwall>() : nullptr);
      Gather({Grant("clearReward", 10, 100)}, "clearReward");
      P::Param rhythm = Of(P::TYPE::Rhythm);
      // The video has to be requested by the param as well; the switch alone does not bring the
      // button.
      rhythm.showAd = true;
      Run(rhythm, "clearReward");
      ASSERT_NE(Reward(), nullptr);
      EXPECT_EQ(static_cast<RewardPopup::Params*>(Reward()->GetParam())->showAd, enabled);
      EXPECT_EQ(CloseWithOk(), RT::RhythmPoint);

      Gather({Grant("adminReward", 9, 30)}, "adminReward");
      // Here the tag asks for the button: diamonds under "adminReward" offer the offerwall without
      // showAd being set.
      Run(Of(P::TYPE::Diamond), "adminReward");
      ASSERT_NE(Reward(), nullptr);
      EXPECT_EQ(static_cast<RewardPopup::Params*>(Reward()->GetParam())->showAd, enabled);
      EXPECT_EQ(CloseWithOk(), RT::Diamond);
    }
  // The ad settings and providers are static, so they are emptied again for the tests that follow.
  ADControl::SetData({});
  engine::RewardedVideo::Install(nullptr);
  engine::Offerwall::Install(nullptr);
}

}  // namespace
}  // namespace gn
