#pragma once
// The store's own background track. When the store popup has loaded, the
// tracks that were playing fade to silence (and keep playing) while the store
// track fades in; when it closes, the store track fades out and is closed and
// the earlier tracks restart from second 0 and fade back to the volume each
// had when the store opened. The fades are frame tasks: the queued tracks take
// turns, one step of 1/30 per frame. A newer swap outdates the older fades
// (their generation), which end on their next step.
//
// The state lives apart from the store flow: a closing fade runs on after the
// flow has gone.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/tasks/task.h"

namespace gn {

class TuneWeaveCS;

class StoreMusic {
 public:
  // One queued track and the volume its fade-in ends at.
  struct Track {
    TuneWeaveCS* audio = nullptr;
    float target = 1.0f;
  };
  using Queue = std::deque<Track>;

  static constexpr float kSpeed = 1.0f / 30;

  // The swaps run by the store flow.
  static void OnStoreLoaded();
  static void OnStoreClosed();
  // Forgets the remembered tracks and plays the store track at 0.7 when
  // music is on (the return from the background before the popup is open).
  static void ResetAudio();

  // One fade step over the queue at `cursor` (the fade-out passes a negative
  // speed). True when the step ended a track (it leaves the queue, the cursor
  // goes back to the head) or the fade (cursor cleared: empty queue); false
  // when the task should wait a frame. A track that is gone or no longer
  // valid is dropped and the step goes on with the next one.
  static bool FadeInVolume(float speed, Queue& queue, std::optional<size_t>& cursor);
  static engine::Task FadeInAudio(std::shared_ptr<Queue> queue, float speed, bool rewind, int32_t gen);
  static engine::Task FadeOutAudio(std::shared_ptr<Queue> queue, float speed, bool isAutoClose, int32_t gen);

  static int32_t Generation();
  // The earlier tracks remembered by the last load, in the player's order.
  static std::vector<Track> PrevBgms();
  // Drops every remembered track and fade (tests and the shell's restart).
  static void Reset();
};

}  // namespace gn
