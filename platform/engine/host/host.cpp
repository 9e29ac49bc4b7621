/*
 * Turns a command line into HostOptions and drives one engine run at a time in this process.
 * ParseHostOptions fills the options; Host::Start applies them, wires input, device, network,
 * rendering, native libraries and the optional script, then calls the boot function. Host::Run
 * repeats Host::Step, and each step lets the script inject its input, runs one engine frame, and
 * then feeds the frame sink and the screen check. All of it shares the single HostState behind
 * State(). Stop undoes the wiring but leaves the results readable until the next Start.
 */
#include "engine/host/host.h"

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/log/logger.h"
#include "engine/native/native_glue.h"
#include "engine/net/web_request.h"
#include "engine/render/render_pipeline.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/screen_check.h"

namespace engine {
namespace {

// Start resets the counters, the script and the findings but leaves `sink` alone, so a sink set
// before Start stays in use. Stop clears none of the fields except `running`, which is why
// FramesRun and ScriptFailure still answer after it.
struct HostState {
  HostOptions options;
  int64_t frames = 0;
  bool running = false;
  Host::FrameSink sink;
  Application::ListenerId pauseListener = 0;
  Application::ListenerId focusListener = 0;
  std::unique_ptr<InputScript> script;
  std::string scriptLoadError;  // why the asked script could not be read
  std::set<std::string> screenCheckSeen;  // keys of the findings logged by --screen-check
  std::vector<std::string> screenCheckLog;
};

// --screen-check: the check of the frame just drawn; each finding (rule and
// object) is logged the first time it shows.
void CheckFrame(HostState& state) {
  for (const ScreenFinding& f : ScreenCheck::Run()) {
    // insert() reports false in `second` for a key already in the set, so a finding that stays on
    // screen for 100 frames is logged once.
    if (!state.screenCheckSeen.insert(f.Key()).second) continue;
    state.screenCheckLog.push_back(f.Line());
    Logger::Log(LogType::Warning, "screen check (frame " + std::to_string(state.frames) + "): " + f.Line());
  }
}

// A function-local static is built on first use, so the state exists whenever the first Host call
// comes, whatever the order in which static objects are initialized.
HostState& State() {
  static HostState state;
  return state;
}

std::optional<int64_t> ParseInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll needs a terminated string and a string_view may not end in one, hence the copy.
  std::string copy(text);
  long long value = std::strtoll(copy.c_str(), &end, 10);
  // The whole text must be the number: "12" leaves `end` on the terminator, "12x" leaves it on the
  // 'x' and is refused.
  if (end == nullptr || *end != '\0') return std::nullopt;
  return value;
}

int ParseLevel(std::string_view text) {
  static constexpr std::pair<std::string_view, int> kNames[] = {
      {"none", -1}, {"exception", 0}, {"error", 1}, {"assert", 2}, {"warning", 3}, {"log", 4}, {"all", 4}};
  for (auto& [name, level] : kNames)
    if (name == text) return level;
  // A plain number works as well as a name, so "3" means the same as "warning". Text that is
  // neither gives -2, one below the lowest valid level, which the caller's range check turns into
  // an error.
  auto n = ParseInt(text);
  return n ? static_cast<int>(*n) : -2;
}

}  // namespace

std::string HostUsage() {
  return "  --headless             run without a window\n"
         "  --window               open a window (needs a display)\n"
         "  --frames N             run N frames, then exit\n"
         "  --data DIR             data and temporary folders under DIR\n"
         "  --manual-clock         deterministic time: one frame step per frame\n"
         "  --log-level L          none|exception|error|assert|warning|log\n"
         "  --screenshot PATH      write the last frame as PNG\n"
         "  --screenshot-every N   write every Nth frame (PATH gets the frame number)\n"
         "  --size WxH             screen size in pixels (default 1280x720)\n"
         "  --script FILE          play a script of taps, typing, waits and screenshots\n"
         "  --script-shots DIR     where the script's screenshots go\n"
         "  --script-server URL    where the script's server commands post (http://host:port)\n"
         "  --screen-check         check every frame's screen, logging each distinct finding once\n"
         "  --screen-check-report  a script's screen checks report their findings but fail nothing\n";
}

