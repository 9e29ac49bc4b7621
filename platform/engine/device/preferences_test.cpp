/*
 * Exercises PreferenceStore against real files in temporary folders, and the static Preferences
 * through Folders. Most tests write and save in one scope, let that store go, then open a second
 * store on the same path, so what is checked comes from the file and not from memory. The rest put
 * something unusable at the path and check that the store still works in memory, and whether the
 * file is moved aside or left alone. Where log output matters, the LogRecorder is created before
 * the store, because opening the file in the constructor can already log.
 */
#include "engine/device/preferences.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/folders.h"
#include "engine/device/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using devtest::LogRecorder;
using devtest::TempFolder;
using ::testing::HasSubstr;

// Recognises a moved file by ".corrupt." in its name, looking at the folder's top level only. The
// directory iterator promises no order, so callers rely on the count or on a single entry.
std::vector<std::string> AsideFiles(const TempFolder& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    std::string name = entry.path().filename().string();
    if (name.find(".corrupt.") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST(PreferenceStoreTest, ValuesAreReadableAtOnceAndTypedReadsOfAnotherTypeGiveTheDefault) {
  TempFolder dir;
  PreferenceStore store(dir.File("p.db"));
  store.SetInt("i", -7);
  store.SetFloat("f", 0.25f);
  store.SetString("s", "text");

  EXPECT_EQ(store.GetInt("i"), -7);
  // 0.25 has an exact binary form, so comparing floats with == is sound here.
  EXPECT_EQ(store.GetFloat("f"), 0.25f);
  EXPECT_EQ(store.GetString("s"), "text");

  // Each key read as the two other types, and a missing key, give the default.
  EXPECT_EQ(store.GetInt("f", 11), 11);
  EXPECT_EQ(store.GetInt("s", 12), 12);
  EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f);
  EXPECT_EQ(store.GetFloat("s", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetString("f", "e"), "e");
  EXPECT_EQ(store.GetInt("missing", 3), 3);

  // Setting a key with another type replaces it.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", 99), 99);
  EXPECT_EQ(store.GetString("i"), "now text");
}

TEST(PreferenceStoreTest, SavedValuesSurviveAReopenAndUnsavedOnesDoNot) {
  TempFolder dir;
  const std::string path = dir.File("p.db");
  {
    PreferenceStore store(path);
    store.SetInt("int", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int; together with the line
    // above it covers both ends of the 32-bit range.
    store.SetInt("neg", -2147483647 - 1);
    // 3.14159 has no exact binary form, so the equality after the reopen holds only if the float
    // comes back unrounded.
    store.SetFloat("float", 3.14159f);
    // The explicit length carries the string past its zero byte; built from the pointer alone it
    // would end after "a".
    store.SetString("text", std::string("a\0b\xe3\x81\x82", 5));
    store.SetString("empty", "");
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    // A new key and a change to a saved one, both after the last Save. The destructor must write
    // neither: the reopened store has no "unsaved", and "int" is 2147483647, not 5.
    store.SetInt("unsaved", 1);
    store.SetInt("int", 5);
  }
  LogRecorder log;
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("int"), 2147483647);
  EXPECT_EQ(store.GetInt("neg"), -2147483647 - 1);
  EXPECT_EQ(store.GetFloat("float"), 3.14159f);
  EXPECT_EQ(store.GetString("text"), std::string("a\0b\xe3\x81\x82", 5));
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_FALSE(store.HasKey("unsaved"));
  EXPECT_TRUE(log.texts.empty());
}

TEST(PreferenceStoreTest, DeleteHasAndDeleteAllArePersistedBySave) {
  TempFolder dir;
  const std::string path = dir.File("p.db");
  {
    PreferenceStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("b");
    // Deleting a key that does not exist must neither fail nor spoil the Save below.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", -1), -1);
    ASSERT_TRUE(store.Save());
  }
  {
    PreferenceStore store(path);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    // The deletion shows in memory at once. The store opened last shows that the file follows in
    // the same order, delete and then set: "a" and "c" are gone, "after" is 4.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("after", 4);  // a set after DeleteAll in the same save survives it
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(path);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("after"), 4);
}

TEST(PreferenceStoreTest, AKillBetweenSavesKeepsWhatWasSavedAndTheFileReadable) {
  TempFolder dir;
  const std::string path = dir.File("p.db");
  // The fork comes before any store is opened, since an SQLite connection must not be carried into
  // a child process. The child uses no EXPECT, as its failures would not reach the parent's
  // results; the parent judges by the file instead.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store(path);
    store.SetInt("first", 1);
    store.Save();
    store.SetString("second", "two");
    store.Save();
    store.SetInt("unsaved", 3);
    raise(SIGKILL);  // no destructor, no close, no checkpoint
    // Reached only if the signal did not end the child. It keeps the child from running on into
    // the rest of the test, and the WIFSIGNALED check then fails.
    _exit(0);
  }
  int status = 0;
  // The parent waits for the child's death before it opens the file, so the two processes never
  // use it at the same time.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  LogRecorder log;
  PreferenceStore store(path);
  EXPECT_EQ(store.GetInt("first"), 1);
  EXPECT_EQ(store.GetString("second"), "two");
  EXPECT_FALSE(store.HasKey("unsaved"));
  EXPECT_TRUE(log.texts.empty());
  EXPECT_TRUE(AsideFiles(dir).empty());
}

// Files that are not readable preference files: each is moved aside with a
// warning, the store starts empty and works.
TEST(PreferenceStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"garbage", [](const std::string& path) { devtest::WriteFile(path, std::string(4096, 'x')); }},
      {"truncated",
       [](const std::string& path) {
         {
           // The inner scope ends the store before the file is read and rewritten, so no open
           // connection is left on it.
           PreferenceStore store(path);
           // 200 values of 100 characters come to at least 20,000 bytes, far more than the 4,100
           // written back below.
           for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
           store.Save();
         }
         std::string bytes = devtest::ReadFile(path);
         // Keeps the 100 bytes of the SQLite header and puts 4,000 zeros where the pages were: the
         // file still begins like a database, but its content is gone.
         devtest::WriteFile(path, bytes.substr(0, 100) + std::string(4000, '\0'));
       }},
      {"foreign table",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // A sound SQLite file this time, with a table whose columns the store does not accept.
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string path = dir.File("p.db");
    c.make(path);
    // Taken before the store touches the file, to prove later that the moved file has the same
    // bytes.
    const std::string original = devtest::ReadFile(path);
    {
      LogRecorder log;
      PreferenceStore store(path);
      EXPECT_FALSE(store.HasKey("key0"));
      ASSERT_EQ(log.texts.size(), 1u);
      EXPECT_THAT(log.texts[0], HasSubstr("moved aside"));
      store.SetInt("fresh", 1);
      EXPECT_TRUE(store.Save());
    }
    auto aside = AsideFiles(dir);
    // An ASSERT, because aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
    EXPECT_TRUE(devtest::ReadFile(dir.File(aside[0])) == original) << "the moved file was changed";
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
  }
}

