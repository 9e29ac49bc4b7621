/*
 * Answers the list of a player's event missions, counts plays and claims against them and pays
 * their rewards. Registration puts two handlers into the command table, while plays come in
 * through a separate function that the stage completion calls. These paths go through Prepared,
 * which works out the running events, makes missing rows in mission_instance and loads the
 * player's instances. An instance then moves from status 0 (in progress) to 1 (claimable) to 2
 * (claimed), with Advance making the first move and ClaimEventMission the second. Changed
 * instances go back to the client as an updateMissionProgress push beside the answer.
 */
#include "devserver/event_mission_commands.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

constexpr int32_t kNotExistsMission = -13002;
constexpr int32_t kEventCategory = 2;
constexpr int64_t kMissionEventType = 2;  // MISSION rows of the registry

// Kinds of an event mission's condition, as the detail rows name them.
enum EventKind : int64_t {
  EVENT_CLEAR_COUNT = 5001,
  EVENT_MISSION_CLEAR = 5004,
};

// A missing member, a string or a fractional number gives nullopt, so callers choose their own
// default. They rely on this to tell an absent time from a time of 0.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* name) {
  auto it = row.FindMember(name);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

std::string TextOf(const rapidjson::Value& row, const char* name) {
  auto it = row.FindMember(name);
  return it != row.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

// The event codes of the MISSION events running at `now`. An event without
// an end runs from its start on.
std::vector<int64_t> RunningEvents(const CommandCall& call, int64_t now) {
  std::vector<int64_t> out;
  if (call.master == nullptr) return out;
  for (const rapidjson::Value* row : call.master->Rows("EventManagementData")) {
    // A row without an eventType reads as 0 here and is passed over.
    if (IntOf(*row, "eventType").value_or(0) != kMissionEventType) continue;
    const auto start = IntOf(*row, "eventStartAt");
    const auto end = IntOf(*row, "eventEndAt");
    if (start && now < *start) continue;
    // The end is exclusive: an event with eventEndAt 5000 still runs at 4999 and is over at 5000.
    // A missing start likewise sets no lower bound.
    if (end && now >= *end) continue;
    if (const auto code = IntOf(*row, "eventCode")) out.push_back(*code);
  }
  return out;
}

bool Contains(const std::vector<int64_t>& list, int64_t value) {
  for (int64_t v : list)
    if (v == value) return true;
  return false;
}

// One mission_instance row in memory. The group is the one field that is not stored there; Current
// reads it from the master data on every load.
struct Instance {
  int64_t progressId = 0;
  int64_t code = 0;  // the EventMissionData row
  int64_t event = 0;
  int64_t group = 0;
  int64_t kind = 0;
  int32_t status = 0;
  int64_t progress = 0;
  int64_t target = 0;
  std::string condition;
  int64_t createdAt = 0;
};

// The object of a detail row's condition text; {} when it has none.
std::string ConditionObject(const rapidjson::Value& detail) {
  rapidjson::Document object;
  const std::string text = TextOf(detail, "conditionScript");
  // ListText later writes this text into its answer unescaped and unchecked, so it has to be a
  // whole JSON object. Text that fails to parse, or parses to an array or a number, becomes {} for
  // that reason.
  if (text.empty() || object.Parse(text.c_str()).HasParseError() || !object.IsObject()) return "{}";
  JsonText j;
  object.Accept(j.w());
  return j.Text();
}

// Makes the missing instances of the running events. The event's code is
// kept in period_start, which makes one instance per row and player.
void EnsureInstances(const CommandCall& call, int64_t objectId, const std::vector<int64_t>& running) {
  sqlite3* db = call.state.db();
  // Comes before the check for master data, because Current selects from mission_instance even
  // when there is nothing to insert.
  EnsureMissionSchema(db);
  if (call.master == nullptr) return;
  const int64_t now = call.state.Now();
  for (const rapidjson::Value* row : call.master->Rows("EventMissionData")) {
    const int64_t event = IntOf(*row, "eventCode").value_or(0);
    if (!Contains(running, event)) continue;
    // The table row holds target, group and reward, while the detail row it points to holds kind
    // and condition. Without a detail the mission could not be counted, so no instance is made.
    const rapidjson::Value* detail =
        call.master->Find("MissionDetailData", IntOf(*row, "conditionCode").value_or(-1));
    if (detail == nullptr) continue;
    const std::string condition = ConditionObject(*detail);
    // OR IGNORE makes repeated calls harmless: an instance that already exists keeps its progress,
    // status, target and condition, even if the master data has changed since.
    auto insert = sql::Prepare(db,
                               "INSERT OR IGNORE INTO mission_instance (object_id, code, category, kind,"
                               " period_start, target, condition, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_bind_int64(insert.get(), 1, objectId);
    sqlite3_bind_int64(insert.get(), 2, IntOf(*row, "code").value_or(0));
    sqlite3_bind_int(insert.get(), 3, kEventCategory);
    sqlite3_bind_int64(insert.get(), 4, IntOf(*detail, "type").value_or(0));
    sqlite3_bind_int64(insert.get(), 5, event);
    sqlite3_bind_int64(insert.get(), 6, IntOf(*row, "value").value_or(1));
    sqlite3_bind_text(insert.get(), 7, condition.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.get(), 8, now);
    sql::StepDone(db, insert.get());
  }
}

// The player's instances of the running events, in instance order, each
// with the group of its table row.
std::vector<Instance> Current(const CommandCall& call, int64_t objectId, const std::vector<int64_t>& running) {
  auto stmt = sql::Prepare(call.state.db(),
                           "SELECT progress_id, code, period_start, kind, status, progress, target, condition,"
                           " created_at FROM mission_instance WHERE object_id = ? AND category = ?"
                           " ORDER BY progress_id");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int(stmt.get(), 2, kEventCategory);
  std::vector<Instance> out;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    Instance i;
    i.progressId = sqlite3_column_int64(stmt.get(), 0);
    i.code = sqlite3_column_int64(stmt.get(), 1);
    i.event = sqlite3_column_int64(stmt.get(), 2);
    i.kind = sqlite3_column_int64(stmt.get(), 3);
    i.status = sqlite3_column_int(stmt.get(), 4);
    i.progress = sqlite3_column_int64(stmt.get(), 5);
    i.target = sqlite3_column_int64(stmt.get(), 6);
    i.condition = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 7));
    i.createdAt = sqlite3_column_int64(stmt.get(), 8);
    // Instances of ended events stay in the table and are dropped here, which is what makes them
    // vanish from the list, from counting and from claims alike.
    if (!Contains(running, i.event)) continue;
    const rapidjson::Value* row = call.master ? call.master->Find("EventMissionData", i.code) : nullptr;
    // An instance whose code is no longer in the master data is left out as well. A loaded
    // instance therefore implies that call.master is not null.
    if (row == nullptr) continue;
    i.group = IntOf(*row, "groupCode").value_or(0);
    out.push_back(std::move(i));
  }
  return out;
}

