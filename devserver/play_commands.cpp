// The stage starts and completions of the "Game" class (standard and
// rehearsal plays). A start checks the song and difficulty against the master
// data, charges one headphone once the tutorial is done (a hidden song is
// free), and opens a play session with a fresh random id; a completion must
// name an open session of the same user and kind, and its counts and score
// must fit the chart, else it is refused with -1000 and nothing is kept. A
// kept completion grants, through the grant module, the play's rhythm points
// under "clearReward", the burning-time share of them while a window of the
// reward settings holds the song, and one headphone per weekly-league rival
// the play moved the player past, and the rewards of a challenge reached (the
// challenge seeded for each player from the reward settings, answered by the
// starts, completions and the stage status; a miss costs a try);
// `Game.provideRewardAgain` grants the clear reward's rhythm points of a
// completed transaction once more, once.
#include <openssl/rand.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "devserver/cdn.h"
#include "devserver/collect_event_commands.h"
#include "devserver/card_module.h"
#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/event_mission_commands.h"
#include "devserver/grant_module.h"
#include "devserver/league_commands.h"
#include "devserver/mission_commands.h"
#include "devserver/nova_league_commands.h"
#include "devserver/player_state.h"
#include "devserver/post_box_commands.h"
#include "devserver/rankings.h"
#include "devserver/reward_settings.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

constexpr int32_t kNotEnoughHeadphone = -6002;
constexpr int32_t kNotNovaLeagueDay = -8026;
constexpr const char* kKindGame = "Game";
constexpr const char* kKindRehearsal = "Rehearsal";
constexpr const char* kKindNova = "Nova";
constexpr int32_t kNotEnoughDiamond = -6001;
constexpr int32_t kNotEnoughRhythmPoint = -6004;
// The nova league's common values: free plays a day, the paid plays' prices,
// currency (3 rhythm points, else diamonds) and number of steps, and the play
// energy of a free play.
constexpr int64_t kNovaFreeCount = 2, kNovaFeeCost = 3, kNovaFeeType = 4, kNovaFeeSteps = 5, kNovaHeadphoneUse = 15;
constexpr int32_t kRhythmPointFee = 3;
constexpr const char* kChartMembers[3] = {"qsvEasy", "qsvNormal", "qsvHard"};
constexpr int32_t kAlreadyRewarded = -11003;
constexpr int32_t kFreeRhythmPoint = 10;
constexpr int32_t kFreeHeadphone = 11;
constexpr const char* kClearReward = "clearReward";
constexpr const char* kBurningTime = "burningTime";
constexpr const char* kLeagueGift = "leagueGiftHeadPhone";

void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS play_session ("
            " session_id INTEGER PRIMARY KEY, object_id INTEGER NOT NULL, music_id INTEGER NOT NULL,"
            " difficult INTEGER NOT NULL, kind TEXT NOT NULL, started_at INTEGER NOT NULL,"
            " completed_at INTEGER, transaction_id INTEGER);"
            // The grants of a completed transaction, granted once more at most once.
            "CREATE TABLE IF NOT EXISTS play_grant ("
            " transaction_id INTEGER NOT NULL, owner INTEGER NOT NULL, tag TEXT NOT NULL, kind INTEGER NOT NULL,"
            " quantity INTEGER NOT NULL, code INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS play_regrant (transaction_id INTEGER PRIMARY KEY);"
            // The player's challenge: seeded once from the reward settings;
            // state 0 running, 1 reached, 2 out of tries.
            "CREATE TABLE IF NOT EXISTS challenge ("
            " owner INTEGER PRIMARY KEY, music_id INTEGER NOT NULL, difficult INTEGER NOT NULL,"
            " mission_type INTEGER NOT NULL, target INTEGER NOT NULL, remaining INTEGER NOT NULL,"
            " reward_item INTEGER NOT NULL, quantity INTEGER NOT NULL, state INTEGER NOT NULL)");
}

struct ChallengeRow {
  int32_t music = 0, difficult = 0, missionType = 0, target = 0, remaining = 0, rewardItem = 0, quantity = 0;
};

// Seeds the settings' challenge for a player who never had one.
void SeedChallenge(sqlite3* db, int64_t owner, const RewardSettings& settings) {
  if (!settings.challenge) return;
  const SampleChallenge& c = *settings.challenge;
  auto seed = sql::Prepare(db,
                           "INSERT OR IGNORE INTO challenge (owner, music_id, difficult, mission_type, target, remaining,"
                           " reward_item, quantity, state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)");
  sqlite3_bind_int64(seed.get(), 1, owner);
  const int32_t values[] = {c.musicId, c.difficult, c.missionType, c.achieveReference, c.remainingCount,
                            c.reward.kind, c.reward.quantity};
  for (int i = 0; i < 7; ++i) sqlite3_bind_int(seed.get(), i + 2, values[i]);
  sql::StepDone(db, seed.get());
}

