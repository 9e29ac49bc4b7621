#pragma once
// Rewarded video ads and the offerwall service, as far as the login, the
// title and the lobby use them: the offerwall's user id (the player's numeric
// object id), its placement ("_child" while the age flag is not 1), whether
// an ad is showing, the ad settings and whether a kind is offered; and the
// ad flow (ADAssist).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/model/event_records.h"
#include "client/model/protocol_enums.h"

namespace gn {

class ADControl {
 public:
  struct Data {
    ADInfo adInfoData;
    int64_t lastOpenTimeMs = 0;  // 0: not known yet (read from the device)
  };
  static constexpr int64_t kHourMs = 3'600'000;

  // Fetches the ad settings: on success the map is replaced and the callback
  // hears 1000; on failure the map stays and it hears -1000.
  static void GetAdminInfo(std::function<void(int32_t)> callback);
  // Replaces the settings; a code given twice keeps the last record.
  static void SetData(const std::vector<ADInfo>& list);
  static const Data* GetData(ADType type);
  // No settings or switched off: false. Kinds other than the lobby's and the
  // mail box's: true. Those two only once the server's start plus the
  // cool-down has strictly passed and the last opening plus the cool-down
  // has been reached; the mail box's also sets the mail box's new mark.
  static bool IsEnabled(ADType type);
  // The kind's cool-down in hours; 2 (and a warning) without settings.
  static int32_t GetCoolTimeHour(ADType type);
  // The last opening of the kind by the signed-in player, in milliseconds
  // of the server clock, kept on the device per player and kind.
  static int64_t LastOpenTimeMs(ADType type);
  static void SetLastOpenTimeMs(ADType type, int64_t ms);
  static std::string LastOpenKey(int64_t objectId, ADType type);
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
