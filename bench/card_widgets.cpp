// The card widgets' redraws with their pictures already in the loader's
// memory cache: 100 small card cells refreshed (photo, frame, level, mark),
// and the large card's background animation stepped frame by frame. The
// pictures are local files with their versions, loaded once before the
// measured loop. Reported: time per iteration and heap allocations per
// iteration in steady state.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "engine/core/test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "features/card/card_view.h"
#include "features/card/card_widget_templates.h"
#include "foundation/coroutine_task_manager.h"
#include "bench/picture_world.h"
#include "bench/bench_support.h"

namespace {

using gn::CardLargeView;
using gn::CardSmallView;
using Path = std::shared_ptr<gn::WWWFile::DownloadPath>;

struct World : benchpicture::PictureWorld {
  World() { gn::RegisterCardWidgetTemplates(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      gn::WWWFile::Update();
      engine::Engine::RunFrame();
    }
  }
};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <class T>
T* Make(const char* name) {
  engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(name));
  made->SetActive(true);
  return made->GetComponent<T>();
}

void BM_SmallCardCells(benchmark::State& state) {
  World world;
  std::vector<Path> photos, frames;
  for (int i = 0; i < 10; ++i) photos.push_back(world.Picture("card" + std::to_string(i) + "s.png", 92, 130));
  for (int g = 0; g < 5; ++g) frames.push_back(world.Picture("frame" + std::to_string(g) + "s.png", 92, 130));
  std::vector<CardSmallView*> cells;
  for (int i = 0; i < 100; ++i) cells.push_back(Make<CardSmallView>(gn::CardWidgetTemplateNames::kCardSmall));
  auto fill = [&](int round) {
    for (size_t i = 0; i < cells.size(); ++i) {
      CardSmallView::Params& p = cells[i]->GetParam();
      const size_t k = (i + static_cast<size_t>(round)) % 10;
      p.photoPath = photos[k];
      p.tierPath = frames[k % 5];
      p.tier = static_cast<int32_t>(k % 5);
      p.isRCard = p.tier == 4;
      p.maxLevel = p.isRCard ? 50 : 5;
      p.level = p.isRCard ? 40 : 3;
      p.isNew = k % 3 == 0;
      cells[i]->RefreshWithMark(&p);
    }
    gn::WWWFile::Update();
  };
  // Loads take a moment in real time: warm up until every picture is cached.
  for (int round = 0; round < 10; ++round) {
    fill(round);
    for (int i = 0; i < 500 && !cells[0]->photo->enabled(); ++i) {
      world.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (!cells[0]->photo->texture() || cells[0]->photo->texture() == cells[0]->photoTexture) {
    state.SkipWithError("the pictures did not load");
    return;
  }
  // The verdict reads a fixed run of redraws in steady state: the measured
  // loop below may stop after a single iteration, which is no mean.
  // The budget is read on the thread's own processor time, which other work
  // on a loaded machine does not inflate; the wall time is reported beside it.
  constexpr int kRounds = 2000;
  int64_t allocations = 0;
  double meanMs = 0, wallMs = 0;
  {
    engine::test::AllocationCounter counter;
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = ThreadCpuMs();
    for (int round = 0; round < kRounds; ++round) fill(round);
    meanMs = (ThreadCpuMs() - cpuStarted) / kRounds;
    wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / kRounds;
    allocations = counter.Count();
  }
  for (auto _ : state) fill(0);
  const double allocs = static_cast<double>(allocations) / kRounds;
  state.counters["allocs_per_redraw_of_100"] = benchmark::Counter(allocs);
  state.counters["redraw_of_100_ms"] = meanMs;
  state.counters["redraw_of_100_wall_ms"] = wallMs;
  // The budget: the 100 cells redrawn within 0.1 ms, with no allocation.
  static std::string verdict;
  verdict.clear();
  if (allocs > 0) verdict = "the redraw of 100 cells allocated";
  else if (benchsupport::HoldsTimeBudget() && meanMs > 0.1)
    verdict = "the redraw of 100 cells took " + std::to_string(meanMs) + " ms, more than 0.1";
  if (!verdict.empty()) state.SkipWithError(verdict.c_str());
}
BENCHMARK(BM_SmallCardCells)->Unit(benchmark::kMicrosecond);

void BM_LargeCardAnimationStep(benchmark::State& state) {
  World world;
  auto* card = Make<CardLargeView>(gn::CardWidgetTemplateNames::kCardLarge);
  card->SetEnabled(false);  // stepped here, not by the frame loop
  CardLargeView::Params& p = card->GetParam();
  p.photoPath = world.Picture("card1l.png", 226, 318);
  for (int i = 0; i < 4; ++i) p.backgroundAnimPathList.push_back(world.Picture("bg_" + std::to_string(i) + ".png", 226, 318));
  p.backgroundAnimTime = 2.0;
  card->Refresh(&p);
  for (int i = 0; i < 240; ++i) {
    card->StepBackground(1.0 / 60);
    gn::WWWFile::Update();
    world.Frames(1);
  }
  // The allocations over 3000 steps (100 picture changes), then the timing.
  int64_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 3000; ++i) {
      card->StepBackground(1.0 / 60);
      gn::WWWFile::Update();
    }
    allocations = counter.Count();
  }
  for (auto _ : state) {
    card->StepBackground(1.0 / 60);
    gn::WWWFile::Update();
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / 3000);
  state.counters["frame_changes_per_step"] = 1.0 / 30;
  if (allocations != 0) state.SkipWithError("the animation step allocated");
}
BENCHMARK(BM_LargeCardAnimationStep)->Unit(benchmark::kMicrosecond);

}  // namespace
