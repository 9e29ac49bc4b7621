// A player's change in the music selection over the sample catalogue (its
// songs and their groups): a sort, a filter, a difficulty or a folder.
// Each runs the scene's own handler (display list, slot list, list reload)
// and then one engine frame that lays out and draws the list. The scene is
// the real one on its view template, with neighbours that answer at once.
// Reported: the time of a change with its frame, and heap allocations per
// change (the rebuilt display and slot lists allocate; nothing else should).
// Target (release preset): 2 ms a change.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "bench/sample_tables.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/render_pipeline.h"
#include "engine/scene/resources.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/inventory_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/scene/select_music_view_template.h"
#include "foundation/coroutine_task_manager.h"
#include "play/session/game_control.h"

namespace {
using benchsample::Open;
using benchsample::Sample;
namespace fs = std::filesystem;
using gn::SelectMusicScene;
using SMC = gn::SelectMusicControl;

// Neighbours that answer at once, so the entry chain ends inside a few frames.
gn::SelectMusicNeighbours AtOnce() {
  gn::SelectMusicNeighbours n;
  auto done = [](gn::SelectMusicNeighbours::Done cb) { cb(); };
  n.takeHeadphone = done;
  n.help = [](int32_t, gn::SelectMusicNeighbours::Done cb) { cb(); };
  n.getFavorites = [](gn::SelectMusicNeighbours::Code cb) { cb(1000); };
  n.sendFavorites = [] {};
  n.indicator = [](bool) {};
  n.playSound = [](const std::string&) {};
  n.isTutorialCompleted = [] { return true; };
  n.headphones = [] { return 5; };
  n.openHeadphoneShortage = done;
  n.trackLackHeadphone = [] {};
  n.openStore = [](int32_t) {};
  n.isDownloadable = [] { return false; };
  n.downloadMusic = [](gn::SelectMusicNeighbours::MusicPtr, gn::SelectMusicNeighbours::Progress cb) {
    cb(1, true, false);
  };
  n.loadRanking = [](int16_t, bool, std::function<void(gn::SelectMusicNeighbours::Ranking)> cb) { cb(nullptr); };
  n.playConsumeTicket = done;
  n.fadeOut = [](float, gn::SelectMusicNeighbours::Done cb) { cb(); };
  n.fadeClose = [] {};
  n.openMovie = [](int32_t) {};
  n.closeMovie = [] {};
  n.openDownloadFailed = done;
  n.startServerNotice = [] {};
  n.prepareLists = [] { gn::MusicControl::UpdateDisplayList(); };
  n.text = [](int32_t code) { return std::to_string(code); };
  n.openLocalePopup = [](int32_t, gn::SelectMusicNeighbours::Flag cb) { cb(false); };
  n.giveUpChallenge = [](gn::SelectMusicNeighbours::Flag cb) { cb(false); };
  n.openScene = [](gn::Scene&, gn::SCENE_TYPE, gn::SelectMusicNeighbours::Done) {};
  return n;
}

// The sample catalogue, no owned cards, the music selection open on its list.
struct World {
  fs::path folder = fs::temp_directory_path() / ("gn-bench-select-music-" + std::to_string(getpid()));
  engine::ManualEngine engine{60};
  std::unique_ptr<SelectMusicScene> scene;
  gn::SelectMusicView* view = nullptr;

  World() {
    engine::Folders::SetFolders((folder / "data").string());
    engine::GameObject::Create("Game")->AddComponent<gn::CoroutineTaskManager>();
    gn::TimeControl::SetServerTime(1'800'000'000'000);
    gn::TimeControl::Update();
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    Open<gn::LocaleData>("LocaleData");
    Open<gn::ThemeTypeData>("ThemeTypeData");
    Open<gn::ThemeData>("ThemeData");
    Open<gn::MajorGroupData>("MajorGroupData");
    Open<gn::CardGradeBonusData>("CardGradeBonusData");
    Open<gn::CardSellData>("CardSellData");
    Open<gn::ArtistData>("ArtistData");
    Open<gn::GroupData>("GroupData");
    Open<gn::CardData>("CardData");
    Open<gn::MusicData>("MusicData");
    benchsample::OpenCardCatalogue();
    gn::MusicControl::Open();
    gn::UserControl::Open(gn::Player{});
    gn::Client::SetUserObjectID(7);
    gn::InventoryControl::Open();
    gn::GameControl::RecordTable::Open(nullptr, [](const gn::Record& r) { return r.musicID; }, "Storage");
    gn::GameControl::SetSelectedDifficult(gn::Difficult::NORMAL);
    gn::RegisterSelectMusicTemplates();
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(gn::SelectMusicViewNames::kView));
    made->SetActive(true);
    view = made->GetComponent<gn::SelectMusicView>();
    scene = std::make_unique<SelectMusicScene>(AtOnce());
    scene->Open(nullptr, view);
    for (int i = 0; i < 120 && scene->State() != static_cast<int32_t>(SelectMusicScene::STATE::WaitDone); ++i) Frame();
    if (scene->State() != static_cast<int32_t>(SelectMusicScene::STATE::WaitDone)) {
      std::fprintf(stderr, "the music selection did not reach its list (state %d)\n", scene->State());
      std::abort();
    }
  }
  void Frame() {
    scene->Update();
    engine.RunFrames(1);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

enum Change { kSort = 0, kFilter = 1, kDifficulty = 2, kFolder = 3 };

void BM_SelectMusicChange(benchmark::State& state) {
  World& w = TheWorld();
  const auto change = static_cast<Change>(state.range(0));
  w.scene->OnListingToggle(change != kFolder);
  for (int i = 0; i < 4 * 60; ++i) w.Frame();  // the listing's cover and animation run out
  int64_t step = 0;
  auto apply = [&] {
    ++step;
    switch (change) {
      case kSort:
        w.scene->OnApplySort(static_cast<int32_t>(step % 6), true);
        break;
      case kFilter:
        w.scene->OnApplySort(step % 2 == 0 ? 100 : 101, true);
        break;
      case kDifficulty:
        w.scene->OnDifficult(static_cast<int32_t>(step % 3));
        break;
      case kFolder: {
        // The first folder header, opened and closed in turn.
        const SMC::Rows* rows = SMC::DisplayList();
        const SMC::Slot* first = rows && rows->Count() > 0 ? (*rows)[0].get() : nullptr;
        if (first && first->Foldable()) w.scene->SelectFolder(0, *first, !first->Foldable()->IsOpened);
        break;
      }
    }
    w.Frame();
  };
  for (int i = 0; i < 6; ++i) apply();  // every list and cell made once
  engine::test::AllocationCounter counter;
  int64_t changes = 0;
  for (auto _ : state) {
    apply();
    ++changes;
  }
  state.counters["allocs_per_change"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(changes));
  state.counters["rows"] = SMC::DisplayList() ? static_cast<double>(SMC::DisplayList()->Count()) : 0;
}
BENCHMARK(BM_SelectMusicChange)
    ->ArgName("sort0_filter1_difficulty2_folder3")
    ->Arg(kSort)
    ->Arg(kFilter)
    ->Arg(kDifficulty)
    ->Arg(kFolder)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
