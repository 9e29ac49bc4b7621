/*
 * Keeps the server's time running on the device between synchronisations. Refresh() asks the
 * server for its timestamp, and SetServerTime() stores the answer together with the monotonic
 * clock's reading at that moment; the current time is then the server time plus what the monotonic
 * clock has advanced. The Current getters read a value cached per frame, the Real getters read the
 * clock at each call. While no synchronisation is in force, both kinds return fixed defaults. The
 * rest turns times into localised text and year-month numbers into dates.
 */
#include "app/shell/time_control.h"

#include <array>
#include <cctype>
#include <utility>

#include "client/command/platform.h"
#include "client/network_handler.h"
#include "data/locale_control.h"
#include "engine/time/clock.h"
#include "foundation/debug_x.h"
#include "foundation/string_extension.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {
struct TimeState {
  bool opened = false;
  bool synced = false;
  int64_t serverRealTimeMs = 0;
  DateTime serverRealTime;
  int64_t baseCpuTimeMs = 0;
  DateTime baseCpuTime;
  // Server time minus the device's UTC time at the synchronisation; negative when the device's
  // clock is ahead.
  TimeSpan systemTimeTerm;
  uint64_t frame = 0;
  uint64_t currentLocalTimePerFrame = UINT64_MAX;  // no frame cached yet
  int64_t currentLocalTimeMs = 0;
  int64_t currentTimeMs = 0;
  DateTime currentTime;
  int32_t refreshGeneration = 0;
  int32_t closeGeneration = 0;  // a closed clock takes no late answer
};
TimeState& State() {
  static TimeState state;
  return state;
}

constexpr float kTimeoutSec = 15.0f;

// Fills the cache at the first cached read of a frame.
const TimeState& Cached() {
  // Reads within one frame agree, however long the frame takes. With a server time of 1,000,000 ms
  // stored at clock reading 5,000, a first read at 5,250 gives a local time of 250 and a current
  // time of 1,000,250, and later reads in that frame repeat it.
  auto& s = State();
  if (s.currentLocalTimePerFrame != s.frame) {
    s.currentLocalTimePerFrame = s.frame;
    s.currentLocalTimeMs = engine::Clock::NowMillis() - s.baseCpuTimeMs;
    s.currentTimeMs = s.serverRealTimeMs + s.currentLocalTimeMs;
    s.currentTime = TimeExtension::MsToDateTime(s.currentTimeMs);
  }
  return s;
}

// Day names by DayOfWeek (Sunday first) of the cultures the texts use.
constexpr std::array<std::string_view, 7> kKoreanDays = {"일", "월", "화", "수", "목", "금", "토"};
constexpr std::array<std::string_view, 7> kJapaneseDays = {"日", "月", "火", "水", "木", "金", "土"};
constexpr std::array<std::string_view, 7> kChineseDays = {"週日", "週一", "週二", "週三", "週四", "週五", "週六"};

// The pattern with "ddd" (and "tt") replaced by the culture's quoted literals.
std::string Localise(std::string_view pattern, DateTime time, const std::array<std::string_view, 7>& days,
                     std::string_view am, std::string_view pm) {
  // The names go in between quotes so that the formatter copies them instead of reading them as
  // pattern letters. For a Sunday at 9:00 in Korean, "(ddd) tt h" becomes "('일') '오전' h" before it
  // is formatted. An empty am leaves "tt" to the formatter.
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.substr(i, 3) == "ddd") {
      out += '\'';
      out += days[static_cast<size_t>(time.DayOfWeek())];
      out += '\'';
      // Together with the loop's own ++i this skips the three letters of "ddd"; the "tt" branch
      // skips two in the same way.
      i += 2;
    } else if (!am.empty() && pattern.substr(i, 2) == "tt") {
      out += '\'';
      out += time.Hour() < 12 ? am : pm;
      out += '\'';
      i += 1;
    } else {
      out += pattern[i];
    }
  }
  return time.ToString(out);
}

using Ext::String::StringExtension;

// The end-time text of the locale table; its {0} takes the time.
constexpr int32_t kEndTimeText = 40405002;

