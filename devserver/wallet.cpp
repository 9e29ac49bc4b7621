/*
 * Keeps each balance as one SQLite row per owner and kind, on a connection it borrows and does not
 * close. Get and Set hold the SQL; Spend and Take read through Get, check, and write through Set,
 * opening no transaction of their own.
 */
#include "devserver/wallet.h"

#include <sqlite3.h>

#include "devserver/sql.h"

namespace gn::devserver {

using sql::Exec;
using sql::Prepare;
using sql::Statement;
using sql::StepDone;

Wallet::Wallet(sqlite3* db) : db_(db) {
  Exec(db_,
       "CREATE TABLE IF NOT EXISTS wallet (owner INTEGER NOT NULL, kind TEXT NOT NULL, amount INTEGER NOT NULL,"
       " PRIMARY KEY (owner, kind))");
}

int64_t Wallet::Get(int64_t owner, const std::string& kind) const {
  Statement stmt = Prepare(db_, "SELECT amount FROM wallet WHERE owner = ? AND kind = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  sqlite3_bind_text(stmt.get(), 2, kind.c_str(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
  return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

void Wallet::Set(int64_t owner, const std::string& kind, int64_t amount) {
  // Overwrites an existing row rather than adding to it.
  Statement stmt = Prepare(db_,
                           "INSERT INTO wallet (owner, kind, amount) VALUES (?, ?, ?)"
                           " ON CONFLICT (owner, kind) DO UPDATE SET amount = excluded.amount");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  sqlite3_bind_text(stmt.get(), 2, kind.c_str(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(stmt.get(), 3, amount);
  StepDone(db_, stmt.get());
}

// With 30 free and 50 paid, spending 40 takes 30 free and 10 paid, leaving 0 and 40; spending 81
// is refused before any write.
bool Wallet::Spend(int64_t owner, const std::string& freeKind, const std::string& paidKind, int64_t amount) {
  const int64_t free = Get(owner, freeKind);
  const int64_t paid = Get(owner, paidKind);
  if (amount < 0 || free + paid < amount) return false;
  const int64_t fromFree = amount < free ? amount : free;
  Set(owner, freeKind, free - fromFree);
  Set(owner, paidKind, paid - (amount - fromFree));
  return true;
}

bool Wallet::Take(int64_t owner, const std::string& kind, int64_t amount) {
  const int64_t held = Get(owner, kind);
  // A negative amount is refused because subtracting it would raise the balance.
  if (amount < 0 || held < amount) return false;
  Set(owner, kind, held - amount);
  return true;
}

}  // namespace gn::devserver
