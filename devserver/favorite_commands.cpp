// The music selection's favourites and play statistics on the stand-in
// server: the player's favourite songs and groups in SQLite, and the counts
// computed from the plays the stage completions keep (the play table of the
// rankings, made at the server's start): the player's plays per song and per
// group (a song counts for the group the master data gives it), everyone's
// plays per song, and how many players hold each song as a favourite.

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"

namespace gn::devserver {
namespace {

constexpr int32_t kExcept = -1000;
constexpr const char* kMusic = "music";
constexpr const char* kGroup = "group";

void EnsureTables(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS favorite (owner INTEGER NOT NULL, kind TEXT NOT NULL, code INTEGER NOT NULL,"
            " PRIMARY KEY (owner, kind, code))");
}

std::vector<int64_t> Favorites(sqlite3* db, int64_t owner, const char* kind) {
  sql::Statement stmt = sql::Prepare(db, "SELECT code FROM favorite WHERE owner = ? AND kind = ? ORDER BY code");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  sqlite3_bind_text(stmt.get(), 2, kind, -1, SQLITE_STATIC);
  std::vector<int64_t> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) out.push_back(sqlite3_column_int64(stmt.get(), 0));
  return out;
}

using Counts = std::vector<std::pair<int64_t, int64_t>>;

// (code, count) rows of a query, the owner bound first when given.
Counts Query(sqlite3* db, const char* text, int64_t owner) {
  sql::Statement stmt = sql::Prepare(db, text);
  if (owner != 0) sqlite3_bind_int64(stmt.get(), 1, owner);
  Counts out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW)
    out.emplace_back(sqlite3_column_int64(stmt.get(), 0), sqlite3_column_int64(stmt.get(), 1));
  return out;
}

// Play counts by song: of one player, or of everyone (owner 0).
Counts PlayCounts(sqlite3* db, int64_t owner) {
  return Query(db,
               owner != 0 ? "SELECT music_id, COUNT(*) FROM play WHERE object_id = ? GROUP BY music_id ORDER BY music_id"
                          : "SELECT music_id, COUNT(*) FROM play GROUP BY music_id ORDER BY music_id",
               owner);
}

// The songs' counts summed by the group the master data gives each song;
// songs the master data lacks, or that name no group, count for none.
Counts ByGroup(const Counts& songs, const MasterData* master) {
  std::map<int64_t, int64_t> groups;
  if (master)
    for (const auto& [code, count] : songs) {
      const rapidjson::Value* row = master->Find("MusicData", code);
      if (!row) continue;
      auto it = row->FindMember("groupData");
      if (it != row->MemberEnd() && it->value.IsInt64()) groups[it->value.GetInt64()] += count;
    }
  return Counts(groups.begin(), groups.end());
}

void WriteCounts(JsonText& j, const Counts& counts, const char* codeKey) {
  auto& w = j.w();
  w.StartArray();
  for (const auto& [code, count] : counts) {
    w.StartObject();
    j.Key(codeKey);
    w.Int64(code);
    j.Key("count");
    w.Int64(count);
    w.EndObject();
  }
  w.EndArray();
}

// A list of codes travels as the compact JSON text of the array; each must
// name a song or a group of the master data (when the server has it).
std::vector<int64_t> Codes(const CommandCall& call, size_t index, const char* table) {
  const std::string text = call.Text(index);
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError() || !doc.IsArray()) throw CommandError(kExcept, "not an array of codes");
  std::vector<int64_t> codes;
  for (const auto& v : doc.GetArray()) {
    if (!v.IsInt64()) throw CommandError(kExcept, "a code is not an integer");
    if (call.master && call.master->Has(table) && !call.master->Find(table, v.GetInt64()))
      throw CommandError(kExcept, "an unknown code");
    codes.push_back(v.GetInt64());
  }
  return codes;
}

CommandAnswer GetFavorites(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  EnsureTables(db);
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("code");
  w.Int(0);
  for (const auto& [key, kind] : {std::pair{"linkeds", kMusic}, std::pair{"groups", kGroup}}) {
    j.Key(key);
    w.StartArray();
    for (int64_t code : Favorites(db, user.objectId, kind)) w.Int64(code);
    w.EndArray();
  }
  const Counts mine = PlayCounts(db, user.objectId);
  j.Key("plays");
  WriteCounts(j, mine, "musicID");
  j.Key("prevPlayGroups");
  WriteCounts(j, ByGroup(mine, call.master), "groupID");
  j.Key("prevPlays");
  WriteCounts(j, mine, "musicID");
  j.Key("prevPlayAlls");
  WriteCounts(j, PlayCounts(db, 0), "musicID");
  j.Key("prevLinkedAlls");
  WriteCounts(j,
              Query(db,
                    "SELECT code, COUNT(*) FROM favorite WHERE kind = 'music' GROUP BY code ORDER BY code",
                    0),
              "musicID");
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

CommandAnswer SetFavorites(const CommandCall& call) {
  call.ExpectCount(6);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  EnsureTables(db);
  // By position: songs added, groups added, songs removed, groups removed.
  const auto musicAdd = Codes(call, 2, "MusicData");
  const auto groupAdd = Codes(call, 3, "GroupData");
  const auto musicRemove = Codes(call, 4, "MusicData");
  const auto groupRemove = Codes(call, 5, "GroupData");
  sql::Exec(db, "BEGIN");
  try {
    const auto apply = [&](const std::vector<int64_t>& codes, const char* kind, bool add) {
      sql::Statement stmt = sql::Prepare(db, add ? "INSERT OR IGNORE INTO favorite (owner, kind, code) VALUES (?, ?, ?)"
                                                 : "DELETE FROM favorite WHERE owner = ? AND kind = ? AND code = ?");
      for (int64_t code : codes) {
        sqlite3_reset(stmt.get());
        sqlite3_bind_int64(stmt.get(), 1, user.objectId);
        sqlite3_bind_text(stmt.get(), 2, kind, -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt.get(), 3, code);
        sql::StepDone(db, stmt.get());
      }
    };
    apply(musicAdd, kMusic, true);
    apply(musicRemove, kMusic, false);
    apply(groupAdd, kGroup, true);
    apply(groupRemove, kGroup, false);
    sql::Exec(db, "COMMIT");
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
  return CommandAnswer{};
}

}  // namespace

void AddFavoriteCommands(CommandTable& table) {
  table.Add("Game", "getFavorites", GetFavorites);
  table.Add("Game", "setFavorites", SetFavorites);
}

}  // namespace gn::devserver
