/*
 * Adds to a running clock, at each reading, the song's step since the last one or else the
 * engine's.
 */
#include "play/view/song_clock.h"

#include <cmath>
#include <cstdlib>

#include "native/audio/tune_weave_cs.h"
#include "platform/engine/time/clock.h"

namespace gn {

void SongClock::Reset() {
  clock_ = 0;
  lastEngine_ = -1;
  lastSong_ = -1;
  started_ = false;
}

void SongClock::SongStarted(float fromSec) {
  lastSong_ = std::llround(static_cast<double>(fromSec) * 1e6);
  started_ = true;
}

int64_t SongClock::NowMicros(int32_t songPlayId) {
  const int64_t engineNow = engine::Clock::NowMicros();
  if (lastEngine_ < 0) {
    lastEngine_ = engineNow;
    clock_ = engineNow;
  }
  const int64_t engineStep = engineNow - lastEngine_;
  lastEngine_ = engineNow;
  int64_t step = engineStep;
  if (songPlayId >= 0 && TuneWeaveCS::GetState(songPlayId) == TuneWeaveCS::TNWV_STATE_PLAYING) {
    const auto song = static_cast<int64_t>(std::llround(static_cast<double>(TuneWeaveCS::GetSecTime(songPlayId)) * 1e6));
    // With an engine step of 16,667, a song step of 16,000 is 667 off and taken; one of 500,000 is
    // a jump.
    if (lastSong_ >= 0 && std::llabs((song - lastSong_) - engineStep) <= kJumpMicros) step = song - lastSong_;
    lastSong_ = song;
    started_ = false;
  } else if (!started_) {
    // A position set by SongStarted is kept until the song plays.
    lastSong_ = -1;
  }
  if (step > 0) clock_ += step;
  return clock_;
}

}  // namespace gn
