// The inventory's card list dragged back and forth over its whole length on
// the headless backend: the inventory scene over 500 owned cards of the
// sample catalogue (some locked, some equipped, material cards among them),
// with every card's small picture a local file the loader has put into its
// memory cache before the run, as they are once the list has been seen.
// Each frame a finger injected through the engine's input layer draws the
// list on (strokes of 12 frames, the direction turned at either end); the
// frame is the scene's update and the engine's frame without the draw
// (input, the scroll area, the list's recycling and the cells' refresh).
// Reported per run: the time of that frame work (target, release preset:
// 0.5 ms), heap allocations per frame after a first round trip (must be
// none), the draw pass apart, and the list's length and cells.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/time_control.h"
#include "bench/sample_tables.h"
#include "client/client.h"
#include "client/command/account_tables.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/net/web_request.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inven_card_view.h"
#include "features/card/inventory_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_templates.h"
#include "features/card/inventory_view.h"
#include "features/settings/help/help_assist.h"
#include "foundation/coroutine_task_manager.h"

namespace {

using benchsample::Open;
using benchsample::Sample;
using W = gn::WWWFile;

struct InventoryWorld {
  engine::devtest::TempFolder folder;
  std::unique_ptr<engine::ManualEngine> engine;
  engine::Engine::HookId poll = 0, update = 0;
  std::unique_ptr<gn::InventoryScene> scene;
  gn::InventoryView* view = nullptr;

  InventoryWorld() {
    engine::Folders::SetFolders(folder.File("data"));
    engine = std::make_unique<engine::ManualEngine>(60);
    engine::GameObject::Create("Entry")->AddComponent<gn::CoroutineTaskManager>();
    poll = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    update = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { W::Update(); });
    W::SetCapacity(2048);
    W::SetMemoryCapacity(64 * 1024 * 1024);
    gn::TimeControl::SetServerTime(1'800'000'000'000);
    gn::TimeControl::Update();
    gn::UserControl::Open(gn::Player{});
    gn::Client::SetUserObjectID(7);
    Open<gn::LocaleData>("LocaleData");
    Open<gn::GameConfigData>("GameConfigData");
    Open<gn::ThemeTypeData>("ThemeTypeData");
    Open<gn::ThemeData>("ThemeData");
    Open<gn::ArtistData>("ArtistData");
    Open<gn::MajorGroupData>("MajorGroupData");
    Open<gn::GroupData>("GroupData");
    Open<gn::CardData>("CardData");
    Open<gn::CardGradeBonusData>("CardGradeBonusData");
    Open<gn::CardSellData>("CardSellData");
    Open<gn::CardBalanceData>("CardBalanceData");
    Open<gn::CardIntensifyData>("CardIntensifyData");
    gn::ThemeTypeControl::Open();
    gn::ThemeControl::Open();
    gn::ArtistControl::Open();
    gn::MajorGroupControl::Open();
    gn::GroupControl::Open();
    gn::CardIntensifyControl::Open();
    gn::CardControl::Open();
    gn::InventoryControl::ApplyConfig();
    // 500 owned cards over the sample cards: every grade, a tenth equipped,
    // a seventh locked, the sample's material cards among them.
    std::vector<gn::Card> owned;
    const auto& catalogue = gn::CardControl::List();
    for (int i = 0; i < 500; ++i) {
      gn::Card c;
      c.objectID = 1000 + i;
      c.cardID = catalogue[static_cast<size_t>(i) % catalogue.size()]->model->code;
      c.grade = static_cast<gn::CardGrade>(i % 5);
      c.level = static_cast<int16_t>(1 + i % 9);
      c.isEquip = i % 10 == 0;
      c.isLock = i % 7 == 3;
      owned.push_back(c);
    }
    gn::AccountTables::Cards().Open(owned);
    gn::InventoryControl::Open();
    gn::HelpAssist::SetCompleted(gn::HelpControl::STATE::Card, true);
  }
  ~InventoryWorld() {
    if (scene) scene->Close();
    scene.reset();
    gn::InventoryControl::Close();
    gn::UserControl::Close();
    W::Terminate();
    engine::Engine::RemoveFrameHook(poll);
    engine::Engine::RemoveFrameHook(update);
    engine.reset();
    engine::Preferences::Close();
    gn::TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
  }
  InventoryWorld(const InventoryWorld&) = delete;
  InventoryWorld& operator=(const InventoryWorld&) = delete;

