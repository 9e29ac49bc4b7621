#ifndef TUNEWEAVE_TUNEWEAVE_H
#define TUNEWEAVE_TUNEWEAVE_H
/* The audio engine: output devices, decoded sound buffers and their plays,
 * streams that decode while they play, mixing into the host's audio output,
 * and an update thread of its own.
 *
 * Ids of buffers and plays are never reused within a process; each also has a
 * unique key, so (id, key) always names exactly one sound.
 *
 * Pans run from 0 (left) through 0.5 (centre, full volume on both channels)
 * to 1 (right). Positions (tnwv_get_sec_time) are what the listener hears:
 * the frames handed to the device, less the frames it still holds of them,
 * less the latency it reports. */

#include <stdint.h>

#if defined(__GNUC__)
#define TNWV_API __attribute__((visibility("default")))
#else
#define TNWV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
  TNWV_OK = 0,
  TNWV_INVALID_ID = -1,
  TNWV_FINISHED = -2,
  TNWV_STREAMING_WAIT = -11,
  TNWV_ERR_INIT_ALREADY = -10001,
  TNWV_ERR_INIT_INVALID_DEVICE_ID = -10002,
  TNWV_ERR_INIT_EMPTY = -10004,
  TNWV_ERR_INIT_FAILED_ALC_OPEN_DEVICE = -10005,
  TNWV_ERR_INIT_FAILED_ALC_CREATE_CONTEXT = -10006,
  TNWV_ERR_LOAD_BUFFER_FULL = -10101,
  TNWV_ERR_LOAD_INVALID_BUFFER = -10102,
  TNWV_ERR_LOAD_ALREADY_RELEASED = -10103,
  TNWV_ERR_LOAD_AL_NOT_INIT = -10104,
  TNWV_ERR_PLAY_FULL = -10201,
  TNWV_ERR_PLAY_INVALID_BUFFER = -10202,
  TNWV_ERR_PLAY_INVALID_PLAY = -10203,
  TNWV_ERR_PLAY_BAD_BUFFER = -10204,
  TNWV_ERR_PLAY_NOT_PLAYING = -10205,
  TNWV_ERR_PLAY_ALREADY_STOPPED = -10206,
  TNWV_ERR_PLAY_TYPE_MISSMATCH = -10207,
  TNWV_ERR_PLAY_BAD_CONTEXT = -10208,
  TNWV_ERR_STREAMING_NO_SUPPORTED_TELL_CALLBACK = -10302,
  TNWV_ERR_STREAMING_NO_SUPPORTED_SEEK_CALLBACK = -10303,
  TNWV_ERR_STREAMING_NOT_FOUND_BUFFER = -10304,
  TNWV_ERR_STREAMING_INVALID_CALLBACK = -10305,
  TNWV_ERR_STREAMING_INVALID_COUNT = -10306,
  TNWV_ERR_STREAMING_TOO_MANY_COUNT = -10307,
  TNWV_ERR_STREAMING_NOT_STREAMING = -10308,
  TNWV_ERR_STREAMING_ALREADY_PLAY = -10309,
  TNWV_ERR_STREAMING_NOT_PLAYING = -10310,
  TNWV_ERR_STREAMING_LOAD_FAILED = -10311,
  TNWV_ERR_IO_ALREADY_INIT = -10601,
  TNWV_ERR_IO_NO_INIT = -10602,
  TNWV_ERR_IO_TOO_MANY_BUFFERS = -10603,
  TNWV_ERR_IO_BUFFER_IS_NULL = -10604,
  TNWV_ERR_IO_BUFFER_ALREADY_DESTROYED = -10605,
  TNWV_ERR_IO_NOT_FOUND = -10606,
  TNWV_ERR_IO_BAD_LOCATION = -10608,
  TNWV_ERR_IO_INTERNAL_ERROR = -10609,
  TNWV_ERR_IO_NOT_SUPPORT = -10610,
  TNWV_ERR_IO_OS_FAILED_START = -10650,
  TNWV_ERR_OV_FAIL = -10701,
  TNWV_ERR_ANDROID_FILE_JNI_IS_NULL = -10650,
  TNWV_ERR_ANDROID_FILE_JNI_IS_BAD = -10651,
  TNWV_ERR_ANDROID_FILE_CLASS_IS_NULL = -10652,
  TNWV_ERR_ANDROID_FILE_METHOD_IS_NULL = -10653,
  TNWV_ERR_ANDROID_FILE_AMOBJ_IS_NULL = -10654,
  TNWV_ERR_ANDROID_FILE_AM_IS_NULL = -10655,
  TNWV_ERR_ANDROID_FILE_FAILED_CONVERT_STR = -10656,
  TNWV_ERR_ANDROID_FILE_FAILED_GETLENGTH = -10657,
  TNWV_ERR_ANDROID_FILE_FAILED_READ = -10658,

  TNWV_TYPE_NONE = 0,
  TNWV_TYPE_PLAY = 1,
  TNWV_TYPE_STREAMING = 2,
  TNWV_STATE_PLAYING = 101,
  TNWV_STATE_PAUSED = 102,
  TNWV_STATE_STOPPED = 103,
  TNWV_STATE_STREAMING_BUFFER_EMPTY = 104,
  TNWV_STATE_STREAMING_PREPARE = 105,

  TNWV_STREAMING_MAX_NUM = 32,
  TNWV_STREAMING_BUFFER_COUNT = 4,
  TNWV_STREAMING_BUFFER_FORCE_LOAD_COUNT = 2,
  /* Most buffers a stream may ask for (the length of useBufferIds). */
  TNWV_STREAMING_BUFFER_COUNT_MAX = 16,

  /* format values of tnwv_buffer_load: interleaved signed 16-bit samples. */
  TNWV_FORMAT_MONO16 = 1,
  TNWV_FORMAT_STEREO16 = 2,
};

