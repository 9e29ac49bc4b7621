// The lobby's ad on the player's road, headless on the manual clock against
// the stand-in server run as its own process, through the host's scripted
// touches (tests/integration/scripts/ad_lobby_*.txt): with the sample's ad
// settings no ad button; with the lobby's ad switched on in the server's
// settings, the desktop's video ending in the notice that none can be shown
// and the cool-down kept, and the scripted video service's video watched to
// the server's reward, given once.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/device/preferences.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "features/account/player/user_control.h"
#include "features/reward/provide_control.h"
#include "services/ad/ad_assist.h"
#include "services/ad/ad_control.h"
#include "services/ad/vamp_control.h"
#include "tests/integration/scripted_road.h"

namespace gn {
namespace {

class AdRoad : public integration::ScriptedRoad {
 protected:
  AdRoad() : ScriptedRoad("gn_ads") {}
  void TearDown() override {
    unsetenv(VAMPControl::kProviderSetting);
    ScriptedRoad::TearDown();
  }
  // The lobby's and the mail box's videos on, 2 hours apart, counted from a
  // start long past; 30 free diamonds for the lobby's.
  void SwitchOnTheLobbyAd() {
    std::ofstream(serverData_ / "content" / "server" / "ads.json")
        << R"([{"code":1,"isEnable":true,"startAt":1000,"coolTimeHour":2,"rewards":[{"item":9,"quantity":30}]},)"
           R"({"code":2,"isEnable":true,"startAt":1000,"coolTimeHour":2,"rewards":[{"item":9,"quantity":20}]},)"
           R"({"code":6,"isEnable":true}])";
  }
  static bool AdButtonShown() {
    engine::GameObject* button = engine::GameObject::Find("LobbyScene/Canvas/BtnAd");
    return button != nullptr && button->activeInHierarchy();
  }
  void RunScript(const char* script) {
    Start(script);
    ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  }
};

TEST_F(AdRoad, WithTheSampleSettingsTheLobbyShowsNoAdButton) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  RunScript("ad_lobby_off.txt");
  EXPECT_FALSE(AdButtonShown());
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Lobby));
  EXPECT_TRUE(ADControl::IsEnabled(ADType::Announcement));
}

TEST_F(AdRoad, TheDesktopVideoEndsInItsNoticeAndTheCoolDownIsKept) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  SwitchOnTheLobbyAd();
  RunScript("ad_lobby_desktop.txt");
  EXPECT_EQ(Shots(), 9u);
  EXPECT_FALSE(AdButtonShown());
  const std::string key = ADControl::LastOpenKey(UserControl::ObjectID(), ADType::Lobby);
  EXPECT_FALSE(engine::Preferences::GetString(key).empty()) << key;
  EXPECT_EQ(VAMPControl::GetErrorMessage(), "LoadFailed:not available on this platform");
}

TEST_F(AdRoad, TheScriptedVideoIsWatchedToTheServersRewardGivenOnce) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  SwitchOnTheLobbyAd();
  setenv(VAMPControl::kProviderSetting, "test", 1);
  RunScript("ad_lobby_video.txt");
  EXPECT_EQ(Shots(), 7u);
  EXPECT_FALSE(AdButtonShown());
  int32_t granted = 0;
  for (const ProvideControl::Grant& g : ProvideControl::Grants())
    if (g.tag == ADAssist::kAdminRewardTag && g.data.Account) granted += g.data.Account->quantity;
  EXPECT_EQ(granted, 30);
  // The server kept the one claim of the window (a second is refused there).
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((serverData_ / "devserver.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ad_reward_claim WHERE code = 1", -1, &count, nullptr);
  EXPECT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 1);
  sqlite3_finalize(count);
  sqlite3_close(db);
}

}  // namespace
}  // namespace gn
