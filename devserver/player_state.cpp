#include "devserver/player_state.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "devserver/wire_crypto.h"

namespace gn::devserver {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("devserver SQL: ") + sqlite3_errmsg(db));
  return Statement(stmt, sqlite3_finalize);
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

void StepDone(sqlite3* db, sqlite3_stmt* stmt) {
  if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(std::string("devserver SQL: ") + sqlite3_errmsg(db));
}

}  // namespace

PlayerState::PlayerState(const std::string& path) {
  const std::string name = path.empty() ? ":memory:" : path;
  if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK) {
    std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("devserver state cannot be opened: " + why);
  }
  Exec("PRAGMA journal_mode=WAL");
  Exec(
      "CREATE TABLE IF NOT EXISTS player ("
      " object_id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " user_id TEXT NOT NULL UNIQUE,"
      " local_password TEXT NOT NULL,"
      " access_token TEXT NOT NULL,"
      " next_access_token TEXT NOT NULL DEFAULT '')");
}

PlayerState::~PlayerState() { sqlite3_close(db_); }

void PlayerState::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error != nullptr ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("devserver SQL: " + why);
  }
}

PlayerRow PlayerState::CreatePlayer() {
  PlayerRow row;
  row.userId = "G" + RandomHex(8);
  row.localPassword = RandomHex(12);
  row.accessToken = RandomHex(16);
  Statement stmt = Prepare(db_, "INSERT INTO player (user_id, local_password, access_token) VALUES (?, ?, ?)");
  BindText(stmt.get(), 1, row.userId);
  BindText(stmt.get(), 2, row.localPassword);
  BindText(stmt.get(), 3, row.accessToken);
  StepDone(db_, stmt.get());
  row.objectId = sqlite3_last_insert_rowid(db_);
  return row;
}

std::optional<PlayerRow> PlayerState::Find(int64_t objectId) const {
  Statement stmt = Prepare(db_,
                           "SELECT object_id, user_id, local_password, access_token, next_access_token"
                           " FROM player WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  PlayerRow row;
  row.objectId = sqlite3_column_int64(stmt.get(), 0);
  row.userId = ColumnText(stmt.get(), 1);
  row.localPassword = ColumnText(stmt.get(), 2);
  row.accessToken = ColumnText(stmt.get(), 3);
  row.nextAccessToken = ColumnText(stmt.get(), 4);
  return row;
}

bool PlayerState::CheckToken(int64_t objectId, const std::string& token) const {
  auto row = Find(objectId);
  return row && !token.empty() && row->accessToken == token;
}

void PlayerState::SetNextAccessToken(int64_t objectId, const std::string& token) {
  Statement stmt = Prepare(db_, "UPDATE player SET next_access_token = ? WHERE object_id = ?");
  BindText(stmt.get(), 1, token);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
}

bool PlayerState::ApplyNextAccessToken(int64_t objectId) {
  Statement stmt = Prepare(db_,
                           "UPDATE player SET access_token = next_access_token, next_access_token = ''"
                           " WHERE object_id = ? AND next_access_token <> ''");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  StepDone(db_, stmt.get());
  return sqlite3_changes(db_) > 0;
}

}  // namespace gn::devserver
