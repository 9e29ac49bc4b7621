/*
 * Answers the command that turns a reward key into mails for the calling player. Each call reads
 * the key table anew from the content's file, looks up the lowered key, records the claim and
 * writes a mail for each valid grant. All of this happens inside one SQLite transaction, so a
 * failure at any step also undoes the steps before it. The claim row's primary key is what limits
 * a reward to once per account.
 */
#include "devserver/url_reward_commands.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/cdn.h"
#include "devserver/command_table.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"

namespace gn::devserver {
namespace {

constexpr int32_t kAlreadyTaken = -6009;
constexpr int32_t kNoSuchKey = -6006;
// Longest key accepted: 253 characters pass, 254 are answered like an unknown key.
constexpr size_t kMaxHost = 253;

// Runs on each claim through SyncKeys, hence IF NOT EXISTS. The pair (object_id, key) as primary
// key lets two players claim the same key but gives one player a single row for it.
void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS url_reward_key (key TEXT PRIMARY KEY, row TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS url_reward_claim (object_id INTEGER NOT NULL, key TEXT NOT NULL,"
            " claimed_at INTEGER NOT NULL, PRIMARY KEY (object_id, key))");
}

// Keys are host names, which do not tell case apart.
std::string Lower(std::string text) {
  // std::tolower is undefined for negative values, which a plain char above 127 can have, so the
  // character goes through unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsHostName(const std::string& key) {
  if (key.empty() || key.size() > kMaxHost) return false;
  for (const char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  return true;
}

// Replaces the kept keys by those of the content's file, when there is one:
// a key taken out of the file no longer grants. The claims stay.
void SyncKeys(const CommandCall& call) {
  // The tables are made before the early returns, because the caller queries them even when there
  // is no content folder. Without a folder or a file the rows of the last reading stay in use.
  sqlite3* db = call.state.db();
  Schema(db);
  if (call.content == nullptr || call.content->ContentFolder().empty()) return;
  std::ifstream in(std::filesystem::path(call.content->ContentFolder()) / "server" / "url_rewards.json");
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  // Checked before the DELETE below; the exception makes the caller roll back.
  if (doc.HasParseError() || !doc.IsArray())
    throw CommandError(kCodeExcept, "server/url_rewards.json is not a JSON array");
  sql::Exec(db, "DELETE FROM url_reward_key");
  for (const auto& row : doc.GetArray()) {
    // A row that is no object, or whose key is missing or no host name, is skipped without failing
    // the rest.
    if (!row.IsObject()) continue;
    const auto key = row.FindMember("key");
    if (key == row.MemberEnd() || !key->value.IsString() || !IsHostName(key->value.GetString())) continue;
    JsonText j;
    // The whole row is stored as compact JSON, which TakeUrlSchemeReward parses again when the key
    // is claimed.
    row.Accept(j.w());
    const std::string compact = j.Text(), name = Lower(key->value.GetString());
    // Keys that differ in case alone share one lowered name, so the later row in the file replaces
    // the earlier.
    auto put = sql::Prepare(db, "INSERT OR REPLACE INTO url_reward_key (key, row) VALUES (?, ?)");
    sqlite3_bind_text(put.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(put.get(), 2, compact.c_str(), -1, SQLITE_TRANSIENT);
    sql::StepDone(db, put.get());
  }
}

std::string TextOf(const rapidjson::Value& row, const char* key) {
  const auto it = row.FindMember(key);
  return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

// [user prefix, key]: the key's reward as mails of the player, once. An
// unknown key answers -6006, a second claim -6009; neither changes anything.
CommandAnswer TakeUrlSchemeReward(const CommandCall& call) {
  // The user prefix takes two places, object id and access token, so the key is at index 2.
  call.ExpectCount(3);
  const PlayerRow user = call.User();
  const std::string key = Lower(call.Text(2));
  sqlite3* db = call.state.db();
  // IMMEDIATE takes the write lock at once, so no other connection can write between the lookup
  // and the claim.
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    SyncKeys(call);
    std::optional<std::string> text;
    // A malformed key skips the query and ends in the same -6006 as a missing one.
    if (IsHostName(key)) {
      auto read = sql::Prepare(db, "SELECT row FROM url_reward_key WHERE key = ?");
      sqlite3_bind_text(read.get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // The text is copied because SQLite's column pointer does not outlive the statement, which
      // ends with this block.
      if (sqlite3_step(read.get()) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
    }
    if (!text) throw CommandError(kNoSuchKey, "no such reward key");
    // For a repeated claim OR IGNORE inserts nothing instead of failing; the change count then
    // reads 0 and gives -6009. It has to be read before the next write, which would replace it.
    auto claim = sql::Prepare(db, "INSERT OR IGNORE INTO url_reward_claim (object_id, key, claimed_at) VALUES (?, ?, ?)");
    sqlite3_bind_int64(claim.get(), 1, user.objectId);
    sqlite3_bind_text(claim.get(), 2, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(claim.get(), 3, call.state.Now());
    sql::StepDone(db, claim.get());
    if (sqlite3_changes(db) != 1) throw CommandError(kAlreadyTaken, "the key's reward was taken");
    rapidjson::Document row;
    row.Parse(text->c_str());
    const std::string subject = TextOf(row, "subject"), description = TextOf(row, "description");
    const auto rewards = row.FindMember("rewards");
    if (rewards != row.MemberEnd() && rewards->value.IsArray())
      for (const auto& grant : rewards->value.GetArray()) {
        if (!grant.IsObject()) continue;
        const auto item = grant.FindMember("item"), quantity = grant.FindMember("quantity");
        // Quantity must be a positive integer: 5 passes, while 0, -1 and 5.0 drop this grant and
        // leave the others.
        if (item == grant.MemberEnd() || !item->value.IsInt() || quantity == grant.MemberEnd() ||
            !quantity->value.IsInt() || quantity->value.GetInt() <= 0)
          continue;
        auto mail = sql::Prepare(db,
                                 "INSERT INTO mail (object_id, provide_item, quantity, type, subject, description,"
                                 " is_limited, expired_at) VALUES (?, ?, ?, 2, ?, ?, 0, 0)");
        sqlite3_bind_int64(mail.get(), 1, user.objectId);
        sqlite3_bind_int(mail.get(), 2, item->value.GetInt());
        sqlite3_bind_int(mail.get(), 3, quantity->value.GetInt());
        sqlite3_bind_text(mail.get(), 4, subject.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(mail.get(), 5, description.c_str(), -1, SQLITE_TRANSIENT);
        sql::StepDone(db, mail.get());
      }
    sql::Exec(db, "COMMIT");
  } catch (...) {
    // Undoes the key reload as well as the claim and mails, then passes on the same exception with
    // its code.
    sql::Exec(db, "ROLLBACK");
    throw;
  }
  return CommandAnswer{};
}

}  // namespace

void AddUrlRewardCommands(CommandTable& table) {
  table.Add("KelmaCmd", "takeURLSchemeReward", TakeUrlSchemeReward);
}

}  // namespace gn::devserver
