#pragma once
// The game's way into the native audio library "tuneweave".
//
// Static half: the library's codes, its 71 entry points (bound by name at the
// first call, not-supported when missing), start-up with the device choice and
// the library's own update thread, the per-frame update, suspend and resume,
// clean-up and the three log callbacks.
//
// Instance half: one sound object per opened Ogg Vorbis file, either fully
// decoded into a native buffer (any number of plays) or a native stream (one
// play). A generation number and the library's unique keys keep a stale object
// from touching a sound that now belongs to someone else. Streaming one-shots
// are owned by a list that the engine's update sweeps.
//
// Main thread only, except that a sound may be opened on a worker thread
// (Open touches only the object's own fields and reads the generation).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "native/bridge/plug_entry.h"

namespace gn {

class TuneWeaveCS {
 public:
  static constexpr const char* PluginName = "tuneweave";

  // Codes returned by the library.
  static constexpr int32_t TNWV_OK = 0;
  static constexpr int32_t TNWV_INVALID_ID = -1;
  static constexpr int32_t TNWV_FINISHED = -2;
  static constexpr int32_t TNWV_STREAMING_WAIT = -11;
  static constexpr int32_t TNWV_ERR_INIT_ALREADY = -10001;
  static constexpr int32_t TNWV_ERR_INIT_INVALID_DEVICE_ID = -10002;
  static constexpr int32_t TNWV_ERR_INIT_EMPTY = -10004;
  static constexpr int32_t TNWV_ERR_INIT_FAILED_ALC_OPEN_DEVICE = -10005;
  static constexpr int32_t TNWV_ERR_INIT_FAILED_ALC_CREATE_CONTEXT = -10006;
  static constexpr int32_t TNWV_ERR_LOAD_BUFFER_FULL = -10101;
  static constexpr int32_t TNWV_ERR_LOAD_INVALID_BUFFER = -10102;
  static constexpr int32_t TNWV_ERR_LOAD_ALREADY_RELEASED = -10103;
  static constexpr int32_t TNWV_ERR_LOAD_AL_NOT_INIT = -10104;
  static constexpr int32_t TNWV_ERR_PLAY_FULL = -10201;
  static constexpr int32_t TNWV_ERR_PLAY_INVALID_BUFFER = -10202;
  static constexpr int32_t TNWV_ERR_PLAY_INVALID_PLAY = -10203;
  static constexpr int32_t TNWV_ERR_PLAY_BAD_BUFFER = -10204;
  static constexpr int32_t TNWV_ERR_PLAY_NOT_PLAYING = -10205;
  static constexpr int32_t TNWV_ERR_PLAY_ALREADY_STOPPED = -10206;
  static constexpr int32_t TNWV_ERR_PLAY_TYPE_MISSMATCH = -10207;
  static constexpr int32_t TNWV_ERR_PLAY_BAD_CONTEXT = -10208;
  static constexpr int32_t TNWV_ERR_STREAMING_NO_SUPPORTED_TELL_CALLBACK = -10302;
  static constexpr int32_t TNWV_ERR_STREAMING_NO_SUPPORTED_SEEK_CALLBACK = -10303;
  static constexpr int32_t TNWV_ERR_STREAMING_NOT_FOUND_BUFFER = -10304;
  static constexpr int32_t TNWV_ERR_STREAMING_INVALID_CALLBACK = -10305;
  static constexpr int32_t TNWV_ERR_STREAMING_INVALID_COUNT = -10306;
  static constexpr int32_t TNWV_ERR_STREAMING_TOO_MANY_COUNT = -10307;
  static constexpr int32_t TNWV_ERR_STREAMING_NOT_STREAMING = -10308;
  static constexpr int32_t TNWV_ERR_STREAMING_ALREADY_PLAY = -10309;
  static constexpr int32_t TNWV_ERR_STREAMING_NOT_PLAYING = -10310;
  static constexpr int32_t TNWV_ERR_STREAMING_LOAD_FAILED = -10311;
  static constexpr int32_t TNWV_ERR_IO_ALREADY_INIT = -10601;
  static constexpr int32_t TNWV_ERR_IO_NO_INIT = -10602;
  static constexpr int32_t TNWV_ERR_IO_TOO_MANY_BUFFERS = -10603;
  static constexpr int32_t TNWV_ERR_IO_BUFFER_IS_NULL = -10604;
  static constexpr int32_t TNWV_ERR_IO_BUFFER_ALREADY_DESTROYED = -10605;
  static constexpr int32_t TNWV_ERR_IO_NOT_FOUND = -10606;
  static constexpr int32_t TNWV_ERR_IO_BAD_LOCATION = -10608;
  static constexpr int32_t TNWV_ERR_IO_INTERNAL_ERROR = -10609;
  static constexpr int32_t TNWV_ERR_IO_NOT_SUPPORT = -10610;
  static constexpr int32_t TNWV_ERR_IO_OS_FAILED_START = -10650;
  static constexpr int32_t TNWV_ERR_OV_FAIL = -10701;
  // The library's Android file access (files inside the app package).
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_JNI_IS_NULL = -10650;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_JNI_IS_BAD = -10651;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_CLASS_IS_NULL = -10652;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_METHOD_IS_NULL = -10653;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_AMOBJ_IS_NULL = -10654;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_AM_IS_NULL = -10655;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_FAILED_CONVERT_STR = -10656;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_FAILED_GETLENGTH = -10657;
  static constexpr int32_t TNWV_ERR_ANDROID_FILE_FAILED_READ = -10658;

