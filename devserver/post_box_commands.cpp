/*
 * Keeps notices, news, update notices and welcome-mail templates in SQLite and answers the post
 * box commands from those tables. LoadServerContent has to run before the commands, since it
 * creates the tables they read. Listing the mails first copies missing templates into the player's
 * own mail rows; a take then reads the open rows again, moves their state on and applies their
 * contents through GrantModule, all in one transaction. A taken or deleted mail keeps its row and
 * changes its state, which is what stops a welcome mail from being delivered twice. Content rows
 * are stored as JSON text, so answers are put together by joining that text.
 */
#include "devserver/post_box_commands.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/command_table.h"
#include "devserver/grant_module.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/point_reward_commands.h"
#include "devserver/request_json.h"
#include "devserver/sql.h"

namespace gn::devserver {

namespace {

// Answers a single take or a delete that finds no matching row; absent, already taken and another
// player's mail all look the same to the client.
constexpr int32_t kMailGone = -6006;
constexpr int32_t kCardRoomExceeded = -7010, kSelectTicketsExceeded = -5106;
constexpr int64_t kSelectTicketCap = 999;
constexpr int64_t kSelectArtistKind = 32, kSelectGroupKind = 33;
// The values of mail.state. The schema's default and the queries below write the open state as a
// literal 0, so renumbering these means changing the SQL too. A mail awaiting its card becomes
// taken once the card is chosen.
constexpr int32_t kStateOpen = 0, kStateTaken = 1, kStateDeleted = 2, kStateAwaitingCard = 3;
constexpr int64_t kSelectCardKind = 16;
constexpr int64_t kLimitedCardSelectKind = 62;
// Turns a template's expireHours into the milliseconds that createdAt and expired_at are counted
// in.
constexpr int64_t kHourMs = 3'600'000;

void Schema(sqlite3* db) {
  // UNIQUE (object_id, welcome_code) is what lets delivery run again without doubling a mail.
  // SQLite treats NULLs as distinct there, so a player can hold many mails that have no welcome
  // code. AUTOINCREMENT keeps ids from being reused, so an old id held by a client cannot come to
  // name a newer mail. Upsert fills the three (key, end_at, row) tables by position, so their
  // column order matters.
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS server_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS server_notice (code INTEGER PRIMARY KEY, end_at INTEGER, row TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS news (object_id INTEGER PRIMARY KEY, end_at INTEGER, row TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS update_notice (code INTEGER PRIMARY KEY, end_at INTEGER, row TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS welcome_mail (code INTEGER PRIMARY KEY, row TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS mail ("
            " mail_id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " object_id INTEGER NOT NULL,"
            " welcome_code INTEGER,"
            " provide_item INTEGER, quantity INTEGER, sender TEXT,"
            " type INTEGER NOT NULL, subject TEXT NOT NULL, description TEXT NOT NULL,"
            " provide_item_sub TEXT NOT NULL DEFAULT '', is_limited INTEGER NOT NULL, expired_at INTEGER NOT NULL,"
            " state INTEGER NOT NULL DEFAULT 0,"
            " UNIQUE (object_id, welcome_code))");
}

// Drops whitespace but keeps the order of members. The notices are compared in this form, so
// reindenting the file changes nothing, while reordering its members counts as a change.
std::string Compact(const rapidjson::Value& v) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  v.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

// An absent member and a null both give nullopt, but a value of the wrong type throws: 5 is
// accepted, "5" and 5.0 are not. The row must be a JSON object, which ReadRows checks for the
// content files.
std::optional<int64_t> OptionalInt(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || it->value.IsNull()) return std::nullopt;
  if (!it->value.IsInt64()) throw std::runtime_error(std::string("\"") + key + "\" is no integer");
  return it->value.GetInt64();
}

// For the key columns, where a row without a value could not be stored or found again.
int64_t RequiredInt(const rapidjson::Value& row, const char* key) {
  auto v = OptionalInt(row, key);
  if (!v) throw std::runtime_error(std::string("a row lacks \"") + key + "\"");
  return *v;
}

// A key that was never written reads as an empty string. On a first load this differs even from
// the text "[]", so an empty notices file still counts as new content.
std::string Meta(sqlite3* db, const char* key) {
  auto stmt = sql::Prepare(db, "SELECT value FROM server_meta WHERE key = ?");
  sqlite3_bind_text(stmt.get(), 1, key, -1, SQLITE_TRANSIENT);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return {};
  return reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
}

void SetMeta(sqlite3* db, const char* key, const std::string& value) {
  auto stmt = sql::Prepare(db, "INSERT INTO server_meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  sqlite3_bind_text(stmt.get(), 1, key, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt.get(), 2, value.c_str(), -1, SQLITE_TRANSIENT);
  sql::StepDone(db, stmt.get());
}

// Gives 0 until notices have been loaded once. Each change then moves it on by n % 32767 + 1: 0
// becomes 1, 32766 becomes 32767, and 32767 wraps to 1, so 0 keeps meaning that nothing was
// loaded.
int32_t NoticeVersion(sqlite3* db) {
  const std::string text = Meta(db, "notice_version");
  return text.empty() ? 0 : std::stoi(text);
}

// Reads a file that holds a JSON array of objects; none when it is missing.
std::optional<rapidjson::Document> ReadRows(const std::filesystem::path& path) {
  // A missing file differs from an empty array: on nullopt the callers leave their table as it is,
  // whereas "[]" empties the notices or update notices.
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  if (!ParseRequestJson(text.str(), doc) || !doc.IsArray())
    throw std::runtime_error(path.string() + ": not a JSON array");
  // Checked here because the later FindMember calls need an object.
  for (const auto& row : doc.GetArray())
    if (!row.IsObject()) throw std::runtime_error(path.string() + ": a row is no object");
  return doc;
}

// Upserts the rows by their key into a table (key, end_at, row).
void Upsert(sqlite3* db, const char* table, const char* keyName, const rapidjson::Document& rows,
            const std::filesystem::path& path) {
  // A table name cannot be bound as a parameter, so it is joined into the text; the callers pass
  // literals. When a key occurs twice in a file, the later row wins.
  const std::string text = std::string("INSERT INTO ") + table +
                           " VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET end_at = excluded.end_at, row = excluded.row";
  for (const auto& row : rows.GetArray()) {
    try {
      auto stmt = sql::Prepare(db, text.c_str());
      sqlite3_bind_int64(stmt.get(), 1, RequiredInt(row, keyName));
      // A row without endAt is stored with NULL, which CurrentRows reads as having no end.
      if (auto end = OptionalInt(row, "endAt")) sqlite3_bind_int64(stmt.get(), 2, *end);
      else sqlite3_bind_null(stmt.get(), 2);
      const std::string compact = Compact(row);
      sqlite3_bind_text(stmt.get(), 3, compact.c_str(), -1, SQLITE_TRANSIENT);
      sql::StepDone(db, stmt.get());
    } catch (const std::runtime_error& e) {
      // Adds the file's path, as the helpers' messages name just the member that is wrong.
      throw std::runtime_error(path.string() + ": " + e.what());
    }
  }
}

// The rows of a table whose window has not ended, in key order, as a JSON array.
std::string CurrentRows(sqlite3* db, const char* table, int64_t now) {
  // The end is inclusive: a row with end_at 1000 is still given at now = 1000 and dropped at 1001.
  const std::string text = std::string("SELECT row FROM ") + table + " WHERE end_at IS NULL OR end_at >= ? ORDER BY 1";
  auto stmt = sql::Prepare(db, text.c_str());
  sqlite3_bind_int64(stmt.get(), 1, now);
  std::string out = "[";
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    // A length above 1 means a row already follows the opening bracket, so a comma is due. The
    // rows were stored as JSON and go in unchanged; with no rows the result is "[]".
    if (out.size() > 1) out += ",";
    out += reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  }
  return out + "]";
}

// Gives the player every welcome mail it has not had yet; a limited one
// expires its hours after the player's creation.
void DeliverWelcomeMails(sqlite3* db, const PlayerRow& player) {
  // One transaction for the whole set: a commit per template would sync the
  // journal once for each of them at every opening of the mail box.
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    auto templates = sql::Prepare(db, "SELECT code, row FROM welcome_mail ORDER BY code");
    // OR IGNORE skips a template the player already has a row for, whatever that row's state, so a
    // taken or deleted welcome mail does not come back.
    auto insert = sql::Prepare(db,
                               "INSERT OR IGNORE INTO mail (object_id, welcome_code, provide_item, quantity, sender, type,"
                               " subject, description, provide_item_sub, is_limited, expired_at)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    while (sqlite3_step(templates.get()) == SQLITE_ROW) {
      rapidjson::Document row;
      if (!ParseRequestJson(reinterpret_cast<const char*>(sqlite3_column_text(templates.get(), 1)), row)) continue;
      auto text = [&](const char* key) -> std::string {
        auto it = row.FindMember(key);
        return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
      };
      sqlite3_stmt* s = insert.get();
      sqlite3_reset(s);
      // sqlite3_reset keeps the old bindings. Without this call a template lacking an item,
      // quantity or sender would inherit the previous template's value instead of NULL.
      sqlite3_clear_bindings(s);
      sqlite3_bind_int64(s, 1, player.objectId);
      sqlite3_bind_int64(s, 2, sqlite3_column_int64(templates.get(), 0));
      // Without an item or a quantity the column stays NULL: the mail is listed with null there,
      // and Take passes over it.
      if (auto item = OptionalInt(row, "provideItem")) sqlite3_bind_int64(s, 3, *item);
      if (auto quantity = OptionalInt(row, "quantity")) sqlite3_bind_int64(s, 4, *quantity);
      auto sender = row.FindMember("sender");
      if (sender != row.MemberEnd() && sender->value.IsString())
        sqlite3_bind_text(s, 5, sender->value.GetString(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(s, 6, OptionalInt(row, "type").value_or(1));
      const std::string subject = text("subject"), description = text("description"), sub = text("provideItemSub");
      sqlite3_bind_text(s, 7, subject.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 8, description.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 9, sub.c_str(), -1, SQLITE_TRANSIENT);
      // The presence of expireHours makes the mail limited. With 24 hours it expires at createdAt
      // + 86,400,000. The time runs from the player's creation and not from delivery, so an older
      // player can receive a row that has already expired and is never listed.
      const auto hours = OptionalInt(row, "expireHours");
      sqlite3_bind_int(s, 10, hours ? 1 : 0);
      sqlite3_bind_int64(s, 11, hours ? player.createdAt + *hours * kHourMs : 0);
      sql::StepDone(db, s);
    }
    sql::Exec(db, "COMMIT");
  } catch (...) {
    // Drops the mails inserted so far, so a failing template leaves the player with none of this
    // round; the next listing tries again.
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

// WriteMail and Take read these columns by index, 0 to 9, so a new column belongs at the end
// unless both are changed.
constexpr const char* kMailColumns =
    "mail_id, provide_item, quantity, sender, type, subject, description, provide_item_sub, is_limited, expired_at";

// Expects a statement standing on a row of kMailColumns. Item, quantity and sender may be NULL and
// are tested first, since building a string from a null pointer is undefined; the other text
// columns are NOT NULL. The status can be a fixed 0 because the rows come from ForOpenMails.
void WriteMail(JsonText& j, sqlite3_stmt* s) {
  auto& w = j.w();
  auto textAt = [&](int column) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, column))); };
  w.StartObject();
  j.Key("objectID");
  w.Int64(sqlite3_column_int64(s, 0));
  for (auto [key, column] : {std::pair{"provideItem", 1}, std::pair{"quantity", 2}}) {
    j.Key(key);
    if (sqlite3_column_type(s, column) == SQLITE_NULL) w.Null();
    else w.Int64(sqlite3_column_int64(s, column));
  }
  j.Key("sender");
  if (sqlite3_column_type(s, 3) == SQLITE_NULL) w.Null();
  else j.String(textAt(3));
  j.Key("type");
  w.Int(sqlite3_column_int(s, 4));
  j.Key("subject");
  j.String(textAt(5));
  j.Key("description");
  j.String(textAt(6));
  j.Key("status");
  w.Int(0);
  j.Key("expiredAt");
  w.Int64(sqlite3_column_int64(s, 9));
  j.Key("provideItemSub");
  j.String(textAt(7));
  j.Key("isLimited");
  w.Bool(sqlite3_column_int(s, 8) != 0);
  w.EndObject();
}

// The open mails of the player that have not expired, highest id first; with
// `onlyId`, that mail alone.
template <class F>
void ForOpenMails(sqlite3* db, int64_t player, int64_t now, std::optional<int64_t> onlyId, F&& f) {
  // An unlimited mail stores expired_at 0, so is_limited has to be tested beside the time. A
  // limited mail is already gone at the very millisecond it expires. Matching object_id makes
  // another player's mail id find nothing.
  const std::string text = std::string("SELECT ") + kMailColumns +
                           " FROM mail WHERE object_id = ? AND state = 0 AND (is_limited = 0 OR expired_at > ?)" +
                           (onlyId ? " AND mail_id = ?" : "") + " ORDER BY mail_id DESC";
  auto stmt = sql::Prepare(db, text.c_str());
  sqlite3_bind_int64(stmt.get(), 1, player);
  sqlite3_bind_int64(stmt.get(), 2, now);
  // The third placeholder exists just when onlyId is given, so this condition must match the one
  // that built the text.
  if (onlyId) sqlite3_bind_int64(stmt.get(), 3, *onlyId);
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) f(stmt.get());
}

int64_t OwnedCards(sqlite3* db, int64_t owner) {
  auto stmt = sql::Prepare(db, "SELECT COUNT(*) FROM card WHERE owner = ?");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

// Checks neither owner nor present state; the id has to come from ForOpenMails within the same
// transaction, as it does in Take.
void SetMailState(sqlite3* db, int64_t mailId, int32_t state) {
  auto stmt = sql::Prepare(db, "UPDATE mail SET state = ? WHERE mail_id = ?");
  sqlite3_bind_int(stmt.get(), 1, state);
  sqlite3_bind_int64(stmt.get(), 2, mailId);
  sql::StepDone(db, stmt.get());
}

// The record of a selectable-card ticket taken from a mail: its context
// names the ticket, so that the client holds it until the card is chosen
// (and counts it down again then).
void WriteTicketGrant(JsonText& j, const char* tag, int64_t item, int64_t quantity, int64_t ticket) {
  // The context is an array holding one entry, whose category repeats the item and whose count
  // repeats the quantity. A ticket whose code could not be read is written with code -1.
  auto& w = j.w();
  w.StartObject();
  j.Key("tag");
  j.String(tag);
  j.Key("item");
  w.Int64(item);
  j.Key("quantity");
  w.Int64(quantity);
  j.Key("context");
  w.StartArray();
  w.StartObject();
  j.Key("category");
  w.Int64(item);
  j.Key("code");
  w.Int64(ticket);
  j.Key("count");
  w.Int64(quantity);
  w.EndObject();
  w.EndArray();
  w.EndObject();
}

// The grade index of a selectable artist or group ticket's grade letter, as
// the client keys its held tickets: R 0, S 1, A 2, B 3, anything else 4.
int32_t TicketGrade(const std::string& letter) {
  // The comparison is exact, so a lower-case letter or an empty text falls through to 4.
  if (letter == "R") return 0;
  if (letter == "S") return 1;
  if (letter == "A") return 2;
  if (letter == "B") return 3;
  return 4;
}

// One transaction around a take: every taken mail is marked and its grant
// applied to the player's state through the grant module and answered as
// its record, or nothing changes. A mail holding a selectable-card ticket
// waits for the chosen card (state 3, no longer listed) and its ticket is
// announced with the push "selectCardAvailable". Taking every mail takes
// none when its cards would pass the player's card room (-7010) or its
// selectable artist or group tickets of one grade would pass 999 (-5106).
CommandAnswer Take(const CommandCall& call, CardModule& cards, std::optional<int64_t> onlyId, const char* tag) {
  const PlayerRow player = call.User();
  sqlite3* db = call.state.db();
  // Read once, so every mail of this take is judged against the same instant.
  const int64_t now = call.state.Now();
  struct Mail {
    int64_t id, kind, quantity;
    std::string sub;
    bool isLimited;
  };
  // IMMEDIATE takes the write lock before the mails are read, so no other connection can take or
  // delete one between that read and its marking.
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    // The mails are read first: a card pack that does not fit the inventory
    // writes a mail of its own while the grants are applied.
    std::vector<Mail> mails;
    ForOpenMails(db, player.objectId, now, onlyId, [&](sqlite3_stmt* s) {
      // A mail without an item or quantity has nothing to give. Taken by its id it ends in
      // kMailGone below; when all are taken it simply stays open.
      if (sqlite3_column_type(s, 1) == SQLITE_NULL || sqlite3_column_type(s, 2) == SQLITE_NULL) return;
      mails.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                       reinterpret_cast<const char*>(sqlite3_column_text(s, 7)), sqlite3_column_int(s, 8) != 0});
    });
    if (onlyId && mails.empty()) throw CommandError(kMailGone, "the mail is gone, taken, expired or not the player's");
    // Gives -1 for an empty text, one that does not start with a number, or one out of range: "52"
    // becomes 52, while "" and "A" become -1.
    auto number = [](const std::string& text) -> int64_t {
      try {
        return text.empty() ? -1 : std::stoll(text);
      } catch (const std::exception&) {
        return -1;
      }
    };
    GrantModule grants(cards);
    // These limits are checked up front for the whole set, before any mail is marked. The take of
    // a single mail skips them and goes straight to its grant.
    if (!onlyId) {
      int64_t drawn = 0;
      // Summed by kind and grade, because the maximum applies to each such pair. With 990 held,
      // two mails of 5 make 1000 and are refused, although either one alone would fit.
      std::map<std::pair<int32_t, int32_t>, int64_t> tickets;
      for (const Mail& mail : mails) {
        if (GrantModule::DrawsCards(static_cast<int32_t>(mail.kind))) drawn += mail.quantity;
        if (mail.kind == kSelectArtistKind || mail.kind == kSelectGroupKind)
          tickets[{static_cast<int32_t>(mail.kind), TicketGrade(mail.sub)}] += mail.quantity;
      }
      // Filling the room exactly is allowed: with 95 cards and room for 100, 5 more pass and 6 are
      // refused. The test of drawn lets a player who is already over the room take mails that draw
      // no cards.
      if (drawn > 0 && OwnedCards(db, player.objectId) + drawn > grants.InventoryRoom(player.objectId))
        throw CommandError(kCardRoomExceeded, "the mails' cards do not fit the card room");
      for (const auto& [key, quantity] : tickets)
        if (grants.HeldTickets(player.objectId, key.first, key.second) + quantity > kSelectTicketCap)
          throw CommandError(kSelectTicketsExceeded, "the mails' selectable tickets would pass the held maximum");
    }
    JsonText j;
    j.w().StartArray();
    std::optional<int64_t> ticket;
    bool mailed = false;
    // Declared before the loop because OfferMailCardChoice is handed it to add its push.
    CommandAnswer answer;
    for (const Mail& mail : mails) {
      if (mail.kind == kLimitedCardSelectKind) {
        // A limited card choice (of the point reward its sub names): offered
        // now, the mail waiting for the chosen card; no grant yet.
        if (!OfferMailCardChoice(call, player.objectId, mail.id, number(mail.sub), mail.isLimited, answer))
          throw CommandError(kCodeExcept, "the mail's card choice names no point reward with one");
        SetMailState(db, mail.id, kStateAwaitingCard);
        continue;
      }
      const bool selectCard = mail.kind == kSelectCardKind;
      SetMailState(db, mail.id, selectCard ? kStateAwaitingCard : kStateTaken);
      // The chosen card is granted later, so GrantModule is not called here; the record just tells
      // the client about the ticket.
      if (selectCard) {
        ticket = number(mail.sub);
        WriteTicketGrant(j, tag, mail.kind, mail.quantity, *ticket);
        continue;
      }
      const bool gradedTicket = mail.kind == kSelectArtistKind || mail.kind == kSelectGroupKind;
      // Graded tickets carry a letter in the sub and the other kinds a number, so "S" gives 1 and
      // "52" gives 52. An unreadable or empty sub gives -1, which is passed to Grant as 0.
      const int64_t code = gradedTicket ? TicketGrade(mail.sub) : number(mail.sub);
      GrantModule::Outcome outcome = grants.Grant(player.objectId, tag, static_cast<int32_t>(mail.kind),
                                                  static_cast<int32_t>(mail.quantity),
                                                  code > 0 ? static_cast<int32_t>(code) : 0);
      // Remembers whether some grant overflowed into the post box, so that AddPushes can be told
      // once for the whole take.
      mailed = mailed || outcome.sentToPostBox;
      // Inserted without being parsed, so recentProvide has to be exactly one complete JSON
      // object.
      j.w().RawValue(outcome.recentProvide.c_str(), outcome.recentProvide.size(), rapidjson::kObjectType);
    }
    j.w().EndArray();
    sql::Exec(db, "COMMIT");
    // Filled in after the commit, so a failed commit cannot leave an answer that reports grants.
    answer.resultJson = j.Text();
    GrantModule::AddPushes(answer, mailed);
    // A ticket with code -1 gets its record but no push, since there is no code to announce.
    if (ticket && *ticket >= 0)
      answer.invoke.push_back({"selectCardAvailable", "[{\"itemCode\":16,\"code\":" + std::to_string(*ticket) + "}]"});
    return answer;
  } catch (...) {
    // Undoes the state changes together with the grants, then passes the error on, so a refused
    // mail can be taken again.
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

// The count of 3 includes the player's id and token, which come first. The version the client
// sends is read and dropped: the full current notices go out even when it is up to date.
CommandAnswer PullNoticeMessage(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  call.Int(2);  // the version the client holds
  CommandAnswer answer;
  answer.resultJson = "{" + NoticeMembers(call.state) + "}";
  return answer;
}

// Delivery comes before the listing, so a newly loaded template shows up in this same answer. It
// commits its own transaction first; the listing then runs outside it.
CommandAnswer GetMessageList(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow player = call.User();
  sqlite3* db = call.state.db();
  DeliverWelcomeMails(db, player);
  JsonText j;
  j.w().StartArray();
  ForOpenMails(db, player.objectId, call.state.Now(), std::nullopt, [&](sqlite3_stmt* s) { WriteMail(j, s); });
  j.w().EndArray();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}


CommandAnswer Delete(const CommandCall& call) {
  call.ExpectCount(3);
  const PlayerRow player = call.User();
  sqlite3* db = call.state.db();
  // Owner and state are tested inside the UPDATE itself, so no separate read is needed. Expiry is
  // not tested, so an expired open mail can still be deleted, while one awaiting its card cannot.
  auto stmt = sql::Prepare(db, "UPDATE mail SET state = ? WHERE mail_id = ? AND object_id = ? AND state = 0");
  sqlite3_bind_int(stmt.get(), 1, kStateDeleted);
  sqlite3_bind_int64(stmt.get(), 2, call.Int(2));
  sqlite3_bind_int64(stmt.get(), 3, player.objectId);
  sql::StepDone(db, stmt.get());
  // sqlite3_changes reports on the latest write of this connection, so no other write may come
  // between it and the UPDATE.
  if (sqlite3_changes(db) == 0) throw CommandError(kMailGone, "the mail is gone or not the player's");
  return CommandAnswer{};
}

// The news are the same for every player; the player's row is fetched but not used.
CommandAnswer GetNewsData(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  CommandAnswer answer;
  answer.resultJson = CurrentRows(call.state.db(), "news", call.state.Now());
  return answer;
}

}  // namespace

void LoadServerContent(PlayerState& state, const std::string& contentFolder) {
  sqlite3* db = state.db();
  // Comes before the test for an empty folder, because the commands need the tables even when
  // there is no content to load.
  Schema(db);
  if (contentFolder.empty()) return;
  const std::filesystem::path folder = std::filesystem::path(contentFolder) / "server";
  if (auto notices = ReadRows(folder / "notices.json")) {
    const std::string text = Compact(*notices);
    // The version moves only when the notices differ from the last loaded text, so restarting with
    // the same file leaves it as it was.
    if (Meta(db, "notice_rows") != text) {
      // Upsert removes nothing, so the table is emptied first to make a notice taken out of the
      // file disappear.
      sql::Exec(db, "DELETE FROM server_notice");
      Upsert(db, "server_notice", "code", *notices, folder / "notices.json");
      // The version travels in 16 bits: it stays within 1 to 32767.
      SetMeta(db, "notice_version", std::to_string(NoticeVersion(db) % 32767 + 1));
      // Written last: if a bad row throws earlier, the old text remains and the next load sees the
      // file as changed and tries again.
      SetMeta(db, "notice_rows", text);
    }
  }
  // Rows are added or replaced but not removed, so a news row taken out of the file stays until
  // its end_at passes.
  if (auto news = ReadRows(folder / "news.json")) Upsert(db, "news", "ObjectID", *news, folder / "news.json");
  if (auto notices = ReadRows(folder / "update_notices.json")) {
    // The file holds every update notice: one taken out of it is gone.
    sql::Exec(db, "DELETE FROM update_notice");
    Upsert(db, "update_notice", "code", *notices, folder / "update_notices.json");
  }
  if (auto mails = ReadRows(folder / "welcome_mails.json")) {
    for (const auto& row : mails->GetArray()) {
      // A changed template reaches players who have no row for its code yet; mails already
      // delivered keep their old content. A template taken out of the file remains in the table
      // and is still delivered.
      auto stmt = sql::Prepare(db, "INSERT INTO welcome_mail VALUES (?, ?) ON CONFLICT DO UPDATE SET row = excluded.row");
      try {
        sqlite3_bind_int64(stmt.get(), 1, RequiredInt(row, "code"));
      } catch (const std::runtime_error& e) {
        throw std::runtime_error((folder / "welcome_mails.json").string() + ": " + e.what());
      }
      const std::string compact = Compact(row);
      sqlite3_bind_text(stmt.get(), 2, compact.c_str(), -1, SQLITE_TRANSIENT);
      sql::StepDone(db, stmt.get());
    }
  }
}

// Returns two members without the surrounding braces, so that a caller can place them inside an
// object of its own, as PullNoticeMessage does.
std::string NoticeMembers(PlayerState& state) {
  sqlite3* db = state.db();
  return "\"simpleNotice\":" + CurrentRows(db, "server_notice", state.Now()) +
         ",\"version\":" + std::to_string(NoticeVersion(db));
}

std::string CurrentUpdateNotices(PlayerState& state) { return CurrentRows(state.db(), "update_notice", state.Now()); }

// The take handlers hold cards by reference, so it has to outlive the table. The command that
// picks a card for a waiting mail is not registered here.
void AddPostBoxCommands(CommandTable& table, CardModule& cards) {
  table.Add("PostBox", "pullNoticeMessage", PullNoticeMessage);
  table.Add("PostBox", "getMessageList", GetMessageList);
  table.Add("PostBox", "takeAttachment", [&cards](const CommandCall& call) {
    call.ExpectCount(4);
    // The flag is read but its value is not used. The id after it becomes onlyId, which limits
    // Take to that mail.
    call.Flag(3);
    return Take(call, cards, call.Int(2), "takeAttachment");
  });
  table.Add("PostBox", "takeAttachmentAll", [&cards](const CommandCall& call) {
    call.ExpectCount(2);
    // nullopt selects all open mails and turns on the room and ticket checks in Take.
    return Take(call, cards, std::nullopt, "takeAttachmentAll");
  });
  table.Add("PostBox", "delete", Delete);
  table.Add("Promotion", "getNewsData", GetNewsData);
}

}  // namespace gn::devserver