#define TNWV_STREAMING_UNIT_TIME 0.25f
#define TNWV_JAR_TYPE "jar:"

typedef struct TUNEWEAVE_BUFFER_INFO {
  int32_t pcmSize;
  int32_t frequency;
  int32_t channelCount;
  int32_t bitrate;
  float secTimeLength;
  int32_t pcmSizePerSec;
} TUNEWEAVE_BUFFER_INFO;

typedef struct TUNEWEAVE_STREAMING_ADVANCED_INFO {
  int32_t useBufferIds[TNWV_STREAMING_BUFFER_COUNT_MAX];
  int8_t streamingBufferCountFixed;
  int8_t streamingBufferCount;
  int8_t streamingBufferForceLoadCount;
  int8_t streamingBufferNeedFillCount;
  int8_t streamingBufferLimit;
  int8_t streamingBufferCountDebug;
} TUNEWEAVE_STREAMING_ADVANCED_INFO;

typedef void (*TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK)(int32_t playId, void* tag);

/* Engine. */
TNWV_API int32_t tnwv_is_activated(void);
TNWV_API int32_t tnwv_init(int32_t bufferMax, int32_t playMax, float frameRate);
TNWV_API int32_t tnwv_init_advanced(int32_t deviceIdx, int32_t bufferMax, int32_t playMax, float frameRate);
TNWV_API void tnwv_terminate(void);
TNWV_API int32_t tnwv_get_al_error(void);
TNWV_API int32_t tnwv_reset(void);
TNWV_API int32_t tnwv_restore(void);
TNWV_API void tnwv_set_framerate(float frameRate);
TNWV_API int32_t tnwv_update(float deltaTime);
TNWV_API int32_t tnwv_update_async(float frameRate);
TNWV_API int32_t tnwv_update_async_stop(void);
TNWV_API void tnwv_update_lock(int8_t lock_);
TNWV_API int32_t tnwv_is_updating(void);
TNWV_API int32_t tnwv_is_updating_async(void);
TNWV_API int32_t tnwv_update_async_start_waiting(void);
TNWV_API float tnwv_get_async_framerate(void);
TNWV_API uint64_t tnwv_time_ms(void);
TNWV_API void tnwv_sleep(uint32_t ms);

/* Devices. */
TNWV_API void tnwv_device_info_load(void);
TNWV_API void tnwv_device_info_close(void);
TNWV_API int32_t tnwv_device_get_count(void);
TNWV_API int32_t tnwv_device_get_default(void);
TNWV_API const char* tnwv_device_get_name(int32_t deviceIdx);
TNWV_API const char* tnwv_device_selected_name(void);
TNWV_API int32_t tnwv_device_selected_play_limit_mono(void);
TNWV_API int32_t tnwv_device_selected_play_limit_stereo(void);
TNWV_API int32_t tnwv_device_get_alc_error(void);

/* Buffers. URIs are "file://" paths or "jar:" paths into the package folder. */
TNWV_API int32_t tnwv_buffer_load(const uint8_t* pcmBuffer, int32_t pcmSize, int32_t format, int32_t frequency);
TNWV_API int32_t tnwv_buffer_release(int32_t bufferId);
TNWV_API int32_t tnwv_buffer_release_all(void);
TNWV_API int32_t tnwv_buffer_unique_key(int32_t bufferId);
TNWV_API int32_t tnwv_buffer_is_valid(int32_t bufferId, int32_t uniqueKey);
TNWV_API const TUNEWEAVE_BUFFER_INFO* tnwv_buffer_info(int32_t bufferId);
TNWV_API int32_t tnwv_buffer_load_from_ov_oneshot(const uint8_t* ovBuffer, int32_t ovBufferSize);
TNWV_API int32_t tnwv_buffer_load_from_ov_oneshot_from_uri(const char* uri, int32_t uriLen);
TNWV_API int32_t tnwv_buffer_load_from_ov_streaming(const uint8_t* ovBuffer, int32_t ovBufferSize,
                                                    TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK releaseOvBufferCallback,
                                                    void* releaseOvBufferTag, int32_t streamingBufferCount,
                                                    int32_t streamingBufferForceLoadCount, float streamingSecUnitTime);
TNWV_API int32_t tnwv_buffer_load_from_ov_streaming_from_uri(const char* uri, int32_t uriLen,
                                                             int32_t streamingBufferCount,
                                                             int32_t streamingBufferForceLoadCount,
                                                             float streamingSecUnitTime);

