// The inventory's two costly steps: Open over 500 owned cards spread over the
// sample groups (cards, decks, new marks against the saved list, the display
// list), and the deck bonus of a full 13-member deck. Each reports its
// allocations per iteration. Targets (release preset): Open 5 ms, BonusCheck
// 2 us.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "client/command/account_tables.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "bench/sample_tables.h"
#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/inventory_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"

namespace {
using benchsample::Open;
using benchsample::Sample;
namespace fs = std::filesystem;

// The sample catalogue plus group 99 of 13 members, each with a card of
// theme 11.
struct World {
  // Carrying the process id keeps two runs on one machine from sharing a folder, which matters
  // because the destructor deletes it whole.
  fs::path folder = fs::temp_directory_path() / ("gn-bench-inventory-" + std::to_string(getpid()));
  World() {
    engine::Folders::SetFolders((folder / "data").string());
    Open<gn::LocaleData>(Sample("LocaleData"), "LocaleData");
    Open<gn::ThemeTypeData>(Sample("ThemeTypeData"), "ThemeTypeData");
    Open<gn::ThemeData>(Sample("ThemeData"), "ThemeData");
    Open<gn::MajorGroupData>(Sample("MajorGroupData"), "MajorGroupData");
    Open<gn::CardGradeBonusData>(Sample("CardGradeBonusData"), "CardGradeBonusData");
    Open<gn::CardSellData>(Sample("CardSellData"), "CardSellData");
    std::string artists = Sample("ArtistData"), groups = Sample("GroupData"), cards = Sample("CardData");
    std::string moreArtists, moreCards;
    // Makes artists 990 to 1002 and cards 20000 to 20012, paired by index: i = 3 gives card 20003
    // of artist 993. Each fragment starts with a comma because it is spliced in behind existing
    // entries.
    for (int i = 0; i < 13; ++i) {
      const int artist = 990 + i;
      moreArtists += ",{\"code\":" + std::to_string(artist) + ",\"group\":99,\"orderIndex\":" + std::to_string(i) + "}";
      moreCards += ",{\"code\":" + std::to_string(20000 + i) + ",\"theme\":11,\"groupID\":99,\"artistID\":" +
                   std::to_string(artist) + "}";
    }
    // The last ']' closes the table's array, so the new entries become its final elements. The
    // sample array must already hold an entry, or the leading comma would break the JSON.
    artists.insert(artists.rfind(']'), moreArtists);
    groups.insert(groups.rfind(']'), ",{\"code\":99,\"equipableSlot\":13}");
    cards.insert(cards.rfind(']'), moreCards);
    Open<gn::ArtistData>(artists, "ArtistData");
    Open<gn::GroupData>(groups, "GroupData");
    Open<gn::CardData>(cards, "CardData");
    benchsample::OpenCardCatalogue();
    gn::UserControl::Open(gn::Player{});
    gn::Client::SetUserObjectID(7);
    // 500 owned cards over the sample cards, a tenth of them equipped.
    std::vector<gn::Card> owned;
    const auto& catalogue = gn::CardControl::List();
    for (int i = 0; i < 500; ++i) {
      gn::Card c;
      c.objectID = 1000 + i;
      // The modulo wraps round the catalogue, so a card may be owned several times under different
      // object ids. An empty catalogue would divide by zero here.
      c.cardID = catalogue[static_cast<size_t>(i) % catalogue.size()]->model->code;
      c.grade = static_cast<gn::CardGrade>(i % 5);
      c.level = 1;
      // Every multiple of 10 is also a multiple of 5, so the 50 equipped cards all have grade
      // value 0.
      c.isEquip = i % 10 == 0;
      owned.push_back(c);
    }
    gn::AccountTables::Cards().Open(owned);
    gn::InventoryControl::Open();  // saves the list once
  }
  // The folder goes last, after the controls and preferences are closed. The error_code overload
  // reports a failed removal without throwing, which in a destructor would end the program.
  ~World() {
    gn::InventoryControl::Close();
    gn::UserControl::Close();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

// Built on the first call and shared by both benchmarks, so either can run alone and repeated
// calls by the library don't rebuild the tables.
World& TheWorld() {
  static World world;
  return world;
}

void InventoryOpen(benchmark::State& state) {
  // Must come before the counter, or the set-up's allocations would be counted on a first run.
  TheWorld();
  engine::test::AllocationCounter counter;
  // World has already opened the inventory, so each pass is a reopening with no Close between.
  for (auto _ : state) gn::InventoryControl::Open();
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
  state.counters["cards"] = gn::InventoryControl::CardMapCount();
}
BENCHMARK(InventoryOpen)->Unit(benchmark::kMillisecond);

void BonusCheckOf13Members(benchmark::State& state) {
  TheWorld();
  // Group 99 is the one added with 13 slots, which the loop below fills exactly.
  auto deck = std::make_shared<gn::InventoryControl::GroupItem>(int16_t{99}, gn::InventoryControl::CardMap{}, nullptr);
  for (int i = 0; i < 13; ++i) {
    gn::Card c;
    c.objectID = 50000 + i;
    // These ids match the cards World added; the highest, 20012, fits in int16_t.
    c.cardID = static_cast<int16_t>(20000 + i);
    c.grade = static_cast<gn::CardGrade>(i % 5);
    c.level = 1;
    deck->EquipCard(std::make_shared<gn::InventoryControl::CardItem>(c));
  }
  deck->BonusCheck(11);  // warm-up
  engine::test::AllocationCounter counter;
  for (auto _ : state) deck->BonusCheck(11);
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(deck->ThemeMemberCountBonusValue);
}
BENCHMARK(BonusCheckOf13Members)->Unit(benchmark::kMicrosecond);

}  // namespace
