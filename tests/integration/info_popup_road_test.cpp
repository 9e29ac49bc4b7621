// The player's information popup on the road, headless on the manual clock
// against the stand-in server run as its own process: a returning player
// opens it from the top bar's profile button; its sections show at the top
// and, scrolled, at the bottom; X closes it, through touches at the
// on-screen centres of the named objects. The music switch leaves the null
// audio device silent and brings the track back; the effect switch silences
// a button's tap; low graphics reload the lobby with its movie stopped.
// Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "engine/ui/scroll_rect.h"
#include "features/account/login/login_control.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info/info_views.h"
#include "features/settings/setting.h"
#include "engine/audio/audio_output.h"
#include "engine/host/input_script.h"
#include "engine/native/native_glue.h"
#include "native/video/video_control.h"
#include "app/shell/scene_control.h"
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
  // What the null audio device mixes over the next two seconds: the
  // loudest sample.
  auto loudestOfTwoSeconds = [&] {
    engine::NullAudioOutput& device = engine::NullAudioDevice();
    const int64_t rate = device.Format().sampleRate > 0 ? device.Format().sampleRate : 48000;
    device.StartCapture(rate * 2 * 2);
    EXPECT_TRUE(Then("frames 120"));
    float loudest = 0;
    for (float sample : device.Captured()) loudest = std::max(loudest, std::fabs(sample));
    return loudest;
  };
  const float before = loudestOfTwoSeconds();
  ASSERT_TRUE(Then(R"(
frames 30
tap InfoSound/Bgm/0
frames 30
shot 40_music_off.png
tap Contents/BtnX
frames 60
wait LobbyScene/Canvas/BtnReady 600
frames 60
)")) << Where();
  EXPECT_FALSE(LoginControl::IsPlayBgmSound());
  EXPECT_GT(before, 0.01f) << "the lobby's music before";
  EXPECT_LT(loudestOfTwoSeconds(), 0.001f) << "two silent seconds once the stop has ramped down";
  ASSERT_TRUE(Then("tap TopView/Profile\nwait Contents/Scroll 1200\nframes 60")) << Where();
  scrollDown();
  ASSERT_TRUE(Then("frames 30\nshot 41_reopened_music_off.png")) << Where();
  auto* off = engine::Object::FindObjectOfType<InfoSoundView>();
  ASSERT_NE(off, nullptr);
  ASSERT_TRUE(off->firstToggles[0]);
  EXPECT_TRUE(off->firstToggles[0]->isOn()) << "the reopened popup shows the music off";
  ASSERT_TRUE(Then("tap InfoSound/Bgm/1\nframes 30\nshot 42_music_on.png")) << Where();
  EXPECT_TRUE(LoginControl::IsPlayBgmSound());
  EXPECT_GT(loudestOfTwoSeconds(), 0.01f) << "the saved track plays again";
}

// The graphics choice set to low and the popup closed with X: the lobby
// opens again under the indicator with its background video stopped; set
// back to high, the video plays again.
TEST_F(InfoPopupRoad, LowGraphicsClosedWithXReloadTheLobbyWithoutTheBackgroundVideoAndHighBringsItBack) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  auto videoPlaying = [] {
    VideoControl* video = VideoControl::Instance();
    engine::VideoPlayer* player = video ? video->GetCurrentMediaPlayer() : nullptr;
    return player && player->IsPlaying();
  };
  const bool playedAtFirst = videoPlaying();
  // The popup opened and scrolled until the graphics row shows.
  auto pick = [&](int index) {
    ASSERT_TRUE(Then("tap TopView/Profile\nwait Contents/Scroll 1200\nframes 60")) << Where();
    InfoPopup* info = Info();
    ASSERT_NE(info, nullptr);
    auto* scroll = info->GetComponentInChildren<engine::ScrollRect>();
    auto* option = engine::Object::FindObjectOfType<InfoOptionView>();
    ASSERT_TRUE(scroll && option && option->toggles[static_cast<size_t>(index)]);
    engine::GameObject& toggle = *option->toggles[static_cast<size_t>(index)]->gameObject();
    bool shown = false;
    for (int step = 10; step >= 0 && !shown; --step) {
      scroll->SetVerticalNormalizedPosition(static_cast<float>(step) / 10);
      ASSERT_TRUE(Then("frames 5")) << Where();
      const auto at = engine::InputScript::ScreenCentre(toggle);
      shown = at && at->y > 160 && at->y < 560;
    }
    ASSERT_TRUE(shown) << "the graphics row on screen";
    ASSERT_TRUE(Tap(toggle)) << Where();
    ASSERT_TRUE(Then("shot " + std::string(index == 1 ? "50_graphics_low.png" : "52_graphics_high.png") +
                     "\ntap Contents/BtnX"))
        << Where();
    const auto* before = SceneControl::SceneInstance();
    ASSERT_TRUE(Until([&] { return SceneControl::SceneInstance() != before; })) << "the scene opened again";
    ASSERT_TRUE(Then("wait LobbyScene/Canvas/BtnReady 2400\nframes 60")) << Where();
    EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  };
  pick(1);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Setting::IsLowQuality());
  EXPECT_FALSE(videoPlaying()) << "the background video stays off";
  ASSERT_TRUE(Then("shot 51_lobby_low.png")) << Where();
  pick(0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Setting::IsLowQuality());
  EXPECT_EQ(videoPlaying(), playedAtFirst) << "the video as before";
  ASSERT_TRUE(Then("shot 53_lobby_high.png")) << Where();
}

