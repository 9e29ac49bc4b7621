#pragma once
// Runs the engine as an application: reads the command line, points the
// folders, starts the engine with its modules wired to the frame (input,
// device, web requests, native libraries) and drives the frame loop, headless
// or in a window, for a number of frames or until the application quits.
// The desktop executable and the integration tests share it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HostOptions {
  bool headless = false;     // no window even where a display exists
  bool window = false;       // a window (needs a display)
  int64_t frames = -1;       // run this many frames, then stop (-1: until quit)
  std::string dataFolder;    // "" keeps the user's folders
  bool manualClock = false;  // deterministic stepping: one frame step per frame
  int logLevel = 3;          // console echo: 0 exceptions .. 4 everything, -1 nothing
  std::string screenshot;    // write the last frame (or every Nth) as PNG here
  int32_t screenshotEvery = 0;
  int32_t width = 1280;
  int32_t height = 720;
  int32_t targetFrameRate = 60;
  std::string script;          // a script of player actions to play (input_script.h)
  std::string scriptShots;     // the folder of the script's screenshots ("" : beside the script)
  std::string scriptServer;    // where the script's "server" commands post ("http://host:port")
  bool screenCheck = false;    // the screen check on every frame, each distinct finding logged once
  bool screenCheckReport = false;  // a script's screen checks write and log their findings but fail nothing
  std::vector<std::string> extra;  // arguments the host does not know, in order
};

// Parses the flags; unknown flags are kept in `extra` for the game. Returns an
// error text for a malformed value.
std::optional<std::string> ParseHostOptions(int argc, const char* const* argv, HostOptions& options);
std::string HostUsage();

// Whether a display is there to open a window on.
bool DisplayAvailable();

class Host {
 public:
  // Starts the engine and wires the modules. The boot function runs once after
  // the engine started (the game makes its first objects there).
  static void Start(const HostOptions& options, const std::function<void()>& boot = {});
  // Runs one frame; false once the run is over (frame limit or quit request).
  static bool Step();
  // Runs frames until Step answers false, pacing on the real clock; a
  // headless run with a script ends once the script is done.
  static void Run();
  // Why the run's script did not succeed: it could not be read, one of its
  // commands failed, or the run ended before its last command. Empty when
  // it succeeded or no script was asked for.
  static std::string ScriptFailure();
  // Shuts the device (saving preferences) and the engine down.
  static void Stop();

  static int64_t FramesRun();
  // The distinct findings (their lines) the per-frame screen check logged.
  static const std::vector<std::string>& ScreenCheckLog();
  // The script being played, or null; a failed script ends the run.
  static class InputScript* Script();
  static const HostOptions& Options();

  // Where render backends plug in: called once per frame after the engine's
  // frame, with the frame number (the render module registers its backend).
  using FrameSink = std::function<void(int64_t frame)>;
  static void SetFrameSink(FrameSink sink);
};

}  // namespace engine
