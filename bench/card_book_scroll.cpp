// The card book's all-cards popup scrolled back and forth over its whole
// length on the headless backend: 20 groups of 4 themes and 7 members (28
// slots a row), half of the cards collected, each row filled by the card
// book scene's own row builder as the popup's list recycles its rows.
// Reported: the time of a frame's list work (the scroll step, the recycling,
// the rows' refresh and their slots; the draw pass is left out), heap
// allocations per frame after a first round trip, and the rows and cells.
// Target (release preset): at most 1 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "bench/sample_tables.h"
#include "client/client.h"
#include "client/command/account_tables.h"
#include "client/model/card_records.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/www_file.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/player/user_control.h"
#include "features/card/card_intensify_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_book_popups.h"
#include "features/card_book/card_book_scene.h"
#include "features/card_book/card_book_templates.h"
#include "foundation/coroutine_task_manager.h"

namespace {

using benchsample::Open;

constexpr int kGroups = 20, kThemes = 4, kMembers = 7;

// The catalogue of 20 groups (codes 1 to 20), their members coded
// group x 10 + slot, four themes, and a card per group, theme and member
// coded group x 100 + theme x 10 + slot.
struct BookWorld {
  engine::devtest::TempFolder folder;
  std::unique_ptr<engine::ManualEngine> engine;
  engine::Engine::HookId poll = 0, update = 0;
  BookWorld() {
    engine::Folders::SetFolders(folder.File("data"));
    engine = std::make_unique<engine::ManualEngine>(60);
    engine::GameObject::Create("Entry")->AddComponent<gn::CoroutineTaskManager>();
    poll = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    update = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { gn::WWWFile::Update(); });
    gn::TimeControl::SetServerTime(1'800'000'000'000);
    gn::TimeControl::Update();
    gn::UserControl::Open(gn::Player{});
    gn::Client::SetUserObjectID(7);
    std::string groups, artists, themes, cards;
    auto add = [](std::string& list, const std::string& row) { list += (list.empty() ? "" : ",") + row; };
    for (int t = 1; t <= kThemes; ++t)
      add(themes, "{\"code\":" + std::to_string(t) + ",\"orderIndex\":" + std::to_string(t) + "}");
    for (int g = 1; g <= kGroups; ++g) {
      add(groups, "{\"code\":" + std::to_string(g) + ",\"equipableSlot\":" + std::to_string(kMembers) +
                      ",\"orderIndex\":" + std::to_string(g) + ",\"secondOrderIndex\":" + std::to_string(g) + "}");
      for (int m = 0; m < kMembers; ++m) {
        add(artists, "{\"code\":" + std::to_string(g * 10 + m) + ",\"group\":" + std::to_string(g) +
                         ",\"orderIndex\":" + std::to_string(m) + "}");
        for (int t = 1; t <= kThemes; ++t)
          add(cards, "{\"code\":" + std::to_string(g * 100 + t * 10 + m) + ",\"theme\":" + std::to_string(t) +
                         ",\"groupID\":" + std::to_string(g) + ",\"artistID\":" + std::to_string(g * 10 + m) + "}");
      }
    }
    Open<gn::LocaleData>(R"([{"code":0,"enUS":""},{"code":180802001,"enUS":"{0} / {1}"}])", "LocaleData");
    Open<gn::ThemeTypeData>("[]", "ThemeTypeData");
    Open<gn::ThemeData>("[" + themes + "]", "ThemeData");
    Open<gn::MajorGroupData>("[]", "MajorGroupData");
    Open<gn::ArtistData>("[" + artists + "]", "ArtistData");
    Open<gn::GroupData>("[" + groups + "]", "GroupData");
    Open<gn::CardData>("[" + cards + "]", "CardData");
    Open<gn::CardGradeBonusData>(R"([{"code":0,"cardBookValue":1},{"code":1,"cardBookValue":2}])",
                                 "CardGradeBonusData");
    benchsample::OpenCardCatalogue();
    gn::CardIntensifyControl::Open();
    gn::AccountTables::Cards().Open({});
    gn::InventoryControl::Open();
    // Every other card collected, at C or B.
    std::vector<gn::CardBookInfo> collected;
    for (int g = 1; g <= kGroups; ++g)
      for (int t = 1; t <= kThemes; ++t)
        for (int m = 0; m < kMembers; m += 2)
          collected.push_back({static_cast<int16_t>(g * 100 + t * 10 + m), static_cast<gn::CardGrade>(m % 4 == 0),
                               1'700'000'000'000});
    auto info = std::make_shared<gn::CardBookControl::Info>(true, collected);
    info->Sort();
    gn::CardBookControl::Open(info);
    gn::CardBookControl::SetSharedInfo(info);
  }
  ~BookWorld() {
    gn::Popup::Purge();
    gn::CardBookControl::Close();
    gn::InventoryControl::Close();
    gn::UserControl::Close();
    gn::WWWFile::Terminate();
    engine::Engine::RemoveFrameHook(poll);
    engine::Engine::RemoveFrameHook(update);
    engine.reset();
    engine::Preferences::Close();
    gn::TimeControl::Reset();
    engine::Folders::UseDefaultFolders();
  }
  BookWorld(const BookWorld&) = delete;
  BookWorld& operator=(const BookWorld&) = delete;
};

void BM_CardBookAllCardsScroll(benchmark::State& state) {
  using namespace engine;
  BookWorld world;
  Screen::SetSize(1136, 640);
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(1136, 640));
  gn::RegisterPopupTemplates();
  gn::CreatePersistentUI();
  gn::RegisterCardBookTemplates();
  // The scene's row builder over the shared book (the scene itself is not
  // opened: the popup is opened here as its all-cards button opens it).
  gn::CardBookScene scene;
  auto p = std::make_shared<gn::CardBookAllPopup::Params>();
  for (const auto& group : gn::CardBookControl::SharedInfo()->GroupList) p->cardCountByGroupList.push_back(group.MaxCount());
  p->allCount = static_cast<int32_t>(p->cardCountByGroupList.size());
  p->eventCallback = [&scene](gn::CardBookAllCellView* cell, int32_t index) {
    return scene.GetAllCellViewParam(cell, index);
  };
  gn::ViewControl::OpenPopup(gn::CardBookAllPopup::kName, p);
  world.engine->RunFrames(30);
  gn::CardBookAllPopup* popup = Object::FindObjectOfType<gn::CardBookAllPopup>();
  if (!popup || !popup->list) {
    state.SkipWithError("the all-cards popup did not open");
    return;
  }
  RecyclingScrollList* list = popup->list.get();
  const float end = list->ScrollSize();
  const float step = 90;  // a quick drag: a third of a row a frame
  float position = 0, direction = 1;
  auto stepList = [&] {
    position += direction * step;
    if (position >= end || position <= 0) {
      position = position >= end ? end : 0;
      direction = -direction;
    }
    list->SetScrollPosition(position);
    list->LateUpdate();
    gn::WWWFile::Update();
  };
  for (int i = 0; i < 2 * static_cast<int>(end / step) + 4; ++i) stepList();
  const size_t cells = Object::FindObjectsOfType<gn::CardBookAllCellView>(true).size();
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    stepList();
    ++frames;
  }
  const int64_t allocations = counter.Count();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["rows"] = p->allCount;
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["scroll_size"] = end;
  gn::Popup::Purge();
  RenderPipeline::Reset();
  Screen::Reset();
  if (end <= 0) state.SkipWithError("the list does not scroll");
}
BENCHMARK(BM_CardBookAllCardsScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
