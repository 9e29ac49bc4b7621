#pragma once
// A road through the real start-up, headless on the manual clock against
// the stand-in server run as its own process on a free loopback port, with
// the sample content built for that port and the host's scripted touches
// (tests/integration/scripts/). Screenshots go to road_shots/<test name>/
// in the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/shell/game_registration.h"
#include "client/command/game.h"
#include "client/network_handler.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "engine/device/preferences.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/audio/audio_output.h"
#include "engine/native/native_glue.h"
#include "engine/net/web_request.h"
#include "play/session/failed_play_report.h"
#include "play/session/game_control.h"
#include "tests/integration/game_run.h"
#include "tests/integration/test_clock.h"

namespace gn::integration {

class ScriptedRoad : public ::testing::Test {
 protected:
  // `folderPrefix` names the run's temporary server and game folders.
  explicit ScriptedRoad(std::string folderPrefix) : prefix_(std::move(folderPrefix)) {}

  // With room for the first start's bulk download of the sample's album
  // pictures and previews (300 songs), some hundred frames.
  static constexpr int kFrameLimit = 7200;
  static constexpr const char* kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only

  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    if (pagesInTheGame_) {
      // The recording page provider, and the stand-in's pages count as the
      // game's own: they open in the game's frame, as in a window.
      setenv("GLINTNOVA_WEBVIEW", "recording", 1);
      setenv("GLINTNOVA_WEB_HOSTS", "127.0.0.1", 1);
    }
    serverData_ = FreshFolder((prefix_ + "_server_").c_str());
    gameData_ = FreshFolder((prefix_ + "_game_").c_str());
    const auto content = serverData_ / "content";
    std::filesystem::create_directories(content);
    // The scripts' "server" lines set up their roads' state, as under scripts/play.
    std::vector<std::string> flags{"--master", content::DefaultSourceFolder(), "--test-sql"};
    flags.insert(flags.end(), serverFlags_.begin(), serverFlags_.end());
    server_ = std::make_unique<DevServerProcess>(serverData_, content, flags);
    ASSERT_GT(server_->port(), 0);
    std::string error;
    ASSERT_TRUE(content::BuildContent({content.string(), "http://127.0.0.1:" + std::to_string(server_->port()) + "/cdn/",
                                       content::DefaultSourceFolder(), kTestKey},
                                      &error))
        << error;
    ASSERT_TRUE(ShareSampleMedia(content, &error)) << error;
    // The server reads its own rows from the content at start: it starts
    // again on the same port now that the content holds them.
    const int port = server_->port();
    server_.reset();
    flags.insert(flags.end(), {"--port", std::to_string(port)});
    server_ = std::make_unique<DevServerProcess>(serverData_, content, flags);
    ASSERT_EQ(server_->port(), port);
    setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(port) + "/manifest/").c_str(), 1);
    setenv(FailedPlayReport::kHostSetting, ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    shots_ = std::filesystem::path(GN_ROAD_SHOTS_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    engine::Host::Stop();
    engine::NullAudioDevice().SetAutoPump(true);
    server_.reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    unsetenv(FailedPlayReport::kHostSetting);
    if (pagesInTheGame_) {
      unsetenv("GLINTNOVA_WEBVIEW");
      unsetenv("GLINTNOVA_WEB_HOSTS");
    }
    std::filesystem::remove_all(serverData_);
    std::filesystem::remove_all(gameData_);
  }
  void Start(const std::string& script) {
    engine::HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = frameBudget_;
    options.dataFolder = gameData_.string();
    options.width = screenWidth_;
    options.height = screenHeight_;
    options.logLevel = getenv("GN_ROAD_LOG") ? atoi(getenv("GN_ROAD_LOG")) : 1;
    options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/" + script;
    options.scriptShots = shots_.string();
    options.scriptServer = "http://127.0.0.1:" + std::to_string(server_->port());
    engine::Host::Start(options, &BootGame);
    engine::NullAudioDevice().SetAutoPump(!devicePace_);
    ASSERT_NE(engine::Host::Script(), nullptr);
  }
  // Steps frames until `done` holds (without it, until the script is done).
  // A frame with a transfer in flight lasts a device's frame, 1/60 s, over
  // which the transfers move on as a device's network does while a frame
  // waits for the screen: waiting on the stand-in server costs the frames it
  // would on a device, not as many as the machine can step, so a script's
  // frame counts do not run out while a loaded machine's server is slow.
  // With `devicePace_` the null audio device also plays after every frame
  // what the manual clock advanced (so a song keeps the clock's pace, not
  // that of the device's own pumping thread).
  bool Run(const std::function<bool()>& done = {}) {
    while (engine::Host::Step()) {
      if (devicePace_) engine::NullAudioDevice().Pump();
      if (done ? done() : engine::Host::Script()->Done()) return true;
      PaceFrame();
    }
    return done ? done() : engine::Host::Script()->Done();
  }
  size_t Shots() const { return engine::Host::Script()->ShotsWritten().size(); }

  // A new guest through the calibration play and both tutorial reports (the
  // tutorial's card pack enters the card book at the next login); the
  // first-visit helps count as seen, so that later runs go straight to the
  // screens they are about. Another script may name the guest otherwise.
  void NewGuestPastTheTutorial(const std::string& script = "new_guest.txt") {
    Start(script);
    ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
    for (int step : {0, 1}) {
      bool answered = false;
      Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { answered = true; }, step);
      ASSERT_TRUE(Run([&] { return answered; }));
    }
    for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
      engine::Preferences::SetString(std::string("help_full_") + topic, "True");
    engine::Preferences::Save();
    engine::Host::Stop();
    // The run stopped in the calibration play's loading; the next run is the
    // game started again, which begins in the ordinary play mode.
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);
  }

  // Roads that count on the server's day (its attendance, its daily caps)
  // run the server with --test-clock and call these before their login.
  static constexpr int64_t kHourMs = 3600LL * 1000;
  // The server's clock runs on the wall clock moved by `shiftMs` (0 is the
  // wall clock itself), and the game's follows once it has synchronised.
  void ShiftServerClock(int64_t shiftMs) {
    httplib::Client http("127.0.0.1", server_->port());
    const auto shifted = http.Post(("/test/clock?shift=" + std::to_string(shiftMs)).c_str());
    ASSERT_TRUE(shifted && shifted->status == 200);
    if (TimeControl::IsSynced()) TimeControl::SetServerTime(std::stoll(shifted->body));
  }
  // With `needMs` or less of the server's day (UTC+9) left, its clock runs
  // that and an hour more behind, so that the road does not cross the day's
  // end while it runs.
  void AwayFromTheDaysEnd(int64_t needMs = kHourMs) {
    const int64_t now = ServerClockNow(server_->port());
    const int64_t left = kServerDayMs - (now + kServerZoneMs) % kServerDayMs;
    if (left > needMs) return;
    ShiftServerClock(-(needMs + kHourMs));
  }
  // What the login's attendance pays today (the server's current day) of an
  // item kind.
  int64_t TodaysAttendance(int itemKind) const {
    return AttendancePays(itemKind, ServerDayNumber(ServerClockNow(server_->port())));
  }
  // A road whose figures need a login that brings none of an item kind: the
  // server's clock runs back whole days to the latest day whose attendance
  // pays none of it, and away from that day's end.
  void ToADayWhoseAttendancePaysNo(int itemKind, int64_t needMs = kHourMs) {
    const int64_t wall = ServerClockNow(server_->port());
    int64_t back = 0;
    while (back < 28 && AttendancePays(itemKind, ServerDayNumber(wall) - back) > 0) ++back;
    ASSERT_LT(back, 28) << "no day of four weeks pays none of item kind " << itemKind;
    int64_t shift = -back * kServerDayMs;
    const int64_t left = kServerDayMs - (wall + shift + kServerZoneMs) % kServerDayMs;
    // Earlier on the same day: the day's start is at least a day's length less `left` behind.
    if (left <= needMs) shift -= needMs + kHourMs;
    if (shift != 0) ShiftServerClock(shift);
  }

  // The server flag seeding the sample members (content/players/players.json).
  static std::vector<std::string> SamplePlayers() {
    return {"--players", content::DefaultSourceFolder() + "/../players/players.json"};
  }

  // The frames a start may run; a long road raises it in its constructor.
  int frameBudget_ = kFrameLimit * 2;
  // The screen of the next start, in pixels (the game's --size).
  int32_t screenWidth_ = 1280, screenHeight_ = 720;
  // Set by a road's constructor: pages open in the game's own frame.
  bool pagesInTheGame_ = false;
  // Set by a road's constructor: songs keep the manual clock's pace (Run).
  bool devicePace_ = false;
  // Further flags of the stand-in server (its rival players, ...), set by a road's constructor.
  std::vector<std::string> serverFlags_;
  std::filesystem::path serverData_, gameData_, shots_;
  std::unique_ptr<DevServerProcess> server_;

 private:
  std::string prefix_;
};

}  // namespace gn::integration
