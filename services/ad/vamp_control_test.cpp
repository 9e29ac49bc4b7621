// The video adapter: the placement by region and age, the service's
// callbacks turned into one load answer and one show result, deferred to the
// component's next frame once it runs (the later of two replacing the
// earlier), and the load log of the failure reports.

#include "services/ad/vamp_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/services/rewarded_video.h"

namespace gn {
namespace {

using Result = VAMPControl::Result;
using Events = engine::RewardedVideoEvents;

// Each test gets a fresh recording video service and four different placement ids, so the id alone
// tells which setting was read. Frames run when a test asks for them, which lets it tell an answer
// given at once from one held for the next frame.
class VAMPControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv(VAMPControl::kPlacementSettingJP, "11111", 1);
    setenv(VAMPControl::kPlacementSettingJPChild, "22222", 1);
    setenv(VAMPControl::kPlacementSettingTW, "33333", 1);
    setenv(VAMPControl::kPlacementSettingTWChild, "44444", 1);
    auto owned = std::make_unique<engine::RecordingRewardedVideo>();
    // Taken before the move gives the recorder away; the pointer must not be used once TearDown
    // has installed null.
    video = owned.get();
    engine::RewardedVideo::Install(std::move(owned));
  }
  void TearDown() override {
    // Taken out now, so the next test does not meet a component that has already run its first
    // frame.
    if (engine::GameObject* o = engine::GameObject::Find(VAMPControl::kObjectName))
      engine::Object::DestroyImmediate(o);
    engine::RewardedVideo::Install(nullptr);
    // The settings live in the process environment and would otherwise outlast the test.
    for (const char* name : {VAMPControl::kPlacementSettingJP, VAMPControl::kPlacementSettingJPChild,
                             VAMPControl::kPlacementSettingTW, VAMPControl::kPlacementSettingTWChild})
      unsetenv(name);
  }
  void Deliver(std::function<void(const Events&)> call) { video->Deliver(std::move(call)); }

  engine::ManualEngine engine_;
  engine::RecordingRewardedVideo* video = nullptr;
};

TEST_F(VAMPControlTest, ThePlacementFollowsTheRegionAndTheAge) {
  // Test is checked with Japan's id: for a player old enough it gives 11111.
  struct Row {
    VAMPControl::Region region;
    bool oldEnough;
    const char* id;
  } rows[] = {{VAMPControl::Region::Japan, true, "11111"},
              {VAMPControl::Region::Japan, false, "22222"},
              {VAMPControl::Region::Taiwan, true, "33333"},
              {VAMPControl::Region::Taiwan, false, "44444"},
              {VAMPControl::Region::Test, true, "11111"}};
  for (const Row& row : rows) EXPECT_EQ(VAMPControl::GetPlacementId(row.region, row.oldEnough), row.id);

  VAMPControl::initialize(VAMPControl::Region::Taiwan, false);
  // The order is checked too: the test and debug flags before initialize, the child flag after it.
  // The flag is the reverse of the second argument, so false gives "child 1" along with the child
  // placement 44444.
  EXPECT_EQ(video->calls, (std::vector<std::string>{"test 0", "debug 0", "initialize 44444", "child 1"}));
  EXPECT_TRUE(VAMPControl::Instance()->IsOpened);
  EXPECT_EQ(VAMPControl::SaveRegion(), VAMPControl::Region::Taiwan);
}

TEST_F(VAMPControlTest, BeforeTheFirstFrameAnswersComeAtOnceAfterItOnTheNextFrameTheLaterOnly) {
  VAMPControl::initialize(VAMPControl::Region::Japan, true);
  std::vector<bool> loads;
  VAMPControl::load([&loads](bool v) { loads.push_back(v); });
  Deliver([](const Events& e) { e.loadFailed("no fill", "11111"); });
  // The braces list one element, false; they do not give a size. No frame has run, so the answer
  // cannot have waited for one.
  EXPECT_EQ(loads, std::vector<bool>{false});
  // The message is the kind of failure and the service's reason; the placement id is left out.
  EXPECT_EQ(VAMPControl::GetErrorMessage(), "LoadFailed:no fill");

  engine_.RunFrames(1);  // the component's first frame
  // The deferral checked below depends on this, so the test stops here if it fails.
  ASSERT_TRUE(VAMPControl::IsCallbackInUpdate());
  std::vector<Result> shows;
  VAMPControl::load([&loads](bool v) { loads.push_back(v); });
  Deliver([](const Events& e) { e.received("11111", "a"); });  // a load is always answered at once
  EXPECT_EQ(loads, (std::vector<bool>{false, true}));
  VAMPControl::show([&shows](Result r) { shows.push_back(r); });
  EXPECT_TRUE(VAMPControl::isPlaying());
  // Two results arrive before one frame. The failure is held first, then completed and closed
  // replace it, so the frame hands out a single SUCCESS.
  Deliver([](const Events& e) { e.showFailed("first", "11111"); });
  Deliver([](const Events& e) {
    e.completed("11111", "a");
    e.closed("11111", "a", false);
  });
  EXPECT_TRUE(shows.empty());
  engine_.RunFrames(1);
  EXPECT_EQ(shows, std::vector<Result>{Result::SUCCESS});
  EXPECT_FALSE(VAMPControl::isPlaying());
  // A service answering twice: the second close finds nothing pending.
  Deliver([](const Events& e) { e.closed("11111", "a", false); });
  // A result wrongly held by the second close would come out during these frames.
  engine_.RunFrames(2);
  EXPECT_EQ(shows.size(), 1u);
}

TEST_F(VAMPControlTest, AVideoClosedBeforeItsEndFailsAndTheLoadLogNamesEachNetwork) {
  VAMPControl::initialize(VAMPControl::Region::Japan, true);
  engine_.RunFrames(1);
  // Empty until the callback runs, so no answer is told apart from false.
  std::optional<bool> loaded;
  VAMPControl::load([&loaded](bool v) { loaded = v; });
  Deliver([](const Events& e) {
    e.loadStart("11111", "net-a");
    e.loadResult("11111", false, "net-a", "timeout");
    e.loadStart("11111", "net-b");
    e.loadResult("11111", true, "net-b", "ok");
    e.received("11111", "net-b");
  });
  EXPECT_EQ(loaded, true);
  // Each start and each result adds one line, in order of arrival, with the success flag written
  // as a word; received adds none.
  EXPECT_EQ(VAMPControl::LoadInfo(),
            "LoadStart 11111 net-a\nLoadResult 11111 Failed net-a timeout\n"
            "LoadStart 11111 net-b\nLoadResult 11111 Succeeded net-b ok\n");
  std::optional<Result> shown;
  VAMPControl::show([&shown](Result r) { shown = r; });
  // No completed comes before closed here. The false passed to closed is the same as in the
  // successful show above, so that flag does not make the difference. Closing also leaves the
  // message of the expiry in place.
  Deliver([](const Events& e) {
    e.expired("11111");
    e.closed("11111", "net-b", false);
  });
  engine_.RunFrames(1);
  EXPECT_EQ(shown, Result::FAIL);
  EXPECT_EQ(VAMPControl::GetErrorMessage(), "Expired:11111");
}

}  // namespace
}  // namespace gn
