#pragma once
// The stand-in server's test clock (its --test-clock flag) and the game's
// clock moved together, for roads that cross the end of a day, a week or an
// event; and the server's call log (--call-log) counted.

#include <gtest/gtest.h>
#include <httplib.h>

#include <rapidjson/document.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>

#include "app/shell/time_control.h"
#include "content/tool/content_builder.h"
#include "engine/host/host.h"
#include "foundation/time_extension.h"

namespace gn::integration {

// Milliseconds of a wall time of the stand-in server (UTC+9).
inline int64_t ServerMs(DateTime wall) {
  return TimeExtension::DateTimeTickToMs(wall.Ticks() - TimeExtension::MsToDateTime(0).Ticks());
}

// The server's test clock in milliseconds; 0 (with a failure) when it does not answer.
inline int64_t ServerClockNow(int port) {
  httplib::Client http("127.0.0.1", port);
  auto now = http.Get("/test/clock");
  EXPECT_TRUE(now && now->status == 200);
  return now ? std::stoll(now->body) : 0;
}

// Both clocks at `ms`: the server's test clock, and the game's once it has
// synchronised. The game reads the time cached per frame, so a frame passes
// while a run is going.
inline void BothClocksAt(int port, int64_t ms) {
  httplib::Client http("127.0.0.1", port);
  auto set = http.Post(("/test/clock?set=" + std::to_string(ms)).c_str());
  ASSERT_TRUE(set);
  ASSERT_EQ(set->status, 200);
  if (TimeControl::IsSynced()) TimeControl::SetServerTime(ms);
  if (engine::Host::Script() != nullptr) engine::Host::Step();
}

inline constexpr int64_t kServerDayMs = 24LL * 3600 * 1000;
inline constexpr int64_t kServerZoneMs = 9LL * 3600 * 1000;  // the stand-in server's wall clock is UTC+9

// The calendar day number (days since 1970-01-01) of the server's wall time at `ms`.
inline int64_t ServerDayNumber(int64_t ms) {
  const int64_t t = ms + kServerZoneMs;
  return t >= 0 ? t / kServerDayMs : -((-t + kServerDayMs - 1) / kServerDayMs);
}

// The item kinds of the content's server/attendance.json that the roads count.
inline constexpr int kDiamondKind = 9, kRhythmPointKind = 10;

// What the stand-in server's attendance pays of an item kind on the server
// day `dayNumber`, by the server's own rule: the day's row of the sample's
// AttendanceData (the row of that year where there are two, else the first),
// its icons turned into item kinds by server/attendance.json, and the
// consecutive reward of a first take in the month (count 1).
inline int64_t AttendancePays(int itemKind, int64_t dayNumber) {
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayNumber}}};
  const int64_t year = static_cast<int>(date.year());
  const int64_t month = static_cast<unsigned>(date.month()), day = static_cast<unsigned>(date.day());
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    EXPECT_TRUE(!doc.HasParseError() && doc.IsArray()) << path;
    return doc;
  };
  auto intOf = [](const rapidjson::Value& row, const std::string& key) -> std::optional<int64_t> {
    auto it = row.FindMember(key.c_str());
    if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
    return it->value.GetInt64();
  };
  const std::filesystem::path data = content::DefaultSourceFolder();
  const rapidjson::Document kinds = read(data / ".." / "server" / "attendance.json");
  auto paysKind = [&](std::optional<int64_t> icon) {
    if (!icon || !kinds.IsArray()) return false;
    for (const auto& row : kinds.GetArray())
      if (intOf(row, "icon") == icon) return intOf(row, "item") == itemKind;
    return false;
  };
  int64_t paid = 0;
  const rapidjson::Document days = read(data / "AttendanceData.json");
  const rapidjson::Value* found = nullptr;
  if (days.IsArray())
    for (const auto& row : days.GetArray()) {
      if (intOf(row, "months") != month || intOf(row, "days") != day) continue;
      if (found == nullptr || intOf(row, "years") == year) found = &row;
      if (intOf(row, "years") == year) break;
    }
  if (found != nullptr)
    for (int slot = 1; slot <= 8; ++slot) {
      const std::string n = std::to_string(slot);
      const auto quantity = intOf(*found, "quantity" + n);
      if (intOf(*found, "iconType" + n) && quantity && paysKind(intOf(*found, "icon" + n))) paid += *quantity;
    }
  const rapidjson::Document consecutive = read(data / "AttendanceConsecutiveData.json");
  if (consecutive.IsArray())
    for (const auto& row : consecutive.GetArray()) {
      if (intOf(row, "months") != month || intOf(row, "consecutive") != 1) continue;
      const auto quantity = intOf(row, "quantity");
      if (quantity && paysKind(intOf(row, "icon"))) paid += *quantity;
      break;
    }
  return paid;
}

// How many calls of "class/method" the server's call log holds.
inline int CallsIn(const std::filesystem::path& log, const std::string& name) {
  std::ifstream in(log);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line == name) ++n;
  return n;
}

}  // namespace gn::integration
