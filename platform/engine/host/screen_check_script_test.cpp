// The screen check in scripted and unscripted runs: every shot and every
// "check" line checks the last drawn frame, writes its findings beside the
// screenshot and fails the script on a finding that no "accept" line
// covers; --screen-check checks every frame and logs each finding once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/folders.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

// A screen with a button under an image: one "covered" finding.
void CoveredButtonScreen() {
  // Creation order matters here: Arena comes after Event under the same canvas, so it is drawn on
  // top. With the two rect calls swapped, Event would no longer be the object underneath.
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  // Both rects are 200 by 100 and 20 units apart, so Arena overlaps 180 of Event's 200 units of
  // width and the whole of its height.
  auto rect = [&](const char* name, Vector2 at) {
    GameObject* go = GameObject::Create(name, canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta({200, 100});
    go->AddComponent<Image>();
    return go;
  };
  rect("Event", {0, 0})->AddComponent<Button>();
  rect("Arena", {20, 0});
}

// A file that cannot be opened reads as an empty string, so a findings file that was never written
// shows up as a failed text search in the caller.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ScreenCheckScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so leftovers are cleared before each one.
    dir_ = std::filesystem::temp_directory_path() / ("gn_screen_check_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The runs keep their data folder inside dir_, so the folders return to the defaults before
    // that directory is deleted.
    Folders::UseDefaultFolders();
    std::filesystem::remove_all(dir_);
  }
  // Runs the script on the fixture screen; the script's failure ("" on success).
  std::string Play(const std::string& script, bool reportOnly = false) {
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the host loads it. A second Play in the same test overwrites the first script.
    std::ofstream(dir_ / "road.txt") << script;
    HostOptions options;
    options.headless = true;
    options.manualClock = true;
    // The scripts here wait three frames at most, so 50 leaves them room to finish.
    options.frames = 50;
    options.dataFolder = (dir_ / "data").string();
    options.logLevel = -1;
    options.script = (dir_ / "road.txt").string();
    options.scriptShots = (dir_ / "shots").string();
    options.screenCheckReport = reportOnly;
    Host::Start(options, &CoveredButtonScreen);
    Host::Run();
    // Copied before Stop, so the result does not depend on what the host keeps after it.
    std::string failure = Host::ScriptFailure();
    Host::Stop();
    return failure;
  }
  std::filesystem::path dir_;
};

TEST_F(ScreenCheckScript, AShotWithAFindingNotAcceptedFailsTheScriptAndWritesTheFindingsBesideIt) {
  // Frames pass before the shot because the check looks at the last drawn frame.
  const std::string failure = Play("frames 2\nshot lobby.png\nframes 1\n");
  EXPECT_NE(failure.find("screen check found 1 finding"), std::string::npos) << failure;
  EXPECT_NE(failure.find("Canvas/Event"), std::string::npos) << failure;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "lobby.png"));
  const std::string findings = Read(dir_ / "shots" / "lobby.findings.txt");
  EXPECT_NE(findings.find("covered"), std::string::npos) << findings;
  EXPECT_NE(findings.find("Canvas/Event: covered by Canvas/Arena"), std::string::npos) << findings;
}

TEST_F(ScreenCheckScript, AnAcceptedFindingIsWrittenWithItsReasonAndPasses) {
  // "Event" is enough to match Canvas/Event, since a path may be given by its end. The one accept
  // covers both the shot and the later check.
  EXPECT_EQ(Play("accept covered Event the arena badge is a picture the player taps through\n"
                 "frames 2\nshot lobby.png\ncheck after\n"),
            "");
  const std::string findings = Read(dir_ / "shots" / "lobby.findings.txt");
  EXPECT_NE(findings.find("[accepted, line 1: the arena badge is a picture the player taps through]"),
            std::string::npos)
      << findings;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "after.findings.txt"));
  // An accept of another rule covers nothing.
  EXPECT_NE(Play("accept contrast Event a reason\nframes 2\ncheck\n").find("not accepted"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "check-3.findings.txt"));
}

TEST_F(ScreenCheckScript, AnAcceptWithoutAReasonDoesNotRead) {
  // Canvas/Event is not a rule name, so it is taken as the path and nothing is left for the
  // reason.
  EXPECT_NE(Play("accept Canvas/Event\nframes 2\n").find("accept needs a reason"), std::string::npos);
  EXPECT_NE(Play("accept\n").find("accept needs the path"), std::string::npos);
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("accept off-screen \"Top Bar/Btn Back\" WAVE2: the top bar is mended in the second wave\n",
                           &error))
      << error;
  ASSERT_EQ(script.Accepts().size(), 1u);
  EXPECT_EQ(script.Accepts()[0].rule, "off-screen");
  // The quotes hold the path's spaces together and are not kept; the rest of the line, colon
  // included, is the reason.
  EXPECT_EQ(script.Accepts()[0].path, "Top Bar/Btn Back");
  EXPECT_EQ(script.Accepts()[0].reason, "WAVE2: the top bar is mended in the second wave");
}

TEST_F(ScreenCheckScript, AcceptsComeAlsoFromAFileBesideTheScript) {
  // The accept names no rule, so it covers the finding whatever its rule.
  std::ofstream(dir_ / "shared.txt") << "# shared by the roads\naccept Canvas/Event WAVE2: mended elsewhere\n";
  EXPECT_EQ(Play("accepts shared.txt\nframes 2\nshot lobby.png\n"), "");
  EXPECT_NE(Read(dir_ / "shots" / "lobby.findings.txt").find("WAVE2: mended elsewhere"), std::string::npos);
  // A command that is valid in a script is still refused in an accepts file.
  std::ofstream(dir_ / "shared.txt") << "frames 3\n";
  EXPECT_NE(Play("accepts shared.txt\n").find("only accept lines"), std::string::npos);
  EXPECT_NE(Play("accepts missing.txt\n").find("cannot read the accepts file"), std::string::npos);
}

TEST_F(ScreenCheckScript, AReportOnlyRunWritesTheFindingsAndFailsNothing) {
  EXPECT_EQ(Play("frames 2\nshot lobby.png\n", /*reportOnly=*/true), "");
  // Report only changes the outcome, not the count: the finding is still written as not accepted.
  EXPECT_NE(Read(dir_ / "shots" / "lobby.findings.txt").find("1 not accepted"), std::string::npos);
}

TEST_F(ScreenCheckScript, AnUnscriptedRunChecksEveryFrameAndLogsEachFindingOnce) {
  HostOptions options;
  options.headless = true;
  options.manualClock = true;
  options.frames = 6;
  options.dataFolder = (dir_ / "data").string();
  options.logLevel = -1;
  options.screenCheck = true;
  Host::Start(options, &CoveredButtonScreen);
  Host::Run();
  // The covered button is there on all six frames, yet the log holds one entry.
  ASSERT_EQ(Host::ScreenCheckLog().size(), 1u);
  EXPECT_NE(Host::ScreenCheckLog()[0].find("covered"), std::string::npos);
  Host::Stop();
  const char* argv[] = {"app", "--screen-check", "--screen-check-report"};
  HostOptions parsed;
  // False is the result for options that were read normally, as the two flags below confirm.
  ASSERT_FALSE(ParseHostOptions(3, argv, parsed));
  EXPECT_TRUE(parsed.screenCheck);
  EXPECT_TRUE(parsed.screenCheckReport);
}

}  // namespace
}  // namespace engine
