#pragma once
// The stand-in server's test clock (its --test-clock flag) and the game's
// clock moved together, for roads that cross the end of a day, a week or an
// event; and the server's call log (--call-log) counted.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/time_control.h"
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

// How many calls of "class/method" the server's call log holds.
inline int CallsIn(const std::filesystem::path& log, const std::string& name) {
  std::ifstream in(log);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line == name) ++n;
  return n;
}

}  // namespace gn::integration
