/*
 * Keeps typed values in a map and carries changes to an SQLite table when Save is called. Load
 * checks the file, reads the rows and only then sets up the journal and table; a failure either
 * moves the file aside or leaves it alone and marks the store unreachable. Setters change the map
 * and note the key in dirty_, and Save turns those keys into upserts or deletes inside one
 * transaction. The Preferences calls go through one shared store, which is replaced when the
 * folder generation changes.
 */
#include "engine/device/preferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/device/folders.h"
#include "engine/log/logger.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "Preferences";

// Stored type codes of the "type" column.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

void Warn(const std::string& text) { Logger::Log(LogType::Warning, kTag, text); }

// A failure that means the file is not a preference file we can read, as
// opposed to one we could not reach (permissions, a full disk, a lock).
bool IsUnreadableFile(int code) {
  // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
  // 779 & 0xff is 11, SQLITE_CORRUPT.
  int primary = code & 0xff;
  // SQLITE_ERROR belongs here because a prefs table without the expected columns fails to prepare
  // with that code.
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
         primary == SQLITE_FORMAT || primary == SQLITE_MISMATCH || primary == SQLITE_SCHEMA;
}

// Owns one prepared statement and finalizes it at the end of the scope. When preparing failed,
// code holds the reason and stmt is null, so callers look at code before stepping.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  int code = SQLITE_OK;
  Statement(sqlite3* db, const char* sql) { code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

// Runs one statement to its end; answers the SQLite result code.
int Exec(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  if (s.code != SQLITE_OK) return s.code;
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Journal, durability and the one table; answers the first failing result code.
int Configure(sqlite3* db) {
  // Run after opening and not just at creation, since the synchronous setting belongs to the
  // connection, not the file. IF NOT EXISTS leaves an existing table and its rows alone.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"}) {
    if (int rc = Exec(db, sql); rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

struct LoadError {
  int code;
  std::string what;
};

}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) : path_(std::move(filePath)) { Load(); }

PreferenceStore::~PreferenceStore() { CloseDatabase(); }

void PreferenceStore::CloseDatabase() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  // Null marks the store as closed, so a second close does nothing and Save knows that it has to
  // open the file again.
  db_ = nullptr;
}

bool PreferenceStore::OpenDatabase() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  // An error here is not looked at: if the folder is missing, the open below fails and reports it.
  if (!parent.empty()) fs::create_directories(parent, ec);
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Warn("cannot open " + path_ + ": " + sqlite3_errstr(rc));
    // SQLite usually hands out a handle even when opening fails, and that handle must be closed
    // too.
    CloseDatabase();
    return false;
  }
  // Another connection's lock is waited for up to 2000 ms before a call fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  return true;
}

namespace {

// The integrity check and the schema, read before anything is written so that
// a file moved aside is moved as it was. Answers whether the table exists.
std::optional<LoadError> CheckFile(sqlite3* db, bool& hasTable) {
  Statement check(db, "PRAGMA quick_check");
  if (check.code != SQLITE_OK) return LoadError{check.code, "check"};
  int rc = sqlite3_step(check.stmt);
  if (rc != SQLITE_ROW) return LoadError{rc, "check"};
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
  // A healthy file answers the single row "ok". Any other text is turned into SQLITE_CORRUPT,
  // which makes Load move the file aside.
  if (text == nullptr || std::string_view(text) != "ok") return LoadError{SQLITE_CORRUPT, "check"};

  Statement find(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
  if (find.code != SQLITE_OK) return LoadError{find.code, "schema"};
  rc = sqlite3_step(find.stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return LoadError{rc, "schema"};
  // A file just created has no table; that is no error, and Load then skips ReadValues.
  hasTable = rc == SQLITE_ROW;
  return std::nullopt;
}

}  // namespace

int PreferenceStore::ReadValues() {
  Statement select(db_, "SELECT key, type, value FROM prefs");
  if (select.code != SQLITE_OK) return select.code;
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    sqlite3_stmt* row = select.stmt;
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    auto type = static_cast<StoredType>(sqlite3_column_int(row, 1));
    // The type is asked for before the value is read, because reading a column in another type may
    // convert it and leave the reported type undefined.
    int column = sqlite3_column_type(row, 2);
    int64_t integer = sqlite3_column_int64(row, 2);
    if (key == nullptr) {
      ++skipped;
    } else if (type == StoredType::Int && column == SQLITE_INTEGER && integer >= INT32_MIN && integer <= INT32_MAX) {
      // A stored 3000000000 is above INT32_MAX (2147483647), so it does not get here and is
      // counted as skipped instead of being cut to 32 bits.
      values_.insert_or_assign(key, Value(static_cast<int32_t>(integer)));
    } else if (type == StoredType::Float && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
      // An integer cell is accepted for a float entry as well: a stored 3 loads as 3.0f.
      values_.insert_or_assign(key, Value(static_cast<float>(sqlite3_column_double(row, 2))));
    } else if (type == StoredType::String && column == SQLITE_TEXT) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      // The length comes from SQLite, so text with a zero byte inside is loaded whole.
      values_.insert_or_assign(key, Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)))));
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) return rc;
  if (skipped > 0) Warn(std::to_string(skipped) + " unreadable entries skipped in " + path_);
  return SQLITE_OK;
}

