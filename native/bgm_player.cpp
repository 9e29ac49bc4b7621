/*
 * Keeps the music list in one static state that the methods share. Play works only between Create
 * and Destroy and answers false otherwise; it appends a track and records the name that
 * PlaySaveBgm replays. Pausing and resuming flip a flag on each track, while stopping empties the
 * list.
 */
#include "native/bgm_player.h"

#include <stdexcept>
#include <vector>

namespace gn {
namespace {
struct Track {
  std::string name;
  bool paused = false;
};
struct BgmState {
  bool created = false;
  std::string folder;
  std::vector<Track> tracks;
  std::string saved;
  float volume = 1.0f;
};
// Built on first use, so calls made during static initialisation find it ready.
BgmState& State() {
  static BgmState state;
  return state;
}
}  // namespace

bool BgmPlayer::isBluetoothSync = false;

void BgmPlayer::Create(std::string_view bgmFolder) {
  auto& s = State();
  if (s.created) throw std::logic_error("ERROR: BgmPlayer.Create()");
  s.created = true;
  s.folder = std::string(bgmFolder);
  s.tracks.reserve(64);
}

void BgmPlayer::Destroy() {
  auto& s = State();
  // The saved name and the volume are kept, so PlaySaveBgm can replay the last music after the
  // next Create.
  s.tracks.clear();
  s.folder.clear();
  s.created = false;
}

bool BgmPlayer::IsCreated() { return State().created; }
const std::string& BgmPlayer::Folder() { return State().folder; }

bool BgmPlayer::Play(std::string_view name, float volume) {
  auto& s = State();
  if (!s.created) return false;
  s.tracks.push_back({std::string(name), false});
  s.saved = std::string(name);
  s.volume = volume;
  return true;
}

void BgmPlayer::Update() {}

void BgmPlayer::PauseAll() {
  for (auto& t : State().tracks) t.paused = true;
}

void BgmPlayer::StopAll() { State().tracks.clear(); }

void BgmPlayer::ResumeAll(bool /*playRestart*/) {
  for (auto& t : State().tracks) t.paused = false;
}

bool BgmPlayer::PlaySaveBgm(float volume) {
  auto& s = State();
  if (!s.created || s.saved.empty()) return false;
  // Play takes a view and reassigns saved, so it is given a separate copy.
  std::string name = s.saved;
  return Play(name, volume);
}

void BgmPlayer::SetVolume(float volume) { State().volume = volume; }
size_t BgmPlayer::TrackCount() { return State().tracks.size(); }

size_t BgmPlayer::PlayingCount() {
  size_t n = 0;
  for (auto& t : State().tracks) n += !t.paused;
  return n;
}

float BgmPlayer::Volume() { return State().volume; }

}  // namespace gn
