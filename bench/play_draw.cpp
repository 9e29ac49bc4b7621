// The play field's drawing at its busiest: the real play screen (layout and
// the content tool's atlas) draws a frame of a dense chart — every lane full
// of notes at quarter beats over the whole view, a long note in every other
// lane — through the note batches, the sorter and the panel, with the
// head-up display's per-frame work (judgement texts, bursts, gauge actions,
// the count-up, the fever fades). Not the rasteriser: the sorter's one widget
// (one draw call for notes and lines) fills its vertices, the frame is not
// drawn. Reports the quads per frame and the allocations per frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <chrono>
#include <string>
#include <vector>

#include "app/sprite_ui/core/krtx_position.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_root.h"
#include "engine/core/test_support.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/native/native_glue.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "native/chart_sequencer/qsv.h"
#include "native/chart_sequencer/qsv_context.h"
#include "play/render/ingame_screen_layout.h"
#include "qsv/writer/chart_writer.h"
#include "bench/bench_support.h"

namespace {

using namespace gn;

constexpr int32_t kViewTicks = 192;  // a view of four beats at 48 ticks a beat
constexpr int32_t kStep = 12;        // quarter beats

struct Play {
  QSV::QsvContext context;
  std::vector<std::shared_ptr<Note>> notes;
  IngameRenderer* renderer = nullptr;
  std::array<IngameView::TrackInfo, 13> tracks{};
};

void OpenChart(Play& play) {
  ::qsv::ChartSource source;
  source.channelProperties.assign(13, 0);
  for (int32_t tick = 0; tick < 4 * kViewTicks; tick += kStep)
    for (int32_t lane = 0; lane < 13; ++lane) {
      if (lane % 2 == 1 && tick % (4 * kStep) == 0) {
        source.events.push_back({tick, 0, lane, -1, 11});  // a long note over four steps
      } else if (lane % 2 == 1 && tick % (4 * kStep) == 3 * kStep) {
        source.events.push_back({tick, 0, lane, -1, 12});
      } else if (lane % 2 == 0 || tick % (4 * kStep) == 0) {
        source.events.push_back({tick, 0, lane, -1, 0});
      }
    }
  const std::string path = (std::filesystem::temp_directory_path() / "gn_bench_play_draw.qsv").string();
  ::qsv::WriteChartFile(source, path);
  play.context.Open(path);
  const int32_t count = play.context.Info()->eventCount;
  for (int32_t id = 0; id < count; ++id)
    play.notes.push_back(std::make_shared<Note>(play.context, *play.context.GetEvent(id), true, 0.0f, 0.0f, nullptr, 10));
  for (auto& note : play.notes)
    if (note->IsLongStart()) LongNoteInfo::Create(*note, play.notes);
}

void BuildScreen(Play& play) {
  engine::GameObject* go = engine::GameObject::Create("UI Root");
  auto* root = go->AddComponent<UIRoot>();
  root->minimumHeight = root->maximumHeight = root->manualHeight = 640;
  engine::GameObject* camGo = engine::GameObject::Create("Camera", go->transform());
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(1);
  cam->SetNearClipPlane(-2);
  cam->SetFarClipPlane(2);
  camGo->AddComponent<UICamera>();
  play.renderer = IngameScreenLayout::Build(root->transform(), IngameScreenLayout::LoadPlayAtlas());
  play.renderer->Clear();
  play.renderer->RenderFeverAndLifeGauge(2, 0.5f, false);
}

// One frame as the play view draws it: place, effects, lines, notes, sides.
int32_t DrawFrame(Play& play, int frame) {
  IngameRenderer& r = *play.renderer;
  const float top = static_cast<float>(kViewTicks + (frame % kViewTicks));
  r.BeginRender();
  for (auto& note : play.notes) {
    r.UpdateNotePosition(*note, top, kViewTicks);
    note->IsView = note->Pos01 >= 0 && note->Pos01 <= 1.05f;
  }
  Note& hit = *play.notes[static_cast<size_t>(frame) % play.notes.size()];
  hit.Judge = Note::JUDGEMENT::Perfect;
  r.RenderJudgement(hit, static_cast<uint32_t>(frame), true);
  r.RenderCoolbomb(hit, true);
  r.RenderTopView(1000 * frame);
  r.RenderFeverAndLifeGauge(2 + frame / 60 % 2, 0.5f, false);
  for (auto& note : play.notes)
    if (note->IsView && !note->IsLongMiddle()) r.RenderNoteGuide(*note);
  for (auto& note : play.notes)
    if (note->IsView && note->HasLongLine()) r.RenderLongLine(*note, *note->LongNext, 0.5, false);
  int32_t quads = 0;
  for (auto it = play.notes.rbegin(); it != play.notes.rend(); ++it)
    if ((*it)->IsView) r.RenderNote(**it, 0.5);
  r.RenderLongCoolbomb(true, 1, 5);
  r.RenderSide(0.5f);
  r.EndRender(play.tracks);
  for (auto* item : *r.NoteBatchSorter->SpriteRenderOrder()) quads += item->Count() - item->Start();
  return quads;
}

void BM_PlayFieldBusiestFrame(benchmark::State& state) {
  engine::BindNativeLibraries({});
  QSV::qsv::qsv_open(2, 2, 2);
  {
    engine::ManualEngine engine(60);
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    Play play;
    OpenChart(play);
    BuildScreen(play);
    int frame = 0;
    KitList<engine::Vector3> verts;
    KitList<engine::Vector2> uvs;
    KitList<engine::Color32> cols;
    auto fill = [&] {
      play.renderer->LateUpdate();  // the late pass: the fades
      verts.Clear();
      uvs.Clear();
      cols.Clear();
      play.renderer->NoteBatchSorter->OnFill(verts, uvs, cols);
    };
    for (; frame < 120; ++frame) {  // warm-up: every object shown once
      DrawFrame(play, frame);
      fill();
      engine.RunFrames(1);
    }
    engine::test::AllocationCounter counter;
    int64_t frames = 0, quads = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      quads += DrawFrame(play, frame++);
      fill();
      benchmark::DoNotOptimize(verts.size());
      ++frames;
    }
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames);
    const int64_t allocations = counter.Count();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["quads_per_frame"] = static_cast<double>(quads) / static_cast<double>(frames);
    // The frame's budget: half a millisecond, no allocation.
    static std::string error;
    if (benchsupport::HoldsTimeBudget() && micros > 500)
      error = "the busiest frame took " + std::to_string(micros) + " us, more than 500";
    else if (allocations > 0)
      error = std::to_string(allocations) + " allocations over " + std::to_string(frames) + " frames";
    if (!error.empty()) state.SkipWithError(error.c_str());
    play.notes.clear();
    play.context.Close();
  }
  engine::RenderPipeline::Reset();
  QSV::qsv::qsv_close();
}
BENCHMARK(BM_PlayFieldBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