/* Plays. */
TNWV_API int32_t tnwv_play(int32_t bufferId, int8_t loop, float volume);
TNWV_API int32_t tnwv_play_advanced(int32_t bufferId, int8_t loop, float volume, float secOffset, float left_right);
TNWV_API int32_t tnwv_stop(int32_t playId);
TNWV_API int32_t tnwv_pause(int32_t playId);
TNWV_API int32_t tnwv_resume(int32_t playId);
TNWV_API int32_t tnwv_get_state(int32_t playId);
TNWV_API int32_t tnwv_get_play_type(int32_t playId);
TNWV_API int32_t tnwv_get_unique_key(int32_t playId);
TNWV_API int32_t tnwv_is_valid(int32_t playId, int32_t uniqueKey);
TNWV_API int32_t tnwv_set_tag(int32_t playId, const void* tag, int32_t tagSize);
TNWV_API const void* tnwv_get_tag(int32_t playId);
TNWV_API int32_t tnwv_get_tag_size(int32_t playId);
TNWV_API int32_t tnwv_get_play_count(void);
TNWV_API int32_t tnwv_get_play_max(void);
TNWV_API int32_t tnwv_query_idle_count(void);
TNWV_API int32_t tnwv_pcm_playid_to_bufferid(int32_t playId);
TNWV_API void tnwv_volume_master(float masterVolume);
TNWV_API int32_t tnwv_stop_all(void);
TNWV_API int32_t tnwv_stop_pcm_all(void);
TNWV_API void tnwv_pause_all(int8_t pause);
TNWV_API float tnwv_get_volume(int32_t playId);
TNWV_API int32_t tnwv_volume(int32_t playId, float volume);
TNWV_API float tnwv_get_panning(int32_t playId);
TNWV_API int32_t tnwv_panning(int32_t playId, float left_right);
TNWV_API float tnwv_get_normalized_time(int32_t playId);
TNWV_API int32_t tnwv_set_normalized_time(int32_t playId, float nt);
TNWV_API float tnwv_get_sec_time_total(int32_t playId);
TNWV_API float tnwv_get_sec_time(int32_t playId);
TNWV_API int32_t tnwv_set_sec_time(int32_t playId, float st);
TNWV_API int32_t tnwv_set_loop(int32_t playId, int8_t loop);
TNWV_API int32_t tnwv_is_loop(int32_t playId);

/* Streaming. */
TNWV_API int32_t tnwv_streaming_play(int32_t playId, int8_t loop, float volume, float secOffset);
TNWV_API const TUNEWEAVE_BUFFER_INFO* tnwv_streaming_info(int32_t playId);
TNWV_API int32_t tnwv_streaming_debug_dump(int32_t playId, TUNEWEAVE_STREAMING_ADVANCED_INFO* info);

/* Host binding (the game never calls these). The host lists its output
 * devices; the library opens one at initialisation and renders interleaved
 * float frames into it from the device's thread. */
typedef struct tnwv_gn_output_info {
  int32_t sampleRate;
  int32_t channels;
  int32_t bufferFrames;
  float bufferSec; /* what one device buffer holds */
  float deviceSec; /* what the device holds beyond that, as far as it is known */
  /* From the device's playing out a frame of the buffers it was handed to the
   * frame's being heard (what it holds beyond them). A device that pulls
   * plays the frames of a render over the period after it: until then it
   * holds them, and the heard positions of plays are behind the frames handed
   * by what it holds and by this latency. */
  float latencySec;
  /* Non-zero for a device that renders for time already gone (one that
   * consumes frames on a clock as the clock advances): it holds nothing of
   * what it is handed, which is heard as it is handed. */
  int32_t playsAtHand;
} tnwv_gn_output_info;

typedef void (*tnwv_gn_render_fn)(void* renderCtx, float* out, int32_t frames);

typedef struct tnwv_gn_device {
  const char* name;
  void* ctx;
  /* Opens the device and starts calling render; 0 on success. */
  int32_t (*open)(void* ctx, int32_t sampleRate, int32_t channels, int32_t bufferFrames, tnwv_gn_render_fn render,
                  void* renderCtx, tnwv_gn_output_info* obtained);
  /* Stops calling render and closes the device; render is not running when it returns. */
  void (*close)(void* ctx);
} tnwv_gn_device;

/* The device list, the clock in microseconds and the package folder of "jar:"
 * URIs. The list (names included) is copied. */
TNWV_API int32_t tnwv_gn_bind_output(const tnwv_gn_device* devices, int32_t count, int64_t (*clock_micros)(void),
                                     const char* package_folder);
/* The output latency of the open device, as the device reported it;
 * TNWV_ERR_LOAD_AL_NOT_INIT when none is open. */
TNWV_API int32_t tnwv_gn_output_latency(tnwv_gn_output_info* info);
/* The longest the render callback waited for the engine since the last call
 * (then back to 0), in microseconds: a wait is a risk of an audible gap. */
TNWV_API int64_t tnwv_gn_render_wait_micros(void);

#ifdef __cplusplus
}
#endif

#endif
