/*
 * Mirrors the binary interface of the native qsv library so that the game can call it and read its
 * records in place. The structs copy the library's memory layout byte for byte, with padding
 * written out as fields, and the assertions below them pin sizes and offsets as numbers. The class
 * qsv adds the constants and the table of entry points. A call goes from a static wrapper or a
 * direct use of Plug() to a PlugEntry, which runs a test's override if there is one and the
 * library's function otherwise.
 */
#pragma once
// The game's side of the native chart sequencer library "qsv": its constants,
// the records it hands out (pointers into its memory, in its fixed
// little-endian layout), and every entry point the game declares, bound by
// name at the first call (not-supported when missing). QsvContext and
// QsvSequencer are the wrappers the rhythm play uses.

#include <cstddef>
#include <cstdint>
#include <string>

#include "native/bridge/plug_entry.h"

namespace gn::QSV {

// The data parts that begin each record (declared for completeness).
struct QSVData_Info {
  // These fields are repeated as the first 64 bytes of QSVInfo, so a change here has to be made
  // there too.
  int32_t layout;
  int32_t tickLength;
  double secLength;
  int32_t tickPerBeat;
  // Fills bytes 20 to 23, so that the following double starts at 24, on an 8-byte boundary. The
  // compiler would leave the same gap; the field makes it visible.
  int32_t padd_0;
  double beatPerTick;
  int32_t tempoCount;
  int32_t objectCount;
  int32_t channelCount;
  int32_t eventCount;
  int32_t measureCount;
  int32_t beatCount;
  int32_t type;
  // Rounds the part up from 60 to 64 bytes, a multiple of the 8 that its doubles require.
  int32_t padd_1;
};

// The first 112 bytes of QSVTempo. Most of the numbers are rates in both directions, so that a
// conversion can be a multiplication either way.
struct QSVData_Tempo {
  int32_t tick;
  int32_t tickEnd;
  // Two floats fill one 8-byte slot, which puts beatPerMinute at 16 without padding.
  float sec;
  float secEnd;
  double beatPerMinute;
  int32_t beatPerMeasure;
  int32_t padd_0;
  // With 4 beats and 192 ticks per measure, this is 0.25 and the next field is 1/192.
  double measurePerBeat;
  double measurePerTick;
  int32_t tickPerMeasure;
  int32_t padd_1;
  // At 120 beats per minute, 48 ticks per beat and 4 beats per measure: 2 beats, 96 ticks and 0.5
  // measures per second, or 0.5 seconds per beat and 2 seconds per measure.
  double beatPerSec;
  double secPerBeat;
  double tickPerSec;
  double secPerTick;
  double measurePerSec;
  double secPerMeasure;
  int32_t measureStart;
  int32_t measureCount;
};

struct QSVData_Object {
  int32_t property;
  int32_t dataLen;
  // Raw bytes without a promised terminator, so dataLen has to bound the reading.
  const uint8_t* data;
};

struct QSVData_Channel {
  int32_t eventCount;
  int32_t property;
};

struct QSVData_Event {
  int32_t tick;
  int32_t duration;
  int32_t channelId;
  int32_t objectId;
  int32_t property;
  // All fields here are 4 bytes wide, so the compiler would add no padding of its own. Without
  // this one the part would be 20 bytes, and eventId in QSVEvent would move from 24 to 20.
  int32_t padd_0;
};

// The chart summary (80 bytes).
struct QSVInfo {
  int32_t layout;
  int32_t tickLength;
  double secLength;
  int32_t tickPerBeat;
  int32_t padd_0;
  double beatPerTick;
  int32_t tempoCount;
  int32_t objectCount;
  int32_t channelCount;
  int32_t eventCount;
  int32_t measureCount;
  int32_t beatCount;
  int32_t type;
  int32_t padd_1;
  // The fields from here on follow the 64-byte data part.
  int32_t pathLen;
  // Keeps the pointer on its 8-byte boundary at 72.
  int32_t padd__0;
  const char* path;  // an 8-byte slot
};

// One tempo section (120 bytes).
struct QSVTempo {
  int32_t tick;
  int32_t tickEnd;
  float sec;
  float secEnd;
  double beatPerMinute;
  int32_t beatPerMeasure;
  int32_t padd_0;
  double measurePerBeat;
  double measurePerTick;
  int32_t tickPerMeasure;
  int32_t padd_1;
  double beatPerSec;
  double secPerBeat;
  double tickPerSec;
  double secPerTick;
  double measurePerSec;
  double secPerMeasure;
  int32_t measureStart;
  int32_t measureCount;
  // Follows the 112-byte data part. With the padding behind it the record is 120 bytes, a multiple
  // of 8.
  int32_t tempoId;
  int32_t padd__0;
};

// One object of the chart (24 bytes).
struct QSVObject {
  int32_t property;
  int32_t dataLen;
  const uint8_t* data;  // an 8-byte slot
  int32_t objectId;
  int32_t padd__0;
};

// One event (note) of the chart (48 bytes).
struct QSVEvent {
  int32_t tick;
  int32_t duration;
  int32_t channelId;
  int32_t objectId;
  int32_t property;
  int32_t padd_0;
  // The fields from here on follow the 24-byte data part.
  int32_t eventId;
  int32_t tickEnd;
  float sec;
  float secEnd;
  int32_t indexInChannel;
  // Nothing in this record needs 8-byte alignment, so without this field it would shrink to 44
  // bytes and step wrongly through consecutive events.
  int32_t padd__0;
};

// One channel (lane) of the chart (24 bytes).
struct QSVChannel {
  int32_t eventCount;
  int32_t property;
  int32_t channelId;
  int32_t padd__0;
  // Two steps lead to an event: events[i] is a pointer, not a record. Valid indices run from 0 to
  // eventCount - 1, so with a count of 0 no element may be read.
  const QSVEvent* const* events;  // an 8-byte slot: eventCount pointers in channel order
};

// One measure (24 bytes).
struct QSVMeasure {
  int32_t measureId;
  int32_t tempoId;
  int32_t tick;
  int32_t eventStartId;
  int32_t eventCount;
  // Five 4-byte fields make only 20 bytes; this one brings the record to the 24 the library uses.
  int32_t padd__0;
};

// With 4-byte pointers the fields behind data and path would shift, so a 32-bit build stops here.
static_assert(sizeof(void*) == 8, "record pointers fill their 8-byte slots");
// These numbers hold even where the library's header is not included; qsv.cpp then compares the
// same records with that header.
static_assert(sizeof(QSVData_Info) == 64 && sizeof(QSVInfo) == 80);
static_assert(offsetof(QSVInfo, type) == 56 && offsetof(QSVInfo, pathLen) == 64 && offsetof(QSVInfo, path) == 72);
static_assert(sizeof(QSVData_Tempo) == 112 && sizeof(QSVTempo) == 120);
// 56 shows that the padding after tickPerMeasure is in place, and 112 that the identifier starts
// right after the data part.
static_assert(offsetof(QSVTempo, beatPerSec) == 56 && offsetof(QSVTempo, tempoId) == 112);
static_assert(sizeof(QSVData_Object) == 16 && sizeof(QSVObject) == 24 && offsetof(QSVObject, objectId) == 16);
static_assert(sizeof(QSVData_Channel) == 8 && sizeof(QSVChannel) == 24 && offsetof(QSVChannel, events) == 16);
static_assert(sizeof(QSVData_Event) == 24 && sizeof(QSVEvent) == 48);
// 24 is the end of the data part, 32 the first of the two float times, and 40 the last field
// before the padding.
static_assert(offsetof(QSVEvent, eventId) == 24 && offsetof(QSVEvent, sec) == 32 &&
              offsetof(QSVEvent, indexInChannel) == 40);
static_assert(sizeof(QSVMeasure) == 24 && offsetof(QSVMeasure, eventCount) == 16);

// Static members only: the constants, the table of entry points and a few direct wrappers. The
// names repeat the library's own, which lets qsv.cpp compare the constants by name.
class qsv {
 public:
  qsv() = delete;

  static constexpr const char* PlugName = "qsv";

  static constexpr int32_t QSV_VERSION = 100;
  static constexpr int32_t QSV_OK = 0;
  static constexpr int32_t QSV_WARNING = 100000;
  // Shares -1 with QSV_FAILED, so the two cannot be told apart from a result.
  static constexpr int32_t QSV_INVALID = -1;
  static constexpr int32_t QSV_FAILED = -1;

  static constexpr int32_t QSV_ERROR_OPEN_NOT_OPENED = -101;
  static constexpr int32_t QSV_ERROR_OPEN_ALREADY = -102;

  static constexpr int32_t QSV_ERROR_CONTEXT_NOT_OPENED = -201;
  static constexpr int32_t QSV_ERROR_CONTEXT_BAD_ID = -202;
  static constexpr int32_t QSV_ERROR_CONTEXT_BAD_SUB_ID = -203;
  static constexpr int32_t QSV_ERROR_CONTEXT_BAD_STREAM = -204;
  static constexpr int32_t QSV_ERROR_CONTEXT_FULL = -205;
  static constexpr int32_t QSV_ERROR_CONTEXT_TEMPO_NOT_FOUND = -206;
  static constexpr int32_t QSV_ERROR_CONTEXT_INTERNAL_ERROR = -299;

  // The sequencer codes reuse numbers of the context codes: -206 is a missing tempo from a context
  // call but "already playing" from a sequencer call. A code can be read only together with the
  // call that returned it.
  static constexpr int32_t QSV_ERROR_SEQUENCER_NOT_OPENED = -201;
  static constexpr int32_t QSV_ERROR_SEQUENCER_BAD_ID = -202;
  static constexpr int32_t QSV_ERROR_SEQUENCER_FULL = -203;
  static constexpr int32_t QSV_ERROR_SEQUENCER_NOT_PLAYING = -205;
  static constexpr int32_t QSV_ERROR_SEQUENCER_PLAY_ALREADY = -206;
  static constexpr int32_t QSV_ERROR_SEQUENCER_STOP_ALREADY = -207;
  static constexpr int32_t QSV_ERROR_SEQUENCER_PAUSE_ALREADY = -208;
  static constexpr int32_t QSV_ERROR_SEQUENCER_BAD_MAPPER = -209;
  static constexpr int32_t QSV_ERROR_SEQUENCER_BAD_SUB_ID = -210;
  static constexpr int32_t QSV_ERROR_SEQUENCER_NOT_SUPPORT_VIEW_EVENT = -211;

  static constexpr int32_t QSV_ERROR_STREAM_NOT_OPENED = -301;
  static constexpr int32_t QSV_ERROR_STREAM_BAD_ID = -302;
  static constexpr int32_t QSV_ERROR_STREAM_FULL = -303;
  static constexpr int32_t QSV_ERROR_STREAM_NOT_FOUND = -304;
  static constexpr int32_t QSV_ERROR_STREAM_UNKNOWN_URI = -305;
  static constexpr int32_t QSV_ERROR_STREAM_BAD_PATH = -306;
  static constexpr int32_t QSV_ERROR_STREAM_BAD_FORMAT = -307;
  static constexpr int32_t QSV_ERROR_STREAM_CANNOT_OPEN = -308;
  static constexpr int32_t QSV_ERROR_STREAM_READ_FAILED = -309;
  static constexpr int32_t QSV_ERROR_STREAM_WRITE_FAILED = -310;
  static constexpr int32_t QSV_ERROR_STREAM_SEEK_FAILED = -311;
  static constexpr int32_t QSV_ERROR_STREAM_TELL_FAILED = -312;
  static constexpr int32_t QSV_ERROR_STREAM_SIZE_OVER = -313;
  static constexpr int32_t QSV_ERROR_STREAM_SPEC_OVER = -314;
  static constexpr int32_t QSV_ERROR_STREAM_BAD_START = -315;
  static constexpr int32_t QSV_ERROR_STREAM_BAD_SIZE = -316;
  static constexpr int32_t QSV_ERROR_STREAM_BAD_SEEK = -317;
  static constexpr int32_t QSV_ERROR_STREAM_BAD_PTR = -318;

  static constexpr int32_t QSV_ERROR_DATA_BAD_FILE = -401;
  static constexpr int32_t QSV_ERROR_BACKEND_INVALID_TYPE = -701;
  static constexpr int32_t QSV_ERROR_BACKEND_FUNC_IS_0 = -702;
  static constexpr int32_t QSV_ERROR_ARRAY_BAD_ARRAY = -801;
  static constexpr int32_t QSV_ERROR_ARRAY_BAD_ELEMSIZE = -802;
  static constexpr int32_t QSV_ERROR_ARRAY_BAD_CAPACITY = -803;
  static constexpr int32_t QSV_ERROR_ARRAY_INDEX_NEGATIVE = -804;
  static constexpr int32_t QSV_ERROR_ARRAY_INDEX_OVER = -804;
  static constexpr int32_t QSV_ERROR_ARRAY_COUNT_OVER = -805;

  // The states are not negative, so one int32_t can carry either a state or an error code.
  // QSV_STATE_STOP equals QSV_OK.
  static constexpr int32_t QSV_STATE_STOP = 0;
  static constexpr int32_t QSV_STATE_PLAYING = 1;
  static constexpr int32_t QSV_STATE_PAUSED = 2;

  static constexpr int32_t QSV_STREAM_TYPE_NONE = -1;
  static constexpr int32_t QSV_STREAM_TYPE_FILE = 0;
  static constexpr int32_t QSV_STREAM_TYPE_MEM = 1;
  static constexpr int32_t QSV_STREAM_TYPE_AASSET = 2;
  static constexpr int32_t QSV_STREAM_TYPE_RESERVED_03 = 3;
  static constexpr int32_t QSV_STREAM_TYPE_MAXNUM = 8;

  // The options other than NONE are single bits, so a combination stays readable: 1 | 2 gives 3.
  static constexpr int32_t QSV_STREAM_OPTION_NONE = 0;
  static constexpr int32_t QSV_STREAM_OPTION_SAVE = 1;
  static constexpr int32_t QSV_STREAM_OPTION_WRITE_FREESIZE = 2;
  static constexpr int32_t QSV_STREAM_OPTION_EXTERNAL = 4096;

  static constexpr int32_t QSV_STREAM_ORIGIN_SET = 0;
  static constexpr int32_t QSV_STREAM_ORIGIN_CUR = 1;
  static constexpr int32_t QSV_STREAM_ORIGIN_END = 2;

  // The hundreds separate the two families, 1xx sequential and 2xx editable. The LAST values and
  // RANGE_END repeat the newest version and have to move with it. Numbers from 102 to 199 lie
  // inside the range without naming a layout.
  static constexpr int32_t QSV_DATA_LAYOUT_VER_01_00_SEQUENCIAL = 100;
  static constexpr int32_t QSV_DATA_LAYOUT_VER_01_01_SEQUENCIAL = 101;
  static constexpr int32_t QSV_DATA_LAYOUT_VER_LAST_SEQUENCIAL = 101;
  static constexpr int32_t QSV_DATA_LAYOUT_VER_02_00_EDITABLE = 200;
  static constexpr int32_t QSV_DATA_LAYOUT_VER_02_01_EDITABLE = 201;
  static constexpr int32_t QSV_DATA_LAYOUT_VER_LAST_EDITABLE = 201;
  static constexpr int32_t QSV_DATA_LAYOUT_RANGE_START = 100;
  static constexpr int32_t QSV_DATA_LAYOUT_RANGE_END = 201;

  static constexpr int32_t QSV_DEFAULT_TICK_PER_BEAT = 48;
  // 48 ticks per beat times 4 beats per measure; the three defaults have to be changed together.
  static constexpr int32_t QSV_DEFAULT_TICK_PER_MEASURE = 192;
  static constexpr int32_t QSV_DEFAULT_BEAT_PER_MINUTE = 120;
  static constexpr int32_t QSV_DEFAULT_BEAT_PER_MEASURE = 4;

  static constexpr int32_t QSV_ERROR_TICK_LENGTH = 384;
  static constexpr int32_t QSV_STREAM_PATH_MAXLEN = 256;
  static constexpr int32_t QSV_ARRAY_MINIMUM_CAPACITY = 8;

