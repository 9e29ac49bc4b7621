/*
 * Keeps the background music as a list of named tracks in one shared State. Play looks a name up
 * with FindIndex and returns the track already there, starts a preloaded one or opens a new sound
 * object; Preload adds an entry that waits for Play. Tracks leave through Stop, the StopAll group
 * or the Update sweep, which close the sound object before the entry goes. Create must run before
 * a track can be added, and may run again only after Destroy.
 */
#include "native/audio/bgm_player.h"

#include <vector>

#include "native/audio/audio_folder.h"

namespace gn {
namespace {

using BgmData = BgmPlayer::BgmData;
using TW = TuneWeaveCS;

struct State {
  std::optional<std::vector<BgmData>> list;  // none until Create
  std::optional<std::string> folder;
  std::string sb;
  bool isEffectSound = true;
  // Only name, isLoop and isStreaming are filled, by PlaySingle; audio stays null here.
  BgmData saveBgm;
  // Starts as an empty text and becomes none after ClearPreviewPath; StopAllBgm takes both to mean
  // that there is no preview.
  std::optional<std::string> previewPath = std::string();
  bool isBgmSound = true;
  float bgmSoundVolume = 0.7f;
  bool isBluetoothSync = false;
  bool isNotResumePlayBgm = false;

  State() { sb.reserve(1024); }
};

State& S() {
  static State state;
  return state;
}

void RemoveAt(std::vector<BgmData>& list, size_t i) {
  list[i].Close();
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// True when nothing of the track is left to play. The validity calls answer 0 while an id still
// belongs to its key. A decoded track needs two checks, because its Handle names the buffer while
// its play has an id and key of its own.
bool ShouldSweep(const BgmData& track) {
  const TW* a = track.audio.get();
  if (a == nullptr) return true;
  TW::Native& n = TW::Plug();
  if (a->PlayType == TW::PLAYTYPE::PCMFull) {
    if (n.tnwv_buffer_is_valid(a->Handle, a->UniqueKey) != 0) return true;
    // A preloaded track has no play yet: nothing of it has ended.
    if (track.isWait) return false;
    if (n.tnwv_is_valid(track.pcmPlayId, track.pcmUniqueKey) != 0) return true;
  } else if (a->PlayType == TW::PLAYTYPE::PCMStreaming) {
    if (n.tnwv_is_valid(a->Handle, a->UniqueKey) != 0) return true;
  } else if (a->Handle == -1) {
    return true;
  }
  // A looping track stays in the list even when stopped; only a dead handle sweeps it.
  if (track.isLoop) return false;
  int32_t state = TW::GetState(track.PlayId());
  return state == TW::TNWV_STATE_STOPPED || state == -1;
}

// Takes the named track out, stops the rest and keeps it as the only one.
void KeepOnly(size_t index) {
  auto& list = *S().list;
  // Moved out before StopAll, which closes whatever is still in the list; the erased entry is an
  // empty shell by then. StopAll clears the list without resetting the optional, so the reference
  // stays valid for the push_back.
  BgmData kept = std::move(list[index]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  BgmPlayer::StopAll();
  list.push_back(std::move(kept));
}

}  // namespace

// Gives -1 for a stream without a sound object and for a decoded track that has not been played
// yet.
int32_t BgmData::PlayId() const {
  if (isStreaming) return audio ? audio->Handle : -1;
  return pcmPlayId;
}

void BgmData::Close() {
  if (audio) audio->Close();
  audio.reset();
}

void BgmPlayer::Create(const std::string& bgmFolder) {
  State& s = S();
  // Thrown before anything changes, so the running player keeps its folder and tracks.
  if (s.list) throw BgmPlayerError("ERROR: BgmPlayer.Create()");
  s.folder = NormalizeAudioFolder(bgmFolder);
  s.sb.assign(*s.folder);
  s.list.emplace();
  s.list->reserve(64);
}

// Works without a list too, since StopAll then returns at once. The switches, the saved track and
// the preview path survive; the folder becomes an empty text, not none.
void BgmPlayer::Destroy() {
  State& s = S();
  StopAll();
  s.list.reset();
  s.folder = std::string();
  s.sb.clear();
}

// Returns a copy, so the next call may overwrite the shared buffer. With folder "C:/media/bgm/"
// the name "x.a.bytes" gives "C:/media/bgm/x.a.bytes"; a folder of none counts as empty.
std::string BgmPlayer::GetPath(const std::string& name, bool useBaseFolder) {
  if (!useBaseFolder) return name;
  State& s = S();
  s.sb.assign(s.folder.value_or(""));
  s.sb += name;
  return s.sb;
}

std::unique_ptr<TuneWeaveCS> BgmPlayer::LoadAudio(const std::string& path, bool streaming) {
  return TW::OpenOneshot(path, streaming);
}

std::unique_ptr<TuneWeaveCS> BgmPlayer::LoadAndPlayStreamingAudio(const std::string& path, bool isLoop, float volume) {
  std::unique_ptr<TW> audio = TW::OpenOneshot(path, true);
  if (audio) audio->Play(volume, 0.5f, 0, isLoop);
  return audio;
}

// The list owns the returned object, so the pointer holds only until the track is removed; growth
// of the list moves the entries, not the sound objects. A track that is already started comes back
// unchanged, with the new volume and loop flag ignored.
TuneWeaveCS* BgmPlayer::Play(const std::string& name, bool loop, float volume, bool isStreaming, bool useBaseFolder,
                             bool isPreview) {
  State& s = S();
  // Stores the name as given, not the full path, because StopAllBgm searches the list by name.
  if (isPreview) s.previewPath = name;
  const std::string path = GetPath(name, useBaseFolder);
  for (;;) {
    // Without a list a new track could not be kept: nothing is opened.
    if (!s.list) return nullptr;
    auto& list = *s.list;
    int32_t index = FindIndex(name);
    if (index < 0) {
      std::unique_ptr<TW> audio = isStreaming ? LoadAndPlayStreamingAudio(path, loop, volume) : LoadAudio(path, false);
      if (!audio) return nullptr;
      BgmData track;
      track.name = name;
      track.isLoop = loop;
      track.isStreaming = isStreaming;
      if (!isStreaming) {
        track.pcmPlayId = audio->Play(volume, 0.5f, 0, loop);
        track.pcmUniqueKey = TW::Plug().tnwv_get_unique_key(track.pcmPlayId);
      }
      track.isWait = false;
      track.audio = std::move(audio);
      list.push_back(std::move(track));
      return list.back().audio.get();
    }
    BgmData& track = list[static_cast<size_t>(index)];
    if (!track.isWait) return track.audio.get();
    track.isLoop = loop;
    track.isWait = false;
    int32_t id = track.audio ? track.audio->Play(volume, 0.5f, 0, loop) : -1;
    if (id >= 0) {
      // A stream plays under its own handle, so only a decoded sound has a new play id and key to
      // remember.
      if (!track.isStreaming) {
        track.pcmPlayId = id;
        track.pcmUniqueKey = TW::Plug().tnwv_get_unique_key(id);
      }
      return track.audio.get();
    }
    // A preloaded track that does not start is dropped and the search begins again, ending in
    // another waiting entry of that name or a fresh open. Each pass removes one entry, so the loop
    // ends.
    RemoveAt(list, static_cast<size_t>(index));
  }
}

TuneWeaveCS* BgmPlayer::PlaySingle(const std::string& name, bool loop, float volume, bool isStreaming,
                                   bool /*useBaseFolder*/) {
  State& s = S();
  // Remembered before the switch is checked, so that PlaySaveBgm can start the track once music is
  // turned on.
  s.saveBgm.name = name;
  s.saveBgm.isLoop = loop;
  s.saveBgm.isStreaming = isStreaming;
  if (!s.isBgmSound) return nullptr;
  StopAllWithoutSelectedBgm(name);
  // Always under the music folder, so that PlaySaveBgm plays it the same way.
  return Play(name, loop, volume, isStreaming, true, false);
}

TuneWeaveCS* BgmPlayer::PlaySaveBgm(float volume) {
  State& s = S();
  if (!s.isBgmSound || !s.saveBgm.name) return nullptr;
  return Play(*s.saveBgm.name, s.saveBgm.isLoop, volume, s.saveBgm.isStreaming, true, false);
}

bool BgmPlayer::Preload(const std::string& name, bool isStreaming, bool useBaseFolder) {
  State& s = S();
  if (!s.list) return false;
  std::unique_ptr<TW> audio = LoadAudio(GetPath(name, useBaseFolder), isStreaming);
  if (!audio) return false;
  BgmData track;
  track.name = name;
  track.audio = std::move(audio);
  track.isStreaming = isStreaming;
  track.isLoop = false;
  // Tells Play to start this entry instead of returning it as running, and keeps a decoded one out
  // of the sweep while it has no play.
  track.isWait = true;
  s.list->push_back(std::move(track));
  return true;
}

bool BgmPlayer::Stop(const std::string& name) {
  int32_t index = FindIndex(name);
  if (index < 0) return false;
  auto& list = *S().list;
  BgmData& track = list[static_cast<size_t>(index)];
  if (track.audio) {
    int32_t id = track.PlayId();
    int32_t key = track.isStreaming ? track.audio->UniqueKey : track.pcmUniqueKey;
    // The id is stopped only while it still belongs to this track's key; otherwise the stop could
    // hit another sound that has taken the id.
    if (TW::Plug().tnwv_is_valid(id, key) == 0) TW::Stop(id);
  }
  RemoveAt(list, static_cast<size_t>(index));
  return true;
}

void BgmPlayer::StopAll() {
  State& s = S();
  if (!s.list) return;
  for (size_t i = s.list->size(); i-- > 0;) (*s.list)[i].Close();
  s.list->clear();
}

void BgmPlayer::StopAllWithoutSelectedBgm(const std::string& without) {
  if (!S().list) return;
  int32_t index = FindIndex(without);
  if (index < 0) {
    StopAll();
    return;
  }
  KeepOnly(static_cast<size_t>(index));
}

void BgmPlayer::StopAllBgm() {
  State& s = S();
  if (!s.list) return;
  if (s.previewPath && !s.previewPath->empty()) {
    int32_t index = FindIndex(*s.previewPath);
    if (index >= 0) {
      KeepOnly(static_cast<size_t>(index));
      return;
    }
  }
  StopAll();
}

void BgmPlayer::Update() {
  State& s = S();
  if (!s.list || s.list->empty()) return;
  auto& list = *s.list;
  // Runs backwards, so that removing an entry does not shift the ones still to be visited.
  for (size_t i = list.size(); i-- > 0;)
    if (ShouldSweep(list[i])) RemoveAt(list, i);
}

void BgmPlayer::PauseAll() {
  State& s = S();
  if (!s.list) return;
  // Sweeps first, so that ended or dead tracks get no pause call.
  Update();
  for (size_t i = s.list->size(); i-- > 0;) {
    const BgmData& track = (*s.list)[i];
    if (track.audio) TW::Pause(track.PlayId());
  }
}

void BgmPlayer::ResumeAll(bool playRestart) {
  State& s = S();
  // Comes before Restore, so the flag holds back the device as well as the tracks.
  if (s.isNotResumePlayBgm) return;
  TW::Restore();
  if (!s.list) return;
  Update();
  for (size_t i = s.list->size(); i-- > 0;) {
    const BgmData& track = (*s.list)[i];
    if (!track.audio) continue;
    int32_t id = track.PlayId();
    if (playRestart) TW::SetSecTime(id, 0);
    TW::Resume(id);
  }
}

void BgmPlayer::SetVolume(float volume) {
  State& s = S();
  if (!s.list) return;
  for (const BgmData& track : *s.list)
    if (track.audio && track.audio->Handle != -1) TW::SetVolume(track.PlayId(), volume);
}

bool BgmPlayer::IsPlaying(const std::string& name) { return FindIndex(name) >= 0; }

int32_t BgmPlayer::FindIndex(const std::string& name) {
  State& s = S();
  if (!s.list) return -1;
  for (size_t i = 0; i < s.list->size(); ++i)
    if ((*s.list)[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

TuneWeaveCS* BgmPlayer::GetAt(int32_t idx) {
  State& s = S();
  if (!s.list || idx < 0 || static_cast<size_t>(idx) >= s.list->size()) return nullptr;
  return (*s.list)[static_cast<size_t>(idx)].audio.get();
}

void BgmPlayer::ClearPreviewPath() { S().previewPath.reset(); }

int32_t BgmPlayer::Count() { return S().list ? static_cast<int32_t>(S().list->size()) : 0; }
const std::optional<std::string>& BgmPlayer::BgmFolder() { return S().folder; }
// Stored as given, without NormalizeAudioFolder: GetPath puts the name directly behind it, so the
// caller must supply the trailing "/".
void BgmPlayer::SetBgmFolder(const std::optional<std::string>& folder) { S().folder = folder; }
bool BgmPlayer::IsBgmSound() { return S().isBgmSound; }
void BgmPlayer::SetIsBgmSound(bool on) { S().isBgmSound = on; }
float BgmPlayer::BgmSound_volume() { return S().bgmSoundVolume; }
void BgmPlayer::SetBgmSound_volume(float volume) { S().bgmSoundVolume = volume; }
bool BgmPlayer::IsBluetoothSync() { return S().isBluetoothSync; }
void BgmPlayer::SetIsBluetoothSync(bool on) { S().isBluetoothSync = on; }
bool BgmPlayer::IsEffectSound() { return S().isEffectSound; }
void BgmPlayer::SetIsEffectSound(bool on) { S().isEffectSound = on; }
bool BgmPlayer::IsNotResumePlayBgm() { return S().isNotResumePlayBgm; }
void BgmPlayer::SetIsNotResumePlayBgm(bool on) { S().isNotResumePlayBgm = on; }
const BgmData& BgmPlayer::SaveBgm() { return S().saveBgm; }
const std::optional<std::string>& BgmPlayer::PreviewPath() { return S().previewPath; }

}  // namespace gn
