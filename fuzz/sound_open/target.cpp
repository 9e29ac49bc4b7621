// Feeds arbitrary bytes to the audio engine as a sound file, fully decoded
// and as a stream, and mixes a little of whatever opened.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tuneweave/pull_device.h"
#include "tuneweave/tuneweave.h"

namespace {

tuneweave::PullDevice device;

bool Start() {
  tnwv_gn_device pull = device.Device("Fuzz");
  return tnwv_gn_bind_output(&pull, 1, nullptr, nullptr) == TNWV_OK && tnwv_init(8, 8, 0.04f) == TNWV_OK;
}

void Mix(int chunks) {
  static std::vector<float> out(512 * 2);
  for (int i = 0; i < chunks; ++i)
    if (!device.Pull(out.data(), 512)) return;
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