  // Kinds and states.
  static constexpr int32_t TNWV_TYPE_NONE = 0;
  static constexpr int32_t TNWV_TYPE_PLAY = 1;
  static constexpr int32_t TNWV_TYPE_STREAMING = 2;
  static constexpr int32_t TNWV_STATE_PLAYING = 101;
  static constexpr int32_t TNWV_STATE_PAUSED = 102;
  static constexpr int32_t TNWV_STATE_STOPPED = 103;
  static constexpr int32_t TNWV_STATE_STREAMING_BUFFER_EMPTY = 104;
  static constexpr int32_t TNWV_STATE_STREAMING_PREPARE = 105;

  // Streaming.
  static constexpr int32_t TNWV_STREAMING_MAX_NUM = 32;
  static constexpr int32_t TNWV_STREAMING_BUFFER_COUNT = 4;
  static constexpr int32_t TNWV_STREAMING_BUFFER_FORCE_LOAD_COUNT = 2;
  static constexpr float TNWV_STREAMING_UNIT_TIME = 0.25f;
  static constexpr const char* TNWV_JAR_TYPE = "jar:";

  static constexpr int32_t DEFAULT_STRINGBUILDER_SIZE = 256;
  // Most failure records kept; the oldest goes first.
  static constexpr size_t ERR_LOG_BUFFER_MAX = 64;

  static constexpr bool IsSuccess(int32_t ret) { return ret >= 0; }
  static constexpr bool IsError(int32_t ret) { return ret < 0; }

  enum class PLAYTYPE : int32_t { None = 0, PCMFull = 1, PCMStreaming = 2 };
  enum class REWIND_STREAMING_RESULT : int32_t { Succeed_Initial = 0, Succeed_Seek = 1, Succeed_Open = 2, Failed = 3 };

  // A callback that takes one text; an empty one silences its level.
  using LogFunction = std::function<void(const std::string&)>;

  // The library's records, in its layout (little-endian).
  struct TUNEWEAVE_BUFFER_INFO {
    int32_t pcmSize;
    int32_t frequency;
    int32_t channelCount;
    int32_t bitrate;
    float secTimeLength;
    int32_t pcmSizePerSec;
  };
  static constexpr int32_t STREAMING_USE_BUFFER_ID_COUNT = 16;
  struct TUNEWEAVE_STREAMING_ADVANCED_INFO {
    int32_t useBufferIds[STREAMING_USE_BUFFER_ID_COUNT];
    int8_t streamingBufferCountFixed;
    int8_t streamingBufferCount;
    int8_t streamingBufferForceLoadCount;
    int8_t streamingBufferNeedFillCount;
    int8_t streamingBufferLimit;
    int8_t streamingBufferCountDebug;
  };
  using TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK = void (*)(int32_t playId, void* tag);

  // The managed copy of TUNEWEAVE_BUFFER_INFO.
  struct BufferInfo {
    int32_t pcmSize = 0;
    int32_t frequency = 0;
    int32_t channelCount = 0;
    int32_t bitrate = 0;
    float secTimeLength = 0;
    int32_t pcmSizePerSec = 0;

