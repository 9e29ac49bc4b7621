#pragma once
// The background-music player: a list of open music tracks over the native
// audio engine, in the music folder given at Create.

#include <cstddef>
#include <string>
#include <string_view>

namespace gn {

class BgmPlayer {
 public:
  static bool isBluetoothSync;

  // Fails with "ERROR: BgmPlayer.Create()" when called twice without Destroy.
  static void Create(std::string_view bgmFolder);
  static void Destroy();
  static bool IsCreated();
  static const std::string& Folder();

  // Plays a track of the music folder (looped) and remembers it as the saved
  // music; answers whether a track was opened.
  static bool Play(std::string_view name, float volume);
  static void Update();
  static void PauseAll();
  static void StopAll();
  static void ResumeAll(bool playRestart);
  // Plays the saved music again; answers whether it did.
  static bool PlaySaveBgm(float volume);
  static void SetVolume(float volume);

  static size_t TrackCount();
  // Tracks that are open and not paused.
  static size_t PlayingCount();
  static float Volume();
};

}  // namespace gn