// The player's running challenge with tries left; none otherwise.
std::optional<ChallengeRow> RunningChallenge(sqlite3* db, int64_t owner) {
  auto stmt = sql::Prepare(db,
                           "SELECT music_id, difficult, mission_type, target, remaining, reward_item, quantity"
                           " FROM challenge WHERE owner = ? AND state = 0 AND remaining > 0");
  sqlite3_bind_int64(stmt.get(), 1, owner);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  ChallengeRow c;
  int32_t* fields[] = {&c.music, &c.difficult, &c.missionType, &c.target, &c.remaining, &c.rewardItem, &c.quantity};
  for (int i = 0; i < 7; ++i) *fields[i] = sqlite3_column_int(stmt.get(), i);
  return c;
}

// The Challenge record the client reads, or null.
std::string ChallengeJson(const std::optional<ChallengeRow>& c) {
  if (!c) return "null";
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  const std::pair<const char*, int32_t> members[] = {
      {"musicID", c->music},          {"difficult", c->difficult}, {"missionType", c->missionType},
      {"achieveReference", c->target}, {"rewardItem", c->rewardItem}, {"quantity", c->quantity},
      {"remainingCount", c->remaining}};
  for (const auto& [key, value] : members) {
    j.Key(key);
    w.Int(value);
  }
  w.EndObject();
  return j.Text();
}

// A parameter that must fit a signed integer of `bits` bits.
int64_t Ranged(const CommandCall& call, size_t index, int bits) {
  const int64_t v = call.Int(index);
  const int64_t limit = int64_t{1} << (bits - 1);
  if (v < -limit || v >= limit) throw CommandError(kCodeExcept, "parameter out of range");
  return v;
}

int32_t YearMonthOf(int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000 + 9 * 3600);  // the wall clock is UTC+9
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return (parts.tm_year + 1900) * 100 + parts.tm_mon + 1;
}

int64_t RandomId(int bits) {
  uint64_t bytes = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&bytes), sizeof bytes) != 1)
    throw std::runtime_error("devserver: no secure random bytes");
  return static_cast<int64_t>(bytes % ((uint64_t{1} << bits) - 1)) + 1;  // never 0
}

const rapidjson::Value* Song(const CommandCall& call, int64_t music) {
  return call.master != nullptr ? call.master->Find("MusicData", music) : nullptr;
}

bool Flag(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  return it != row.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

std::optional<int32_t> IntMember(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt()) return std::nullopt;
  return it->value.GetInt();
}

// The chart's play-note count, from the side file the content tool writes
// beside each chart ("<chart>.notes"); none when the chart or the count is
// not known.
std::optional<int64_t> PlayNotes(const CommandCall& call, const rapidjson::Value& song, int64_t difficult) {
  auto it = song.FindMember(kChartMembers[difficult]);
  if (it == song.MemberEnd() || !it->value.IsString() || call.content == nullptr) return std::nullopt;
  std::string path = it->value.GetString();
  if (!path.starts_with("cdn:")) return std::nullopt;
  path = path.substr(4, path.find('?') == std::string::npos ? std::string::npos : path.find('?') - 4);
  const auto file = call.content->Resolve(path + ".notes");
  if (!file) return std::nullopt;
  std::ifstream in(*file);
  int64_t count = -1;
  if (!(in >> count) || count < 0) return std::nullopt;
  return count;
}

double ConfigNumber(const CommandCall& call, int64_t code, double fallback) {
  const rapidjson::Value* row = call.master ? call.master->Find("GameConfigData", code) : nullptr;
  if (row == nullptr) return fallback;
  for (const char* key : {"floatValue", "integerValue"}) {
    auto it = row->FindMember(key);
    if (it != row->MemberEnd() && it->value.IsNumber()) return it->value.GetDouble();
  }
  return fallback;
}

// The most a play of the difficulty can score. Each note's full share is
// (note balance / notes) x (card points + card balance) x (judgement rate +
// rave rate) x difficulty bonus, so a whole chart of the best judgement under
// the top rave level with the strongest card gives the note balance times the
// rest, whatever its length; the same once more covers the start and
// anniversary bonuses added on top.
int64_t MaxScore(const CommandCall& call, int64_t difficult) {
  int64_t bestCard = 0;
  if (call.master != nullptr)
    for (const rapidjson::Value* row : call.master->Rows("CardBalanceData"))
      bestCard = std::max<int64_t>(bestCard, IntMember(*row, "maxScore").value_or(0));
  const double noteBalance = ConfigNumber(call, 15102, 10000);
  const double cardBalance = ConfigNumber(call, 15101, 3);
  const double judgement = ConfigNumber(call, 15004, 2.0);
  const double rave = ConfigNumber(call, 15204, 0.4000000059604645);
  const double bonus = ConfigNumber(call, 15103 + difficult, difficult == 0 ? 0.8 : difficult == 1 ? 0.9 : 1.0);
  const double chart = noteBalance * (static_cast<double>(bestCard) + cardBalance) * (judgement + rave) * bonus;
  return std::llround(2.0 * chart);  // the shown score is rounded to the nearest whole
}

