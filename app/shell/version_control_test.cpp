/*
 * Drives the static version and server settings through shell_hooks, which swaps in a version
 * string or a configuration text, and reads the results back through VersionControl. The settings
 * belong to the process, not to the fixture object, so a test's changes last until something
 * resets them. The preferences test also needs a folder and a player id of its own.
 */
#include "app/shell/version_control.h"

#include <gtest/gtest.h>

#include "app/shell/shell_hooks.h"
#include "client/client.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

class VersionControlTest : public ::testing::Test {
 protected:
  // Puts back the version string and the defaults that a null configuration gives, since the next
  // test would otherwise start from this one's values.
  void TearDown() override {
    shell_hooks::SetVersionString(std::string(AppConfig::Version));
    shell_hooks::LoadVersionConfig(nullptr);
  }
};

TEST_F(VersionControlTest, MissingResourceGivesDefaultsWithReleaseValues) {
  shell_hooks::LoadVersionConfig(nullptr);
  EXPECT_EQ(VersionControl::BuildLanguage(), Language::enUS);
  EXPECT_EQ(VersionControl::VersionBuiltIn(), 1);
  EXPECT_EQ(VersionControl::ServerType(), SERVER_TYPE::Real);
  EXPECT_EQ(VersionControl::ServerCode(), "real");
  EXPECT_EQ(VersionControl::TrackingTypeValue(), TRACKING_TYPE::Real);
  EXPECT_FALSE(VersionControl::IsSelectableServer());
}

TEST_F(VersionControlTest, ResourceCannotAskForADevelopmentServer) {
  const std::string text =
      R"({"serverType":0,"useSelectableServer":true,"buildLanguage":2,"versionBuiltIn":7,"gameType":2,"trackingType":2})";
  shell_hooks::LoadVersionConfig(&text);
  // The text asks for server kind 0 and a selectable server, yet both come out at their release
  // values, while the language and the 7 are taken from it.
  EXPECT_EQ(VersionControl::ServerType(), SERVER_TYPE::Real);
  EXPECT_FALSE(VersionControl::IsSelectableServer());
  EXPECT_EQ(VersionControl::BuildLanguage(), Language::esES);
  EXPECT_EQ(VersionControl::VersionBuiltIn(), 7);
  EXPECT_EQ(VersionControl::VersionStringDevelopment(), "tavrin-1.4.11.2021-01-06 20:39:25)real-tk-real");
}

TEST_F(VersionControlTest, UnreadableResourceGivesDefaults) {
  const std::string text = "{not json";
  shell_hooks::LoadVersionConfig(&text);
  EXPECT_EQ(VersionControl::VersionBuiltIn(), 1);
  EXPECT_EQ(VersionControl::ServerType(), SERVER_TYPE::Real);
}

TEST_F(VersionControlTest, IsLessVersionComparesThreeParts) {
  struct Row {
    const char* cutline;
    bool less;
  };
  // The first differing part decides: 1.4.11 is below 1.5 because 4 is less than 5, and not below
  // 1.3.99 because 4 is greater than 3, whatever the 99 says.
  for (const Row& row : {Row{"1.4.12", true}, Row{"1.5", true}, Row{"2", true}, Row{"1.4.11", false},
                         Row{"1.4.10", false}, Row{"1.3.99", false}}) {
    EXPECT_EQ(VersionControl::IsLessVersion(row.cutline), row.less) << row.cutline;
  }
  EXPECT_THROW(VersionControl::IsLessVersion("1.x"), std::invalid_argument);
}

TEST_F(VersionControlTest, VersionStringKeepsThreeParts) {
  shell_hooks::SetVersionString("1.4.11.7");
  EXPECT_EQ(VersionControl::VersionString(), "1.4.11");
  shell_hooks::SetVersionString("1.4");
  // Two parts cannot fill the three that are kept. Naming std::logic_error also accepts exceptions
  // derived from it.
  EXPECT_THROW(VersionControl::VersionString(), std::logic_error);
}

TEST_F(VersionControlTest, OpenStoresAChangedBundleVersionCodeAndBirthDateVersionsArePerPlayer) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.Path());
  VersionControl::SetLastVersionCode(3);
  VersionControl::Open();
  EXPECT_EQ(VersionControl::LastVersionCode(), VersionControl::VersionCode());

  Client::SetUserObjectID(42);
  VersionControl::SetDateOfBirth(5);
  VersionControl::CheckDateOfBirth(6);  // the manifest raised the rule's version
  EXPECT_FALSE(VersionControl::IsDateOfBirth());
  VersionControl::CheckDateOfBirth(5);
  EXPECT_TRUE(VersionControl::IsDateOfBirth());
  Client::SetUserObjectID(43);
  // The 5 was saved under player 42, so player 43 still reads 0.
  EXPECT_EQ(VersionControl::DateOfBirth(), 0);
  Client::ResetForTests();
  // Closed before `folder` is destroyed at the end of the scope, so the preferences do not outlive
  // the directory they use.
  engine::Preferences::Close();
  engine::Folders::UseDefaultFolders();
}

TEST_F(VersionControlTest, ServerCodesAndNames) {
  EXPECT_EQ(VersionControl::ServerCodeOf(SERVER_TYPE::Dev), "develop");
  EXPECT_EQ(VersionControl::ServerCodeOf(SERVER_TYPE::QaBeta), "qa_beta");
  EXPECT_EQ(VersionControl::ServerNameOf(SERVER_TYPE::Real), "LIVE");
  VersionControl::RedirectServer(SERVER_TYPE::Qa);
  EXPECT_EQ(VersionControl::ServerCode(), "qa");
  // The number is the enum value plus one, so Qa, which is 2, gives 3.
  EXPECT_EQ(VersionControl::ServerNumber(), 3);
  VersionControl::ClearRedirectServerDatas();
  EXPECT_EQ(VersionControl::ServerCode(), "real");
}

}  // namespace
}  // namespace gn
