// The point-reward catalogue on the manual server clock: which rewards are
// shown, waiting or gone, the remaining-time text, the gauge parameters and
// the pending claim.
#include "features/card_book/point_reward_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/card_book/point_reward/point_reward_test_support.h"

namespace gn {
namespace {

using namespace pointrewardtest;

// Every period below is an offset from this instant, and the clock moves only where a test calls
// SetNow.
const DateTime kNow(2026, 3, 10, 12, 0, 0);

class PointRewardControlTest : public ::testing::Test {
 protected:
  // The clock is set before any test opens rewards, because Open already splits them by the
  // current time.
  void SetUp() override {
    SetNow(kNow);
    OpenLocale();
  }
  void TearDown() override { CloseAll(); }
  static void Open(const std::vector<Row>& rows) { OpenRewards(rows); }
  // Keeps the list's order, so comparing the result checks the order of the rewards as well as
  // which ones are present.
  static std::vector<int> Codes(const std::vector<PointRewardEntry>& list) {
    std::vector<int> out;
    for (const auto& d : list) out.push_back(d.Code());
    return out;
  }
};

TEST_F(PointRewardControlTest, SplitsTheRewardsByTheirPeriod) {
  // With the clock at noon on 10 March, past is noon on 8 March and future is noon on 13 March.
  const DateTime past = kNow.AddDays(-2), future = kNow.AddDays(3);
  Open({{1, std::nullopt, std::nullopt},  // no start, no end: shown
        {2, std::nullopt, future},        // no start: shown until its end
        {3, std::nullopt, past},          // no start but ended: gone
        {4, past, future},                // running: shown
        {5, future, future.AddDays(1)},   // not started: waiting
        {6, past.AddDays(-1), past},      // ended: gone
        {7, past, std::nullopt}});        // a start without an end: gone
  EXPECT_EQ(Codes(PointRewardControl::DisplayList()), (std::vector<int>{1, 2, 4}));
  // Only the reward still to start is kept as waiting. The ended codes 3 and 6 and the endless
  // code 7 are in neither list.
  EXPECT_EQ(Codes(PointRewardControl::HideList()), (std::vector<int>{5}));

  // Find reaches the whole catalogue, so the ended reward 6 is still found, while the FindDisplay
  // lookups see only the shown list.
  EXPECT_EQ(PointRewardControl::Find(6)->Code(), 6);
  EXPECT_EQ(PointRewardControl::FindDisplayCode(6), nullptr);
  EXPECT_EQ(PointRewardControl::FindDisplayCode(4)->Code(), 4);
  // The index is a position in the shown list {1, 2, 4}, not a code: 2 gives code 4, 3 is one past
  // the end and -1 lies before the start.
  EXPECT_EQ(PointRewardControl::FindDisplayIndex(2)->Code(), 4);
  EXPECT_EQ(PointRewardControl::FindDisplayIndex(3), nullptr);
  EXPECT_EQ(PointRewardControl::FindDisplayIndex(-1), nullptr);
  EXPECT_TRUE(PointRewardControl::CheckDataCode(1));
  EXPECT_FALSE(PointRewardControl::CheckDataCode(5));

  PointRewardControl::Close();
  EXPECT_EQ(PointRewardControl::Find(1), nullptr);
  EXPECT_EQ(PointRewardControl::FindDisplayIndex(0), nullptr);
  EXPECT_TRUE(PointRewardControl::DisplayList().empty());
  // An explicit update must not bring the rewards back once the catalogue is closed.
  PointRewardControl::UpdateDisplayList();
  EXPECT_TRUE(PointRewardControl::DisplayList().empty()) << "nothing is split while closed";
}

TEST_F(PointRewardControlTest, OpenStartsWithNoPointsNorClaim) {
  // These values are set before Open on purpose: the checks below show that opening wipes what an
  // earlier session left, with -1 standing for no index and no message.
  PointRewardControl::SetPointRewardInfo({5}, {{"1"}}, {3});
  PointRewardControl::SetPointRewardState(true, 2, 1, PaymentCategory::LIMITED_CARD_SELECT);
  PointRewardControl::SetPointRewardMessage(true, 44, true);
  Open({{1, std::nullopt, std::nullopt}});
  EXPECT_TRUE(PointRewardControl::CurrentInfo().points.empty());
  EXPECT_FALSE(PointRewardControl::HasThemeInfo());
  EXPECT_FALSE(PointRewardControl::CurrentState().state);
  EXPECT_EQ(PointRewardControl::CurrentState().index, -1);
  EXPECT_EQ(PointRewardControl::CurrentState().themeIndex, -1);
  EXPECT_FALSE(PointRewardControl::CurrentMessage().state);
  EXPECT_EQ(PointRewardControl::CurrentMessage().messageId, -1);
  EXPECT_FALSE(PointRewardControl::CurrentMessage().isLimited);
}

TEST_F(PointRewardControlTest, TheListsTurnStaleOnceAStartOrAnEndPasses) {
  EXPECT_FALSE(PointRewardControl::IsUpdateDisplayList()) << "never split";
  // Reward 1 runs from 13:00 to 17:00 and reward 2 ends at 14:00, so at noon reward 1 waits and
  // only reward 2 is shown.
  const DateTime start = kNow.AddHours(1), end = kNow.AddHours(5);
  Open({{1, start, end}, {2, std::nullopt, kNow.AddHours(2)}});
  EXPECT_FALSE(PointRewardControl::IsUpdateDisplayList());
  EXPECT_EQ(Codes(PointRewardControl::DisplayList()), (std::vector<int>{2}));

  SetNow(start.AddSeconds(1));
  EXPECT_TRUE(PointRewardControl::IsUpdateDisplayList()) << "the waiting reward has started";
  // IsUpdateDisplayList only reports that the split is out of date; the lists change, and the
  // report turns false again, through this call.
  PointRewardControl::UpdateDisplayList();
  EXPECT_FALSE(PointRewardControl::IsUpdateDisplayList());
  EXPECT_EQ(Codes(PointRewardControl::DisplayList()), (std::vector<int>{1, 2}));

  // The clock stands exactly on reward 2's end, which already counts as ended.
  SetNow(kNow.AddHours(2));
  EXPECT_TRUE(PointRewardControl::IsUpdateDisplayList()) << "the reward without start has ended";
  PointRewardControl::UpdateDisplayList();
  EXPECT_EQ(Codes(PointRewardControl::DisplayList()), (std::vector<int>{1}));
}

TEST_F(PointRewardControlTest, TheTimeTextCountsDownAndEmptiesAtTheEnd) {
  // The end is 11 March 14:03:04, so the distance from noon on 10 March reads as one day,
  // 02:03:04.
  const DateTime end = kNow.AddDays(1).AddHours(2).AddMinutes(3).AddSeconds(4);
  Open({{1, kNow.AddDays(-1), end}, {2, std::nullopt, std::nullopt}});
  EXPECT_EQ(PointRewardControl::PointRewardGagueTimeSetting(0), "1d 02:03:04");
  SetNow(end.AddSeconds(-1));
  EXPECT_EQ(PointRewardControl::PointRewardGagueTimeSetting(0), "0d 00:00:01");
  // Only two rewards are shown, so index 5 has no reward and gives an empty text instead of
  // failing.
  EXPECT_EQ(PointRewardControl::PointRewardGagueTimeSetting(5), "");

  // Tries the exact end and a moment 30 seconds later. Each round opens with the clock at noon, so
  // reward 1 is in the shown list before it runs out.
  for (DateTime at : {end, end.AddSeconds(30)}) {
    Open({{1, kNow.AddDays(-1), end}, {2, std::nullopt, std::nullopt}});
    SetNow(at);
    EXPECT_EQ(PointRewardControl::PointRewardGagueTimeSetting(0), "");
    // Nothing here calls UpdateDisplayList: asking for the text of the ended reward has itself
    // rebuilt the list.
    EXPECT_EQ(Codes(PointRewardControl::DisplayList()), (std::vector<int>{2})) << "rebuilt without it";
    // Without this the second round would open with reward 1 already ended and would no longer
    // test a reward that expires while shown.
    SetNow(kNow);
  }
}

TEST_F(PointRewardControlTest, TheGaugeParametersFollowTheShownRewards) {
  Open({{1, std::nullopt, kNow.AddHours(1)}, {2, kNow.AddDays(-1), kNow.AddHours(2), "00ff80FF"}});
  // One point value for two shown rewards: the missing second one must read as 0, giving {30, 0}.
  PointRewardControl::SetPointRewardInfo({30}, {}, {});  // shorter than the shown rewards
  const auto p = PointRewardControl::PointRewardGagueParamsSetting();
  EXPECT_EQ(p.currentPoint, (std::vector<int32_t>{30, 0}));
  EXPECT_EQ(p.maxPoint, (std::vector<int32_t>{100, 200}));
  ASSERT_EQ(p.gagueColor.size(), 2u);
  // The digits are read in pairs as red, green, blue and alpha, so 00ff80FF has green ff and blue
  // 80.
  EXPECT_EQ(p.gagueColor[1].g, 0xff);
  EXPECT_EQ(p.gagueColor[1].b, 0x80);
  EXPECT_EQ(p.timeText, (std::vector<std::string>{"0d 01:00:00", "0d 02:00:00"}));
  // The colour tag is written in upper case although the row gave 00ff80FF in mixed case.
  EXPECT_EQ(p.rewardDec, (std::vector<std::string>{"<color=#FF8800CC>Gold Pack</color>",
                                                   "<color=#00FF80FF>Card Pick</color>"}));
  EXPECT_EQ(p.title, "Points");
  EXPECT_EQ(p.rewardTitle, "Rewards");
}

TEST_F(PointRewardControlTest, OnlyEightHexadecimalDigitsMakeAColour) {
  // Three of the bad texts, ZZ00FFFF, #FF00FFF and the piece of markup, are exactly eight
  // characters long, so a check of the length alone would let them through.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"11223344", true}, {"aBcDeF01", true}, {"FF0000", false}, {"ZZ00FFFF", false},
               {"#FF00FFF", false}, {"FF00FF00FF", false}, {"", false}, {"></color", false}};
  std::vector<Row> rows;
  // Codes start at 1, so case i is looked up below as code i + 1.
  for (size_t i = 0; i < std::size(cases); ++i)
    rows.push_back({static_cast<int>(i + 1), std::nullopt, std::nullopt, cases[i].text});
  Open(rows);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    const engine::Color32 c = PointRewardControl::Find(static_cast<int16_t>(i + 1))->PointColor();
    if (cases[i].valid) {
      EXPECT_EQ(PointRewardEntry::ParseColor(cases[i].text)->a, c.a);
    } else {
      EXPECT_EQ(PointRewardEntry::ParseColor(cases[i].text), std::nullopt);
      // The sum 1020 is reached only when all four channels are at 255, so one comparison covers
      // opaque white.
      EXPECT_EQ(c.r + c.g + c.b + c.a, 4 * 255) << "white";
    }
  }
  EXPECT_EQ(PointRewardControl::Find(1)->PointColor().r, 0x11);
  EXPECT_EQ(PointRewardControl::Find(1)->PointColor().a, 0x44);
}

