// The weekly league's slot layout over a catalogue of 300 songs in 8 groups:
// a group of 3 real rows with five songs each laid out in 20 slots, the 17
// fillers drawing their scores, songs and leader cards. Target (release
// preset): at most 100 us a layout.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/shell/time_control.h"
#include "client/model/account_records.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/locale_control.h"
#include "engine/core/random.h"
#include "engine/device/folders.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/league/league_control.h"
#include "features/league/league_weekly_info_control.h"
#include "features/league/npc_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/music_control.h"

namespace {

// Loads a JSON array as the asset table called name, keyed by each record's asset code. A table
// that does not open aborts the run, since timings over missing data would mean nothing.
template <class V>
void Open(const std::string& json, const char* name) {
  gn::TableType<gn::AssetKey<V>, V> type(name, [](const V& v) { return gn::AssetCode(v); });
  if (!gn::AssetControl::OpenStorage(json, type)) std::abort();
}

// Joins row(0) to row(count - 1) into a JSON array. The comma goes before each row but the first,
// so no trailing one is left, and a count of 0 gives "[]".
std::string List(int count, const std::function<std::string(int)>& row) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i > 0 ? "," : "") + row(i);
  return out + "]";
}

// Builds the data the layout reads, in order: folders, tables, the controls over them, the clock,
// the player and last the league itself.
struct World {
  World() {
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("gn_bench_league_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::Folders::SetFolders(folder.string());
    Open<gn::GroupData>(List(8, [](int g) { return R"({"code":)" + std::to_string(g + 1) + "}"; }), "GroupData");
    // Songs are dealt round the groups: song 1 goes to group 1, song 9 to group 1 again and song
    // 300 to group 4. Groups 1 to 4 thus hold 38 songs and the others 37.
    Open<gn::MusicData>(List(300, [](int s) {
                          return R"({"code":)" + std::to_string(s + 1) + R"(,"groupData":)" + std::to_string(s % 8 + 1) +
                                 R"(,"artistCode":"[]"})";
                        }),
                        "MusicData");
    // Two cards per group: cards 1 and 9 share group 1, cards 8 and 16 share group 8.
    Open<gn::CardData>(List(16, [](int c) {
                         return R"({"code":)" + std::to_string(c + 1) + R"(,"groupID":)" + std::to_string(c % 8 + 1) +
                                "}";
                       }),
                       "CardData");
    Open<gn::ProfileData>(R"([{"code":1001}])", "ProfileData");
    // Codes 0 to 24, more than the 17 slots to fill. Each nickname is a locale code from 5200 to
    // 5224, so the LocaleData rows below must cover the same range, and artistID matches the
    // single profile's code.
    Open<gn::NpcData>(List(25, [](int n) {
                        return R"({"code":)" + std::to_string(n) + R"(,"nickname":)" + std::to_string(5200 + n) +
                               R"(,"artistID":1001})";
                      }),
                      "NpcData");
    Open<gn::LocaleData>(List(25, [](int n) {
                           const std::string name = "npc" + std::to_string(n);
                           return R"({"code":)" + std::to_string(5200 + n) + R"(,"koKR":")" + name + R"(","enUS":")" +
                                  name + R"(","esES":")" + name + "\"}";
                         }),
                         "LocaleData");
    Open<gn::LeagueWeeklyInfoData>(R"([{"code":0,"classColor":"CD7F32FF","promote":5}])", "LeagueWeeklyInfoData");
    gn::GroupControl::Open();
    gn::MusicControl::Open();
    gn::CardControl::Open();
    gn::ProfileControl::Open();
    gn::NpcControl::Open();
    gn::LeagueWeeklyInfoControl::Open();
    gn::TimeControl::SetServerTime(1'800'000'000'000);
    gn::TimeControl::Update();
    gn::Player me;
    // The same id as the first ranking row below, so the signed-in player is one of the three real
    // rows.
    me.objectID = 1;
    me.nickname = "me";
    me.language = static_cast<gn::Language>(gn::LocaleControl::LanguageCode());
    gn::UserControl::Open(me);
    // A fixed seed, set before the league first opens, makes the random draws start from the same
    // state in every run.
    engine::Random::InitState(7);
    // Only score1 differs between the rows, so the five-song totals fall by 1000 each: 999000,
    // 998000 and 997000. The song and card ids used all exist in the tables above.
    for (int id = 1; id <= 3; ++id) {
      auto row = std::make_shared<gn::LeagueWeeklyInfo::Ranking>();
      row->objectID = id;
      row->nickname = "p" + std::to_string(id);
      row->leaderCard.cardID = 1;
      row->music1ID = 1, row->score1 = 300000 - id * 1000;
      row->music2ID = 2, row->score2 = 250000;
      row->music3ID = 3, row->score3 = 200000;
      row->music4ID = 4, row->score4 = 150000;
      row->music5ID = 5, row->score5 = 100000;
      info.ranking.push_back(row);
    }
    info.lastWeekAverage.assign(15, 0);
    gn::LeagueControl::Open(info);  // the first layout draws the week's identities
  }
  // Kept after construction because the benchmark opens the league with it again in each
  // iteration.
  gn::LeagueWeeklyInfo info;
};

// The library may call a benchmark function several times while it settles on an iteration count;
// the static lets those calls share one setup.
World& TheWorld() {
  static World world;
  return world;
}

void LeagueLayout(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    // Opening again with unchanged info repeats the layout. The constructor has already opened the
    // league once, so that first-time work stays out of the measured loop.
    gn::LeagueControl::Open(world.info);
    benchmark::DoNotOptimize(gn::LeagueControl::RankingList().data());
  }
}
BENCHMARK(LeagueLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
