// Rows of the "Attendance" class. Per player and month of the server's wall
// time the taken days and the consecutive count live in SQLite; the rewards
// come from the master data (AttendanceData, AttendanceConsecutiveData,
// ComebackAttendanceData) and become grants through the item kinds of the
// content's "server/attendance.json" (icon code to item kind, and the days of
// absence that start a comeback), applied by the
// shared grant code in the same transaction that marks the day.
#include "devserver/attendance_commands.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/cdn.h"
#include "devserver/command_table.h"
#include "devserver/grant_apply.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"

namespace gn::devserver {

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kWallOffsetMs = 9 * 3'600'000;  // the server's wall time is UTC+9
// Answered when the day's reward is asked for a second time.
constexpr int32_t kAttendanceHadReward = -12009;
// Sets the length of the period, the number of icon and quantity pairs read from a comeback row
// and the number of bits used in Comeback::taken.
constexpr int kComebackDays = 7;

// The calendar day number of the server's wall time (days since 1970-01-01).
int64_t ServerDay(int64_t ms) {
  // Rounds down for times before 1970 too, where plain division would round towards zero and make
  // day 0 two days long. For example, 54,000,000 ms (15:00 UTC) plus nine hours is exactly
  // 86,400,000, so day 1 has begun, and t = -1 gives day -1.
  const int64_t t = ms + kWallOffsetMs;
  return t >= 0 ? t / kDayMs : -((-t + kDayMs - 1) / kDayMs);
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

// The civil date of a day number (days since 1970-01-01).
Civil FromDays(int64_t z) {
  // Moves day 0 to 1 March of year 0. With years that begin in March the leap day comes last, so
  // month lengths need no special case.
  z += 719468;
  // An era is 400 years or 146097 days, after which the calendar repeats. The subtraction makes
  // negative days round down.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Day number 0 becomes 719468, which is era 4
  // with 135080 days left and year 369 of that era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Counts months from March as 0, using the fact that five months from March have 153 days. Day
  // number 0 has doy 306, which gives mp 10 and day 1, so January.
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year and belong to the next civil year: 369 + 1600
  // + 1 = 1970.
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Joins year and month into one number, 202503 for March 2025, so the same month of another year
// has its own rows.
int64_t MonthKey(const Civil& c) { return c.year * 100 + c.month; }

// Runs at the start of every command and at login, and creates just what is absent. The key of
// attendance_day refuses a second row for the same day, while the count, login and comeback tables
// hold one row per player that is overwritten.
void Schema(sqlite3* db) {
  sql::Exec(db,
            "CREATE TABLE IF NOT EXISTS attendance_day (owner INTEGER NOT NULL, month INTEGER NOT NULL,"
            " day INTEGER NOT NULL, taken_at INTEGER NOT NULL, PRIMARY KEY (owner, month, day));"
            "CREATE TABLE IF NOT EXISTS attendance_count (owner INTEGER PRIMARY KEY, month INTEGER NOT NULL,"
            " count INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS attendance_grant (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " owner INTEGER NOT NULL, tag TEXT NOT NULL, item INTEGER NOT NULL, quantity INTEGER NOT NULL,"
            " created_at INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS attendance_login (owner INTEGER PRIMARY KEY, last_login INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS comeback_attendance (owner INTEGER PRIMARY KEY, code INTEGER NOT NULL,"
            " start_day INTEGER NOT NULL, end_at INTEGER NOT NULL, taken INTEGER NOT NULL)");
}

// Runs body in a transaction that takes the write lock at the start, so what body reads cannot be
// changed by another connection before it writes. Any exception undoes all of it and travels on to
// the caller. Body must return a value and must not begin a transaction itself, as SQLite does not
// nest them.
template <class Body>
auto Immediate(sqlite3* db, Body body) {
  sql::Exec(db, "BEGIN IMMEDIATE");
  try {
    auto result = body();
    sql::Exec(db, "COMMIT");
    return result;
  } catch (...) {
    sql::Exec(db, "ROLLBACK");
    throw;
  }
}

// Gives no value for a missing member, null, text or a fraction. Comparing that result with a
// number is unequal, so the searches below pass over rows without the field.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const std::string& key) {
  auto it = row.FindMember(key.c_str());
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

// The content's attendance settings: the days of absence that start a
// comeback, and the item kind of each reward icon.
struct Settings {
  int64_t comebackAwayDays = 7;
  std::map<int64_t, int64_t> kindOfIcon;
};

// Reads the file on every call, so an edit takes effect without a restart. No folder or no file
// leaves the defaults with no icon kinds, and any reward is then refused in Pay; a file that is
// present but broken is an error.
Settings ReadSettings(const CommandCall& call) {
  Settings settings;
  if (call.content == nullptr || call.content->ContentFolder().empty()) return settings;
  std::ifstream in(std::filesystem::path(call.content->ContentFolder()) / "server" / "attendance.json");
  if (!in) return settings;
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  if (doc.HasParseError() || !doc.IsArray()) throw CommandError(-1000, "server/attendance.json is not a JSON array");
  // Rows: {"setting": name, "value": n} or {"icon": code, "item": kind}.
  for (const auto& row : doc.GetArray()) {
    if (!row.IsObject()) continue;
    auto setting = row.FindMember("setting");
    if (setting != row.MemberEnd() && setting->value.IsString()) {
      if (std::string(setting->value.GetString()) == "comebackAwayDays")
        settings.comebackAwayDays = IntOf(row, "value").value_or(settings.comebackAwayDays);
      // A row with a setting name is finished here, even if the name is unknown, and is not looked
      // at as an icon row.
      continue;
    }
    auto icon = IntOf(row, "icon");
    auto item = IntOf(row, "item");
    // If an icon appears twice, the later row wins.
    if (icon && item) settings.kindOfIcon[*icon] = *item;
  }
  return settings;
}

// What one take needs at each step. now is read once, so the day, its mark and the grant rows
// agree even if midnight passes meanwhile. It holds references and must not outlive the call.
struct Context {
  const CommandCall& call;
  CardModule& cards;
  Settings settings;
  int64_t owner;
  int64_t now;
};

// Grants one reward item; an icon without a kind in the settings is refused,
// so the whole take is rolled back rather than half paid.
void Pay(Context& c, int64_t icon, int64_t quantity, const std::string& tag, JsonText& j) {
  auto kind = c.settings.kindOfIcon.find(icon);
  if (kind == c.settings.kindOfIcon.end())
    throw CommandError(-1000, "the reward icon " + std::to_string(icon) + " has no item kind");
  ApplyGrant(c.call, c.cards, c.owner, Grant{kind->second, quantity, 0}, tag, j);
  // Keeps a row for every reward paid, written in the same transaction as the grant, so neither
  // stays without the other.
  auto s = sql::Prepare(c.call.state.db(),
                        "INSERT INTO attendance_grant (owner, tag, item, quantity, created_at) VALUES (?, ?, ?, ?, ?)");
  sqlite3_bind_int64(s.get(), 1, c.owner);
  sqlite3_bind_text(s.get(), 2, tag.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(s.get(), 3, kind->second);
  sqlite3_bind_int64(s.get(), 4, quantity);
  sqlite3_bind_int64(s.get(), 5, c.now);
  sql::StepDone(c.call.state.db(), s.get());
}

std::vector<int> TakenDays(sqlite3* db, int64_t owner, int64_t month) {
  auto s = sql::Prepare(db, "SELECT day FROM attendance_day WHERE owner = ? AND month = ?");
  sqlite3_bind_int64(s.get(), 1, owner);
  sqlite3_bind_int64(s.get(), 2, month);
  std::vector<int> days;
  while (sqlite3_step(s.get()) == SQLITE_ROW) days.push_back(sqlite3_column_int(s.get(), 0));
  return days;
}

// A count stored for another month does not match and reads as 0, so no reset is needed when the
// month changes.
int64_t ConsecutiveCount(sqlite3* db, int64_t owner, int64_t month) {
  auto s = sql::Prepare(db, "SELECT count FROM attendance_count WHERE owner = ? AND month = ?");
  sqlite3_bind_int64(s.get(), 1, owner);
  sqlite3_bind_int64(s.get(), 2, month);
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

// The day's row of the month: the current year's when there are two, else the first.
const rapidjson::Value* DayRow(const MasterData* master, const Civil& today) {
  // Without master data there is no row, and the caller then pays nothing for the day.
  if (master == nullptr) return nullptr;
  const rapidjson::Value* found = nullptr;
  for (const rapidjson::Value* row : master->Rows("AttendanceData")) {
    if (IntOf(*row, "months") != today.month || IntOf(*row, "days") != today.day) continue;
    if (found == nullptr) found = row;
    // With rows of 2024 and 2025 for the same date, 2025 gets the second one, and 2026 falls back
    // to the first.
    if (IntOf(*row, "years") == today.year) return row;
  }
  return found;
}

// Changes no attendance rows. The count is the one stored at the last take of this month, even if
// days have been missed since.
CommandAnswer GetAttendanceInfo(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  const int64_t month = MonthKey(FromDays(ServerDay(call.state.Now())));
  // Indexed by the day itself, so entry 0 stays unused.
  bool taken[32] = {};
  for (int day : TakenDays(db, user.objectId, month))
    if (day >= 1 && day <= 31) taken[day] = true;
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  // Writes 31 keys whatever the length of the month; day31 is simply false in April.
  for (int day = 1; day <= 31; ++day) {
    j.Key("day" + std::to_string(day));
    w.Bool(taken[day]);
  }
  j.Key("consecutiveCount");
  w.Int64(ConsecutiveCount(db, user.objectId, month));
  j.Key("replenishmentCount");
  w.Int(0);
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// Marks today, updates the count and pays the day's rewards and the one for the run of days, all
// in one transaction. The answer is an array of what was granted.
CommandAnswer CheckAttendance(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  // The settings are read before the transaction, so a broken file stops the call while nothing
  // has been written.
  Context c{call, cards, ReadSettings(call), user.objectId, call.state.Now()};
  const int64_t dayNumber = ServerDay(c.now);
  const Civil today = FromDays(dayNumber);
  // Taken from the day number and not from today.day - 1, which would give 0 on the first of a
  // month.
  const Civil yesterday = FromDays(dayNumber - 1);
  const int64_t month = MonthKey(today);
  return Immediate(db, [&] {
    const std::vector<int> days = TakenDays(db, c.owner, month);
    bool tookYesterday = false;
    for (int day : days) {
      if (day == today.day) throw CommandError(kAttendanceHadReward, "today's reward was taken");
      // On the first of a month yesterday has another key, so the run restarts at 1 with every
      // month.
      if (MonthKey(yesterday) == month && day == yesterday.day) tookYesterday = true;
    }
    // With the 4th and 5th taken the count is 2, and the 6th makes it 3. If the 6th and 7th are
    // missed, the 8th starts again at 1.
    const int64_t count = tookYesterday ? ConsecutiveCount(db, c.owner, month) + 1 : 1;
    // The mark comes before the payment; if a reward is then refused, the rollback removes the
    // mark and the player can take the day later.
    auto mark = sql::Prepare(db, "INSERT INTO attendance_day (owner, month, day, taken_at) VALUES (?, ?, ?, ?)");
    sqlite3_bind_int64(mark.get(), 1, c.owner);
    sqlite3_bind_int64(mark.get(), 2, month);
    sqlite3_bind_int(mark.get(), 3, today.day);
    sqlite3_bind_int64(mark.get(), 4, c.now);
    sql::StepDone(db, mark.get());
    auto counted = sql::Prepare(db,
                                "INSERT INTO attendance_count (owner, month, count) VALUES (?, ?, ?)"
                                " ON CONFLICT (owner) DO UPDATE SET month = excluded.month, count = excluded.count");
    sqlite3_bind_int64(counted.get(), 1, c.owner);
    sqlite3_bind_int64(counted.get(), 2, month);
    sqlite3_bind_int64(counted.get(), 3, count);
    sql::StepDone(db, counted.get());

    JsonText j;
    j.w().StartArray();
    // A date without a row still counts as taken and answers no day reward.
    if (const rapidjson::Value* row = DayRow(call.master, today)) {
      for (int slot = 1; slot <= 8; ++slot) {
        const std::string n = std::to_string(slot);
        auto type = IntOf(*row, "iconType" + n);
        auto icon = IntOf(*row, "icon" + n);
        auto quantity = IntOf(*row, "quantity" + n);
        // A slot counts when its three fields are numbers. The type must be present, but its value
        // is not used here.
        if (type && icon && quantity) Pay(c, *icon, *quantity, "attendanceReward", j);
      }
    }
    if (call.master != nullptr) {
      for (const rapidjson::Value* row : call.master->Rows("AttendanceConsecutiveData")) {
        // Matches the exact count: a row for 7 pays on the seventh day in a row and not again on
        // the eighth.
        if (IntOf(*row, "months") != today.month || IntOf(*row, "consecutive") != count) continue;
        auto icon = IntOf(*row, "icon");
        auto quantity = IntOf(*row, "quantity");
        if (icon && quantity) Pay(c, *icon, *quantity, "attendanceConsecutiveReward", j);
        break;
      }
    }
    j.w().EndArray();
    CommandAnswer answer;
    answer.resultJson = j.Text();
    return answer;
  });
}

struct Comeback {
  int64_t code = 0;
  int64_t startDay = 0;
  int64_t endAt = 0;
  int64_t taken = 0;  // bit d-1 for day d
};

std::optional<Comeback> FindComeback(sqlite3* db, int64_t owner) {
  auto s = sql::Prepare(db, "SELECT code, start_day, end_at, taken FROM comeback_attendance WHERE owner = ?");
  sqlite3_bind_int64(s.get(), 1, owner);
  if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
  return Comeback{sqlite3_column_int64(s.get(), 0), sqlite3_column_int64(s.get(), 1), sqlite3_column_int64(s.get(), 2),
                  sqlite3_column_int64(s.get(), 3)};
}

// The comeback day due now, 1 to 7; 0 outside the period.
int DueDay(const Comeback& comeback, int64_t now) {
  if (now >= comeback.endAt) return 0;
  const int64_t day = ServerDay(now) - comeback.startDay + 1;
  return day >= 1 && day <= kComebackDays ? static_cast<int>(day) : 0;
}

// Pays the comeback reward of the current day once and answers the state of all seven days.
CommandAnswer ComebackGetAndTake(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  Context c{call, cards, ReadSettings(call), user.objectId, call.state.Now()};
  return Immediate(db, [&] {
    CommandAnswer answer;
    std::optional<Comeback> comeback = FindComeback(db, c.owner);
    const int day = comeback ? DueDay(*comeback, c.now) : 0;
    if (day == 0) {
      // Outside a comeback the answer has no status, just an empty take.
      answer.resultJson = R"({"take":[]})";
      return answer;
    }
    JsonText take;
    take.w().StartArray();
    // A second call on the same day is no error here, unlike in CheckAttendance: it answers the
    // status with an empty take.
    if (!(comeback->taken & (int64_t{1} << (day - 1)))) {
      const rapidjson::Value* row = call.master ? call.master->Find("ComebackAttendanceData", comeback->code) : nullptr;
      if (row == nullptr) throw CommandError(-1000, "no comeback attendance row");
      const std::string n = std::to_string(day);
      auto icon = IntOf(*row, "icon" + n);
      auto quantity = IntOf(*row, "quantity" + n);
      // Throws before the bit is set, so a day the row does not describe is not marked as taken.
      if (!icon || !quantity) throw CommandError(-1000, "the comeback row lacks day " + n);
      Pay(c, *icon, *quantity, "comebackAttendance-" + n, take);
      // Changes the local copy as well, because the status written below is built from it.
      comeback->taken |= int64_t{1} << (day - 1);
      auto s = sql::Prepare(db, "UPDATE comeback_attendance SET taken = ? WHERE owner = ?");
      sqlite3_bind_int64(s.get(), 1, comeback->taken);
      sqlite3_bind_int64(s.get(), 2, c.owner);
      sql::StepDone(db, s.get());
    }
    take.w().EndArray();
    JsonText j;
    auto& w = j.w();
    w.StartObject();
    j.Key("status");
    w.StartObject();
    j.Key("comebackAttendanceID");
    w.Int64(comeback->code);
    for (int d = 1; d <= kComebackDays; ++d) {
      j.Key("isTakeReward" + std::to_string(d));
      w.Bool((comeback->taken & (int64_t{1} << (d - 1))) != 0);
    }
    j.Key("endAt");
    w.Int64(comeback->endAt);
    w.EndObject();
    j.Key("take");
    // The finished array goes in as raw text. It has a name so that the pointer stays valid during
    // the call.
    const std::string takeText = take.Text();
    w.RawValue(takeText.c_str(), takeText.size(), rapidjson::kArrayType);
    w.EndObject();
    answer.resultJson = j.Text();
    return answer;
  });
}

}  // namespace

// Records the login, starts a comeback after a long absence and announces an open comeback reward.
// A player's first login has no earlier time to compare with and starts none.
void AttendanceAtLogin(const CommandCall& call, int64_t owner, CommandAnswer& answer) {
  sqlite3* db = call.state.db();
  Schema(db);
  const int64_t now = call.state.Now();
  const Settings settings = ReadSettings(call);
  std::optional<int64_t> previous;
  {
    // The previous login has to be read before the next statement overwrites it with the current
    // one.
    auto s = sql::Prepare(db, "SELECT last_login FROM attendance_login WHERE owner = ?");
    sqlite3_bind_int64(s.get(), 1, owner);
    if (sqlite3_step(s.get()) == SQLITE_ROW) previous = sqlite3_column_int64(s.get(), 0);
  }
  {
    auto s = sql::Prepare(db,
                          "INSERT INTO attendance_login (owner, last_login) VALUES (?, ?)"
                          " ON CONFLICT (owner) DO UPDATE SET last_login = excluded.last_login");
    sqlite3_bind_int64(s.get(), 1, owner);
    sqlite3_bind_int64(s.get(), 2, now);
    sql::StepDone(db, s.get());
  }
  // Compares elapsed time and not calendar days: at 7 days, 604,800,000 ms must have passed. A new
  // start replaces any earlier comeback of the player and clears its taken days.
  if (previous && now - *previous >= settings.comebackAwayDays * kDayMs && call.master != nullptr) {
    const std::vector<const rapidjson::Value*> rows = call.master->Rows("ComebackAttendanceData");
    if (!rows.empty()) {
      const int64_t startDay = ServerDay(now);
      auto s = sql::Prepare(db,
                            "INSERT INTO comeback_attendance (owner, code, start_day, end_at, taken) VALUES (?, ?, ?, ?, 0)"
                            " ON CONFLICT (owner) DO UPDATE SET code = excluded.code, start_day = excluded.start_day,"
                            " end_at = excluded.end_at, taken = 0");
      sqlite3_bind_int64(s.get(), 1, owner);
      sqlite3_bind_int64(s.get(), 2, IntOf(*rows.front(), "code").value_or(0));
      sqlite3_bind_int64(s.get(), 3, startDay);
      // Midnight of the server's wall time after the seventh day, turned back into UTC. For
      // startDay 0 this is 604,800,000 - 32,400,000 = 572,400,000, the first millisecond of day 7,
      // which DueDay already counts as outside.
      sqlite3_bind_int64(s.get(), 4, (startDay + kComebackDays) * kDayMs - kWallOffsetMs);
      sql::StepDone(db, s.get());
    }
  }
  // Reads the row again, so a comeback started just above is announced in the same login. The
  // notice comes back at each login until the day's reward is taken.
  if (auto comeback = FindComeback(db, owner)) {
    const int day = DueDay(*comeback, now);
    if (day != 0 && !(comeback->taken & (int64_t{1} << (day - 1))))
      answer.invoke.push_back({"comebackAttendanceAvailable", "[]"});
  }
}

// The two taking commands keep a reference to cards, which must therefore live as long as the
// table.
void AddAttendanceCommands(CommandTable& table, CardModule& cards) {
  table.Add("Attendance", "getAttendanceInfo", GetAttendanceInfo);
  table.Add("Attendance", "checkAttendance", [&cards](const CommandCall& call) { return CheckAttendance(call, cards); });
  table.Add("Attendance", "comebackAttendanceGetAndTake",
            [&cards](const CommandCall& call) { return ComebackGetAndTake(call, cards); });
}

}  // namespace gn::devserver
