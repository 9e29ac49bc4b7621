// A "getMissionList" answer of 40 missions (the sample's daily and weekly
// rows, their condition objects, claimable and received ones among them)
// read into the mission lists and sorted for display. Target (release
// preset): at most 100 us an answer.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "client/model/event_records.h"
#include "data/asset/asset_control.h"
#include "foundation/json/json.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_data_control.h"
#include "features/mission/mission_detail_control.h"

namespace {

// A file that cannot be opened ends the run here; one that opens but is empty comes back as an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && text.str().empty()) std::abort();
  return text.str();
}

// Holds the state the measured loop needs, built once: the tables are loaded, then the controls
// opened, the clock set and the answer text composed. A table that fails to load aborts.
struct World {
  World() {
    const std::string data = std::string(GN_SOURCE_DIR) + "/content/data/";
    gn::TableType<int16_t, gn::MissionDetailData> details("MissionDetailData",
                                                          [](const gn::MissionDetailData& v) { return v.code; });
    if (!gn::AssetControl::OpenStorage(ReadFile(data + "MissionDetailData.json"), details)) std::abort();
    gn::TableType<int16_t, gn::MissionData> missions("MissionData", [](const gn::MissionData& v) { return v.code; });
    if (!gn::AssetControl::OpenStorage(ReadFile(data + "MissionData.json"), missions)) std::abort();
    gn::MissionDetailControl::Open();
    gn::MissionDataControl::Open();
    // The same instant as every row's createdAt below, so no mission lies in the past or future of
    // the server clock.
    gn::TimeControl::SetServerTime(1'800'000'000'000);
    gn::TimeControl::Update();
    gn::MissionControl::Open();

    // Daily codes 1 .. 6 and weekly 101 .. 107 in turn, every fifth
    // received and every seventh claimable; the song and group rows carry
    // the instance's own condition object as the server sends it.
    const int16_t codes[] = {1, 2, 3, 4, 5, 6, 101, 102, 103, 104, 105, 106, 107};
    answer = "[";
    for (int i = 0; i < 40; ++i) {
      // Codes repeat after 13 rows, so 40 rows give 19 daily and 21 weekly missions; progressId,
      // 1000 + i, still differs in each.
      const int16_t code = codes[i % 13];
      // Received is tested first and wins where both rules match: row 34 (34 % 5 = 4, 34 % 7 = 6)
      // gets 2, not 1.
      const int status = i % 5 == 4 ? 2 : i % 7 == 6 ? 1 : 0;
      std::string condition = "{}";
      // Code 1 falls on rows 0, 13, 26 and 39, which gives groups 1, 2, 3 and 4.
      if (code == 1) condition = R"({"group":)" + std::to_string(i % 4 + 1) + R"(,"difficult":1})";
      if (code == 2) condition = R"({"music":)" + std::to_string(101 + i) + R"(,"difficult":2})";
      if (code == 101) condition = R"({"play":1})";
      answer += (i > 0 ? "," : "") + std::string(R"({"code":)") + std::to_string(code) +
                R"(,"category":)" + (code > 100 ? "1" : "0") + R"(,"status":)" + std::to_string(status) +
                R"(,"progress":)" + std::to_string(i % 3) + R"(,"progressId":)" + std::to_string(1000 + i) +
                R"(,"createdAt":1800000000000,"conditionScript":)" + condition + R"(,"eventCode":0})";
    }
    answer += "]";
  }
  std::string answer;
};

// Built on the first call, which the benchmark makes before its loop, so the setup is not timed.
World& TheWorld() {
  static World world;
  return world;
}

void MissionListAnswer(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    // A new list each time, so every parse starts from an empty vector and pays for its growth.
    std::vector<gn::MissionInfo> list;
    if (!gn::Json::TryRead(world.answer, list)) std::abort();
    gn::MissionControl::SetList(list);
    benchmark::DoNotOptimize(gn::MissionControl::GetDisplayList(gn::MissionControl::EVENT_TYPE::Daily));
  }
  // Checked once after the loop, on the lists the last iteration left behind.
  const auto* daily = gn::MissionControl::GetDisplayList(gn::MissionControl::EVENT_TYPE::Daily);
  const auto* weekly = gn::MissionControl::GetDisplayList(gn::MissionControl::EVENT_TYPE::Weekly);
  if (daily == nullptr || weekly == nullptr || daily->size() + weekly->size() != 40) {
    state.SkipWithError("the answer did not give 40 missions");
    return;
  }
  // Daily rows such as row 4 (code 5) are received, so a correct sort must end with status 2.
  if (daily->back().info.status != 2) state.SkipWithError("received missions are not last");
}
BENCHMARK(MissionListAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
