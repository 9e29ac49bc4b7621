/*
 * Checks the manifest address, the package id lookup and the path from the edition settings to
 * their accessors. The first two tests read no settings. The last one must prepare the environment
 * and the data folder before its first accessor call, because that call fixes the values for the
 * rest of the process. Log collectors show that a bad index is reported and that a key's text
 * stays out of the records.
 */
#include "foundation/project_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

TEST(ProjectInfo, ManifestAddressNamesTheBucketTheVersionFileAndTheQuery) {
  const std::string url = ProjectInfo::NetworkControlInfo::GetManifestURL(false, "develop", "1.0.0", 5);
  EXPECT_EQ(url, std::string(ProjectInfo::NetworkControlInfo::manifestHead) + "develop/version/1.0.0.txt?t=5");
  EXPECT_TRUE(url.starts_with("https://"));
  // Spells out the end of the head, because the comparison above takes manifestHead from the code
  // and would follow any change to it.
  EXPECT_TRUE(url.ends_with("/glintnova-tavrin-develop/version/1.0.0.txt?t=5")) << url;
  // The server kind takes no part in the address.
  EXPECT_EQ(ProjectInfo::NetworkControlInfo::GetManifestURL(true, "real", "2.3.4", 1767323045000),
            std::string(ProjectInfo::NetworkControlInfo::manifestHead) + "real/version/2.3.4.txt?t=1767323045000");
}

TEST(ProjectInfo, PackageNamesByIndexAndABadIndexLogsAnError) {
  EXPECT_EQ(ProjectInfo::ETCInfo::GetPackageName(), ProjectInfo::ETCInfo::PACKAGE_NAME_ANDROID[2]);
  engine::test::LogCollector log;
  struct Case {
    int32_t index;
    bool isAndroid;
    std::string_view expected;
    bool logs;
  };
  // -1 and 3 lie just outside the valid range 0 to 2. The -1 row asks for iOS and still expects
  // the Android id.
  const Case cases[] = {
      {0, true, ProjectInfo::ETCInfo::PACKAGE_NAME_ANDROID[0], false},
      {2, false, ProjectInfo::ETCInfo::PACKAGE_NAME_IOS[2], false},
      {-1, false, ProjectInfo::ETCInfo::PACKAGE_NAME_ANDROID[1], true},
      {3, true, ProjectInfo::ETCInfo::PACKAGE_NAME_ANDROID[1], true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Emptied for each case so that the count below covers this lookup alone.
    log.records.clear();
    EXPECT_EQ(ProjectInfo::ETCInfo::GetPackageName(c.index, c.isAndroid), c.expected);
    // An ASSERT, since the checks after it read records[0], which must exist.
    ASSERT_EQ(log.records.size(), c.logs ? 1u : 0u);
    if (c.logs) {
      EXPECT_EQ(log.records[0].type, engine::LogType::Error);
      EXPECT_EQ(log.records[0].text, "VINTRE: index is over. please check");
    }
  }
}

// The settings are read once, at the first use of any of them; this test is
// the only reader in the test program.
TEST(ProjectInfo, ServiceKeysComeFromTheEditionSettingsAndAreNeverLogged) {
  ::setenv("GN_TAPJOY_SDK_KEY_ANDROID", "offerwall-key-under-test", 1);
  ::setenv("GN_ADJUST_SDK_SECRET", "11, 22,33,44,-55", 1);
  ::setenv("GN_ADJUST_SDK_EVENT_TOKENS", "abc123,def456", 1);
  ::unsetenv("GN_GOOGLE_SIGN_IN_WEB_CLIENT_ID");
  ::unsetenv("GN_ADBRIX_APP_ID");
  // settings.conf in the data folder serves what the environment does not set.
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.Path());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first read. The second key is also set in the environment, whose value has to win.
  std::ofstream(engine::Folders::DataPath() + "/settings.conf") << "GN_ADBRIX_APP_ID = adbrix123456789\n"
                                                                 << "GN_TAPJOY_SDK_KEY_ANDROID=from-the-file\n";
  engine::test::LogCollector log;

  // This call loads all the settings, so the set-up has to stand above it.
  EXPECT_EQ(ProjectInfo::TapjoyInfo::TapjoySDKKeyAndroid_Real(), "offerwall-key-under-test");
  EXPECT_EQ(ProjectInfo::TapjoyInfo::TapjoySDKKeyAndroid_Dev(), "offerwall-key-under-test");
  // The setting has a space before 22, so this also covers the trimming of fields.
  EXPECT_EQ(ProjectInfo::AdjustInfo::AdjustSDK_Secret(), (std::array<int64_t, 5>{11, 22, 33, 44, -55}));
  const auto& tokens = ProjectInfo::AdjustInfo::AdjustSDK_TokenData();
  EXPECT_EQ(tokens[0], "");
  EXPECT_EQ(tokens[1], "abc123");
  EXPECT_EQ(tokens[2], "def456");
  EXPECT_EQ(tokens[20], "");
  EXPECT_EQ(ProjectInfo::GoogleSignInInfo::webClientID(), "");  // not set: empty
  EXPECT_EQ(ProjectInfo::ADBrixInfo::AppId(), "adbrix123456789");

  ::setenv("GN_TAPJOY_SDK_KEY_ANDROID", "changed later", 1);
  // The variable has changed, but the value kept from the first read must still come back.
  EXPECT_EQ(ProjectInfo::TapjoyInfo::TapjoySDKKeyAndroid_Real(), "offerwall-key-under-test");
  // The collector was created before the first accessor call, so the records include anything
  // logged while the settings were loaded.
  for (const auto& record : log.records) {
    EXPECT_EQ(record.text.find("offerwall-key-under-test"), std::string::npos);
    EXPECT_EQ(record.trace.find("offerwall-key-under-test"), std::string::npos);
  }
  // The folders are shared by the whole process, so the defaults are put back for the tests that
  // follow.
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn
