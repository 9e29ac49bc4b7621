/*
 * Ties the game's view of the qsv library to the library itself. At compile time it compares the
 * bridge's constants and record layouts with the public header, so a mismatch in a listed item
 * stops the build and does not turn into misread memory. At run time it builds the single table of
 * entry points: Plug() creates the library handle and then the table, and each entry is looked up
 * by its name when first called. The two text wrappers go through that table, so they follow an
 * override set by a test.
 */
#include "native/chart_sequencer/qsv.h"

#include <cstddef>

#include "qsv/qsv.h"

namespace gn::QSV {

// The library's public header is the contract: the bridge's copies of its
// codes and record layouts must agree with it, or the build stops here.
#define X(name) static_assert(qsv::name == ::name, #name);
// Inside this namespace qsv::name is the constant of the bridge's class and ::name the global one
// from the library's header. The header has to declare real names for this: a macro would be
// replaced by its number before the comparison and would not compile. The constant's name is also
// the message, so a failing build says which one differs. A constant added to the class is
// compared only once it gets a line in this list.
X(QSV_VERSION)
X(QSV_OK)
X(QSV_WARNING)
X(QSV_INVALID)
X(QSV_FAILED)
X(QSV_ERROR_OPEN_NOT_OPENED)
X(QSV_ERROR_OPEN_ALREADY)
X(QSV_ERROR_CONTEXT_NOT_OPENED)
X(QSV_ERROR_CONTEXT_BAD_ID)
X(QSV_ERROR_CONTEXT_BAD_SUB_ID)
X(QSV_ERROR_CONTEXT_BAD_STREAM)
X(QSV_ERROR_CONTEXT_FULL)
X(QSV_ERROR_CONTEXT_TEMPO_NOT_FOUND)
X(QSV_ERROR_CONTEXT_INTERNAL_ERROR)
X(QSV_ERROR_SEQUENCER_NOT_OPENED)
X(QSV_ERROR_SEQUENCER_BAD_ID)
X(QSV_ERROR_SEQUENCER_FULL)
X(QSV_ERROR_SEQUENCER_NOT_PLAYING)
X(QSV_ERROR_SEQUENCER_PLAY_ALREADY)
X(QSV_ERROR_SEQUENCER_STOP_ALREADY)
X(QSV_ERROR_SEQUENCER_PAUSE_ALREADY)
X(QSV_ERROR_SEQUENCER_BAD_MAPPER)
X(QSV_ERROR_SEQUENCER_BAD_SUB_ID)
X(QSV_ERROR_SEQUENCER_NOT_SUPPORT_VIEW_EVENT)
X(QSV_ERROR_STREAM_NOT_OPENED)
X(QSV_ERROR_STREAM_BAD_ID)
X(QSV_ERROR_STREAM_FULL)
X(QSV_ERROR_STREAM_NOT_FOUND)
X(QSV_ERROR_STREAM_UNKNOWN_URI)
X(QSV_ERROR_STREAM_BAD_PATH)
X(QSV_ERROR_STREAM_BAD_FORMAT)
X(QSV_ERROR_STREAM_CANNOT_OPEN)
X(QSV_ERROR_STREAM_READ_FAILED)
X(QSV_ERROR_STREAM_WRITE_FAILED)
X(QSV_ERROR_STREAM_SEEK_FAILED)
X(QSV_ERROR_STREAM_TELL_FAILED)
X(QSV_ERROR_STREAM_SIZE_OVER)
X(QSV_ERROR_STREAM_SPEC_OVER)
X(QSV_ERROR_STREAM_BAD_START)
X(QSV_ERROR_STREAM_BAD_SIZE)
X(QSV_ERROR_STREAM_BAD_SEEK)
X(QSV_ERROR_STREAM_BAD_PTR)
X(QSV_ERROR_DATA_BAD_FILE)
X(QSV_ERROR_BACKEND_INVALID_TYPE)
X(QSV_ERROR_BACKEND_FUNC_IS_0)
X(QSV_ERROR_ARRAY_BAD_ARRAY)
X(QSV_ERROR_ARRAY_BAD_ELEMSIZE)
X(QSV_ERROR_ARRAY_BAD_CAPACITY)
X(QSV_ERROR_ARRAY_INDEX_NEGATIVE)
X(QSV_ERROR_ARRAY_INDEX_OVER)
X(QSV_ERROR_ARRAY_COUNT_OVER)
X(QSV_STATE_STOP)
X(QSV_STATE_PLAYING)
X(QSV_STATE_PAUSED)
X(QSV_STREAM_TYPE_NONE)
X(QSV_STREAM_TYPE_FILE)
X(QSV_STREAM_TYPE_MEM)
X(QSV_STREAM_TYPE_AASSET)
X(QSV_STREAM_TYPE_RESERVED_03)
X(QSV_STREAM_TYPE_MAXNUM)
X(QSV_STREAM_OPTION_NONE)
X(QSV_STREAM_OPTION_SAVE)
X(QSV_STREAM_OPTION_WRITE_FREESIZE)
X(QSV_STREAM_OPTION_EXTERNAL)
X(QSV_STREAM_ORIGIN_SET)
X(QSV_STREAM_ORIGIN_CUR)
X(QSV_STREAM_ORIGIN_END)
X(QSV_DATA_LAYOUT_VER_01_00_SEQUENCIAL)
X(QSV_DATA_LAYOUT_VER_01_01_SEQUENCIAL)
X(QSV_DATA_LAYOUT_VER_LAST_SEQUENCIAL)
X(QSV_DATA_LAYOUT_VER_02_00_EDITABLE)
X(QSV_DATA_LAYOUT_VER_02_01_EDITABLE)
X(QSV_DATA_LAYOUT_VER_LAST_EDITABLE)
X(QSV_DATA_LAYOUT_RANGE_START)
X(QSV_DATA_LAYOUT_RANGE_END)
X(QSV_DEFAULT_TICK_PER_BEAT)
X(QSV_DEFAULT_TICK_PER_MEASURE)
X(QSV_DEFAULT_BEAT_PER_MINUTE)
X(QSV_DEFAULT_BEAT_PER_MEASURE)
X(QSV_ERROR_TICK_LENGTH)
X(QSV_STREAM_PATH_MAXLEN)
X(QSV_ARRAY_MINIMUM_CAPACITY)
X(QSV_TIME_SEC_PER_MINUTE)
X(QSV_TIME_MS_PER_MINUTE)
X(QSV_TIME_MS_PER_SEC)
X(QSV_TIME_SEC_TO_INT)
#undef X
static_assert(sizeof(QSVInfo) == sizeof(::QSVInfo));
// The unqualified record is the bridge's and the one with :: is the library's; they share a name
// but are separate types. Equal sizes alone would miss two fields of the same width that changed
// places, so offsets are compared as well. An offset says nothing about a field's type: int32_t
// and float at the same place both pass, so types have to be matched by hand.
static_assert(offsetof(QSVInfo, layout) == offsetof(::QSVInfo, layout));
static_assert(offsetof(QSVInfo, tickLength) == offsetof(::QSVInfo, tickLength));
static_assert(offsetof(QSVInfo, secLength) == offsetof(::QSVInfo, secLength));
static_assert(offsetof(QSVInfo, eventCount) == offsetof(::QSVInfo, eventCount));
// The last field of the data part, at 56; with its padding that part ends at 64, where pathLen
// begins.
static_assert(offsetof(QSVInfo, type) == offsetof(::QSVInfo, type));
static_assert(offsetof(QSVInfo, pathLen) == offsetof(::QSVInfo, pathLen));
// The pointer is the field most easily moved: it needs an 8-byte boundary, so it sits at 72 and
// not directly behind pathLen at 68.
static_assert(offsetof(QSVInfo, path) == offsetof(::QSVInfo, path));
static_assert(sizeof(QSVTempo) == sizeof(::QSVTempo));
// For tempo sections and the chart summary only chosen fields are compared; the other four records
// have every field except the padding listed.
static_assert(offsetof(QSVTempo, tick) == offsetof(::QSVTempo, tick));
static_assert(offsetof(QSVTempo, tickEnd) == offsetof(::QSVTempo, tickEnd));
static_assert(offsetof(QSVTempo, sec) == offsetof(::QSVTempo, sec));
static_assert(offsetof(QSVTempo, secEnd) == offsetof(::QSVTempo, secEnd));
static_assert(offsetof(QSVTempo, beatPerMinute) == offsetof(::QSVTempo, beatPerMinute));
// This field and secPerTick are neighbouring doubles, so exchanging them would leave the record
// size at 120. Each is the inverse of the other: 120 beats per minute with 48 ticks per beat gives
// 96 ticks per second, against about 0.0104 seconds per tick.
static_assert(offsetof(QSVTempo, tickPerSec) == offsetof(::QSVTempo, tickPerSec));
static_assert(offsetof(QSVTempo, secPerTick) == offsetof(::QSVTempo, secPerTick));
static_assert(offsetof(QSVTempo, measureStart) == offsetof(::QSVTempo, measureStart));
// The first field after the 112-byte data part, so it also shows that nothing was added to or
// dropped from the fields before it.
static_assert(offsetof(QSVTempo, tempoId) == offsetof(::QSVTempo, tempoId));
static_assert(sizeof(QSVObject) == sizeof(::QSVObject));
static_assert(offsetof(QSVObject, property) == offsetof(::QSVObject, property));
static_assert(offsetof(QSVObject, dataLen) == offsetof(::QSVObject, dataLen));
// Two 4-byte fields come first, so the pointer lands at 8 without padding.
static_assert(offsetof(QSVObject, data) == offsetof(::QSVObject, data));
static_assert(offsetof(QSVObject, objectId) == offsetof(::QSVObject, objectId));
static_assert(sizeof(QSVChannel) == sizeof(::QSVChannel));
static_assert(offsetof(QSVChannel, eventCount) == offsetof(::QSVChannel, eventCount));
static_assert(offsetof(QSVChannel, property) == offsetof(::QSVChannel, property));
static_assert(offsetof(QSVChannel, channelId) == offsetof(::QSVChannel, channelId));
// At 16, after three 4-byte fields and four bytes of padding. A wrong offset here would make the
// game follow a value that is not a pointer.
static_assert(offsetof(QSVChannel, events) == offsetof(::QSVChannel, events));
static_assert(sizeof(QSVEvent) == sizeof(::QSVEvent));
static_assert(offsetof(QSVEvent, tick) == offsetof(::QSVEvent, tick));
static_assert(offsetof(QSVEvent, duration) == offsetof(::QSVEvent, duration));
static_assert(offsetof(QSVEvent, channelId) == offsetof(::QSVEvent, channelId));
static_assert(offsetof(QSVEvent, objectId) == offsetof(::QSVEvent, objectId));
static_assert(offsetof(QSVEvent, property) == offsetof(::QSVEvent, property));
// The data part of an event ends here, at 24; the fields from eventId on exist only in the record
// the library hands out.
static_assert(offsetof(QSVEvent, eventId) == offsetof(::QSVEvent, eventId));
static_assert(offsetof(QSVEvent, tickEnd) == offsetof(::QSVEvent, tickEnd));
static_assert(offsetof(QSVEvent, sec) == offsetof(::QSVEvent, sec));
static_assert(offsetof(QSVEvent, secEnd) == offsetof(::QSVEvent, secEnd));
static_assert(offsetof(QSVEvent, indexInChannel) == offsetof(::QSVEvent, indexInChannel));
static_assert(sizeof(QSVMeasure) == sizeof(::QSVMeasure));
static_assert(offsetof(QSVMeasure, measureId) == offsetof(::QSVMeasure, measureId));
static_assert(offsetof(QSVMeasure, tempoId) == offsetof(::QSVMeasure, tempoId));
static_assert(offsetof(QSVMeasure, tick) == offsetof(::QSVMeasure, tick));
static_assert(offsetof(QSVMeasure, eventStartId) == offsetof(::QSVMeasure, eventStartId));
// At 16, with four bytes of padding behind it that bring the record to 24.
static_assert(offsetof(QSVMeasure, eventCount) == offsetof(::QSVMeasure, eventCount));

// Gives each entry the library and the exported name to look for. The names are plain strings, so
// a misspelt one still compiles and shows up only when that entry is used: the call throws
// engine::NativeNotSupported. An entry left out of this list does not compile, because PlugEntry
// has no default constructor.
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
      qsv_sequencer_set_clock(lib, "qsv_sequencer_set_clock"),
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
  // The entries have different types, so they cannot be walked as an array; the fold calls Restore
  // on one argument after the other. They are taken by reference, since restoring copies would
  // leave the table's overrides in place.
  auto all = [](auto&... entry) { (entry.Restore(), ...); };
  // A new entry has to be added here by hand. The compiler does not notice a missing one, and its
  // override would then survive into the next test. Restoring an entry that was never overridden
  // changes nothing.
  all(qsv_open, qsv_close, qsv_is_opened, qsv_error, qsv_error_clear, qsv_platform_time_ms, qsv_context_open, qsv_context_open_from_stream, qsv_context_open_from_file, qsv_context_open_from_uri, qsv_context_open_advanced, qsv_context_close, qsv_context_close_all, qsv_context_is_opened, qsv_context_get_info, qsv_context_get_tempo, qsv_context_get_object, qsv_context_get_channel, qsv_context_get_event, qsv_context_get_measure, qsv_calc_convert_tick_to_sec, qsv_calc_convert_sec_to_tick, qsv_sequencer_open, qsv_sequencer_close, qsv_sequencer_close_all, qsv_sequencer_close_all_by_context, qsv_sequencer_is_opened, qsv_sequencer_seek, qsv_sequencer_play, qsv_sequencer_stop, qsv_sequencer_pause, qsv_sequencer_state, qsv_sequencer_update, qsv_sequencer_set_clock, qsv_sequencer_view_event, qsv_sequencer_view_event_count, qsv_sequencer_view_event_id, qsv_sequencer_view_event_get, qsv_sequencer_event_timing_by_tick, qsv_sequencer_event_timing_by_sec, qsv_sequencer_get_cur_tick, qsv_sequencer_get_cur_tick_real, qsv_sequencer_get_cur_sec, qsv_sequencer_get_cur_ms, qsv_sequencer_get_cur_normalized_time, qsv_sequencer_get_cur_measure, qsv_sequencer_get_cur_beat, qsv_sequencer_get_cur_tick_in_beat, qsv_sequencer_get_cur_tick_in_measure, qsv_sequencer_get_cur_tick_in_tempo, qsv_sequencer_get_cur_beat_in_measure, qsv_sequencer_get_cur_measure_in_tempo, qsv_sequencer_get_cur_beat_in_tempo, qsv_sequencer_get_cur_measure_timing_01, qsv_sequencer_get_cur_beat_timing_01, qsv_sequencer_get_cur_tempo_id, qsv_sequencer_get_cur_tempo);
}

// Both objects are created on the first call and shared by the process, so an override set through
// this table is seen by all the wrappers.
qsv::Native& qsv::Plug() {
  // Declared before the table that is built from it. Statics are destroyed in reverse order, so
  // the library handle also outlives the entries.
  static engine::NativeLibrary library(PlugName);
  static Native native(library);
  return native;
}

int32_t qsv::qsv_context_open_from_file(const std::string& path) {
  // The length counts the terminating zero: a path of 9 characters is passed as 10, and an empty
  // one as 1. The pointer belongs to the caller's string and is valid for this call only. The
  // result comes back unchecked, so the caller tests it with qsv_is_ok. The name after Plug() is
  // the table's entry and not this function, so nothing recurses.
  return Plug().qsv_context_open_from_file(static_cast<int32_t>(path.size() + 1), path.c_str());
}

int32_t qsv::qsv_context_open_from_uri(const std::string& uri) {
  // The length comes before the text and includes the zero, as in the file form; the URI itself is
  // not examined here.
  return Plug().qsv_context_open_from_uri(static_cast<int32_t>(uri.size() + 1), uri.c_str());
}

}  // namespace gn::QSV
