// One frame of a canvas screen through the engine and the software backend:
// 200 images (simple, sliced, filled), 60 texts and a recycling list of 100
// rows under a scroll area, laid out by a vertical group. Nothing changes
// between frames, so a steady frame must allocate nothing and rebuild no
// geometry; both are reported per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/font.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

class Row : public ComponentOf<Row, RecyclingCellView> {};

class Rows : public ComponentOf<Rows>, public RecyclingListDataSource {
 public:
  int GetNumberOfCells(RecyclingScrollList&) override { return 100; }
  float GetCellViewSize(RecyclingScrollList&, int) override { return 60; }
  RecyclingCellView* GetCellView(RecyclingScrollList& list, int, int) override { return list.GetCellView(templ); }
  Row* templ = nullptr;
};

GameObject* MakeRect(GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create("Rect", parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return go;
}

void BuildScreen() {
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1136, 640});
  scaler->SetScreenMatchMode(ScreenMatchMode::Expand);

  std::vector<Color32> px(16 * 16, Color32(200, 180, 90));
  auto tex = std::make_shared<Texture>(16, 16, px);
  auto sprite = Sprite::Create(tex, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100, Vector4(4, 4, 4, 4));
  for (int i = 0; i < 200; ++i) {
    auto* img = MakeRect(canvasGo, {static_cast<float>(i % 20) * 50 - 500, static_cast<float>(i / 20) * 50 - 250},
                         {44, 44})->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(i % 3 == 0 ? ImageType::Simple : i % 3 == 1 ? ImageType::Sliced : ImageType::Filled);
    img->SetFillAmount(0.6f);
  }
  GameObject* column = MakeRect(canvasGo, {-300, 0}, {400, 600});
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->spacing = 4;
  for (int i = 0; i < 60; ++i) {
    auto* text = MakeRect(column, {0, 0}, {400, 9})->AddComponent<Text>();
    text->SetFontSize(16);
    text->SetText("Row " + std::to_string(i) + " 행 行");
  }
  GameObject* view = MakeRect(canvasGo, {300, 0}, {300, 500});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetHorizontal(false);
  GameObject* content = MakeRect(view, {0, 0}, {300, 500});
  scroll->SetContent(dynamic_cast<RectTransform*>(content->transform()));
  auto* list = view->AddComponent<RecyclingScrollList>();
  GameObject* templ = MakeRect(canvasGo, {0, 0}, {10, 10});
  templ->AddComponent<Image>();
  auto* label = MakeRect(templ, {0, 0}, {280, 50})->AddComponent<Text>();
  label->SetText("A row");
  auto* rows = GameObject::Create("Rows")->AddComponent<Rows>();
  rows->templ = templ->AddComponent<Row>();
  templ->SetActive(false);
  list->SetDataSource(rows);
  list->ReloadData();
}

void BM_CanvasFrame(benchmark::State& state) {
  ManualEngine engine(60);
  Screen::SetSize(1136, 640);
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(1136, 640));
  BuildScreen();
  engine.RunFrames(5);
  engine::test::AllocationCounter counter;
  const int64_t glyphsBefore = FontLibrary::RasterizedGlyphCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrames(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(frames));
  state.counters["glyphs_rasterised_per_frame"] = benchmark::Counter(
      static_cast<double>(FontLibrary::RasterizedGlyphCount() - glyphsBefore) / static_cast<double>(frames));
  state.counters["draw_calls"] = RenderPipeline::device()->stats().drawCalls;
  RenderPipeline::Reset();
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

// A static canvas screen of `count` images (a grid of small sliced images in
// rows under a vertical group, every tenth with a text beside it), through
// the engine's whole frame with the headless device not capturing. Nothing
// changes, so a frame should cost the same per image at any count; reported
// per image beside the frame, with the allocations per frame. A static
// screen is neither laid out nor walked again.
Image* BuildStaticScreen(int count) {
  Image* first = nullptr;
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1136, 640});
  scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
  std::vector<Color32> px(16 * 16, Color32(90, 180, 200));
  auto sprite = Sprite::Create(std::make_shared<Texture>(16, 16, px), Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100,
                               Vector4(4, 4, 4, 4));
  GameObject* column = MakeRect(canvasGo, {0, 0}, {1100, 600});
  column->AddComponent<VerticalLayoutGroup>();
  constexpr int kPerRow = 40;
  for (int row = 0; row * kPerRow < count; ++row) {
    GameObject* line = MakeRect(column, {0, 0}, {1100, 4});
    for (int i = row * kPerRow; i < std::min(count, (row + 1) * kPerRow); ++i) {
      auto* img = MakeRect(line, {static_cast<float>(i % kPerRow) * 27 - 540, 0}, {24, 4})->AddComponent<Image>();
      img->SetSprite(sprite);
      img->SetType(ImageType::Sliced);
      if (!first) first = img;
      if (i % 10 == 0) {
        auto* text = MakeRect(img->gameObject(), {0, 0}, {24, 4})->AddComponent<Text>();
        text->SetFontSize(10);
        text->SetText(std::to_string(i));
      }
    }
  }
  return first;
}

// `changing`: one image changes its colour every frame, so every frame lays
// the canvas out and walks it again (what an animated screen costs).
void RunCanvasOfImages(benchmark::State& state, bool changing) {
  const int count = static_cast<int>(state.range(0));
  ManualEngine engine(60);
  Screen::SetSize(1136, 640);
  RenderPipeline::SetDevice(RenderDevice::CreateHeadless(1136, 640));
  Image* first = BuildStaticScreen(count);
  engine.RunFrames(5);
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (changing) first->SetColor(frames % 2 ? Color::white() : Color(1, 0.9f, 0.9f, 1));
    engine.RunFrames(1);
    ++frames;
  }
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(frames);
  // Read before the counters below, whose own entries allocate.
  const int64_t allocations = counter.Count();
  state.counters["images"] = count;
  state.counters["us_per_image"] = us / count;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  if (allocations != 0) state.SkipWithError("a frame of the screen allocated");
  RenderPipeline::Reset();
}

void BM_StaticCanvas(benchmark::State& state) { RunCanvasOfImages(state, false); }
void BM_ChangingCanvas(benchmark::State& state) { RunCanvasOfImages(state, true); }
BENCHMARK(BM_StaticCanvas)->Arg(800)->Arg(6400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangingCanvas)->Arg(800)->Arg(6400)->Unit(benchmark::kMicrosecond);

}  // namespace
