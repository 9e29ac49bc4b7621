// Cost of one frame through the software backend: 500 textured quads and 100
// texts. The content does not change between frames, so a steady frame must
// allocate nothing and rasterise no glyph; both are reported per frame.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include <string>
#include <vector>

#include "engine/core/test_support.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_generator.h"

namespace {

using namespace engine;

// Owns what the frame's draw items point at. Each item holds addresses of meshes and materials in
// these vectors, so the vectors must keep their size once drawing starts: a reallocation would
// leave the items with dangling pointers.
struct Scene {
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<Material> quadMaterials;
  std::vector<Mesh> quads;
  std::vector<TextMesh> texts;
  std::vector<std::vector<Material>> textMaterials;
  DrawList list;
  TextSettings settings;

  Scene() {
    // Eight 32 × 32 textures shared by the quads.
    for (int t = 0; t < 8; ++t) {
      // Red tells the eight textures apart (0 to 210), green and blue run with column and row; the
      // largest value, 31 * 8 = 248, still fits a byte.
      std::vector<Color32> px(32 * 32);
      for (int i = 0; i < 32 * 32; ++i)
        px[static_cast<size_t>(i)] = Color32(static_cast<uint8_t>(t * 30), static_cast<uint8_t>(i % 32 * 8),
                                             static_cast<uint8_t>(i / 32 * 8), 220);
      textures.push_back(std::make_shared<Texture>(32, 32, px));
    }
    quadMaterials.resize(textures.size());
    for (size_t t = 0; t < textures.size(); ++t) quadMaterials[t].SetMainTexture(textures[t]);
    quads.resize(500);
    for (int i = 0; i < 500; ++i) {
      // A grid of 25 columns and 20 rows, centred near the origin. Quad 499 lands at x = 24 * 44 -
      // 550 = 506, y = 19 * 30 - 300 = 270, and the 40 x 26 size leaves a gap of 4 units to each
      // neighbour.
      float x = static_cast<float>(i % 25) * 44 - 550, y = static_cast<float>(i / 25) * 30 - 300;
      AppendQuad(quads[static_cast<size_t>(i)], Rect(x, y, 40, 26), Rect(0, 0, 1, 1), Color32(255, 255, 255, 255));
    }
    settings.fontSize = 18;
    settings.extents = {200, 30};
    texts.resize(100);
    textMaterials.resize(100);
    for (int i = 0; i < 100; ++i) {
      texts[static_cast<size_t>(i)].Update("Score " + std::to_string(i * 1234) + " 점수 スコア", settings);
      auto& mats = textMaterials[static_cast<size_t>(i)];
      // A text has one material per texture, and the textures are known only after Update. The
      // bindings are made once here; the frame reuses them.
      mats.resize(texts[static_cast<size_t>(i)].textures().size());
      for (size_t p = 0; p < mats.size(); ++p) mats[p].SetMainTexture(texts[static_cast<size_t>(i)].textures()[p]);
    }
    // One camera and 500 + 100 items, as many as a frame adds.
    list.Reserve(1, 600);
  }
};

void BM_RenderFrame500Quads100Texts(benchmark::State& state) {
  auto device = RenderDevice::CreateHeadless(1136, 640);
  if (!device) {
    state.SkipWithError("no software renderer");
    return;
  }
  Scene scene;
  // The texts' own refresh: the same text and settings each frame.
  std::vector<std::string> shown(scene.texts.size());
  // The same strings as in the Scene constructor, built ahead so that the timed frame makes no
  // string of its own.
  for (size_t i = 0; i < shown.size(); ++i) shown[i] = "Score " + std::to_string(i * 1234) + " 점수 スコア";
  auto frame = [&] {
    scene.list.Clear();
    RenderCamera cam;
    cam.orthographicSize = 320;
    cam.SetPose({0, 0, -10}, Quaternion::identity());
    scene.list.AddCamera(cam);
    for (size_t i = 0; i < scene.quads.size(); ++i) {
      DrawItem item;
      item.mesh = &scene.quads[i];
      item.SetMaterial(&scene.quadMaterials[i % scene.quadMaterials.size()]);
      // Orders 0 to 2 cycle against the eight materials, so neighbouring quads differ in both; the
      // texts' order 5 is above them all.
      item.sortingOrder = static_cast<int>(i % 3);
      scene.list.Add(item);
    }
    for (size_t i = 0; i < scene.texts.size(); ++i) {
      scene.texts[i].Update(shown[i], scene.settings);
      DrawItem item;
      item.mesh = &scene.texts[i].mesh();
      for (const Material& m : scene.textMaterials[i]) item.AddMaterial(&m);
      item.localToWorld = Matrix4x4::TRS(
          {static_cast<float>(i % 5) * 220 - 550, static_cast<float>(i / 5) * 30 - 300, 0}, Quaternion::identity(),
          Vector3::one());
      item.sortingOrder = 5;
      scene.list.Add(item);
    }
    device->Draw(scene.list);
  };
  // Untimed frames let buffers and caches fill first; without them, first-use work would show up
  // in the per-frame figures.
  for (int warm = 0; warm < 3; ++warm) frame();

  engine::test::AllocationCounter counter;
  const int64_t glyphsBefore = FontLibrary::RasterizedGlyphCount();
  int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  // The right side is evaluated before the counter's map entry is created, so that entry's own
  // allocation stays out of the count.
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counter.Count()) / static_cast<double>(frames));
  state.counters["glyphs_rasterised_per_frame"] = benchmark::Counter(
      static_cast<double>(FontLibrary::RasterizedGlyphCount() - glyphsBefore) / static_cast<double>(frames));
  state.counters["draw_calls"] = device->stats().drawCalls;
  state.counters["triangles"] = device->stats().triangles;
}
BENCHMARK(BM_RenderFrame500Quads100Texts)->Unit(benchmark::kMillisecond);

// A captured blank 1280 x 720 frame (one camera clearing to a solid colour,
// nothing to draw) beside one full-surface fill of a surface of that size,
// both timed in the same iterations; the ratio uses the fastest of each.
void BM_BlankFrameVsOneFill(benchmark::State& state) {
  using SteadyClock = std::chrono::steady_clock;
  auto device = RenderDevice::CreateHeadless(1280, 720);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  if (!device || !surface) {
    state.SkipWithError("no software renderer");
    return;
  }
  DrawList list;
  RenderCamera cam;
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.orthographicSize = 360;
  list.AddCamera(cam);
  // A first draw outside the loop keeps one-time set-up out of the timings.
  device->Draw(list);
  double bestFrame = 1e9, bestFill = 1e9;
  for (auto _ : state) {
    auto f0 = SteadyClock::now();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 49, 77, 121, 255));
    bestFill = std::min(bestFill, std::chrono::duration<double>(SteadyClock::now() - f0).count());
    auto d0 = SteadyClock::now();
    device->Draw(list);
    const double frame = std::chrono::duration<double>(SteadyClock::now() - d0).count();
    bestFrame = std::min(bestFrame, frame);
    // Only the draw is handed over as the iteration's time. The fill is measured in the same pass,
    // so both meet similar machine load, but it does not enter the reported time.
    state.SetIterationTime(frame);
  }
  SDL_FreeSurface(surface);
  state.counters["frame_us"] = bestFrame * 1e6;
  state.counters["fill_us"] = bestFill * 1e6;
  // A plain ratio of two times in seconds: a 300 us frame beside a 200 us fill gives 1.5.
  state.counters["frame_per_fill"] = bestFrame / bestFill;
}
BENCHMARK(BM_BlankFrameVsOneFill)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
