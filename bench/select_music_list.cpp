// A flick over the whole music list on the headless backend: 300 songs in
// the song layout, and in the group layout 30 folder headers with the
// largest folder (60 songs) open and the locked folder last. Each frame moves
// the scroll position a fixed step from the start to the end and back, so
// cells leave the view, are recycled and redrawn from their lent records.
// Every song has its album picture and every folder its emblem, local files
// the loader has put into its memory cache before the flick, as they are once
// the list has been seen; a fifth of the songs are locked and show their
// album on the lock tile. Each step is the engine's whole frame (updates,
// the scroller's recycling and cell refresh, layout, the loader's frame
// step, and the frame's collection on the headless device, which draws
// nothing as no frame is captured). Reported: the time of that frame (goal
// 0.5 ms), heap allocations per frame in steady state, which must be none,
// and the number of cell objects, which must stay fixed.
//
// And SelectMusicControl::Open over a 300-song catalogue in 20 groups, by
// song and by group with the largest folder open, with its allocations.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/inventory_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/views/album_item_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "features/select_music/views/select_music_templates.h"
#include "foundation/coroutine_task_manager.h"
#include "play/session/game_control.h"
#include "bench/picture_world.h"

namespace {

using gn::SelectMusicSlotCellView;
using gn::SelectMusicSlotView;
using Cell = SelectMusicSlotCellView;

using Path = std::shared_ptr<gn::WWWFile::DownloadPath>;

// The pictures' world, with the loader's memory cache at the limits start-up
// gives it.
struct PictureWorld : benchpicture::PictureWorld {
  PictureWorld() {
    gn::WWWFile::SetCapacity(2048);
    gn::WWWFile::SetMemoryCapacity(64 * 1024 * 1024);
  }
  // Loads every picture into the memory cache as a cell's load would, and
  // lets the handles go; false when one did not load.
  bool Preload(const std::vector<Path>& paths) {
    using W = gn::WWWFile;
    std::vector<W::ResultPtr> loads;
    for (const Path& p : paths)
      loads.push_back(W::LoadFrom_Ram_or_File_or_Location(W::TYPE::Texture, p->UnsafeAccess_Url(),
                                                          p->UnsafeAccess_FilePath(), p->UnsafeAccess_Version(),
                                                          p->UnsafeAccess_Locations(), W::OPTION_AUTO_DELETE,
                                                          W::ORDER::Default, nullptr));
    auto done = [&] {
      for (const W::ResultPtr& r : loads)
        if (!r->data()->IsDone) return false;
      return true;
    };
    for (int i = 0; i < 20000 && !done(); ++i) {
      W::Update();
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (const W::ResultPtr& r : loads)
      if (!r->data()->IsDone || !r->data()->IsSucceed) return false;
    loads.clear();
    W::Update();
    return true;
  }
};

// The rows' records, made once: the scene's fill copies them into the
// cells' lent records.
std::vector<Cell::Param> Rows(bool byGroup, const std::vector<Path>& albums, const std::vector<Path>& emblems) {
  std::vector<Cell::Param> rows;
  auto song = [&rows, &albums](int i) {
    Cell::Param p;
    p.type = Cell::TYPE::Music;
    p.itemParams.musicCode = static_cast<int16_t>(i);
    p.itemParams.isLocked = i % 5 == 4;
    p.itemParams.albumPath = albums[static_cast<size_t>(i)];
    p.itemParams.itemParams.albumPath = albums[static_cast<size_t>(i)];
    p.itemParams.itemParams.musicName = "A song with a rather long name " + std::to_string(i);
    p.itemParams.itemParams.groupName = "Its group " + std::to_string(i / 10);
    p.itemParams.itemParams.isCleared = i % 2 == 0;
    p.itemParams.itemParams.starCount = i % 4;
    p.itemParams.playCount = i * 7;
    rows.push_back(std::move(p));
  };
  if (!byGroup) {
    for (int i = 0; i < 300; ++i) song(i);
    return rows;
  }
  for (int g = 0; g < 30; ++g) {
    Cell::Param h;
    h.type = Cell::TYPE::Header;
    h.isOpened = g == 4;
    h.headerParams.emblemPath = emblems[static_cast<size_t>(g)];
    h.headerParams.groupName = "Group number " + std::to_string(g);
    h.headerParams.starCount = std::to_string(g) + " / 30";
    h.headerParams.playListHeader = "SONGS";
    h.headerParams.playListCount = 10;
    rows.push_back(std::move(h));
    if (g == 4)
      for (int i = 0; i < 60; ++i) song(i);
  }
  Cell::Param locked;
  locked.type = Cell::TYPE::Header;
  locked.headerParams.groupName = "LOCKED";
  rows.push_back(std::move(locked));
  return rows;
}

// Album tiles on screen that show their picture.
int ShownAlbums() {
  int shown = 0;
  for (gn::AlbumItemView* tile : engine::Object::FindObjectsOfType<gn::AlbumItemView>(false))
    if (tile->album && tile->album->enabled() && tile->album->texture()) ++shown;
  return shown;
}

void BM_SelectMusicListFlick(benchmark::State& state) {
  using namespace engine;
  PictureWorld world;
  Screen::SetSize(1136, 640);
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(1136, 640));
  std::vector<Path> albums, emblems;
  for (int i = 0; i < 300; ++i) albums.push_back(world.Picture("album" + std::to_string(i) + ".png", 64, 64));
  for (int g = 0; g < 30; ++g) emblems.push_back(world.Picture("emblem" + std::to_string(g) + ".png", 48, 48));
  std::vector<Path> all = albums;
  all.insert(all.end(), emblems.begin(), emblems.end());
  if (!world.Preload(all)) {
    state.SkipWithError("the pictures did not load");
    return;
  }
  gn::RegisterSelectMusicListTemplates();
  GameObject* root = GameObject::Create("Canvas");
  ui::MakeCanvasRoot(*root);
  SelectMusicSlotView* list = gn::MakeSelectMusicSlotView(*root, ui::Place::Center({1136, 340}));
  const std::vector<Cell::Param> rows = Rows(state.range(0) == 1, albums, emblems);
  list->SetSlot(
      static_cast<int32_t>(rows.size()),
      [&rows](Cell& cell, int32_t i) -> Cell::Param* {
        if (i < 0 || static_cast<size_t>(i) >= rows.size()) return nullptr;
        Cell::Param& p = cell.GetParam();
        p = rows[static_cast<size_t>(i)];
        return &p;
      },
      SelectMusicSlotView::EVENT::Slot);
  world.engine->RunFrames(2);
  RecyclingScrollList* scroller = list->Scroller();
  const float end = scroller->ScrollSize();
  const float step = 120;  // a fast flick: more than half a cell a frame
  float position = 0;
  float direction = 1;
  auto stepList = [&] {
    position += direction * step;
    if (position >= end || position <= 0) {
      position = position >= end ? end : 0;
      direction = -direction;
    }
    scroller->SetScrollPosition(position);
    gn::WWWFile::Update();
    world.engine->RunFrames(1);
  };
  // One round trip first, so every cell and record has been made and filled.
  for (int i = 0; i < 2 * static_cast<int>(end / step) + 4; ++i) stepList();
  const size_t cellsBefore = Object::FindObjectsOfType<Cell>(true).size();
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    stepList();
    ++frames;
  }
  const double frameUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count() /
                         static_cast<double>(frames);
  const int64_t allocations = counter.Count();
  const size_t cellsAfter = Object::FindObjectsOfType<Cell>(true).size();
  // Where the flick stopped may show headers only: the pictures are counted
  // at the first song.
  size_t firstSong = 0;
  while (firstSong < rows.size() && rows[firstSong].type != Cell::TYPE::Music) ++firstSong;
  list->JumpToDataIndex(static_cast<int32_t>(firstSong), false);
  scroller->LateUpdate();
  const int albumsShown = ShownAlbums();
  state.counters["frame_us"] = frameUs;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["cells"] = static_cast<double>(cellsBefore);
  state.counters["cells_grew"] = static_cast<double>(cellsAfter - cellsBefore);
  state.counters["rows"] = static_cast<double>(rows.size());
  state.counters["albums_shown"] = albumsShown;
  RenderPipeline::Reset();
  if (allocations != 0) state.SkipWithError("the steady flick allocated");
  if (cellsAfter != cellsBefore) state.SkipWithError("the number of cells changed");
  if (albumsShown == 0) state.SkipWithError("no album picture is shown");
}
BENCHMARK(BM_SelectMusicListFlick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- the slot list's Open

template <class V>
void OpenTable(const std::string& json, const char* name) {
  gn::TableType<gn::AssetKey<V>, V> type(name, [](const V& v) { return gn::AssetCode(v); });
  if (!gn::AssetControl::OpenStorage(json, type)) {
    std::fprintf(stderr, "the table %s did not open\n", name);
    std::abort();
  }
}

constexpr int kSongs = 300, kGroups = 20, kNormal = 1;

// 300 songs in 20 groups, one group holding 60 of them; two songs in three
// cleared at NORMAL with stars by the code.
struct CatalogueWorld {
  engine::devtest::TempFolder folder;
  CatalogueWorld() {
    engine::Folders::SetFolders(folder.File("data"));
    gn::TimeControl::SetServerTime(1'800'000'000'000);
    gn::TimeControl::Update();
    gn::UserControl::Open(gn::Player{});
    gn::Client::SetUserObjectID(7);
    std::string groups, artists, songs;
    for (int g = 1; g <= kGroups; ++g) {
      groups += std::string(g > 1 ? "," : "") + R"({"code":)" + std::to_string(g) +
                R"(,"equipableSlot":1,"orderIndex":)" + std::to_string(g) + "}";
      artists += std::string(g > 1 ? "," : "") + R"({"code":)" + std::to_string(100 * g) + R"(,"group":)" +
                 std::to_string(g) + "}";
    }
    for (int i = 1; i <= kSongs; ++i)
      songs += std::string(i > 1 ? "," : "") + R"({"code":)" + std::to_string(i) + R"(,"groupData":)" +
               std::to_string(i <= 60 ? 1 : 2 + i % (kGroups - 1)) + R"(,"orderIndex":)" + std::to_string(i) +
               R"(,"image":"http://cdn.test/album)" + std::to_string(i) + R"(.png?1","isLocked":true})";
    OpenTable<gn::LocaleData>(R"([{"code":0,"enUS":""}])", "LocaleData");
    OpenTable<gn::ThemeTypeData>("[]", "ThemeTypeData");
    OpenTable<gn::ThemeData>("[]", "ThemeData");
    OpenTable<gn::MajorGroupData>("[]", "MajorGroupData");
    OpenTable<gn::ArtistData>("[" + artists + "]", "ArtistData");
    OpenTable<gn::GroupData>("[" + groups + "]", "GroupData");
    OpenTable<gn::CardData>("[]", "CardData");
    OpenTable<gn::MusicData>("[" + songs + "]", "MusicData");
    gn::ThemeTypeControl::Open();
    gn::ThemeControl::Open();
    gn::ArtistControl::Open();
    gn::MajorGroupControl::Open();
    gn::GroupControl::Open();
    gn::CardIntensifyControl::Open();
    gn::CardControl::Open();
    gn::MusicControl::Open();
    gn::GameControl::RecordTable::Open(nullptr, [](const gn::Record& r) { return r.musicID; }, "Storage");
    for (int i = 1; i <= kSongs; ++i) {
      if (i % 3 == 0) continue;
      auto r = std::make_shared<gn::Record>();
      r->musicID = static_cast<int16_t>(i);
      r->normalScoreGrade = static_cast<gn::ScoreGrade>(3 + i % 3);
      gn::GameControl::RecordTable::Add(r->musicID, r);
    }
    gn::GameControl::SetSelectedDifficult(static_cast<gn::Difficult>(kNormal));
    gn::InventoryControl::Open();
  }
  ~CatalogueWorld() {
    gn::SelectMusicControl::Close();
    gn::InventoryControl::Close();
    gn::GameControl::RecordTable::Close();
    gn::MusicControl::Close();
    gn::UserControl::Close();
    engine::Preferences::Close();
    gn::TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
  }
};

CatalogueWorld& TheCatalogue() {
  static CatalogueWorld world;
  return world;
}

void BM_SelectMusicControlOpen(benchmark::State& state) {
  using SMC = gn::SelectMusicControl;
  TheCatalogue();
  const bool byGroup = state.range(0) == 1;
  const int32_t largest[] = {SMC::GroupCodeToFolderTag(1)};
  const SMC::OPTION option = byGroup ? SMC::OPTION::Group : SMC::OPTION::Music;
  SMC::Open(option, kNormal, std::span<const int32_t>(largest));
  engine::test::AllocationCounter counter;
  for (auto _ : state) SMC::Open(option, kNormal, std::span<const int32_t>(largest));
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
  state.counters["rows"] = SMC::DisplayList() ? SMC::DisplayList()->Count() : 0;
}
BENCHMARK(BM_SelectMusicControlOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
