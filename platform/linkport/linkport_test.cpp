// The bridge and the key provider through the engine's loader, as the game binds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/native/native_library.h"
#include "engine/time/clock.h"
#include "linkport/gnnative.h"
#include "linkport/linkport.h"

namespace {

// One library object shared by the tests, so the bridge's state carries over from one test to the
// next.
engine::NativeLibrary& Linkport() {
  static engine::NativeLibrary library("linkport");
  return library;
}

// The entries are looked up by name, so the compiler cannot compare these signatures with
// linkport.h; a change there must be repeated here by hand.
struct Bound {
  engine::NativeEntry<int32_t()> open{Linkport(), "lnkp_open"};
  engine::NativeEntry<void()> close{Linkport(), "lnkp_close"};
  engine::NativeEntry<int32_t(int32_t, char*, int32_t)> copys{Linkport(), "lnkp_copys"};
  engine::NativeEntry<int32_t(int32_t, int32_t*)> geti{Linkport(), "lnkp_geti"};
  engine::NativeEntry<int32_t(int32_t, uint64_t*)> getul{Linkport(), "lnkp_getul"};
  engine::NativeEntry<int32_t(PORTLINKcopys)> registCopys{Linkport(), "lnkp_regist_copys"};
  engine::NativeEntry<int32_t(const lnkp_gn_host*)> bind{Linkport(), "lnkp_gn_bind"};
};

// The game's reading of a keyed text: grow the buffer while the value does not fit.
std::string CopyStringManaged(Bound& lib, int32_t key, int32_t startSize, int* calls) {
  int32_t size = startSize;
  for (;;) {
    std::vector<char> buffer(static_cast<size_t>(size));
    int32_t r = lib.copys(key, buffer.data(), size);
    ++*calls;
    // A failure and an empty text both come back as "", so tests that care about the code call
    // copys directly.
    if (r < 0) return "";
    // Any answer other than the offered size means the text fitted, and the zero byte ends the
    // string.
    if (r != size) return std::string(buffer.data());
    size *= 2;
  }
}

// A provider is a plain function pointer and cannot capture anything, so the test hands it the
// text through this global.
std::string providerText;
int32_t TextProvider(int32_t key, char* buffer, int32_t size) {
  if (key != 77) return PORTLINK_ERROR_GET_NOTFOUND;
  // Answering the offered size is the signal to retry with a larger buffer.
  if (static_cast<size_t>(size) < providerText.size() + 1) return size;
  std::copy(providerText.begin(), providerText.end(), buffer);
  buffer[providerText.size()] = '\0';
  return static_cast<int32_t>(providerText.size());
}

int64_t FixedMicros() { return 5'250'000; }

class LinkportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bridge may still be open from earlier use in this process, and opening it twice is an
    // error; closing a closed bridge does nothing.
    lib.close();
    ASSERT_EQ(lib.open(), PORTLINK_OK);
  }
  void TearDown() override { lib.close(); }
  Bound lib;
};

TEST_F(LinkportTest, FoundBesideTheExecutable) {
  // On Linux this link leads to the running executable, wherever the test was started from.
  auto exeFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(std::filesystem::path(Linkport().Path()).parent_path(), exeFolder);
}

TEST_F(LinkportTest, OpenStatesAndUnopenedBridge) {
  EXPECT_EQ(lib.open(), PORTLINK_ERROR_OPEN_ALREADY);
  lib.close();
  // A recognisable starting value shows that the failed call did not write.
  int32_t cell = 9;
  EXPECT_EQ(lib.geti(PORTLINK_KEY_BUNDLE_VERSION_CODE, &cell), PORTLINK_ERROR_OPEN_NOT_OPENED);
  EXPECT_EQ(cell, 9);
}

TEST_F(LinkportTest, HostValues) {
  lnkp_gn_host host{&FixedMicros, "com.example.glintnova", "2.4.1", 241};
  ASSERT_EQ(lib.bind(&host), PORTLINK_OK);
  int32_t code = 0;
  EXPECT_EQ(lib.geti(PORTLINK_KEY_BUNDLE_VERSION_CODE, &code), PORTLINK_OK);
  EXPECT_EQ(code, 241);
  uint64_t ms = 0;
  EXPECT_EQ(lib.getul(PORTLINK_KEY_MONOTONIC_TIME, &ms), PORTLINK_OK);
  // The fixed clock's 5,250,000 microseconds divided by 1000.
  EXPECT_EQ(ms, 5250u);
  int calls = 0;
  EXPECT_EQ(CopyStringManaged(lib, PORTLINK_KEY_BUNDLE_IDENTIFIER, 256, &calls), "com.example.glintnova");
  EXPECT_EQ(CopyStringManaged(lib, PORTLINK_KEY_BUNDLE_VERSION, 4, &calls), "2.4.1");
  EXPECT_EQ(calls, 3);  // one call, then 4 -> 8 for "2.4.1"
}

