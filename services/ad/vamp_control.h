#pragma once
// The game's adapter to the rewarded-video service: initialises it with a
// placement chosen by region and by the player's age, loads and shows one
// video at a time, turns the service's callbacks into one load answer and
// one show result, and keeps a short log of the load for failure reports.
//
// The service's failure and close answers are delivered at once before the
// component's first frame; from then on each is kept as the one deferred
// action (a later one replaces it) and runs on the component's next frame.
// A successful load is always answered at once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace gn {

struct GoogleMobileAdsScript {
  enum class AD_RESULT : int32_t { SUCCESS = 0, FAIL = 1, NOT_READY = 2 };
};

class VAMPControl : public engine::ComponentOf<VAMPControl> {
 public:
  enum class Region : int32_t { Japan = 0, Taiwan = 1, Test = 2 };
  using Result = GoogleMobileAdsScript::AD_RESULT;
  static constexpr const char* kObjectName = "VAMPControl (singleton)";
  static constexpr size_t kLoadInfoCapacity = 10240;
  // The placement ids are settings of the build (environment or
  // settings.conf), never program text.
  static constexpr const char* kPlacementSettingJP = "GLINTNOVA_VAMP_PLACEMENT_JP";
  static constexpr const char* kPlacementSettingJPChild = "GLINTNOVA_VAMP_PLACEMENT_JP_CHILD";
  static constexpr const char* kPlacementSettingTW = "GLINTNOVA_VAMP_PLACEMENT_TW";
  static constexpr const char* kPlacementSettingTWChild = "GLINTNOVA_VAMP_PLACEMENT_TW_CHILD";

  // The host setting choosing the video provider: "test" (or "test:" and an
  // outcome: "close_early", "load_fail", "show_fail", "expire") installs the
  // scripted provider, together with the scripted offerwall; anything else
  // keeps the desktop ones (no video can be shown, no offerwall exists).
  static constexpr const char* kProviderSetting = "GLINTNOVA_VIDEO_PROVIDER";
  // Installs the providers the host setting names (start-up).
  static void InstallProvider();

  // The single instance, made (and kept across scene loads) on first use.
  static VAMPControl* Instance();

  static void initialize(Region region, bool isAgeLimit);
  static std::string GetPlacementId(Region region, bool isAgeLimit);
  static void load(std::function<void(bool)> callback);
  static void show(std::function<void(Result)> callback);
  static bool isPlaying();
  // The reward video kind is enabled and the device can reach the internet.
  static bool isPlay();
  static std::string GetErrorMessage();
  static const std::string& LoadInfo();
  // The video error notice; `callback` when it closes.
  static void PopupError(std::function<void()> callback);
  // Only the iPhone turns the screen; elsewhere this ends at once.
  static void ChangeRotationScreen(int32_t orientation, std::function<void()> done);
  static bool IsTavrinAd();
  static void SetIsTavrinAd(bool value);

  static const std::string& PlacementId();
  static Region SaveRegion();
  static bool IsCallbackInUpdate();
  bool IsOpened = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend struct VampHandlers;
  bool isReward_ = false;
  std::string errorMessage_;
};

}  // namespace gn