std::optional<std::string> ParseHostOptions(int argc, const char* const* argv, HostOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      (void)name;
      // Moves `i` past the value, so the loop does not read it again as a flag. The next argument
      // is taken as it stands, even when it begins with "--".
      return std::string_view(argv[++i]);
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--manual-clock") {
      options.manualClock = true;
    } else if (arg == "--screen-check") {
      options.screenCheck = true;
    } else if (arg == "--screen-check-report") {
      options.screenCheckReport = true;
    } else if (arg == "--frames" || arg == "--screenshot-every") {
      auto v = value(arg);
      auto n = v ? ParseInt(*v) : std::nullopt;
      // Zero is accepted and runs no frame. Negative counts are refused, so the unlimited run (-1)
      // comes from leaving --frames out.
      if (!n || *n < 0) return std::string(arg) + " needs a whole number";
      if (arg == "--frames") options.frames = *n;
      else options.screenshotEvery = static_cast<int32_t>(*n);
    } else if (arg == "--data" || arg == "--screenshot" || arg == "--script" || arg == "--script-shots" ||
               arg == "--script-server") {
      auto v = value(arg);
      if (!v || v->empty()) return std::string(arg) + " needs a path";
      std::string& target = arg == "--data"         ? options.dataFolder
                            : arg == "--screenshot" ? options.screenshot
                            : arg == "--script"     ? options.script
                            : arg == "--script-shots" ? options.scriptShots
                                                      : options.scriptServer;
      target = std::string(*v);
    } else if (arg == "--log-level") {
      auto v = value(arg);
      int level = v ? ParseLevel(*v) : -2;
      if (level < -1 || level > 4) return "--log-level needs none, exception, error, assert, warning or log";
      options.logLevel = level;
    } else if (arg == "--size") {
      auto v = value(arg);
      auto x = v ? v->find('x') : std::string_view::npos;
      // "800x600" has its 'x' at 3, giving "800" and "600". The npos test matters for the height
      // too: npos + 1 wraps to 0, and "10" would otherwise be read as a height.
      auto w = x != std::string_view::npos ? ParseInt(v->substr(0, x)) : std::nullopt;
      auto h = x != std::string_view::npos ? ParseInt(v->substr(x + 1)) : std::nullopt;
      if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) return "--size needs WIDTHxHEIGHT";
      options.width = static_cast<int32_t>(*w);
      options.height = static_cast<int32_t>(*h);
    } else {
      // An unknown flag's value lands here as well, on the next turn of the loop, so "--server
      // local" is kept as two entries in order.
      options.extra.emplace_back(arg);
    }
  }
  // Tested after the loop because the two flags can come in either order.
  if (options.headless && options.window) return "--headless and --window exclude each other";
  return std::nullopt;
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wayland && *wayland);
}

void Host::Start(const HostOptions& options, const std::function<void()>& boot) {
  auto& state = State();
  // A second Start ends the earlier run first, so its listeners are removed before the new ones
  // overwrite their ids.
  if (state.running) Stop();
  state.options = options;
  state.frames = 0;
  state.screenCheckSeen.clear();
  state.screenCheckLog.clear();
  // A write past the process's file-size limit fails as one to a full disk
  // does (EFBIG), and the game reports it, instead of the signal ending it.
  std::signal(SIGXFSZ, SIG_IGN);
  Logger::SetConsoleLevel(options.logLevel);
  Clock::UseManual(options.manualClock);
  // The folders are pointed before the engine starts, and the native glue further down reads its
  // paths from the same Folders.
  if (!options.dataFolder.empty()) Folders::SetFolders(options.dataFolder);
  Screen::SetSize(options.width, options.height);

  Engine::Init();
  Time::SetTargetFrameRate(options.targetFrameRate);
  // The device and the network step first in every frame, before any update.
  Engine::AddFrameHook(FramePhase::Early, [] { Input::NewFrame(); }, -30);
  Engine::AddFrameHook(FramePhase::Early, [] { Device::Update(); }, -20);
  Engine::AddFrameHook(FramePhase::Early, [] { WebRequest::PollAll(); }, -10);
  // The target is looked up by name when a message is delivered, so it may be created after Start;
  // a message for a name not found is logged and dropped.
  Application::SetMessageSink([](const NativeMessage& message) {
    if (GameObject* target = GameObject::Find(message.objectName)) {
      target->SendMessage(message.methodName, message.text);
    } else {
      Logger::Log(LogType::Warning, "native message for a missing object: " + message.objectName);
    }
  });

  // The platform's pause and focus notices reach every component.
  state.pauseListener = Application::AddPauseListener([](bool paused) { Engine::SendApplicationPause(paused); });
  state.focusListener = Application::AddFocusListener([](bool focused) { Engine::SendApplicationFocus(focused); });

  // One draw pass per frame, in a window or headless; screenshots follow the options.
  std::string renderError;
  // A backend that does not start does not stop the run: an error text becomes a warning, and a
  // false answer without text passes quietly.
  if (!RenderPipeline::StartBackend(options.window, options.width, options.height, options.screenshot,
                                    options.screenshotEvery, &renderError) &&
      !renderError.empty()) {
    Logger::Log(LogType::Warning, "render backend: " + renderError);
  }

  NativeGlueOptions glue;
  glue.nullAudioFirst = !options.window;
  glue.dataFolder = Folders::DataPath();
  glue.packageFolder = Folders::BuiltInPath();
  BindNativeLibraries(glue);

  // Dropped even when no script is asked for, or a plain run would go on with the script of the
  // run before it.
  state.script.reset();
  state.scriptLoadError.clear();
  if (!options.script.empty()) {
    auto script = std::make_unique<InputScript>();
    std::string error;
    if (script->Load(options.script, &error)) {
      // Without a folder of its own, "roads/a.txt" puts its screenshots in "roads"; a bare "a.txt"
      // has an empty parent path.
      script->SetShotFolder(!options.scriptShots.empty()
                                ? options.scriptShots
                                : std::filesystem::path(options.script).parent_path().string());
      script->SetServer(options.scriptServer);
      // GN_SCREEN_CHECK_REPORT=1 does for a suite's roads what the flag does for one run.
      const char* report = std::getenv("GN_SCREEN_CHECK_REPORT");
      // An unset or empty variable, or one starting with '0', leaves the decision to the flag.
      script->SetScreenCheckReportOnly(options.screenCheckReport || (report && *report && *report != '0'));
      state.script = std::move(script);
    } else {
      Logger::Log(LogType::Error, "script: " + error);
      // `script` stays null here, and ScriptFailure later tells this case from "no script asked
      // for" by the path in the options and this text.
      state.scriptLoadError = error;
    }
  }

  state.running = true;
  // Boot comes last, so the objects it makes find the engine, the folders, the native libraries
  // and the script already set up.
  if (boot) boot();
}

