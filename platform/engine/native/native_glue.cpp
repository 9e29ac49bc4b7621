#include "engine/native/native_glue.h"

#include "engine/native/native_library.h"
#include "engine/time/clock.h"
#include "linkport/gnnative.h"
#include "linkport/linkport.h"
#include "qsv/qsv.h"
#include "tuneweave/tuneweave.h"

namespace engine {
namespace {

struct Glue {
  NullAudioOutput null;
  SdlAudioOutput sdl;
  NativeLibrary tuneweave{"tuneweave"};
  NativeLibrary qsv{"qsv"};
  NativeLibrary linkport{"linkport"};
  NativeLibrary gnnative{"gnnative"};
  std::string dataFolder;
  std::string packageFolder;
  std::string bundleIdentifier;
  std::string bundleVersion;
};

Glue& G() {
  static Glue glue;
  return glue;
}

int64_t ClockMicros() { return Clock::NowMicros(); }

// The audio engine opens an output through these; ctx is the AudioOutput.
int32_t OpenOutput(void* ctx, int32_t sampleRate, int32_t channels, int32_t bufferFrames, tnwv_gn_render_fn render,
                   void* renderCtx, tnwv_gn_output_info* obtained) {
  auto* output = static_cast<AudioOutput*>(ctx);
  AudioFormat format{sampleRate, channels, bufferFrames};
  bool ok = output->Open(format, [render, renderCtx](float* out, int32_t frames) { render(renderCtx, out, frames); });
  if (!ok) return -1;
  AudioFormat have = output->Format();
  // The audio engine takes the frames the device still holds of a render
  // into account itself: the latency it is told is what the device adds
  // beyond them (none for a device that plays at hand).
  const double beyond = output->PlaysAtHand() ? output->OutputLatency() : output->OutputLatency() - output->BufferLatency();
  *obtained = {have.sampleRate,
               have.channels,
               have.bufferFrames,
               static_cast<float>(output->BufferLatency()),
               static_cast<float>(output->DeviceLatency()),
               static_cast<float>(beyond < 0 ? 0.0 : beyond),
               output->PlaysAtHand() ? 1 : 0};
  return 0;
}

void CloseOutput(void* ctx) { static_cast<AudioOutput*>(ctx)->Close(); }

template <typename Signature, typename... Args>
bool Call(NativeLibrary& library, const char* entry, Args... args) {
  NativeEntry<Signature> function(library, entry);
  if (!function.IsSupported()) return false;
  return function(args...) >= 0;
}

}  // namespace

NullAudioOutput& NullAudioDevice() { return G().null; }
SdlAudioOutput& SdlAudioDevice() { return G().sdl; }

NativeGlueResult BindNativeLibraries(const NativeGlueOptions& options) {
  Glue& g = G();
  // The libraries copy what they keep; these live on for the run all the same.
  g.dataFolder = options.dataFolder;
  g.packageFolder = options.packageFolder;
  g.bundleIdentifier = options.bundleIdentifier;
  g.bundleVersion = options.bundleVersion;

  NativeGlueResult result;
  tnwv_gn_device sdl{"SDL", static_cast<AudioOutput*>(&g.sdl), &OpenOutput, &CloseOutput};
  tnwv_gn_device null{"Null", static_cast<AudioOutput*>(&g.null), &OpenOutput, &CloseOutput};
  tnwv_gn_device devices[2] = {options.nullAudioFirst ? null : sdl, options.nullAudioFirst ? sdl : null};
  result.tuneweave = Call<int32_t(const tnwv_gn_device*, int32_t, int64_t (*)(void), const char*)>(
      g.tuneweave, "tnwv_gn_bind_output", devices, 2, &ClockMicros, g.packageFolder.c_str());

  qsv_gn_host qsvHost{&ClockMicros, g.packageFolder.c_str()};
  result.qsv = Call<int32_t(const qsv_gn_host*)>(g.qsv, "qsv_gn_bind", &qsvHost);

  lnkp_gn_host linkHost{&ClockMicros, g.bundleIdentifier.c_str(), g.bundleVersion.c_str(), options.bundleVersionCode};
  result.linkport = Call<int32_t(const lnkp_gn_host*)>(g.linkport, "lnkp_gn_bind", &linkHost);

  result.gnnative = Call<int32_t(const char*)>(g.gnnative, "gnnative_gn_bind_data_folder", g.dataFolder.c_str());
  return result;
}

}  // namespace engine
