// A dense play screen through the sprite kit: every frame one sorter is fed
// 2,000 items from two batch sprites (1,500 notes and 500 long-note strips of
// three quads), optionally ordered by key, and its panel writes them into one
// mesh drawn by the software backend. Reports the per-frame cost, the
// allocations per steady frame and the draw calls.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/test_support.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_root.h"
#include "app/sprite_ui/sprites/ui_batch_sprite.h"
#include "app/sprite_ui/sprites/ui_batch_sprite_sorter.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"

namespace {

using namespace gn;
using engine::Rect;
using Pivot = UIWidget::Pivot;

// Each note is one quad and each strip three, so a frame holds 2,000 items but 1,500 + 500 * 3 =
// 3,000 quads.
constexpr int kNotes = 1500;
constexpr int kStrips = 500;

// Raw pointers into the scene that BuildField creates. They are filled once and then used by
// DrawFrame and the benchmarks for the whole run.
struct Field {
  UIPanel* panel = nullptr;
  UIBatchSpriteSorter* sorter = nullptr;
  UIBatchSprite* notes = nullptr;
  UIBatchPolySprite* strips = nullptr;
};

UIAtlas* MakeAtlas() {
  auto tex = std::make_shared<engine::Texture>(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, engine::Color32(static_cast<uint8_t>(x * 4), 120, 200, 255));
  tex->Apply();
  auto mat = std::make_shared<engine::Material>("Unlit/Transparent Colored");
  mat->SetMainTexture(tex);
  UIAtlas* atlas = engine::GameObject::Create("Atlas")->AddComponent<UIAtlas>();
  atlas->SetSpriteMaterial(mat);
  const char* names[] = {"note_a", "note_b", "strip_a", "strip_b", "strip_c"};
  for (int i = 0; i < 5; ++i) {
    UIAtlas::Sprite s;
    s.name = names[i];
    // Five sprites of width 12 lie side by side. The last spans x 48 to 60, which stays inside the
    // 64-pixel texture.
    s.outer = s.inner = Rect(static_cast<float>(i) * 12, 0, 12, 32);
    atlas->AddSprite(s);
  }
  return atlas;
}

// Builds the scene for one run. The sorter sits under the panel, while the two batch sprites have
// no parent and reach the screen only through the list that DrawFrame hands them.
Field BuildField(bool sorting) {
  engine::GameObject* rootGo = engine::GameObject::Create("UI Root");
  UIRoot* root = rootGo->AddComponent<UIRoot>();
  root->minimumHeight = 2;
  root->maximumHeight = 4096;
  engine::GameObject* camGo = engine::GameObject::Create("Camera", rootGo->transform());
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(1);
  cam->SetNearClipPlane(-2);
  cam->SetFarClipPlane(2);
  camGo->AddComponent<UICamera>();
  Field f;
  f.panel = engine::GameObject::Create("Panel", rootGo->transform())->AddComponent<UIPanel>();
  UIAtlas* atlas = MakeAtlas();
  f.sorter = engine::GameObject::Create("Sorter", f.panel->transform())->AddComponent<UIBatchSpriteSorter>();
  f.sorter->Atlas = atlas;
  // Capacity is counted in quads, not items, so each strip takes three places.
  f.sorter->RectangleMaxNum = kNotes + kStrips * 3;
  f.sorter->IsSorting = sorting;
  f.notes = engine::GameObject::Create("Notes")->AddComponent<UIBatchSprite>();
  f.notes->Atlas = atlas;
  f.notes->SpriteMaxCount = kNotes;
  f.notes->SpriteNames = {"note_a", "note_b"};
  f.notes->Reset();
  f.strips = engine::GameObject::Create("Strips")->AddComponent<UIBatchPolySprite>();
  f.strips->Atlas = atlas;
  f.strips->SpriteMaxCount = kStrips;
  f.strips->QuadCapacity = 3;
  f.strips->UVCapacity = 3;
  f.strips->SpriteNames = {"strip_a", "strip_b", "strip_c"};
  // One set per quad of a strip. DrawFrame indexes these by quad number, so there must be at least
  // three.
  f.strips->UVSets = {{0, 0, 0, 0, 0, {}}, {1, 0, 0, 0, 0, {}}, {2, 0, 0, 0, 0, {}}};
  f.strips->Reset();
  return f;
}

// The play's drawing of one frame: strips appended before notes.
void DrawFrame(Field& f, int frame) {
  f.sorter->BeginUpdate();
  f.strips->BeginUpdate();
  f.notes->BeginUpdate();
  for (int i = 0; i < kStrips; ++i) {
    // Strips pass 0 to 6 here and notes pass 10 to 14 below, so the two ranges never meet, while
    // many items share the same value.
    auto* s = f.strips->RenderPoly(i % 7);
    s->start = 0;
    s->count = 3;
    // Keeps x within -500 to 499 and moves each strip one unit per frame. For i = 10 and frame =
    // 5, 375 - 500 gives -125.
    const float x = static_cast<float>((i * 37 + frame) % 1000) - 500;
    for (int q = 0; q < 3; ++q) {
      UIBatchSprite::DefaultSpriteCache quad;
      // The y values are -90, -30 and 30, a step equal to the quad's height, so the three quads
      // join without gap or overlap.
      quad.UpdatePosition(x, static_cast<float>(q) * 60 - 90, 20, 60, Pivot::Top);
      const Rect r = f.strips->UVSets[static_cast<size_t>(q)].UV;
      // Quad q owns the four entries from 4 * q, so quad 2 fills 8 to 11. The texture coordinates
      // below use the same indices and must follow the same corner order.
      for (int k = 0; k < 4; ++k) s->pos[static_cast<size_t>(4 * q + k)] = quad.pos[k];
      s->uv[static_cast<size_t>(4 * q + 0)] = {r.xMax(), r.yMax()};
      s->uv[static_cast<size_t>(4 * q + 1)] = {r.xMax(), r.yMin()};
      s->uv[static_cast<size_t>(4 * q + 2)] = {r.xMin(), r.yMin()};
      s->uv[static_cast<size_t>(4 * q + 3)] = {r.xMin(), r.yMax()};
    }
  }
  for (int i = 0; i < kNotes; ++i) {
    // The cast is unchecked and holds only while this batch hands out DefaultSpriteCache entries.
    auto* n = static_cast<UIBatchSprite::DefaultSpriteCache*>(f.notes->RenderSprite(10 + i % 5));
    n->UpdatePosition(static_cast<float>((i * 53) % 1000) - 500, static_cast<float>((i * 7 + frame * 3) % 600) - 300,
                      40, 12, Pivot::Center);
    // Every note swaps sprite each 30 frames: note 1 uses index 1 at frame 29 and index 0 at frame
    // 30. In between, an entry that already holds the right index skips the texture-coordinate
    // update.
    const int spr = (i + frame / 30) % 2;
    if (n->sprIdx != spr) n->UpdateUV(*f.notes, spr);
  }
  // Taken by reference, because both batches must add to the sorter's own list before its
  // EndUpdate.
  auto& list = f.sorter->UpdateRenderingOrder();
  f.strips->EndUpdate(list);
  f.notes->EndUpdate(list);
  f.sorter->EndUpdate();
}

void BM_PlayScreenSorterFrame(benchmark::State& state) {
  engine::ManualEngine engine(60);
  engine::Screen::SetSize(1136, 640);
  engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
  Field f = BuildField(state.range(0) != 0);
  int frame = 0;
  // Five unmeasured frames let first-use allocations happen before the counter starts. The frame
  // number then runs on, so the motion continues without a jump.
  for (; frame < 5; ++frame) {
    DrawFrame(f, frame);
    engine.RunFrames(1);
  }
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    DrawFrame(f, frame++);
    engine.RunFrames(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(frames));
  // Read after the loop, so this is the count left by the last frame, not a sum.
  state.counters["draw_calls"] = static_cast<double>(f.panel->drawCalls().size());
  state.counters["items"] = kNotes + kStrips;
  // Drops the device set above, as each run installs its own.
  engine::RenderPipeline::Reset();
}
BENCHMARK(BM_PlayScreenSorterFrame)->ArgName("sorting")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The kit's share alone: feeding, ordering and the sorter's fill of the
// vertex, texture-coordinate and colour lists, without the draw pass.
void BM_SorterFeedAndFill(benchmark::State& state) {
  engine::ManualEngine engine(60);
  engine::Screen::SetSize(1136, 640);
  engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
  Field f = BuildField(state.range(0) != 0);
  // The only engine frame of this benchmark. From here on OnFill is called directly, so the
  // panel's drawing stays out of the timing.
  engine.RunFrames(1);
  // Declared outside both loops so that storage grown during the warm-up can serve the measured
  // frames.
  KitList<engine::Vector3> verts;
  KitList<engine::Vector2> uvs;
  KitList<engine::Color32> cols;
  int frame = 0;
  for (; frame < 5; ++frame) {
    DrawFrame(f, frame);
    verts.Clear();
    uvs.Clear();
    cols.Clear();
    f.sorter->OnFill(verts, uvs, cols);
  }
  engine::test::AllocationCounter counter;
  int64_t frames = 0;
  for (auto _ : state) {
    DrawFrame(f, frame++);
    // Emptied before each fill, so the lists hold one frame's data instead of growing with the
    // iterations.
    verts.Clear();
    uvs.Clear();
    cols.Clear();
    f.sorter->OnFill(verts, uvs, cols);
    benchmark::DoNotOptimize(verts.size());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(frames));
  // The size after the last fill. At four corners a quad, all 3,000 quads come to 12,000.
  state.counters["vertices"] = verts.size();
  engine::RenderPipeline::Reset();
}
// Argument 0 runs without sorting and 1 with it, so the difference between the two rows is the
// cost of ordering.
BENCHMARK(BM_SorterFeedAndFill)->ArgName("sorting")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