bool Host::Step() {
  auto& state = State();
  if (!state.running) return false;
  // `frames` counts finished frames: with a limit of 5, five calls run a frame and the sixth
  // answers false. A negative limit is skipped.
  if (state.options.frames >= 0 && state.frames >= state.options.frames) return false;
  if (Application::IsQuitRequested()) return false;
  if (state.script) {
    // Runs ahead of the engine's frame so that the input it injects is there for that frame. Its
    // result is ignored, because a finished script does not end a step; a failed one does, before
    // the frame is run or counted.
    state.script->BeforeFrame();
    if (state.script->Failed()) return false;
  }
  Engine::RunFrame();
  ++state.frames;
  // The counter has already moved, so the sink and the screen check see the first frame as number
  // 1.
  if (state.sink) state.sink(state.frames);
  if (state.options.screenCheck) CheckFrame(state);
  return true;
}

void Host::Run() {
  const auto& state = State();
  while (Step()) {
    // A headless scripted run has nothing more to do once its script is.
    if (state.options.headless && state.script && state.script->Done()) break;
    Engine::SleepUntilNextFrame();
  }
}

std::string Host::ScriptFailure() {
  const auto& state = State();
  if (state.options.script.empty()) return {};
  // The order of the tests matters: the script pointer is null after a failed load, so this case
  // must be settled before Failed() and Done() are called through it.
  if (!state.script) return "the script " + state.options.script + " could not be read: " + state.scriptLoadError;
  if (state.script->Failed()) return state.script->Error();
  if (!state.script->Done())
    return "the run ended after " + std::to_string(state.frames) + " frames, before the script's last command";
  return {};
}

void Host::Stop() {
  auto& state = State();
  if (!state.running) return;
  // Cleared before the quit notices go out, so a Stop or Step called from one of them returns at
  // once.
  state.running = false;
  // Components hear of the quit while the device and the engine are still up; the engine itself
  // goes down last.
  Engine::SendApplicationQuit();
  Device::Shutdown();  // quit listeners, then the preferences are saved
  Application::SetMessageSink({});
  Application::RemoveListener(state.pauseListener);
  Application::RemoveListener(state.focusListener);
  Engine::Shutdown();
}

int64_t Host::FramesRun() { return State().frames; }

const std::vector<std::string>& Host::ScreenCheckLog() { return State().screenCheckLog; }

const HostOptions& Host::Options() { return State().options; }

// The pointer belongs to the host state and is good until the next Start, which destroys the
// script.
InputScript* Host::Script() { return State().script.get(); }

void Host::SetFrameSink(FrameSink sink) { State().sink = std::move(sink); }

}  // namespace engine
