// A flick over the whole music list on the headless backend: 300 songs in
// the song layout, and in the group layout 30 folder headers with the
// largest folder (60 songs) open and the locked folder last. Each frame moves
// the scroll position a fixed step from the start to the end and back, so
// cells leave the view, are recycled and redrawn from their lent records.
// Reported: the time of a frame's list work (scroller, recycling, cell
// refresh, layout; the draw pass is left out), heap allocations per frame in
// steady state, and the number of cell objects, which must stay fixed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/allocation_counter_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "features/select_music/views/select_music_templates.h"

namespace {

using gn::SelectMusicSlotCellView;
using gn::SelectMusicSlotView;
using Cell = SelectMusicSlotCellView;

// The rows' records, made once: the scene's fill copies them into the
// cells' lent records.
std::vector<Cell::Param> Rows(bool byGroup) {
  std::vector<Cell::Param> rows;
  auto song = [&rows](int i) {
    Cell::Param p;
    p.type = Cell::TYPE::Music;
    p.itemParams.musicCode = static_cast<int16_t>(i);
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

void BM_SelectMusicListFlick(benchmark::State& state) {
  using namespace engine;
  ManualEngine engine(60);
  Screen::SetSize(1136, 640);
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(1136, 640));
  gn::RegisterSelectMusicListTemplates();
  GameObject* root = GameObject::Create("Canvas");
  ui::MakeCanvasRoot(*root);
  SelectMusicSlotView* list = gn::MakeSelectMusicSlotView(*root, ui::Place::Center({1136, 340}));
  const std::vector<Cell::Param> rows = Rows(state.range(0) == 1);
  list->SetSlot(
      static_cast<int32_t>(rows.size()),
      [&rows](Cell& cell, int32_t i) -> Cell::Param* {
        if (i < 0 || static_cast<size_t>(i) >= rows.size()) return nullptr;
        Cell::Param& p = cell.GetParam();
        p = rows[static_cast<size_t>(i)];
        return &p;
      },
      SelectMusicSlotView::EVENT::Slot);
  engine.RunFrames(2);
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
    scroller->LateUpdate();
  };
  // One round trip first, so every cell and record has been made and filled.
  for (int i = 0; i < 2 * static_cast<int>(end / step) + 4; ++i) stepList();
  const size_t cellsBefore = Object::FindObjectsOfType<Cell>(true).size();
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    stepList();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(frames));
  state.counters["cells"] = static_cast<double>(cellsBefore);
  state.counters["cells_grew"] = static_cast<double>(Object::FindObjectsOfType<Cell>(true).size() - cellsBefore);
  state.counters["rows"] = static_cast<double>(rows.size());
  RenderPipeline::Reset();
}
BENCHMARK(BM_SelectMusicListFlick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