TEST_F(PointRewardControlTest, ClearInfoEndsTheClaimButKeepsItsIndexes) {
  Open({{1, std::nullopt, std::nullopt}});
  PointRewardControl::SetPointRewardInfo({5}, {{"1", "2"}}, {3});
  PointRewardControl::SetPointRewardState(true, 0, 0, PaymentCategory::LIMITED_CARD_SELECT);
  PointRewardControl::SetPointRewardMessage(true, 77, true);
  PointRewardControl::ClearInfo();
  EXPECT_TRUE(PointRewardControl::CurrentInfo().points.empty());
  EXPECT_TRUE(PointRewardControl::CurrentInfo().themes.empty());
  // The flag stays true although the theme list is now empty, so it does not tell whether themes
  // are present. Open, unlike ClearInfo, resets it.
  EXPECT_TRUE(PointRewardControl::HasThemeInfo());
  EXPECT_FALSE(PointRewardControl::CurrentState().state);
  EXPECT_EQ(PointRewardControl::CurrentState().index, 0);
  EXPECT_EQ(PointRewardControl::CurrentState().themeIndex, 0);
  EXPECT_FALSE(PointRewardControl::CurrentMessage().state);
  // Only the state flags are cleared; the message id and its limited mark stay readable after the
  // claim ends.
  EXPECT_EQ(PointRewardControl::CurrentMessage().messageId, 77);
  EXPECT_TRUE(PointRewardControl::CurrentMessage().isLimited);
}

}  // namespace
}  // namespace gn
