/*
 * Settles finished league weeks on demand and serves the claims, jump-ups and gifts that follow.
 * Settle runs ahead of getRank, getReward and jumpUp: it orders each group of an unsettled week,
 * turns places into slots, slots into new classes and rewards, and stores one claim row per
 * member. getReward reads and marks that row, and jumpUp needs a claim already taken. Gifts take a
 * separate path: the wrapped stageComplete compares the player's group before and after the play
 * and writes gift rows, which takeLeagueGiftAll pays out. Calls hand state to each other through
 * the database tables.
 */
#include "devserver/league_week_end.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "devserver/command_rows.h"
#include "devserver/command_table.h"
#include "devserver/grant_module.h"
#include "devserver/json_text.h"
#include "devserver/league_commands.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"

namespace gn::devserver {

using sql::Exec;
using sql::Prepare;
using sql::StepDone;
using namespace league;

namespace {

// These three tell apart why getReward refuses: no claim at all to take, an untaken claim from a
// week too far back, or last week's claim already taken.
constexpr int32_t kNotRewardTiming = -11001;
constexpr int32_t kRewardPeriodOver = -11002;
constexpr int32_t kHaveReward = -11003;
// Classes count from 0, so with 15 classes the top one is 14.
constexpr int32_t kTopClass = kClassCount - 1;
// Looked up both as the kind of a held_item row and as the category of a store_ticket row, so both
// tables have to use the same number.
constexpr int32_t kJumpUpTicket = 25;
constexpr int32_t kFreeHeadphone = 11;
constexpr int32_t kMaxHeadphone = 9999;

// Runs again on each call that needs these tables, so it has to stay repeatable. The primary keys
// carry the rules: one mark per settled week, one claim per member and week. The growing gift id
// gives the order in which gifts are listed.
void ClaimSchema(sqlite3* db) {
  Schema(db);
  Exec(db,
       "CREATE TABLE IF NOT EXISTS league_settled (week_start INTEGER PRIMARY KEY);"
       "CREATE TABLE IF NOT EXISTS league_claim (object_id INTEGER NOT NULL, week_start INTEGER NOT NULL,"
       " league_class INTEGER NOT NULL, update_class INTEGER NOT NULL, jumped_class INTEGER NOT NULL,"
       " slot INTEGER NOT NULL, total_score INTEGER NOT NULL, reward TEXT NOT NULL, ranking TEXT NOT NULL,"
       " taken INTEGER NOT NULL DEFAULT 0, jumped INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (object_id, week_start));"
       "CREATE TABLE IF NOT EXISTS league_gift (id INTEGER PRIMARY KEY AUTOINCREMENT, week_start INTEGER NOT NULL,"
       " sender INTEGER NOT NULL, receiver INTEGER NOT NULL)");
}

// A null or non-object row, a missing member and a value that is no 32-bit integer all give the
// fallback, so callers can pass in the result of a lookup that found nothing.
int32_t IntField(const rapidjson::Value* row, const char* name, int32_t fallback) {
  if (!row || !row->IsObject()) return fallback;
  auto it = row->FindMember(name);
  return it != row->MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}
// Unlike IntField this does not check that the row is an object; RewardOf calls it only after the
// row has passed an IntField match.
int64_t Int64Field(const rapidjson::Value& row, const char* name, int64_t fallback) {
  auto it = row.FindMember(name);
  return it != row.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : fallback;
}

// Setting 12009 when it is at least 1, else the class row's.
int32_t PromoteOf(const MasterData* master, int32_t leagueClass) {
  // The forced count applies to every class alike, whatever the class rows say.
  const int32_t forced = IntField(master ? master->Find("GameConfigData", 12009) : nullptr, "integerValue", 0);
  if (forced >= 1) return forced;
  return IntField(master ? master->Find("LeagueWeeklyInfoData", leagueClass) : nullptr, "promote", 0);
}
int32_t DegradeOf(const MasterData* master, int32_t leagueClass) {
  return IntField(master ? master->Find("LeagueWeeklyInfoData", leagueClass) : nullptr, "degrade", 0);
}

struct RewardRow {
  int32_t kind = 0, quantity = 0;
};

// The place row of (class, place from 1) when there is one; else the class's
// base row with the bonus rows in force at `at`.
std::vector<RewardRow> RewardOf(const MasterData* master, int32_t leagueClass, int32_t place, int64_t at) {
  std::vector<RewardRow> out;
  if (!master) return out;
  const auto rows = master->Rows("LeagueWeeklyRewardData");
  // A place below 1 would match the grade 0 base rows here and skip the time check below. It can
  // occur: 4 members against a maximum of 3 in a class without promotion give the first one slot
  // -1, so place 0.
  for (const rapidjson::Value* row : rows)
    if (IntField(row, "leagueClass", -1) == leagueClass && IntField(row, "grade", 0) == place && place >= 1)
      out.push_back({IntField(row, "paymentCategory", 0), IntField(row, "quantity", 0)});
  // Place rows replace the base reward; the two are not added together.
  if (!out.empty()) return out;
  for (const rapidjson::Value* row : rows) {
    if (IntField(row, "leagueClass", -1) != leagueClass || IntField(row, "grade", 0) != 0) continue;
    const int32_t code = IntField(row, "code", 0);
    // Rows with a code below 1000 hold at any time, the others only within their window, whose end
    // is exclusive. Settle passes the week's end, so a bonus with endAt equal to it no longer
    // counts, while one with startAt equal to it does. A missing bound leaves that side open.
    if (code >= 1000) {
      const int64_t start = Int64Field(*row, "startAt", INT64_MIN), end = Int64Field(*row, "endAt", INT64_MAX);
      if (at < start || at >= end) continue;
    }
    out.push_back({IntField(row, "paymentCategory", 0), IntField(row, "quantity", 0)});
  }
  return out;
}

struct Member {
  int64_t objectId = 0;
  WeekScore score;
};

// Higher score, then the later update, then the larger object id: the order
// the client lays the rows out in.
void SortMembers(std::vector<Member>& members) {
  std::stable_sort(members.begin(), members.end(), [](const Member& l, const Member& r) {
    if (l.score.total != r.score.total) return l.score.total > r.score.total;
    if (l.score.updatedAt != r.score.updatedAt) return l.score.updatedAt > r.score.updatedAt;
    return l.objectId > r.objectId;
  });
}

// Scores are computed from the plays on each call, so the order of a running week shifts as plays
// come in.
std::vector<Member> GroupMembers(sqlite3* db, int64_t weekStart, int32_t leagueClass, int32_t group, int64_t to) {
  std::vector<Member> out;
  for (int64_t id : Members(db, weekStart, leagueClass, group)) out.push_back({id, ScoreOf(db, id, weekStart, to)});
  SortMembers(out);
  return out;
}

// Settle stores this text in the claim, so the ranking a player sees with the reward is the one
// from settlement.
std::string RankingJson(const CommandCall& call, const Rankings& rankings, const std::vector<Member>& members) {
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  for (const Member& m : members) {
    w.StartObject();
    league::WriteUserFields(j, call, rankings, m.objectId);
    j.Key("totalScore");
    // A total too large for 32 bits is clipped to 2147483647 instead of wrapping; the claim row
    // keeps the full value.
    w.Int(static_cast<int32_t>(std::min<int64_t>(m.score.total, INT32_MAX)));
    j.Key("updateAt");
    w.Int64(m.score.updatedAt);
    w.EndObject();
  }
  w.EndArray();
  return j.Text();
}

// Every finished week not yet settled, each in one transaction.
void Settle(const CommandCall& call, const Rankings& rankings, CardModule& cards) {
  sqlite3* db = call.state.db();
  ClaimSchema(db);
  const int64_t current = LeagueWeekStartMs(call.state.Now());
  std::vector<int64_t> weeks;
  {
    // Oldest first matters: each week sets its members' classes from the class they played in, so
    // the newest finished week has to write last. The weeks are collected up front because the
    // loop inserts into league_settled, which this query reads.
    auto stmt = Prepare(db,
                        "SELECT DISTINCT week_start FROM league_member WHERE week_start < ? AND week_start NOT IN"
                        " (SELECT week_start FROM league_settled) ORDER BY week_start");
    sqlite3_bind_int64(stmt.get(), 1, current);
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) weeks.push_back(sqlite3_column_int64(stmt.get(), 0));
  }
  const int32_t maxCount = MaxMembers(call.master);
  GrantModule grants(cards);
  for (int64_t week : weeks) {
    const int64_t end = week + kWeekMs;
    // With a transaction for each week, a failure leaves the weeks committed before it in place.
    Exec(db, "BEGIN");
    try {
      std::vector<std::pair<int32_t, int32_t>> groups;
      {
        auto stmt = Prepare(db, "SELECT DISTINCT league_class, group_no FROM league_member WHERE week_start = ?");
        sqlite3_bind_int64(stmt.get(), 1, week);
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
          groups.emplace_back(sqlite3_column_int(stmt.get(), 0), sqlite3_column_int(stmt.get(), 1));
      }
      for (const auto& [leagueClass, group] : groups) {
        const std::vector<Member> members = GroupMembers(db, week, leagueClass, group, end);
        const int32_t promote = PromoteOf(call.master, leagueClass);
        const int32_t degrade = DegradeOf(call.master, leagueClass);
        const std::string ranking = RankingJson(call, rankings, members);
        const int32_t n = static_cast<int32_t>(members.size());
        for (int32_t i = 0; i < n; ++i) {
          const Member& m = members[static_cast<size_t>(i)];
          const int32_t slot = SlotOf(i, n, maxCount, promote);
          const int32_t updated = UpdatedClass(leagueClass, slot, maxCount, promote, degrade);
          // When the updated class is already 14, this is 14 too, and JumpUp refuses a claim whose
          // jumped class is not above the updated one.
          const int32_t jumped = std::min(kTopClass, updated + 1);
          std::string reward = "[";
          // The class played in decides the reward, not the new one. Slots count from 0 and reward
          // places from 1, hence the + 1.
          for (const RewardRow& r : RewardOf(call.master, leagueClass, slot + 1, end)) {
            if (reward.size() > 1) reward += ",";
            // The grant happens here; GetReward later only shows the collected text and must not
            // grant again.
            reward += grants.Grant(m.objectId, "", r.kind, r.quantity).recentProvide;
          }
          reward += "]";
          SetClass(db, m.objectId, updated);
          auto insert = Prepare(db,
                                "INSERT OR REPLACE INTO league_claim (object_id, week_start, league_class, update_class,"
                                " jumped_class, slot, total_score, reward, ranking) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
          sqlite3_bind_int64(insert.get(), 1, m.objectId);
          sqlite3_bind_int64(insert.get(), 2, week);
          sqlite3_bind_int(insert.get(), 3, leagueClass);
          sqlite3_bind_int(insert.get(), 4, updated);
          sqlite3_bind_int(insert.get(), 5, jumped);
          sqlite3_bind_int(insert.get(), 6, slot);
          sqlite3_bind_int64(insert.get(), 7, m.score.total);
          sqlite3_bind_text(insert.get(), 8, reward.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(insert.get(), 9, ranking.c_str(), -1, SQLITE_TRANSIENT);
          StepDone(db, insert.get());
        }
      }
      // The mark commits together with the claims and classes. Written apart, a failure in between
      // would leave the week open to a second settlement with a second round of rewards.
      auto done = Prepare(db, "INSERT INTO league_settled (week_start) VALUES (?)");
      sqlite3_bind_int64(done.get(), 1, week);
      StepDone(db, done.get());
      Exec(db, "COMMIT");
    } catch (...) {
      // Claims, class changes and the mark go back together, so the next call finds the week
      // unsettled and computes it anew.
      Exec(db, "ROLLBACK");
      throw;
    }
  }
}

struct Claim {
  int64_t weekStart = 0;
  int32_t leagueClass = 0, updateClass = 0, jumpedClass = 0;
  std::string reward, ranking;
  bool taken = false, jumped = false;
};

std::optional<Claim> ClaimOf(sqlite3* db, int64_t objectId, int64_t weekStart) {
  auto stmt = Prepare(db,
                      "SELECT league_class, update_class, jumped_class, reward, ranking, taken, jumped FROM league_claim"
                      " WHERE object_id = ? AND week_start = ?");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int64(stmt.get(), 2, weekStart);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  Claim c;
  c.weekStart = weekStart;
  c.leagueClass = sqlite3_column_int(stmt.get(), 0);
  c.updateClass = sqlite3_column_int(stmt.get(), 1);
  c.jumpedClass = sqlite3_column_int(stmt.get(), 2);
  // The text belongs to the statement, so it is copied into the string here. The column is NOT
  // NULL, which keeps a null pointer out of the assignment.
  c.reward = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 3));
  c.ranking = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 4));
  c.taken = sqlite3_column_int(stmt.get(), 5) != 0;
  c.jumped = sqlite3_column_int(stmt.get(), 6) != 0;
  return c;
}

