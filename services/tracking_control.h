#pragma once
// The offerwall and analytics service: open with the app version, and the
// events the game reports, forwarded unchanged to the device's service (the
// last one is also kept here).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/analytics.h"

namespace gn {

class TrackingControl {
 public:
  using Event = engine::AnalyticsEvent;

  static void Open(std::string_view versionString);
  static bool IsOpened();
  static const std::string& VersionString();

  static void TrackEvent(std::string_view category, std::string_view name, std::string_view parameter1 = {},
                         std::string_view parameter2 = {}, std::string_view value1Name = {}, int64_t value1 = 0,
                         std::string_view value2Name = {}, int64_t value2 = 0, std::string_view value3Name = {},
                         int64_t value3 = 0);
  static const Event& LastEvent();
  static int32_t EventCount();

  enum class AdjustEvent : int32_t { NONE = 0, CompleteTutorial = 1, Start = 6 };
  // Numbered cohort variables of the analytics service (2 the account kind,
  // 4 the language); kept for the service, the last value per index.
  static void SetCustomCohort(int32_t index, std::string_view value);
  static std::string CustomCohort(int32_t index);
  // The targeting hook: it does nothing further.
  static void SetTargetingData(std::string_view group, std::string_view value) {
    (void)group;
    (void)value;
  }
  static void SetUserLevel(int32_t level);
  static int32_t UserLevel();
  // NONE sends nothing. No attribution token is configured on the desktop:
  // nothing leaves the machine; the last event is kept for the service.
  static void TrackAdjustEvent(AdjustEvent event);
  static int32_t LastAdjustEvent();
};

}  // namespace gn
