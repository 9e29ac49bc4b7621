#ifndef QSV_QSV_H
#define QSV_QSV_H
/* The chart library: contexts opened from ".qsv" chart files (layout in
 * README.md) that hold the chart's records, its tempo map with tick and second
 * conversion, and sequencers that run over a context on the host's clock. */

#include <stdint.h>

#if defined(__GNUC__)
#define QSV_API __attribute__((visibility("default")))
#else
#define QSV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
  QSV_VERSION = 100,
  QSV_OK = 0,
  QSV_WARNING = 100000,
  QSV_INVALID = -1,
  QSV_FAILED = -1,

  QSV_ERROR_OPEN_NOT_OPENED = -101,
  QSV_ERROR_OPEN_ALREADY = -102,

  QSV_ERROR_CONTEXT_NOT_OPENED = -201,
  QSV_ERROR_CONTEXT_BAD_ID = -202,
  QSV_ERROR_CONTEXT_BAD_SUB_ID = -203,
  QSV_ERROR_CONTEXT_BAD_STREAM = -204,
  QSV_ERROR_CONTEXT_FULL = -205,
  QSV_ERROR_CONTEXT_TEMPO_NOT_FOUND = -206,
  QSV_ERROR_CONTEXT_INTERNAL_ERROR = -299,

  QSV_ERROR_SEQUENCER_NOT_OPENED = -201,
  QSV_ERROR_SEQUENCER_BAD_ID = -202,
  QSV_ERROR_SEQUENCER_FULL = -203,
  QSV_ERROR_SEQUENCER_NOT_PLAYING = -205,
  QSV_ERROR_SEQUENCER_PLAY_ALREADY = -206,
  QSV_ERROR_SEQUENCER_STOP_ALREADY = -207,
  QSV_ERROR_SEQUENCER_PAUSE_ALREADY = -208,
  QSV_ERROR_SEQUENCER_BAD_MAPPER = -209,
  QSV_ERROR_SEQUENCER_BAD_SUB_ID = -210,
  QSV_ERROR_SEQUENCER_NOT_SUPPORT_VIEW_EVENT = -211,

  QSV_ERROR_STREAM_NOT_OPENED = -301,
  QSV_ERROR_STREAM_BAD_ID = -302,
  QSV_ERROR_STREAM_FULL = -303,
  QSV_ERROR_STREAM_NOT_FOUND = -304,
  QSV_ERROR_STREAM_UNKNOWN_URI = -305,
  QSV_ERROR_STREAM_BAD_PATH = -306,
  QSV_ERROR_STREAM_BAD_FORMAT = -307,
  QSV_ERROR_STREAM_CANNOT_OPEN = -308,
  QSV_ERROR_STREAM_READ_FAILED = -309,
  QSV_ERROR_STREAM_WRITE_FAILED = -310,
  QSV_ERROR_STREAM_SEEK_FAILED = -311,
  QSV_ERROR_STREAM_TELL_FAILED = -312,
  QSV_ERROR_STREAM_SIZE_OVER = -313,
  QSV_ERROR_STREAM_SPEC_OVER = -314,
  QSV_ERROR_STREAM_BAD_START = -315,
  QSV_ERROR_STREAM_BAD_SIZE = -316,
  QSV_ERROR_STREAM_BAD_SEEK = -317,
  QSV_ERROR_STREAM_BAD_PTR = -318,

  QSV_ERROR_DATA_BAD_FILE = -401,
  QSV_ERROR_BACKEND_INVALID_TYPE = -701,
  QSV_ERROR_BACKEND_FUNC_IS_0 = -702,
  QSV_ERROR_ARRAY_BAD_ARRAY = -801,
  QSV_ERROR_ARRAY_BAD_ELEMSIZE = -802,
  QSV_ERROR_ARRAY_BAD_CAPACITY = -803,
  QSV_ERROR_ARRAY_INDEX_NEGATIVE = -804,
  QSV_ERROR_ARRAY_INDEX_OVER = -804,
  QSV_ERROR_ARRAY_COUNT_OVER = -805,

  QSV_STATE_STOP = 0,
  QSV_STATE_PLAYING = 1,
  QSV_STATE_PAUSED = 2,

  QSV_STREAM_TYPE_NONE = -1,
  QSV_STREAM_TYPE_FILE = 0,
  QSV_STREAM_TYPE_MEM = 1,
  QSV_STREAM_TYPE_AASSET = 2,
  QSV_STREAM_TYPE_RESERVED_03 = 3,
  QSV_STREAM_TYPE_MAXNUM = 8,

  QSV_STREAM_OPTION_NONE = 0,
  QSV_STREAM_OPTION_SAVE = 1,
  QSV_STREAM_OPTION_WRITE_FREESIZE = 2,
  QSV_STREAM_OPTION_EXTERNAL = 4096,

  QSV_STREAM_ORIGIN_SET = 0,
  QSV_STREAM_ORIGIN_CUR = 1,
  QSV_STREAM_ORIGIN_END = 2,

  QSV_DATA_LAYOUT_VER_01_00_SEQUENCIAL = 100,
  QSV_DATA_LAYOUT_VER_01_01_SEQUENCIAL = 101,
  QSV_DATA_LAYOUT_VER_LAST_SEQUENCIAL = 101,
  QSV_DATA_LAYOUT_VER_02_00_EDITABLE = 200,
  QSV_DATA_LAYOUT_VER_02_01_EDITABLE = 201,
  QSV_DATA_LAYOUT_VER_LAST_EDITABLE = 201,
  QSV_DATA_LAYOUT_RANGE_START = 100,
  QSV_DATA_LAYOUT_RANGE_END = 201,

  QSV_DEFAULT_TICK_PER_BEAT = 48,
  QSV_DEFAULT_TICK_PER_MEASURE = 192,
  QSV_DEFAULT_BEAT_PER_MINUTE = 120,
  QSV_DEFAULT_BEAT_PER_MEASURE = 4,

  QSV_ERROR_TICK_LENGTH = 384,
  QSV_STREAM_PATH_MAXLEN = 256,
  QSV_ARRAY_MINIMUM_CAPACITY = 8,

  QSV_TIME_SEC_PER_MINUTE = 60,
  QSV_TIME_MS_PER_MINUTE = 60000,
  QSV_TIME_MS_PER_SEC = 1000,
  QSV_TIME_SEC_TO_INT = 10000,
};