bool HasOlderOpenClaim(sqlite3* db, int64_t objectId, int64_t before) {
  auto stmt = Prepare(db, "SELECT 1 FROM league_claim WHERE object_id = ? AND week_start < ? AND taken = 0");
  sqlite3_bind_int64(stmt.get(), 1, objectId);
  sqlite3_bind_int64(stmt.get(), 2, before);
  return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

// Settling comes before the lookup, because last week's claim may not exist until this very call
// creates it. Only the week just finished can be claimed; an older untaken claim merely changes
// which error is thrown.
CommandAnswer GetReward(const CommandCall& call, const Rankings& rankings, CardModule& cards) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  Settle(call, rankings, cards);
  sqlite3* db = call.state.db();
  const int64_t last = LeagueWeekStartMs(call.state.Now()) - kWeekMs;
  const auto claim = ClaimOf(db, user.objectId, last);
  if (!claim) {
    if (HasOlderOpenClaim(db, user.objectId, last)) throw CommandError(kRewardPeriodOver, "the claim's week is past");
    throw CommandError(kNotRewardTiming, "no finished week");
  }
  if (claim->taken) throw CommandError(kHaveReward, "the week's reward was taken");
  auto mark = Prepare(db, "UPDATE league_claim SET taken = 1 WHERE object_id = ? AND week_start = ?");
  sqlite3_bind_int64(mark.get(), 1, user.objectId);
  sqlite3_bind_int64(mark.get(), 2, last);
  StepDone(db, mark.get());
  CommandAnswer answer;
  // The reward and ranking are JSON text already, so they go in without quotes or escaping.
  answer.resultJson = "{\"leagueClass\":" + std::to_string(claim->leagueClass) +
                      ",\"updateClass\":" + std::to_string(claim->updateClass) +
                      ",\"jumpedClass\":" + std::to_string(claim->jumpedClass) + ",\"reward\":" + claim->reward +
                      ",\"rankInfo\":" + claim->ranking + "}";
  return answer;
}

