#pragma once
// The frame's rendering: one draw pass per frame through the installed render
// device. Collectors fill the frame's draw list (the cameras and mesh
// renderers of the object tree, canvases, the sprite kit's draw calls), in
// ascending order value, then the device draws it, presents it and the
// screenshot recorder takes what it was asked for. A headless device draws a
// frame only when it is captured: a screenshot of that frame, or a read of
// its pixels (which draws the last frame then). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/render_device.h"
#include "engine/render/screenshot.h"

namespace engine {

class RenderPipeline {
 public:
  using Collector = std::function<void(DrawList&)>;
  using CollectorId = int64_t;

  // The app's start: a window (when asked and one can open; otherwise a
  // headless frame, with a warning) of the given size, the screenshot
  // options, and the pipeline attached to the engine. The engine must be
  // running. False (error set) when not even the headless frame can start.
  static bool StartBackend(bool window, int width, int height, const std::string& screenshotPath,
                           int screenshotEvery, std::string* error = nullptr);

  // Installs the device (none to remove it); without one, frames draw nothing.
  static void SetDevice(std::unique_ptr<RenderDevice> device);
  static RenderDevice* device();

  // Adds a collector; lower order values run first, equal ones in the order
  // added. The list is drawn only after all ran. A collector must not add or
  // remove collectors while it runs.
  static CollectorId AddCollector(int order, Collector collector);
  static void RemoveCollector(CollectorId id);
  static bool HasCollector(CollectorId id);
  // Adds the collector unless `id` names one still installed; `id` keeps it.
  static void EnsureCollector(CollectorId& id, int order, Collector collector);

  // The frame's collection and, when it is shown or captured, its draw pass;
  // frame numbers count from 1. A frame that is not drawn collects no items.
  static void RenderFrame(int64_t frame);
  // The draw list of the last frame (tests, tools), with its items (collected
  // now from what the tree holds when the frame collected none).
  static const DrawList& lastDrawList();

  // `--screenshot PATH` and `--screenshot-every N`.
  static void ConfigureScreenshots(const std::string& path, int everyFrames);
  static ScreenshotRecorder& screenshots();

  // Draws a frame in each frame's render phase of the engine (after the late
  // updates, before the end-of-frame tasks), numbered by the frame count.
  // Idempotent while the engine runs; the engine's shutdown removes it and
  // runs Shutdown (the last screenshot).
  static void AttachToEngine();
  static bool attachedToEngine();

  // End of the run: the last screenshot, then the device is released.
  static void Shutdown();
  // Forgets everything without a screenshot (tests).
  static void Reset();
};

}  // namespace engine
