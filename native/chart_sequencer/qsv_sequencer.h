#pragma once
// One sequencer of the native chart sequencer library: a clock over an open
// chart context that reports the position in ticks, seconds, beats and
// measures, seeks, and lists the events in a window ahead into one reusable
// list. A failed open throws QsvError and leaves its negative result in QsvId.
// Queries on a sequencer that was never opened, or has no context, answer
// without touching a missing context. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/fast_value_array.h"
#include "native/chart_sequencer/qsv_context.h"

namespace gn::QSV {

class QsvSequencer {
 public:
  QsvSequencer() = default;
  ~QsvSequencer();
  QsvSequencer(const QsvSequencer&) = delete;
  QsvSequencer& operator=(const QsvSequencer&) = delete;

  // Wraps an id already open in the library; null for a negative id.
  static std::unique_ptr<QsvSequencer> Link(int32_t qsvId);

  void Open(std::shared_ptr<QsvContext> context, int32_t tick, int32_t viewEventCapacity);
  void Close();
  bool IsOpened() const { return qsvId_ >= 0; }

  const std::shared_ptr<QsvContext>& Context() const { return context_; }
  void SetContext(std::shared_ptr<QsvContext> context) { context_ = std::move(context); }
  int32_t QsvId() const { return qsvId_; }
  void SetQsvId(int32_t id) { qsvId_ = id; }
  // Event ids of the last view; null until the first successful open.
  using EventIdList = Ext::Collection::AntiGC::FastValueArray<int32_t>;
  const EventIdList* ViewEventList() const { return viewEventList_ ? &*viewEventList_ : nullptr; }

  bool Play();
  bool Pause();
  bool Stop();
  int32_t Update();
  // Runs the sequencer on a clock of the host's (microseconds), such as the
  // song's heard position; an empty one gives it back the wall clock. The
  // clock stays with this object across later opens.
  void SetClock(std::function<int64_t()> micros);
  int32_t State() const;
  bool IsPlaying() const;
  bool IsPaused() const;
  bool IsStopped() const;
  // The tick has reached the chart's tickLength; false without a context.
  bool IsEnd() const;

  int32_t Tick() const;
  void SetTick(int32_t value);
  double TickReal() const;
  void SetTickReal(double value);
  float Sec() const;
  void SetSec(float value);
  int32_t Ms() const;
  void SetMs(int32_t value);
  double NormalizedTime() const;
  void SetNormalizedTime(double value);

  float Measure() const;
  float Beat() const;
  int32_t TickInBeat() const;
  float BeatInMeasure() const;
  int32_t TickInMeasure() const;
  float MeasureInTempo() const;
  float BeatInTempo() const;
  int32_t TickInTempo() const;
  float Measure01() const;
  float Beat01() const;
  int32_t TempoId() const;

  bool ViewEvent(int32_t tickStart, int32_t duration, bool isSkip, int32_t beforeStartEventId);

 private:
  // Seeks to the tick of a second on the context's tempo map, when it has one.
  void SeekToSec(float sec);

  void BindClock();

  std::shared_ptr<QsvContext> context_;
  int32_t qsvId_ = -1;
  bool owned_ = true;  // a linked id belongs to whoever opened it
  std::unique_ptr<std::function<int64_t()>> clock_;  // a stable address for the library
  std::optional<EventIdList> viewEventList_;
};

}  // namespace gn::QSV
