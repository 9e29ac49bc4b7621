#include "engine/services/rewarded_video.h"

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log/logger.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<RewardedVideo> provider;
  std::vector<std::function<void()>> pending;
  Engine::HookId hook{};
  Engine::HookId shutdownHook{};
  bool hooked = false;
};
State& S() {
  static State state;
  return state;
}

void RunPending() {
  std::vector<std::function<void()>> due;
  due.swap(S().pending);
  for (auto& f : due) f();
  if (S().pending.empty() && S().hooked) {
    Engine::RemoveFrameHook(S().hook);
    Engine::RemoveFrameHook(S().shutdownHook);
    S().hooked = false;
  }
}

}  // namespace

RewardedVideo& RewardedVideo::Current() {
  if (!S().provider) S().provider = std::make_unique<DesktopRewardedVideo>();
  return *S().provider;
}

void RewardedVideo::Install(std::unique_ptr<RewardedVideo> provider) { S().provider = std::move(provider); }

void RewardedVideo::NextFrame(std::function<void()> f) {
  S().pending.push_back(std::move(f));
  if (!S().hooked) {
    S().hook = Engine::AddFrameHook(FramePhase::Early, &RunPending);
    // A shutdown drops the hooks: answers still due then are dropped with them.
    S().shutdownHook = Engine::AddShutdownHook([] {
      S().pending.clear();
      S().hooked = false;
    });
    S().hooked = true;
  }
}

void DesktopRewardedVideo::Show(int, std::function<void(Outcome)> done) {
  NextFrame([done = std::move(done)] {
    if (done) done(Outcome::Skipped);
  });
}

void DesktopRewardedVideo::RequestAnnouncement(std::function<void(bool)> done) {
  NextFrame([done = std::move(done)] {
    Logger::Log(LogType::Warning, "RewardedVideo", "no announcement can be shown on this device");
    if (done) done(false);
  });
}

void ScriptedRewardedVideo::Show(int, std::function<void(Outcome)> done) {
  ++shown;
  NextFrame([this, done = std::move(done)] {
    if (done) done(ready ? outcome : Outcome::Skipped);
  });
}

void ScriptedRewardedVideo::RequestAnnouncement(std::function<void(bool)> done) {
  NextFrame([this, done = std::move(done)] {
    if (announcement && duringAnnouncement) duringAnnouncement();
    if (done) done(announcement);
  });
}

}  // namespace engine
