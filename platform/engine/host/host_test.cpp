#include "engine/host/host.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace engine
