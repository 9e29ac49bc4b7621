/*
 * Holds the one installed rewarded-video provider and implements the desktop, scripted and
 * recording ones. Desktop and scripted Load and Show only queue work for a later frame; on that
 * frame the work decides the result and passes it to Emit, which calls the listener or posts to
 * the main thread's queue. The provider and its queued work share one static State, because that
 * work holds a bare pointer to the provider.
 */
#include "engine/services/rewarded_video.h"

#include <utility>

#include "engine/services/next_frame_queue.h"
#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<RewardedVideo> provider;
  NextFrameQueue later;
};
// Built on first use and shared by Current, Install and NextFrame.
State& S() {
  static State state;
  return state;
}

}  // namespace

// The constructing thread counts as the main thread for Emit, so a provider must be created there.
RewardedVideo::RewardedVideo() : mainThread_(std::this_thread::get_id()) {}

void RewardedVideo::SetListener(RewardedVideoEvents events) {
  listener_ = std::make_shared<RewardedVideoEvents>(std::move(events));
}

void RewardedVideo::Emit(std::function<void(const RewardedVideoEvents&)> call) {
  if (!call) return;
  // This copy keeps the listener alive if SetListener replaces it during the call or before the
  // posted one runs; a posted call still goes to the listener set when Emit was called.
  std::shared_ptr<RewardedVideoEvents> listener = listener_;
  if (std::this_thread::get_id() == mainThread_) {
    call(*listener);
    return;
  }
  MainThreadQueue::Post([listener, call = std::move(call)] { call(*listener); });
}

RewardedVideo& RewardedVideo::Current() {
  // Also runs after Install(nullptr), which leaves the slot empty until someone asks again.
  if (!S().provider) S().provider = std::make_unique<DesktopRewardedVideo>();
  return *S().provider;
}

void RewardedVideo::Install(std::unique_ptr<RewardedVideo> provider) {
  // Cleared before the old provider is destroyed: its queued functions captured `this` and would
  // otherwise run on a dead object.
  S().later.Clear();
  S().provider = std::move(provider);
}

void RewardedVideo::NextFrame(std::function<void()> f) { S().later.Post(std::move(f)); }

void DesktopRewardedVideo::Load() {
  NextFrame([this] {
    // The id is copied because a posted call may outlive this frame function.
    Emit([id = placementId()](const RewardedVideoEvents& e) {
      if (e.loadFailed) e.loadFailed(kNotAvailable, id);
    });
  });
}

void DesktopRewardedVideo::Show() {
  NextFrame([this] {
    Emit([id = placementId()](const RewardedVideoEvents& e) {
      if (e.showFailed) e.showFailed(kNotAvailable, id);
    });
  });
}

ScriptedRewardedVideo::Outcome ScriptedRewardedVideo::ParseOutcome(std::string_view text) {
  if (text == "close_early") return Outcome::CloseEarly;
  if (text == "load_fail") return Outcome::LoadFail;
  if (text == "show_fail") return Outcome::ShowFail;
  if (text == "expire") return Outcome::Expire;
  return Outcome::Complete;
}

void ScriptedRewardedVideo::Load() {
  ++loads;
  // Cleared at the call, not on the frame, so an earlier video is gone as soon as a new load is
  // requested.
  loaded_ = false;
  NextFrame([this] {
    const std::string id = placementId();
    std::string filled;
    for (const NetworkLoad& n : networks) {
      // Capturing locals by reference relies on Emit finishing the call before it returns, as it
      // does on the main thread.
      Emit([&](const RewardedVideoEvents& e) {
        if (e.loadStart) e.loadStart(id, n.network);
      });
      Emit([&](const RewardedVideoEvents& e) {
        if (e.loadResult) e.loadResult(id, n.success, n.network, n.message);
      });
      // The first successful network wins; with the default list network-a fails, so `filled`
      // becomes "network-b".
      if (n.success && filled.empty()) filled = n.network;
    }
    // Without a successful network the load fails even when the outcome is Complete.
    if (outcome == Outcome::LoadFail || filled.empty()) {
      Emit([&](const RewardedVideoEvents& e) {
        if (e.loadFailed) e.loadFailed("no fill", id);
      });
      return;
    }
    loaded_ = true;
    Emit([&](const RewardedVideoEvents& e) {
      if (e.received) e.received(id, filled);
    });
    if (outcome == Outcome::Expire) {
      loaded_ = false;
      Emit([&](const RewardedVideoEvents& e) {
        if (e.expired) e.expired(id);
      });
    }
  });
}

void ScriptedRewardedVideo::Show() {
  ++shows;
  NextFrame([this] {
    const std::string id = placementId();
    const std::string network = networks.empty() ? std::string() : networks.back().network;
    if (!loaded_ || outcome == Outcome::ShowFail) {
      Emit([&](const RewardedVideoEvents& e) {
        if (e.showFailed) e.showFailed(loaded_ ? "show failed" : "not loaded", id);
      });
      return;
    }
    // One load pays for one show; a ShowFail returns earlier and leaves the video loaded.
    loaded_ = false;
    Emit([&](const RewardedVideoEvents& e) {
      if (e.opened) e.opened(id, network);
      if (outcome == Outcome::Complete && e.completed) e.completed(id, network);
      if (e.closed) e.closed(id, network, false);
    });
  });
}

void RecordingRewardedVideo::Initialize(std::string_view placementId) {
  placementId_ = std::string(placementId);
  calls.push_back("initialize " + placementId_);
}

}  // namespace engine
