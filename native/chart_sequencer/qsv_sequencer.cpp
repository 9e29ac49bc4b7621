/*
 * Drives one sequencer of the native library through its integer id, where a negative id means
 * none is open. Open takes the id and binds the stored clock; play, update and position calls then
 * pass that id on. Seeks given as seconds or as a fraction of the chart also need context_, which
 * supplies the tempo conversion or the chart length. ViewEvent copies the ids the library finds
 * into one list, which Open, Stop, Close and the next view empty.
 */
#include "native/chart_sequencer/qsv_sequencer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/errors.h"

namespace gn::QSV {
namespace {

qsv::Native& P() { return qsv::Plug(); }

}  // namespace

// A linked id is left open for its owner. The catch is needed because an exception leaving a
// destructor ends the process.
QsvSequencer::~QsvSequencer() {
  if (!owned_) return;
  try {
    Close();
  } catch (const std::exception&) {
    // A library without its entry points holds nothing to close.
  }
}

// The result has no context, so until SetContext is called IsEnd answers false and seeks by second
// or normalized time do nothing.
std::unique_ptr<QsvSequencer> QsvSequencer::Link(int32_t qsvId) {
  if (qsvId < 0) return nullptr;
  auto sequencer = std::make_unique<QsvSequencer>();
  sequencer->qsvId_ = qsvId;
  sequencer->owned_ = false;
  return sequencer;
}

// A null context is refused before Close, so that mistake leaves the current sequencer running.
// When the library refuses the open, the previous sequencer is already closed and context_ still
// holds the earlier context.
void QsvSequencer::Open(std::shared_ptr<QsvContext> context, int32_t tick, int32_t viewEventCapacity) {
  if (!context) throw ArgumentError("context");
  Close();
  const int32_t contextId = context->ContextId();
  qsvId_ = P().qsv_sequencer_open(contextId, tick, viewEventCapacity);
  if (qsvId_ < 0)
    throw QsvError("qsv.qsv_sequencer_open(" + std::to_string(contextId) + ", " + std::to_string(tick) + ", " +
                   std::to_string(viewEventCapacity) + ") = " + std::to_string(qsvId_));
  owned_ = true;
  context_ = std::move(context);
  // The library ties a clock to an id, so a clock set before this open, or used with an earlier
  // id, has to be bound again.
  if (clock_) BindClock();
  // The list object is reused, so a pointer taken from ViewEventList stays valid across opens.
  if (viewEventList_) {
    viewEventList_->Clear();
    viewEventList_->Reserve(viewEventCapacity);
  } else {
    viewEventList_.emplace(viewEventCapacity);
  }
}

// Setting the id to -1 makes a second call harmless. The clock and the context are kept.
void QsvSequencer::Close() {
  if (qsvId_ >= 0) P().qsv_sequencer_close(qsvId_);
  qsvId_ = -1;
  if (viewEventList_) viewEventList_->Clear();
}

bool QsvSequencer::Play() { return P().qsv_sequencer_play(qsvId_) >= 0; }
bool QsvSequencer::Pause() { return P().qsv_sequencer_pause(qsvId_) >= 0; }

// The list is emptied whether or not the library accepts the stop.
bool QsvSequencer::Stop() {
  if (viewEventList_) viewEventList_->Clear();
  return P().qsv_sequencer_stop(qsvId_) >= 0;
}

int32_t QsvSequencer::Update() { return P().qsv_sequencer_update(qsvId_); }

void QsvSequencer::SetClock(std::function<int64_t()> micros) {
  // The library reads the old clock once more while it switches: keep it
  // alive until the new one is bound.
  auto old = std::move(clock_);
  clock_ = micros ? std::make_unique<std::function<int64_t()>>(std::move(micros)) : nullptr;
  // With no id yet the clock just waits here; Open binds it.
  if (qsvId_ >= 0) BindClock();
}

void QsvSequencer::BindClock() {
  if (!clock_) {
    P().qsv_sequencer_set_clock(qsvId_, nullptr, nullptr);
    return;
  }
  // The library takes a plain function and a user pointer, so the lambda captures nothing and
  // finds the clock through user. That pointer is the heap address held by clock_, which must
  // outlive the binding.
  auto read = [](void* user) { return (*static_cast<std::function<int64_t()>*>(user))(); };
  P().qsv_sequencer_set_clock(qsvId_, read, clock_.get());
}
int32_t QsvSequencer::State() const { return P().qsv_sequencer_state(qsvId_); }
bool QsvSequencer::IsPlaying() const { return State() == qsv::QSV_STATE_PLAYING; }
bool QsvSequencer::IsPaused() const { return State() == qsv::QSV_STATE_PAUSED; }

bool QsvSequencer::IsStopped() const {
  int32_t state = State();
  // Any other state counts as stopped, error results included.
  return state != qsv::QSV_STATE_PLAYING && state != qsv::QSV_STATE_PAUSED;
}

bool QsvSequencer::IsEnd() const {
  if (!context_) return false;
  const QSVInfo* info = context_->Info();
  if (info == nullptr) return false;
  // With a tickLength of 960, tick 959 is not the end and tick 960 is.
  return Tick() >= info->tickLength;
}

int32_t QsvSequencer::Tick() const { return P().qsv_sequencer_get_cur_tick(qsvId_); }
void QsvSequencer::SetTick(int32_t value) { P().qsv_sequencer_seek(qsvId_, value); }
double QsvSequencer::TickReal() const { return P().qsv_sequencer_get_cur_tick_real(qsvId_); }

void QsvSequencer::SetTickReal(double value) {
  // Seeks take whole ticks, and the fraction is cut towards zero: 95.9 seeks to 95.
  P().qsv_sequencer_seek(qsvId_, static_cast<int32_t>(std::trunc(value)));
}

float QsvSequencer::Sec() const { return P().qsv_sequencer_get_cur_sec(qsvId_); }
void QsvSequencer::SetSec(float value) { SeekToSec(value); }
int32_t QsvSequencer::Ms() const { return P().qsv_sequencer_get_cur_ms(qsvId_); }
void QsvSequencer::SetMs(int32_t value) { SeekToSec(static_cast<float>(value) * 0.001f); }

void QsvSequencer::SeekToSec(float sec) {
  if (!context_) return;
  int32_t tick = P().qsv_calc_convert_sec_to_tick(context_->ContextId(), sec);
  // A negative tick means the conversion failed, and the position stays where it was.
  if (tick >= 0) P().qsv_sequencer_seek(qsvId_, tick);
}

double QsvSequencer::NormalizedTime() const { return P().qsv_sequencer_get_cur_normalized_time(qsvId_); }

void QsvSequencer::SetNormalizedTime(double value) {
  const QSVInfo* info = context_ ? context_->Info() : nullptr;
  if (info == nullptr) return;
  // Values outside 0 to 1 go to the nearer end. With a tickLength of 960, 0.5 seeks to 480, and
  // 1.5 becomes 1.0 and seeks to 960, the tick from which IsEnd answers true.
  double clamped = std::clamp(value, 0.0, 1.0);
  P().qsv_sequencer_seek(qsvId_, static_cast<int32_t>(std::trunc(clamped * static_cast<double>(info->tickLength))));
}

float QsvSequencer::Measure() const { return P().qsv_sequencer_get_cur_measure(qsvId_); }
float QsvSequencer::Beat() const { return P().qsv_sequencer_get_cur_beat(qsvId_); }
int32_t QsvSequencer::TickInBeat() const { return P().qsv_sequencer_get_cur_tick_in_beat(qsvId_); }
float QsvSequencer::BeatInMeasure() const { return P().qsv_sequencer_get_cur_beat_in_measure(qsvId_); }
int32_t QsvSequencer::TickInMeasure() const { return P().qsv_sequencer_get_cur_tick_in_measure(qsvId_); }
float QsvSequencer::MeasureInTempo() const { return P().qsv_sequencer_get_cur_measure_in_tempo(qsvId_); }
float QsvSequencer::BeatInTempo() const { return P().qsv_sequencer_get_cur_beat_in_tempo(qsvId_); }
int32_t QsvSequencer::TickInTempo() const { return P().qsv_sequencer_get_cur_tick_in_tempo(qsvId_); }
float QsvSequencer::Measure01() const { return P().qsv_sequencer_get_cur_measure_timing_01(qsvId_); }
float QsvSequencer::Beat01() const { return P().qsv_sequencer_get_cur_beat_timing_01(qsvId_); }
int32_t QsvSequencer::TempoId() const { return P().qsv_sequencer_get_cur_tempo_id(qsvId_); }

bool QsvSequencer::ViewEvent(int32_t tickStart, int32_t duration, bool isSkip, int32_t beforeStartEventId) {
  // A linked sequencer never went through Open, so its list may not exist yet.
  if (!viewEventList_) viewEventList_.emplace();
  EventIdList& list = *viewEventList_;
  // Clearing first means a failed view leaves an empty list, not the ids of the view before.
  list.Clear();
  if (P().qsv_sequencer_view_event(qsvId_, tickStart, duration, isSkip ? 1 : 0, beforeStartEventId) == 0)
    return false;
  int32_t count = P().qsv_sequencer_view_event_count(qsvId_);
  for (int32_t i = 0; i < count; ++i) list.Add(P().qsv_sequencer_view_event_id(qsvId_, i));
  return true;
}

}  // namespace gn::QSV
