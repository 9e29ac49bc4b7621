/*
 * Turns drawn frames into image files: the number of each drawn frame is remembered, every Nth
 * frame is saved at once, and the last one is saved when the run ends unless it already was.
 */
#include "engine/render/screenshot.h"

#include "engine/log/logger.h"

namespace engine {

void ScreenshotRecorder::Configure(std::string path, int everyFrames) {
  path_ = std::move(path);
  every_ = everyFrames > 0 ? everyFrames : 0;
  lastFrame_ = 0;
  lastWrittenFrame_ = -1;
}

std::string ScreenshotRecorder::PathFor(int64_t frame) const {
  std::string p = path_;
  const std::string token = "{frame}";
  size_t at = p.find(token);
  if (at != std::string::npos) p.replace(at, token.size(), std::to_string(frame));
  return p;
}

bool ScreenshotRecorder::Capture(RenderDevice& device, int64_t frame) {
  const std::string target = PathFor(frame);
  std::string error;
  if (!device.SaveFrame(target, &error)) {
    lastError_ = error.empty() ? "cannot read the frame" : error;
    Logger::Log(LogType::Error, "screenshot " + target + ": " + lastError_);
    return false;
  }
  // Set only after a successful save, so OnShutdown tries the last frame again if its own capture
  // failed.
  lastWrittenFrame_ = frame;
  ++written_;
  return true;
}

void ScreenshotRecorder::OnFrameDrawn(RenderDevice& device, int64_t frame) {
  if (!enabled()) return;
  lastFrame_ = frame;
  if (WantsFrame(frame)) Capture(device, frame);
}

void ScreenshotRecorder::OnShutdown(RenderDevice& device) {
  // With N = 3 and 7 frames, 7 differs from the last written 6 and is saved; after 6 frames
  // nothing is left to do.
  if (!enabled() || lastFrame_ <= 0 || lastWrittenFrame_ == lastFrame_) return;
  Capture(device, lastFrame_);
}

}  // namespace engine
