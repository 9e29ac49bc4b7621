/*
 * Keeps the dev server's players and their song records in one SQLite database, and decides
 * whether a login credential or access token is valid. Secrets are stored as hashes: passwords go
 * through SlowHash, which embeds its own random salt, while tokens go through the quick Hash with
 * the salt kept in the player's row. A token is first stored as the next token and becomes current
 * through ApplyNextAccessToken. The methods share one connection, db_, and password hashing may
 * let other commands use it in between, so rows read before hashing can be stale afterwards.
 */
#include "devserver/player_state.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <openssl/rand.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "devserver/sql.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {

namespace {

using sql::Exec;
using sql::Prepare;
using sql::Statement;
using sql::StepDone;

// SQLITE_TRANSIENT makes SQLite take its own copy during the call, so callers may pass a temporary
// such as the result of SlowHash. The length is passed explicitly and no terminator is needed.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A NULL column reads as an empty string, so callers cannot tell the two apart. The pointer SQLite
// returns lasts only until the next step or finalize, hence the copy.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// Lower-case hex of SHA-256(salt ":" secret).
std::string Hash(const std::string& salt, const std::string& secret) {
  const std::string input = salt + ":" + secret;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest sets length to 32 for SHA-256, so the result is 64 hex digits although the buffer
  // has room for longer digests.
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("devserver: SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half of the byte first, then the low half: 0x3f becomes "3" and then "f".
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

// Compares two hashes without stopping at the first difference.
bool SameHash(const std::string& a, const std::string& b) {
  // An empty hash never matches, not even another empty one. The token checks rely on this,
  // because next_token_hash is '' while no next token is waiting.
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  // Differences are gathered with OR over the whole length, so the time taken does not show how
  // many leading characters were right.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 15]);
  }
  return out;
}

// Marks the slow form of password_hash. The older form is plain hex from Hash and cannot start
// with these characters, so the prefix alone tells the two apart.
constexpr const char* kSlowPrefix = "pbkdf2-sha256$";

// Takes the salt as raw bytes, not as hex, and returns the 32-byte key as 64 hex digits. The same
// secret, salt and iteration count always give the same text, which is what CheckSlowHash depends
// on.
std::string Pbkdf2(const std::string& secret, const std::string& salt, int32_t iterations) {
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), sizeof out, out) != 1)
    throw std::runtime_error("devserver: PBKDF2 failed");
  return Hex(out, sizeof out);
}

// Checks a secret against "pbkdf2-sha256$ITER$SALTHEX$HASHHEX".
bool CheckSlowHash(const std::string& stored, const std::string& secret) {
  if (stored.rfind(kSlowPrefix, 0) != 0) return false;
  // For "pbkdf2-sha256$1000$aabb$HASH", a is 14, b is 18 and c is 23. That gives "1000" as the
  // iterations, "aabb" as the salt (two bytes once decoded), and everything from position 24 as
  // the hash.
  const size_t a = std::strlen(kSlowPrefix);
  const size_t b = stored.find('$', a);
  const size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
  if (c == std::string::npos) return false;
  // The count comes from the stored text and not from passwordIterations_, so hashes made under
  // another setting can still be checked. Text that does not start with a number gives 0 from atoi
  // and is refused below.
  const int32_t iterations = std::atoi(stored.substr(a, b - a).c_str());
  const std::string saltHex = stored.substr(b + 1, c - b - 1);
  if (iterations < 1 || saltHex.size() % 2 != 0) return false;
  std::string salt;
  for (size_t i = 0; i < saltHex.size(); i += 2)
    salt.push_back(static_cast<char>(std::stoi(saltHex.substr(i, 2), nullptr, 16)));
  return SameHash(Pbkdf2(secret, salt, iterations), stored.substr(c + 1));
}

// The order here is fixed by ReadRow, which reads by position. Queries that need more columns
// append them after these twelve, so the first extra one is column 12.
constexpr const char* kRowColumns =
    "object_id, user_id, nickname, language, created_at, tutorial_step, free_headphone, last_charge,"
    " max_card_inven, account_made, agreed_at, provider";