  // Every catalogue card's small picture written as a local file under its
  // own path and version, then loaded into the memory cache as a cell's
  // load would; false when one did not load.
  bool CachePictures() {
    std::vector<W::ResultPtr> loads;
    std::set<std::string> written;
    for (const auto& card : gn::CardControl::List()) {
      const auto& path = card->SmallImagePath();
      if (!path || !path->UnsafeAccess_FilePath() || !written.insert(*path->UnsafeAccess_FilePath()).second) continue;
      const std::string& file = *path->UnsafeAccess_FilePath();
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      const std::vector<uint8_t> png = engine::Texture(92, 130).EncodeToPNG();
      engine::devtest::WriteFile(file, std::string(png.begin(), png.end()));
      engine::devtest::WriteFile(file + ".ver", path->UnsafeAccess_Version().value_or(""));
      loads.push_back(W::LoadFrom_Ram_or_File_or_Location(W::TYPE::Texture, path->UnsafeAccess_Url(),
                                                          path->UnsafeAccess_FilePath(), path->UnsafeAccess_Version(),
                                                          path->UnsafeAccess_Locations(), W::OPTION_AUTO_DELETE,
                                                          W::ORDER::Default, nullptr));
    }
    auto done = [&] {
      for (const W::ResultPtr& r : loads)
        if (!r->data()->IsDone) return false;
      return true;
    };
    for (int i = 0; i < 20000 && !done(); ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bool ok = !loads.empty();
    for (const W::ResultPtr& r : loads) ok = ok && r->data()->IsDone && r->data()->IsSucceed;
    loads.clear();
    W::Update();
    return ok;
  }

  // The scene opened on its screen, run until it reaches its default state.
  bool OpenScene() {
    gn::RegisterCardWidgetTemplates();
    gn::BuildInventorySceneRoot();
    view = engine::Object::FindObjectOfType<gn::InventoryView>();
    if (!view) return false;
    scene = std::make_unique<gn::InventoryScene>();
    scene->Open(nullptr, view);
    for (int i = 0; i < 20000 && scene->CurrentState() != gn::InventoryScene::STATE::Default; ++i) {
      scene->Update();
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return scene->CurrentState() == gn::InventoryScene::STATE::Default;
  }
};

// The finger's strokes over the card list: 12 frames of 30 units each from
// the list's centre, then a release, the direction turned once the list
// stands at either end.
class Finger {
 public:
  Finger(engine::Vector2 centre, engine::RecyclingScrollList& list) : centre_(centre), list_(list) {}
  void Step() {
    using engine::Input;
    if (frame_ == 0) {
      const float at = list_.ScrollPosition();
      if (at >= list_.ScrollSize() - 1) up_ = false;
      if (at <= 1) up_ = true;
      Input::InjectTouchDown(5, centre_);
    } else if (frame_ <= 12) {
      Input::InjectTouchMove(5, {centre_.x, centre_.y + (up_ ? 30.f : -30.f) * static_cast<float>(frame_)});
    } else {
      Input::InjectTouchUp(5, {centre_.x, centre_.y + (up_ ? 360.f : -360.f)});
    }
    frame_ = frame_ == 13 ? 0 : frame_ + 1;
  }

 private:
  engine::Vector2 centre_;
  engine::RecyclingScrollList& list_;
  int frame_ = 0;
  bool up_ = true;
};

void BM_InventoryCardListDrag(benchmark::State& state) {
  using namespace engine;
  const bool draw = state.range(0) == 1;
  Screen::SetSize(1136, 640);
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(1136, 640));
  {
    InventoryWorld world;
    if (!world.CachePictures()) {
      state.SkipWithError("the pictures did not load");
    } else if (!world.OpenScene()) {
      state.SkipWithError("the inventory did not reach its default state");
    } else {
      RecyclingScrollList* list = world.view->CardView()->Scroller();
      const auto centre = InputScript::ScreenCentre(*list->gameObject());
      Finger finger(centre.value_or(Vector2{800, 300}), *list);
      auto frame = [&] {
        finger.Step();
        world.scene->Update();
        Engine::RunFrame();
        if (draw) RenderPipeline::RenderFrame(Time::frameCount());
      };
      // Round trips first, so every cell has been made and drawn once.
      float reached = 0;
      for (int i = 0; i < 40000 && reached < list->ScrollSize() - 1; ++i) {
        frame();
        reached = std::max(reached, list->ScrollPosition());
      }
      for (int i = 0; i < 40000 && list->ScrollPosition() > 1; ++i) frame();
      const size_t cells = Object::FindObjectsOfType<gn::InvenCardCellView>(true).size();
      engine::test::AllocationCounter counter;
      int64_t frames = 0;
      for (auto _ : state) {
        frame();
        ++frames;
      }
      const int64_t allocations = counter.Count();
      state.counters["allocs_per_frame"] =
          benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
      state.counters["cards"] = static_cast<double>(world.scene->DisplayCardList().size());
      state.counters["scroll_size"] = list->ScrollSize();
      state.counters["cells"] = static_cast<double>(cells);
      if (list->ScrollSize() <= 0) state.SkipWithError("the card list does not scroll");
      if (!draw && allocations != 0) state.SkipWithError("the steady drag allocated");
    }
  }
  RenderPipeline::Reset();
  Screen::Reset();
}
// Arg 0: the frame work; arg 1: the same frames with the draw pass.
BENCHMARK(BM_InventoryCardListDrag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
