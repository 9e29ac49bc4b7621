#pragma once
// Starts the outside services as soon as its object wakes, before the game
// sends any event: the attribution tracker with its app token (a setting),
// the environment "production" and no log output; then the analytics
// service's debug output off and its user consent "1".
//
// HockeyAppControl is the crash-report control: opening and closing do
// nothing (the crash reporter itself is the engine's CrashReporter).

#include "engine/core/component.h"
#include "engine/services/attribution.h"

namespace gn {

class SdkInit : public engine::ComponentOf<SdkInit> {
 public:
  static constexpr const char* kEnvironment = "production";
  static constexpr const char* kLogLevel = "suppress";

  void Awake() override { Run(); }
  // The waking steps.
  static void Run();
  // The tracker's configuration (the app token read from the settings).
  static engine::AttributionConfig Config();
};

class HockeyAppControl {
 public:
  static void Open() {}
  static void Close() {}
};

}  // namespace gn