#define QSV_STREAM_SIZE_MAX 2147483647u
#define QSV_STREAM_SEPC_MAX 4294967295u

#define QSV_DEFAULT_TICK_PER_BEAT_REAL 48.0
#define QSV_DEFAULT_TICK_PER_BEAT_REAL_F 48.0f
#define QSV_DEFAULT_TICK_PER_MEASURE_REAL 192.0
#define QSV_DEFAULT_TICK_PER_MEASURE_REAL_F 192.0f
#define QSV_DEFAULT_BEAT_PER_MINUTE_REAL 120.0
#define QSV_DEFAULT_BEAT_PER_MINUTE_REAL_F 120.0f
#define QSV_DEFAULT_BEAT_PER_MEASURE_REAL 4.0
#define QSV_DEFAULT_BEAT_PER_MEASURE_REAL_F 4.0f
#define QSV_TIME_SEC_PER_MINUTE_REAL 60.0
#define QSV_TIME_SEC_PER_MINUTE_REAL_F 60.0f
#define QSV_TIME_MS_PER_MINUTE_REAL 60000.0
#define QSV_TIME_MS_PER_MINUTE_REAL_F 60000.0f
#define QSV_TIME_MS_PER_SEC_REAL 1000.0
#define QSV_TIME_MS_PER_SEC_REAL_F 1000.0f
#define QSV_TIME_SEC_TO_INT_REAL 10000.0
#define QSV_TIME_SEC_TO_INT_REAL_F 10000.0f
#define QSV_TIME_MINUTE_PER_SEC_REAL (1.0 / 60.0)
#define QSV_TIME_MINUTE_PER_SEC_REAL_F (1.0f / 60.0f)
#define QSV_TIME_MINUTE_PER_MS_REAL (1.0 / 60000.0)
#define QSV_TIME_MINUTE_PER_MS_REAL_F (1.0f / 60000.0f)
#define QSV_TIME_SEC_PER_MS_REAL 0.001
#define QSV_TIME_SEC_PER_MS_REAL_F 0.001f
#define QSV_TIME_INT_TO_SEC_REAL 0.0001
#define QSV_TIME_INT_TO_SEC_REAL_F 0.0001f

