#pragma once
// The device's preference store: typed values (32-bit int, float, text) by key.
//
// Values are read and written in memory; a set is readable at once. Save()
// writes every change since the last save to an SQLite file in one transaction
// (WAL journal, synchronous=FULL), so a process killed between saves loses
// nothing already saved and leaves a readable file. Reading a key as another
// type than it was stored with answers the default. A file that cannot be read
// as a preference file is moved aside (renamed "<file>.corrupt.<ms>") with a
// warning and the store starts empty; nothing here throws.
//
// A file that exists but cannot be reached (its folder or disk takes no
// writes, so SQLite cannot make its journal beside it; a lock; a folder where
// the file should be) is left alone: the store is Unreachable(), works in
// memory, and never writes over the file until Reopen() has read it, so a
// start without the stored values can never replace them.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// One preference file.
class PreferenceStore {
 public:
  // Opens (or creates, at the first save) the file and loads every value.
  explicit PreferenceStore(std::string filePath);
  // Unsaved changes are dropped, as when the process ends without a save.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the pending changes in one transaction. False (logged as an error)
  // when the file could not be written; the changes then stay pending.
  bool Save();
  bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

  // The file exists but could not be read; Save() refuses until Reopen() reads it.
  bool Unreachable() const { return unreachable_; }
  // Reads the file again. True when it could be read: its values are loaded,
  // and of the changes made in memory meanwhile only those of keys the file
  // does not hold are kept. False (nothing changed) while it still cannot.
  bool Reopen();
  // Whether the file takes a write now (one committed and removed at once).
  bool CanWrite();

  const std::string& FilePath() const { return path_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void Load();
  int ReadValues();  // answers the SQLite result code
  bool OpenDatabase();
  void CloseDatabase();
  void MoveAside();
  void Set(std::string_view key, Value value);

  std::string path_;
  sqlite3* db_ = nullptr;  // owned; closed by CloseDatabase
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last save
  bool clearAll_ = false;                     // DeleteAll since the last save
  bool unreachable_ = false;
};

// The app's preference store: "preferences.db" in the data folder (Folders),
// opened at first use. When the data folder moves (Folders::SetFolders), the
// old store is saved and the new folder's store is opened at the next use.
class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.db";

  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();

  // Saves and closes the store (the app's shutdown); the next use reopens it.
  static void Close();
  // The store in use, for callers that need more than the calls above.
  static PreferenceStore& Store();
};

}  // namespace engine