  static constexpr int32_t QSV_TIME_SEC_PER_MINUTE = 60;
  static constexpr int32_t QSV_TIME_MS_PER_MINUTE = 60000;
  static constexpr int32_t QSV_TIME_MS_PER_SEC = 1000;
  // Scales seconds to whole ten-thousandths: 1.5 seconds become 15000. QSV_TIME_INT_TO_SEC_REAL
  // goes back.
  static constexpr int32_t QSV_TIME_SEC_TO_INT = 10000;
  // Unsigned because the next limit, 2^32 - 1, does not fit an int32_t; this one, 2^31 - 1, is the
  // largest that does.
  static constexpr uint32_t QSV_STREAM_SIZE_MAX = 2147483647u;
  static constexpr uint32_t QSV_STREAM_SEPC_MAX = 4294967295u;
  // The REAL forms avoid integer division: 24 / 48 is 0, while 24 / 48.0 is half a beat. The _F
  // forms keep float arithmetic from being widened to double.
  static constexpr double QSV_DEFAULT_TICK_PER_BEAT_REAL = 48.0;
  static constexpr float QSV_DEFAULT_TICK_PER_BEAT_REAL_F = 48.0f;
  static constexpr double QSV_DEFAULT_TICK_PER_MEASURE_REAL = 192.0;
  static constexpr float QSV_DEFAULT_TICK_PER_MEASURE_REAL_F = 192.0f;
  static constexpr double QSV_DEFAULT_BEAT_PER_MINUTE_REAL = 120.0;
  static constexpr float QSV_DEFAULT_BEAT_PER_MINUTE_REAL_F = 120.0f;
  static constexpr double QSV_DEFAULT_BEAT_PER_MEASURE_REAL = 4.0;
  static constexpr float QSV_DEFAULT_BEAT_PER_MEASURE_REAL_F = 4.0f;
  static constexpr double QSV_TIME_SEC_PER_MINUTE_REAL = 60.0;
  static constexpr float QSV_TIME_SEC_PER_MINUTE_REAL_F = 60.0f;
  static constexpr double QSV_TIME_MS_PER_MINUTE_REAL = 60000.0;
  static constexpr float QSV_TIME_MS_PER_MINUTE_REAL_F = 60000.0f;
  static constexpr double QSV_TIME_MS_PER_SEC_REAL = 1000.0;
  static constexpr float QSV_TIME_MS_PER_SEC_REAL_F = 1000.0f;
  static constexpr double QSV_TIME_SEC_TO_INT_REAL = 10000.0;
  static constexpr float QSV_TIME_SEC_TO_INT_REAL_F = 10000.0f;
  // Inverse factors turn a division into a multiplication: 120 beats per minute times 1/60 is 2
  // beats per second.
  static constexpr double QSV_TIME_MINUTE_PER_SEC_REAL = (1.0 / 60.0);
  static constexpr float QSV_TIME_MINUTE_PER_SEC_REAL_F = (1.0f / 60.0f);
  static constexpr double QSV_TIME_MINUTE_PER_MS_REAL = (1.0 / 60000.0);
  static constexpr float QSV_TIME_MINUTE_PER_MS_REAL_F = (1.0f / 60000.0f);
  static constexpr double QSV_TIME_SEC_PER_MS_REAL = 0.001;
  static constexpr float QSV_TIME_SEC_PER_MS_REAL_F = 0.001f;
  static constexpr double QSV_TIME_INT_TO_SEC_REAL = 0.0001;
  static constexpr float QSV_TIME_INT_TO_SEC_REAL_F = 0.0001f;

  // Any value from 0 up passes, so warnings count as ok too and need their own test.
  static constexpr bool qsv_is_ok(int32_t id) { return id >= 0; }
  static constexpr bool qsv_is_error(int32_t id) { return id < 0; }
  // Here 100000 itself is a warning, unlike in LinkPortCS::lnkp_is_warning, where warnings start
  // at 100001.
  static constexpr bool qsv_is_warning(int32_t id) { return id > 99999; }

