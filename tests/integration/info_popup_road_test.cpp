// The player's information popup on the road, headless on the manual clock
// against the stand-in server run as its own process: a returning player
// opens it from the top bar's profile button; its sections show at the top
// and, scrolled, at the bottom; X closes it, through touches at the
// on-screen centres of the named objects. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include "app/ui/popup.h"
#include "engine/ui/scroll_rect.h"
#include "features/account/login/login_control.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info/info_views.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class InfoPopupRoad : public integration::LobbyRoad {
 protected:
  InfoPopupRoad() : LobbyRoad("gn_info_popup") {}

  static InfoPopup* Info() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<InfoPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
};

TEST_F(InfoPopupRoad, TheTopBarsProfileButtonOpensThePlayersSectionsScrolledAndClosed) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap TopView/Profile
wait Contents/Scroll 1200
frames 60
shot 30_info_top.png
)")) << Where();
  InfoPopup* info = Info();
  ASSERT_NE(info, nullptr);
  auto* scroll = info->GetComponentInChildren<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  scroll->SetVerticalNormalizedPosition(0);
  ASSERT_TRUE(Then(R"(
frames 30
shot 31_info_bottom.png
tap Contents/BtnX
frames 60
wait LobbyScene/Canvas/BtnReady 600
shot 32_lobby_again.png
)")) << Where();
  EXPECT_EQ(Info(), nullptr);
}

TEST_F(InfoPopupRoad, TheMusicSwitchActsAndIsFoundAgainWhenThePopupReopens) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(LoginControl::IsPlayBgmSound());
  auto scrollDown = [&] {
    InfoPopup* info = Info();
    ASSERT_NE(info, nullptr);
    auto* scroll = info->GetComponentInChildren<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);
  };
  ASSERT_TRUE(Then("tap TopView/Profile\nwait Contents/Scroll 1200\nframes 60")) << Where();
  scrollDown();
  ASSERT_TRUE(Then(R"(
frames 30
tap InfoSound/Bgm/0
frames 30
shot 40_music_off.png
tap Contents/BtnX
frames 60
wait LobbyScene/Canvas/BtnReady 600
tap TopView/Profile
wait Contents/Scroll 1200
frames 60
)")) << Where();
  EXPECT_FALSE(LoginControl::IsPlayBgmSound());
  scrollDown();
  ASSERT_TRUE(Then("frames 30\nshot 41_reopened_music_off.png")) << Where();
  auto* off = engine::Object::FindObjectOfType<InfoSoundView>();
  ASSERT_NE(off, nullptr);
  ASSERT_TRUE(off->firstToggles[0]);
  EXPECT_TRUE(off->firstToggles[0]->isOn()) << "the reopened popup shows the music off";
  ASSERT_TRUE(Then("tap InfoSound/Bgm/1\nframes 30\nshot 42_music_on.png")) << Where();
  EXPECT_TRUE(LoginControl::IsPlayBgmSound());
}

}  // namespace
}  // namespace gn
