#pragma once
// The clock the play's sequencer runs on. While the song plays it advances
// with the song's position as the audio library reports it (the frames handed
// to the output device), so the chart keeps the song's pace through a device
// that runs a little fast or slow or stalls. A jump of the song's position
// that the engine clock does not explain (a seek, or the drift correction
// moving the song) is not followed: the chart goes on at the engine's pace and
// the drift correction settles the gap. Before the song starts, while it is
// paused, after it ends and without a song the clock runs on the engine clock
// from where it stands. It never moves back. The first reading after the
// song starts or resumes takes the song's own step from where it was started,
// not the engine's step of the frame: the chart then stands where the song is
// heard from its first frame on.

#include <cstdint>

namespace gn {

class SongClock {
 public:
  // A step of the song's position further than this from the engine's step
  // is a jump, not a pace.
  static constexpr int64_t kJumpMicros = 40'000;

  // The clock's reading for a song play (-1: none).
  int64_t NowMicros(int32_t songPlayId);
  void Reset();
  // The song was started (or resumed) from this second of its own: the
  // next reading while it plays steps by what it moved on from there.
  void SongStarted(float fromSec);

 private:
  int64_t clock_ = 0;
  int64_t lastEngine_ = -1;
  int64_t lastSong_ = -1;  // the song's position at the last reading, -1 when it was not playing
  bool started_ = false;   // lastSong_ holds where the song was started, until it plays
};

}  // namespace gn
