/*
 * Puts the static state behind the point rewards into a known condition: a server clock that is
 * set by hand, a small text table, and reward rows written as JSON and read through the normal
 * asset loading. SetNow comes before OpenRewards, because opening the control splits the rows by
 * the current time. CloseAll undoes all of it and belongs at the end of a test.
 */
#pragma once
// A point-reward table from a few rows, the locale texts the gauge reads and
// the manual server clock, for the point-reward tests.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/time/clock.h"
#include "features/card_book/point_reward_control.h"
#include "foundation/time_extension.h"

namespace gn::pointrewardtest {

// The inverse of MsToDateTime: it counts from whatever that function gives for 0, so a fixed
// offset in it cancels out.
inline int64_t Ms(DateTime wallTime) {
  return TimeExtension::DateTimeTickToMs(wallTime.Ticks() - TimeExtension::MsToDateTime(0).Ticks());
}

inline void SetNow(DateTime wallTime) {
  engine::Clock::UseManual(true);
  TimeControl::SetServerTime(Ms(wallTime));
  // Updating by hand lets a test see the new time without running a frame.
  TimeControl::Update();
}

// Reward `code` has the maximum code x 100 and the name text 7000 + code.
struct Row {
  int code;
  // An absent bound is written as JSON null, which the entry reads as 0, meaning no bound.
  std::optional<DateTime> start, end;
  std::string color = "FF8800CC";
};

// Only the enUS column is filled, so the language has to be set to it. The time text is "{0}d
// {1}", days and then the clock part. A failed assertion leaves this function only, not the test
// that called it.
inline void OpenLocale() {
  const std::string locale =
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n"
      ",181470001,,Points,,,,,\n,181470004,,Rewards,,,,,\n,181470005,,{0}d {1},,,,,\n"
      ",7001,,Gold Pack,,,,,\n,7002,,Card Pick,,,,,\n";
  ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                           "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  LocaleControl::SetLanguageCode(Language::enUS);
}

inline void OpenRewards(const std::vector<Row>& rows) {
  auto bound = [](std::optional<DateTime> t) { return t ? std::to_string(Ms(*t)) : std::string("null"); };
  std::string json = "[";
  for (const Row& r : rows) {
    if (json.size() > 1) json += ",";
    // Row code 2 becomes maximum 200 and name text 7002, which is "Card Pick".
    json += R"({"code":)" + std::to_string(r.code) + R"(,"pointMaximum":)" + std::to_string(r.code * 100) +
            R"(,"description":1,"quantity":1,"rewardName":)" + std::to_string(7000 + r.code) + R"(,"pointColor":")" +
            r.color + R"(","saveStartAt":)" + bound(r.start) + R"(,"saveEndAt":)" + bound(r.end) + "}";
  }
  json += "]";
  TableType<int16_t, PointRewardData> type("PointRewardData", [](const PointRewardData& v) { return v.code; });
  // The table has to be open before the control, which builds its entries from it.
  ASSERT_TRUE(AssetControl::OpenStorage(json, type));
  PointRewardControl::Open();
}

inline void CloseAll() {
  PointRewardControl::Close();
  Storage<int16_t, PointRewardData>::Close();
  LocaleControl::Close();
  TimeControl::Reset();
  engine::Clock::UseManual(false);
}

}  // namespace gn::pointrewardtest