void PreferenceStore::Load() {
  std::error_code ec;
  // Asked before opening, because opening creates a missing file and the answer would then be true
  // in both cases.
  bool existed = fs::exists(path_, ec);
  if (!OpenDatabase()) {
    unreachable_ = existed;
    return;
  }

  bool hasTable = false;
  std::optional<LoadError> error = CheckFile(db_, hasTable);
  if (!error && hasTable) {
    if (int rc = ReadValues(); rc != SQLITE_OK) error = LoadError{rc, "read"};
  }
  if (!error) {
    // The first step that writes, which is why it follows the check and the read: a file found
    // unreadable there has not been altered by the set-up.
    if (int rc = Configure(db_); rc != SQLITE_OK) error = LoadError{rc, "set-up"};
  }
  if (!error) {
    if (!existed) Logger::Log(LogType::Log, kTag, "new preference file " + path_);
    return;
  }
  // Reading may have failed halfway; a partial set of values must not pass for the stored ones.
  values_.clear();
  if (!IsUnreadableFile(error->code)) {
    // Not the file's fault: keep it untouched, work in memory, try again at Save.
    Warn("cannot read " + path_ + " (" + error->what + ": " + sqlite3_errstr(error->code) +
         "); working in memory, the file is kept as it is");
    // Only a file that was there needs protecting. Without one the flag stays false, and a later
    // Save may try to create it.
    unreachable_ = existed;
    CloseDatabase();
    return;
  }
  Warn("unreadable preference file " + path_ + " (" + error->what + ": " + sqlite3_errstr(error->code) +
       "); moved aside, starting empty");
  // The connection is closed before the rename, so it no longer holds the file that is being
  // moved.
  CloseDatabase();
  MoveAside();
  // On failure db_ stays null and unreachable_ false, so the store works in memory and Save opens
  // the file again.
  if (!OpenDatabase()) return;
  if (Configure(db_) != SQLITE_OK) {
    Warn("cannot create " + path_ + ": " + sqlite3_errmsg(db_));
    CloseDatabase();
  }
}

void PreferenceStore::MoveAside() {
  std::string aside = path_ + ".corrupt." + std::to_string(Clock::WallMillis());
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    Warn("cannot move " + path_ + " aside: " + ec.message());
    // The journal stays as well, since it has to remain beside the file it belongs to.
    return;
  }
  // The journal belongs to the moved file; the shared-memory index is rebuilt.
  if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", aside + "-wal", ec);
  fs::remove(path_ + "-shm", ec);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : std::string(defaultValue);
}

// dirty_ holds keys, not values: setting a key three times before a save leads to one write, with
// the last value.
void PreferenceStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, Value(value)); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // The key is now in dirty_ but not in values_, which Save reads as "delete this row".
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  // The flag stands for all rows in the file, so the single keys noted before it can be forgotten.
  // Keys set afterwards enter dirty_ again and are written after the rows are deleted.
  clearAll_ = true;
}

bool PreferenceStore::Reopen() {
  if (!unreachable_) return true;
  std::map<std::string, Value, std::less<>> memory = std::move(values_);
  values_.clear();
  // Cleared first, because a successful Load does not touch the flag and an old true would look
  // like another failure.
  unreachable_ = false;
  CloseDatabase();
  Load();
  if (unreachable_) {
    // The file still cannot be read, so the values set in memory come back; dirty_ and clearAll_
    // were not changed.
    values_ = std::move(memory);
    return false;
  }
  // What the file holds wins over what was set while it could not be read.
  clearAll_ = false;
  // Say a, b and c are dirty, the file holds a, and c was deleted in memory. Then a is dropped in
  // favour of the file's value, c is dropped because there is nothing to write, and b goes into
  // values_ and stays dirty for the next Save.
  for (auto it = dirty_.begin(); it != dirty_.end();) {
    auto kept = memory.find(*it);
    if (values_.find(*it) != values_.end() || kept == memory.end()) {
      it = dirty_.erase(it);
      continue;
    }
    values_.insert_or_assign(*it, std::move(kept->second));
    ++it;
  }
  return true;
}

