#pragma once
// Binds the native libraries to the engine at start-up: the audio engine to
// the audio outputs and the clock, the chart library to the clock, the system
// bridge to the clock and the bundle values, the key provider to the data
// folder. A shared library cannot read the engine's statics, so the engine
// hands each one function pointers through entry points the game never calls.
// Call once, before the game's first native call.

#include <cstdint>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

struct NativeGlueOptions {
  // Headless runs list the null device first, so the game's choice of device
  // 0 picks it; window runs list the SDL device first.
  bool nullAudioFirst = true;
  std::string dataFolder;     // where the settings file lives
  std::string packageFolder;  // the built-in files "jar:" URIs name
  std::string bundleIdentifier;
  std::string bundleVersion;
  int32_t bundleVersionCode = 0;
};

// Which libraries were found and bound.
struct NativeGlueResult {
  bool tuneweave = false;
  bool qsv = false;
  bool linkport = false;
  bool gnnative = false;
};

NativeGlueResult BindNativeLibraries(const NativeGlueOptions& options);

// The two audio outputs the audio engine can open (tests pump and read the null one).
NullAudioOutput& NullAudioDevice();
SdlAudioOutput& SdlAudioDevice();

}  // namespace engine