// Expects a statement that stands on a row and whose select list starts with kRowColumns. The
// password and access token stay unset, because the table holds only their hashes.
PlayerRow ReadRow(sqlite3_stmt* stmt) {
  PlayerRow row;
  row.objectId = sqlite3_column_int64(stmt, 0);
  row.userId = ColumnText(stmt, 1);
  row.nickname = ColumnText(stmt, 2);
  row.language = sqlite3_column_int(stmt, 3);
  row.createdAt = sqlite3_column_int64(stmt, 4);
  row.tutorialStep = sqlite3_column_int(stmt, 5);
  row.freeHeadphone = sqlite3_column_int(stmt, 6);
  row.lastHeadphoneCharge = sqlite3_column_int64(stmt, 7);
  row.maxCardInvenCount = sqlite3_column_int(stmt, 8);
  row.accountMade = sqlite3_column_int(stmt, 9) != 0;
  row.agreedAt = sqlite3_column_int64(stmt, 10);
  row.provider = sqlite3_column_int(stmt, 11);
  return row;
}

// The hashed credentials of one player, kept apart from PlayerRow so that ordinary lookups do not
// carry them. ReadSecrets fills the fields by position, so their order must match its SELECT.
struct Secrets {
  std::string salt, passwordHash, tokenHash, nextTokenHash;
  int64_t tokenExpiresAt = 0;
};

std::optional<Secrets> ReadSecrets(sqlite3* db, int64_t objectId) {
  Statement stmt = Prepare(db,
                           "SELECT salt, password_hash, token_hash, next_token_hash, token_expires_at"
                           " FROM player WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return Secrets{ColumnText(stmt.get(), 0), ColumnText(stmt.get(), 1), ColumnText(stmt.get(), 2),
                 ColumnText(stmt.get(), 3), sqlite3_column_int64(stmt.get(), 4)};
}

}  // namespace

// Uses the given clock when there is one and the wall clock otherwise. Creation times and token
// expiry both go through here, so a supplied clock governs both.
int64_t PlayerState::Now() const { return clock_ ? clock_->NowMs() : WallClockMs(); }

// Opens or creates the database and brings its tables up to the current form. The clock pointer is
// kept but not owned, so the clock must outlive this object.
PlayerState::PlayerState(const std::string& path, const ServerClock* clock, int32_t passwordIterations)
    : clock_(clock), passwordIterations_(passwordIterations) {
  // An empty path gives an in-memory database, whose contents vanish when the connection closes.
  const std::string name = path.empty() ? ":memory:" : path;
  if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK) {
    // sqlite3_open can hand back a handle even when it fails. The message is read from that handle
    // before it is closed, and the close is needed here because the destructor does not run when a
    // constructor throws.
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
      " salt TEXT NOT NULL,"
      " password_hash TEXT NOT NULL,"
      " token_hash TEXT NOT NULL,"
      " token_expires_at INTEGER NOT NULL,"
      " next_token_hash TEXT NOT NULL DEFAULT '',"
      " nickname TEXT NOT NULL DEFAULT '',"
      " language INTEGER NOT NULL DEFAULT 0,"
      " created_at INTEGER NOT NULL)");
  Exec(
      "CREATE TABLE IF NOT EXISTS record ("
      " object_id INTEGER NOT NULL,"
      " music_id INTEGER NOT NULL,"
      " highscore INTEGER NOT NULL,"
      " updated_at INTEGER NOT NULL,"
      " PRIMARY KEY (object_id, music_id))");
  // Columns added since the first form of the table.
  AddColumn("tutorial_step INTEGER NOT NULL DEFAULT -1");
  // SQLite accepts a NOT NULL column in ALTER TABLE only with a non-null default. That default
  // also fills the rows that already exist, and the rows from CreatePlayer for columns it does not
  // name.
  AddColumn("free_headphone INTEGER NOT NULL DEFAULT 0");
  AddColumn("last_charge INTEGER NOT NULL DEFAULT 0");
  AddColumn("max_card_inven INTEGER NOT NULL DEFAULT 0");
  AddColumn("account_made INTEGER NOT NULL DEFAULT 0");
  AddColumn("agreed_at INTEGER NOT NULL DEFAULT 0");
  AddColumn("provider INTEGER NOT NULL DEFAULT 0");
  AddColumn("signup_granted INTEGER NOT NULL DEFAULT 0");
}