  // The library's entry points. Each can be overridden for a test.
  struct Native {
    explicit Native(engine::NativeLibrary& lib);
    // Entries are bound by name alone, so each signature in this table has to match the library's
    // prototype by hand; the assertions in qsv.cpp cover constants and records, not functions.
    PlugEntry<int32_t(int32_t, int32_t, int32_t)> qsv_open;
    PlugEntry<void()> qsv_close;
    PlugEntry<int32_t()> qsv_is_opened;
    PlugEntry<int32_t()> qsv_error;
    PlugEntry<void()> qsv_error_clear;
    PlugEntry<uint64_t()> qsv_platform_time_ms;
    PlugEntry<int32_t(const void*)> qsv_context_open;
    PlugEntry<int32_t(int32_t)> qsv_context_open_from_stream;
    PlugEntry<int32_t(int32_t, const char*)> qsv_context_open_from_file;
    PlugEntry<int32_t(int32_t, const char*)> qsv_context_open_from_uri;
    PlugEntry<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, const void*)> qsv_context_open_advanced;
    PlugEntry<int32_t(int32_t)> qsv_context_close;
    PlugEntry<int32_t(int32_t)> qsv_context_close_all;
    PlugEntry<int32_t(int32_t)> qsv_context_is_opened;
    // The getters return const pointers into the library's memory: the game reads through them and
    // must not free them.
    PlugEntry<const QSVInfo*(int32_t)> qsv_context_get_info;
    PlugEntry<const QSVTempo*(int32_t, int32_t)> qsv_context_get_tempo;
    PlugEntry<const QSVObject*(int32_t, int32_t)> qsv_context_get_object;
    PlugEntry<const QSVChannel*(int32_t, int32_t)> qsv_context_get_channel;
    PlugEntry<const QSVEvent*(int32_t, int32_t)> qsv_context_get_event;
    PlugEntry<const QSVMeasure*(int32_t, int32_t)> qsv_context_get_measure;
    PlugEntry<float(int32_t, int32_t)> qsv_calc_convert_tick_to_sec;
    PlugEntry<int32_t(int32_t, float)> qsv_calc_convert_sec_to_tick;
    PlugEntry<int32_t(int32_t, int32_t, int32_t)> qsv_sequencer_open;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_close;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_close_all;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_close_all_by_context;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_is_opened;
    PlugEntry<int32_t(int32_t, int32_t)> qsv_sequencer_seek;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_play;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_stop;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_pause;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_state;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_update;
    // The clock is a plain function with a void* for its state, so a capturing lambda cannot be
    // passed; its object has to go through the pointer.
    PlugEntry<int32_t(int32_t, int64_t (*)(void*), void*)> qsv_sequencer_set_clock;
    PlugEntry<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t)> qsv_sequencer_view_event;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_view_event_count;
    PlugEntry<int32_t(int32_t, int32_t)> qsv_sequencer_view_event_id;
    PlugEntry<const QSVEvent*(int32_t, int32_t)> qsv_sequencer_view_event_get;
    // Positions are whole ticks here and float seconds in the next entry; both answer with a
    // float.
    PlugEntry<float(int32_t, int32_t, int32_t, int32_t, int32_t)> qsv_sequencer_event_timing_by_tick;
    PlugEntry<float(int32_t, int32_t, float, float, float)> qsv_sequencer_event_timing_by_sec;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_get_cur_tick;
    PlugEntry<double(int32_t)> qsv_sequencer_get_cur_tick_real;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_sec;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_get_cur_ms;
    PlugEntry<double(int32_t)> qsv_sequencer_get_cur_normalized_time;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_measure;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_beat;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_get_cur_tick_in_beat;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_get_cur_tick_in_measure;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_get_cur_tick_in_tempo;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_beat_in_measure;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_measure_in_tempo;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_beat_in_tempo;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_measure_timing_01;
    PlugEntry<float(int32_t)> qsv_sequencer_get_cur_beat_timing_01;
    PlugEntry<int32_t(int32_t)> qsv_sequencer_get_cur_tempo_id;
    PlugEntry<const QSVTempo*(int32_t)> qsv_sequencer_get_cur_tempo;

    // For tests: sends every listed entry back to the library.
    void RestoreAll();
  };
  // The table is shared by the process, so a test that overrides an entry has to restore it.
  static Native& Plug();

  // The calls the application shell makes.
  static int32_t qsv_open(int32_t contextCapacity, int32_t qsvCapacity, int32_t streamCapacity) {
    // The capacities are passed on and the result is returned as they are; the caller has to check
    // it with qsv_is_ok.
    return Plug().qsv_open(contextCapacity, qsvCapacity, streamCapacity);
  }
  // Returns nothing, so a failure shows only through qsv_error. If the library lacks the entry,
  // the call throws.
  static void qsv_close() { Plug().qsv_close(); }
  // The application's monotonic millisecond clock.
  static uint64_t qsv_platform_time_ms() { return Plug().qsv_platform_time_ms(); }
  // The text forms: the text goes as a zero-terminated string with its length.
  static int32_t qsv_context_open_from_file(const std::string& path);
  static int32_t qsv_context_open_from_uri(const std::string& uri);
};

}  // namespace gn::QSV