// "202403" gives 1 March 2024; "202413" and "000012" give nothing, for month 13 and year 0. The
// length and digit checks come first, so stoi only sees short runs of digits and can neither fail
// nor overflow.
std::optional<DateTime> ParseYearMonth(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int32_t year = std::stoi(std::string(text.substr(0, 4)));
  int32_t month = std::stoi(std::string(text.substr(4, 2)));
  if (year < 1 || month < 1 || month > 12) return std::nullopt;
  return DateTime(year, month, 1);
}
}  // namespace

void TimeControl::Open(Callback callback) {
  // Closing first raises closeGeneration if the clock was open, so an answer to a request made
  // before this call is ignored.
  Close();
  State().opened = true;
  Refresh(std::move(callback), true);
}

void TimeControl::Close() {
  auto& s = State();
  // A clock that is already closed keeps its closeGeneration; the number rises only for a real
  // close.
  if (!s.opened) return;
  s.opened = false;
  s.synced = false;
  ++s.closeGeneration;
}

bool TimeControl::IsOpened() { return State().opened; }
bool TimeControl::IsSynced() { return State().synced; }

void TimeControl::Refresh(Callback callback, bool isNetworkTest) {
  auto& s = State();
  // Each request remembers its own number. If a second Refresh() makes it 2, the answer to request
  // 1 finds 2 and returns, without setting the time and without calling its callback.
  const int32_t generation = ++s.refreshGeneration;
  const int32_t closes = s.closeGeneration;
  // Cleared at once, so the getters return their defaults until the answer is in, even if an
  // earlier synchronisation had succeeded.
  s.synced = false;
  auto handle = Platform::getTimestamp(
      [generation, closes, callback = std::move(callback)](const Client::Handle& answer, int64_t ms) {
        // Only the latest synchronisation counts, and none made before a Close.
        if (State().refreshGeneration != generation || State().closeGeneration != closes) return;
        // A failed answer leaves the clock unsynchronised, but the callback still runs and can
        // read the failure from the handle.
        if (answer->isSucceed()) SetServerTime(ms);
        if (callback) callback(answer);
      },
      isNetworkTest);
  handle->setTimer(kTimeoutSec, -1);
  handle->setExternalOption(isNetworkTest ? 1 : 0);
}

int32_t TimeControl::RefreshGeneration() { return State().refreshGeneration; }

void TimeControl::SetServerTime(int64_t serverMillis) {
  auto& s = State();
  s.serverRealTimeMs = serverMillis;
  s.serverRealTime = TimeExtension::MsToDateTime(serverMillis);
  // Taken in the same call as the server time, because the two are used as a pair: serverMillis
  // counts as the time at exactly this clock reading.
  s.baseCpuTimeMs = engine::Clock::NowMillis();
  s.baseCpuTime = TimeExtension::MsToDateTime(s.baseCpuTimeMs);
  s.systemTimeTerm = TimeSpan::FromTicks(s.serverRealTime.Ticks() - DeviceUtcNow().Ticks());
  s.synced = true;
}

void TimeControl::Reset() { State() = TimeState(); }

// A new frame number is what makes the next cached read compute afresh; without this call the
// Current getters would keep repeating one value.
void TimeControl::Update() { ++State().frame; }
uint64_t TimeControl::Frame() { return State().frame; }

int64_t TimeControl::ServerRealTimeMs() { return State().serverRealTimeMs; }
DateTime TimeControl::ServerRealTime() { return State().serverRealTime; }
int64_t TimeControl::BaseCpuTimeMs() { return State().baseCpuTimeMs; }
DateTime TimeControl::BaseCpuTime() { return State().baseCpuTime; }
TimeSpan TimeControl::SystemTimeTerm() { return State().systemTimeTerm; }

DateTime TimeControl::CurrentTime() { return IsSynced() ? Cached().currentTime : DateTime::MinValue; }
int64_t TimeControl::CurrentTimeMs() { return IsSynced() ? Cached().currentTimeMs : -1; }
int64_t TimeControl::CurrentLocalTimeMs() { return IsSynced() ? Cached().currentLocalTimeMs : -1; }
int64_t TimeControl::CurrentDay() { return IsSynced() ? CurrentTime().Ticks() / kTicksPerDay : 0; }
int32_t TimeControl::CurrentDayOfMonth() { return IsSynced() ? CurrentTime().Day() : 0; }
// Days of the week start with Sunday as 0, which is also the default without a synchronisation; a
// caller that must tell the two apart asks IsSynced().
int32_t TimeControl::CurrentDayOfWeek() { return IsSynced() ? static_cast<int32_t>(CurrentTime().DayOfWeek()) : 0; }

