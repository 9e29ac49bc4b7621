/*
 * Records the resolution changes that ScreenReducer asks for and compares them with the expected
 * requests. The fixture's handler stands in for the device: it stores each request and then
 * applies it, so later calls see the new size.
 */
#include "app/shell/screen_reducer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/device/screen.h"

namespace gn {
namespace {

struct Request {
  int32_t w, h;
  bool fullScreen;
  bool operator==(const Request&) const = default;
};

class ScreenReducerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Reset();
    engine::Screen::SetResolutionHandler([this](int32_t w, int32_t h, bool fullScreen) {
      requests.push_back({w, h, fullScreen});
      // Without this the screen would keep its old size, and the repeated request at the end of
      // the last test would not be suppressed.
      engine::Screen::SetSize(w, h);
    });
  }
  void TearDown() override {
    ScreenReducer::Reset();
    engine::Screen::Reset();
  }
  // The device's screen at the first use of the reducer.
  void StartOn(int32_t w, int32_t h) {
    engine::Screen::SetSize(w, h);
    // Must follow SetSize(): the DefaultWidth() call below captures whatever size the screen has
    // by then.
    ScreenReducer::Reset();
    ASSERT_EQ(ScreenReducer::DefaultWidth(), w);
    ASSERT_EQ(ScreenReducer::DefaultHeight(), h);
  }
  std::vector<Request> requests;
};

TEST_F(ScreenReducerTest, MinusOneGoesBackToTheDefaultSizeOnlyWhenItDiffers) {
  StartOn(2400, 1080);
  ScreenReducer::ResetResolution(-1);
  EXPECT_TRUE(requests.empty());

  // Changes the size directly, without going through the handler, so no request is recorded for
  // it.
  engine::Screen::SetSize(1200, 540);
  ScreenReducer::ResetResolution(-1);
  EXPECT_EQ(requests, (std::vector<Request>{{2400, 1080, false}}));
}

TEST_F(ScreenReducerTest, AListedSizeMovesHalfWayTowardTheDevicesAspect) {
  StartOn(2400, 1080);
  ScreenReducer::ResetResolution(0);  // the list is empty
  EXPECT_TRUE(requests.empty());

  ScreenReducer::Resolutions().Add(std::make_shared<ScreenReducer::ResolutionInfo>(1280, 720));
  ScreenReducer::Resolutions().Add(
      std::make_shared<ScreenReducer::ResolutionInfo>(2560, 1440));  // not smaller than the screen
  // Entry 1 has 3,686,400 pixels against the screen's 2,592,000; index 2 is past the end of the
  // list.
  ScreenReducer::ResetResolution(1);
  ScreenReducer::ResetResolution(2);
  EXPECT_TRUE(requests.empty());

  // x = (2400 / 1080) / (1280 / 720) = 1.25; width 1280 x 1.125; height from the device's aspect.
  ScreenReducer::ResetResolution(0);
  EXPECT_EQ(requests, (std::vector<Request>{{1440, 648, false}}));
  // The target is computed from the captured 2400 x 1080, not from the current size, so it comes
  // out as 1440 x 648 again.
  ScreenReducer::ResetResolution(0);  // already that size
  EXPECT_EQ(requests.size(), 1u);
}

}  // namespace
}  // namespace gn
