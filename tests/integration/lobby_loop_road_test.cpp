// The lobby on the road, headless on the manual clock against the stand-in
// server run as its own process: the news strip turns by itself and by a
// swipe, the back key brings the music selection back to the lobby (its
// start chain run as from another scene), and after a cleared play the
// result's "Lobby" shows the top bar with one headphone spent and its
// countdown running down. Screenshots go to road_shots/<test name>/ in the
// build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/shell/scene_control.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/top_bar/top_view.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class LobbyLoopRoad : public integration::LobbyRoad {
 protected:
  LobbyLoopRoad() : LobbyRoad("gn_lobby_loop") {}

  static TopView* Bar() { return engine::Object::FindObjectOfType<TopView>(); }
  // The countdown's "mm:ss" in seconds; -1 when it does not read so.
  static int32_t CountdownSeconds() {
    TopView* bar = Bar();
    if (!bar || !bar->remainingTime) return -1;
    int minutes = 0, seconds = 0;
    if (std::sscanf(bar->remainingTime->text().c_str(), "%d:%d", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
  }
  static bool LobbyIdle() {
    auto* lobby = dynamic_cast<LobbyScene*>(SceneControl::SceneInstance());
    return lobby && lobby->State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone);
  }
};

TEST_F(LobbyLoopRoad, TheStripTurnsAndSwipesTheBackKeyReturnsAndAPlaySpendsAHeadphoneWithItsCountdown) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  LobbyNewsView* strip = engine::Object::FindObjectOfType<LobbyNewsView>();
  ASSERT_NE(strip, nullptr);
  ASSERT_GE(strip->ShownDotCount(), 2) << "the sample's lobby banners";

  // The strip turns by itself after its interval.
  const int32_t first = strip->PageIndex();
  ASSERT_TRUE(Until([&] { return strip->PageIndex() != first; })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 60_strip_turned.png")) << Where();

  // A swipe to the left turns it once more, and tells the lobby once.
  int jumps = 0;
  auto told = strip->PageJumpComplete;
  strip->PageJumpComplete = [&jumps, told](int32_t page) {
    ++jumps;
    if (told) told(page);
  };
  const int32_t turned = strip->PageIndex();
  ASSERT_TRUE(Swipe(*strip->gameObject(), -260)) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 61_strip_swiped.png")) << Where();
  EXPECT_NE(strip->PageIndex(), turned);
  EXPECT_EQ(jumps, 1);
  strip->PageJumpComplete = told;

  // The ready button and the back key: the lobby again, its chain run to its end.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\n"
                   "frames 30"))
      << Where();
  ASSERT_TRUE(Then("back\nwait LobbyScene/Canvas/BtnReady 2400")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::SelectMusic);
  ASSERT_TRUE(Until(LobbyIdle)) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 62_lobby_from_music_selection.png")) << Where();
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Bar()->headphone->text(), "5");

  // A cleared play, then the result's "Lobby": one headphone spent, the countdown to the next one running.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\n"
                   "frames 30\ntap SelectMusicScene/SlotView/Scroller/Viewport/Content/10\nframes 60"))
      << Where();
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  ASSERT_TRUE(Until(LobbyIdle)) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 63_lobby_after_play.png")) << Where();
  TopView* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->headphone->text(), "4");
  EXPECT_EQ(UserControl::Headphone(), 4);
  ASSERT_TRUE(bar->remainingTimeBase && bar->remainingTimeBase->activeInHierarchy());
  const int32_t before = CountdownSeconds();
  ASSERT_GT(before, 0) << bar->remainingTime->text();
  ASSERT_TRUE(Then("frames 60\nshot 64_lobby_a_second_later.png")) << Where();
  EXPECT_EQ(CountdownSeconds(), before - 1);
}

}  // namespace
}  // namespace gn
