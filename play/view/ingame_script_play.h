#pragma once
// Plays the running chart through the engine's touch input, as fingers
// would, from the notes the play view has loaded: the script verb "play"
// (engine/host/input_script.h) and benchmark harnesses use it.
//
// The notes are taken in chart order in units: a tap, or a long note with
// all its parts (a long note's parts take its start's judgement, and missing
// its start misses them all). Each unit gets one kind of hit:
// - Perfect: pressed at its judging second at its lane's centre (a tap
//   lifted 50 ms later; a long note held, slid along its parts' lanes and
//   lifted at its end), judged SuperPerfect;
// - Great: the same, off the lane's centre by more than the SuperPerfect
//   distance, judged Perfect;
// - Good: the same, pressed 0.2 s late, judged Good;
// - Miss: not touched.
// A mix "P G B M" gives every unit the kind furthest behind its share of the
// notes planned so far (by the notes each unit holds), in a fixed order, so a
// run is repeatable; a unit whose lane holds another note too near for a late
// press or an untouched note takes the next kind behind its share that it can.
//
// The plan is made when the play starts; each frame only injects the events
// that fall into it, allocating nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "play/view/note.h"

namespace gn {

class IngameView;

class IngameScriptPlay {
 public:
  // The kinds of hit, in the order of a mix's counts.
  enum class KIND : int32_t { Perfect = 0, Great = 1, Good = 2, Miss = 3 };
  static constexpr float kTapHoldSec = 0.05f;
  static constexpr float kLateSec = 0.2f;

  struct Event {
    float sec = 0;  // chart second (judging time) of the event
    enum class Kind : int32_t { Down, Move, Up } kind = Kind::Down;
    int32_t finger = 0;
    engine::Vector2 pixel;  // screen position, origin bottom left
  };

  // Plans the play of `view` (loaded, with its lanes laid out) with a mix
  // of kinds per hundred notes (perfect, great, good, miss); false with the
  // reason when the view has no notes to play.
  bool Start(IngameView& view, const std::array<int32_t, 4>& mix, std::string* why = nullptr);
  // Before a frame: injects the events of the coming frame. True once the
  // play has ended (the view gone or finished, or its game-over popup up).
  bool Step();
  // Injects the events up to chart second `chartNow` + `frameSec` at their
  // engine-clock times, `chartNow` being the chart's second at the clock's
  // now (what Step does, given the times).
  void InjectUpTo(float chartNow, float frameSec);
  void Stop();
  bool IsStarted() const { return view_ != nullptr; }
  bool HasEnded() const;

  // What the plan expects of the play's judgement counts, by Note::JUDGEMENT
  // (Miss, Good, Perfect, SuperPerfect).
  const std::array<int32_t, 4>& PlannedJudgements() const { return planned_; }
  const std::vector<Event>& Events() const { return events_; }
  // The plan by unit: a tap or a long note's start, its kind, its notes.
  struct Planned {
    const Note* start = nullptr;
    KIND kind = KIND::Perfect;
    int32_t notes = 1;
  };
  const std::vector<Planned>& Units() const { return units_; }

  // Installs the script language's player for the play verb (start-up).
  static void Install();
  // The player the script language's "play" verb uses.
  static IngameScriptPlay& Scripted();

 private:
  void Plan(const std::array<int32_t, 4>& mix);
  engine::Vector2 Pixel(int32_t channel, float offset) const;

  IngameView* view_ = nullptr;
  std::vector<Event> events_;
  std::vector<Planned> units_;
  size_t next_ = 0;
  std::array<int32_t, 4> planned_{};
  // Fingers that have had an event in the frame being injected.
  std::array<int32_t, 32> seen_{};
};

}  // namespace gn
