#pragma once
// The player of short sound effects: each call opens the named file of the
// effect folder as a stream and plays it once as a self-closing one-shot of
// the audio bridge. The switches are the music player's. Main thread only; the
// shared path builder keeps the folder, so a call builds no folder text.

#include <memory>
#include <string>

#include "native/audio/tune_weave_cs.h"

namespace gn {

class SoundFx {
 public:
  static void Create(const std::string& baseFolder);
  static void Destroy();
  // Effects on: at volume 0.7 (or vol) from the start.
  static void Play(const std::string& name);
  static void Play(const std::string& name, float vol);
  // Whatever the switches say.
  static void Play(const std::string& name, float vol, float offset);
  // Only while the Bluetooth delay test runs, effects on or off.
  static void playBluetoothSync(const std::string& name, float vol);
  // Opens the effect without playing it; the caller owns and closes it.
  static std::unique_ptr<TuneWeaveCS> Optimize(const std::string& name, bool streaming);

  static const std::string& BaseFolder();
  static void SetBaseFolder(const std::string& folder);
};

}  // namespace gn
