/*
 * Turns mission rows of the master data into stored instances per player and period, counts
 * completed plays against them, and pays claims. The list, claim and play paths share one route:
 * make what the current periods lack, load the current instances into memory, change those copies
 * and write them back one by one. The database is the shared state; a copy that is changed but not
 * stored is lost. Status moves from 0 (in progress) to 1 (claimable) by progress and from 1 to 2
 * (claimed) by a claim, which also advances the all-clear missions. Changed instances leave with
 * the answer as a push.
 */
#include "devserver/mission_commands.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

// Answered alike for an unknown id, another player's instance, one of a past period and one
// already claimed.
constexpr int32_t kNotExistsMission = -13002;
constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kDayMs = 24 * kHourMs;
constexpr int64_t kWallOffsetMs = 9 * kHourMs;  // the server's wall clock is UTC+9
constexpr int64_t kPeriodHourMs = 2 * kHourMs;  // periods turn at 02:00

// Kinds of a mission's condition, as the detail rows name them.
enum Kind : int64_t {
  ARTIST_CLEAR = 0,
  MUSIC_CLEAR = 1,
  NOVA_LEAGUE_PLAY = 4,
  DAILY_ALL_CLEAR = 5,
  MUSIC_PLAY = 1000,
  NOVA_LEAGUE_PLAY_WEEKLY = 1003,
  DAILY_ALL_CLEAR_WEEKLY = 1005,
  WEEKLY_ALL_CLEAR = 1006,
};

// These ranges decide the category, and a kind outside both gets no instance here. They also admit
// kinds the enum does not name, such as 2, which are then listed but not advanced by plays.
bool IsDaily(int64_t kind) { return kind >= 0 && kind <= 5; }
bool IsWeekly(int64_t kind) { return kind >= 1000 && kind <= 1006; }

