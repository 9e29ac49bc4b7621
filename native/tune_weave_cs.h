#pragma once
// The game's side of the native audio engine: start-up and clean-up, the
// per-frame update, and the shut-down and re-initialisation used while the app
// is in the background. The engine's own update thread runs from StartUp to
// CleanUp.

#include <functional>
#include <string_view>

namespace gn {

class TuneWeaveCS {
 public:
  using LogFunc = std::function<void(std::string_view text)>;

  // Opens the engine with its three log functions (info, warning, error).
  static void StartUp(LogFunc info, LogFunc warning, LogFunc error);
  // Closes every sound, stops the update thread and drops the log functions.
  static void CleanUp();
  // Per frame; answers 0 (no failure).
  static int Update(float deltaTime);
  static bool IsActivate();
  // Shuts the engine down while the app is away; InitTnwv starts it again.
  static void TerminateTnwv();
  static int InitTnwv();
  static void StopAll();

  // Whether StartUp ran and CleanUp has not (the update thread runs).
  static bool IsStartedUp();
};

}  // namespace gn
