#include "engine/host/host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"

namespace engine {
namespace {

TEST(HostOptions, ParsesTheFlagsAndKeepsTheRest) {
  const char* argv[] = {"app", "--headless", "--frames", "12", "--data", "/tmp/x", "--manual-clock",
                        "--log-level", "error", "--size", "800x600", "--server", "local"};
  HostOptions options;
  ASSERT_FALSE(ParseHostOptions(13, argv, options));
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 12);
  EXPECT_EQ(options.dataFolder, "/tmp/x");
  EXPECT_TRUE(options.manualClock);
  EXPECT_EQ(options.logLevel, 1);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  EXPECT_EQ(options.extra, (std::vector<std::string>{"--server", "local"}));
}

TEST(HostOptions, RejectsMalformedValues) {
  struct Case {
    std::vector<const char*> argv;
  };
  const Case cases[] = {
      {{"app", "--frames"}},           {{"app", "--frames", "x"}},      {{"app", "--frames", "-3"}},
      {{"app", "--size", "10"}},        {{"app", "--log-level", "loud"}}, {{"app", "--headless", "--window"}},
      {{"app", "--data", ""}},
  };
  for (const auto& c : cases) {
    HostOptions options;
    EXPECT_TRUE(ParseHostOptions(static_cast<int>(c.argv.size()), c.argv.data(), options)) << c.argv.back();
  }
}

class Receiver : public ComponentOf<Receiver> {
 public:
  std::string got;
  int updates = 0;
  bool OnMessage(std::string_view method, std::string_view value) override {
    got = std::string(method) + ":" + std::string(value);
    return true;
  }
  void Update() override { ++updates; }
};

TEST(Host, RunsTheFramesWiresMessagesAndSavesPreferences) {
  auto dir = std::filesystem::temp_directory_path() / ("gn_host_" + std::to_string(::getpid()));
  HostOptions options;
  options.headless = true;
  options.manualClock = true;
  options.frames = 5;
  options.dataFolder = dir.string();
  options.logLevel = -1;
  Receiver* receiver = nullptr;
  Host::Start(options, [&] { receiver = GameObject::Create("Startup")->AddComponent<Receiver>(); });
  Application::SendNativeMessage("Startup", "OnNative", "x?onPause=true");
  Input::InjectKeyDown(KeyCode::Escape);
  Preferences::SetString("k", "v");
  Host::Run();
  EXPECT_EQ(Host::FramesRun(), 5);
  EXPECT_EQ(receiver->got, "OnNative:x?onPause=true");
  EXPECT_EQ(receiver->updates, 5);
  Host::Stop();

  PreferenceStore reopened((dir / "preferences.db").string());
  EXPECT_EQ(reopened.GetString("k", ""), "v");
  Folders::UseDefaultFolders();
  std::filesystem::remove_all(dir);
}

// A headless scripted run ends with its script, and tells why a script did
// not succeed: a command that failed, a run that ended first, a file that
// could not be read.
TEST(Host, AHeadlessScriptedRunEndsWithItsScriptAndNamesWhyOneDidNotSucceed) {
  auto dir = std::filesystem::temp_directory_path() / ("gn_host_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* what;
    const char* script;  // null: no file there
    int64_t frames;
    const char* failure;  // a part of the failure; "" for a success
    int64_t framesRun;    // -1: not checked
  };
  for (const Case& c : {
           Case{"done before the frame limit", "frames 3\n", 100, "", 4},
           Case{"a tap on nothing", "tap Nowhere\n", 100, "Nowhere", -1},
           Case{"the frames run out first", "frames 50\n", 5, "before the script's last command", 5},
           Case{"no such file", nullptr, 100, "could not be read", -1},
       }) {
    SCOPED_TRACE(c.what);
    const auto file = dir / "road.txt";
    std::filesystem::remove(file);
    if (c.script) std::ofstream(file) << c.script;
    HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = c.frames;
    options.dataFolder = (dir / "data").string();
    options.logLevel = -1;
    options.script = file.string();
    Host::Start(options);
    Host::Run();
    const std::string failure = Host::ScriptFailure();
    if (*c.failure == '\0') {
      EXPECT_EQ(failure, "");
    } else {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
    if (c.framesRun >= 0) {
      EXPECT_EQ(Host::FramesRun(), c.framesRun);
    }
    Host::Stop();
  }
  HostOptions plain;
  plain.headless = true;
  plain.frames = 1;
  plain.dataFolder = (dir / "data").string();
  plain.logLevel = -1;
  Host::Start(plain);
  Host::Run();
  EXPECT_EQ(Host::ScriptFailure(), "") << "a run without a script";
  Host::Stop();
  Folders::UseDefaultFolders();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