// The running events are worked out once and handed to both steps, so an event that ends between
// them cannot be inserted by one and judged differently by the other.
std::vector<Instance> Prepared(const CommandCall& call, int64_t objectId) {
  const std::vector<int64_t> running = RunningEvents(call, call.state.Now());
  EnsureInstances(call, objectId, running);
  return Current(call, objectId, running);
}

// Writes back the two columns that change after creation; the caller alters the Instance first and
// stores it afterwards.
void Store(sqlite3* db, const Instance& i) {
  auto stmt = sql::Prepare(db, "UPDATE mission_instance SET status = ?, progress = ? WHERE progress_id = ?");
  sqlite3_bind_int(stmt.get(), 1, i.status);
  sqlite3_bind_int64(stmt.get(), 2, i.progress);
  sqlite3_bind_int64(stmt.get(), 3, i.progressId);
  sql::StepDone(db, stmt.get());
}

std::string ListText(const std::vector<Instance>& list) {
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  for (const Instance& i : list) {
    w.StartObject();
    j.Key("code");
    w.Int64(i.code);
    j.Key("category");
    w.Int(kEventCategory);
    j.Key("status");
    w.Int(i.status);
    j.Key("progress");
    w.Int64(i.progress);
    j.Key("progressId");
    w.Int64(i.progressId);
    j.Key("createdAt");
    w.Int64(i.createdAt);
    j.Key("conditionScript");
    // The condition goes out as a nested object, not as a quoted string, which is why
    // ConditionObject must have produced valid JSON.
    w.RawValue(i.condition.c_str(), i.condition.size(), rapidjson::kObjectType);
    j.Key("eventCode");
    w.Int64(i.event);
    j.Key("groupCode");
    w.Int64(i.group);
    w.EndObject();
  }
  w.EndArray();
  return j.Text();
}

// With target 2, the first call gives progress 1 and status 0, the second progress 2 and status 1.
// The status test keeps a claimed instance from becoming claimable again.
void Advance(Instance& i, int64_t by) {
  i.progress += by;
  if (i.status == 0 && i.progress >= i.target) i.status = 1;
}

void Push(CommandAnswer& answer, const std::vector<Instance>& changed) {
  if (!changed.empty()) answer.invoke.push_back({"updateMissionProgress", ListText(changed)});
}

// Listing also writes: the first call during an event creates the player's instances, so the ids
// it answers can be claimed later.
CommandAnswer GetEventMissionList(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow row = call.User();
  CommandAnswer answer;
  answer.resultJson = ListText(Prepared(call, row.objectId));
  return answer;
}