    void Setup(const TUNEWEAVE_BUFFER_INFO* p);
    std::string ToString() const;
  };

  struct ErrLogData {
    enum class State : int32_t { Open = 0, Play = 1 };
    State state = State::Open;
    int32_t ret = 0;
    PLAYTYPE playType = PLAYTYPE::None;
    int32_t handle = 0;
    std::optional<std::string> uri;
    DateTime time;
    std::string msg;
  };

  // The output device's report (tnwv_gn_output_info of the library's header).
  struct OutputInfo {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t bufferFrames = 0;
    float bufferSec = 0.0f;
    float deviceSec = 0.0f;
    float latencySec = 0.0f;
    int32_t playsAtHand = 0;
  };

  // The library's entry points. Each can be overridden for a test.
  struct Native {
    explicit Native(engine::NativeLibrary& lib);
    // Engine.
    PlugEntry<int32_t()> tnwv_is_activated;
    PlugEntry<int32_t(int32_t, int32_t, float)> tnwv_init;
    PlugEntry<int32_t(int32_t, int32_t, int32_t, float)> tnwv_init_advanced;
    PlugEntry<void()> tnwv_terminate;
    PlugEntry<int32_t()> tnwv_get_al_error;
    PlugEntry<int32_t()> tnwv_reset;
    PlugEntry<int32_t()> tnwv_restore;
    PlugEntry<void(float)> tnwv_set_framerate;
    PlugEntry<int32_t(float)> tnwv_update;
    PlugEntry<int32_t(float)> tnwv_update_async;
    PlugEntry<int32_t()> tnwv_update_async_stop;
    PlugEntry<void(int8_t)> tnwv_update_lock;
    PlugEntry<int32_t()> tnwv_is_updating;
    PlugEntry<int32_t()> tnwv_is_updating_async;
    PlugEntry<int32_t()> tnwv_update_async_start_waiting;
    PlugEntry<float()> tnwv_get_async_framerate;
    PlugEntry<uint64_t()> tnwv_time_ms;
    PlugEntry<void(uint32_t)> tnwv_sleep;
    // Devices.
    PlugEntry<void()> tnwv_device_info_load;
    PlugEntry<void()> tnwv_device_info_close;
    PlugEntry<int32_t()> tnwv_device_get_count;
    PlugEntry<int32_t()> tnwv_device_get_default;
    PlugEntry<const char*(int32_t)> tnwv_device_get_name;
    PlugEntry<const char*()> tnwv_device_selected_name;
    PlugEntry<int32_t()> tnwv_device_selected_play_limit_mono;
    PlugEntry<int32_t()> tnwv_device_selected_play_limit_stereo;
    PlugEntry<int32_t()> tnwv_device_get_alc_error;
    // Buffers.
    PlugEntry<int32_t(const uint8_t*, int32_t, int32_t, int32_t)> tnwv_buffer_load;
    PlugEntry<int32_t(int32_t)> tnwv_buffer_release;
    PlugEntry<int32_t()> tnwv_buffer_release_all;
    PlugEntry<int32_t(int32_t)> tnwv_buffer_unique_key;
    PlugEntry<int32_t(int32_t, int32_t)> tnwv_buffer_is_valid;
    PlugEntry<const TUNEWEAVE_BUFFER_INFO*(int32_t)> tnwv_buffer_info;
    PlugEntry<int32_t(const uint8_t*, int32_t)> tnwv_buffer_load_from_ov_oneshot;
    PlugEntry<int32_t(const char*, int32_t)> tnwv_buffer_load_from_ov_oneshot_from_uri;
    PlugEntry<int32_t(const uint8_t*, int32_t, TUNEWEAVE_OV_STREAMING_RELEASE_OVBUFFER_CALLBACK, void*, int32_t,
                      int32_t, float)>
        tnwv_buffer_load_from_ov_streaming;
    PlugEntry<int32_t(const char*, int32_t, int32_t, int32_t, float)> tnwv_buffer_load_from_ov_streaming_from_uri;
    // Plays.
    PlugEntry<int32_t(int32_t, int8_t, float)> tnwv_play;
    PlugEntry<int32_t(int32_t, int8_t, float, float, float)> tnwv_play_advanced;
    PlugEntry<int32_t(int32_t)> tnwv_stop;
    PlugEntry<int32_t(int32_t)> tnwv_pause;
    PlugEntry<int32_t(int32_t)> tnwv_resume;
    PlugEntry<int32_t(int32_t)> tnwv_get_state;
    PlugEntry<int32_t(int32_t)> tnwv_get_play_type;
    PlugEntry<int32_t(int32_t)> tnwv_get_unique_key;
    PlugEntry<int32_t(int32_t, int32_t)> tnwv_is_valid;
    PlugEntry<int32_t(int32_t, const void*, int32_t)> tnwv_set_tag;
    PlugEntry<const void*(int32_t)> tnwv_get_tag;
    PlugEntry<int32_t(int32_t)> tnwv_get_tag_size;
    PlugEntry<int32_t()> tnwv_get_play_count;
    PlugEntry<int32_t()> tnwv_get_play_max;
    PlugEntry<int32_t()> tnwv_query_idle_count;
    PlugEntry<int32_t(int32_t)> tnwv_pcm_playid_to_bufferid;
    PlugEntry<void(float)> tnwv_volume_master;
    PlugEntry<int32_t()> tnwv_stop_all;
    PlugEntry<int32_t()> tnwv_stop_pcm_all;
    PlugEntry<void(int8_t)> tnwv_pause_all;
    PlugEntry<float(int32_t)> tnwv_get_volume;
    PlugEntry<int32_t(int32_t, float)> tnwv_volume;
    PlugEntry<float(int32_t)> tnwv_get_panning;
    PlugEntry<int32_t(int32_t, float)> tnwv_panning;
    PlugEntry<float(int32_t)> tnwv_get_normalized_time;
    PlugEntry<int32_t(int32_t, float)> tnwv_set_normalized_time;
    PlugEntry<float(int32_t)> tnwv_get_sec_time_total;
    PlugEntry<float(int32_t)> tnwv_get_sec_time;
    PlugEntry<int32_t(int32_t, float)> tnwv_set_sec_time;
    PlugEntry<int32_t(int32_t, int8_t)> tnwv_set_loop;
    PlugEntry<int32_t(int32_t)> tnwv_is_loop;
    // Streaming.
    PlugEntry<int32_t(int32_t, int8_t, float, float)> tnwv_streaming_play;
    PlugEntry<const TUNEWEAVE_BUFFER_INFO*(int32_t)> tnwv_streaming_info;
    PlugEntry<int32_t(int32_t, TUNEWEAVE_STREAMING_ADVANCED_INFO*)> tnwv_streaming_debug_dump;
    // The host binding's latency report (the desktop library's own entry).
    PlugEntry<int32_t(OutputInfo*)> tnwv_gn_output_latency;