// Trades one ticket for the class above last week's result. It is open only between taking that
// week's reward and the first play of the new week, and once for each claim.
CommandAnswer JumpUp(const CommandCall& call, const Rankings& rankings, CardModule& cards) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  Settle(call, rankings, cards);
  sqlite3* db = call.state.db();
  const int64_t current = LeagueWeekStartMs(call.state.Now());
  const auto claim = ClaimOf(db, user.objectId, current - kWeekMs);
  if (!claim || !claim->taken || claim->jumped || claim->jumpedClass <= claim->updateClass)
    throw CommandError(-1000, "no jump-up open");
  // The total alone does not show that the week has begun, since a play that scored 0 adds nothing
  // to it; the query catches such a play too.
  if (ScoreOf(db, user.objectId, current, current + kWeekMs).total > 0 || [&] {
        auto plays = Prepare(db, "SELECT 1 FROM play WHERE object_id = ? AND played_at >= ?");
        sqlite3_bind_int64(plays.get(), 1, user.objectId);
        sqlite3_bind_int64(plays.get(), 2, current);
        return sqlite3_step(plays.get()) == SQLITE_ROW;
      }())
    throw CommandError(-1000, "the new week has begun");
  // The fallback below prepares a statement on this table, and preparing fails while the table
  // does not exist.
  Exec(db,
       "CREATE TABLE IF NOT EXISTS store_ticket ("
       " owner INTEGER NOT NULL, category INTEGER NOT NULL, code INTEGER NOT NULL, count INTEGER NOT NULL,"
       " PRIMARY KEY (owner, category, code))");
  // Ticket, class, mark and membership change together, so a failure on the way does not cost the
  // player a ticket.
  Exec(db, "BEGIN");
  try {
    // The inner SELECT with LIMIT 1 spends a single ticket even when several rows hold some,
    // lowest code first, and count > 0 keeps a count from going negative.
    auto ticket = Prepare(db,
                          "UPDATE held_item SET count = count - 1 WHERE rowid = (SELECT rowid FROM held_item"
                          " WHERE owner = ? AND kind = ? AND count > 0 ORDER BY code LIMIT 1)");
    sqlite3_bind_int64(ticket.get(), 1, user.objectId);
    sqlite3_bind_int(ticket.get(), 2, kJumpUpTicket);
    StepDone(db, ticket.get());
    // Zero changed rows means there was no held ticket. sqlite3_changes reports on the latest
    // write, so it has to be read before another one runs.
    if (sqlite3_changes(db) != 1) {
      // Else one bought in the special store.
      auto bought = Prepare(db,
                            "UPDATE store_ticket SET count = count - 1 WHERE rowid = (SELECT rowid FROM store_ticket"
                            " WHERE owner = ? AND category = ? AND count > 0 ORDER BY code LIMIT 1)");
      sqlite3_bind_int64(bought.get(), 1, user.objectId);
      sqlite3_bind_int(bought.get(), 2, kJumpUpTicket);
      StepDone(db, bought.get());
      if (sqlite3_changes(db) != 1) throw CommandError(-1000, "no jump-up ticket");
    }
    SetClass(db, user.objectId, claim->jumpedClass);
    auto mark = Prepare(db, "UPDATE league_claim SET jumped = 1 WHERE object_id = ? AND week_start = ?");
    sqlite3_bind_int64(mark.get(), 1, user.objectId);
    sqlite3_bind_int64(mark.get(), 2, claim->weekStart);
    StepDone(db, mark.get());
    // A group formed in the old class this week is left: the next question
    // of the week forms one in the new class.
    auto leave = Prepare(db, "DELETE FROM league_member WHERE week_start = ? AND object_id = ?");
    sqlite3_bind_int64(leave.get(), 1, current);
    sqlite3_bind_int64(leave.get(), 2, user.objectId);
    StepDone(db, leave.get());
    Exec(db, "COMMIT");
  } catch (...) {
    Exec(db, "ROLLBACK");
    throw;
  }
  return CommandAnswer{};
}

