// Mixing cost of the audio engine: 32 voices at once at 48 kHz stereo, one
// iteration rendering one second of sound. The engine is opened by name
// through the engine's loader, as the game opens it; a device that never
// renders by itself lets the benchmark pull the frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/native/native_library.h"
#include "tuneweave/pull_device.h"
#include "tuneweave/tuneweave.h"

namespace {

constexpr int32_t kRate = 48000;
constexpr int32_t kBufferFrames = 512;

struct Tuneweave {
  engine::NativeLibrary library{"tuneweave"};
  engine::NativeEntry<int32_t(const tnwv_gn_device*, int32_t, int64_t (*)(void), const char*)> bind{
      library, "tnwv_gn_bind_output"};
  engine::NativeEntry<int32_t(int32_t, int32_t, float)> init{library, "tnwv_init"};
  engine::NativeEntry<void()> terminate{library, "tnwv_terminate"};
  engine::NativeEntry<int32_t(const uint8_t*, int32_t, int32_t, int32_t)> load{library, "tnwv_buffer_load"};
  engine::NativeEntry<int32_t(int32_t, int8_t, float, float, float)> play{library, "tnwv_play_advanced"};
};

Tuneweave& Lib() {
  static Tuneweave lib;
  return lib;
}

// One second of a stereo tone as 16-bit samples.
std::vector<uint8_t> Tone(double hz) {
  std::vector<uint8_t> bytes;
  for (int32_t f = 0; f < kRate; ++f) {
    auto v = static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * hz * f / kRate));
    for (int c = 0; c < 2; ++c) {
      bytes.push_back(static_cast<uint8_t>(v & 0xff));
      bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    }
  }
  return bytes;
}

void BM_Mix32Voices(benchmark::State& state) {
  Tuneweave& lib = Lib();
  tuneweave::PullDevice pull;
  tnwv_gn_device device = pull.Device("Bench");
  if (lib.bind(&device, 1, nullptr, nullptr) != TNWV_OK || lib.init(64, 32, 0.04f) != TNWV_OK) {
    state.SkipWithError("the audio engine did not start");
    return;
  }
  for (int v = 0; v < 32; ++v) {
    auto pcm = Tone(220.0 + 20.0 * v);
    int32_t buffer = lib.load(pcm.data(), static_cast<int32_t>(pcm.size()), TNWV_FORMAT_STEREO16, kRate);
    lib.play(buffer, 1, 0.03f, 0.01f * v, (v % 5 - 2) * 0.5f);
  }
  std::vector<float> out(kBufferFrames * 2);
  for (auto _ : state) {
    for (int32_t done = 0; done < kRate; done += kBufferFrames) pull.Pull(out.data(), kBufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
  // One iteration is one second of sound: the time per iteration is the
  // mixing cost per second of audio.
  state.counters["audio_seconds"] = benchmark::Counter(static_cast<double>(state.iterations()));
  state.counters["voices"] = 32;
  lib.terminate();
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMillisecond);

}  // namespace