    // Every entry above goes back to the library.
    void RestoreAll();
  };
  static Native& Plug();

  // Text from the library (null pointer: none, or "" for the safe forms).
  static std::optional<std::string> ToStr(const char* p);
  static std::optional<std::string> ToStr(const char* p, int32_t len);
  static std::string ToStrSafe(const char* p);
  static std::string ToStrSafe(const char* p, int32_t len);

  // ---- The engine ----
  static void StartUp(LogFunction logFunc, LogFunction logWarnFunc, LogFunction logErrFunc);
  static bool IsActivate();
  static std::vector<std::string> GetDeviceList(int32_t& defaultIdx);
  static void InitAdvanced(int32_t deviceIdx, int32_t bufferMax, int32_t playMax, float frameRate);
  static void Init(int32_t bufferMax, int32_t playMax, float frameRate);
  static int32_t InitTnwv();
  static void TerminateTnwv();
  static bool Reset();
  static int32_t Restore();
  static void SetFrameRate(float frameRate);
  static void UpdateLock(bool lock_);
  static int32_t UpdateAsync(float frameRate);
  static int32_t UpdateAsyncStop();
  static int32_t Update(float deltaTime);
  static int32_t CloseAll();
  static void CleanUp();
  static void OpenJni(const std::string& activityClassPath);
  static void CloseJni();
  static void Log(const LogFunction& l, const std::string& msg);
  static int32_t GetPlayCount();
  static int32_t GetPlayMax();
  static int32_t QueryIdleCount();
  static int32_t StopPCMAll();
  static void PauseAll(bool pause);
  static int32_t GetPlayLimit();
  // Seconds from the mix to the listener's ear, as the output device reports
  // them (the timing calibration starts from it); -1 while no device is open.
  static float GetOutputLatency();

