#pragma once
// The ad registry: the server's ad settings per kind and the last opening
// of each kind per player (kept on the device), whether an ad button may be
// shown, the offerwall and announcement placements, the rewarded video's
// load and show, and the server's ad reward.
//
// The offerwall and the announcement are placements of the offerwall and
// analytics service, reached through the AdPlacements table that start-up
// installs; without one every placement answers "no content". Ad failures go
// to the crash reporter through AdCrashReporter (by default a warning with
// its stack trace in the error log).

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/event_records.h"
#include "client/model/protocol_enums.h"
#include "features/reward/provide_control.h"
#include "services/ad/vamp_control.h"

namespace gn {

// The placement operations of the offerwall and analytics service.
struct AdPlacements {
  // Whether content of the placement is there.
  std::function<bool(std::string_view placement)> has;
  // Asks for content; the callback hears whether content is there.
  std::function<void(std::string_view placement, std::function<void(bool)>)> request;
  // Shows the content; the callback hears true when it is ready and false
  // when it is dismissed (or cannot be shown).
  std::function<void(std::string_view placement, std::function<void(bool)>)> show;
  // The service's user id (the player's object id in decimal).
  std::function<void(std::string_view userId)> setUserId;
};

// An ad failure with the video service's error text and the stack at the
// failure; it carries nothing of the player.
class AdException : public std::runtime_error {
 public:
  AdException(const std::string& message, std::string stackTrace, std::exception_ptr inner = nullptr)
      : std::runtime_error(message), stackTrace_(std::move(stackTrace)), inner_(std::move(inner)) {}
  virtual const std::string& StackTrace() const { return stackTrace_; }
  const std::exception_ptr& InnerException() const { return inner_; }

 private:
  std::string stackTrace_;
  std::exception_ptr inner_;
};

// The crash reporter's two operations the ad flows use.
struct AdCrashReporter {
  std::function<void(std::string_view line)> log;
  std::function<void(const AdException&)> record;
};

class ADControl {
 public:
  struct Data {
    ADInfo adInfoData;
    int64_t lastOpenTimeMs = 0;  // 0: not known yet (read from the device)
  };
  static constexpr int64_t kHourMs = 3'600'000;
  static constexpr std::string_view OfferwallName = "GetFreeDiamond_";

  // Installs the placement operations (empty members answer "no content").
  static void SetPlacements(AdPlacements placements);
  // Installs the crash reporter (empty members: the error log).
  static void SetCrashReporter(AdCrashReporter reporter);
  static const AdCrashReporter& CrashReporter();

  static void Open() {}
  static void Close() {}
  static void DestroyRewardVideo() {}

  // Fetches the ad settings: on success the map is replaced and the callback
  // hears 1000; on failure the map stays and it hears -1000.
  static void GetAdminInfo(std::function<void(int32_t)> callback);
  // Replaces the settings; a code given twice keeps the last record.
  static void SetData(const std::vector<ADInfo>& list);
  static const Data* GetData(ADType type);
  // No settings or switched off: false. Other kinds but the lobby's and the
  // mail box's: true, whatever the device serves (a screen that cannot serve
  // an offer asks the service itself). Those two only once
  // the server's start plus the cool-down has strictly passed and the last
  // opening plus the cool-down has been reached; the mail box's also sets the
  // mail box's new mark.
  static bool IsEnabled(ADType type);
  // The kind's cool-down in hours; 2 (and a warning) without settings.
  static int32_t GetCoolTimeHour(ADType type);
  // The last opening of the kind by the signed-in player, in milliseconds
  // of the server clock, kept on the device per player and kind.
  static int64_t LastOpenTimeMs(ADType type);
  static void SetLastOpenTimeMs(ADType type, int64_t ms);
  static std::string LastOpenKey(int64_t objectId, ADType type);
  // No ad ever holds a soft restart back.
  static bool CheckShowingAd() { return false; }

  // ---- the offerwall and the announcement
  // Makes the offerwall placement once: the base name and the manifest's
  // suffix, else the build's server code.
  static void CreateOfferwallPlacement();
  // Makes it again for the player's age ("_child" when not old enough).
  static void SetPlacement();
  static const std::string& OfferwallPlacementName();
  static void SetAnnouncementPlacement();
  static const std::string& AnnouncementPlacementName();
  static void RequestOfferwall(std::function<void(bool)> callback);
  static void RequestAnnouncement(std::function<void(bool)> callback);
  static void ShowOfferwall(std::function<void(bool)> callback);
  static void ShowAnnouncement(std::function<void(bool)> callback);
  static bool ShowingAd();
  static void SetTapjoyUserId(int64_t id);
  static const std::string& TapjoyUserId();

  // ---- the rewarded video
  static void RequestRewardVideo(ADType type, std::function<void(bool)> callback);
  static void ShowRewardVideo(ADType type, std::function<void(GoogleMobileAdsScript::AD_RESULT)> closeCallback);
  static bool IsLoadedRewardVideo(ADType) { return false; }

  // Claims the server's reward of a watched ad: 1000 and the grants in
  // order, else -1000 and none.
  static void ProvideAdminReward(ADType type, std::function<void(int32_t, std::vector<ProvideControl::Data>)> callback);

  static bool IsRewardAgain();
  static void SetIsRewardAgain(bool value);
};

}  // namespace gn
