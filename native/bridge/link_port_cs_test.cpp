/*
 * Tests the linkport bridge in two ways: with fake entry functions, and with the libraries the
 * engine binds, where the cipher key comes from the environment or a settings file. The
 * LinkPortFake tests override entries in the shared Plug() table and the fixture restores them
 * afterwards, so the LinkPortReal tests reach the real entries. Those bind the libraries, open the
 * bridge and run GNNative::Setup before they read a key. The last test covers the alert helper,
 * first absent and then registered as a fake Java class.
 */
#include "native/bridge/link_port_cs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <fstream>

#include "client/cipher_key_source.h"
#include "engine/device/android_bridge.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/native/native_glue.h"
#include "native/bridge/gn_native.h"
#include "native/bridge/m_native_manager.h"

namespace gn {
namespace {

// A bridge that holds one text and counts the copies asked of it.
struct FakeText {
  std::string value;
  std::vector<int32_t> sizes;
};
// Global because an override is a plain function pointer, so FakeCopys cannot capture state. SetUp
// clears it for each test.
FakeText fakeText;

// Follows the copy contract CopyStringManaged relies on: a negative code on failure, the text's
// length on success, and the buffer size itself when the text does not fit. Only key 77 has a
// text.
int32_t FakeCopys(int32_t key, char* buffer, int32_t size) {
  fakeText.sizes.push_back(size);
  if (key != 77) return LinkPortCS::PORTLINK_ERROR_GET_NOTFOUND;
  const auto length = static_cast<int32_t>(fakeText.value.size());
  // The terminating zero needs a byte too: 63 characters fit a 64-byte buffer, 64 do not.
  if (length >= size) return size;  // does not fit
  std::memcpy(buffer, fakeText.value.data(), fakeText.value.size());
  buffer[length] = '\0';
  return length;
}

class LinkPortFake : public ::testing::Test {
 protected:
  void SetUp() override {
    // A refused key is explained from the setting: its file is looked for here.
    engine::Folders::SetFolders(folder_.Path());
    fakeText = FakeText();
    LinkPortCS::Plug().lnkp_copys.Override(&FakeCopys);
  }
  // The table is shared by the process, so an override left in place would reach later tests. The
  // folders go back to the defaults while folder_ still exists, since members are destroyed after
  // TearDown.
  void TearDown() override {
    LinkPortCS::Plug().RestoreAll();
    engine::Folders::UseDefaultFolders();
  }

