#pragma once
// The game's one entry to the offerwall and analytics service and to the
// attribution tracker: events and user properties forwarded unchanged, the
// two attribution events by their tokens, and the placements (the offerwall,
// the announcement) requested and shown with one pending callback of each
// kind. The service keys, the push sender id and the tokens are settings,
// never logged and never part of an event.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/analytics.h"

namespace gn {

class TrackingControl {
 public:
  using Event = engine::AnalyticsEvent;

  static constexpr std::string_view TrackEventCategoryVideoAds = "p90_video_ads";
  static constexpr std::string_view TrackEventNameVideoAdsHome = "01_home";
  static constexpr std::string_view TrackEventNameVideoAdsMessage = "02_message";
  static constexpr std::string_view TrackEventNameVideoAdsMusicEnd = "03_music_end";

  enum class AdjustEvent : int32_t { NONE = 0, CompleteTutorial = 1, Start = 6 };

  // Gives the service the app's version and the push sender id, and hooks
  // the service's placement events to the handlers here.
  static void Open(std::string_view versionString);
  static bool IsOpened();
  static const std::string& VersionString();
  // The service keeps its own sessions: these do nothing.
  static void Close() {}
  static void StartSession() {}
  static void EndSession() {}
  static const std::string& GetSDKKey();
  static void OnConnectSuccess();
  static void OnConnectFailure() {}

  static void SetUserID(std::string_view id);
  static void SetUserLevel(int32_t level);
  static void SetUserFriendCount(int32_t count);
  static void SetCustomCohort(int32_t index, std::string_view value);
  // The last values given in this run (a cohort variable never set: empty;
  // no level yet: -1).
  static std::string CustomCohort(int32_t index);
  static int32_t UserLevel();

  // The event forms: (name, value), (category, name, value),
  // (category, name, parameter 1, parameter 2, value) and the full one with
  // up to three named values.
  static void TrackEvent(std::string_view name, int64_t value);
  static void TrackEvent(std::string_view category, std::string_view name, int64_t value);
  static void TrackEvent(std::string_view category, std::string_view name, std::string_view parameter1,
                         std::string_view parameter2, int64_t value);
  static void TrackEvent(std::string_view category, std::string_view name, std::string_view parameter1,
                         std::string_view parameter2, std::string_view value1Name, int64_t value1,
                         std::string_view value2Name = {}, int64_t value2 = 0, std::string_view value3Name = {},
                         int64_t value3 = 0);
  // The last event sent and how many were sent in this run.
  static const Event& LastEvent();
  static int32_t EventCount();

  // NONE, and an event whose token is not set, send nothing.
  static void TrackAdjustEvent(AdjustEvent event);
  static std::string GetAdjustEventToken(AdjustEvent event, std::string_view sku = {});
  // The last event other than NONE the game reported, whether its token was
  // set or not.
  static int32_t LastAdjustEvent();

  // Targeting data is accepted and not used.
  static void SetTargetingData(std::string_view userGroup, std::string_view userData) {
    (void)userGroup;
    (void)userData;
  }

  // Placements. A request answers false at once while the service is not
  // connected; else the callback waits for the service's answer (a later
  // request replaces it). A show calls back true when the content is ready
  // and false when it is dismissed (an unknown placement: false at once).
  static bool HasPlacementContent(std::string_view placement);
  static void RequestPlacementContent(std::string_view placement, std::function<void(bool hasContent)> done);
  static void ShowPlacementContent(std::string_view placement, std::function<void(bool shown)> dismissed);

  // The service's placement events (hooked by Open).
  static void OnRequestSuccess(const std::string& placement, bool hasContent);
  static void OnRequestFailure(const std::string& placement, const std::string& error);
  static void OnContentReady(const std::string& placement);
  static void OnContentShow(const std::string& placement);
  static void OnContentDismiss(const std::string& placement);
  static void OnPurchaseRequest(const std::string& placement, int64_t requestId);
  static void OnRewardRequest(const std::string& placement, int64_t requestId);

  // Forgets the placements and pending callbacks (a new run of the tests).
  static void ResetPlacements();
};

}  // namespace gn