bool PreferenceStore::CanWrite() {
  if (unreachable_) return false;
  // An earlier failure may have left the store closed, so opening is tried again here. The probe
  // below leaves values_ and dirty_ alone, and pending changes stay pending.
  if (db_ == nullptr && (!OpenDatabase() || Configure(db_) != SQLITE_OK)) {
    CloseDatabase();
    return false;
  }
  // A key no caller uses, written in one commit and removed in the next.
  return Exec(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('gn.storage_probe', 0, 0)") == SQLITE_OK &&
         Exec(db_, "DELETE FROM prefs WHERE key = 'gn.storage_probe'") == SQLITE_OK;
}

bool PreferenceStore::Save() {
  if (!HasUnsavedChanges()) return true;
  if (unreachable_) {
    Logger::Log(LogType::Error, kTag, "not saved: " + path_ + " could not be read, and it is not written over");
    return false;
  }
  if (db_ == nullptr) {
    if (!OpenDatabase()) return false;
    if (Configure(db_) != SQLITE_OK) {
      Logger::Log(LogType::Error, kTag, "cannot write " + path_ + ": " + sqlite3_errmsg(db_));
      CloseDatabase();
      return false;
    }
  }
  auto fail = [&](const char* step) {
    // The message is built before the rollback, because the next SQLite call replaces the error
    // text. dirty_ and clearAll_ are left as they are, so the next Save writes the same changes
    // again.
    Logger::Log(LogType::Error, kTag, std::string("save failed (") + step + ") in " + path_ + ": " + sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK");
    return false;
  };
  // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not
  // halfway through the changes.
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return fail("begin");
  // Must come before the upserts, or it would delete the values set since DeleteAll.
  if (clearAll_ && Exec(db_, "DELETE FROM prefs") != SQLITE_OK) return fail("delete all");
  {
    // The two statements are prepared once and reused for the keys; the block finalizes them
    // before the commit.
    Statement upsert(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (upsert.code != SQLITE_OK || remove.code != SQLITE_OK) return fail("prepare");
    for (const std::string& key : dirty_) {
      auto it = values_.find(key);
      sqlite3_stmt* stmt = it == values_.end() ? remove.stmt : upsert.stmt;
      // A statement that has been stepped must be reset before it takes new bindings.
      sqlite3_reset(stmt);
      // SQLITE_STATIC makes SQLite use the bytes without a copy. That holds because neither dirty_
      // nor values_ changes during the loop.
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (it != values_.end()) {
        const Value& v = it->second;
        if (const int32_t* i = std::get_if<int32_t>(&v)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Int));
          sqlite3_bind_int64(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Float));
          sqlite3_bind_double(stmt, 3, *f);
        } else {
          const std::string& s = std::get<std::string>(v);
          sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::String));
          sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) return fail("write");
    }
  }
  if (Exec(db_, "COMMIT") != SQLITE_OK) return fail("commit");
  // Forgotten only after the commit succeeded; any earlier exit keeps the changes pending.
  dirty_.clear();
  clearAll_ = false;
  return true;
}

// ---- the app's store ----

namespace {

// The generation starts at 0 and that of Folders at 1.
struct PreferencesState {
  std::unique_ptr<PreferenceStore> store;
  uint64_t generation = 0;
};

PreferencesState& AppState() {
  static PreferencesState state;
  return state;
}

}  // namespace

PreferenceStore& Preferences::Store() {
  auto& s = AppState();
  if (!s.store || s.generation != Folders::Generation()) {
    // The old store kept its own path, so this still writes to the previous folder although
    // Folders already names the new one.
    if (s.store) s.store->Save();
    s.store.reset();
    s.generation = Folders::Generation();
    s.store = std::make_unique<PreferenceStore>((fs::path(Folders::DataPath()) / kFileName).string());
  }
  // The reference holds until Close or until a call after a folder change replaces the store, so
  // callers should ask again and not keep it.
  return *s.store;
}

void Preferences::Close() {
  auto& s = AppState();
  if (s.store) s.store->Save();
  // An empty pointer makes the next Store() open the file again, even though the generation has
  // not changed.
  s.store.reset();
}

// These calls fetch the store anew each time, so a folder change takes effect at the next one.
int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
float Preferences::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Preferences::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
bool Preferences::Save() { return Store().Save(); }

}  // namespace engine