// SQLite has no "IF NOT EXISTS" for columns, so the column is simply added each time the database
// is opened and the "duplicate column" error is taken to mean it is already there. Other errors
// are thrown.
void PlayerState::AddColumn(const char* definition) {
  const std::string sql = std::string("ALTER TABLE player ADD COLUMN ") + definition;
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error != nullptr ? error : "";
    sqlite3_free(error);
    if (why.find("duplicate column") == std::string::npos) throw std::runtime_error("devserver SQL: " + why);
  }
}

// Runs slow work through unlocker_, but only when no transaction is open: autocommit is 0 between
// BEGIN and COMMIT, and other commands let in then would land inside that transaction. The work
// must be finished when this returns, since callers read its results from captured locals right
// after, and it should not touch db_.
void PlayerState::RunUnlocked(const std::function<void()>& work) const {
  if (unlocker_ && sqlite3_get_autocommit(db_) != 0) {
    unlocker_(work);
  } else {
    work();
  }
}

// Builds the text CheckSlowHash parses. The 16 random salt bytes are new on each call, so hashing
// the same secret twice gives two different texts.
std::string PlayerState::SlowHash(const std::string& secret) const {
  unsigned char salt[16];
  if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("devserver: no secure random bytes");
  std::string hash;
  RunUnlocked([&] { hash = Pbkdf2(secret, std::string(reinterpret_cast<const char*>(salt), sizeof salt), passwordIterations_); });
  return std::string(kSlowPrefix) + std::to_string(passwordIterations_) + "$" + Hex(salt, sizeof salt) + "$" + hash;
}

PlayerState::~PlayerState() { sqlite3_close(db_); }

void PlayerState::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // SQLite allocates the message, so it is copied first and then released with sqlite3_free
    // before the throw.
    std::string why = error != nullptr ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("devserver SQL: " + why);
  }
}

