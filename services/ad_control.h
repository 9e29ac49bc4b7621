#pragma once
// Rewarded video ads and the offerwall service, as far as the login, the
// title and the lobby use them: the offerwall's user id (the player's numeric
// object id), its placement ("_child" while the age flag is not 1), whether
// an ad is showing, the ad settings and whether a kind is offered; and the
// ad flow (ADAssist).

#include <cstdint>
#include <functional>
#include <string>

#include "client/model/protocol_enums.h"

namespace gn {

class ADControl {
 public:
  // Fetches the ad settings; calls back 1000, or -1000 on any failure.
  static void GetAdminInfo(std::function<void(int32_t)> callback);
  // Whether the ad of a kind is offered now: the lobby and mail kinds while
  // the device has a video ready (the desktop never has).
  static bool IsEnabled(ADType type);
  static void SetAnnouncementPlacement();
  static const std::string& AnnouncementPlacement();
  // No ad is ever reported as showing in this build.
  static bool CheckShowingAd() { return false; }
  static void SetTapjoyUserId(int64_t id);
  static const std::string& TapjoyUserId();
  // Creates the placement once; SetPlacement makes it again.
  static void CreateOfferwallPlacement();
  static void SetPlacement();
  static const std::string& PlacementName();
};

// The ad flow of a kind, through the device's rewarded-video service: a
// video calls back whether it was watched, an announcement whether one was
// shown. The desktop has neither: it calls back false on the next frame (an
// announcement request writes one warning to the log).
class ADAssist {
 public:
  static void Open(ADType type, int32_t popupCode, std::function<void(bool)> callback);
};

// The rewarded-video ad service.
class VAMPControl {
 public:
  enum class Region : int32_t { Japan = 0, Taiwan = 1, Test = 2 };
  static void initialize(Region region, bool isAgeLimit);
  static bool IsInitialized();
  static Region CurrentRegion();
};

}  // namespace gn
