#pragma once
// The background music player: a list of named tracks, each a sound object of
// the audio bridge, with the game's sound switches, the track to replay after
// interruptions (SaveBgm) and the track that is the music preview. The
// per-frame sweep drops tracks that have ended or died. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "native/audio/tune_weave_cs.h"

namespace gn {

// The failure of a second Create.
class BgmPlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BgmPlayer {
 public:
  // One track.
  struct BgmData {
    std::optional<std::string> name;
    std::unique_ptr<TuneWeaveCS> audio;
    bool isLoop = false;
    bool isStreaming = false;
    int32_t pcmPlayId = -1;
    int32_t pcmUniqueKey = -1;
    bool isWait = false;

    // The play id: the stream's handle, or the play of a decoded sound.
    int32_t PlayId() const;
    void Close();
  };

  static void Create(const std::string& bgmFolder);
  static void Destroy();
  static TuneWeaveCS* Play(const std::string& name, bool loop, float volume, bool isStreaming, bool useBaseFolder,
                           bool isPreview);
  static TuneWeaveCS* PlaySingle(const std::string& name, bool loop, float volume, bool isStreaming,
                                 bool useBaseFolder);
  static TuneWeaveCS* PlaySaveBgm(float volume);
  static bool Preload(const std::string& name, bool isStreaming, bool useBaseFolder);
  static bool Stop(const std::string& name);
  static void StopAll();
  static void StopAllBgm();
  static void StopAllWithoutSelectedBgm(const std::string& without);
  static void PauseAll();
  static void ResumeAll(bool playRestart);
  static void SetVolume(float volume);
  static void Update();
  static bool IsPlaying(const std::string& name);
  static int32_t FindIndex(const std::string& name);
  static TuneWeaveCS* GetAt(int32_t idx);
  static void ClearPreviewPath();
  static std::string GetPath(const std::string& name, bool useBaseFolder);
  static std::unique_ptr<TuneWeaveCS> LoadAudio(const std::string& path, bool streaming);
  static std::unique_ptr<TuneWeaveCS> LoadAndPlayStreamingAudio(const std::string& path, bool isLoop, float volume);

  static int32_t Count();
  static const std::optional<std::string>& BgmFolder();
  static void SetBgmFolder(const std::optional<std::string>& folder);
  static bool IsBgmSound();
  static void SetIsBgmSound(bool on);
  static float BgmSound_volume();
  static void SetBgmSound_volume(float volume);
  static bool IsBluetoothSync();
  static void SetIsBluetoothSync(bool on);
  static bool IsEffectSound();
  static void SetIsEffectSound(bool on);
  static bool IsNotResumePlayBgm();
  static void SetIsNotResumePlayBgm(bool on);
  // The last track asked for by PlaySingle, and the preview's name.
  static const BgmData& SaveBgm();
  static const std::optional<std::string>& PreviewPath();
};

}  // namespace gn
