#pragma once
// The stand-in server's few SQLite helpers: statements that finalize
// themselves, and a failure of SQLite turned into an exception naming it.

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace gn::devserver::sql {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

inline Statement Prepare(sqlite3* db, const char* text) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, text, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("devserver SQL: ") + sqlite3_errmsg(db));
  return Statement(stmt, sqlite3_finalize);
}

inline void StepDone(sqlite3* db, sqlite3_stmt* stmt) {
  if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(std::string("devserver SQL: ") + sqlite3_errmsg(db));
}

inline void Exec(sqlite3* db, const char* text) {
  char* error = nullptr;
  if (sqlite3_exec(db, text, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error != nullptr ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("devserver SQL: " + why);
  }
}

}  // namespace gn::devserver::sql
