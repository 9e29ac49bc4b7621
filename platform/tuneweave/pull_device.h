#pragma once
// An output device for hosts that pull the mixed frames themselves
// (benchmarks, fuzzing): it never renders on its own. Header-only.

#include <cstdint>

#include "tuneweave/tuneweave.h"

namespace tuneweave {

class PullDevice {
 public:
  tnwv_gn_device Device(const char* name) { return {name, this, &Open, &Close}; }

  // Renders frames into out; false while the engine has the device closed.
  bool Pull(float* out, int32_t frames) {
    if (render_ == nullptr) return false;
    render_(renderCtx_, out, frames);
    return true;
  }

 private:
  static int32_t Open(void* ctx, int32_t rate, int32_t channels, int32_t frames, tnwv_gn_render_fn render,
                      void* renderCtx, tnwv_gn_output_info* obtained) {
    auto* self = static_cast<PullDevice*>(ctx);
    self->render_ = render;
    self->renderCtx_ = renderCtx;
    *obtained = {rate, channels, frames, static_cast<float>(frames) / static_cast<float>(rate), 0.0f, 0.0f, 0};
    return 0;
  }
  static void Close(void* ctx) { static_cast<PullDevice*>(ctx)->render_ = nullptr; }

  tnwv_gn_render_fn render_ = nullptr;
  void* renderCtx_ = nullptr;
};

}  // namespace tuneweave
