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
  engine::NativeEntry<int32_t(const uint8_t*, int32_t, TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK, void*, int32_t,
                              int32_t, float)>
      stream{library, "tnwv_buffer_load_from_ov_streaming"};
  engine::NativeEntry<int32_t(int32_t, int8_t, float, float)> streamPlay{library, "tnwv_streaming_play"};
  engine::NativeEntry<int32_t(int32_t, float)> volume{library, "tnwv_volume"};
  engine::NativeEntry<int32_t(float)> update{library, "tnwv_update"};
};

Tuneweave& Lib() {
  static Tuneweave lib;
  return lib;
}

// One second of a stereo tone as 16-bit samples at 44.1 kHz, which the
// engine resamples to 48 kHz when it loads the buffer.
constexpr int32_t kSourceRate = 44100;
std::vector<uint8_t> Tone(double hz) {
  std::vector<uint8_t> bytes;
  for (int32_t f = 0; f < kSourceRate; ++f) {
    auto v = static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * hz * f / kSourceRate));
    for (int c = 0; c < 2; ++c) {
      bytes.push_back(static_cast<uint8_t>(v & 0xff));
      bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    }
  }
  return bytes;
}

// 32 decoded voices (resampled at load, as the play's song and effects are),
// each changing its volume ten times a second, so the gains ramp all along.
void BM_Mix32Voices(benchmark::State& state) {
  Tuneweave& lib = Lib();
  tuneweave::PullDevice pull;
  tnwv_gn_device device = pull.Device("Bench");
  if (lib.bind(&device, 1, nullptr, nullptr) != TNWV_OK || lib.init(64, 32, 0.04f) != TNWV_OK) {
    state.SkipWithError("the audio engine did not start");
    return;
  }
  std::vector<int32_t> ids;
  for (int v = 0; v < 32; ++v) {
    auto pcm = Tone(220.0 + 20.0 * v);
    int32_t buffer = lib.load(pcm.data(), static_cast<int32_t>(pcm.size()), TNWV_FORMAT_STEREO16, kSourceRate);
    ids.push_back(lib.play(buffer, 1, 0.03f, 0.01f * v, 0.25f * (v % 5)));
  }
  std::vector<float> out(kBufferFrames * 2);
  int32_t block = 0;
  for (auto _ : state) {
    for (int32_t done = 0; done < kRate; done += kBufferFrames, ++block) {
      if (block % 9 == 0)
        for (size_t v = 0; v < ids.size(); ++v) lib.volume(ids[v], (block / 9 + v) % 2 ? 0.03f : 0.02f);
      pull.Pull(out.data(), kBufferFrames);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // One iteration is one second of sound: the CPU time per iteration is the
  // mixing cost per second of audio.
  state.counters["audio_seconds"] = benchmark::Counter(static_cast<double>(state.iterations()));
  state.counters["voices"] = 32;
  lib.terminate();
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMillisecond);

// A mono 16-bit WAV file in memory: two seconds of a tone at 44.1 kHz.
std::vector<uint8_t> Wav441(double hz) {
  const int32_t frames = 2 * kSourceRate;
  std::vector<uint8_t> bytes;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
  };
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  put(36 + 2 * frames, 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(1, 2), put(kSourceRate, 4), put(2 * kSourceRate, 4), put(2, 2), put(16, 2);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  put(2 * frames, 4);
  for (int32_t f = 0; f < frames; ++f)
    put(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * hz * f / kSourceRate))), 2);
  return bytes;
}

// 32 looping streams at 44.1 kHz, resampled to 48 kHz as they are decoded,
// each changing its volume ten times a second (gain ramps), plus the engine's
// updates that decode and resample: the whole cost of one second of sound.
void BM_Mix32ResampledStreamsWithRamps(benchmark::State& state) {
  Tuneweave& lib = Lib();
  tuneweave::PullDevice pull;
  tnwv_gn_device device = pull.Device("Bench");
  if (lib.bind(&device, 1, nullptr, nullptr) != TNWV_OK || lib.init(64, 32, 0.04f) != TNWV_OK) {
    state.SkipWithError("the audio engine did not start");
    return;
  }
  std::vector<std::vector<uint8_t>> files;
  std::vector<int32_t> ids;
  for (int v = 0; v < 32; ++v) {
    files.push_back(Wav441(220.0 + 20.0 * v));
    int32_t id = lib.stream(files.back().data(), static_cast<int32_t>(files.back().size()), nullptr, nullptr, 4, 2,
                            0.25f);
    if (id < 0 || lib.streamPlay(id, 1, 0.03f, 0.0f) != id) {
      state.SkipWithError("a stream did not start");
      lib.terminate();
      return;
    }
    ids.push_back(id);
  }
  std::vector<float> out(kBufferFrames * 2);
  int32_t block = 0;
  for (auto _ : state) {
    for (int32_t done = 0; done < kRate; done += kBufferFrames, ++block) {
      if (block % 10 == 0) lib.update(0.1f);  // every ~107 ms, as the update thread would
      if (block % 9 == 0)
        for (size_t v = 0; v < ids.size(); ++v) lib.volume(ids[v], (block / 9 + v) % 2 ? 0.03f : 0.02f);
      pull.Pull(out.data(), kBufferFrames);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["audio_seconds"] = benchmark::Counter(static_cast<double>(state.iterations()));
  state.counters["voices"] = 32;
  lib.terminate();
}
BENCHMARK(BM_Mix32ResampledStreamsWithRamps)->Unit(benchmark::kMillisecond);

}  // namespace
