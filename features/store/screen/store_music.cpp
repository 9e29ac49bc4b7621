/*
 * Swaps the background music when the store opens and closes by running frame tasks that move
 * track volumes in small steps. A swap raises the shared generation, puts new queues in the shared
 * state and starts tasks that hold their own queue and generation. After a frame's wait a task
 * compares its generation with the shared one and ends when a newer swap has come. FadeStep does
 * the volume arithmetic, while the task loops wait, rewind and close. Loading remembers the other
 * tracks, and closing consumes that list, so a close brings back what the latest load recorded.
 */
#include "features/store/screen/store_music.h"

#include <algorithm>

#include "features/store/store_popup.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "native/audio/bgm_player.h"
#include "native/audio/tune_weave_cs.h"

namespace gn {
namespace {

using TW = TuneWeaveCS;

struct MusicState {
  int32_t generation = 0;
  std::vector<StoreMusic::Track> prevBgms;
  // The queues of the latest swap; an older fade keeps its own until it ends.
  std::shared_ptr<StoreMusic::Queue> fadeOut = std::make_shared<StoreMusic::Queue>();
  std::shared_ptr<StoreMusic::Queue> fadeIn = std::make_shared<StoreMusic::Queue>();
};
MusicState& S() {
  static MusicState state;
  return state;
}

// The track is still one of the player's (a sweep or a stop may have
// dropped it since it was queued).
bool Listed(const TW* audio) {
  if (!audio) return false;
  for (int32_t i = 0; i < BgmPlayer::Count(); ++i)
    if (BgmPlayer::GetAt(i) == audio) return true;
  return false;
}

// The order of the tests matters: Listed compares addresses without reading the track, so a
// pointer to a track that has gone is not dereferenced.
bool Playable(const TW* audio) {
  return Listed(audio) && audio->Handle >= 0 && TW::Plug().tnwv_is_valid(audio->Handle, audio->UniqueKey) == 0;
}

TW* StoreTrack() {
  const int32_t index = BgmPlayer::FindIndex(StorePopup::BGM_SHOP);
  return index < 0 ? nullptr : BgmPlayer::GetAt(index);
}

// The step's outcome and the track it finished, if any.
struct Step {
  bool ended = false;
  TW* finished = nullptr;
};

Step FadeStep(float speed, StoreMusic::Queue& queue, std::optional<size_t>& cursor) {
  // Tracks that cannot be faded any more leave the queue; the others go on.
  while (cursor && *cursor < queue.size() && !Playable(queue[*cursor].audio))
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*cursor));
  if (!cursor || queue.empty()) {
    cursor.reset();
    return {true, nullptr};
  }
  if (*cursor >= queue.size()) cursor = 0;
  StoreMusic::Track& track = queue[*cursor];
  TW* audio = track.audio;
  // A fade-out ignores the target and caps at 1. The closing store track is queued with target 0,
  // and a cap of 0 would silence it in a single step.
  const float top = speed > 0 ? std::clamp(track.target, 0.0f, 1.0f) : 1.0f;
  // The clamp lands the last step exactly on its end: 0.68 + 1/30 is 0.713, cut to a target of
  // 0.7.
  const float volume = std::clamp(TW::GetVolume(audio->Handle) + speed, 0.0f, top);
  TW::SetVolume(audio->Handle, volume);
  if (volume <= 0 || volume >= top) {
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*cursor));
    cursor = 0;
    return {true, audio};
  }
  cursor = *cursor + 1 < queue.size() ? *cursor + 1 : 0;
  return {false, nullptr};
}

void Start(engine::Task task) { CoroutineTaskManager::AddTask(std::move(task)); }

}  // namespace

int32_t StoreMusic::Generation() { return S().generation; }

std::vector<StoreMusic::Track> StoreMusic::PrevBgms() { return S().prevBgms; }

void StoreMusic::Reset() {
  MusicState& s = S();
  ++s.generation;
  s.prevBgms.clear();
  s.fadeOut = std::make_shared<Queue>();
  s.fadeIn = std::make_shared<Queue>();
}

bool StoreMusic::FadeInVolume(float speed, Queue& queue, std::optional<size_t>& cursor) {
  return FadeStep(speed, queue, cursor).ended;
}

