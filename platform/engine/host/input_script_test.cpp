// The script language's hooks for what the engine does not know: objects
// found by the game's finder (the sprite kit's widgets), and the "play" verb
// the game's player carries out.
#include "engine/host/input_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace {

class InputScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override {
    InputScript::SetObjectFinder({});
    InputScript::SetPlayer({});
    Input::Reset();
  }
  // One frame: the script's step, then the input's new picture.
  bool Frame() {
    const bool more = script.BeforeFrame();
    Input::NewFrame();
    return more;
  }
  ManualEngine engine{60};
  InputScript script;
};

TEST_F(InputScriptTest, ThePlayVerbReadsPerfectMissAndAMixOfAHundred) {
  std::string error;
  EXPECT_TRUE(script.Parse("play perfect\nplay miss\nplay mix 70 20 5 5\n", &error)) << error;
  for (const char* bad : {"play", "play well", "play mix 50 50", "play mix 50 20 20 20", "play mix 50 20 20 x",
                          "play mix -10 60 25 25", "play perfect now"}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_FALSE(script.Parse(bad, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

// A name the canvas does not know is asked of the game's finder; the tap
// lands where the finder says, as a finger's down and up.
TEST_F(InputScriptTest, ObjectsOffTheCanvasAreFoundThroughTheGamesFinder) {
  std::string error;
  ASSERT_TRUE(script.Parse("wait Popup/BtnResume 5\ntap Popup/BtnResume\n", &error)) << error;
  Frame();
  EXPECT_FALSE(script.Failed());
  int asked = 0;
  InputScript::SetObjectFinder([&](const std::string& name) -> std::optional<Vector2> {
    ++asked;
    if (name != "Popup/BtnResume") return std::nullopt;
    return Vector2{320, 200};
  });
  Frame();  // the wait is over
  Frame();  // the press
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 200));
  Frame();  // the lift
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(script.Failed());
  EXPECT_GE(asked, 2);

  // Without one, the name is not on screen.
  InputScript::SetObjectFinder({});
  ASSERT_TRUE(script.Parse("tap Popup/BtnResume\n", &error));
  Frame();
  EXPECT_TRUE(script.Failed());
}

// The play verb waits for the game's player to start (at most 3600 frames),
// steps it before every frame until the play ends, then goes on.
TEST_F(InputScriptTest, ThePlayVerbWaitsForAPlayAndRunsUntilItEnds) {
  int starts = 0, steps = 0;
  bool playable = false;
  InputScript::PlayRequest asked;
  InputScript::Player player;
  player.start = [&](const InputScript::PlayRequest& request, std::string* why) {
    ++starts;
    asked = request;
    if (!playable && why) *why = "no play";
    return playable;
  };
  player.step = [&] { return ++steps >= 5; };
  InputScript::SetPlayer(player);
  std::string error;
  ASSERT_TRUE(script.Parse("play mix 60 25 10 5\nframes 1\n", &error)) << error;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(starts, 10);
  EXPECT_EQ(steps, 0);
  playable = true;
  for (int i = 0; i < 10 && script.Position() == 0; ++i) Frame();
  EXPECT_EQ(script.Position(), 1u);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(asked.mode, InputScript::PlayRequest::Mode::Mix);
  EXPECT_EQ(asked.mix[0], 60);
  EXPECT_EQ(asked.mix[3], 5);

  // No play in time: the script fails with the player's reason.
  playable = false;
  ASSERT_TRUE(script.Parse("play perfect\n", &error));
  for (int i = 0; i < 3602 && !script.Failed(); ++i) Frame();
  EXPECT_TRUE(script.Failed());
  EXPECT_NE(script.Error().find("no play"), std::string::npos) << script.Error();
  EXPECT_EQ(asked.mode, InputScript::PlayRequest::Mode::Perfect);

  // Without a player the verb cannot be done.
  InputScript::SetPlayer({});
  ASSERT_TRUE(script.Parse("play miss\n", &error));
  Frame();
  EXPECT_TRUE(script.Failed());
}

}  // namespace
}  // namespace engine
