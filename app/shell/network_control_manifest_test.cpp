/*
 * Feeds manifest texts straight to NetworkControl::ReadManifest and checks what it leaves in
 * NetworkControl, Client and the stored preferences, without waiting for a fetch. A manifest is
 * either a JSON object or a comma form, whose lists are joined with | because the comma separates
 * fields. The tests take a sample text, change a part of it by string replacement, read it and
 * inspect the marker, the state and the getters. That state is static and outlives a test, so the
 * fixture resets it before and after, and some loops reset it again between rows. The addresses
 * built for the manifest and the rankings are checked as well.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/network_control.h"
#include "app/shell/server_set_manager.h"
#include "app/shell/shell_hooks.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "client/client.h"
#include "data/locale_control.h"
#include "engine/device/device_info.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "foundation/project_info.h"

namespace gn {
namespace {

using STATE = NetworkControl::STATE;
using MANIFEST = NetworkControl::MANIFEST;

// The path is relative, so the tests must run from the folder that holds shell/testdata. EXPECT is
// used because ASSERT needs a void function; after a failed open the text is empty, and a later
// find and replace on it throws std::out_of_range.
std::string Fixture(const std::string& name) {
  std::ifstream in("shell/testdata/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives a test a temporary data folder, no stored preferences and American English. The folder is
// set before the preferences are deleted, so the deletion works on the temporary one. TearDown
// closes the preferences and restores the default folders while folder_ still exists, since
// members are destroyed after TearDown.
class ManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    engine::Preferences::DeleteAll();
    Client::ResetForTests();
    shell_hooks::ResetNetworkControl();
    LocaleControl::SetLanguageCode(Language::enUS);
  }
  void TearDown() override {
    shell_hooks::ResetNetworkControl();
    Client::ResetForTests();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
  }
  engine::devtest::TempFolder folder_;
};

// Expects server code "real" and app version 1.4.11, then a positive number after "?t=". The
// ASSERT on the head comes first because substr past the end of a shorter address would throw
// instead of reporting a mismatch.
TEST_F(ManifestTest, AddressOfTheEditionBucket) {
  unsetenv("GLINTNOVA_MANIFEST_URL");
  const std::string url = NetworkControl::GetManifestURL();
  const std::string head = std::string(ProjectInfo::NetworkControlInfo::manifestHead) + "real/version/1.4.11.txt?t=";
  ASSERT_EQ(url.substr(0, head.size()), head);
  EXPECT_GT(std::stoll(url.substr(head.size())), 0);
}

// The settings file gives the folder without a closing slash and the environment gives it with
// one; both must end up with a single slash before "real". The 39 characters compared reach just
// past "version/1.".
TEST_F(ManifestTest, LocalRunsNameTheManifestFolderInTheSettingsFile) {
  unsetenv("GLINTNOVA_MANIFEST_URL");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // GetManifestURL looks for the setting.
  std::ofstream(engine::Folders::DataPath() + "/settings.conf") << "# local run\n"
                                                                 << "GLINTNOVA_MANIFEST_URL = http://127.0.0.1:4321/manifest\n";
  const std::string head = "http://127.0.0.1:4321/manifest/real/version/1.4.11.txt?t=";
  EXPECT_EQ(NetworkControl::GetManifestURL().substr(0, head.size()), head);
  setenv("GLINTNOVA_MANIFEST_URL", "http://127.0.0.1:5555/m/", 1);  // the environment comes first
  EXPECT_EQ(NetworkControl::GetManifestURL().substr(0, 39), "http://127.0.0.1:5555/m/real/version/1.");
  // The environment belongs to the whole process and the fixture does not restore it, so the
  // variable has to be removed here or later tests would build their address from it.
  unsetenv("GLINTNOVA_MANIFEST_URL");
}

// Acceptance of the terms is tied to the stored TermsVersion. With none stored, reading version 7
// clears the flag and stores 7; reading 7 again finds the same number and leaves the flag set. The
// maintenance address holds xxxxxx in the fixture, which becomes jaJP for enUS.
TEST_F(ManifestTest, JsonFormSetsEveryValue) {
  NetworkControl::SetIsTermsAndPolicy(true);
  NetworkControl::ReadManifest(true, Fixture("manifest.json"), {});
  EXPECT_TRUE(NetworkControl::ServerUrlChecked());
  EXPECT_EQ(NetworkControl::ServerUrlMarker(), "");
  EXPECT_EQ(Client::endpoint(), "https://api.glintnova.example/api");  // no scheme: https
  EXPECT_TRUE(Client::isDecrypted());
  EXPECT_FALSE(NetworkControl::IsTermsAndPolicy());  // first run: cleared, version stored
  EXPECT_EQ(engine::Preferences::GetInt("TermsVersion", -1), 7);
  EXPECT_EQ(NetworkControl::MaintenanceUrl(), "https://www.glintnova.example/notice/jaJP.html");
  EXPECT_EQ(NetworkControl::ProbabilityUrl(), "https://www.glintnova.example/probability.html");
  ASSERT_NE(NetworkControl::RefundAddress(), nullptr);
  EXPECT_EQ(*NetworkControl::RefundAddress(), "https://www.glintnova.example/refund_jp.html");
  EXPECT_EQ(NetworkControl::TesterIps(), (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));
  EXPECT_EQ(NetworkControl::VersionOfDateOfBirth(), 3);
  EXPECT_EQ(NetworkControl::OfferwallSuffix(), "_jp");
  EXPECT_EQ(NetworkControl::State(), STATE::None);  // 1.4.11 is not older than itself

  // The same terms version again keeps the acceptance.
  NetworkControl::SetIsTermsAndPolicy(true);
  NetworkControl::ReadManifest(true, Fixture("manifest.json"), {});
  EXPECT_TRUE(NetworkControl::IsTermsAndPolicy());
}

// With esES the page marker becomes zhTW and the refund address is the zh one, where enUS gave
// jaJP and jp. The running 1.4.11 is older than 1.4.12, so the state moves to NeedsAppUpdate
// although the manifest itself was read without a marker.
TEST_F(ManifestTest, CommaFormSetsEveryValueAndTheActiveVersion) {
  LocaleControl::SetLanguageCode(Language::esES);
  NetworkControl::ReadManifest(true, Fixture("manifest_comma.txt"), {});
  EXPECT_EQ(NetworkControl::ServerUrlMarker(), "");
  EXPECT_EQ(Client::endpoint(), "https://api.glintnova.example/api");
  EXPECT_FALSE(Client::isDecrypted());
  EXPECT_EQ(NetworkControl::MaintenanceUrl(), "https://www.glintnova.example/notice/zhTW.html");
  EXPECT_EQ(*NetworkControl::RefundAddress(), "https://www.glintnova.example/refund_zh.html");
  EXPECT_EQ(NetworkControl::TesterIps(), (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));
  EXPECT_EQ(NetworkControl::GetManifest(MANIFEST::ProbabilityUrl), "https://www.glintnova.example/probability.html");
  EXPECT_EQ(NetworkControl::State(), STATE::NeedsAppUpdate);  // 1.4.12 is the active version
}

TEST_F(ManifestTest, AnEmptyTesterListClearsTheOldOneInEitherForm) {
  std::string json = Fixture("manifest.json");
  std::string comma = Fixture("manifest_comma.txt");
  // The counts are the lengths of the quoted lists: 24 characters in JSON, with a comma and a
  // space between the addresses, and 23 in the comma form, with a single |. A changed fixture list
  // needs new counts.
  const std::string emptyJson = json.replace(json.find("[\"10.0.0.7\", \"10.0.0.8\"]"), 24, "[]");
  const std::string emptyComma = comma.replace(comma.find("[\"10.0.0.7\"|\"10.0.0.8\"]"), 23, "");
  for (const std::string* text : {&emptyJson, &emptyComma}) {
    // The full list is read first so that the empty result proves the old testers were removed,
    // and not merely that none had been set.
    NetworkControl::ReadManifest(true, Fixture("manifest.json"), {});
    ASSERT_EQ(NetworkControl::TesterIps().size(), 2u);
    NetworkControl::ReadManifest(true, *text, {});
    EXPECT_EQ(NetworkControl::ServerUrlMarker(), "") << *text;
    EXPECT_TRUE(NetworkControl::TesterIps().empty()) << *text;
  }
}

// "error" stands for a text that could not be loaded, "except" for one that was loaded but could
// not be read. ServerUrlChecked is true in both cases: it says that the reader has decided, not
// that an endpoint is usable.
TEST_F(ManifestTest, ReadFailuresGiveExceptAndLoadFailuresError) {
  struct Row {
    const char* name;
    bool loaded;
    std::string text;
    const char* marker;
    STATE state;
  };
  std::string noMarker = Fixture("manifest.json");
  noMarker.replace(noMarker.find("notice/xxxxxx.html"), 18, "notice/index.html");
  std::string plainVersion = Fixture("manifest_comma.txt");
  // Replaces the whole 18-character list by a bare 1.4.12. The comma form takes the active version
  // as a bracketed, quoted list, so the bare number is refused even though it names a valid
  // version.
  plainVersion.replace(plainVersion.find("[\"1.4.12\"|\"1.5.0\"]"), 18, "1.4.12");
  const Row rows[] = {
      {"load failed", false, "", "error", STATE::CheckServerUrlFailed},
      {"maintenance address without the marker", true, noMarker, "except", STATE::CheckServerUrlExcept},
      {"plain active version in the comma form", true, plainVersion, "except", STATE::CheckServerUrlExcept},
      {"json without its required keys", true, R"({"ServerUrl":"https://a.example/"})", "except",
       STATE::CheckServerUrlExcept},
      {"comma form too short", true, "https://a.example/,1,,0,,,,,,,", "except", STATE::CheckServerUrlExcept},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shell_hooks::ResetNetworkControl();
    NetworkControl::CheckServerUrl();  // starts a fetch; the reader is fed by hand
    NetworkControl::ReadManifest(row.loaded, row.text, "Could not resolve host");
    EXPECT_TRUE(NetworkControl::ServerUrlChecked());
    EXPECT_EQ(NetworkControl::ServerUrlMarker(), row.marker);
    EXPECT_EQ(NetworkControl::State(), row.state);
  }
}

TEST_F(ManifestTest, NumbersMayBePaddedAndEndInALineFeedButMustFit32Bits) {
  auto with = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const std::string json = Fixture("manifest.json");
  // The comma form cut after its birth-date version, the last number.
  const std::string comma = Fixture("manifest_comma.txt");
  // Adding 2 keeps the comma and the 3 but drops the comma after it, so the text ends in the
  // birth-date version. The search relies on this being the first ",3," in the fixture.
  const std::string shortComma = comma.substr(0, comma.find(",3,") + 2);
  struct Row {
    const char* name;
    std::string text;
    const char* marker;
    int32_t terms;
    int32_t dateOfBirth;
  };
  // The oversized numbers are 2^32 + 3 and 2^32 + 7, so cutting them to 32 bits would give the
  // correct-looking 3 and 7. A bad birth-date version fails the manifest, but the terms version 7
  // has been stored by then. A bad terms version does not fail it and is stored as -1.
  const Row rows[] = {
      {"json ending in a line feed", json + "\n", "", 7, 3},
      {"comma form ending in its birth-date version and a line feed", shortComma + "\n", "", 7, 3},
      {"padded numbers", with(with(json, "\"7\"", "\" 7\\n\""), "\"3\"", "\"\\t3 \""), "", 7, 3},
      {"birth-date version past 32 bits", with(json, "\"3\"", "\"4294967299\""), "except", 7, 0},
      {"terms version past 32 bits", with(json, "\"7\"", "\"4294967303\""), "", -1, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shell_hooks::ResetNetworkControl();
    // Resetting NetworkControl is not relied on to remove stored values. With them deleted, the
    // default -2 below means that nothing was written, which keeps it apart from the -1 stored for
    // an unreadable terms version.
    engine::Preferences::DeleteAll();
    NetworkControl::CheckServerUrl();  // starts a fetch; the reader is fed by hand
    NetworkControl::ReadManifest(true, row.text, {});
    EXPECT_EQ(NetworkControl::ServerUrlMarker(), row.marker);
    EXPECT_EQ(engine::Preferences::GetInt("TermsVersion", -2), row.terms);
    EXPECT_EQ(NetworkControl::VersionOfDateOfBirth(), row.dateOfBirth);
  }
}

#ifdef GN_SERVER_SELECTABLE
// Two switches must both be on: the build must define GN_SERVER_SELECTABLE, and VersionControl
// must allow the choice at run time. With the second one off, CheckServerUrl leaves the stored Qa
// choice unused; with it on, "qa" replaces "real" in the manifest address.
TEST_F(ManifestTest, AStoredServerChoiceRedirectsTheManifestWhereTheServerIsSelectable) {
  ServerSetManager::Reset();
  ServerSetManager::SetServerValue(static_cast<int32_t>(SERVER_TYPE::Qa));
  NetworkControl::CheckServerUrl();
  EXPECT_FALSE(VersionControl::IsRedirectedServerDatas()) << "the build settings keep the choice off";

  VersionControl::SetIsSelectableServer(true);
  NetworkControl::CheckServerUrl();
  EXPECT_TRUE(VersionControl::IsRedirectedServerDatas());
  EXPECT_EQ(VersionControl::ServerCode(), "qa");
  EXPECT_EQ(VersionControl::DisplayServerCode(), "qa");
  EXPECT_NE(NetworkControl::GetManifestURL().find("qa/version/1.4.11.txt"), std::string::npos);
  // The fixture resets neither VersionControl nor ServerSetManager, so the redirection is undone
  // here; otherwise later tests would see "qa" in their addresses.
  VersionControl::SetIsSelectableServer(false);
  VersionControl::ClearRedirectServerDatas();
  VersionControl::ClearDisplayRedirectServerDatas();
  ServerSetManager::Reset();
}
#endif

// The koKR setting gives way to the device's language: traditional Chinese resolves to esES and
// the zhTW page, English to enUS and the jaJP page. The device language is process-wide, so it is
// saved first and put back at the end.
TEST_F(ManifestTest, LanguageZeroTakesTheDevicesLanguageForThePage) {
  const auto device = engine::DeviceInfo::Language();
  struct Row {
    engine::SystemLanguage system;
    Language language;
    const char* page;
  };
  for (const Row& row : {Row{engine::SystemLanguage::ChineseTraditional, Language::esES, "zhTW.html"},
                         Row{engine::SystemLanguage::English, Language::enUS, "jaJP.html"}}) {
    engine::DeviceInfo::SetLanguage(row.system);
    LocaleControl::SetLanguageCode(Language::koKR);
    NetworkControl::ReadManifest(true, Fixture("manifest.json"), {});
    EXPECT_EQ(LocaleControl::LanguageBuiltInType(), row.language);
    EXPECT_EQ(NetworkControl::MaintenanceUrl(), std::string("https://www.glintnova.example/notice/") + row.page);
  }
  engine::DeviceInfo::SetLanguage(device);
}

// "none" stands in place of the full 48- and 46-character addresses. It leaves the address empty
// without failing the manifest, although it also lacks the xxxxxx marker whose absence from a full
// maintenance address gives "except".
TEST_F(ManifestTest, ShortAddressesCountAsNone) {
  std::string text = Fixture("manifest.json");
  text.replace(text.find("https://www.glintnova.example/notice/xxxxxx.html"), 48, "none");
  text.replace(text.find("https://www.glintnova.example/probability.html"), 46, "none");
  NetworkControl::ReadManifest(true, text, {});
  EXPECT_EQ(NetworkControl::ServerUrlMarker(), "");
  EXPECT_EQ(NetworkControl::MaintenanceUrl(), "");
  EXPECT_EQ(NetworkControl::ProbabilityUrl(), "");
}

// The path has the world record code before the music code, the reverse of the argument order:
// (101, 3) gives /3/101/. The summary flag chooses latest_first.json over latest.json. The time is
// compared with GE because the clock may advance after SetServerTime.
TEST_F(ManifestTest, RankingAddressFollowsTheBaseDirectly) {
  NetworkControl::ReadManifest(true, Fixture("manifest.json"), {});
  TimeControl::SetServerTime(1'700'000'000'000);
  const std::string url = NetworkControl::GetMusicRankingAddress(101, 3, true);
  const std::string head = "https://rank.glintnova.example/ranking/3/101/latest_first.json?t=";
  ASSERT_EQ(url.substr(0, head.size()), head);
  EXPECT_GE(std::stoll(url.substr(head.size())), 1'700'000'000'000);
  EXPECT_EQ(NetworkControl::GetMusicRankingAddress(7, 1, false).substr(0, 57),
            "https://rank.glintnova.example/ranking/1/7/latest.json?t=");
  TimeControl::Reset();
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

TEST_F(ManifestTest, ServerAddressIsMadeSafe) {
  struct Row {
    const char* given;
    const char* endpoint;
  };
  const Row rows[] = {
      {"https://api.glintnova.example/api", "https://api.glintnova.example/api"},
      {"api.glintnova.example/api", "https://api.glintnova.example/api"},
      {"http://api.glintnova.example/api", "https://api.glintnova.example/api"},  // plain http only on loopback
      {"http://127.0.0.1:8080/api", "http://127.0.0.1:8080/api"},
      {"HTTP://api.glintnova.example/api", "https://api.glintnova.example/api"},
      {" http://api.glintnova.example/api", "https://api.glintnova.example/api"},
      {"api.glintnova.example/api?next=http://x", "https://api.glintnova.example/api?next=http://x"},
  };
  for (const Row& row : rows) {
    std::string text = Fixture("manifest.json");
    text.replace(text.find("api.glintnova.example/api"), 25, row.given);
    NetworkControl::ReadManifest(true, text, {});
    EXPECT_EQ(Client::endpoint(), row.endpoint) << row.given;
  }
}

TEST_F(ManifestTest, HostileJsonIsReadOrRefusedCleanly) {
  // A long mantissa with a far negative exponent as an extra member is just a number.
  std::string text = Fixture("manifest.json");
  // The value is about 2e-522, far below the smallest double of about 4.9e-324, so it can only
  // underflow to zero. The text goes right after the opening brace, and its closing comma joins it
  // to the first real member.
  text.insert(text.find('{') + 1, "\"Extra\":1." + std::string(199, '9') + "e-522,");
  NetworkControl::ReadManifest(true, text, {});
  EXPECT_EQ(Client::endpoint(), "https://api.glintnova.example/api");
  EXPECT_EQ(NetworkControl::ServerUrlMarker(), "");
  // Nesting deeper than the reader's limit is no manifest in either form.
  shell_hooks::ResetNetworkControl();
  NetworkControl::CheckServerUrl();
  // A reader that recursed for each bracket without a limit could exhaust the stack at 100000
  // levels. The reset above matters because the earlier successful read left an empty marker and a
  // valid endpoint.
  NetworkControl::ReadManifest(true, std::string(100000, '[') + std::string(100000, ']'), {});
  EXPECT_EQ(NetworkControl::ServerUrlMarker(), "except");
  EXPECT_EQ(NetworkControl::State(), STATE::CheckServerUrlExcept);
}

// In a selectable build the developer's addresses replace those of the manifest, and http is kept
// for the loopback host. In other builds the preference is written directly under its key, to show
// that a stored value has no effect there.
TEST_F(ManifestTest, DeveloperAddressesApplyOnlyWhereTheServerIsSelectable) {
#ifdef GN_SERVER_SELECTABLE
  ServerSetManager::SetServerCustomApiURL("http://127.0.0.1:9000/api");
  ServerSetManager::SetServerCustomMusicRankingURL("http://127.0.0.1:9000/rank/");
  NetworkControl::ReadManifest(true, Fixture("manifest.json"), {});
  EXPECT_EQ(Client::endpoint(), "http://127.0.0.1:9000/api");
  EXPECT_EQ(NetworkControl::MusicRankingAddress(), "http://127.0.0.1:9000/rank/");
  ServerSetManager::Reset();
#else
  engine::Preferences::SetString("ServerSetCustomApiURL", "http://127.0.0.1:9000/api");
  NetworkControl::ReadManifest(true, Fixture("manifest.json"), {});
  EXPECT_EQ(Client::endpoint(), "https://api.glintnova.example/api");
#endif
}

}  // namespace
}  // namespace gn
