#pragma once
// The clock of the game's rules: the server time of the last synchronisation
// plus the time passed since on the monotonic clock, so that moving the
// device's wall clock does not move the game's time. Cached reads are
// computed once per frame, so every rule of a frame sees the same instant.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/client.h"
#include "foundation/date_time.h"

namespace gn {

class TimeControl {
 public:
  static constexpr const char* CLASSNAME = "TimeControl";
  using Callback = std::function<void(const Client::Handle&)>;

  // Close(), then open and make the first synchronisation (its failures go
  // back to the callback, not to the error routing).
  static void Open(Callback callback);
  static void Close();
  static bool IsOpened();
  static bool IsSynced();
  static bool IsSynchronized() { return IsSynced(); }
  // Starts a synchronisation: the clock reads as unsynchronised until it is
  // answered, and only the answer of the latest one is stored and called back.
  // With isNetworkTest the request handles its own failures.
  static void Refresh(Callback callback, bool isNetworkTest);
  static int32_t RefreshGeneration();
  // Takes a server time (Unix milliseconds) answered now as the clock's base.
  static void SetServerTime(int64_t serverMillis);
  // Back to the start state: closed, unsynchronised (tests).
  static void Reset();

  // First thing in every frame.
  static void Update();
  static uint64_t Frame();

  static int64_t ServerRealTimeMs();
  static DateTime ServerRealTime();
  static int64_t BaseCpuTimeMs();
  // BaseCpuTimeMs made into a date the way server milliseconds are.
  static DateTime BaseCpuTime();
  static TimeSpan SystemTimeTerm();

  // Cached per frame; the minimum date, -1 or 0 when unsynchronised.
  static DateTime CurrentTime();
  static int64_t CurrentTimeMs();
  static int64_t CurrentLocalTimeMs();
  static int64_t CurrentDay();
  static int32_t CurrentDayOfMonth();
  static int32_t CurrentDayOfWeek();

  // Computed at every call.
  static int64_t RealLocalTimeMs();
  static int64_t RealTimeMs();
  static DateTime RealTime();
  static int64_t RealDay();
  static int32_t RealDayOfMonth();
  static int32_t RealDayOfWeek();
  static DateTime RealTimeBySystem();
  static int64_t NativeMonotonicTimeMs();

  // The device's wall clock (UTC) now, as a date.
  static DateTime DeviceUtcNow();

  // "M. d. (ddd) tt h시" in Korean for the built-in language koKR, else
  // "MMM d (ddd) h tt" in US English.
  static std::string TimeFormat(DateTime time);
  // The end-time text: the locale text 40405002 with {0} the time as
  // "M月 d日(ddd) HH:mm", in Traditional Chinese for language 2 (without the
  // week character before the weekday), else in Japanese.
  static std::string EndTimeFormat(DateTime endTime);
  // A date pattern in the Japanese ("ja-JP") or Traditional Chinese
  // ("zh-TW") culture: its day names and half-day marks.
  static std::string CultureFormat(std::string_view pattern, DateTime time, bool japanese);
  // A number or text "yyyyMM": the first day of that month at 00:00; the
  // minimum date when it does not parse.
  static DateTime IntConvertToDate(int32_t time);
  static DateTime StringConvertToDate(std::string_view time);
};

}  // namespace gn
