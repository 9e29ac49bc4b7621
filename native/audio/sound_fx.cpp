/*
 * Plays short effects as one-shots that the audio bridge owns and closes. The two shorter Play
 * forms check the effect switch and playBluetoothSync its own, then all pass to the Play with an
 * offset, which builds the path and starts the stream.
 */
#include "native/audio/sound_fx.h"

#include "native/audio/audio_folder.h"
#include "native/audio/bgm_player.h"

namespace gn {
namespace {

struct State {
  std::string baseFolder;
  std::string sb;
  State() { sb.reserve(1024); }
};

State& S() {
  static State state;
  return state;
}

// Folder + name in the shared builder.
const std::string& PathOf(const std::string& name) {
  State& s = S();
  // Cuts the last name off and leaves the folder, which holds only because SetBaseFolder writes
  // both texts together. The returned reference changes with the next call.
  s.sb.resize(s.baseFolder.size());
  s.sb += name;
  return s.sb;
}

}  // namespace

void SoundFx::Create(const std::string& baseFolder) { SetBaseFolder(NormalizeAudioFolder(baseFolder)); }

void SoundFx::Destroy() { SetBaseFolder(""); }

void SoundFx::SetBaseFolder(const std::string& folder) {
  State& s = S();
  s.baseFolder = folder;
  s.sb.assign(s.baseFolder);
}

const std::string& SoundFx::BaseFolder() { return S().baseFolder; }

void SoundFx::Play(const std::string& name) {
  if (BgmPlayer::IsEffectSound()) Play(name, 0.7f, 0);
}

void SoundFx::Play(const std::string& name, float vol) {
  if (BgmPlayer::IsEffectSound()) Play(name, vol, 0);
}

void SoundFx::Play(const std::string& name, float vol, float offset) {
  TuneWeaveCS::OpenAndPlayOneshotStreaming(PathOf(name), vol, 0.5f, offset);
}

void SoundFx::playBluetoothSync(const std::string& name, float vol) {
  if (BgmPlayer::IsBluetoothSync()) Play(name, vol, 0);
}

std::unique_ptr<TuneWeaveCS> SoundFx::Optimize(const std::string& name, bool streaming) {
  return TuneWeaveCS::OpenOneshot(PathOf(name), streaming);
}

}  // namespace gn