// Whether `progressId` is an event mission instance of this player, running or not.
bool IsEventInstance(sqlite3* db, int64_t objectId, int64_t progressId) {
  auto stmt = sql::Prepare(db, "SELECT 1 FROM mission_instance WHERE progress_id = ? AND object_id = ? AND category = ?");
  sqlite3_bind_int64(stmt.get(), 1, progressId);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  sqlite3_bind_int(stmt.get(), 3, kEventCategory);
  return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

CommandAnswer ClaimEventMission(const CommandCall& call, const MissionRewards& rewards, int64_t objectId,
                                int64_t progressId) {
  sqlite3* db = call.state.db();
  std::vector<Instance> list = Prepared(call, objectId);
  // Points into list, so the list must not grow or be reordered until the claim is finished.
  Instance* claimed = nullptr;
  for (Instance& i : list)
    if (i.progressId == progressId) claimed = &i;
  // An unknown id, an ended event and a second claim share one error code. An unfinished mission
  // gets a different one below.
  if (claimed == nullptr || claimed->status == 2)
    throw CommandError(kNotExistsMission, "no claimable mission of a running event");
  if (claimed->status != 1) throw CommandError(kCodeExcept, "the mission is still in progress");
  const rapidjson::Value* mission = call.master->Find("EventMissionData", claimed->code);
  const int64_t quantity = mission ? IntOf(*mission, "rewardQuantity").value_or(0) : 0;
  auto reward = rewards.find(claimed->code);

  // BEGIN stands outside the try, so a failed BEGIN does not lead to a ROLLBACK. SQLite has no
  // nested BEGIN, hence this must not be called with a transaction already open.
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    std::vector<Instance> changed;
    claimed->status = 2;
    Store(db, *claimed);
    changed.push_back(*claimed);
    // A claim counts for the group-clear missions of its own event and group.
    const int64_t event = claimed->event, group = claimed->group;
    for (Instance& i : list) {
      // Claiming a group-clear mission counts too, for other unfinished ones of the same event and
      // group. Those already at status 1 or 2 stay as they are.
      if (i.kind != EVENT_MISSION_CLEAR || i.status != 0 || i.event != event || i.group != group) continue;
      if (i.progressId == progressId) continue;
      Advance(i, 1);
      Store(db, i);
      changed.push_back(i);
    }
    JsonText j;
    auto& w = j.w();
    w.StartObject();
    j.Key("reward");
    w.StartArray();
    // Without a reward entry or a positive quantity the claim still succeeds and answers an empty
    // reward array.
    if (reward != rewards.end() && quantity > 0) {
      // The payment shares the transaction with the change to status 2, so neither can be kept
      // without the other.
      Wallet(db).Add(objectId, reward->second.balance, quantity);
      WriteMissionGrant(j, reward->second.item, quantity);
    }
    w.EndArray();
    w.EndObject();
    sql::Exec(db, "COMMIT");
    CommandAnswer answer;
    answer.resultJson = j.Text();
    Push(answer, changed);
    return answer;
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

}  // namespace

void AddEventMissionCommands(CommandTable& table, MissionRewards rewards) {
  table.Add("Mission", "getEventMissionList", GetEventMissionList);
  // Looked up and copied before the second Add under the same name, so the lambda owns the earlier
  // handler and needs no pointer into the table.
  const CommandTable::Handler* earlier = table.Find("Mission", "getMissionReward");
  CommandTable::Handler fallback = earlier ? *earlier : CommandTable::Handler{};
  table.Add("Mission", "getMissionReward",
            [rewards = std::move(rewards), fallback = std::move(fallback)](const CommandCall& call) {
              call.ExpectCount(3);
              const PlayerRow row = call.User();
              const int64_t progressId = call.Int(2);
              // IsEventInstance queries mission_instance directly, before Prepared has had a
              // chance to create it.
              EnsureMissionSchema(call.state.db());
              // Ownership and category decide the route, not whether the event runs. The id of an
              // ended event thus gets its refusal from ClaimEventMission and never reaches the
              // fallback.
              if (IsEventInstance(call.state.db(), row.objectId, progressId))
                return ClaimEventMission(call, rewards, row.objectId, progressId);
              if (!fallback) throw CommandError(kNotExistsMission, "no such mission");
              return fallback(call);
            });
}

void AdvanceEventMissionsAfterPlay(const CommandCall& call, int64_t objectId, const MissionPlay& play,
                                   CommandAnswer& answer) {
  std::vector<Instance> changed;
  // Prepared makes missing instances first, so a play counts even for a player who has not yet
  // asked for the list. Group-clear missions are skipped, as they advance through claims.
  for (Instance& i : Prepared(call, objectId)) {
    if (i.status != 0 || i.kind != EVENT_CLEAR_COUNT) continue;  // a claimable one counts no further
    if (!PlayMeetsCondition(i.condition, play)) continue;
    Advance(i, 1);
    Store(call.state.db(), i);
    changed.push_back(i);
  }
  Push(answer, changed);
}

}  // namespace gn::devserver
