// Feeds arbitrary bytes to the chart reader as a memory chart, then walks
// every record and runs a sequencer over what opened.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qsv/qsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool opened = qsv_open(2, 2, 2) == QSV_OK;
  if (!opened || size > (1u << 20)) return 0;
  int32_t id = qsv_context_open_advanced(QSV_STREAM_TYPE_MEM, QSV_STREAM_OPTION_EXTERNAL, 0,
                                         static_cast<int32_t>(size), 0, data);
  if (id < 0) return 0;
  const QSVInfo* info = qsv_context_get_info(id);
  int64_t sum = info->pathLen > 0 ? info->path[info->pathLen - 1] : 0;
  for (int32_t i = 0; i < info->tempoCount; ++i) sum += qsv_context_get_tempo(id, i)->tickEnd;
  for (int32_t i = 0; i < info->objectCount; ++i) {
    const QSVObject* o = qsv_context_get_object(id, i);
    sum += o->data[o->dataLen];  // the zero the library adds
  }
  for (int32_t i = 0; i < info->channelCount; ++i) {
    const QSVChannel* c = qsv_context_get_channel(id, i);
    for (int32_t k = 0; k < c->eventCount; ++k) sum += c->events[k]->indexInChannel;
  }
  for (int32_t i = 0; i < info->measureCount; ++i) sum += qsv_context_get_measure(id, i)->eventCount;
  for (int32_t i = 0; i < info->eventCount; ++i) {
    const QSVEvent* e = qsv_context_get_event(id, i);
    sum += qsv_calc_convert_sec_to_tick(id, e->sec);
  }
  sum += qsv_calc_convert_tick_to_sec(id, info->tickLength);
  int32_t seq = qsv_sequencer_open(id, 0, 64);
  if (seq >= 0) {
    qsv_sequencer_play(seq);
    for (int32_t tick : {0, info->tickLength / 2, info->tickLength}) {
      qsv_sequencer_seek(seq, tick);
      qsv_sequencer_update(seq);
      qsv_sequencer_view_event(seq, 0, tick + 480, 1, 0);
      for (int32_t k = 0; k < qsv_sequencer_view_event_count(seq); ++k) sum += qsv_sequencer_view_event_id(seq, k);
      sum += qsv_sequencer_get_cur_tick_in_measure(seq) + qsv_sequencer_get_cur_tick_in_beat(seq);
      sum += static_cast<int64_t>(qsv_sequencer_get_cur_measure(seq) + qsv_sequencer_get_cur_beat_timing_01(seq));
    }
  }
  // Keeps the reads from being optimised away.
  asm volatile("" : : "r"(sum) : "memory");
  qsv_context_close(id);
  return 0;
}