// The queue is taken by value so that the coroutine keeps it alive across its waits, after a newer
// swap has replaced the shared one.
engine::Task StoreMusic::FadeInAudio(std::shared_ptr<Queue> queue, float speed, bool rewind, int32_t gen) {
  if (!queue || queue->empty()) co_return;
  std::optional<size_t> cursor = 0;
  for (;;) {
    if (rewind && *cursor < queue->size() && Playable((*queue)[*cursor].audio))
      TW::SetSecTime((*queue)[*cursor].audio->Handle, 0);
    Step step = FadeStep(speed, *queue, cursor);
    while (!step.ended) {
      co_await engine::NextFrame{};
      // Without this test an old fade and a newer one would pull the same track's volume in
      // opposite directions.
      if (gen != S().generation) {
        Ext::DebugX::LogWarning("FadeInAudio is called again");
        co_return;
      }
      step = FadeStep(speed, *queue, cursor);
    }
    if (!cursor || queue->empty()) co_return;
    cursor = 0;
  }
}

engine::Task StoreMusic::FadeOutAudio(std::shared_ptr<Queue> queue, float speed, bool isAutoClose, int32_t gen) {
  if (!queue || queue->empty()) co_return;
  std::optional<size_t> cursor = 0;
  for (;;) {
    Step step = FadeStep(-speed, *queue, cursor);
    while (!step.ended) {
      co_await engine::NextFrame{};
      if (gen != S().generation) {
        Ext::DebugX::LogWarning("FadeOutAudio is called again");
        co_return;
      }
      step = FadeStep(-speed, *queue, cursor);
    }
    // A fade outdated before its end returns above, so its store track stays open for the reopened
    // store.
    if (isAutoClose && step.finished) step.finished->Close();
    if (!cursor || queue->empty()) co_return;
    cursor = 0;
  }
}

void StoreMusic::OnStoreLoaded() {
  MusicState& s = S();
  const int32_t gen = ++s.generation;
  const bool on = BgmPlayer::IsBgmSound();
  // Plays at volume 0, so the fade-in starts from silence. It runs before StoreTrack, which finds
  // the track by name in the player's list.
  if (on) BgmPlayer::Play(StorePopup::BGM_SHOP, true, 0.0f, true, true, false);
  // A track still coming back from an earlier store keeps the volume it had
  // before that store, not the one it has reached.
  const Queue earlier = *s.fadeIn;
  s.prevBgms.clear();
  s.fadeOut = std::make_shared<Queue>();
  s.fadeIn = std::make_shared<Queue>();
  TW* shop = StoreTrack();
  for (int32_t i = 0; i < BgmPlayer::Count(); ++i) {
    TW* audio = BgmPlayer::GetAt(i);
    if (!audio || audio == shop || !audio->Info) continue;
    float volume = std::clamp(TW::GetVolume(audio->Handle), 0.0f, 1.0f);
    for (const Track& t : earlier)
      if (t.audio == audio) volume = t.target;
    s.prevBgms.push_back({audio, volume});
    s.fadeOut->push_back({audio, volume});
  }
  if (!s.fadeOut->empty()) Start(FadeOutAudio(s.fadeOut, kSpeed, false, gen));
  if (on && shop) {
    s.fadeIn->push_back({shop, 1.0f});
    Start(FadeInAudio(s.fadeIn, kSpeed, false, gen));
  }
}

void StoreMusic::OnStoreClosed() {
  MusicState& s = S();
  const int32_t gen = ++s.generation;
  s.fadeOut = std::make_shared<Queue>();
  if (TW* shop = StoreTrack()) {
    s.fadeOut->push_back({shop, 0.0f});
    Start(FadeOutAudio(s.fadeOut, kSpeed, true, gen));
  }
  // The targets stay in this queue after the list is cleared, which is where a reopening during
  // the fade finds them.
  s.fadeIn = std::make_shared<Queue>(s.prevBgms.begin(), s.prevBgms.end());
  s.prevBgms.clear();
  if (!s.fadeIn->empty()) Start(FadeInAudio(s.fadeIn, kSpeed, true, gen));
}

void StoreMusic::ResetAudio() {
  MusicState& s = S();
  s.prevBgms.clear();
  s.fadeOut = std::make_shared<Queue>();
  s.fadeIn = std::make_shared<Queue>();
  if (BgmPlayer::IsBgmSound()) BgmPlayer::Play(StorePopup::BGM_SHOP, true, 0.7f, true, true, false);
}

}  // namespace gn