// With the music off, a tap on a lobby button mixes its effect; with the
// effects switched off too, the same tap mixes nothing.
TEST_F(InfoPopupRoad, TheEffectSwitchOffLeavesAButtonTapSilent) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  auto switchOff = [&](const std::string& toggle) {
    ASSERT_TRUE(Then("tap TopView/Profile\nwait Contents/Scroll 1200\nframes 60")) << Where();
    InfoPopup* info = Info();
    ASSERT_NE(info, nullptr);
    auto* scroll = info->GetComponentInChildren<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(Then("frames 30\ntap " + toggle + "\nframes 30\ntap Contents/BtnX\nframes 60\n"
                     "wait LobbyScene/Canvas/BtnReady 600\nframes 90"))
        << Where();
  };
  // The loudest sample the null audio device mixes over the two seconds
  // that start with a tap on the "more" button (and one more to fold it back).
  auto loudestAroundATap = [&] {
    engine::NullAudioOutput& device = engine::NullAudioDevice();
    device.StartCapture(int64_t{device.Format().sampleRate} * 2 * device.Format().channels);
    EXPECT_TRUE(Then("tap LobbyScene/Canvas/More/BtnMore\nframes 60\ntap LobbyScene/Canvas/More/BtnMore\nframes 30"))
        << Where();
    float loudest = 0;
    for (float sample : device.Captured()) loudest = std::max(loudest, std::fabs(sample));
    return loudest;
  };
  switchOff("InfoSound/Bgm/0");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(LoginControl::IsPlayBgmSound());
  EXPECT_GT(loudestAroundATap(), 0.01f) << "the tap's effect";
  switchOff("InfoSound/Effect/0");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(LoginControl::IsPlayEffectSound());
  EXPECT_LT(loudestAroundATap(), 0.001f) << "no effect mixed";
  ASSERT_TRUE(Then("shot 60_effects_off.png")) << Where();
}

// In the inventory scene: the inventory sort switched and switched back,
// then the popup closed with X, leaves the scene as it is; switched once, X
// opens the scene again.
TEST_F(InfoPopupRoad, AnInventorySortChangedInTheInventoryReopensItOnlyWhenItStaysChanged) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnInventory\nwait InventoryScene/Canvas/BtnBack 2400\n"
                   "frames 60"))
      << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Inventory);
  const bool sortedAtFirst = Setting::InventorySort();
  auto switchAndClose = [&](std::vector<int> picks, const std::string& shot) {
    ASSERT_TRUE(Then("tap TopView/Profile\nwait Contents/Scroll 1200\nframes 60")) << Where();
    InfoPopup* info = Info();
    ASSERT_NE(info, nullptr);
    auto* scroll = info->GetComponentInChildren<engine::ScrollRect>();
    const auto& toggles = info->toggleRows[static_cast<size_t>(InfoPopup::EVENT::InventorySort)].toggles;
    ASSERT_TRUE(scroll && toggles[0] && toggles[1]);
    bool shown = false;
    for (int step = 10; step >= 0 && !shown; --step) {
      scroll->SetVerticalNormalizedPosition(static_cast<float>(step) / 10);
      ASSERT_TRUE(Then("frames 5")) << Where();
      const auto at = engine::InputScript::ScreenCentre(*toggles[0]->gameObject());
      shown = at && at->y > 160 && at->y < 560;
    }
    ASSERT_TRUE(shown) << "the inventory sort row on screen";
    for (int pick : picks) ASSERT_TRUE(Tap(*toggles[static_cast<size_t>(pick)]->gameObject())) << Where();
    ASSERT_TRUE(Then("shot " + shot)) << Where();
    const int32_t scenes = SceneControl::Generation();
    ASSERT_TRUE(Then("tap Contents/BtnX\nframes 120")) << Where();
    ASSERT_TRUE(Until([] { return Info() == nullptr; })) << Where();
    ASSERT_TRUE(Then("wait InventoryScene/Canvas/BtnBack 2400\nframes 30")) << Where();
    EXPECT_EQ(SceneControl::Generation() != scenes, picks.size() % 2 == 1) << shot;
  };
  // Toggle 0 is on while the sort is on.
  const int away = sortedAtFirst ? 1 : 0, back = sortedAtFirst ? 0 : 1;
  switchAndClose({away, back}, "70_inventory_sort_twice.png");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Setting::InventorySort(), sortedAtFirst);
  switchAndClose({away}, "71_inventory_sort_once.png");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Setting::InventorySort(), !sortedAtFirst);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Inventory);
  ASSERT_TRUE(Then("shot 72_inventory_reopened.png")) << Where();
}

}  // namespace
}  // namespace gn
