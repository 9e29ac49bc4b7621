#pragma once
// Screenshots of drawn frames, for `--screenshot PATH` and `--screenshot-every N`.
// With a path alone, the last frame of the run is written when it ends. With
// every N (> 0), frames N, 2N, 3N... are written too. A "{frame}" in the path
// is replaced by the frame number, so each capture keeps its own file;
// otherwise each capture replaces the file (written whole, then renamed).

#include <cstdint>
#include <string>

#include "engine/render/render_device.h"

namespace engine {

class ScreenshotRecorder {
 public:
  void Configure(std::string path, int everyFrames = 0);
  bool enabled() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  int everyFrames() const { return every_; }

  // Whether the frame is one of the every-N captures.
  bool WantsFrame(int64_t frame) const { return enabled() && every_ > 0 && frame > 0 && frame % every_ == 0; }
  // After each frame's draw pass; frame numbers count from 1.
  void OnFrameDrawn(RenderDevice& device, int64_t frame);
  // When the run ends: writes the last frame.
  void OnShutdown(RenderDevice& device);

  // The file a capture of this frame goes to.
  std::string PathFor(int64_t frame) const;
  int written() const { return written_; }
  const std::string& lastError() const { return lastError_; }

 private:
  bool Capture(RenderDevice& device, int64_t frame);

  std::string path_;
  int every_ = 0;
  int64_t lastFrame_ = 0;
  int64_t lastWrittenFrame_ = -1;
  int written_ = 0;
  std::string lastError_;
};

}  // namespace engine
