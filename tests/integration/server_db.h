#pragma once
// The road tests' reads and writes of the stand-in server's SQLite file, made
// while the server runs (a busy file is waited on for up to two seconds).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace gn::integration {

// Runs a read-only query with its parameters bound in order and hands each
// row's statement to `row`; a query that does not prepare fails the test.
template <class Row>
void ServerRows(const std::filesystem::path& database, const char* sql, std::initializer_list<int64_t> params,
                Row row) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      int index = 1;
      for (int64_t p : params) sqlite3_bind_int64(stmt, index++, p);
      while (sqlite3_step(stmt) == SQLITE_ROW)
        if (!row(stmt)) break;
    } else {
      ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}

// The first column of every row a query finds, as text (NULL reads empty).
inline std::vector<std::string> ServerColumn(const std::filesystem::path& database, const char* sql,
                                             std::initializer_list<int64_t> params = {}) {
  std::vector<std::string> out;
  ServerRows(database, sql, params, [&](sqlite3_stmt* stmt) {
    out.emplace_back(sqlite3_column_type(stmt, 0) == SQLITE_NULL
                         ? ""
                         : reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    return true;
  });
  return out;
}

// The first row's first column as a number: none without a row, or for NULL.
inline std::optional<int64_t> ServerInt(const std::filesystem::path& database, const char* sql,
                                        std::initializer_list<int64_t> params = {}) {
  std::optional<int64_t> value;
  ServerRows(database, sql, params, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) value = sqlite3_column_int64(stmt, 0);
    return false;
  });
  return value;
}

// One statement run on the file.
inline void ServerExec(const std::filesystem::path& database, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(db, 2000);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace gn::integration
