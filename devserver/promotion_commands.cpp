// Rows of the "Promotion" class: the update notices, the game-master events,
// and the ad settings and ad rewards read from the content's "server/ads.json"
// (one row per kind: its switch, start and cool-down, and the grants of its
// watched video). An ad reward is given at most once per cool-down window per
// player and kind; the claims are kept in SQLite. The game-master events of
// "server/gm_events.json" are kept in SQLite with a version that rises each
// time the file's rows change.
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/cdn.h"
#include "devserver/command_rows.h"
#include "devserver/grant_apply.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/post_box_commands.h"
#include "devserver/sql.h"

namespace gn::devserver {

namespace {

constexpr int64_t kHourMs = 3'600'000;
constexpr const char* kAdminRewardTag = "adminReward";

// The update notices whose window has not ended; the client picks its
// language and the shown window itself.
CommandAnswer GetNoticePopupData(const CommandCall& call) {
  call.ExpectCount(0);
  CommandAnswer answer;
  answer.resultJson = CurrentUpdateNotices(call.state);
  return answer;
}

struct AdSetting {
  int64_t code = 0;
  bool isEnable = false;
  int64_t startAt = 0;
  int64_t coolTimeHour = 0;
};

struct AdSettings {
  std::vector<AdSetting> ads;
  std::vector<std::pair<int64_t, Grant>> rewards;  // the kind and one grant
};

std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

// The content's ad settings; none without the file.
AdSettings ReadAdSettings(const CommandCall& call) {
  AdSettings out;
  if (call.content == nullptr || call.content->ContentFolder().empty()) return out;
  std::ifstream in(std::filesystem::path(call.content->ContentFolder()) / "server" / "ads.json");
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  if (doc.HasParseError() || !doc.IsArray()) throw CommandError(kCodeExcept, "server/ads.json is not a JSON array");
  for (const auto& row : doc.GetArray()) {
    if (!row.IsObject() || !IntOf(row, "code")) continue;
    AdSetting s;
    s.code = *IntOf(row, "code");
    auto on = row.FindMember("isEnable");
    s.isEnable = on != row.MemberEnd() && on->value.IsBool() && on->value.GetBool();
    s.startAt = IntOf(row, "startAt").value_or(0);
    s.coolTimeHour = IntOf(row, "coolTimeHour").value_or(0);
    out.ads.push_back(s);
    auto rewards = row.FindMember("rewards");
    if (rewards == row.MemberEnd() || !rewards->value.IsArray()) continue;
    for (const auto& grant : rewards->value.GetArray()) {
      if (!grant.IsObject()) continue;
      auto item = IntOf(grant, "item");
      auto quantity = IntOf(grant, "quantity");
      if (item && quantity && *quantity > 0) out.rewards.push_back({s.code, Grant{*item, *quantity, 0}});
    }
  }
  return out;
}

void GMEventSchema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS gm_event (code INTEGER PRIMARY KEY, row TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS gm_event_set (id INTEGER PRIMARY KEY CHECK (id = 1),"
            " version INTEGER NOT NULL, rows TEXT NOT NULL)");
}

// The file's rows, compact, in code order; rows without an integer code or
// type are left out. None when the file is missing.
std::optional<std::vector<std::pair<int64_t, std::string>>> ReadGMEventFile(const CommandCall& call) {
  if (call.content == nullptr || call.content->ContentFolder().empty()) return std::nullopt;
  std::ifstream in(std::filesystem::path(call.content->ContentFolder()) / "server" / "gm_events.json");
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  if (doc.HasParseError() || !doc.IsArray())
    throw CommandError(kCodeExcept, "server/gm_events.json is not a JSON array");
  std::vector<std::pair<int64_t, std::string>> rows;
  for (const auto& row : doc.GetArray()) {
    if (!row.IsObject() || !IntOf(row, "code") || !IntOf(row, "type")) continue;
    JsonText j;
    row.Accept(j.w());
    rows.emplace_back(*IntOf(row, "code"), j.Text());
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  return rows;
}

// Brings the kept events in line with the file: a changed set replaces the
// rows and raises the version (1 for the first set).
int64_t SyncGMEvents(const CommandCall& call) {
  sqlite3* db = call.state.db();
  GMEventSchema(db);
  const auto rows = ReadGMEventFile(call);
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    int64_t version = 0;
    std::string kept;
    {
      auto read = sql::Prepare(db, "SELECT version, rows FROM gm_event_set WHERE id = 1");
      if (sqlite3_step(read.get()) == SQLITE_ROW) {
        version = sqlite3_column_int64(read.get(), 0);
        kept = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 1));
      }
    }
    std::string all;
    if (rows)
      for (const auto& [code, row] : *rows) all += row + "\n";
    if (rows && all != kept) {
      sql::Exec(db, "DELETE FROM gm_event");
      for (const auto& [code, row] : *rows) {
        auto put = sql::Prepare(db, "INSERT OR REPLACE INTO gm_event (code, row) VALUES (?, ?)");
        sqlite3_bind_int64(put.get(), 1, code);
        sqlite3_bind_text(put.get(), 2, row.c_str(), -1, SQLITE_TRANSIENT);
        sql::StepDone(db, put.get());
      }
      // The version travels as a 32-bit integer.
      version = version % 2147483647 + 1;
      auto mark = sql::Prepare(db,
                               "INSERT INTO gm_event_set (id, version, rows) VALUES (1, ?, ?)"
                               " ON CONFLICT (id) DO UPDATE SET version = excluded.version, rows = excluded.rows");
      sqlite3_bind_int64(mark.get(), 1, version);
      sqlite3_bind_text(mark.get(), 2, all.c_str(), -1, SQLITE_TRANSIENT);
      sql::StepDone(db, mark.get());
    }
    sql::Exec(db, "COMMIT");
    return version;
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

// The kept events in force at `now` (switched on, within their window; a
// missing end never ends), in code order.
std::vector<rapidjson::Document> EventsInForce(sqlite3* db, int64_t now) {
  std::vector<rapidjson::Document> out;
  auto read = sql::Prepare(db, "SELECT row FROM gm_event ORDER BY code");
  while (sqlite3_step(read.get()) == SQLITE_ROW) {
    rapidjson::Document row;
    row.Parse(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0)));
    if (row.HasParseError() || !row.IsObject() || !IntOf(row, "code") || !IntOf(row, "type")) continue;
    auto on = row.FindMember("isEnable");
    if (on == row.MemberEnd() || !on->value.IsBool() || !on->value.GetBool()) continue;
    if (now < IntOf(row, "starAt").value_or(INT64_MIN) || now >= IntOf(row, "endAt").value_or(INT64_MAX)) continue;
    out.push_back(std::move(row));
  }
  return out;
}

