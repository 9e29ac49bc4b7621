// Feeds arbitrary bytes to the chart reader as a memory chart, then walks
// every record and runs a sequencer over what opened. Every derived time of an
// opened chart must be a finite number; the target stops the run when one is
// not. The checksum only mixes bits, so the target itself has no undefined
// behaviour whatever the library answers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "qsv/qsv.h"

namespace {

uint64_t sum = 0;

void Mix(uint64_t v) { sum = (sum ^ v) * 0x100000001b3ull; }
void Mix(int32_t v) { Mix(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
void Mix(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Mix(bits);
}
void Mix(float v) { Mix(static_cast<double>(v)); }

void Finite(double v) {
  if (!std::isfinite(v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool opened = qsv_open(2, 2, 2) == QSV_OK;
  if (!opened || size > (1u << 20)) return 0;
  int32_t id = qsv_context_open_advanced(QSV_STREAM_TYPE_MEM, QSV_STREAM_OPTION_EXTERNAL, 0,
                                         static_cast<int32_t>(size), 0, data);
  if (id < 0) return 0;
  const QSVInfo* info = qsv_context_get_info(id);
  Finite(info->secLength);
  Mix(info->pathLen > 0 ? int32_t{info->path[info->pathLen - 1]} : 0);
  for (int32_t i = 0; i < info->tempoCount; ++i) {
    const QSVTempo* t = qsv_context_get_tempo(id, i);
    for (double v : {double(t->sec), double(t->secEnd), t->beatPerSec, t->secPerBeat, t->tickPerSec, t->secPerTick,
                     t->measurePerSec, t->secPerMeasure})
      Finite(v);
    Mix(t->tickEnd);
  }
  for (int32_t i = 0; i < info->objectCount; ++i) {
    const QSVObject* o = qsv_context_get_object(id, i);
    Mix(int32_t{o->data[o->dataLen]});  // the zero the library adds
  }
  for (int32_t i = 0; i < info->channelCount; ++i) {
    const QSVChannel* c = qsv_context_get_channel(id, i);
    for (int32_t k = 0; k < c->eventCount; ++k) Mix(c->events[k]->indexInChannel);
  }
  for (int32_t i = 0; i < info->measureCount; ++i) Mix(qsv_context_get_measure(id, i)->eventCount);
  for (int32_t i = 0; i < info->eventCount; ++i) {
    const QSVEvent* e = qsv_context_get_event(id, i);
    Finite(e->sec);
    Finite(e->secEnd);
    Mix(qsv_calc_convert_sec_to_tick(id, e->sec));
  }
  float end = qsv_calc_convert_tick_to_sec(id, info->tickLength);
  Finite(end);
  Mix(end);
  int32_t seq = qsv_sequencer_open(id, 0, 64);
  if (seq >= 0) {
    qsv_sequencer_play(seq);
    for (int32_t tick : {0, info->tickLength / 2, info->tickLength}) {
      qsv_sequencer_seek(seq, tick);
      qsv_sequencer_update(seq);
      const int64_t window = std::min<int64_t>(int64_t{tick} + 480, INT32_MAX);
      qsv_sequencer_view_event(seq, 0, static_cast<int32_t>(window), 1, 0);
      for (int32_t k = 0; k < qsv_sequencer_view_event_count(seq); ++k) Mix(qsv_sequencer_view_event_id(seq, k));
      Mix(qsv_sequencer_get_cur_tick(seq));
      Mix(qsv_sequencer_get_cur_ms(seq));
      Mix(qsv_sequencer_get_cur_tick_in_measure(seq));
      Mix(qsv_sequencer_get_cur_tick_in_beat(seq));
      for (float v : {qsv_sequencer_get_cur_sec(seq), qsv_sequencer_get_cur_measure(seq),
                      qsv_sequencer_get_cur_beat_timing_01(seq), qsv_sequencer_get_cur_measure_timing_01(seq)}) {
        Finite(v);
        Mix(v);
      }
      Finite(qsv_sequencer_get_cur_tick_real(seq));
    }
  }
  // Keeps the reads from being optimised away.
  asm volatile("" : : "r"(sum) : "memory");
  qsv_context_close(id);
  return 0;
}
