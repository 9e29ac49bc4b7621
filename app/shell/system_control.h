#pragma once
// The application core: opens every control in a fixed order and closes them
// again, runs the per-frame loop, routes the back key, handles suspend and
// resume with their audio rules, and decides on the timed soft restart.
//
// The open and close orders are tables of named steps (OpenSteps, CloseSteps,
// and the framework layer's FrameworkOpenSteps, FrameworkCloseSteps), run in
// table order.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "app/shell/scene_type.h"
#include "foundation/date_time.h"

namespace gn {

struct SystemStep {
  std::string_view name;
  void (*run)();
};

class SystemControl {
 public:
  static constexpr std::string_view CLASSNAME = "SystemControl";

  static void Open();
  static void Close();
  static void Start(SCENE_TYPE sceneType);
  static void Update();
  static void AppSuspend();
  static void AppResume();
  static bool CheckRestart();
  static void Reset();
  static void Quit();

  static bool IsOpened();
  static bool IsPaused();
  static bool IsOpenedFramework();
  // The UTC time of the last suspend.
  static DateTime RestartTimer();
  // Seconds away after which a resume soft-restarts.
  static float RestartDelay();
  static void SetRestartDelay(float seconds);
  static bool ForcedRestart();
  static void SetForcedRestart(bool forced);
  static int32_t BaseSoundFile();
  static void SetBaseSoundFile(int32_t count);
  static int32_t SaveSoundFile();
  static void SetSaveSoundFile(int32_t count);
  static int32_t SaveNewsFile();
  static void SetSaveNewsFile(int32_t days);

  static std::span<const SystemStep> OpenSteps();
  static std::span<const SystemStep> CloseSteps();
  static std::span<const SystemStep> FrameworkOpenSteps();
  static std::span<const SystemStep> FrameworkCloseSteps();
  // The work of one frame after the core is open, guarded as one block; rows
  // marked outsidePlay are skipped in the play scene.
  struct FrameStep {
    std::string_view name;
    void (*run)();
    bool outsidePlay;
  };
  static std::span<const FrameStep> FrameSteps();

  // The framework layer: the native bridge, the ciphers, the audio engine, the
  // music and effect players, the chart sequencer and the CDN loader's limits.
  static void OpenFramework();
  static void CloseFramework();

 private:
  static bool IsMusicKeepingState();
};

}  // namespace gn
