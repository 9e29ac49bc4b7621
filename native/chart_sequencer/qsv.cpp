#include "native/chart_sequencer/qsv.h"

namespace gn::QSV {

qsv::Native::Native(engine::NativeLibrary& lib)
    : qsv_open(lib, "qsv_open"),
      qsv_close(lib, "qsv_close"),
      qsv_is_opened(lib, "qsv_is_opened"),
      qsv_error(lib, "qsv_error"),
      qsv_error_clear(lib, "qsv_error_clear"),
      qsv_platform_time_ms(lib, "qsv_platform_time_ms"),
      qsv_context_open(lib, "qsv_context_open"),
      qsv_context_open_from_stream(lib, "qsv_context_open_from_stream"),
      qsv_context_open_from_file(lib, "qsv_context_open_from_file"),
      qsv_context_open_from_uri(lib, "qsv_context_open_from_uri"),
      qsv_context_open_advanced(lib, "qsv_context_open_advanced"),
      qsv_context_close(lib, "qsv_context_close"),
      qsv_context_close_all(lib, "qsv_context_close_all"),
      qsv_context_is_opened(lib, "qsv_context_is_opened"),
      qsv_context_get_info(lib, "qsv_context_get_info"),
      qsv_context_get_tempo(lib, "qsv_context_get_tempo"),
      qsv_context_get_object(lib, "qsv_context_get_object"),
      qsv_context_get_channel(lib, "qsv_context_get_channel"),
      qsv_context_get_event(lib, "qsv_context_get_event"),
      qsv_context_get_measure(lib, "qsv_context_get_measure"),
      qsv_calc_convert_tick_to_sec(lib, "qsv_calc_convert_tick_to_sec"),
      qsv_calc_convert_sec_to_tick(lib, "qsv_calc_convert_sec_to_tick"),
      qsv_sequencer_open(lib, "qsv_sequencer_open"),
      qsv_sequencer_close(lib, "qsv_sequencer_close"),
      qsv_sequencer_close_all(lib, "qsv_sequencer_close_all"),
      qsv_sequencer_close_all_by_context(lib, "qsv_sequencer_close_all_by_context"),
      qsv_sequencer_is_opened(lib, "qsv_sequencer_is_opened"),
      qsv_sequencer_seek(lib, "qsv_sequencer_seek"),
      qsv_sequencer_play(lib, "qsv_sequencer_play"),
      qsv_sequencer_stop(lib, "qsv_sequencer_stop"),
      qsv_sequencer_pause(lib, "qsv_sequencer_pause"),
      qsv_sequencer_state(lib, "qsv_sequencer_state"),
      qsv_sequencer_update(lib, "qsv_sequencer_update"),
      qsv_sequencer_view_event(lib, "qsv_sequencer_view_event"),
      qsv_sequencer_view_event_count(lib, "qsv_sequencer_view_event_count"),
      qsv_sequencer_view_event_id(lib, "qsv_sequencer_view_event_id"),
      qsv_sequencer_view_event_get(lib, "qsv_sequencer_view_event_get"),
      qsv_sequencer_event_timing_by_tick(lib, "qsv_sequencer_event_timing_by_tick"),
      qsv_sequencer_event_timing_by_sec(lib, "qsv_sequencer_event_timing_by_sec"),
      qsv_sequencer_get_cur_tick(lib, "qsv_sequencer_get_cur_tick"),
      qsv_sequencer_get_cur_tick_real(lib, "qsv_sequencer_get_cur_tick_real"),
      qsv_sequencer_get_cur_sec(lib, "qsv_sequencer_get_cur_sec"),
      qsv_sequencer_get_cur_ms(lib, "qsv_sequencer_get_cur_ms"),
      qsv_sequencer_get_cur_normalized_time(lib, "qsv_sequencer_get_cur_normalized_time"),
      qsv_sequencer_get_cur_measure(lib, "qsv_sequencer_get_cur_measure"),
      qsv_sequencer_get_cur_beat(lib, "qsv_sequencer_get_cur_beat"),
      qsv_sequencer_get_cur_tick_in_beat(lib, "qsv_sequencer_get_cur_tick_in_beat"),
      qsv_sequencer_get_cur_tick_in_measure(lib, "qsv_sequencer_get_cur_tick_in_measure"),
      qsv_sequencer_get_cur_tick_in_tempo(lib, "qsv_sequencer_get_cur_tick_in_tempo"),
      qsv_sequencer_get_cur_beat_in_measure(lib, "qsv_sequencer_get_cur_beat_in_measure"),
      qsv_sequencer_get_cur_measure_in_tempo(lib, "qsv_sequencer_get_cur_measure_in_tempo"),
      qsv_sequencer_get_cur_beat_in_tempo(lib, "qsv_sequencer_get_cur_beat_in_tempo"),
      qsv_sequencer_get_cur_measure_timing_01(lib, "qsv_sequencer_get_cur_measure_timing_01"),
      qsv_sequencer_get_cur_beat_timing_01(lib, "qsv_sequencer_get_cur_beat_timing_01"),
      qsv_sequencer_get_cur_tempo_id(lib, "qsv_sequencer_get_cur_tempo_id"),
      qsv_sequencer_get_cur_tempo(lib, "qsv_sequencer_get_cur_tempo") {}

void qsv::Native::RestoreAll() {
  auto all = [](auto&... entry) { (entry.Restore(), ...); };
  all(qsv_open, qsv_close, qsv_is_opened, qsv_error, qsv_error_clear, qsv_platform_time_ms, qsv_context_open, qsv_context_open_from_stream, qsv_context_open_from_file, qsv_context_open_from_uri, qsv_context_open_advanced, qsv_context_close, qsv_context_close_all, qsv_context_is_opened, qsv_context_get_info, qsv_context_get_tempo, qsv_context_get_object, qsv_context_get_channel, qsv_context_get_event, qsv_context_get_measure, qsv_calc_convert_tick_to_sec, qsv_calc_convert_sec_to_tick, qsv_sequencer_open, qsv_sequencer_close, qsv_sequencer_close_all, qsv_sequencer_close_all_by_context, qsv_sequencer_is_opened, qsv_sequencer_seek, qsv_sequencer_play, qsv_sequencer_stop, qsv_sequencer_pause, qsv_sequencer_state, qsv_sequencer_update, qsv_sequencer_view_event, qsv_sequencer_view_event_count, qsv_sequencer_view_event_id, qsv_sequencer_view_event_get, qsv_sequencer_event_timing_by_tick, qsv_sequencer_event_timing_by_sec, qsv_sequencer_get_cur_tick, qsv_sequencer_get_cur_tick_real, qsv_sequencer_get_cur_sec, qsv_sequencer_get_cur_ms, qsv_sequencer_get_cur_normalized_time, qsv_sequencer_get_cur_measure, qsv_sequencer_get_cur_beat, qsv_sequencer_get_cur_tick_in_beat, qsv_sequencer_get_cur_tick_in_measure, qsv_sequencer_get_cur_tick_in_tempo, qsv_sequencer_get_cur_beat_in_measure, qsv_sequencer_get_cur_measure_in_tempo, qsv_sequencer_get_cur_beat_in_tempo, qsv_sequencer_get_cur_measure_timing_01, qsv_sequencer_get_cur_beat_timing_01, qsv_sequencer_get_cur_tempo_id, qsv_sequencer_get_cur_tempo);
}

qsv::Native& qsv::Plug() {
  static engine::NativeLibrary library(PlugName);
  static Native native(library);
  return native;
}

int32_t qsv::qsv_context_open_from_file(const std::string& path) {
  return Plug().qsv_context_open_from_file(static_cast<int32_t>(path.size() + 1), path.c_str());
}

int32_t qsv::qsv_context_open_from_uri(const std::string& uri) {
  return Plug().qsv_context_open_from_uri(static_cast<int32_t>(uri.size() + 1), uri.c_str());
}

}  // namespace gn::QSV
