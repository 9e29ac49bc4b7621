#include "engine/render/render_pipeline.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/log/logger.h"
#include "engine/time/time.h"

namespace engine {

namespace {

struct Entry {
  RenderPipeline::CollectorId id;
  int order;
  RenderPipeline::Collector collector;
};

struct PipelineState {
  std::unique_ptr<RenderDevice> device;
  std::vector<Entry> collectors;
  RenderPipeline::CollectorId nextId = 1;
  DrawList list;
  ScreenshotRecorder screenshots;
  bool attached = false;
};

PipelineState& State() {
  static PipelineState state;
  return state;
}

}  // namespace

bool RenderPipeline::StartBackend(bool window, int width, int height, const std::string& screenshotPath,
                                  int screenshotEvery, std::string* error) {
  std::unique_ptr<RenderDevice> device;
  if (window) {
    std::string why;
    device = RenderDevice::CreateWindow("GlintNova", width, height, &why);
    if (device)
      Logger::Log(LogType::Log, std::string("drawing in a window (") + RenderDevice::VideoDriverName() + ")");
    else
      Logger::Log(LogType::Warning, "no window (" + why + "): drawing headless");
  }
  if (!device) device = RenderDevice::CreateHeadless(width, height, error);
  if (!device) return false;
  SetDevice(std::move(device));
  if (!screenshotPath.empty()) ConfigureScreenshots(screenshotPath, screenshotEvery);
  AttachToEngine();
  return true;
}

void RenderPipeline::SetDevice(std::unique_ptr<RenderDevice> device) { State().device = std::move(device); }

RenderDevice* RenderPipeline::device() { return State().device.get(); }

RenderPipeline::CollectorId RenderPipeline::AddCollector(int order, Collector collector) {
  auto& st = State();
  const CollectorId id = st.nextId++;
  // Kept sorted by order; equal orders keep the order they were added in.
  auto at = std::upper_bound(st.collectors.begin(), st.collectors.end(), order,
                             [](int o, const Entry& e) { return o < e.order; });
  st.collectors.insert(at, Entry{id, order, std::move(collector)});
  return id;
}

void RenderPipeline::RemoveCollector(CollectorId id) {
  auto& c = State().collectors;
  c.erase(std::remove_if(c.begin(), c.end(), [id](const Entry& e) { return e.id == id; }), c.end());
}

bool RenderPipeline::HasCollector(CollectorId id) {
  const auto& c = State().collectors;
  return std::any_of(c.begin(), c.end(), [id](const Entry& e) { return e.id == id; });
}

void RenderPipeline::EnsureCollector(CollectorId& id, int order, Collector collector) {
  if (id && HasCollector(id)) return;
  id = AddCollector(order, std::move(collector));
}

namespace {

void Collect(PipelineState& st, bool items) {
  st.list.Clear();
  st.list.SetWantsItems(items);
  for (size_t i = 0; i < st.collectors.size(); ++i) {
    try {
      st.collectors[i].collector(st.list);
    } catch (const std::exception& e) {
      Logger::Log(LogType::Exception, std::string("render collector: ") + e.what());
    } catch (...) {
      Logger::Log(LogType::Exception, "render collector: unknown failure");
    }
  }
}

// A stale headless frame drawn when its pixels are read. The list is
// collected again from what the tree holds now: the last frame's list may
// point at meshes of objects destroyed since.
void DrawStale() {
  auto& st = State();
  if (!st.device) return;
  Collect(st, true);
  st.device->Draw(st.list);
}

}  // namespace

void RenderPipeline::RenderFrame(int64_t frame) {
  auto& st = State();
  // A window shows every frame; a headless frame is drawn only when it is
  // captured (a screenshot of this frame, or a read of its pixels later,
  // which collects the frame again): the others collect no items.
  const bool drawn = st.device && (st.device->isWindow() || st.screenshots.WantsFrame(frame));
  Collect(st, drawn);
  if (!st.device) return;
  st.device->PumpEvents();
  if (drawn) {
    st.device->Draw(st.list);
    st.device->Present();
  } else {
    st.device->MarkStale(&DrawStale);
  }
  st.screenshots.OnFrameDrawn(*st.device, frame);
}

void RenderPipeline::AttachToEngine() {
  auto& st = State();
  if (st.attached || !Engine::IsRunning()) return;
  st.attached = true;
  Engine::AddFrameHook(FramePhase::Render, [] { RenderFrame(Time::frameCount()); });
  // The end of the run: the last screenshot, then the device goes.
  Engine::AddShutdownHook([] {
    State().attached = false;
    Shutdown();
  });
}

bool RenderPipeline::attachedToEngine() { return State().attached; }

const DrawList& RenderPipeline::lastDrawList() {
  auto& st = State();
  if (!st.list.wantsItems()) Collect(st, true);
  return st.list;
}

void RenderPipeline::ConfigureScreenshots(const std::string& path, int everyFrames) {
  State().screenshots.Configure(path, everyFrames);
}

ScreenshotRecorder& RenderPipeline::screenshots() { return State().screenshots; }

void RenderPipeline::Shutdown() {
  auto& st = State();
  if (st.device) st.screenshots.OnShutdown(*st.device);
  st.device.reset();
}

void RenderPipeline::Reset() {
  auto& st = State();
  st.device.reset();
  st.collectors.clear();
  st.list.Clear();
  st.screenshots = ScreenshotRecorder();
}

}  // namespace engine