// Plain division truncates toward zero, which would put times before the epoch in the wrong day:
// -1 / 24 is 0, while this gives -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The start (Unix ms) of the period of a category holding `nowMs`.
int64_t PeriodStart(int64_t nowMs, int32_t category) {
  // Shifting by nine hours and back by two makes the day number change at 02:00 wall time. At
  // 01:59 the shifted time is 23:59 of the day before, so the old period still holds.
  const int64_t day = FloorDiv(nowMs + kWallOffsetMs - kPeriodHourMs, kDayMs);
  int64_t first = day;
  if (category == 1) {
    const int64_t weekday = ((day % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday; Sunday 0
    // Steps back to Monday: Monday (1) goes back 0 days, Thursday (4) goes back 3 and Sunday (0)
    // goes back 6, so Sunday closes the week.
    first = day - (weekday + 6) % 7;
  }
  // Undoes the shift, so the result is a true Unix time. It is stored as period_start and later
  // matched by equality, so a change to this arithmetic orphans the rows of the running period.
  return first * kDayMs + kPeriodHourMs - kWallOffsetMs;
}

// Cheap to repeat, since an existing table is left alone. The UNIQUE constraint is what lets
// EnsureInstances run on each call without making duplicates, and AUTOINCREMENT keeps a
// progress_id from being reused after a row is deleted.
void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS mission_instance ("
            " progress_id INTEGER PRIMARY KEY AUTOINCREMENT, object_id INTEGER NOT NULL, code INTEGER NOT NULL,"
            " category INTEGER NOT NULL, kind INTEGER NOT NULL, period_start INTEGER NOT NULL,"
            " status INTEGER NOT NULL DEFAULT 0, progress INTEGER NOT NULL DEFAULT 0, target INTEGER NOT NULL,"
            " condition TEXT NOT NULL, created_at INTEGER NOT NULL, UNIQUE (object_id, code, period_start))");
}

// A missing member and one of another type, such as a string or 1.5, both give nullopt, so callers
// choose their own default. The row must be a JSON object, as FindMember requires.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* name) {
  auto it = row.FindMember(name);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

// Absent or non-string members read as an empty string, so a caller cannot tell them from a
// present but empty one.
std::string TextOf(const rapidjson::Value& row, const char* name) {
  auto it = row.FindMember(name);
  return it != row.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

// The detail row's kind of a mission row; none without a detail row.
std::optional<int64_t> KindOf(const MasterData& master, const rapidjson::Value& mission,
                              const rapidjson::Value** detail) {
  const auto condition = IntOf(mission, "conditionCode");
  if (!condition) return std::nullopt;
  const rapidjson::Value* d = master.Find("MissionDetailData", *condition);
  if (d == nullptr) return std::nullopt;
  // Set before the type is read, so a returned kind guarantees a non-null detail; EnsureInstances
  // dereferences it on that ground.
  if (detail) *detail = d;
  return IntOf(*d, "type");
}

// The instance's condition object: the row's, with a group or a song and a
// difficulty drawn from the catalogue for the kinds that name one.
std::string DrawCondition(const MasterData& master, const rapidjson::Value& detail, int64_t kind, uint64_t seed) {
  // An empty, malformed or non-object script becomes {}, because WriteInstance later embeds the
  // stored text as raw JSON and needs a valid object.
  rapidjson::Document object;
  const std::string text = TextOf(detail, "conditionScript");
  if (text.empty() || object.Parse(text.c_str()).HasParseError() || !object.IsObject()) object.SetObject();
  // Hidden songs (the calibration track among them) are never a mission's.
  std::vector<const rapidjson::Value*> songs;
  for (const rapidjson::Value* song : master.Rows("MusicData")) {
    // A song counts as hidden when isHidden is the boolean true; without the member, or with
    // another type, it stays in the draw.
    const auto hidden = song->FindMember("isHidden");
    if (hidden == song->MemberEnd() || !hidden->value.IsBool() || !hidden->value.GetBool()) songs.push_back(song);
  }
  // With no visible song, or for the other kinds, the script's own keys are kept as they are.
  if ((kind == ARTIST_CLEAR || kind == MUSIC_CLEAR) && !songs.empty()) {
    std::mt19937_64 rng(seed);
    // The generator is used twice, first for the song and then for the difficulty. Swapping the
    // two draws would change the outcome for a given seed.
    const rapidjson::Value& song = *songs[rng() % songs.size()];
    const char* key = kind == ARTIST_CLEAR ? "group" : "music";
    const int64_t value = IntOf(song, kind == ARTIST_CLEAR ? "groupData" : "code").value_or(0);
    auto& a = object.GetAllocator();
    // AddMember does not replace an existing key, so the script's own values go first; otherwise
    // the object would hold the name twice.
    object.RemoveMember(key);
    object.RemoveMember("difficult");
    // StringRef stores the pointer without copying, which is fine here because key points to a
    // string literal.
    object.AddMember(rapidjson::StringRef(key), rapidjson::Value(value), a);
    // The remainder gives a difficulty of 0, 1 or 2.
    object.AddMember("difficult", rapidjson::Value(static_cast<int64_t>(rng() % 3)), a);
  }
  JsonText j;
  object.Accept(j.w());
  return j.Text();
}

// One mission_instance row in memory. The period start is left out because Current has already
// selected by it.
struct Instance {
  int64_t progressId = 0;
  int64_t code = 0;
  int32_t category = 0;
  int64_t kind = 0;
  // 0 in progress, 1 claimable, 2 claimed.
  int32_t status = 0;
  int64_t progress = 0;
  int64_t target = 0;
  // JSON object text, parsed by PlayMeetsCondition and sent unquoted by WriteInstance.
  std::string condition;
  int64_t createdAt = 0;
};

// Makes the missing instances of the current periods.
void EnsureInstances(const CommandCall& call, int64_t objectId) {
  sqlite3* db = call.state.db();
  Schema(db);
  // Without master data nothing new is made, but the table exists, so the queries that follow
  // still work.
  if (call.master == nullptr) return;
  const int64_t now = call.state.Now();
  for (const rapidjson::Value* row : call.master->Rows("MissionData")) {
    const rapidjson::Value* detail = nullptr;
    const auto kind = KindOf(*call.master, *row, &detail);
    // Skips rows without a usable detail and kinds outside both ranges, for example 5001.
    if (!kind || (!IsDaily(*kind) && !IsWeekly(*kind))) continue;
    const int32_t category = IsDaily(*kind) ? 0 : 1;
    const int64_t code = IntOf(*row, "code").value_or(0);
    const int64_t start = PeriodStart(now, category);
    auto insert = sql::Prepare(db,
                               "INSERT OR IGNORE INTO mission_instance (object_id, code, category, kind,"
                               " period_start, target, condition, created_at) VALUES (?, ?, ?, ?, ?, ?, '', ?)");
    sqlite3_bind_int64(insert.get(), 1, objectId);
    sqlite3_bind_int64(insert.get(), 2, code);
    sqlite3_bind_int(insert.get(), 3, category);
    sqlite3_bind_int64(insert.get(), 4, *kind);
    sqlite3_bind_int64(insert.get(), 5, start);
    // A row without an integer value gets a target of 1, so a single step completes it.
    sqlite3_bind_int64(insert.get(), 6, IntOf(*row, "value").value_or(1));
    sqlite3_bind_int64(insert.get(), 7, now);
    sql::StepDone(db, insert.get());
    // Zero changes means the UNIQUE constraint ignored the insert and the instance exists already.
    // Going on would use the id of some earlier insert and redraw that instance's condition.
    if (sqlite3_changes(db) == 0) continue;
    // The draw is seeded by the new instance's id, so instances of one row differ.
    const int64_t id = sqlite3_last_insert_rowid(db);
    auto update = sql::Prepare(db, "UPDATE mission_instance SET condition = ? WHERE progress_id = ?");
    // The id is known only after the insert, hence the empty condition first and this update
    // second. Instance 3, for example, is drawn with seed 3 * 7919 + 17 = 23774.
    const std::string condition = DrawCondition(*call.master, *detail, *kind, static_cast<uint64_t>(id) * 7919 + 17);
    sqlite3_bind_text(update.get(), 1, condition.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(update.get(), 2, id);
    sql::StepDone(db, update.get());
  }
}

// The column numbers follow the order in kColumns, so both must change together. The condition
// column is NOT NULL, so building a string from its pointer is valid, and the copy outlives the
// statement's next step.
Instance ReadInstance(sqlite3_stmt* s) {
  Instance i;
  i.progressId = sqlite3_column_int64(s, 0);
  i.code = sqlite3_column_int64(s, 1);
  i.category = sqlite3_column_int(s, 2);
  i.kind = sqlite3_column_int64(s, 3);
  i.status = sqlite3_column_int(s, 4);
  i.progress = sqlite3_column_int64(s, 5);
  i.target = sqlite3_column_int64(s, 6);
  i.condition = reinterpret_cast<const char*>(sqlite3_column_text(s, 7));
  i.createdAt = sqlite3_column_int64(s, 8);
  return i;
}

constexpr const char* kColumns =
    "SELECT progress_id, code, category, kind, status, progress, target, condition, created_at FROM mission_instance";

// The player's instances of the current periods, daily first, in row order.
std::vector<Instance> Current(sqlite3* db, int64_t objectId, int64_t now) {
  const std::string text = std::string(kColumns) +
                           " WHERE object_id = ? AND ((category = 0 AND period_start = ?) OR"
                           " (category = 1 AND period_start = ?)) ORDER BY category, progress_id";
  auto stmt = sql::Prepare(db, text.c_str());
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  // Each category is matched with its own period start, so instances of past periods stay in the
  // table but drop out of lists, plays and claims. Rows of other categories are not selected.
  sqlite3_bind_int64(stmt.get(), 2, PeriodStart(now, 0));
  sqlite3_bind_int64(stmt.get(), 3, PeriodStart(now, 1));
  std::vector<Instance> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) out.push_back(ReadInstance(stmt.get()));
  return out;
}

// Writes back the two fields that change after creation; the others stay as EnsureInstances set
// them.
void Store(sqlite3* db, const Instance& i) {
  auto stmt = sql::Prepare(db, "UPDATE mission_instance SET status = ?, progress = ? WHERE progress_id = ?");
  sqlite3_bind_int(stmt.get(), 1, i.status);
  sqlite3_bind_int64(stmt.get(), 2, i.progress);
  sqlite3_bind_int64(stmt.get(), 3, i.progressId);
  sql::StepDone(db, stmt.get());
}

void WriteInstance(JsonText& j, const Instance& i) {
  auto& w = j.w();
  w.StartObject();
  j.Key("code");
  w.Int64(i.code);
  j.Key("category");
  w.Int(i.category);
  j.Key("status");
  w.Int(i.status);
  j.Key("progress");
  w.Int64(i.progress);
  j.Key("progressId");
  w.Int64(i.progressId);
  j.Key("createdAt");
  w.Int64(i.createdAt);
  j.Key("conditionScript");
  // Embedded as an object, not as a quoted string, so the text must already be valid JSON.
  w.RawValue(i.condition.c_str(), i.condition.size(), rapidjson::kObjectType);
  j.Key("eventCode");
  w.Int(0);
  j.Key("groupCode");
  w.Int(0);
  w.EndObject();
}

std::string ListText(const std::vector<Instance>& list) {
  JsonText j;
  j.w().StartArray();
  for (const Instance& i : list) WriteInstance(j, i);
  j.w().EndArray();
  return j.Text();
}

// Adds `by` to an instance; reaching the target makes it claimable.
void Advance(Instance& i, int64_t by) {
  // Progress keeps growing past the target, while the status leaves 0 once. With target 2, the
  // first step gives 1 and status 0, the second 2 and status 1, the third 3 and still status 1.
  // Callers skip claimed instances beforehand.
  i.progress += by;
  if (i.status == 0 && i.progress >= i.target) i.status = 1;
}

void Push(CommandAnswer& answer, const std::vector<Instance>& changed) {
  // With nothing changed no push is added at all, rather than one with an empty list.
  if (!changed.empty()) answer.invoke.push_back({"updateMissionProgress", ListText(changed)});
}

}  // namespace

bool PlayMeetsCondition(const std::string& condition, const MissionPlay& play) {
  rapidjson::Document object;
  // An empty or broken condition is met by no play, whereas {} is met by any cleared one.
  if (object.Parse(condition.c_str()).HasParseError() || !object.IsObject()) return false;
  const bool hasPlay = object.HasMember("play");
  if (!hasPlay && !play.cleared) return false;  // without "play" only cleared plays count
  for (const auto& m : object.GetObject()) {
    // A single non-integer value fails the whole condition, whatever its key.
    if (!m.value.IsInt64()) return false;
    const std::string key = m.name.GetString();
    const int64_t v = m.value.GetInt64();
    bool holds;
    // 1 accepts failed plays too and 0 asks for a clear. The sperfect, perfect and score keys
    // below are minimums, good and miss are maximums: {"miss":3} holds with 2 misses and fails
    // with 4.
    if (key == "play") holds = v == 1 || (v == 0 && play.cleared);
    else if (key == "group") holds = v == play.group;
    else if (key == "music") holds = v == play.music;
    else if (key == "difficult") holds = v == play.difficult;
    else if (key == "sperfect") holds = v <= play.sperfect;
    else if (key == "perfect") holds = v <= play.perfect;
    else if (key == "good") holds = v >= play.good;
    else if (key == "miss") holds = v >= play.miss;
    else if (key == "score") holds = v <= play.score;
    else holds = false;
    if (!holds) return false;
  }
  return true;
}

namespace {

CommandAnswer GetMissionList(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow row = call.User();
  // Runs before the read, so the first list of a new period already shows its missions.
  EnsureInstances(call, row.objectId);
  CommandAnswer answer;
  answer.resultJson = ListText(Current(call.state.db(), row.objectId, call.state.Now()));
  return answer;
}


CommandAnswer GetMissionReward(const CommandCall& call, const MissionRewards& rewards) {
  call.ExpectCount(3);
  const PlayerRow row = call.User();
  const int64_t progressId = call.Int(2);
  sqlite3* db = call.state.db();
  EnsureInstances(call, row.objectId);
  const int64_t now = call.state.Now();
  std::vector<Instance> list = Current(db, row.objectId, now);
  Instance* claimed = nullptr;
  // The id is looked up among the player's current instances, not in the whole table, which is
  // what refuses other players' and past ones. The pointer stays valid because the list is not
  // resized afterwards.
  for (Instance& i : list)
    if (i.progressId == progressId) claimed = &i;
  if (claimed == nullptr || claimed->status == 2)
    throw CommandError(kNotExistsMission, "no claimable mission of this player and period");
  if (claimed->status != 1) throw CommandError(kCodeExcept, "the mission is still in progress");
  const rapidjson::Value* mission = call.master ? call.master->Find("MissionData", claimed->code) : nullptr;
  const int64_t quantity = mission ? IntOf(*mission, "rewardQuantity").value_or(0) : 0;
  // A mission without a reward entry or with no positive quantity can still be claimed; it becomes
  // claimed and answers an empty reward array.
  auto reward = rewards.find(claimed->code);

  // The claimed status, the all-clear counts and the payment commit together or not at all. It
  // stands outside the try, so a BEGIN that fails is not followed by a ROLLBACK. SQLite does not
  // nest BEGIN, so no transaction may be open here.
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    std::vector<Instance> changed;
    claimed->status = 2;
    Store(db, *claimed);
    changed.push_back(*claimed);
    // A claim counts for the all-clear missions of its list: a daily one for
    // the daily all-clear, a weekly one for the weekly all-clear, the daily
    // all-clear itself for the weekly count of daily all-clears.
    int64_t counts = -1;
    // This test comes first because the daily all-clear is itself of category 0 and would
    // otherwise count for its own kind. Claiming the weekly all-clear leaves -1, which matches no
    // instance.
    if (claimed->kind == DAILY_ALL_CLEAR)
      counts = DAILY_ALL_CLEAR_WEEKLY;
    else if (claimed->category == 0)
      counts = DAILY_ALL_CLEAR;
    else if (claimed->kind != WEEKLY_ALL_CLEAR)
      counts = WEEKLY_ALL_CLEAR;
    for (Instance& i : list) {
      // An all-clear already claimed is left alone; one that is merely claimable goes on counting.
      if (i.kind != counts || i.status == 2) continue;
      Advance(i, 1);
      Store(db, i);
      changed.push_back(i);
    }
    JsonText j;
    j.w().StartObject();
    j.Key("reward");
    j.w().StartArray();
    if (reward != rewards.end() && quantity > 0) {
      Wallet(db).Add(row.objectId, reward->second.balance, quantity);
      WriteMissionGrant(j, reward->second.item, quantity);
    }
    j.w().EndArray();
    j.w().EndObject();
    sql::Exec(db, "COMMIT");
    CommandAnswer answer;
    answer.resultJson = j.Text();
    // The push is built after the commit, with the claimed instance first and the all-clears it
    // advanced behind it.
    Push(answer, changed);
    return answer;
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

}  // namespace

void EnsureMissionSchema(sqlite3* db) { Schema(db); }

// Writes one object, so the caller must have an array open.
void WriteMissionGrant(JsonText& j, int64_t item, int64_t quantity) {
  auto& w = j.w();
  w.StartObject();
  j.Key("tag");
  j.String("getMissionReward");
  j.Key("item");
  w.Int64(item);
  j.Key("quantity");
  w.Int64(quantity);
  j.Key("context");
  w.Null();
  w.EndObject();
}

MissionRewards LoadMissionRewards(const std::string& contentFolder, const std::string& fileName) {
  MissionRewards out;
  if (contentFolder.empty()) return out;
  const auto path = std::filesystem::path(contentFolder) / "server" / fileName;
  std::ifstream in(path);
  // A file that cannot be opened gives an empty map, so claims then pay nothing. Malformed content
  // throws instead.
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  if (doc.Parse(text.str().c_str()).HasParseError() || !doc.IsArray())
    throw std::runtime_error(path.string() + ": no JSON array");
  for (const auto& row : doc.GetArray()) {
    const auto code = row.IsObject() ? IntOf(row, "code") : std::nullopt;
    const auto item = row.IsObject() ? IntOf(row, "item") : std::nullopt;
    const std::string balance = row.IsObject() ? TextOf(row, "balance") : std::string();
    if (!code || !item || balance.empty()) throw std::runtime_error(path.string() + ": a row without code, item or balance");
    // When a code appears twice, the later row wins.
    out[*code] = MissionReward{*item, balance};
  }
  return out;
}

void AddMissionCommands(CommandTable& table, MissionRewards rewards) {
  table.Add("Mission", "getMissionList", GetMissionList);
  // The handler owns the map, so the reference passed on stays valid for as long as the handler
  // does.
  table.Add("Mission", "getMissionReward", [rewards = std::move(rewards)](const CommandCall& call) {
    return GetMissionReward(call, rewards);
  });
}

void AdvanceMissionsAfterPlay(const CommandCall& call, int64_t objectId, const MissionPlay& play,
                              CommandAnswer& answer) {
  // Lets a play count even if the player has not asked for the list in this period.
  EnsureInstances(call, objectId);
  sqlite3* db = call.state.db();
  std::vector<Instance> changed;
  for (Instance& i : Current(db, objectId, call.state.Now())) {
    if (i.status == 2) continue;
    // Only these three kinds advance by plays; the all-clear kinds advance in GetMissionReward.
    if (i.kind != ARTIST_CLEAR && i.kind != MUSIC_CLEAR && i.kind != MUSIC_PLAY) continue;
    if (!PlayMeetsCondition(i.condition, play)) continue;
    Advance(i, 1);
    // Opens no transaction of its own, so the updates stand or fall with the caller's.
    Store(db, i);
    changed.push_back(i);
  }
  Push(answer, changed);
}

}  // namespace gn::devserver