// Makes a guest player with a random login id, password and access token. The returned row is the
// only place where the password and token appear in plain form; the caller must pass them on from
// there, as they cannot be read back later.
PlayerRow PlayerState::CreatePlayer(const NewPlayer& start) {
  PlayerRow row;
  row.userId = "G" + RandomHex(8);
  row.localPassword = RandomHex(16);
  row.accessToken = RandomHex(16);
  row.createdAt = Now();
  row.freeHeadphone = start.freeHeadphone;
  row.lastHeadphoneCharge = row.createdAt;
  row.maxCardInvenCount = start.maxCardInvenCount;
  // This salt serves the token hashes and the older password form. SlowHash does not use it.
  const std::string salt = RandomHex(8);
  Statement stmt = Prepare(db_,
                           "INSERT INTO player (user_id, salt, password_hash, token_hash, token_expires_at, created_at,"
                           " free_headphone, last_charge, max_card_inven) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  BindText(stmt.get(), 1, row.userId);
  BindText(stmt.get(), 2, salt);
  BindText(stmt.get(), 3, SlowHash(row.localPassword));
  BindText(stmt.get(), 4, Hash(salt, row.accessToken));
  sqlite3_bind_int64(stmt.get(), 5, row.createdAt + kTokenLifetimeMs);
  sqlite3_bind_int64(stmt.get(), 6, row.createdAt);
  sqlite3_bind_int(stmt.get(), 7, row.freeHeadphone);
  sqlite3_bind_int64(stmt.get(), 8, row.lastHeadphoneCharge);
  sqlite3_bind_int(stmt.get(), 9, row.maxCardInvenCount);
  StepDone(db_, stmt.get());
  // The row id belongs to the latest insert on this connection, so it must be read before anything
  // else inserts.
  row.objectId = sqlite3_last_insert_rowid(db_);
  return row;
}

std::optional<PlayerRow> PlayerState::Find(int64_t objectId) const {
  Statement stmt = Prepare(db_, (std::string("SELECT ") + kRowColumns + " FROM player WHERE object_id = ?").c_str());
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return ReadRow(stmt.get());
}

// Returns the player only if the password matches, whichever of the two hash forms is stored.
// Despite being const it can write: a match on the older form replaces the stored hash.
std::optional<PlayerRow> PlayerState::FindByCredential(const std::string& userId,
                                                       const std::string& localPassword) const {
  Statement stmt = Prepare(
      db_, (std::string("SELECT ") + kRowColumns + ", salt, password_hash FROM player WHERE user_id = ?").c_str());
  BindText(stmt.get(), 1, userId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  // Columns 12 and 13 are the two appended after kRowColumns. They and the row are copied out now
  // because the statement is released before the hashing.
  const std::string salt = ColumnText(stmt.get(), 12);
  const std::string stored = ColumnText(stmt.get(), 13);
  PlayerRow row = ReadRow(stmt.get());
  // Ends the read before other commands may run, so no open statement holds a read on the database
  // during the hashing.
  stmt.reset();
  if (stored.rfind(kSlowPrefix, 0) == 0) {
    bool matches = false;
    RunUnlocked([&] { matches = CheckSlowHash(stored, localPassword); });
    if (!matches) return std::nullopt;
    // Other commands may have run while the hash was checked: the row is read
    // again, and a credential changed meanwhile no longer counts.
    Statement again = Prepare(
        db_, (std::string("SELECT ") + kRowColumns + ", salt, password_hash FROM player WHERE object_id = ?").c_str());
    sqlite3_bind_int64(again.get(), 1, row.objectId);
    // Comparing the full stored text is enough to notice a change, even to the same password,
    // because each SlowHash call uses a fresh salt. A player deleted meanwhile is also refused
    // here.
    if (sqlite3_step(again.get()) != SQLITE_ROW || ColumnText(again.get(), 13) != stored) return std::nullopt;
    return ReadRow(again.get());
  }
  // The older form: checked once that way, then rewritten as the slow hash.
  if (!SameHash(Hash(salt, localPassword), stored)) return std::nullopt;
  Statement update = Prepare(db_, "UPDATE player SET password_hash = ? WHERE object_id = ?");
  BindText(update.get(), 1, SlowHash(localPassword));
  sqlite3_bind_int64(update.get(), 2, row.objectId);
  StepDone(db_, update.get());
  return row;
}

// Separates a wrong credential from an unknown login id. The row is handed out only on Ok;
// otherwise *out is left as it was, and out may be null if the caller needs just the verdict.
CredentialCheck PlayerState::CheckLogin(const std::string& userId, const std::string& credential,
                                       std::optional<PlayerRow>* out) const {
  if (auto row = FindByCredential(userId, credential)) {
    if (out != nullptr) *out = std::move(row);
    return CredentialCheck::Ok;
  }
  if (FindByUserId(userId)) return CredentialCheck::WrongCredential;
  // The same hashing work as for a known login id.
  (void)SlowHash(credential);
  return CredentialCheck::UnknownUser;
}

// Goes from the object id to the login id and then through FindByCredential, so it shares the
// upgrade of older hashes. An unknown player gives false.
bool PlayerState::CheckCredential(int64_t objectId, const std::string& credential) const {
  const auto row = Find(objectId);
  return row && FindByCredential(row->userId, credential).has_value();
}

std::optional<PlayerRow> PlayerState::FindByUserId(const std::string& userId) const {
  Statement stmt = Prepare(db_, (std::string("SELECT ") + kRowColumns + " FROM player WHERE user_id = ?").c_str());
  BindText(stmt.get(), 1, userId);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return ReadRow(stmt.get());
}

// Replaces provider, login id and password hash in one statement, so they never disagree. The salt
// column is left alone on purpose: the token hashes depend on it, and tokens already issued stay
// valid. A login id held by another player breaks the UNIQUE rule and the update does not take
// place.
void PlayerState::ChangeCredential(int64_t objectId, int32_t provider, const std::string& userId,
                                   const std::string& credential) {
  Statement stmt = Prepare(db_, "UPDATE player SET provider = ?, user_id = ?, password_hash = ? WHERE object_id = ?");
  sqlite3_bind_int(stmt.get(), 1, provider);
  BindText(stmt.get(), 2, userId);
  BindText(stmt.get(), 3, SlowHash(credential));
  sqlite3_bind_int64(stmt.get(), 4, objectId);
  StepDone(db_, stmt.get());
}

// The condition on signup_granted makes the test and the set a single step: the first call for a
// player changes one row and returns true, later calls change none and return false. An unknown
// player also gives false.
bool PlayerState::MarkSignUpGranted(int64_t objectId) {
  Statement stmt = Prepare(db_, "UPDATE player SET signup_granted = 1 WHERE object_id = ? AND signup_granted = 0");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  StepDone(db_, stmt.get());
  return sqlite3_changes(db_) > 0;
}

// Lists the tables whose rows DeletePlayer removes, each with the column that holds the player's
// object id. A new table with rows per player has to be added here, or its rows outlive the
// player.
const std::vector<PlayerState::OwnedTable>& PlayerState::OwnedTables() {
  static const std::vector<OwnedTable> kOwned = {
      {"record", "object_id"},           {"wallet", "owner"},
      {"favorite", "owner"},             {"card", "owner"},
      {"card_grant", "owner"},           {"card_book", "owner"},
      {"mail", "object_id"},             {"play_session", "object_id"},
      {"play", "object_id"},             {"player_look", "object_id"},
      {"fail_report", "owner"},          {"held_item", "owner"},
      {"attendance_day", "owner"},       {"attendance_count", "owner"},
      {"attendance_grant", "owner"},     {"attendance_login", "owner"},
      {"comeback_attendance", "owner"},  {"collect_event_state", "owner"},
      {"collect_event_opening", "owner"}, {"league_player", "object_id"},
      {"league_member", "object_id"},    {"league_claim", "object_id"},
      {"league_gift", "sender"},         {"seed_rival", "object_id"},
      {"mission_instance", "object_id"}, {"nova_day", "object_id"},
      {"profile_owned", "object_id"},    {"profile_worn", "object_id"},
      {"store_purchase", "owner"},       {"store_ticket", "owner"},
      {"store_point_claim", "owner"},    {"point_reward_point", "owner"},
      {"point_reward_choice", "owner"},  {"play_grant", "owner"},
      {"challenge", "owner"},            {"sns_binding", "object_id"},
      {"sns_disconnect", "object_id"},   {"player", "object_id"}};
  return kOwned;
}

// Removes the player's rows from the listed tables in one transaction, so a failure part way
// leaves everything as it was. SQLite does not nest BEGIN, so the caller must not have a
// transaction open.
void PlayerState::DeletePlayer(int64_t objectId) {
  Exec("BEGIN IMMEDIATE");
  try {
    for (const auto& [table, column] : OwnedTables()) {
      Statement exists = Prepare(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
      BindText(exists.get(), 1, table);
      // A listed table may not exist in this database; preparing a DELETE on it would fail and
      // undo the whole deletion, so it is passed over.
      if (sqlite3_step(exists.get()) != SQLITE_ROW) continue;
      // Both names come from the list above, never from outside.
      Statement stmt = Prepare(db_, (std::string("DELETE FROM ") + table + " WHERE " + column + " = ?").c_str());
      sqlite3_bind_int64(stmt.get(), 1, objectId);
      StepDone(db_, stmt.get());
    }
    Exec("COMMIT");
  } catch (...) {
    Exec("ROLLBACK");
    throw;
  }
}

// Players whose account has not been made are ignored, even if a nickname was set for them. The
// table does not force nicknames to be unique, so with several matches the first row SQLite yields
// is returned.
std::optional<PlayerRow> PlayerState::FindByNickname(const std::string& nickname) const {
  Statement stmt =
      Prepare(db_, (std::string("SELECT ") + kRowColumns + " FROM player WHERE nickname = ? AND account_made = 1").c_str());
  BindText(stmt.get(), 1, nickname);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return ReadRow(stmt.get());
}

// Name, language and the account_made flag change together, so FindByNickname cannot see the
// account before its name is in place.
void PlayerState::MakeAccount(int64_t objectId, const std::string& nickname, int32_t language) {
  Statement stmt = Prepare(db_, "UPDATE player SET nickname = ?, language = ?, account_made = 1 WHERE object_id = ?");
  BindText(stmt.get(), 1, nickname);
  sqlite3_bind_int(stmt.get(), 2, language);
  sqlite3_bind_int64(stmt.get(), 3, objectId);
  StepDone(db_, stmt.get());
}

void PlayerState::SetTutorialStep(int64_t objectId, int32_t step) {
  Statement stmt = Prepare(db_, "UPDATE player SET tutorial_step = ? WHERE object_id = ?");
  sqlite3_bind_int(stmt.get(), 1, step);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
}

// The count and the time it was last charged are written together, so a reader never pairs a new
// count with an old time.
void PlayerState::SetHeadphones(int64_t objectId, int32_t freeHeadphone, int64_t lastHeadphoneCharge) {
  Statement stmt = Prepare(db_, "UPDATE player SET free_headphone = ?, last_charge = ? WHERE object_id = ?");
  sqlite3_bind_int(stmt.get(), 1, freeHeadphone);
  sqlite3_bind_int64(stmt.get(), 2, lastHeadphoneCharge);
  sqlite3_bind_int64(stmt.get(), 3, objectId);
  StepDone(db_, stmt.get());
}

void PlayerState::SetAgreedAt(int64_t objectId, int64_t agreedAt) {
  Statement stmt = Prepare(db_, "UPDATE player SET agreed_at = ? WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, agreedAt);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
}

// Stores a password in the older form, a quick hash with the row's own salt. The next successful
// FindByCredential turns it into the slow form. Does nothing for an unknown player.
void PlayerState::SetLegacyPasswordHash(int64_t objectId, const std::string& localPassword) {
  auto s = ReadSecrets(db_, objectId);
  if (!s) return;
  Statement stmt = Prepare(db_, "UPDATE player SET password_hash = ? WHERE object_id = ?");
  BindText(stmt.get(), 1, Hash(s->salt, localPassword));
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
}

// Returns the stored text in whichever form it has, or an empty string for an unknown player.
std::string PlayerState::PasswordHashText(int64_t objectId) const {
  auto s = ReadSecrets(db_, objectId);
  return s ? s->passwordHash : std::string();
}

TokenCheck PlayerState::CheckAccessToken(int64_t objectId, const std::string& token) const {
  auto s = ReadSecrets(db_, objectId);
  if (!s || token.empty() || !SameHash(Hash(s->salt, token), s->tokenHash)) return TokenCheck::Unknown;
  // Expiry is looked at only once the token has matched, so a wrong token is Unknown and never
  // Expired. The limit itself counts as expired: with an expiry of 5000, a token is Ok at 4999 and
  // Expired at 5000.
  return Now() >= s->tokenExpiresAt ? TokenCheck::Expired : TokenCheck::Ok;
}

// Checks the waiting token without making it current and without an expiry test, since the
// lifetime starts only in ApplyNextAccessToken.
bool PlayerState::CheckNextAccessToken(int64_t objectId, const std::string& token) const {
  auto s = ReadSecrets(db_, objectId);
  return s && !token.empty() && SameHash(Hash(s->salt, token), s->nextTokenHash);
}

std::optional<int64_t> PlayerState::FindByNextAccessToken(const std::string& token) const {
  if (token.empty()) return std::nullopt;
  // Each row has its own salt, so the token's hash cannot be looked up directly. It has to be
  // computed again for each player with a waiting token, and the cost grows with their number.
  Statement stmt = Prepare(db_, "SELECT object_id, salt, next_token_hash FROM player WHERE next_token_hash <> ''");
  std::optional<int64_t> found;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW)
    if (SameHash(Hash(ColumnText(stmt.get(), 1), token), ColumnText(stmt.get(), 2)))
      found = sqlite3_column_int64(stmt.get(), 0);
  return found;
}

// The plain token exists only in the return value, as the table receives its hash. A token issued
// earlier but not yet applied is replaced and stops matching.
std::string PlayerState::IssueNextAccessToken(int64_t objectId) {
  std::string token = RandomHex(16);
  SetNextAccessToken(objectId, token);
  return token;
}

void PlayerState::SetNextAccessToken(int64_t objectId, const std::string& token) {
  auto s = ReadSecrets(db_, objectId);
  if (!s) return;
  Statement stmt = Prepare(db_, "UPDATE player SET next_token_hash = ? WHERE object_id = ?");
  // Must use the salt from the row, because ApplyNextAccessToken later copies this hash into
  // token_hash unchanged and CheckAccessToken hashes with that same salt.
  BindText(stmt.get(), 1, Hash(s->salt, token));
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
}

// SQL reads the right-hand sides from the row as it was, so token_hash gets the waiting hash
// although the same statement clears it. The condition keeps a second call from overwriting the
// current hash with ''; that call returns false. After a switch the previous token is Unknown.
bool PlayerState::ApplyNextAccessToken(int64_t objectId) {
  Statement stmt = Prepare(db_,
                           "UPDATE player SET token_hash = next_token_hash, next_token_hash = '', token_expires_at = ?"
                           " WHERE object_id = ? AND next_token_hash <> ''");
  sqlite3_bind_int64(stmt.get(), 1, Now() + kTokenLifetimeMs);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
  return sqlite3_changes(db_) > 0;
}

// Leaves the hash in place, so the token still matches and is reported as Expired, not Unknown.
void PlayerState::ExpireAccessToken(int64_t objectId) {
  Statement stmt = Prepare(db_, "UPDATE player SET token_expires_at = 0 WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  StepDone(db_, stmt.get());
}

void PlayerState::SetLanguage(int64_t objectId, int32_t language) {
  Statement stmt = Prepare(db_, "UPDATE player SET language = ? WHERE object_id = ?");
  sqlite3_bind_int(stmt.get(), 1, language);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
}

// Does not touch account_made, so a name set here alone does not make the player visible to
// FindByNickname.
void PlayerState::SetNickname(int64_t objectId, const std::string& nickname) {
  Statement stmt = Prepare(db_, "UPDATE player SET nickname = ? WHERE object_id = ?");
  BindText(stmt.get(), 1, nickname);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  StepDone(db_, stmt.get());
}

std::vector<RecordRow> PlayerState::Records(int64_t objectId) const {
  Statement stmt =
      Prepare(db_, "SELECT music_id, highscore, updated_at FROM record WHERE object_id = ? ORDER BY music_id");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  std::vector<RecordRow> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW)
    out.push_back({sqlite3_column_int(stmt.get(), 0), sqlite3_column_int(stmt.get(), 1),
                   sqlite3_column_int64(stmt.get(), 2)});
  return out;
}

// The key is player and song together, so a second record for the same song replaces the first.
// Scores are not compared: putting 700 over a stored 900 leaves 700.
void PlayerState::PutRecord(int64_t objectId, const RecordRow& record) {
  Statement stmt = Prepare(db_,
                           "INSERT OR REPLACE INTO record (object_id, music_id, highscore, updated_at)"
                           " VALUES (?, ?, ?, ?)");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int(stmt.get(), 2, record.musicId);
  sqlite3_bind_int(stmt.get(), 3, record.highscore);
  sqlite3_bind_int64(stmt.get(), 4, record.updatedAt);
  StepDone(db_, stmt.get());
}

}  // namespace gn::devserver