TEST_F(LinkportTest, GrowingCopiesThroughARegisteredProvider) {
  ASSERT_EQ(lib.registCopys(&TextProvider), PORTLINK_OK);
  // With a first buffer of 64, a text of 63 plus its zero byte just fits. A text of 64 needs 65,
  // hence a second call with 128; 200 goes through 64 and 128 to 256.
  struct Case {
    size_t length;
    int calls;
  } cases[] = {{63, 1}, {64, 2}, {0, 1}, {200, 3}};
  for (const auto& c : cases) {
    providerText.assign(c.length, 'k');
    int calls = 0;
    EXPECT_EQ(CopyStringManaged(lib, 77, 64, &calls), providerText) << c.length;
    EXPECT_EQ(calls, c.calls) << c.length;
  }
  int calls = 0;
  // The provider knows key 77 only, and its negative code ends the loop at once.
  EXPECT_EQ(CopyStringManaged(lib, 78, 64, &calls), "");
  char small[1];
  // The bridge rejects a zero size and a null buffer itself, so the provider, which checks
  // neither, is not reached.
  EXPECT_EQ(lib.copys(77, small, 0), PORTLINK_ERROR_GET_INVALID_PARAM);
  EXPECT_EQ(lib.copys(77, nullptr, 8), PORTLINK_ERROR_GET_INVALID_PARAM);
}

TEST_F(LinkportTest, UnknownNumericKeyLeavesTheCell) {
  uint64_t cell = 42;
  // No test here registers a getul provider, so the bridge itself reports the key as not found.
  EXPECT_EQ(lib.getul(12345, &cell), PORTLINK_ERROR_GET_NOTFOUND);
  EXPECT_EQ(cell, 42u);
  EXPECT_EQ(lib.geti(PORTLINK_KEY_BUNDLE_VERSION_CODE, nullptr), PORTLINK_ERROR_GET_INVALID_PARAM);
}

// The cipher key as the ciphers read it: through the bridge once the
// provider is registered, from its setting.
class CipherKeyTest : public LinkportTest {
 protected:
  void SetUp() override {
    LinkportTest::SetUp();
    // A variable inherited from the shell would win over the settings file and upset the file
    // tests.
    unsetenv(GNNATIVE_CIPHER_KEY_SETTING);
    // The process id keeps test processes running at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("gn_key_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    gnnative_gn_bind_data_folder(folder.c_str());
    ASSERT_EQ(lib.registCopys(&gnnative_copys), PORTLINK_OK);
  }
  void TearDown() override {
    unsetenv(GNNATIVE_CIPHER_KEY_SETTING);
    // The bound folder outlives the fixture, so it is unbound before being deleted.
    gnnative_gn_bind_data_folder(nullptr);
    std::filesystem::remove_all(folder);
    LinkportTest::TearDown();
  }
  void WriteSettings(const std::string& text) { std::ofstream(folder / GNNATIVE_SETTINGS_FILE) << text; }
  std::string Key() {
    int calls = 0;
    return CopyStringManaged(lib, GNNATIVE_KEY_CIPHER, 64, &calls);
  }
  std::filesystem::path folder;
};

// Exactly 32 characters, the one size the provider accepts.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";

TEST_F(CipherKeyTest, FromTheEnvironmentFirst) {
  // The file holds a different key, so the result shows which source was used.
  WriteSettings("GLINTNOVA_CIPHER_KEY=ffffffffffffffffffffffffffffffff\n");
  setenv(GNNATIVE_CIPHER_KEY_SETTING, kKey.c_str(), 1);
  EXPECT_EQ(Key(), kKey);
}

TEST_F(CipherKeyTest, FromTheSettingsFile) {
  // Covers a comment line, an unrelated name, blanks before the name and around '=', and a
  // carriage return that must not count as part of the key.
  WriteSettings("# test settings\nOTHER=1\n  GLINTNOVA_CIPHER_KEY = " + kKey + "\r\n");
  EXPECT_EQ(Key(), kKey);
}

TEST_F(CipherKeyTest, AbsentEmptyOrWrongSizedKeyFails) {
  char buffer[64];
  EXPECT_EQ(lib.copys(GNNATIVE_KEY_CIPHER, buffer, 64), PORTLINK_ERROR_GET_NOTFOUND);  // no setting at all
  // The first two lines are found but hold 0 and 5 bytes instead of 32. The third has a key of the
  // right size, but its name goes on with 'X' where '=' must follow.
  for (std::string line : {std::string("GLINTNOVA_CIPHER_KEY="), std::string("GLINTNOVA_CIPHER_KEY=short"), "GLINTNOVA_CIPHER_KEYX=" + kKey}) {
    WriteSettings(line + "\n");
    EXPECT_EQ(lib.copys(GNNATIVE_KEY_CIPHER, buffer, 64), PORTLINK_ERROR_GET_NOTFOUND) << line;
  }
  // One byte too many, 33, fails just as a short key does; it is not cut to size.
  setenv(GNNATIVE_CIPHER_KEY_SETTING, (kKey + "x").c_str(), 1);
  EXPECT_EQ(lib.copys(GNNATIVE_KEY_CIPHER, buffer, 64), PORTLINK_ERROR_GET_NOTFOUND);
}

TEST_F(CipherKeyTest, KeyThatDoesNotFitAsksForMore) {
  setenv(GNNATIVE_CIPHER_KEY_SETTING, kKey.c_str(), 1);
  char buffer[32];
  // The answer 32 happens to equal the key's length too, yet it means "did not fit", as the
  // emptied buffer confirms; 33 bytes would be needed.
  EXPECT_EQ(gnnative_copys(GNNATIVE_KEY_CIPHER, buffer, 32), 32);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(gnnative_copys(GNNATIVE_KEY_CIPHER + 1, buffer, 32), PORTLINK_ERROR_GET_NOTFOUND);
}

}  // namespace
