#pragma once
// The rewarded-video ad service of the device: initialised with a placement
// id, it loads one video at a time and shows it, and tells its listener what
// happened through one function per kind of callback. Callbacks always reach
// the listener on the main thread: a provider answering from another thread
// is handed to the main thread's queue first.
//
// Providers:
// - DesktopRewardedVideo: the desktop has no video service. It reports none,
//   and every load is answered on a later frame with a load failure naming
//   the platform, every show with a show failure.
// - ScriptedRewardedVideo: stands in for a device's service in tests and
//   scripted runs: videos that complete, close early, fail to load or to
//   show, or expire, each with the load log of its networks.
// - RecordingRewardedVideo: records the calls and lets a unit test deliver
//   any callback itself, at the moment it chooses.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// The listener: every function may be empty.
struct RewardedVideoEvents {
  using Placement = std::string_view;
  std::function<void(Placement, std::string_view network)> received;
  std::function<void(std::string_view error, Placement)> loadFailed;
  std::function<void(std::string_view error, Placement)> showFailed;
  std::function<void(Placement, std::string_view network)> completed;
  std::function<void(Placement, std::string_view network, bool clicked)> closed;
  std::function<void(Placement)> expired;
  std::function<void(Placement, std::string_view network)> loadStart;
  std::function<void(Placement, bool success, std::string_view network, std::string_view message)> loadResult;
  std::function<void(Placement, std::string_view network)> opened;
};

class RewardedVideo {
 public:
  RewardedVideo();
  virtual ~RewardedVideo() = default;

  void SetListener(RewardedVideoEvents events);
  // Whether the device has a video service.
  virtual bool IsAvailable() const = 0;
  virtual void SetTestMode(bool on) = 0;
  virtual void SetDebugMode(bool on) = 0;
  virtual void Initialize(std::string_view placementId) = 0;
  virtual void SetChildDirected(bool on) = 0;
  virtual void Load() = 0;
  virtual void Show() = 0;

  // The installed provider; the desktop one until another is installed.
  static RewardedVideo& Current();
  // Installs a provider (null: back to the desktop one). Answers the former
  // provider still had due on a later frame are dropped with it.
  static void Install(std::unique_ptr<RewardedVideo> provider);

 protected:
  // Hands one callback to the listener: at once on the main thread, through
  // the main thread's queue from any other thread.
  void Emit(std::function<void(const RewardedVideoEvents&)> call);
  // Runs `f` on the next frame (dropped when the provider is replaced).
  static void NextFrame(std::function<void()> f);
  const std::string& placementId() const { return placementId_; }
  std::string placementId_;

 private:
  std::shared_ptr<RewardedVideoEvents> listener_ = std::make_shared<RewardedVideoEvents>();
  std::thread::id mainThread_;
};

class DesktopRewardedVideo : public RewardedVideo {
 public:
  static constexpr std::string_view kNotAvailable = "not available on this platform";
  bool IsAvailable() const override { return false; }
  void SetTestMode(bool) override {}
  void SetDebugMode(bool) override {}
  void Initialize(std::string_view placementId) override { placementId_ = std::string(placementId); }
  void SetChildDirected(bool) override {}
  void Load() override;
  void Show() override;
};

class ScriptedRewardedVideo : public RewardedVideo {
 public:
  enum class Outcome { Complete, CloseEarly, LoadFail, ShowFail, Expire };
  struct NetworkLoad {
    std::string network;
    bool success = true;
    std::string message;
  };
  // "complete", "close_early", "load_fail", "show_fail", "expire"; anything
  // else: Complete.
  static Outcome ParseOutcome(std::string_view text);

  // What the next loads and shows do.
  Outcome outcome = Outcome::Complete;
  std::vector<NetworkLoad> networks = {{"network-a", false, "no fill"}, {"network-b", true, "filled"}};

  // What the game asked.
  int loads = 0;
  int shows = 0;
  bool childDirected = false;
  bool testMode = true;
  bool debugMode = true;

  bool IsAvailable() const override { return true; }
  void SetTestMode(bool on) override { testMode = on; }
  void SetDebugMode(bool on) override { debugMode = on; }
  void Initialize(std::string_view placementId) override { placementId_ = std::string(placementId); }
  void SetChildDirected(bool on) override { childDirected = on; }
  void Load() override;
  void Show() override;

 private:
  bool loaded_ = false;
};

class RecordingRewardedVideo : public RewardedVideo {
 public:
  bool available = true;
  // "test 0", "debug 0", "initialize <id>", "child 1", "load", "show".
  std::vector<std::string> calls;

  bool IsAvailable() const override { return available; }
  void SetTestMode(bool on) override { calls.push_back(std::string("test ") + (on ? "1" : "0")); }
  void SetDebugMode(bool on) override { calls.push_back(std::string("debug ") + (on ? "1" : "0")); }
  void Initialize(std::string_view placementId) override;
  void SetChildDirected(bool on) override { calls.push_back(std::string("child ") + (on ? "1" : "0")); }
  void Load() override { calls.emplace_back("load"); }
  void Show() override { calls.emplace_back("show"); }

  // Delivers a callback as the service would, from the calling thread.
  void Deliver(std::function<void(const RewardedVideoEvents&)> call) { Emit(std::move(call)); }
};

}  // namespace engine
