/*
 * Checks a posted report member by member against one table and stores it as a database row. The
 * route handler tests the content type, takes the shared lock and hands the body to Keep, whose
 * optional refusal text decides between 400 and 200. Keep compares the shape first, then the
 * report name and the player, and inserts last, so a refusal leaves no row behind. Count and Last
 * read the same table back and take no lock themselves.
 */
#include "devserver/fail_reports.h"

#include <httplib.h>
#include <rapidjson/document.h>

#include <cstring>

#include "devserver/player_state.h"
#include "devserver/request_json.h"
#include "devserver/sql.h"

namespace gn::devserver {

namespace {

enum class Kind { Int, Text };
// One expected member; min and max are inclusive and are read for Int members only.
struct Member {
  const char* name;
  Kind kind;
  int64_t min = INT32_MIN, max = INT32_MAX;
};

// The report's members in the order the game writes them.
constexpr Member kMembers[] = {
    {"owner", Kind::Int, 1, INT64_MAX},
    {"name", Kind::Text},
    {"musicID", Kind::Int, INT16_MIN, INT16_MAX},
    {"difficult", Kind::Int, 0, 2},
    {"deadTime", Kind::Int, 0, INT32_MAX},
    {"combo", Kind::Int, 0, INT32_MAX},
    {"good", Kind::Int, 0, INT32_MAX},
    {"miss", Kind::Int, 0, INT32_MAX},
    {"perfect", Kind::Int, 0, INT32_MAX},
    {"sPerfect", Kind::Int, 0, INT32_MAX},
    {"score", Kind::Int, INT32_MIN, INT32_MAX},
    {"surrender", Kind::Int, 0, 1},
    {"env", Kind::Text},
};
constexpr size_t kMemberCount = sizeof kMembers / sizeof kMembers[0];

}  // namespace

// Holds a reference to the state, which must outlive this object. The table has to exist before
// Keep, Count or Last prepares a statement on it.
FailReports::FailReports(PlayerState& state) : state_(state) {
  sql::Exec(state_.db(),
            "CREATE TABLE IF NOT EXISTS fail_report ("
            " report_id INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL, music_id INTEGER NOT NULL,"
            " difficult INTEGER NOT NULL, dead_time INTEGER NOT NULL, combo INTEGER NOT NULL, good INTEGER NOT NULL,"
            " miss INTEGER NOT NULL, perfect INTEGER NOT NULL, s_perfect INTEGER NOT NULL, score INTEGER NOT NULL,"
            " surrender INTEGER NOT NULL, env TEXT NOT NULL, received_at INTEGER NOT NULL)");
}

std::optional<std::string> FailReports::Keep(const std::string& body) {
  rapidjson::Document doc;
  if (!ParseRequestJson(body, doc) || !doc.IsObject()) return "not a JSON object";
  // With the count equal and the name at each position checked below, a duplicate member cannot
  // pass, and i stays inside kMembers.
  if (doc.MemberCount() != kMemberCount) return "not the report's members";
  // Indexed by member position; the slots of the two text members, 1 and 12, stay 0 and are not
  // read.
  int64_t ints[kMemberCount] = {};
  size_t i = 0;
  for (const auto& m : doc.GetObject()) {
    const Member& want = kMembers[i];
    if (std::strcmp(m.name.GetString(), want.name) != 0) return std::string("expected \"") + want.name + "\"";
    if (want.kind == Kind::Text) {
      if (!m.value.IsString()) return std::string("\"") + want.name + "\" is not a text";
    } else if (!m.value.IsInt64() || m.value.GetInt64() < want.min || m.value.GetInt64() > want.max) {
      return std::string("\"") + want.name + "\" is not an integer in range";
    } else {
      ints[i] = m.value.GetInt64();
    }
    ++i;
  }
  if (std::strcmp(doc["name"].GetString(), "GNP") != 0) return "an unknown report name";
  if (!state_.Find(ints[0])) return "an unknown player";
  auto stmt = sql::Prepare(state_.db(),
                           "INSERT INTO fail_report (owner, music_id, difficult, dead_time, combo, good, miss, perfect,"
                           " s_perfect, score, surrender, env, received_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
  sqlite3_bind_int64(stmt.get(), 1, ints[0]);
  // Parameters count from 1 and members from 0, but "name" at index 1 has no column, so the
  // numbers meet: musicID is 2 and 2, surrender 11 and 11.
  for (int column = 2, member = 2; member <= 11; ++member, ++column) sqlite3_bind_int64(stmt.get(), column, ints[member]);
  sqlite3_bind_text(stmt.get(), 12, doc["env"].GetString(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(stmt.get(), 13, state_.Now());
  sql::StepDone(state_.db(), stmt.get());
  return std::nullopt;
}

int64_t FailReports::Count() const {
  auto stmt = sql::Prepare(state_.db(), "SELECT COUNT(*) FROM fail_report");
  sqlite3_step(stmt.get());
  return sqlite3_column_int64(stmt.get(), 0);
}

std::optional<FailReports::Row> FailReports::Last() const {
  auto stmt = sql::Prepare(state_.db(),
                           "SELECT owner, music_id, difficult, dead_time, surrender, score, env FROM fail_report"
                           " ORDER BY report_id DESC LIMIT 1");
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  Row row;
  row.owner = sqlite3_column_int64(stmt.get(), 0);
  // The 32-bit reads lose nothing, because Keep bounds these members to that range or less.
  row.musicId = sqlite3_column_int(stmt.get(), 1);
  row.difficult = sqlite3_column_int(stmt.get(), 2);
  row.deadTime = sqlite3_column_int(stmt.get(), 3);
  row.surrender = sqlite3_column_int(stmt.get(), 4);
  row.score = sqlite3_column_int(stmt.get(), 5);
  row.env = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 6));
  return row;
}

void FailReports::Register(httplib::Server& http, std::mutex& lock) {
  // The handler captures this object and the lock by reference, so both must live as long as the
  // server can call it.
  http.Post("/add", [this, &lock](const httplib::Request& req, httplib::Response& res) {
    // Matches at position 0 only, so a suffix such as "; charset=utf-8" is accepted.
    if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
      res.status = 415;
      return;
    }
    std::lock_guard guard(lock);
    const auto refused = Keep(req.body);
    res.status = refused ? 400 : 200;
    res.set_content(refused ? *refused : "{}", refused ? "text/plain" : "application/json");
  });
}

}  // namespace gn::devserver
