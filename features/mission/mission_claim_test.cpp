// The claims of the mission popup against the in-process stand-in server's
// answers: the reward path (grants to reward delivery, the reward popup, the
// claimed state pushed with the answer, the row received and moved last) and
// the claim of a mission the server no longer has (its notice, then one reload).

#include <gmock/gmock.h>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "features/mission/mission_popup.h"
#include "features/mission/mission_test_support.h"
#include "features/reward/provide_control.h"

namespace gn {
namespace {

using E = MissionControl::EVENT_TYPE;

// Brings up the popup templates, the persistent UI and reward delivery on top of the base mission
// test, and takes them down in the opposite direction.
class MissionClaimTest : public missiontest::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterMissionPopupTemplate();
    ProvideControl::Open();
  }
  void TearDown() override {
    // Must come before the popups are closed: it makes the flow stale, so their results no longer
    // reach a test's callback, which may write to a local of the finished test body.
    MissionAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    ProvideControl::Close();
    MissionTest::TearDown();
  }
  int Posts(const std::string& method) {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
  // Null while the popup or the row does not exist yet, so a test can poll it until the row
  // appears. The index must not be negative.
  MissionItem* Row(int32_t index) {
    MissionPopup* popup = MissionAssist::ShownPopup();
    if (!popup || index >= static_cast<int32_t>(popup->Items().size())) return nullptr;
    return popup->Items()[static_cast<size_t>(index)]->GetComponent<MissionItem>();
  }
  std::vector<int16_t> DailyCodes() { return Codes(E::Daily); }
};

TEST_F(MissionClaimTest, AClaimPaysThroughTheRewardPopupAndTheRowMovesLast) {
  ASSERT_EQ(Load(R"([{"code":11,"category":0,"progressId":1,"status":1,"progress":1},
                     {"code":12,"category":0,"progressId":2},{"code":19,"category":0,"progressId":3}])"),
            1000);
  // The order comes from the missions' own index, not from the served order; being claimable does
  // not move code 11 forward.
  ASSERT_THAT(DailyCodes(), ::testing::ElementsAre(12, 11, 19));
  // The pushed update sets code 11 to status 2, which the re-sort after the claim then places
  // last.
  Serve("Mission", "getMissionReward", 1000, R"({"reward":[{"tag":"m","item":9,"quantity":10}]})",
        {{"updateMissionProgress", R"([{"code":11,"category":0,"progressId":1,"status":2,"progress":1}])"}});
  bool ended = false;
  MissionAssist::Open([&](bool) { ended = true; });
  ASSERT_TRUE(RunUntil([&] { return Row(1) != nullptr; }));
  Row(1)->OnClickedReceipt();
  // The reward popups end as their queue empties; then the popup refreshes.
  ASSERT_TRUE(RunUntil([&] {
    // Confirms whatever popup lies above the mission popup, as the rewards must be dismissed
    // before the claim can finish.
    if (Popup* top = Popup::Focused(); top && top != MissionAssist::ShownPopup()) top->OnOk();
    return DailyCodes() == std::vector<int16_t>{12, 19, 11} && ProvideControl::QueuedCount() == 0;
  }));
  // Request 0 was the list, so request 1 is the claim, and its last parameter is progress id 1.
  EXPECT_THAT(Read(1).params, ::testing::EndsWith(R"("tok-1",1])")) << "the claim names the row's progress id";
  ASSERT_EQ(ProvideControl::Grants().size(), 1u) << "the grants go to reward delivery";
  ASSERT_TRUE(RunUntil([&] { return Popup::Focused() == MissionAssist::ShownPopup(); }));
  EXPECT_THAT(DailyCodes(), ::testing::ElementsAre(12, 19, 11)) << "received last after the re-sort";
  // The only claimable mission is now received, so no list holds one.
  EXPECT_FALSE(MissionAssist::IsNewMark());
  EXPECT_EQ(Posts("getMissionList"), 1) << "no all-clear reached: the stored lists are refreshed";
  EXPECT_FALSE(ended);
}

TEST_F(MissionClaimTest, AMissionTheServerNoLongerHasShowsItsNoticeAndReloadsOnce) {
  ASSERT_EQ(Load(R"([{"code":11,"category":0,"progressId":1,"status":1,"progress":1}])"), 1000);
  Serve("Mission", "getMissionReward", -13002);
  MissionAssist::Open([](bool) {});
  ASSERT_TRUE(RunUntil([&] { return Row(0) != nullptr; }));
  Row(0)->OnClickedReceipt();
  // One request comes from Load and the second from the refetch after the notice.
  ASSERT_TRUE(RunUntil([&] { return Posts("getMissionList") == 2 && !client().isWork(); }));
  // The condition is never true, so this spends its whole allowance, giving an unwanted third
  // request the chance to show.
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(Posts("getMissionList"), 2) << "one reload";
  ASSERT_NE(MissionAssist::ShownPopup(), nullptr);
  EXPECT_EQ(MissionAssist::ShownPopup()->Items().size(), 1u);
}

}  // namespace
}  // namespace gn
