// Copying built-in files out of an expansion file: new copies with their
// version, copies of the same version left alone, a new package version
// copying again, and a missing source reported without stopping the rest.

#include "data/asset/expansion_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/project_info.h"

namespace gn {
namespace {

namespace fs = std::filesystem;
using RESULT = AssetControl::CopyResult::RESULT;

// Plays package and persistent storage with two folders under one temporary folder, and runs real
// extraction tasks frame by frame on a manually driven engine.
class ExpansionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component that runs queued tasks; without it AddTask would have nothing to carry the
    // extraction forward.
    engine::GameObject::Create("Tasks")->AddComponent<CoroutineTaskManager>();
    // Polls the web requests every frame, which lets the copy that a task is awaiting complete.
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    fs::create_directories(Source() + "/soundfx");
    engine::devtest::WriteFile(Source() + "/bgm_main.a.bytes", "music");
    engine::devtest::WriteFile(Source() + "/soundfx/decide.a.bytes", "fx");
  }
  // The hook is registered statically, so it is taken out by its id before the next test adds its
  // own.
  void TearDown() override { engine::Engine::RemoveFrameHook(pollHook_); }

  std::string Source() const { return folder_.File("package"); }
  std::string Target() const { return folder_.File("persistent"); }

  // Runs one extraction to its callback.
  ExpansionFile::Results Run(const std::string& version, const std::vector<std::string>& names) {
    // Optional, so that a callback with an empty list can be told from no callback at all.
    std::optional<ExpansionFile::Results> results;
    CoroutineTaskManager::AddTask(ExpansionFile::Extract(Source(), Target(), version, names,
                                                         [&](ExpansionFile::Results r) { results = std::move(r); }));
    // Stops at the first frame with an answer; the limit of 300 frames turns an extraction that
    // never ends into a failed expectation.
    for (int i = 0; i < 300 && !results; ++i) engine_.RunFrames(1);
    EXPECT_TRUE(results);
    return results.value_or(ExpansionFile::Results{});
  }
  // Reduces the results to their codes, in order, so a whole run compares in one line.
  static std::vector<RESULT> Kinds(const ExpansionFile::Results& results) {
    std::vector<RESULT> kinds;
    for (const auto& r : results) kinds.push_back(r.result);
    return kinds;
  }

  engine::ManualEngine engine_;
  engine::devtest::TempFolder folder_;
  engine::Engine::HookId pollHook_{};
};

TEST_F(ExpansionFileTest, CopiesOnceAndAgainWhenThePackageVersionChanges) {
  // The missing name stands in the middle on purpose: the CREATE after it shows that the loop goes
  // on and that the results keep the order of the names.
  const std::vector<std::string> names = {"bgm_main.a.bytes", "missing.a.bytes", "soundfx/decide.a.bytes"};
  auto first = Run("1", names);
  EXPECT_EQ(Kinds(first), (std::vector<RESULT>{RESULT::CREATE, RESULT::UNKNOWN, RESULT::CREATE}));
  EXPECT_TRUE(first[1].error && !first[1].error->empty());
  // The subfolder in the name is carried over to the target, where the extraction has to create
  // it.
  EXPECT_EQ(first[2].outputPath, Target() + "/soundfx/decide.a.bytes");
  EXPECT_EQ(engine::devtest::ReadFile(Target() + "/soundfx/decide.a.bytes"), "fx");
  EXPECT_EQ(engine::devtest::ReadFile(Target() + "/bgm_main.a.bytes.ver"), "1");

  // The same version: nothing is read from the package.
  engine::devtest::WriteFile(Source() + "/bgm_main.a.bytes", "music v2");
  // Leaves out the missing name, which has no copy and would be tried again on every run.
  const std::vector<std::string> present = {"bgm_main.a.bytes", "soundfx/decide.a.bytes"};
  EXPECT_EQ(Kinds(Run("1", present)), (std::vector<RESULT>{RESULT::EXIST, RESULT::EXIST}));
  // The source already reads "music v2", so finding "music" here proves that the EXIST result left
  // the old copy alone.
  EXPECT_EQ(engine::devtest::ReadFile(Target() + "/bgm_main.a.bytes"), "music");

  // A new package replaces its copies.
  EXPECT_EQ(Kinds(Run("2", present)), (std::vector<RESULT>{RESULT::CREATE, RESULT::CREATE}));
  EXPECT_EQ(engine::devtest::ReadFile(Target() + "/bgm_main.a.bytes"), "music v2");
  // The side file moves to the new version with its copy; a further run with "2" would find both
  // current.
  EXPECT_EQ(engine::devtest::ReadFile(Target() + "/bgm_main.a.bytes.ver"), "2");
}

TEST_F(ExpansionFileTest, TheExpansionFileIsToldByThePackageIdInTheBuiltInPath) {
  // Built from the project's own package id, so the test keeps working if that id changes.
  const std::string obb = std::string(ProjectInfo::ETCInfo::GetPackageName()) + ".obb";
  // The id followed by ".obb" is found inside the longer path, whatever comes before or after it.
  EXPECT_TRUE(ExpansionFile::IsAndroidOBBPath("jar:file:///data/app/main.1." + obb + "!/assets"));
  EXPECT_FALSE(ExpansionFile::IsAndroidOBBPath("/usr/share/glintnova/resources"));
  // Without an argument the engine's own built-in path is tested, which in this test run is not
  // inside an expansion file.
  EXPECT_FALSE(ExpansionFile::IsAndroidOBBPath());
}

}  // namespace
}  // namespace gn