// Each gift row is worth one headphone, also when several come from the same sender. Reading,
// deleting and paying share one transaction, so a failure neither loses gifts nor pays them twice.
// Without gifts the answer is an empty array and the headphones are not touched.
CommandAnswer TakeGifts(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  ClaimSchema(db);
  Exec(db, "BEGIN");
  JsonText j;
  try {
    std::vector<int64_t> senders;
    {
      auto stmt = Prepare(db, "SELECT sender FROM league_gift WHERE receiver = ? ORDER BY id");
      sqlite3_bind_int64(stmt.get(), 1, user.objectId);
      while (sqlite3_step(stmt.get()) == SQLITE_ROW) senders.push_back(sqlite3_column_int64(stmt.get(), 0));
    }
    auto drop = Prepare(db, "DELETE FROM league_gift WHERE receiver = ?");
    sqlite3_bind_int64(drop.get(), 1, user.objectId);
    StepDone(db, drop.get());
    if (!senders.empty()) {
      const auto row = call.state.Find(user.objectId);
      const int64_t had = row ? row->freeHeadphone : 0;
      // With 9998 held and 3 gifts the sum 10001 is cut to 9999. A player already at 10000 would
      // drop to 9999 by this cut; the max in the next statement keeps the 10000.
      const int64_t now = std::min<int64_t>(kMaxHeadphone, had + static_cast<int64_t>(senders.size()));
      call.state.SetHeadphones(user.objectId, static_cast<int32_t>(std::max(had, now)),
                               row ? row->lastHeadphoneCharge : 0);
    }
    auto& w = j.w();
    w.StartArray();
    // Every gift is listed, including those the limit swallowed.
    for (int64_t sender : senders) {
      w.StartObject();
      j.Key("senderID");
      w.Int64(sender);
      j.Key("quantity");
      w.Int(1);
      j.Key("provideItem");
      w.Int(kFreeHeadphone);
      w.EndObject();
    }
    w.EndArray();
    Exec(db, "COMMIT");
  } catch (...) {
    Exec(db, "ROLLBACK");
    throw;
  }
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// The members of the player's group this week that rank above the player.
std::vector<int64_t> Above(sqlite3* db, int64_t objectId, int64_t weekStart) {
  std::vector<int64_t> out;
  const auto group = GroupOf(db, weekStart, objectId);
  const auto leagueClass = MemberClass(db, weekStart, objectId);
  // A player without a group this week has nobody above, so such a play leaves no gifts.
  if (!group || !leagueClass) return out;
  for (const Member& m : GroupMembers(db, weekStart, *leagueClass, *group, weekStart + kWeekMs)) {
    // The members come sorted best first, so those before the player are the ones that rank
    // higher.
    if (m.objectId == objectId) break;
    out.push_back(m.objectId);
  }
  return out;
}

}  // namespace