/* Records, little-endian with fixed offsets. Each pointer sits in an 8-byte slot. */
typedef struct QSVInfo {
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
  int32_t pathLen;
  int32_t padd__0;
  const char* path;
} QSVInfo;

typedef struct QSVTempo {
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
  int32_t tempoId;
  int32_t padd__0;
} QSVTempo;

typedef struct QSVObject {
  int32_t property;
  int32_t dataLen;
  const uint8_t* data; /* dataLen bytes, followed by a zero byte the library adds */
  int32_t objectId;
  int32_t padd__0;
} QSVObject;

typedef struct QSVEvent {
  int32_t tick;
  int32_t duration;
  int32_t channelId;
  int32_t objectId;
  int32_t property;
  int32_t padd_0;
  int32_t eventId;
  int32_t tickEnd;
  float sec;
  float secEnd;
  int32_t indexInChannel;
  int32_t padd__0;
} QSVEvent;

typedef struct QSVChannel {
  int32_t eventCount;
  int32_t property;
  int32_t channelId;
  int32_t padd__0;
  const QSVEvent* const* events;
} QSVChannel;

typedef struct QSVMeasure {
  int32_t measureId;
  int32_t tempoId;
  int32_t tick;
  int32_t eventStartId;
  int32_t eventCount;
  int32_t padd__0;
} QSVMeasure;

/* Library and clock. */
QSV_API int32_t qsv_open(int32_t contextCapacity, int32_t qsvCapacity, int32_t streamCapacity);
QSV_API void qsv_close(void);
QSV_API int32_t qsv_is_opened(void);
QSV_API int32_t qsv_error(void);
QSV_API void qsv_error_clear(void);
QSV_API uint64_t qsv_platform_time_ms(void);

/* Contexts. Path and URI texts end with a zero byte that their length counts. */
QSV_API int32_t qsv_context_open(const void* data);
QSV_API int32_t qsv_context_open_from_stream(int32_t streamId);
QSV_API int32_t qsv_context_open_from_file(int32_t pathLen, const char* path);
QSV_API int32_t qsv_context_open_from_uri(int32_t uriLen, const char* uri);
QSV_API int32_t qsv_context_open_advanced(int32_t streamType, int32_t streamOptionFlag, int32_t streamStart,
                                          int32_t streamSize, int32_t pathLen, const void* path);
QSV_API int32_t qsv_context_close(int32_t contextId);
QSV_API int32_t qsv_context_close_all(int32_t contextId);
QSV_API int32_t qsv_context_is_opened(int32_t contextId);
QSV_API const QSVInfo* qsv_context_get_info(int32_t contextId);
QSV_API const QSVTempo* qsv_context_get_tempo(int32_t contextId, int32_t tempoId);
QSV_API const QSVObject* qsv_context_get_object(int32_t contextId, int32_t objectId);
QSV_API const QSVChannel* qsv_context_get_channel(int32_t contextId, int32_t channelId);
QSV_API const QSVEvent* qsv_context_get_event(int32_t contextId, int32_t eventId);
QSV_API const QSVMeasure* qsv_context_get_measure(int32_t contextId, int32_t measureId);
QSV_API float qsv_calc_convert_tick_to_sec(int32_t contextId, int32_t tick);
/* The nearest tick of a second; negative when there is none. */
QSV_API int32_t qsv_calc_convert_sec_to_tick(int32_t contextId, float sec);