// The rhythm points of a cleared play: the judgement rate of the most frequent
// of good, perfect and super perfect (ties to the better one) times the
// difficulty's factor, plus the score's share and the base, in the client's
// precision; the points are twice that rounded (halves to even) less it
// rounded up.
int64_t RhythmPointsOf(const CommandCall& call, int64_t difficult, int64_t score, int64_t good, int64_t perfect,
                       int64_t superPerfect) {
  const double goodRate = ConfigNumber(call, 15002, 0.5);
  const double rate = perfect > superPerfect ? (good > perfect ? goodRate : ConfigNumber(call, 15003, 1.0))
                                             : (good > superPerfect ? goodRate : ConfigNumber(call, 15004, 2.0));
  const int32_t k = static_cast<int32_t>(difficult == 2   ? ConfigNumber(call, 15405, 150)
                                         : difficult == 1 ? ConfigNumber(call, 15404, 75)
                                                          : ConfigNumber(call, 15403, 30));
  const float s = static_cast<float>(score) / static_cast<float>(static_cast<int32_t>(ConfigNumber(call, 15402, 9000))) +
                  static_cast<float>(static_cast<int32_t>(ConfigNumber(call, 15401, 275)));
  const float v = static_cast<float>(rate * k + static_cast<double>(s));
  const auto levelBonus = static_cast<int64_t>(std::ceil(v));
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const auto twice = static_cast<int64_t>(std::nearbyint(2.0 * static_cast<double>(v)));
  std::fesetround(mode);
  return twice - levelBonus;
}

// Ranking.Compare's order of a weekly group: the higher week score first,
// then the later update, then the larger object id.
bool RanksAbove(const league::WeekScore& a, int64_t aId, const league::WeekScore& b, int64_t bId) {
  if (a.total != b.total) return a.total > b.total;
  if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
  return aId > bId;
}

// The player's weekly group this week and the week's bounds; none when the
// player is in no group.
struct LeagueWeek {
  int64_t start = 0, end = 0;
  std::vector<int64_t> rivals;
};
std::optional<LeagueWeek> WeekGroupOf(sqlite3* db, int64_t objectId, int64_t now) {
  league::Schema(db);
  LeagueWeek week;
  week.start = LeagueWeekStartMs(now);
  week.end = week.start + league::kWeekMs;
  const auto group = league::GroupOf(db, week.start, objectId);
  const auto leagueClass = league::MemberClass(db, week.start, objectId);
  if (!group || !leagueClass) return std::nullopt;
  for (int64_t member : league::Members(db, week.start, *leagueClass, *group))
    if (member != objectId) week.rivals.push_back(member);
  return week;
}

// The rivals of the group that ranked above the player's `before` week score
// and rank below the `after` one.
int32_t RivalsPassed(sqlite3* db, const LeagueWeek& week, int64_t objectId, const league::WeekScore& before,
                     const league::WeekScore& after) {
  int32_t passed = 0;
  for (int64_t rival : week.rivals) {
    const league::WeekScore theirs = league::ScoreOf(db, rival, week.start, week.end);
    if (RanksAbove(theirs, rival, before, objectId) && !RanksAbove(theirs, rival, after, objectId)) ++passed;
  }
  return passed;
}

// Grants one grant of a completion, keeps it with the transaction and appends
// its record to the answer's list.
void GrantForPlay(GrantModule& grants, sqlite3* db, int64_t transaction, int64_t owner, const char* tag, int32_t kind,
                  int64_t quantity, std::string& rewards, bool& mailed, int32_t code = 0) {
  if (quantity <= 0) return;
  const auto outcome =
      grants.Grant(owner, tag, kind, static_cast<int32_t>(std::min<int64_t>(quantity, INT32_MAX)), code);
  mailed = mailed || outcome.sentToPostBox;
  rewards += (rewards.size() > 1 ? "," : "") + outcome.recentProvide;
  auto keep = sql::Prepare(db,
                           "INSERT INTO play_grant (transaction_id, owner, tag, kind, quantity, code)"
                           " VALUES (?, ?, ?, ?, ?, ?)");
  sqlite3_bind_int64(keep.get(), 1, transaction);
  sqlite3_bind_int64(keep.get(), 2, owner);
  sqlite3_bind_text(keep.get(), 3, tag, -1, SQLITE_STATIC);
  sqlite3_bind_int(keep.get(), 4, kind);
  sqlite3_bind_int64(keep.get(), 5, quantity);
  sqlite3_bind_int(keep.get(), 6, code);
  sql::StepDone(db, keep.get());
}