// Skips the frame cache, so two calls in one frame can differ. The other Real getters below build
// on this one, except RealTimeBySystem().
int64_t TimeControl::RealLocalTimeMs() { return IsSynced() ? engine::Clock::NowMillis() - State().baseCpuTimeMs : -1; }
int64_t TimeControl::RealTimeMs() { return IsSynced() ? State().serverRealTimeMs + RealLocalTimeMs() : -1; }
DateTime TimeControl::RealTime() { return IsSynced() ? TimeExtension::MsToDateTime(RealTimeMs()) : DateTime::MinValue; }
int64_t TimeControl::RealDay() { return IsSynced() ? RealTime().Ticks() / kTicksPerDay : 0; }
int32_t TimeControl::RealDayOfMonth() { return IsSynced() ? RealTime().Day() : 0; }
int32_t TimeControl::RealDayOfWeek() { return IsSynced() ? static_cast<int32_t>(RealTime().DayOfWeek()) : 0; }
// Follows the device's wall clock, not the monotonic one. If the server was 10 s ahead at the
// synchronisation, a device time of 12:05:00 gives 12:05:10; a wall clock changed since then
// shifts this result but not RealTime().
DateTime TimeControl::RealTimeBySystem() {
  return IsSynced() ? DateTime(DeviceUtcNow().Ticks() + State().systemTimeTerm.Ticks()) : DateTime::MinValue;
}
int64_t TimeControl::NativeMonotonicTimeMs() { return engine::Clock::NowMillis(); }

DateTime TimeControl::DeviceUtcNow() { return TimeExtension::UtcNow(); }

// In Korean, Sunday 3 March 2024 at 9:00 reads "3. 3. (일) 오전 9시". The closing "시" is added after
// the formatting, so it needs no quotes.
std::string TimeControl::TimeFormat(DateTime time) {
  if (LocaleControl::LanguageBuiltInType() == Language::koKR)
    return Localise("M. d. (ddd) tt h", time, kKoreanDays, "오전", "오후") + "시";
  return time.ToString("MMM d (ddd) h tt");
}

std::string TimeControl::CultureFormat(std::string_view pattern, DateTime time, bool japanese) {
  return japanese ? Localise(pattern, time, kJapaneseDays, "午前", "午後") : Localise(pattern, time, kChineseDays, "上午", "下午");
}

std::string TimeControl::EndTimeFormat(DateTime endTime) {
  std::string when;
  if (LocaleControl::LanguageBuiltInType() == Language::esES) {
    when = Localise("M月 d日(ddd) HH:mm", endTime, kChineseDays, {}, {});
    // These day names all begin with 週, so "(週日)" is shortened to "(日)".
    StringExtension::ReplaceAll(when, "(週", "(");
  } else {
    when = Localise("M月 d日(ddd) HH:mm", endTime, kJapaneseDays, {}, {});
  }
  // The locale text is outside text: only its placeholder is filled, it is not a format.
  std::string out = LocaleControl::GetString(kEndTimeText);
  StringExtension::ReplaceAll(out, "{0}", when);
  return out;
}

// 202403 gives 1 March 2024. A number without exactly six digits, such as 2024, gives MinValue,
// and so does -20240, whose text has six characters but begins with a minus sign. Only an
// exception leads to CurrentTime().
DateTime TimeControl::IntConvertToDate(int32_t time) {
  try {
    return ParseYearMonth(std::to_string(time)).value_or(DateTime::MinValue);
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning(std::string("IntConvertToDate_EXCEPT : ") + e.what());
    return CurrentTime();
  }
}

// Keeps leading zeros that a number would lose: "000112" is December of year 1 here, while the
// number 112 is too short. Malformed text and an exception both end in MinValue.
DateTime TimeControl::StringConvertToDate(std::string_view time) {
  try {
    return ParseYearMonth(time).value_or(DateTime::MinValue);
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning(std::string("StringConvertToDate_EXCEPT : ") + e.what());
    return DateTime::MinValue;
  }
}

}  // namespace gn