/* Sequencers. */
QSV_API int32_t qsv_sequencer_open(int32_t contextId, int32_t tick, int32_t viewEventCapacity);
QSV_API int32_t qsv_sequencer_close(int32_t qsvId);
QSV_API int32_t qsv_sequencer_close_all(int32_t qsvId);
QSV_API int32_t qsv_sequencer_close_all_by_context(int32_t contextId);
QSV_API int32_t qsv_sequencer_is_opened(int32_t qsvId);
QSV_API int32_t qsv_sequencer_seek(int32_t qsvId, int32_t tick);
QSV_API int32_t qsv_sequencer_play(int32_t qsvId);
QSV_API int32_t qsv_sequencer_stop(int32_t qsvId);
QSV_API int32_t qsv_sequencer_pause(int32_t qsvId);
QSV_API int32_t qsv_sequencer_state(int32_t qsvId);
/* Advances a playing sequencer by the clock time since its last update; answers
 * the state afterwards: 1 playing, 2 paused, 0 stopped (also at the chart's end). */
QSV_API int32_t qsv_sequencer_update(int32_t qsvId);
/* Lists, ascending, the ids from beforeStartEventId on of the events whose
 * start tick t has tickStart <= t < tickStart + duration, at most the capacity
 * given at open. isSkip leaves out events that ended before the current tick. */
QSV_API int32_t qsv_sequencer_view_event(int32_t qsvId, int32_t tickStart, int32_t duration, int32_t isSkip,
                                         int32_t beforeStartEventId);
QSV_API int32_t qsv_sequencer_view_event_count(int32_t qsvId);
QSV_API int32_t qsv_sequencer_view_event_id(int32_t qsvId, int32_t index);
QSV_API const QSVEvent* qsv_sequencer_view_event_get(int32_t qsvId, int32_t index);
/* Where an event lies against a start: 0 at the start, 1 at durationUp ahead,
 * -1 at durationDown behind (linear beyond). */
QSV_API float qsv_sequencer_event_timing_by_tick(int32_t qsvId, int32_t eventId, int32_t tickStart, int32_t durationUp,
                                                 int32_t durationDown);
QSV_API float qsv_sequencer_event_timing_by_sec(int32_t qsvId, int32_t eventId, float secStart, float secUp,
                                                float secDown);
QSV_API int32_t qsv_sequencer_get_cur_tick(int32_t qsvId);
QSV_API double qsv_sequencer_get_cur_tick_real(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_sec(int32_t qsvId);
QSV_API int32_t qsv_sequencer_get_cur_ms(int32_t qsvId);
QSV_API double qsv_sequencer_get_cur_normalized_time(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_measure(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_beat(int32_t qsvId);
QSV_API int32_t qsv_sequencer_get_cur_tick_in_beat(int32_t qsvId);
QSV_API int32_t qsv_sequencer_get_cur_tick_in_measure(int32_t qsvId);
QSV_API int32_t qsv_sequencer_get_cur_tick_in_tempo(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_beat_in_measure(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_measure_in_tempo(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_beat_in_tempo(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_measure_timing_01(int32_t qsvId);
QSV_API float qsv_sequencer_get_cur_beat_timing_01(int32_t qsvId);
QSV_API int32_t qsv_sequencer_get_cur_tempo_id(int32_t qsvId);
QSV_API const QSVTempo* qsv_sequencer_get_cur_tempo(int32_t qsvId);

/* A clock of the sequencer's own, in microseconds (the play binds one that
 * follows the song's heard position): clock(user) is read wherever the
 * sequencer reads the time. A null clock gives the sequencer back the
 * library's clock, the wall clock the host bound. The position stays where it
 * is across the change. */
typedef int64_t (*qsv_clock_fn)(void* user);
QSV_API int32_t qsv_sequencer_set_clock(int32_t qsvId, qsv_clock_fn clock, void* user);

/* Host binding, called by the engine at start-up (the game never calls it):
 * the clock in microseconds and the folder of the package's built-in files,
 * which "jar:" URIs name. The text is copied. */
typedef struct qsv_gn_host {
  int64_t (*clock_micros)(void);
  const char* package_folder;
} qsv_gn_host;

QSV_API int32_t qsv_gn_bind(const qsv_gn_host* host);

#ifdef __cplusplus
}
#endif

#endif