// Takes one headphone, free ones first. A player at the regeneration level
// starts a new regeneration period with the spend.
bool SpendHeadphone(const CommandCall& call, PlayerRow row) {
  row = Regenerated(call, row);
  Wallet wallet(call.state.db());
  const int64_t paid = wallet.Get(row.objectId, "headphone");
  if (row.freeHeadphone >= 1) {
    const double level = ConfigNumber(call, 6, 5);
    const int64_t charge = paid + row.freeHeadphone >= level ? call.state.Now() : row.lastHeadphoneCharge;
    call.state.SetHeadphones(row.objectId, row.freeHeadphone - 1, charge);
    return true;
  }
  if (paid >= 1) {
    wallet.Set(row.objectId, "headphone", paid - 1);
    return true;
  }
  return false;
}

// Takes `count` headphones, free ones first; false (nothing taken) when the
// player holds fewer.
bool SpendHeadphones(const CommandCall& call, PlayerRow row, int64_t count) {
  row = Regenerated(call, row);
  Wallet wallet(call.state.db());
  const int64_t paid = wallet.Get(row.objectId, "headphone");
  if (row.freeHeadphone + paid < count) return false;
  const int64_t fromFree = std::min<int64_t>(row.freeHeadphone, count);
  const double level = ConfigNumber(call, 6, 5);
  const int64_t charge = paid + row.freeHeadphone >= level ? call.state.Now() : row.lastHeadphoneCharge;
  call.state.SetHeadphones(row.objectId, static_cast<int32_t>(row.freeHeadphone - fromFree), charge);
  wallet.Set(row.objectId, "headphone", paid - (count - fromFree));
  return true;
}

int64_t OpenPlaySession(const CommandCall& call, int64_t objectId, int64_t music, int64_t difficult, const char* kind);

