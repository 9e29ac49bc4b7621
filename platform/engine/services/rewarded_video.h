#pragma once
// The rewarded-video service of the device: whether a video of a kind is
// ready, playing one to its reward, and requesting an announcement. Every
// answer comes on a later frame, never inside the call that asked.
//
// The desktop provider has no video ready and no announcement: an
// announcement request answers "none" on the next frame with one warning in
// the log. The scripted provider stands in for a device in tests and
// scripted runs: a ready video, a watched or skipped one, and an announcement
// during which something happens (a link arriving, say).

#include <functional>
#include <memory>

namespace engine {

class RewardedVideo {
 public:
  enum class Outcome { Watched, Skipped };
  virtual ~RewardedVideo() = default;

  virtual bool IsReady(int kind) const = 0;
  virtual void Show(int kind, std::function<void(Outcome)> done) = 0;
  // Calls back whether an announcement was shown.
  virtual void RequestAnnouncement(std::function<void(bool shown)> done) = 0;

  // The installed provider; the desktop one until another is installed.
  static RewardedVideo& Current();
  // Installs a provider (null: back to the desktop one).
  static void Install(std::unique_ptr<RewardedVideo> provider);

 protected:
  // Runs `f` on the next frame.
  static void NextFrame(std::function<void()> f);
};

class DesktopRewardedVideo : public RewardedVideo {
 public:
  bool IsReady(int) const override { return false; }
  void Show(int kind, std::function<void(Outcome)> done) override;
  void RequestAnnouncement(std::function<void(bool)> done) override;
};

class ScriptedRewardedVideo : public RewardedVideo {
 public:
  bool ready = false;
  Outcome outcome = Outcome::Watched;
  bool announcement = false;
  // Runs while the announcement shows, before it is reported.
  std::function<void()> duringAnnouncement;
  int shown = 0;

  bool IsReady(int) const override { return ready; }
  void Show(int kind, std::function<void(Outcome)> done) override;
  void RequestAnnouncement(std::function<void(bool)> done) override;
};

}  // namespace engine