 private:
  engine::devtest::TempFolder folder_;
};

TEST_F(LinkPortFake, TheBufferDoublesOnlyWhileTheValueDoesNotFit) {
  struct Case {
    size_t length;
    std::vector<int32_t> sizes;
  };
  // Starting at 64, a text of 63 fits at once, 64 needs one doubling, and 200 fails at 64 and 128
  // before it fits 256.
  const Case cases[] = {{63, {64}}, {64, {64, 128}}, {200, {64, 128, 256}}};
  for (const Case& c : cases) {
    fakeText = FakeText{std::string(c.length, 'k'), {}};
    EXPECT_EQ(LinkPortCS::CopyStringManaged(77, 64), fakeText.value);
    EXPECT_EQ(fakeText.sizes, c.sizes) << c.length;
  }
}

TEST_F(LinkPortFake, UnknownKeysAndOverlongValuesAnswerEmpty) {
  EXPECT_EQ(LinkPortCS::CopyStringManaged(5, 64), "");
  // A single size shows that a failing key is not retried with a larger buffer.
  EXPECT_THAT(fakeText.sizes, ::testing::ElementsAre(64));

  // 65536 characters and their zero exceed even the largest buffer. Doubling 64 ten times gives
  // exactly 65536, the last size asked for.
  fakeText = FakeText{std::string(LinkPortCS::COPY_STRING_MAX_SIZE, 'x'), {}};
  EXPECT_EQ(LinkPortCS::CopyStringManaged(77, 64), "");
  ASSERT_FALSE(fakeText.sizes.empty());
  EXPECT_EQ(fakeText.sizes.back(), LinkPortCS::COPY_STRING_MAX_SIZE);
}

TEST_F(LinkPortFake, TheCipherKeyMustBeThirtyTwoBytes) {
  // Maps the cipher key's number onto the fake's key 77. The lambda captures nothing, so it
  // converts to the function pointer Override takes.
  LinkPortCS::Plug().lnkp_copys.Override([](int32_t key, char* buffer, int32_t size) {
    return key == 3549345 ? FakeCopys(77, buffer, size) : -201;
  });
  fakeText.value = std::string(32, 'a');
  EXPECT_EQ(LinkPortCS::CipherKey(), fakeText.value);
  for (size_t length : {0, 31, 33}) {
    fakeText.value = std::string(length, 'a');
    try {
      LinkPortCS::CipherKey();
      ADD_FAILURE() << length;
    } catch (const CipherKeyError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("GLINTNOVA_CIPHER_KEY"));
      // The refused values consist of 'a' only, so a run of four in the message would mean that
      // the value was printed.
      EXPECT_THAT(e.what(), ::testing::Not(::testing::HasSubstr("aaaa")));
    }
  }
}

TEST_F(LinkPortFake, TypedGettersGiveTheirDefaultOnFailure) {
  LinkPortCS::Plug().lnkp_geti.Override([](int32_t key, int32_t* cell) {
    if (key != 3) return -201;
    *cell = 42;
    return 0;
  });
  EXPECT_EQ(LinkPortCS::BundleVersionCode(), 42);
  // The error code makes the getter answer with the caller's -5.
  EXPECT_EQ(LinkPortCS::GetIntManaged(9, -5), -5);
  // The limit is exclusive: 100000 is not yet a warning.
  EXPECT_FALSE(LinkPortCS::lnkp_is_warning(100000));
  EXPECT_TRUE(LinkPortCS::lnkp_is_warning(100001));
}

TEST(LinkPortReal, OpensOnceAndReadsTheKeyFromTheProvider) {
  engine::NativeGlueOptions options;
  options.bundleIdentifier = "com.example.test";
  options.bundleVersionCode = 12;
  engine::BindNativeLibraries(options);
  // Static so that the captureless handler below can count in it.
  static int opens = 0;
  engine::AndroidBridge::Register(engine::JavaMember::StaticMethod, "com.linkport.env", "open",
                                  [](const engine::JavaObject&, std::span<const engine::JavaValue> args) {
                                    EXPECT_EQ(args.size(), 1u);
                                    ++opens;
                                    return engine::JavaValue();
                                  });
  LinkPortCS::Open();
  LinkPortCS::Open();
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(LinkPortCS::BundleIdentifier(), "com.example.test");
  EXPECT_EQ(LinkPortCS::BundleVersionCode(), 12);

  GNNative::Setup();
  const std::string key = "0123456789abcdef0123456789ABCDEF";
  ::setenv("GLINTNOVA_CIPHER_KEY", key.c_str(), 1);
  EXPECT_EQ(LinkPortCS::CipherKey(), key);
  ::setenv("GLINTNOVA_CIPHER_KEY", "short", 1);
  // The changed variable takes effect at once, so the key is read again and not kept from the call
  // above.
  EXPECT_THROW(LinkPortCS::CipherKey(), CipherKeyError);
  ::unsetenv("GLINTNOVA_CIPHER_KEY");
}

// The bridge's key accessor and the ciphers' key source read the one setting
// (environment first, then the data folder's settings file) and judge it alike.
TEST(LinkPortReal, TheCipherKeyAgreesWithTheClientsKeySource) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.Path());
  engine::NativeGlueOptions options;
  // SetFolders has to come first, or DataPath would not yet point into the temporary folder.
  options.dataFolder = engine::Folders::DataPath();
  engine::BindNativeLibraries(options);
  engine::AndroidBridge::ResetToDesktopDefaults();
  LinkPortCS::Open();
  GNNative::Setup();

  const std::string key = "0123456789abcdef0123456789ABCDEF";
  const std::string other = "ABCDEF0123456789abcdef0123456789";
  const std::string tooLong = key + "x";
  struct Case {
    const char* name;
    const char* env;   // null: unset
    std::string file;  // the settings file's text; empty: no file
    std::string expected;  // empty: refused
  };
  // The env pointers borrow from key, other and tooLong, which outlive the table. The refused
  // lengths are 0, 30 (two characters cut off) and 33.
  const Case cases[] = {
      {"environment", key.c_str(), "", key},
      {"settings file", nullptr, "# the key\nGLINTNOVA_CIPHER_KEY = " + key + "\n", key},
      {"environment before the file", other.c_str(), "GLINTNOVA_CIPHER_KEY=" + key + "\n", other},
      {"not set", nullptr, "", ""},
      {"too short in the file", nullptr, "GLINTNOVA_CIPHER_KEY=" + key.substr(2) + "\n", ""},
      {"too long in the environment", tooLong.c_str(), "", ""},
  };
  const std::string settings = engine::Folders::DataPath() + "/settings.conf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.env != nullptr)
      ::setenv("GLINTNOVA_CIPHER_KEY", c.env, 1);
    else
      ::unsetenv("GLINTNOVA_CIPHER_KEY");
    // A file left by the case before could otherwise supply the key. Removing a file that is not
    // there does no harm.
    std::remove(settings.c_str());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the key is read.
    if (!c.file.empty()) std::ofstream(settings) << c.file;

    const std::string source = CipherKeySource::CopyKeyText();
    if (!c.expected.empty()) {
      EXPECT_EQ(source, c.expected);
      EXPECT_EQ(LinkPortCS::CipherKey(), c.expected);
      continue;
    }
    const std::optional<std::string> problem = CipherKeySource::KeyProblem(source);
    ASSERT_TRUE(problem.has_value());
    try {
      LinkPortCS::CipherKey();
      ADD_FAILURE() << "no error";
    } catch (const CipherKeyError& e) {
      EXPECT_EQ(std::string(e.what()), *problem);
    }
  }
  ::unsetenv("GLINTNOVA_CIPHER_KEY");
  LinkPortCS::Close();
  engine::Folders::UseDefaultFolders();
}

