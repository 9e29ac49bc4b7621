// The rewarded-video providers answer on a later frame, never inside the
// call: the desktop one with no video and no announcement, the scripted one
// as scripted, with its hook run while the announcement shows.

#include "engine/services/rewarded_video.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(RewardedVideoTest, TheDesktopHasNoVideoAndAnswersNoAnnouncementOnTheNextFrame) {
  ManualEngine engine;
  RewardedVideo::Install(nullptr);
  RewardedVideo& video = RewardedVideo::Current();
  EXPECT_FALSE(video.IsReady(1));
  std::vector<bool> heard;
  video.RequestAnnouncement([&heard](bool shown) { heard.push_back(shown); });
  EXPECT_TRUE(heard.empty());
  engine.RunFrames(1);
  EXPECT_EQ(heard, std::vector<bool>{false});
  engine.RunFrames(3);
  EXPECT_EQ(heard.size(), 1u);
}

TEST(RewardedVideoTest, TheScriptedProviderPlaysWhatItIsTold) {
  ManualEngine engine;
  auto owned = std::make_unique<ScriptedRewardedVideo>();
  ScriptedRewardedVideo& video = *owned;
  RewardedVideo::Install(std::move(owned));
  video.ready = true;
  video.outcome = RewardedVideo::Outcome::Skipped;
  std::vector<RewardedVideo::Outcome> outcomes;
  RewardedVideo::Current().Show(1, [&outcomes](RewardedVideo::Outcome o) { outcomes.push_back(o); });
  video.announcement = true;
  bool during = false;
  video.duringAnnouncement = [&during] { during = true; };
  bool shown = false;
  RewardedVideo::Current().RequestAnnouncement([&](bool s) { shown = s && during; });
  engine.RunFrames(1);
  EXPECT_EQ(outcomes, std::vector<RewardedVideo::Outcome>{RewardedVideo::Outcome::Skipped});
  EXPECT_TRUE(shown);
  RewardedVideo::Install(nullptr);
}

}  // namespace
}  // namespace engine
