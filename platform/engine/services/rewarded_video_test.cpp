// The rewarded-video providers answer on a later frame, never inside the
// call; callbacks from another thread reach the listener on the main thread.

#include "engine/services/rewarded_video.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

// Every callback as one line of text.
RewardedVideoEvents Lines(std::vector<std::string>& out) {
  // The functions keep a reference to `out`, so the vector must live for as long as callbacks can
  // arrive.
  RewardedVideoEvents e;
  auto s = [](std::string_view v) { return std::string(v); };
  e.received = [&out, s](auto id, auto n) { out.push_back("received " + s(id) + " " + s(n)); };
  e.loadFailed = [&out, s](auto error, auto id) { out.push_back("loadFailed " + s(error) + " " + s(id)); };
  e.showFailed = [&out, s](auto error, auto id) { out.push_back("showFailed " + s(error) + " " + s(id)); };
  e.completed = [&out](auto, auto) { out.push_back("completed"); };
  e.closed = [&out](auto, auto, bool) { out.push_back("closed"); };
  e.expired = [&out](auto) { out.push_back("expired"); };
  e.loadStart = [&out, s](auto, auto n) { out.push_back("loadStart " + s(n)); };
  // The network's message is left out, so the expected logs check only the name and the success
  // flag.
  e.loadResult = [&out, s](auto, bool ok, auto n, auto) { out.push_back("loadResult " + s(n) + (ok ? " ok" : " no")); };
  e.opened = [&out](auto, auto) { out.push_back("opened"); };
  return e;
}

TEST(RewardedVideoTest, TheDesktopAnswersEveryLoadAndShowOnALaterFrameWithAFailureNamingThePlatform) {
  ManualEngine engine;
  // Drops whatever provider was installed before, so Current builds a fresh desktop one with an
  // empty placement id and listener.
  RewardedVideo::Install(nullptr);
  RewardedVideo& video = RewardedVideo::Current();
  std::vector<std::string> heard;
  video.SetListener(Lines(heard));
  video.Initialize("10001");
  video.Load();
  // Nothing may be heard before a frame runs: a provider that answered inside Load would fail
  // here.
  EXPECT_TRUE(heard.empty());
  engine.RunFrames(1);
  video.Show();
  engine.RunFrames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"loadFailed not available on this platform 10001",
                                             "showFailed not available on this platform 10001"}));
}

TEST(RewardedVideoTest, TheScriptedProviderPlaysEachOutcomeWithItsLoadLog) {
  using O = ScriptedRewardedVideo::Outcome;
  // This follows the provider's default `networks`; changing that list changes these four lines
  // for every case.
  const std::vector<std::string> log = {"loadStart network-a", "loadResult network-a no", "loadStart network-b",
                                        "loadResult network-b ok"};
  struct Case {
    O outcome;
    // What follows the load log after one Load and one Show. Show is called even when the load
    // failed, so LoadFail and Expire both end in "not loaded", while ShowFail still has its video
    // and says "show failed".
    std::vector<std::string> afterLog;
  } cases[] = {
      {O::Complete, {"received 1 network-b", "opened", "completed", "closed"}},
      {O::CloseEarly, {"received 1 network-b", "opened", "closed"}},
      {O::LoadFail, {"loadFailed no fill 1", "showFailed not loaded 1"}},
      {O::ShowFail, {"received 1 network-b", "showFailed show failed 1"}},
      {O::Expire, {"received 1 network-b", "expired", "showFailed not loaded 1"}},
  };
  for (const Case& c : cases) {
    ManualEngine engine;
    auto owned = std::make_unique<ScriptedRewardedVideo>();
    // Taken before ownership moves to Install; moving the pointer leaves the object where it is,
    // so the reference holds until the next Install.
    ScriptedRewardedVideo& video = *owned;
    RewardedVideo::Install(std::move(owned));
    std::vector<std::string> heard;
    video.SetListener(Lines(heard));
    video.outcome = c.outcome;
    video.Initialize("1");
    video.Load();
    // The load must finish on its own frame first, since Show's frame function reads the loaded
    // flag that it sets.
    engine.RunFrames(1);
    video.Show();
    engine.RunFrames(1);
    std::vector<std::string> expected = log;
    expected.insert(expected.end(), c.afterLog.begin(), c.afterLog.end());
    // On failure the printed number is the outcome's position in the enum, from 0 for Complete to
    // 4 for Expire.
    EXPECT_EQ(heard, expected) << static_cast<int>(c.outcome);
  }
  // The last scripted provider still has a listener that refers to a finished iteration's `heard`,
  // so it is not left installed.
  RewardedVideo::Install(nullptr);
}

TEST(RewardedVideoTest, ACallbackFromAnotherThreadReachesTheListenerOnTheMainThreadNextFrame) {
  ManualEngine engine;
  // Constructed on the test's thread, which Emit therefore takes as the main one. It needs no
  // Install, because Deliver uses only this object's listener and thread id.
  RecordingRewardedVideo video;
  std::vector<std::thread::id> threads;
  RewardedVideoEvents e;
  e.loadFailed = [&threads](auto, auto) { threads.push_back(std::this_thread::get_id()); };
  video.SetListener(e);
  // Joining first means the callback has already been handed over when the next check runs, so an
  // empty list shows that it was queued and not run on the worker thread.
  std::thread([&video] { video.Deliver([](const RewardedVideoEvents& l) { l.loadFailed("x", "1"); }); }).join();
  EXPECT_TRUE(threads.empty());
  engine.RunFrames(1);
  // Comparing whole vectors also checks that the callback ran exactly once.
  EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
}  // namespace engine