TEST(NativeAlert, ShowsThroughTheHelperWhenThereIsOne) {
  engine::AndroidBridge::ResetToDesktopDefaults();
  MNativeManager::ShowAlert("t", "m", "b");  // no helper: nothing happens
  // The failed lookup is not remembered, so the helper registered below is found on the next use.
  EXPECT_TRUE(MNativeManager::nativeBinder().IsNull());

  static engine::JavaObject helper("Helper");
  static std::vector<std::string> shown;
  engine::AndroidBridge::Register(engine::JavaMember::StaticField, MNativeManager::kAlertHelperClass, "Instance",
                                  [](const engine::JavaObject&, std::span<const engine::JavaValue>) {
                                    return engine::JavaValue(helper);
                                  });
  engine::AndroidBridge::Register(engine::JavaMember::Method, "Helper", "showAlert",
                                  [](const engine::JavaObject&, std::span<const engine::JavaValue> args) {
                                    for (const auto& a : args) shown.push_back(std::get<std::string>(a));
                                    return engine::JavaValue();
                                  });
  MNativeManager::ShowAlert("Title", "Message", "OK");
  EXPECT_THAT(shown, ::testing::ElementsAre("Title", "Message", "OK"));
  EXPECT_EQ(&MNativeManager::instance(), &MNativeManager::instance());
  EXPECT_FALSE(MNativeManager::AddSkipBackupAttributeToDocuments());
  engine::AndroidBridge::ResetToDesktopDefaults();
}

}  // namespace
}  // namespace gn
