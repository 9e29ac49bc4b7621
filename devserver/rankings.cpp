/*
 * Keeps plays and player looks in two SQLite tables of the player state's database and computes
 * each ranking from them on request, with nothing cached. AddPlay and SetLook write the rows; for
 * a ranking, EventWindow turns an event code into time bounds, Best picks one play per player
 * within them, and FileText adds nickname and look and writes the JSON that Register serves over
 * HTTP. SeedRivals fills the tables through the same writers. Only the HTTP handler takes the
 * lock, so other callers have to do their own locking.
 */
#include "devserver/rankings.h"

#include "devserver/command_rows.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"

namespace gn::devserver {

using sql::Prepare;
using sql::StepDone;

namespace {

// An empty value is stored as SQL NULL and so stays distinct from a real 0; ColumnOptional turns
// it back. Bind indexes start at 1, column indexes at 0.
void BindOptional(sqlite3_stmt* stmt, int index, const std::optional<int32_t>& value) {
  if (value) {
    sqlite3_bind_int(stmt, index, *value);
  } else {
    sqlite3_bind_null(stmt, index);
  }
}

std::optional<int32_t> ColumnOptional(sqlite3_stmt* stmt, int index) {
  // Asked before reading, because sqlite3_column_int returns 0 for NULL.
  if (sqlite3_column_type(stmt, index) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_int(stmt, index);
}

// A missing member and one that isn't a 64-bit integer both count as absent. `row` must be a JSON
// object.
std::optional<int64_t> MemberInt(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

}  // namespace

// Both references are kept, so the player state and master data must outlive this object. IF NOT
// EXISTS leaves present tables untouched, so a column added here does not reach a database that
// already has the table.
Rankings::Rankings(PlayerState& state, const MasterData& master) : state_(state), master_(master) {
  sql::Exec(state_.db(),
            "CREATE TABLE IF NOT EXISTS play ("
            " play_id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " object_id INTEGER NOT NULL, music_id INTEGER NOT NULL, difficult INTEGER NOT NULL,"
            " score INTEGER NOT NULL, miss INTEGER NOT NULL, good INTEGER NOT NULL, perfect INTEGER NOT NULL,"
            " super_perfect INTEGER NOT NULL, grade INTEGER, played_at INTEGER NOT NULL)");
  // Serves the filter in Best: one music_id, then a range of played_at.
  sql::Exec(state_.db(), "CREATE INDEX IF NOT EXISTS play_music ON play (music_id, played_at)");
  sql::Exec(state_.db(),
            "CREATE TABLE IF NOT EXISTS player_look ("
            " object_id INTEGER PRIMARY KEY, special_user_code INTEGER NOT NULL, profile_code INTEGER,"
            " leader_card_id INTEGER, leader_grade INTEGER NOT NULL, leader_level INTEGER NOT NULL)");
}

// Adds a row each time, even for a repeat of the same play; Best does the reduction to one per
// player. The bind numbers follow the column list, so change both together. SQLite assigns
// play_id.
void Rankings::AddPlay(const PlayRow& p) {
  auto stmt = Prepare(state_.db(),
                      "INSERT INTO play (object_id, music_id, difficult, score, miss, good, perfect, super_perfect,"
                      " grade, played_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  sqlite3_bind_int64(stmt.get(), 1, p.objectId);
  sqlite3_bind_int(stmt.get(), 2, p.musicId);
  sqlite3_bind_int(stmt.get(), 3, p.difficult);
  sqlite3_bind_int(stmt.get(), 4, p.score);
  sqlite3_bind_int(stmt.get(), 5, p.miss);
  sqlite3_bind_int(stmt.get(), 6, p.good);
  sqlite3_bind_int(stmt.get(), 7, p.perfect);
  sqlite3_bind_int(stmt.get(), 8, p.superPerfect);
  BindOptional(stmt.get(), 9, p.grade);
  sqlite3_bind_int64(stmt.get(), 10, p.playedAt);
  StepDone(state_.db(), stmt.get());
}

// Replaces the whole row: a field left at its default overwrites the stored one. To change a
// single field, start from Look.
void Rankings::SetLook(int64_t objectId, const PlayerLook& look) {
  auto stmt = Prepare(state_.db(),
                      "INSERT OR REPLACE INTO player_look (object_id, special_user_code, profile_code,"
                      " leader_card_id, leader_grade, leader_level) VALUES (?, ?, ?, ?, ?, ?)");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int(stmt.get(), 2, look.specialUserCode);
  BindOptional(stmt.get(), 3, look.profileCode);
  BindOptional(stmt.get(), 4, look.leaderCardId);
  sqlite3_bind_int(stmt.get(), 5, look.leaderGrade);
  sqlite3_bind_int(stmt.get(), 6, look.leaderLevel);
  StepDone(state_.db(), stmt.get());
}

PlayerLook Rankings::Look(int64_t objectId) const {
  auto stmt = Prepare(state_.db(),
                      "SELECT special_user_code, profile_code, leader_card_id, leader_grade, leader_level"
                      " FROM player_look WHERE object_id = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  PlayerLook look;
  // A player without a stored look gets the defaults: code 0, no profile and no leader card.
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return look;
  look.specialUserCode = sqlite3_column_int(stmt.get(), 0);
  look.profileCode = ColumnOptional(stmt.get(), 1);
  look.leaderCardId = ColumnOptional(stmt.get(), 2);
  look.leaderGrade = sqlite3_column_int(stmt.get(), 3);
  look.leaderLevel = sqlite3_column_int(stmt.get(), 4);
  return look;
}

std::optional<Rankings::Window> Rankings::EventWindow(int32_t eventCode) const {
  // Handled before the lookup because all time has no row in the master data; the default Window
  // spans every int64 value.
  if (eventCode == -1) return Window{};
  const rapidjson::Value* row = master_.Find("WorldRecordData", eventCode);
  if (row == nullptr) return std::nullopt;
  Window window;
  // A bound the row lacks stays open: with only startAt, `to` remains INT64_MAX.
  if (auto from = MemberInt(*row, "startAt")) window.from = *from;
  if (auto to = MemberInt(*row, "endAt")) window.to = *to;
  return window;
}

// Numbers each player's plays from the best down and keeps number 1, then ranks the players. Plays
// of 700 at time 5, 700 at time 3 and 500 at time 1 leave 700 at time 3. Both ends of the window
// are included. The object id settles the last ties, so the order is the same on every request.
std::vector<BestPlay> Rankings::Best(int32_t musicId, const Window& window) const {
  auto stmt = Prepare(state_.db(),
                      "SELECT object_id, score, played_at FROM ("
                      " SELECT object_id, score, played_at, ROW_NUMBER() OVER ("
                      "  PARTITION BY object_id ORDER BY score DESC, played_at ASC) AS n"
                      " FROM play WHERE music_id = ? AND played_at >= ? AND played_at <= ?)"
                      " WHERE n = 1 ORDER BY score DESC, played_at ASC, object_id ASC");
  sqlite3_bind_int(stmt.get(), 1, musicId);
  sqlite3_bind_int64(stmt.get(), 2, window.from);
  sqlite3_bind_int64(stmt.get(), 3, window.to);
  std::vector<BestPlay> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW)
    out.push_back({sqlite3_column_int64(stmt.get(), 0), sqlite3_column_int(stmt.get(), 1),
                   sqlite3_column_int64(stmt.get(), 2)});
  return out;
}

std::string Rankings::FileText(int32_t eventCode, int32_t musicId, bool first) const {
  const auto window = EventWindow(eventCode);
  // Event -1 passes the window check, but the song must still be in the master data. A known song
  // without plays in the window also ends as "[]", through the empty loop below.
  if (!window || master_.Find("MusicData", musicId) == nullptr) return "[]";
  const std::vector<BestPlay> best = Best(musicId, *window);
  // Cut before the loop, since each row costs two more lookups. With 200 ranked players this gives
  // 150 rows, or 1 for `first`; with none it gives 0.
  const size_t count = std::min(best.size(), first ? size_t{1} : size_t{kFullRows});
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  for (size_t i = 0; i < count; ++i) {
    const BestPlay& play = best[i];
    const auto player = state_.Find(play.objectId);
    const PlayerLook look = Look(play.objectId);
    w.StartObject();
    j.Key("objectID");
    w.Int64(play.objectId);
    j.Key("specialUserCode");
    w.Int(look.specialUserCode);
    j.Key("nickname");
    // A play whose player isn't found keeps its place, with an empty nickname.
    j.String(player ? player->nickname : std::string());
    j.Key("profileCode");
    if (look.profileCode) {
      w.Int(*look.profileCode);
    } else {
      w.Null();
    }
    j.Key("leaderCard");
    // Grade and level mean something only with a card, so without one they are left out and the
    // card is null.
    if (look.leaderCardId) {
      w.StartObject();
      j.Key("cardID");
      w.Int(*look.leaderCardId);
      j.Key("grade");
      w.Int(look.leaderGrade);
      j.Key("level");
      w.Int(look.leaderLevel);
      w.EndObject();
    } else {
      w.Null();
    }
    j.Key("highscore");
    w.Int(play.score);
    j.Key("updatedAt");
    w.Int64(play.playedAt);
    w.EndObject();
  }
  w.EndArray();
  return j.Text();
}

// Gives each rival a new player, an account, a look and plays, so running it again would double
// them; the row in `seed` prevents that.
void Rankings::SeedRivals(const std::string& path) {
  sql::Exec(state_.db(), "CREATE TABLE IF NOT EXISTS seed (name TEXT PRIMARY KEY)");
  {
    auto done = Prepare(state_.db(), "SELECT 1 FROM seed WHERE name = 'rivals'");
    // Returns before the file is opened, so a seeded database doesn't need the file. The braces
    // destroy the statement before the writes below.
    if (sqlite3_step(done.get()) == SQLITE_ROW) return;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  const auto fail = [&](const std::string& why) { throw std::runtime_error("rivals " + path + ": " + why); };
  // Reading through the buffer iterators doesn't touch the stream's state, so !in means the file
  // could not be opened. An empty file is caught as a parse error.
  if (!in || doc.HasParseError() || !doc.IsArray()) fail("not a JSON array");
  // Must come before the loop, whose check of `at` accepts only integers.
  ResolveRelativeDays(doc);
  for (const auto& rival : doc.GetArray()) {
    if (!rival.IsObject() || !rival.HasMember("nickname") || !rival["nickname"].IsString() ||
        !rival.HasMember("plays") || !rival["plays"].IsArray())
      fail("a rival without a nickname or plays");
    const PlayerRow row = state_.CreatePlayer();
    state_.MakeAccount(row.objectId, rival["nickname"].GetString(), 0);
    PlayerLook look;
    // Optional fields that are missing, null or of another type keep the defaults of PlayerLook.
    if (auto it = rival.FindMember("specialUserCode"); it != rival.MemberEnd() && it->value.IsInt())
      look.specialUserCode = it->value.GetInt();
    if (auto it = rival.FindMember("profileCode"); it != rival.MemberEnd() && it->value.IsInt())
      look.profileCode = it->value.GetInt();
    if (auto it = rival.FindMember("leaderCard"); it != rival.MemberEnd() && it->value.IsObject()) {
      const auto& card = it->value;
      // A card needs its id, while a missing grade or level becomes 0.
      if (!card.HasMember("cardID") || !card["cardID"].IsInt()) fail("a leader card without a cardID");
      look.leaderCardId = card["cardID"].GetInt();
      look.leaderGrade = card.HasMember("grade") && card["grade"].IsInt() ? card["grade"].GetInt() : 0;
      look.leaderLevel = card.HasMember("level") && card["level"].IsInt() ? card["level"].GetInt() : 0;
    }
    SetLook(row.objectId, look);
    MarkLeagueRival(state_.db(), row.objectId);
    for (const auto& p : rival["plays"].GetArray()) {
      // `at` is checked as 64-bit because current Unix milliseconds, about 1.8 trillion, don't fit
      // in 32 bits.
      if (!p.IsObject() || !p.HasMember("music") || !p["music"].IsInt() || !p.HasMember("score") ||
          !p["score"].IsInt() || !p.HasMember("at") || !p["at"].IsInt64())
        fail("a play without music, score or time");
      // The fields not set below keep their defaults: the hit counts are 0 and the grade is stored
      // as NULL.
      PlayRow play;
      play.objectId = row.objectId;
      play.musicId = p["music"].GetInt();
      play.difficult = p.HasMember("difficult") && p["difficult"].IsInt() ? p["difficult"].GetInt() : 2;
      play.score = p["score"].GetInt();
      play.playedAt = p["at"].GetInt64();
      AddPlay(play);
    }
  }
  // Written last, once every rival is stored; from then on the check at the top returns early.
  sql::Exec(state_.db(), "INSERT INTO seed (name) VALUES ('rivals')");
}

void Rankings::Register(httplib::Server& http, std::mutex& lock) const {
  // The handler keeps `this` and a reference to `lock`, so both must live as long as the server
  // may call it.
  http.Get(R"(/ranking/(-?[0-9]{1,6})/([0-9]{1,6})/(latest_first|latest)\.json)",
           [this, &lock](const httplib::Request& req, httplib::Response& res) {
             // The pattern allows at most six digits, so std::stoi can't overflow or throw here.
             const int32_t eventCode = std::stoi(req.matches[1].str());
             const int32_t musicId = std::stoi(req.matches[2].str());
             std::string text;
             {
               // Held only while the database is read; the response is filled after the release.
               std::lock_guard guard(lock);
               text = FileText(eventCode, musicId, req.matches[3].str() == "latest_first");
             }
             res.set_content(text, "application/json");
           });
}

}  // namespace gn::devserver