// [the client's notice version as 32 bits], no user prefix: the events in
// force now and the version of the set.
CommandAnswer GetGMEventInfo(const CommandCall& call) {
  call.ExpectCount(1);
  call.Int(0);
  const int64_t version = SyncGMEvents(call);
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("gmEventList");
  w.StartArray();
  for (const rapidjson::Document& row : EventsInForce(call.state.db(), call.state.Now())) {
    w.StartObject();
    j.Key("code");
    w.Int64(*IntOf(row, "code"));
    j.Key("type");
    w.Int64(*IntOf(row, "type"));
    j.Key("isEnable");
    w.Bool(true);
    j.Key("value");
    w.Int64(IntOf(row, "value").value_or(0));
    j.Key("starAt");
    if (auto start = IntOf(row, "starAt")) w.Int64(*start);
    else w.Null();
    j.Key("endAt");
    if (auto end = IntOf(row, "endAt")) w.Int64(*end);
    else w.Null();
    w.EndObject();
  }
  w.EndArray();
  j.Key("version");
  w.Int64(version);
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// [user prefix]: one ADInfo per kind of the content's settings.
CommandAnswer GetAdminInfo(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  JsonText j;
  j.w().StartArray();
  for (const AdSetting& s : ReadAdSettings(call).ads) {
    j.w().StartObject();
    j.Key("code");
    j.w().Int64(s.code);
    j.Key("isEnable");
    j.w().Bool(s.isEnable);
    j.Key("dateTime");
    j.w().Int64(s.startAt);
    j.Key("coolTimeHour");
    j.w().Int64(s.coolTimeHour);
    j.w().EndObject();
  }
  j.w().EndArray();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS ad_reward_claim (owner INTEGER NOT NULL, code INTEGER NOT NULL,"
            " claimed_at INTEGER NOT NULL, PRIMARY KEY (owner, code))");
}

// [user prefix, ad kind]: the kind's grants, tagged "adminReward". Refused
// (-1000) for a kind switched off or without settings, and for a second
// claim within the kind's cool-down.
CommandAnswer ProvideAdminReward(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(3);
  const PlayerRow user = call.User();
  const int64_t code = call.Int(2);
  const AdSettings settings = ReadAdSettings(call);
  const AdSetting* setting = nullptr;
  for (const AdSetting& s : settings.ads)
    if (s.code == code) setting = &s;  // the last row of a kind counts
  if (setting == nullptr || !setting->isEnable) throw CommandError(kCodeExcept, "this ad kind is not offered");
  sqlite3* db = call.state.db();
  Schema(db);
  const int64_t now = call.state.Now();
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    auto last = sql::Prepare(db, "SELECT claimed_at FROM ad_reward_claim WHERE owner = ? AND code = ?");
    sqlite3_bind_int64(last.get(), 1, user.objectId);
    sqlite3_bind_int64(last.get(), 2, code);
    if (sqlite3_step(last.get()) == SQLITE_ROW &&
        now < sqlite3_column_int64(last.get(), 0) + setting->coolTimeHour * kHourMs)
      throw CommandError(kCodeExcept, "the ad reward was given in this cool-down");
    last.reset();
    auto mark = sql::Prepare(db,
                             "INSERT INTO ad_reward_claim (owner, code, claimed_at) VALUES (?, ?, ?)"
                             " ON CONFLICT (owner, code) DO UPDATE SET claimed_at = excluded.claimed_at");
    sqlite3_bind_int64(mark.get(), 1, user.objectId);
    sqlite3_bind_int64(mark.get(), 2, code);
    sqlite3_bind_int64(mark.get(), 3, now);
    sql::StepDone(db, mark.get());
    JsonText j;
    j.w().StartArray();
    for (const auto& [kind, grant] : settings.rewards)
      if (kind == code) ApplyGrant(call, cards, user.objectId, grant, kAdminRewardTag, j);
    j.w().EndArray();
    sql::Exec(db, "COMMIT");
    CommandAnswer answer;
    answer.resultJson = j.Text();
    return answer;
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

}  // namespace

IntensifyRates IntensifyEventRates(const CommandCall& call) {
  SyncGMEvents(call);
  IntensifyRates rates;
  for (const rapidjson::Document& row : EventsInForce(call.state.db(), call.state.Now())) {
    const double value = static_cast<double>(IntOf(row, "value").value_or(0));
    if (*IntOf(row, "type") == 1) rates.probability = value;
    if (*IntOf(row, "type") == 2) rates.price = value;
  }
  return rates;
}

void AddPromotionCommands(CommandTable& table) {
  table.Add("Promotion", "getNoticePopupData", GetNoticePopupData);
  table.Add("Promotion", "getGMEventInfo", GetGMEventInfo);
}

void AddAdCommands(CommandTable& table, CardModule& cards) {
  table.Add("Promotion", "getAdminInfo", GetAdminInfo);
  table.Add("Promotion", "provideAdminReward",
            [&cards](const CommandCall& call) { return ProvideAdminReward(call, cards); });
}

}  // namespace gn::devserver
