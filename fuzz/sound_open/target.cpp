// Feeds arbitrary bytes to the audio engine as a sound file, fully decoded
// and as a stream, and mixes a little of whatever opened.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tuneweave/tuneweave.h"

namespace {

// A device that never renders by itself: the target pulls frames directly.
tnwv_gn_render_fn render = nullptr;
void* renderCtx = nullptr;

int32_t Open(void*, int32_t rate, int32_t channels, int32_t frames, tnwv_gn_render_fn fn, void* ctx,
             tnwv_gn_output_info* obtained) {
  render = fn;
  renderCtx = ctx;
  *obtained = {rate, channels, frames, static_cast<float>(frames) / rate, 0.0f};
  return 0;
}
void Close(void*) { render = nullptr; }

bool Start() {
  tnwv_gn_device device{"Fuzz", nullptr, &Open, &Close};
  return tnwv_gn_bind_output(&device, 1, nullptr, nullptr) == TNWV_OK && tnwv_init(8, 8, 0.04f) == TNWV_OK;
}

void Mix(int chunks) {
  static std::vector<float> out(512 * 2);
  for (int i = 0; i < chunks && render != nullptr; ++i) render(renderCtx, out.data(), 512);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = Start();
  if (!started || size > (1u << 20)) return 0;
  const auto length = static_cast<int32_t>(size);
  int32_t buffer = tnwv_buffer_load_from_ov_oneshot(data, length);
  if (buffer >= 0) {
    tnwv_play_advanced(buffer, 1, 1.0f, 0.0f, 0.0f);
    Mix(4);
    tnwv_buffer_release(buffer);
  }
  // The stream reads from memory while it plays: keep a copy until it is freed.
  std::vector<uint8_t> copy(data, data + size);
  int32_t stream = tnwv_buffer_load_from_ov_streaming(copy.data(), length, nullptr, nullptr, 4, 2, 0.05f);
  if (stream >= 0) {
    tnwv_streaming_play(stream, 1, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
      Mix(2);
      tnwv_update(0.02f);
    }
    tnwv_set_sec_time(stream, 0.01f);
    Mix(2);
  }
  tnwv_reset();  // frees every play and stream before the copy goes
  return 0;
}