TEST(PreferenceStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndSaveReportsFailure) {
  TempFolder dir;
  const std::string path = dir.File("p.db");
  // SQLite cannot open a folder as a database. That says nothing about damaged content, so nothing
  // may be moved aside.
  fs::create_directory(path);  // a folder where the file should be
  LogRecorder log;
  PreferenceStore store(path);
  EXPECT_FALSE(log.texts.empty());
  store.SetInt("k", 1);
  EXPECT_EQ(store.GetInt("k"), 1);
  EXPECT_FALSE(store.Save());
  // A failed Save must leave the changes marked as unsaved, or a later attempt would have nothing
  // to write.
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(AsideFiles(dir).empty());
}

// A stored file that cannot be read now (its journal cannot be made beside
// it, as on a full disk or a read-only folder): the store says so, keeps the
// file as it is whatever is set and saved meanwhile, and reads it once it can;
// the file's values win over what was set while it could not be read.
TEST(PreferenceStoreTest, AStoredFileThatCannotBeReadIsNeverWrittenOverAndIsReadOnceItCan) {
  TempFolder dir;
  const std::string path = dir.File("p.db");
  {
    PreferenceStore store(path);
    store.SetString("account", "first guest");
    ASSERT_TRUE(store.Save());
  }
  const std::string original = devtest::ReadFile(path);
  // SQLite names its write-ahead journal after the database plus "-wal". A folder holding that
  // name blocks the journal, and the entry inside keeps a plain delete from clearing it.
  fs::create_directories(path + "-wal/taken");  // no journal can be made
  {
    LogRecorder log;
    PreferenceStore store(path);
    EXPECT_TRUE(store.Unreachable());
    EXPECT_FALSE(store.HasKey("account"));
    EXPECT_FALSE(store.CanWrite());
    // "account" is also in the file and "language" is not, so the two keys show both outcomes of
    // the merge in Reopen.
    store.SetString("account", "second guest");
    store.SetInt("language", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(devtest::ReadFile(path) == original) << "the stored file was written";
    EXPECT_FALSE(store.Reopen());
    EXPECT_EQ(store.GetString("account"), "second guest");  // still working in memory

    fs::remove_all(path + "-wal");
    EXPECT_TRUE(store.Reopen());
    EXPECT_FALSE(store.Unreachable());
    EXPECT_EQ(store.GetString("account"), "first guest");
    EXPECT_EQ(store.GetInt("language"), 2);  // not in the file: kept
    EXPECT_TRUE(store.CanWrite());
    EXPECT_TRUE(store.Save());
  }
  PreferenceStore reopened(path);
  EXPECT_EQ(reopened.GetString("account"), "first guest");
  EXPECT_EQ(reopened.GetInt("language"), 2);
  // CanWrite was asked above; no key of this name may be left behind in the saved file.
  EXPECT_FALSE(reopened.HasKey("gn.storage_probe"));
  EXPECT_TRUE(AsideFiles(dir).empty());
}

// A folder that takes no file: nothing stored is lost, but nothing can be kept.
TEST(PreferenceStoreTest, ANewFileInAFolderThatTakesNoneCannotWrite) {
  TempFolder dir;
  // A plain file under the folder's name makes creation fail for any user, where permission bits
  // would not stop root.
  devtest::WriteFile(dir.File("data"), "a file where the folder should be");
  PreferenceStore store(dir.File("data/p.db"));
  EXPECT_FALSE(store.Unreachable());
  EXPECT_FALSE(store.CanWrite());
}

TEST(PreferencesTest, TheAppStoreLivesInTheDataFolderAndIsSavedWhenTheFolderMoves) {
  TempFolder first;
  TempFolder second;
  Folders::SetFolders(first.Path());
  Preferences::SetInt("where", 1);  // not saved by the caller
  // Moving the folder must first write the pending value to the old one; reading 1 after the move
  // back proves it.
  Folders::SetFolders(second.Path());
  EXPECT_FALSE(Preferences::HasKey("where"));
  Preferences::SetInt("where", 2);
  EXPECT_TRUE(Preferences::Save());
  EXPECT_TRUE(fs::exists(second.File(Preferences::kFileName)));

  Folders::SetFolders(first.Path());
  EXPECT_EQ(Preferences::GetInt("where"), 1);
  // Preferences and Folders are shared by the whole process, so both are put back before the
  // temporary folders are removed; later tests would otherwise meet paths that are gone.
  Preferences::Close();
  Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace engine
