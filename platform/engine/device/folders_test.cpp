/*
 * Checks the folder rules by changing the environment or the override and then asking for the
 * paths again. Paths are cached between calls, so a change of environment shows only after
 * UseDefaultFolders has dropped them. Temporary folders stand in for the home, which keeps the
 * created directories out of the real one.
 */
#include "engine/device/folders.h"

#include <stdlib.h>

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/device/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the life of the object.
class EnvOverride {
 public:
  // The name is kept as a pointer and must outlive the object. The old value is copied before
  // setenv, which may invalidate what getenv returned; an empty old_ records that the variable was
  // not set.
  EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FoldersTest, DefaultFoldersFollowTheXdgVariablesAndFallBackToHome) {
  devtest::TempFolder home;
  struct Case {
    const char* name;
    std::optional<std::string> xdgData, xdgCache;
    std::string expectData, expectTemp;  // under home
  };
  const Case cases[] = {
      {"unset", std::nullopt, std::nullopt, ".local/share/glintnova", ".cache/glintnova"},
      {"set", home.File("d"), home.File("c"), "d/glintnova", "c/glintnova"},
      {"relative ignored", std::string("rel/data"), std::string("rel/cache"), ".local/share/glintnova",
       ".cache/glintnova"},
  };
  // Set outside the loop, so the fallback cases also land under the temporary home.
  EnvOverride homeVar("HOME", home.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvOverride data("XDG_DATA_HOME", c.xdgData);
    EnvOverride cache("XDG_CACHE_HOME", c.xdgCache);
    // Needed after the variables change: without it the second case would still get the paths
    // cached by the first.
    Folders::UseDefaultFolders();
    EXPECT_EQ(Folders::DataPath(), home.File(c.expectData));
    EXPECT_EQ(Folders::TemporaryPath(), home.File(c.expectTemp));
    EXPECT_TRUE(fs::is_directory(Folders::DataPath()));
    EXPECT_TRUE(fs::is_directory(Folders::TemporaryPath()));
  }
  Folders::UseDefaultFolders();
}

TEST(FoldersTest, SetFoldersMovesDataAndTemporaryAndAdvancesTheGeneration) {
  devtest::TempFolder dir;
  uint64_t before = Folders::Generation();
  // The trailing slash must vanish: the data path is expected to end in "run".
  Folders::SetFolders(dir.Path() + "/run/");
  EXPECT_GT(Folders::Generation(), before);
  EXPECT_EQ(Folders::DataPath(), dir.File("run"));
  EXPECT_EQ(Folders::TemporaryPath(), dir.File("run/tmp"));
  EXPECT_TRUE(fs::is_directory(dir.File("run/tmp")));
  Folders::UseDefaultFolders();
}

TEST(FoldersTest, TheBuiltInFolderIsAResourcesFolder) {
  fs::path builtIn = Folders::BuiltInPath();
  EXPECT_TRUE(builtIn.is_absolute());
  EXPECT_EQ(builtIn.filename(), "resources");
}

}  // namespace
}  // namespace engine
