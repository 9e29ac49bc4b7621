#include "engine/services/credential_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/device/folders.h"

namespace engine {
namespace {

class FileCredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("gn_cred_" + std::to_string(random()));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  int Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<int>(st.st_mode & 0777);
  }

  std::filesystem::path folder_;
};

TEST_F(FileCredentialStoreTest, KeepsTheSecretEncipheredInPrivateFiles) {
  FileCredentialStore store(folder_.string());
  EXPECT_FALSE(store.Read("675tgh").has_value());
  ASSERT_TRUE(store.Write("675tgh", "s3cret-password"));
  const std::string first = Bytes(store.EntryPath("675tgh"));
  EXPECT_EQ(first.find("s3cret-password"), std::string::npos);
  EXPECT_EQ(Mode(store.EntryPath("675tgh")), 0600);
  EXPECT_EQ(Mode(folder_.string() + "/key"), 0600);
  EXPECT_EQ(Mode(folder_.string()), 0700);

  // A new store over the same folder reads it back; a fresh nonce each write.
  FileCredentialStore again(folder_.string());
  EXPECT_EQ(again.Read("675tgh"), "s3cret-password");
  ASSERT_TRUE(again.Write("675tgh", "s3cret-password"));
  EXPECT_NE(Bytes(again.EntryPath("675tgh")), first);
  again.Delete("675tgh");
  EXPECT_FALSE(again.Read("675tgh").has_value());
}

TEST_F(FileCredentialStoreTest, DamagedEntriesReadAsAbsentAndAreKeptAside) {
  FileCredentialStore store(folder_.string());
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
  };
  const Case cases[] = {
      {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"one bit flipped", [](std::string b) { b.back() = static_cast<char>(b.back() ^ 1); return b; }},
      {"empty", [](std::string) { return std::string(); }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(store.Write("entry", "secret"));
    const std::string path = store.EntryPath("entry");
    Put(path, c.damage(Bytes(path)));
    const std::string damaged = Bytes(path);
    EXPECT_FALSE(store.Read("entry").has_value()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    EXPECT_EQ(Bytes(path + ".bad1"), damaged) << c.what << ": the damaged file is kept as it was";
    std::filesystem::remove(path + ".bad1");
  }
  // The entry name is bound to its contents: a file moved to another name
  // does not read.
  ASSERT_TRUE(store.Write("one", "secret"));
  std::filesystem::rename(store.EntryPath("one"), store.EntryPath("two"));
  EXPECT_FALSE(store.Read("two").has_value());
}

TEST_F(FileCredentialStoreTest, RefusesNamesThatAreNoPlainNames) {
  FileCredentialStore store(folder_.string());
  for (const char* name : {"", "../x", "a/b", "..", "a b"}) {
    EXPECT_FALSE(store.Write(name, "secret")) << name;
    EXPECT_FALSE(store.Read(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A store that takes no entry: a file stands where its folder would be.
TEST_F(FileCredentialStoreTest, CanWriteAnswersWhetherAnEntryWouldBeKept) {
  FileCredentialStore store(folder_.string());
  EXPECT_TRUE(store.CanWrite());
  EXPECT_FALSE(store.Read("gn.storage_probe"));
  std::filesystem::remove_all(folder_);
  Put(folder_.string(), "a file where the folder should be");
  EXPECT_FALSE(store.CanWrite());
}

// Under a session bus with a keyring (the test "engine.secret_service" runs
// this one with a private bus and keyring of its own); skipped elsewhere.
TEST(SecretServiceCredentialStoreTest, KeepsEntriesInTheKeyringPerDataFolderAndMovesOldFilesIn) {
  if (!SecretServiceCredentialStore::Available()) {
    if (std::getenv("GN_EXPECT_SECRET_SERVICE") != nullptr) FAIL() << "the private session bus offers no Secret Service";
    GTEST_SKIP() << "no Secret Service on this session bus";
  }
  std::random_device random;
  const auto root = std::filesystem::temp_directory_path() / ("gn_secret_" + std::to_string(random()));
  const auto a = root / "a", b = root / "b";
  Folders::SetFolders(a.string());
  SecretServiceCredentialStore store;
  const std::string secret("token\0with a zero byte", 22);
  ASSERT_TRUE(store.Write("login", secret));
  EXPECT_EQ(store.Read("login"), secret);
  EXPECT_FALSE(std::filesystem::exists(a / "credentials"));  // nothing on disk
  EXPECT_TRUE(store.CanWrite());

  Folders::SetFolders(b.string());
  EXPECT_FALSE(store.Read("login"));
  ASSERT_TRUE(store.Write("login", "other folder"));
  Folders::SetFolders(a.string());
  EXPECT_EQ(store.Read("login"), secret);

  // An entry kept as a file before the keyring: read once, it lives in the
  // keyring and its file and key are gone.
  FileCredentialStore files;
  ASSERT_TRUE(files.Write("older", "kept before"));
  EXPECT_EQ(store.Read("older"), "kept before");
  EXPECT_FALSE(std::filesystem::exists(files.EntryPath("older")));
  EXPECT_FALSE(std::filesystem::exists(a / "credentials"));
  EXPECT_EQ(store.Read("older"), "kept before");

  store.Delete("login");
  store.Delete("older");
  EXPECT_FALSE(store.Read("login"));
  EXPECT_FALSE(store.Read("older"));
  Folders::SetFolders(b.string());
  store.Delete("login");

  // The game's own store is the keyring wherever it is offered.
  CredentialStore::Install(nullptr);
  EXPECT_NE(dynamic_cast<SecretServiceCredentialStore*>(&CredentialStore::Current()), nullptr);
  CredentialStore::Install(nullptr);
  Folders::UseDefaultFolders();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