// With a maximum of 20 and a group of 10, a promoting class uses slots 0 to 9, and a class without
// promotion slots 10 to 19. So a short group still fills the last slots, where demotion applies,
// when its class does not promote.
int32_t league::SlotOf(int32_t i, int32_t count, int32_t maxCount, int32_t promote) {
  return promote >= 1 ? i : maxCount - count + i;
}

// Rising is checked first and wins where the two ranges overlap. With a maximum of 20 and a
// degrade of 5, slots 15 to 19 go down. The limits hold the ends: class 14 does not rise and class
// 0 does not fall.
int32_t league::UpdatedClass(int32_t leagueClass, int32_t slot, int32_t maxCount, int32_t promote, int32_t degrade) {
  if (slot < promote) return std::min(kTopClass, leagueClass + 1);
  if (degrade > 0 && slot >= maxCount - degrade) return std::max(0, leagueClass - 1);
  return leagueClass;
}

// Has to run after the two wrapped commands are in the table, since one that is not found is
// silently left unwrapped. The handlers keep references to rankings and cards, so both must
// outlive the table.
void AddLeagueWeekEndCommands(CommandTable& table, const Rankings& rankings, CardModule& cards) {
  // The week's answer settles the finished weeks first; the new week's group
  // forms after that.
  if (const CommandTable::Handler* found = table.Find("LeagueWeekly", "getRank")) {
    // The handler is copied out because the Add below registers the wrapper under the same name,
    // and the wrapper still has to reach the old one.
    CommandTable::Handler inner = *found;
    table.Add("LeagueWeekly", "getRank", [inner, &rankings, &cards](const CommandCall& call) {
      call.User();
      // In the other order the player would enter the new week's group with the class from before
      // last week's result.
      Settle(call, rankings, cards);
      return inner(call);
    });
  }
  // A completion that moves the player past members of its group leaves one
  // gift for each of them.
  if (const CommandTable::Handler* found = table.Find("Game", "stageComplete")) {
    CommandTable::Handler inner = *found;
    table.Add("Game", "stageComplete", [inner](const CommandCall& call) {
      const PlayerRow user = call.User();
      sqlite3* db = call.state.db();
      ClaimSchema(db);
      const int64_t week = LeagueWeekStartMs(call.state.Now());
      // Has to be read before the inner handler runs, as the play it records can change the order.
      const std::vector<int64_t> before = Above(db, user.objectId, week);
      CommandAnswer answer = inner(call);
      if (answer.code != 1000 || before.empty()) return answer;
      const std::vector<int64_t> after = Above(db, user.objectId, week);
      for (int64_t member : before) {
        // If A, B and C stood above before and only A does after, B and C were passed and get one
        // gift each; A is skipped here.
        if (std::find(after.begin(), after.end(), member) != after.end()) continue;
        auto gift = Prepare(db, "INSERT INTO league_gift (week_start, sender, receiver) VALUES (?, ?, ?)");
        sqlite3_bind_int64(gift.get(), 1, week);
        sqlite3_bind_int64(gift.get(), 2, user.objectId);
        sqlite3_bind_int64(gift.get(), 3, member);
        StepDone(db, gift.get());
      }
      return answer;
    });
  }
  table.Add("LeagueWeekly", "getReward", [&rankings, &cards](const CommandCall& call) { return GetReward(call, rankings, cards); });
  table.Add("LeagueWeekly", "jumpUp", [&rankings, &cards](const CommandCall& call) { return JumpUp(call, rankings, cards); });
  table.Add("LeagueWeekly", "takeLeagueGiftAll", TakeGifts);
}

}  // namespace gn::devserver