  static int32_t GenerationCurrent();
  static void SetGenerationCurrent(int32_t value);
  static const LogFunction& Verbose();
  static void SetVerbose(LogFunction f);
  static const LogFunction& Warning();
  static void SetWarning(LogFunction f);
  static const LogFunction& Error();
  static void SetError(LogFunction f);
  static bool UseErrLogDataList();
  static void SetUseErrLogDataList(bool on);
  // A copy of the failure records, oldest first (at most ERR_LOG_BUFFER_MAX),
  // taken under the lock that a worker thread's failed open appends under.
  static std::deque<ErrLogData> ErrLogBuffer();
  static void ClearErrLogBuffer();
  // The values of the last initialisation.
  static int32_t DeviceIdx();
  static int32_t BufferMax();
  static int32_t PlayMax();
  static float FrameRate();
  // A scratch builder offered to callers (main thread).
  static std::string& SB();

  // ---- Sound objects ----
  TuneWeaveCS() = default;
  ~TuneWeaveCS();
  TuneWeaveCS(const TuneWeaveCS&) = delete;
  TuneWeaveCS& operator=(const TuneWeaveCS&) = delete;

  int32_t Handle = -1;
  int32_t UniqueKey = 0;
  std::optional<std::string> Uri;
  int32_t Generation = 0;
  bool IsPlayNoExcept = false;
  PLAYTYPE PlayType = PLAYTYPE::None;
  std::optional<BufferInfo> Info;

  // The sound's length in seconds, 0 without Info.
  float SetTimeTotal() const { return Info ? Info->secTimeLength : 0.0f; }
  // Whether the object was opened in the current generation.
  bool IsLive() const;

  static std::unique_ptr<TuneWeaveCS> OpenOneshot(const std::string& uri, bool streaming);
  bool Open(const std::string& uri, bool streaming);
  bool Close();
  int32_t Play(float vol, float pan, float secOffset, bool looping);
  REWIND_STREAMING_RESULT RewindStreaming(bool reused);
  void AppendErrLog(ErrLogData::State state, int32_t ret);
  static void AppendErrLogCustom(const std::string& msg);

  // ---- Self-closing streaming one-shots ----
  static int32_t OpenAndPlayOneshotStreaming(const std::string& uri, float vol, float pan, float secOffset);
  static void UpdateOneshotPlayings();
  static int32_t StopOneshotPlayings();
  static int32_t StopAll();
  static int32_t OneshotCount();

  // ---- Operations on a play id ----
  static int32_t GetState(int32_t playId);
  static int32_t GetUniqueKey(int32_t playId);
  static int32_t GetPlayType(int32_t playId);
  static int32_t GetPlayIdToBufferId(int32_t playId);
  static bool SetVolume(int32_t playId, float vol);
  static bool SetLoop(int32_t playId, bool loop);
  static bool SetSecTime(int32_t playId, float secOffset);
  static bool SetNormalizedTime(int32_t playId, float nt);
  static bool SetPanning(int32_t playId, float left_right);
  static bool Pause(int32_t playId);
  static bool Resume(int32_t playId);
  static bool IsLoop(int32_t playId);
  static float GetVolume(int32_t playId);
  static float GetPanning(int32_t playId);
  static float GetSecTime(int32_t playId);
  static float GetSecTimeTotal(int32_t playId);
  static float GetNormalizedTime(int32_t playId);
  static bool Stop(int32_t playId);
  static bool SetTextTag(int32_t playId, const std::string& tag);
  static std::optional<std::string> GetTextTag(int32_t playId);

 private:
  void OpenFailed();
  void ResetFields();
};

static_assert(sizeof(TuneWeaveCS::TUNEWEAVE_BUFFER_INFO) == 24);
static_assert(offsetof(TuneWeaveCS::TUNEWEAVE_BUFFER_INFO, secTimeLength) == 16);
static_assert(offsetof(TuneWeaveCS::TUNEWEAVE_BUFFER_INFO, pcmSizePerSec) == 20);

}  // namespace gn
