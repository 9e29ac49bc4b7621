// The ad registry: which ad kinds are offered under the server's settings,
// the cool-downs counted from the server's start and the last opening, kept
// per player on the device.

#include "services/ad/ad_control.h"

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/services/offerwall.h"
#include "engine/services/rewarded_video.h"
#include "features/account/player/user_control.h"
#include "features/lobby/mail/message_control.h"

namespace gn {
namespace {

constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kHour = ADControl::kHourMs;

ADInfo Info(ADType type, bool on, int64_t start, int32_t hours) {
  ADInfo info;
  info.code = static_cast<int16_t>(type);
  info.isEnable = on;
  info.dateTime = start;
  info.coolTimeHour = hours;
  return info;
}

class ADControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    SignIn(7);
    TimeControl::SetServerTime(kNow);
  }
  void TearDown() override {
    ADControl::SetData({});
    engine::RewardedVideo::Install(nullptr);
    engine::Offerwall::Install(nullptr);
  }
  static void SignIn(int64_t objectId) {
    Player me;
    me.objectID = objectId;
    UserControl::Open(me);
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(ADControlTest, TheLobbyAdWaitsForTheServersStartAndTheLastOpening) {
  struct Row {
    const char* name;
    int64_t start;
    int64_t lastOpen;  // 0: never opened
    bool enabled;
  };
  const Row rows[] = {
      {"start plus two hours strictly passed", kNow - 2 * kHour - 1, 0, true},
      {"start plus two hours just now", kNow - 2 * kHour, 0, false},
      {"start in the future", kNow + kHour, 0, false},
      {"last opening two hours ago", kNow - 3 * kHour, kNow - 2 * kHour, true},
      {"last opening within the cool-down", kNow - 3 * kHour, kNow - 2 * kHour + 1, false},
  };
  for (const Row& row : rows) {
    ADControl::SetData({Info(ADType::Lobby, true, row.start, 2)});
    if (row.lastOpen) ADControl::SetLastOpenTimeMs(ADType::Lobby, row.lastOpen);
    EXPECT_EQ(ADControl::IsEnabled(ADType::Lobby), row.enabled) << row.name;
  }
}

TEST_F(ADControlTest, OtherKindsFollowOnlyTheirSwitchAndMissingSettingsOfferNothing) {
  ADControl::SetData({Info(ADType::Reward, true, kNow + kHour, 5), Info(ADType::Offerwall, true, kNow, 99),
                      Info(ADType::Announcement, false, 0, 0), Info(ADType::Message, true, 0, 2)});
  // The server's switch alone decides, whatever the device serves: on the
  // desktop, which has neither a video nor an offerwall service, as with
  // them. A screen that cannot serve an offer asks the service itself.
  for (bool services : {false, true}) {
    engine::RewardedVideo::Install(services ? std::make_unique<engine::RecordingRewardedVideo>() : nullptr);
    engine::Offerwall::Install(services ? std::make_unique<engine::RecordingOfferwall>() : nullptr);
    EXPECT_TRUE(ADControl::IsEnabled(ADType::Reward)) << services;
    EXPECT_TRUE(ADControl::IsEnabled(ADType::Offerwall)) << services;
  }
  ADControl::SetData({Info(ADType::Reward, false, 0, 0), Info(ADType::Offerwall, false, 0, 0)});
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Reward));
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Offerwall));
  ADControl::SetData({Info(ADType::Reward, true, kNow + kHour, 5), Info(ADType::Offerwall, true, kNow, 99),
                      Info(ADType::Announcement, false, 0, 0), Info(ADType::Message, true, 0, 2)});
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Announcement));
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Lobby));
  EXPECT_EQ(ADControl::GetCoolTimeHour(ADType::Lobby), 2);
  EXPECT_EQ(ADControl::GetCoolTimeHour(ADType::Reward), 5);
  MessageControl::SetIsNewMark(false);
  EXPECT_TRUE(ADControl::IsEnabled(ADType::Message));
  EXPECT_TRUE(MessageControl::IsNewMark());

  // A code given twice keeps the last record; a negative cool-down counts as none.
  ADControl::SetData({Info(ADType::Lobby, false, 0, 2), Info(ADType::Lobby, true, kNow - 1, -4)});
  EXPECT_TRUE(ADControl::IsEnabled(ADType::Lobby));
  EXPECT_EQ(ADControl::GetCoolTimeHour(ADType::Lobby), 0);
}

TEST_F(ADControlTest, EachPlayerOnTheDeviceHasHisOwnCoolDown) {
  const auto settings = {Info(ADType::Lobby, true, 0, 2)};
  ADControl::SetData(settings);
  ADControl::SetLastOpenTimeMs(ADType::Lobby, kNow - kHour);
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Lobby));
  EXPECT_EQ(engine::Preferences::GetString(ADControl::LastOpenKey(7, ADType::Lobby)), std::to_string(kNow - kHour));

  SignIn(8);
  ADControl::SetData(settings);
  EXPECT_TRUE(ADControl::IsEnabled(ADType::Lobby));

  SignIn(7);
  ADControl::SetData(settings);  // read back from the device
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Lobby));
  EXPECT_EQ(ADControl::LastOpenTimeMs(ADType::Lobby), kNow - kHour);
}

}  // namespace
}  // namespace gn