template <typename Body>
CommandAnswer InTransaction(sqlite3* db, Body body) {
  sql::Exec(db, "BEGIN");
  try {
    CommandAnswer answer = body();
    sql::Exec(db, "COMMIT");
    return answer;
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

// [object id, token, music code, difficulty, notice version] (the last three 16-bit).
CommandAnswer StageStart(const CommandCall& call, const RewardSettings& settings, const char* kind) {
  call.ExpectCount(5);
  const PlayerRow row = call.User();
  const int64_t music = Ranged(call, 2, 16);
  const int64_t difficult = Ranged(call, 3, 16);
  Ranged(call, 4, 16);  // the client's notice version: the answer always carries the notices
  const rapidjson::Value* song = Song(call, music);
  if (song == nullptr || difficult < 0 || difficult > 2) throw CommandError(kCodeExcept, "no such song or difficulty");
  sqlite3* db = call.state.db();
  Schema(db);
  return InTransaction(db, [&] {
    if (row.tutorialStep > 0 && !Flag(*song, "isHidden") && !SpendHeadphone(call, row))
      throw CommandError(kNotEnoughHeadphone, "no headphone");
    const int64_t id = OpenPlaySession(call, row.objectId, music, difficult, kind);
    SeedChallenge(db, row.objectId, settings);
    CommandAnswer answer;
    answer.resultJson = "{\"musicID\":" + std::to_string(id) +
                        ",\"challenge\":" + ChallengeJson(RunningChallenge(db, row.objectId)) + ",\"yearMonth\":" +
                        std::to_string(YearMonthOf(call.state.Now())) + "," + NoticeMembers(call.state) + "}";
    return answer;
  });
}

// Opens a play session of the user and kind; its random id.
int64_t OpenPlaySession(const CommandCall& call, int64_t objectId, int64_t music, int64_t difficult, const char* kind) {
  sqlite3* db = call.state.db();
  for (;;) {
    const int64_t id = RandomId(31);
    auto stmt = sql::Prepare(db,
                             "INSERT OR IGNORE INTO play_session (session_id, object_id, music_id, difficult, kind,"
                             " started_at) VALUES (?, ?, ?, ?, ?, ?)");
    sqlite3_bind_int64(stmt.get(), 1, id);
    sqlite3_bind_int64(stmt.get(), 2, objectId);
    sqlite3_bind_int64(stmt.get(), 3, music);
    sqlite3_bind_int64(stmt.get(), 4, difficult);
    sqlite3_bind_text(stmt.get(), 5, kind, -1, SQLITE_STATIC);
    sqlite3_bind_int64(stmt.get(), 6, call.state.Now());
    sql::StepDone(db, stmt.get());
    if (sqlite3_changes(db) == 1) return id;
  }
}

// [object id, token, day (32-bit), difficulty, notice version (16-bit)]: a
// play of today's nova league song. The day must be today. The day's first
// free plays take the configured play energy (none below 1); later ones the
// price step's diamonds (free first) or rhythm points. The play is counted
// on the day at once.
CommandAnswer NovaStageStart(const CommandCall& call) {
  call.ExpectCount(5);
  const PlayerRow row = call.User();
  const int64_t day = Ranged(call, 2, 32);
  const int64_t difficult = Ranged(call, 3, 16);
  Ranged(call, 4, 16);
  if (difficult < 0 || difficult > 2) throw CommandError(kCodeExcept, "no such difficulty");
  sqlite3* db = call.state.db();
  Schema(db);
  // Read first: the week's songs are drawn and kept in a transaction of their own.
  const NovaToday today = NovaTodayOf(call, row.objectId, call.state.Now());
  return InTransaction(db, [&] {
    if (day != today.day) throw CommandError(kNotNovaLeagueDay, "not today's nova song");
    if (Song(call, today.music) == nullptr) throw CommandError(kCodeExcept, "no such song");
    const int32_t freeCount = NovaCommonValue(call.master, kNovaFreeCount, 0);
    if (today.count < freeCount) {
      const int32_t use = NovaCommonValue(call.master, kNovaHeadphoneUse, 0);
      if (use >= 1 && !SpendHeadphones(call, row, use)) throw CommandError(kNotEnoughHeadphone, "no headphone");
    } else {
      const int32_t steps = NovaCommonValue(call.master, kNovaFeeSteps, 0);
      const int32_t paidPlays = today.count - freeCount;
      const int32_t step = steps < 1 ? 0 : std::min(paidPlays, steps - 1);
      const int32_t price = steps < 1 ? 0 : NovaCommonValue(call.master, kNovaFeeCost, step);
      const bool rhythm = NovaCommonValue(call.master, kNovaFeeType, 0) == kRhythmPointFee;
      Wallet wallet(db);
      if (price > 0 && rhythm && !wallet.Spend(row.objectId, "freeRhythmPoint", "rhythmPoint", price))
        throw CommandError(kNotEnoughRhythmPoint, "not enough rhythm points");
      if (price > 0 && !rhythm && !wallet.Spend(row.objectId, "freeDiamond", "diamond", price))
        throw CommandError(kNotEnoughDiamond, "not enough diamonds");
    }
    CountNovaPlay(call, row.objectId, today);
    const int64_t id = OpenPlaySession(call, row.objectId, today.music, difficult, kKindNova);
    CommandAnswer answer;
    answer.resultJson = "{\"musicID\":" + std::to_string(id) + ",\"vintreCoinAppear\":0," + NoticeMembers(call.state) + "}";
    return answer;
  });
}

struct Session {
  int64_t music = 0;
  int64_t difficult = 0;
};

// The open session of this user and kind, or -1000.
Session OpenSession(const CommandCall& call, int64_t id, int64_t objectId, const char* kind) {
  auto stmt = sql::Prepare(call.state.db(),
                           "SELECT music_id, difficult FROM play_session"
                           " WHERE session_id = ? AND object_id = ? AND kind = ? AND completed_at IS NULL");
  sqlite3_bind_int64(stmt.get(), 1, id);
  sqlite3_bind_int64(stmt.get(), 2, objectId);
  sqlite3_bind_text(stmt.get(), 3, kind, -1, SQLITE_STATIC);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) throw CommandError(kCodeExcept, "no open play session");
  return {sqlite3_column_int64(stmt.get(), 0), sqlite3_column_int64(stmt.get(), 1)};
}

// The grade of a play from its misses and the song's star limits
// (difficulty x 3 + stars - 1), none below one star.
std::optional<int32_t> GradeOf(const rapidjson::Value& song, int64_t difficult, int64_t miss) {
  const char* limits[3] = {"threeStarMaxMiss", "twoStarMaxMiss", "oneStarMaxMiss"};
  for (int i = 0; i < 3; ++i) {
    const auto limit = IntMember(song, limits[i]);
    if (limit && miss <= *limit) return static_cast<int32_t>(difficult * 3 + (2 - i));
  }
  return std::nullopt;
}

// Raises the song's record of the month: a play of a new month replaces the
// record, a better one of the same month raises it.
void KeepRecord(const CommandCall& call, int64_t objectId, int32_t music, int32_t score, int64_t now) {
  for (const RecordRow& r : call.state.Records(objectId)) {
    if (r.musicId == music && YearMonthOf(r.updatedAt) == YearMonthOf(now) && r.highscore >= score) return;
  }
  call.state.PutRecord(objectId, RecordRow{music, score, now});
}

// The player's look in the rankings follows the kept play: the worn profile
// picture and the leader card it was played with, when the player owns that
// card (another id leaves the card as it was).
void KeepLook(sqlite3* db, Rankings& rankings, const CardModule& cards, int64_t owner, int64_t leaderObjectId) {
  PlayerLook look = rankings.Look(owner);
  look.profileCode = WornProfileCode(db, owner);
  if (const auto card = cards.Find(owner, leaderObjectId)) {
    look.leaderCardId = card->cardId;
    look.leaderGrade = card->grade;
    look.leaderLevel = card->level;
  }
  rankings.SetLook(owner, look);
}

// [object id, token, session id (32-bit), score (32-bit), miss, good,
// perfect, sPerfect, combo (16-bit), leader card object id, mission flag,
// collect count (32-bit), mission good, perfect, sPerfect (16-bit)].
CommandAnswer StageComplete(const CommandCall& call, Rankings& rankings, CardModule& cards,
                            const RewardSettings& settings, const char* kind, bool keep) {
  call.ExpectCount(15);
  const PlayerRow row = call.User();
  const int64_t id = Ranged(call, 2, 32);
  const int64_t score = Ranged(call, 3, 32);
  int64_t counts[5];  // miss, good, perfect, sPerfect, combo
  for (size_t i = 0; i < 5; ++i) counts[i] = Ranged(call, 4 + i, 16);
  const int64_t leaderObjectId = call.Int(9);
  call.Flag(10);
  const int64_t collected = Ranged(call, 11, 32);
  for (size_t i = 12; i < 15; ++i) Ranged(call, i, 16);
  sqlite3* db = call.state.db();
  Schema(db);
  const Session session = OpenSession(call, id, row.objectId, kind);
  const rapidjson::Value* song = Song(call, session.music);
  const auto notes = song != nullptr ? PlayNotes(call, *song, session.difficult) : std::nullopt;
  if (!notes) throw CommandError(kCodeExcept, "the chart's notes are not known");
  int64_t judged = 0;
  for (size_t i = 0; i < 5; ++i)
    if (counts[i] < 0) throw CommandError(kCodeExcept, "a negative count");
  for (size_t i = 0; i < 4; ++i) judged += counts[i];
  // The combo is not bounded by the notes: a held long note adds to it on its
  // beats as well.
  if (judged > *notes) throw CommandError(kCodeExcept, "more notes than the chart holds");
  if (score < 0 || score > MaxScore(call, session.difficult))
    throw CommandError(kCodeExcept, "a score the chart cannot give");
  return InTransaction(db, [&] {
    const int64_t now = call.state.Now();
    const int64_t transaction = keep ? RandomId(62) : 0;
    auto stmt = sql::Prepare(db, "UPDATE play_session SET completed_at = ?, transaction_id = ? WHERE session_id = ?");
    sqlite3_bind_int64(stmt.get(), 1, now);
    sqlite3_bind_int64(stmt.get(), 2, transaction);
    sqlite3_bind_int64(stmt.get(), 3, id);
    sql::StepDone(db, stmt.get());
    // The weekly group's standing before the play counts the rivals it passes.
    const auto week = keep ? WeekGroupOf(db, row.objectId, now) : std::nullopt;
    const league::WeekScore before = week ? league::ScoreOf(db, row.objectId, week->start, week->end) : league::WeekScore{};
    if (keep) {
      PlayRow play;
      play.objectId = row.objectId;
      play.musicId = static_cast<int32_t>(session.music);
      play.difficult = static_cast<int32_t>(session.difficult);
      play.score = static_cast<int32_t>(score);
      play.miss = static_cast<int32_t>(counts[0]);
      play.good = static_cast<int32_t>(counts[1]);
      play.perfect = static_cast<int32_t>(counts[2]);
      play.superPerfect = static_cast<int32_t>(counts[3]);
      play.grade = GradeOf(*song, session.difficult, counts[0]);
      play.playedAt = now;
      rankings.AddPlay(play);
      KeepLook(db, rankings, cards, row.objectId, leaderObjectId);
      KeepRecord(call, row.objectId, play.musicId, play.score, now);
    }
    CommandAnswer answer;
    const int64_t tickets = keep ? CollectTicketsAfterPlay(call, row.objectId, session.difficult, collected) : 0;
    std::string rewards = "[";
    bool mailed = false;
    if (keep) {
      GrantModule grants(cards);
      const int64_t points = RhythmPointsOf(call, session.difficult, score, counts[1], counts[2], counts[3]);
      GrantForPlay(grants, db, transaction, row.objectId, kClearReward, kFreeRhythmPoint, points, rewards, mailed);
      const int32_t percent = settings.BurningPercent(static_cast<int32_t>(session.music), now);
      GrantForPlay(grants, db, transaction, row.objectId, kBurningTime, kFreeRhythmPoint, points * percent / 100,
                   rewards, mailed);
      // The challenge of this song and difficulty: reached, its rewards join
      // the clear reward and it ends; missed, it loses a try.
      SeedChallenge(db, row.objectId, settings);
      const auto challenge = RunningChallenge(db, row.objectId);
      if (challenge && challenge->music == session.music && challenge->difficult == session.difficult) {
        const bool reached = score >= challenge->target;
        auto update = sql::Prepare(db, reached ? "UPDATE challenge SET state = 1 WHERE owner = ?"
                                               : "UPDATE challenge SET remaining = remaining - 1,"
                                                 " state = CASE WHEN remaining <= 1 THEN 2 ELSE 0 END WHERE owner = ?");
        sqlite3_bind_int64(update.get(), 1, row.objectId);
        sql::StepDone(db, update.get());
        if (reached) {
          GrantForPlay(grants, db, transaction, row.objectId, kClearReward, challenge->rewardItem, challenge->quantity,
                       rewards, mailed);
          for (const SettingGrant& g : settings.challengeReward)
            GrantForPlay(grants, db, transaction, row.objectId, kClearReward, g.kind, g.quantity, rewards, mailed,
                         g.code);
        }
      }
      if (week) {
        const league::WeekScore after = league::ScoreOf(db, row.objectId, week->start, week->end);
        GrantForPlay(grants, db, transaction, row.objectId, kLeagueGift, kFreeHeadphone,
                     RivalsPassed(db, *week, row.objectId, before, after), rewards, mailed);
      }
    }
    rewards += "]";
    const std::string challenge = keep ? ChallengeJson(RunningChallenge(db, row.objectId)) : "null";
    answer.resultJson = "{\"challenge\":" + challenge + ",\"transactionID\":" + std::to_string(transaction) +
                        ",\"ticketCount\":" + std::to_string(tickets) + ",\"reward\":" + rewards + "}";
    GrantModule::AddPushes(answer, mailed);
    if (keep) {
      const MissionPlay counted{session.music, IntMember(*song, "groupData").value_or(-1), session.difficult, counts[3],
                                counts[2],     counts[1], counts[0], score, GradeOf(*song, session.difficult, counts[0]).has_value()};
      AdvanceMissionsAfterPlay(call, row.objectId, counted, answer);
      AdvanceEventMissionsAfterPlay(call, row.objectId, counted, answer);
    }
    return answer;
  });
}

// [object id, token, session id (32-bit), score (32-bit), miss, good,
// perfect, sPerfect, combo (16-bit), leader card object id, star coin miss,
// good, perfect, sPerfect, mission good, perfect, sPerfect (16-bit)]: the
// nova play's end. Its counts and score must fit the chart; the score is kept
// for the day the play started on (the day's best counts). No grants.
CommandAnswer NovaStageComplete(const CommandCall& call) {
  call.ExpectCount(17);
  const PlayerRow row = call.User();
  const int64_t id = Ranged(call, 2, 32);
  const int64_t score = Ranged(call, 3, 32);
  int64_t counts[5];
  for (size_t i = 0; i < 5; ++i) counts[i] = Ranged(call, 4 + i, 16);
  call.Int(9);
  for (size_t i = 10; i < 17; ++i) Ranged(call, i, 16);
  sqlite3* db = call.state.db();
  Schema(db);
  const Session session = OpenSession(call, id, row.objectId, kKindNova);
  const rapidjson::Value* song = Song(call, session.music);
  const auto notes = song != nullptr ? PlayNotes(call, *song, session.difficult) : std::nullopt;
  if (!notes) throw CommandError(kCodeExcept, "the chart's notes are not known");
  int64_t judged = 0;
  for (size_t i = 0; i < 5; ++i)
    if (counts[i] < 0) throw CommandError(kCodeExcept, "a negative count");
  for (size_t i = 0; i < 4; ++i) judged += counts[i];
  if (judged > *notes) throw CommandError(kCodeExcept, "more notes than the chart holds");
  if (score < 0 || score > MaxScore(call, session.difficult))
    throw CommandError(kCodeExcept, "a score the chart cannot give");
  return InTransaction(db, [&] {
    auto started = sql::Prepare(db, "SELECT started_at FROM play_session WHERE session_id = ?");
    sqlite3_bind_int64(started.get(), 1, id);
    const int64_t startedAt = sqlite3_step(started.get()) == SQLITE_ROW ? sqlite3_column_int64(started.get(), 0) : 0;
    auto stmt = sql::Prepare(db, "UPDATE play_session SET completed_at = ?, transaction_id = 0 WHERE session_id = ?");
    sqlite3_bind_int64(stmt.get(), 1, call.state.Now());
    sqlite3_bind_int64(stmt.get(), 2, id);
    sql::StepDone(db, stmt.get());
    KeepNovaScore(call, row.objectId, startedAt, score);
    CommandAnswer answer;
    answer.resultJson = "[]";
    return answer;
  });
}

// [object id, token, transaction id (64-bit)]: the clear reward's rhythm
// points of the player's completed transaction (what the rhythm popup's video
// offers) granted once more, once; a second call, or a
// transaction of another player or without one, answers -11003.
CommandAnswer ProvideRewardAgain(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(3);
  const PlayerRow row = call.User();
  const int64_t transaction = call.Int(2);
  sqlite3* db = call.state.db();
  Schema(db);
  return InTransaction(db, [&] {
    auto owned = sql::Prepare(db, "SELECT 1 FROM play_session WHERE transaction_id = ? AND object_id = ?");
    sqlite3_bind_int64(owned.get(), 1, transaction);
    sqlite3_bind_int64(owned.get(), 2, row.objectId);
    if (transaction == 0 || sqlite3_step(owned.get()) != SQLITE_ROW)
      throw CommandError(kAlreadyRewarded, "no such transaction");
    auto mark = sql::Prepare(db, "INSERT OR IGNORE INTO play_regrant (transaction_id) VALUES (?)");
    sqlite3_bind_int64(mark.get(), 1, transaction);
    sql::StepDone(db, mark.get());
    if (sqlite3_changes(db) != 1) throw CommandError(kAlreadyRewarded, "rewarded again already");
    auto kept = sql::Prepare(db,
                             "SELECT kind, quantity, code FROM play_grant WHERE transaction_id = ? AND owner = ?"
                             " AND tag = ? AND kind IN (5, 10) ORDER BY rowid");
    sqlite3_bind_int64(kept.get(), 1, transaction);
    sqlite3_bind_int64(kept.get(), 2, row.objectId);
    sqlite3_bind_text(kept.get(), 3, kClearReward, -1, SQLITE_STATIC);
    struct Kept {
      int32_t kind, quantity, code;
    };
    std::vector<Kept> list;
    while (sqlite3_step(kept.get()) == SQLITE_ROW)
      list.push_back({sqlite3_column_int(kept.get(), 0), sqlite3_column_int(kept.get(), 1),
                      sqlite3_column_int(kept.get(), 2)});
    GrantModule grants(cards);
    std::string rewards = "[";
    bool mailed = false;
    for (const Kept& k : list) {
      const auto outcome = grants.Grant(row.objectId, kClearReward, k.kind, k.quantity, k.code);
      mailed = mailed || outcome.sentToPostBox;
      rewards += (rewards.size() > 1 ? "," : "") + outcome.recentProvide;
    }
    CommandAnswer answer;
    answer.resultJson = rewards + "]";
    GrantModule::AddPushes(answer, mailed);
    return answer;
  });
}

}  // namespace

void AddPlayCommands(CommandTable& table, Rankings& rankings, CardModule& cards, RewardSettings settings) {
  auto shared = std::make_shared<const RewardSettings>(std::move(settings));
  table.Add("Game", "stageStart", [shared](const CommandCall& call) { return StageStart(call, *shared, kKindGame); });
  table.Add("Game", "rehearsalStageStart",
            [shared](const CommandCall& call) { return StageStart(call, *shared, kKindRehearsal); });
  // The stage status of the records rows answers the player's challenge.
  if (const CommandTable::Handler* found = table.Find("Game", "getStageStatus")) {
    table.Add("Game", "getStageStatus", [status = *found, shared](const CommandCall& call) {
      CommandAnswer answer = status(call);
      const PlayerRow row = call.User();
      sqlite3* db = call.state.db();
      Schema(db);
      SeedChallenge(db, row.objectId, *shared);
      rapidjson::Document doc;
      doc.Parse(answer.resultJson.c_str());
      if (!doc.IsObject()) return answer;
      rapidjson::Document challenge(&doc.GetAllocator());
      challenge.Parse(ChallengeJson(RunningChallenge(db, row.objectId)).c_str());
      doc.RemoveMember("challenge");
      doc.AddMember("challenge", rapidjson::Value(challenge, doc.GetAllocator()), doc.GetAllocator());
      rapidjson::StringBuffer out;
      rapidjson::Writer<rapidjson::StringBuffer> writer(out);
      doc.Accept(writer);
      answer.resultJson.assign(out.GetString(), out.GetSize());
      return answer;
    });
  }
  table.Add("Game", "stageComplete", [&rankings, &cards, shared](const CommandCall& call) {
    return StageComplete(call, rankings, cards, *shared, kKindGame, true);
  });
  table.Add("Game", "rehearsalStageComplete", [&rankings, &cards, shared](const CommandCall& call) {
    return StageComplete(call, rankings, cards, *shared, kKindRehearsal, false);
  });
  table.Add("Game", "provideRewardAgain", [&cards](const CommandCall& call) { return ProvideRewardAgain(call, cards); });
  table.Add("NovaLeague", "vintreStageStart", NovaStageStart);
  table.Add("NovaLeague", "vintreStageComplete", NovaStageComplete);
}

}  // namespace gn::devserver
