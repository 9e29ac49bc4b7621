/*
 * Wraps the native sound library in sound objects and play ids. One State holds the library
 * entries, log callbacks, start-up settings, error records and self-closing one-shots. Open stamps
 * an object with the current generation and stores its handle and unique key; Play and Close check
 * these first, so a stale object does not act on a handle that now belongs to another sound.
 * StartUp comes first, Update must keep running to sweep ended one-shots, and CleanUp shuts down.
 * The play-id methods turn result codes into plain values and report the unexpected ones.
 */
#include "native/audio/tune_weave_cs.h"

#include <atomic>
#include <charconv>
#include <ctime>
#include <exception>
#include <mutex>

#include "engine/device/android_bridge.h"
#include "native/bridge/android_env.h"
#include "engine/time/clock.h"
#include "foundation/text_parsers.h"
#include "tuneweave/tuneweave.h"

namespace gn {
namespace {

using LogFunction = TuneWeaveCS::LogFunction;
using ErrLogData = TuneWeaveCS::ErrLogData;

struct State {
  // Must stay declared before native, whose entries are built from it: members are initialised in
  // the order of their declaration.
  engine::NativeLibrary library{TuneWeaveCS::PluginName};
  TuneWeaveCS::Native native{library};
  // Raised by StartUp and CloseAll to make all objects opened earlier stale at once. Atomic,
  // because an open on a worker thread reads it too.
  std::atomic<int32_t> generation{0};
  // Kept with the next three settings so that InitTnwv can repeat the last start; -1 means that
  // Init was used, which names no device.
  int32_t deviceIdx = 0;
  int32_t bufferMax = 0;
  int32_t playMax = 0;
  float frameRate = 0;
  LogFunction verbose;
  LogFunction warning;
  LogFunction error;
  std::atomic<bool> useErrLog{false};
  // Opens on the song's worker thread may add records too.
  std::mutex errLogMutex;
  std::deque<ErrLogData> errLog;
  // Owns the one-shots until the sweep, a stop or a reset drops them. No lock guards it, unlike
  // the error records.
  std::vector<std::unique_ptr<TuneWeaveCS>> autoDestroy;
  std::string sb;
  bool sbMade = false;

  State() { autoDestroy.reserve(32); }
};

State& S() {
  static State state;
  return state;
}

TuneWeaveCS::Native& P() { return S().native; }

std::string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string UriText(const std::optional<std::string>& uri) { return uri ? *uri : std::string(); }

// A float result is turned into a code by dropping its fraction.
int32_t FloatCode(float value) {
  // Converting a float outside the integer range is undefined, so very low values are pinned
  // first. Only negative values come here, so no upper bound is needed; -3.7 gives -3.
  if (value < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// For play 5 and result -1 from tnwv_get_state the text is "TNWV_ERROR(tnwv_get_state)_PLAYID:5,
// RET:-1".
void ReportPlayId(const char* entry, int32_t playId, const std::string& ret) {
  TuneWeaveCS::Log(S().error, std::string("TNWV_ERROR(") + entry + ")_PLAYID:" + std::to_string(playId) +
                                  ", RET:" + ret);
}

bool IsOneOf(int32_t value, std::initializer_list<int32_t> codes) {
  for (int32_t c : codes)
    if (c == value) return true;
  return false;
}

// Status entries: true for 0, false for a positive result or a silent code;
// other negative results are reported.
bool StatusResult(const char* entry, int32_t playId, int32_t r, std::initializer_list<int32_t> silent) {
  if (r == 0) return true;
  if (r > 0 || IsOneOf(r, silent)) return false;
  ReportPlayId(entry, playId, std::to_string(r));
  return false;
}

// Negative floats carry error codes. A result that is not below 0 passes through, NaN included;
// the one silent code becomes silentValue without a report; other codes are reported and returned
// as they came.
float FloatResult(const char* entry, int32_t playId, float r, int32_t silentCode, float silentValue) {
  if (!(r < 0)) return r;
  if (FloatCode(r) == silentCode) return silentValue;
  ReportPlayId(entry, playId, FloatText(r));
  return r;
}

// Builds local time as 100-nanosecond ticks counted from year 1. The whole seconds serve only to
// look up the zone offset valid at that moment, while the milliseconds go into the sum: 1500 ms at
// an offset of 3600 s adds 15,000,000 and 36,000,000,000 ticks to the epoch. A result out of range
// gives the default DateTime.
DateTime LocalNow() {
  constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
  int64_t millis = engine::Clock::WallMillis();
  std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  int64_t ticks = kUnixEpochTicks + millis * kTicksPerMillisecond + int64_t{local.tm_gmtoff} * kTicksPerSecond;
  if (ticks < DateTime::kMinTicks || ticks > DateTime::kMaxTicks) return DateTime();
  return DateTime(ticks);
}

void AppendRecord(ErrLogData record) {
  State& s = S();
  std::lock_guard lock(s.errLogMutex);
  // The oldest record makes room before the new one is added, so the buffer never grows past
  // ERR_LOG_BUFFER_MAX.
  if (s.errLog.size() >= TuneWeaveCS::ERR_LOG_BUFFER_MAX) s.errLog.pop_front();
  s.errLog.push_back(std::move(record));
}

// The native text of a URI or tag, freed when it goes out of scope.
struct NativeText {
  char* p = nullptr;
  int32_t len = 0;
  explicit NativeText(const std::string& text) {
    p = NativeStringConverter::ToNativeStr(text, len, TextEncoding::Default());
  }
  ~NativeText() { NativeStringConverter::FreeNativeStr(p); }
  // A copy would free the same native text twice.
  NativeText(const NativeText&) = delete;
  NativeText& operator=(const NativeText&) = delete;
};

// The state of a play without any report: what the sweeps of ended sounds need.
int32_t QuietState(int32_t playId) { return P().tnwv_get_state(playId); }

// Drops the one-shots without touching the library (their plays are gone or
// about to be).
void ForgetOneshots() {
  // With PlayType None, the Close in each destructor returns before it calls the library. Without
  // this, clear() would stop streams in a library that is being reset or shut down.
  for (auto& object : S().autoDestroy) {
    object->Handle = -1;
    object->PlayType = TuneWeaveCS::PLAYTYPE::None;
  }
  S().autoDestroy.clear();
}

}  // namespace

// Ties each entry to the name it is looked up by in the library. A new entry must be added here
// and in RestoreAll.
TuneWeaveCS::Native::Native(engine::NativeLibrary& lib)
    : tnwv_is_activated(lib, "tnwv_is_activated"),
      tnwv_init(lib, "tnwv_init"),
      tnwv_init_advanced(lib, "tnwv_init_advanced"),
      tnwv_terminate(lib, "tnwv_terminate"),
      tnwv_get_al_error(lib, "tnwv_get_al_error"),
      tnwv_reset(lib, "tnwv_reset"),
      tnwv_restore(lib, "tnwv_restore"),
      tnwv_set_framerate(lib, "tnwv_set_framerate"),
      tnwv_update(lib, "tnwv_update"),
      tnwv_update_async(lib, "tnwv_update_async"),
      tnwv_update_async_stop(lib, "tnwv_update_async_stop"),
      tnwv_update_lock(lib, "tnwv_update_lock"),
      tnwv_is_updating(lib, "tnwv_is_updating"),
      tnwv_is_updating_async(lib, "tnwv_is_updating_async"),
      tnwv_update_async_start_waiting(lib, "tnwv_update_async_start_waiting"),
      tnwv_get_async_framerate(lib, "tnwv_get_async_framerate"),
      tnwv_time_ms(lib, "tnwv_time_ms"),
      tnwv_sleep(lib, "tnwv_sleep"),
      tnwv_device_info_load(lib, "tnwv_device_info_load"),
      tnwv_device_info_close(lib, "tnwv_device_info_close"),
      tnwv_device_get_count(lib, "tnwv_device_get_count"),
      tnwv_device_get_default(lib, "tnwv_device_get_default"),
      tnwv_device_get_name(lib, "tnwv_device_get_name"),
      tnwv_device_selected_name(lib, "tnwv_device_selected_name"),
      tnwv_device_selected_play_limit_mono(lib, "tnwv_device_selected_play_limit_mono"),
      tnwv_device_selected_play_limit_stereo(lib, "tnwv_device_selected_play_limit_stereo"),
      tnwv_device_get_alc_error(lib, "tnwv_device_get_alc_error"),
      tnwv_buffer_load(lib, "tnwv_buffer_load"),
      tnwv_buffer_release(lib, "tnwv_buffer_release"),
      tnwv_buffer_release_all(lib, "tnwv_buffer_release_all"),
      tnwv_buffer_unique_key(lib, "tnwv_buffer_unique_key"),
      tnwv_buffer_is_valid(lib, "tnwv_buffer_is_valid"),
      tnwv_buffer_info(lib, "tnwv_buffer_info"),
      tnwv_buffer_load_from_ov_oneshot(lib, "tnwv_buffer_load_from_ov_oneshot"),
      tnwv_buffer_load_from_ov_oneshot_from_uri(lib, "tnwv_buffer_load_from_ov_oneshot_from_uri"),
      tnwv_buffer_load_from_ov_streaming(lib, "tnwv_buffer_load_from_ov_streaming"),
      tnwv_buffer_load_from_ov_streaming_from_uri(lib, "tnwv_buffer_load_from_ov_streaming_from_uri"),
      tnwv_play(lib, "tnwv_play"),
      tnwv_play_advanced(lib, "tnwv_play_advanced"),
      tnwv_stop(lib, "tnwv_stop"),
      tnwv_pause(lib, "tnwv_pause"),
      tnwv_resume(lib, "tnwv_resume"),
      tnwv_get_state(lib, "tnwv_get_state"),
      tnwv_get_play_type(lib, "tnwv_get_play_type"),
      tnwv_get_unique_key(lib, "tnwv_get_unique_key"),
      tnwv_is_valid(lib, "tnwv_is_valid"),
      tnwv_set_tag(lib, "tnwv_set_tag"),
      tnwv_get_tag(lib, "tnwv_get_tag"),
      tnwv_get_tag_size(lib, "tnwv_get_tag_size"),
      tnwv_get_play_count(lib, "tnwv_get_play_count"),
      tnwv_get_play_max(lib, "tnwv_get_play_max"),
      tnwv_query_idle_count(lib, "tnwv_query_idle_count"),
      tnwv_pcm_playid_to_bufferid(lib, "tnwv_pcm_playid_to_bufferid"),
      tnwv_volume_master(lib, "tnwv_volume_master"),
      tnwv_stop_all(lib, "tnwv_stop_all"),
      tnwv_stop_pcm_all(lib, "tnwv_stop_pcm_all"),
      tnwv_pause_all(lib, "tnwv_pause_all"),
      tnwv_get_volume(lib, "tnwv_get_volume"),
      tnwv_volume(lib, "tnwv_volume"),
      tnwv_get_panning(lib, "tnwv_get_panning"),
      tnwv_panning(lib, "tnwv_panning"),
      tnwv_get_normalized_time(lib, "tnwv_get_normalized_time"),
      tnwv_set_normalized_time(lib, "tnwv_set_normalized_time"),
      tnwv_get_sec_time_total(lib, "tnwv_get_sec_time_total"),
      tnwv_get_sec_time(lib, "tnwv_get_sec_time"),
      tnwv_set_sec_time(lib, "tnwv_set_sec_time"),
      tnwv_set_loop(lib, "tnwv_set_loop"),
      tnwv_is_loop(lib, "tnwv_is_loop"),
      tnwv_streaming_play(lib, "tnwv_streaming_play"),
      tnwv_streaming_info(lib, "tnwv_streaming_info"),
      tnwv_streaming_debug_dump(lib, "tnwv_streaming_debug_dump"),
      tnwv_gn_output_latency(lib, "tnwv_gn_output_latency") {}

// Undoes the overrides that tests put on entries. The list is written by hand: an entry left out
// of it would keep its override for the rest of the process.
void TuneWeaveCS::Native::RestoreAll() {
  auto all = [](auto&... entry) { (entry.Restore(), ...); };
  all(tnwv_is_activated, tnwv_init, tnwv_init_advanced, tnwv_terminate, tnwv_get_al_error, tnwv_reset, tnwv_restore,
      tnwv_set_framerate, tnwv_update, tnwv_update_async, tnwv_update_async_stop, tnwv_update_lock, tnwv_is_updating,
      tnwv_is_updating_async, tnwv_update_async_start_waiting, tnwv_get_async_framerate, tnwv_time_ms, tnwv_sleep,
      tnwv_device_info_load, tnwv_device_info_close, tnwv_device_get_count, tnwv_device_get_default,
      tnwv_device_get_name, tnwv_device_selected_name, tnwv_device_selected_play_limit_mono,
      tnwv_device_selected_play_limit_stereo, tnwv_device_get_alc_error, tnwv_buffer_load, tnwv_buffer_release,
      tnwv_buffer_release_all, tnwv_buffer_unique_key, tnwv_buffer_is_valid, tnwv_buffer_info,
      tnwv_buffer_load_from_ov_oneshot, tnwv_buffer_load_from_ov_oneshot_from_uri, tnwv_buffer_load_from_ov_streaming,
      tnwv_buffer_load_from_ov_streaming_from_uri, tnwv_play, tnwv_play_advanced, tnwv_stop, tnwv_pause, tnwv_resume,
      tnwv_get_state, tnwv_get_play_type, tnwv_get_unique_key, tnwv_is_valid, tnwv_set_tag, tnwv_get_tag,
      tnwv_get_tag_size, tnwv_get_play_count, tnwv_get_play_max, tnwv_query_idle_count, tnwv_pcm_playid_to_bufferid,
      tnwv_volume_master, tnwv_stop_all, tnwv_stop_pcm_all, tnwv_pause_all, tnwv_get_volume, tnwv_volume,
      tnwv_get_panning, tnwv_panning, tnwv_get_normalized_time, tnwv_set_normalized_time, tnwv_get_sec_time_total,
      tnwv_get_sec_time, tnwv_set_sec_time, tnwv_set_loop, tnwv_is_loop, tnwv_streaming_play, tnwv_streaming_info,
      tnwv_streaming_debug_dump, tnwv_gn_output_latency);
}

TuneWeaveCS::Native& TuneWeaveCS::Plug() { return P(); }

// ---- Records and texts ----

void TuneWeaveCS::BufferInfo::Setup(const TUNEWEAVE_BUFFER_INFO* p) {
  // Copies the fields, so the record does not depend on the library's memory afterwards. The
  // pointer must not be null; Open checks it before calling.
  pcmSize = p->pcmSize;
  frequency = p->frequency;
  channelCount = p->channelCount;
  bitrate = p->bitrate;
  secTimeLength = p->secTimeLength;
  pcmSizePerSec = p->pcmSizePerSec;
}

std::string TuneWeaveCS::BufferInfo::ToString() const {
  return "{pcmSize:" + std::to_string(pcmSize) + ", frequency:" + std::to_string(frequency) +
         ", chCnt:" + std::to_string(channelCount) + ", br:" + std::to_string(bitrate) +
         ", sec:" + FloatText(secTimeLength) + ", pps:" + std::to_string(pcmSizePerSec) + "}";
}

// Null gives none, which stays distinct from an empty text; ToStrSafe merges the two.
std::optional<std::string> TuneWeaveCS::ToStr(const char* p) {
  if (p == nullptr) return std::nullopt;
  return std::string(p);
}

std::optional<std::string> TuneWeaveCS::ToStr(const char* p, int32_t len) {
  if (p == nullptr) return std::nullopt;
  // Stops at len or at the first zero byte, whichever comes first, so the source needs no
  // terminator. A len of 10 over "abc" and a zero byte gives "abc"; a len of 0 or less gives an
  // empty text.
  int32_t n = 0;
  while (n < len && p[n] != '\0') ++n;
  return std::string(p, static_cast<size_t>(n));
}

std::string TuneWeaveCS::ToStrSafe(const char* p) { return ToStr(p).value_or(""); }
std::string TuneWeaveCS::ToStrSafe(const char* p, int32_t len) { return ToStr(p, len).value_or(""); }

// ---- Static state ----

int32_t TuneWeaveCS::GenerationCurrent() { return S().generation.load(); }
void TuneWeaveCS::SetGenerationCurrent(int32_t value) { S().generation.store(value); }
const LogFunction& TuneWeaveCS::Verbose() { return S().verbose; }
void TuneWeaveCS::SetVerbose(LogFunction f) { S().verbose = std::move(f); }
const LogFunction& TuneWeaveCS::Warning() { return S().warning; }
void TuneWeaveCS::SetWarning(LogFunction f) { S().warning = std::move(f); }
const LogFunction& TuneWeaveCS::Error() { return S().error; }
void TuneWeaveCS::SetError(LogFunction f) { S().error = std::move(f); }
bool TuneWeaveCS::UseErrLogDataList() { return S().useErrLog.load(); }
void TuneWeaveCS::SetUseErrLogDataList(bool on) { S().useErrLog.store(on); }
// Returns a copy made under the lock, so the caller can walk it while a worker thread adds
// records.
std::deque<ErrLogData> TuneWeaveCS::ErrLogBuffer() {
  std::lock_guard lock(S().errLogMutex);
  return S().errLog;
}
void TuneWeaveCS::ClearErrLogBuffer() {
  std::lock_guard lock(S().errLogMutex);
  S().errLog.clear();
}
int32_t TuneWeaveCS::DeviceIdx() { return S().deviceIdx; }
int32_t TuneWeaveCS::BufferMax() { return S().bufferMax; }
int32_t TuneWeaveCS::PlayMax() { return S().playMax; }
float TuneWeaveCS::FrameRate() { return S().frameRate; }

// Hands out one shared buffer and does not clear it, so text from the last user is still there.
// The space is reserved at first use only.
std::string& TuneWeaveCS::SB() {
  State& s = S();
  if (!s.sbMade) {
    s.sb.reserve(DEFAULT_STRINGBUILDER_SIZE);
    s.sbMade = true;
  }
  return s.sb;
}

void TuneWeaveCS::Log(const LogFunction& l, const std::string& msg) {
  if (l) l(msg);
}

// ---- The engine ----

void TuneWeaveCS::StartUp(LogFunction logFunc, LogFunction logWarnFunc, LogFunction logErrFunc) {
  State& s = S();
  // Objects left from an earlier run become stale before the library starts again, so they will
  // not act on its new handles.
  s.generation.fetch_add(1);
  // The callbacks are set before the steps that can fail, so that failures further down reach the
  // new error function.
  s.verbose = std::move(logFunc);
  s.warning = std::move(logWarnFunc);
  s.error = std::move(logErrFunc);
  // The asset manager hand-over is a platform hook: a build without the
  // library's Android class reports it and goes on.
  try {
    OpenJni(engine::AndroidBridge::kPlayerClass);
  } catch (const std::exception& e) {
    Log(s.error, std::string("TNWV_ERROR(StartUp):") + e.what());
  }
  try {
    int32_t defaultIdx = 0;
    std::vector<std::string> devices = GetDeviceList(defaultIdx);
    // The wanted names form the outer loop, so their order decides, not the order of the devices.
    // With the devices "Android Legacy" and "OpenSL", the first name matches at index 1 and the
    // search ends there. If neither is present, chosen stays -1 and device 0 is used.
    int32_t chosen = -1;
    for (const char* wanted : {"OpenSL", "Android Legacy"}) {
      for (size_t i = 0; i < devices.size() && chosen < 0; ++i)
        if (devices[i] == wanted) chosen = static_cast<int32_t>(i);
      if (chosen >= 0) break;
    }
    InitAdvanced(chosen < 0 ? 0 : chosen, 512, 32, 0.04f);
    // Starts the library's own updating. From then on Update leaves tnwv_update alone and only
    // sweeps the one-shots.
    UpdateAsync(0.025f);
  } catch (const std::exception& e) {
    Log(s.error, std::string("TNWV_ERROR(StartUp):") + e.what());
  }
}

bool TuneWeaveCS::IsActivate() { return P().tnwv_is_activated() == 1; }

// The device information has to be loaded before count and names are read. A null name becomes an
// empty text rather than being skipped, so an index in the result is also the library's device
// number.
std::vector<std::string> TuneWeaveCS::GetDeviceList(int32_t& defaultIdx) {
  P().tnwv_device_info_load();
  int32_t count = P().tnwv_device_get_count();
  defaultIdx = P().tnwv_device_get_default();
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) names.push_back(ToStrSafe(P().tnwv_device_get_name(i)));
  return names;
}

void TuneWeaveCS::InitAdvanced(int32_t deviceIdx, int32_t bufferMax, int32_t playMax, float frameRate) {
  State& s = S();
  // The settings are stored before the call and whatever it returns, so InitTnwv can try the same
  // start again.
  s.deviceIdx = deviceIdx;
  s.bufferMax = bufferMax;
  s.playMax = playMax;
  s.frameRate = frameRate;
  int32_t r = P().tnwv_init_advanced(deviceIdx, bufferMax, playMax, frameRate);
  if (r != 0) Log(s.error, "TNWV_ERROR(tnwv_init_advanced)_RET:" + std::to_string(r));
}

void TuneWeaveCS::Init(int32_t bufferMax, int32_t playMax, float frameRate) {
  State& s = S();
  // Marks a start without a chosen device, which makes InitTnwv call tnwv_init rather than
  // tnwv_init_advanced.
  s.deviceIdx = -1;
  s.bufferMax = bufferMax;
  s.playMax = playMax;
  s.frameRate = frameRate;
  int32_t r = P().tnwv_init(bufferMax, playMax, frameRate);
  if (r != 0) {
    std::string alc = std::to_string(P().tnwv_device_get_alc_error());
    std::string al = std::to_string(P().tnwv_get_al_error());
    Log(s.error, "TNWV_ERROR(tnwv_init):" + std::to_string(r) + ", ALC_ERROR:" + alc + ", AL_ERROR:" + al);
  }
}

// Repeats the last start with the stored settings. The result code goes back to the caller and
// nothing is logged.
int32_t TuneWeaveCS::InitTnwv() {
  State& s = S();
  if (s.deviceIdx == -1) return P().tnwv_init(s.bufferMax, s.playMax, s.frameRate);
  return P().tnwv_init_advanced(s.deviceIdx, s.bufferMax, s.playMax, s.frameRate);
}

void TuneWeaveCS::TerminateTnwv() {
  // Has to come before the call below: the one-shots are dropped without a library call, since
  // their plays end with the library. Reset does the same.
  ForgetOneshots();
  P().tnwv_terminate();
}

bool TuneWeaveCS::Reset() {
  ForgetOneshots();
  return P().tnwv_reset() >= 0;
}

int32_t TuneWeaveCS::Restore() { return P().tnwv_restore(); }
void TuneWeaveCS::SetFrameRate(float frameRate) { P().tnwv_set_framerate(frameRate); }
void TuneWeaveCS::UpdateLock(bool lock_) { P().tnwv_update_lock(lock_ ? 1 : 0); }
int32_t TuneWeaveCS::UpdateAsync(float frameRate) { return P().tnwv_update_async(frameRate); }
int32_t TuneWeaveCS::UpdateAsyncStop() { return P().tnwv_update_async_stop(); }

// Advances the library only if it does not update itself, then sweeps, so that the sweep sees the
// new states. While the library updates itself the result is 0.
int32_t TuneWeaveCS::Update(float deltaTime) {
  int32_t r = 0;
  if (P().tnwv_is_updating_async() != 1) r = P().tnwv_update(deltaTime);
  UpdateOneshotPlayings();
  return r;
}

int32_t TuneWeaveCS::CloseAll() {
  // The one-shots must be closed before the generation rises. Afterwards they would count as
  // stale, and Close would return without stopping their streams.
  StopOneshotPlayings();
  S().generation.fetch_add(1);
  return P().tnwv_buffer_release_all();
}

// Shuts down in order: sounds first, then the library's own updating, the platform hand-over and
// the library. The last two have their own try blocks, so a failure in the first does not keep the
// library from being terminated. The callbacks are cleared last, because the steps before may
// still report.
void TuneWeaveCS::CleanUp() {
  State& s = S();
  CloseAll();
  if (P().tnwv_is_updating_async() == 1) UpdateAsyncStop();
  try {
    CloseJni();
  } catch (const std::exception& e) {
    Log(s.error, std::string("TNWV_ERROR(CleanUp):") + e.what());
  }
  try {
    P().tnwv_terminate();
  } catch (const std::exception& e) {
    Log(s.error, e.what());
  }
  s.verbose = nullptr;
  s.warning = nullptr;
  s.error = nullptr;
}

void TuneWeaveCS::OpenJni(const std::string& activityClassPath) {
  AndroidEnv::LoadAssetManager(activityClassPath, "com.tuneweave.env");
}

void TuneWeaveCS::CloseJni() { AndroidEnv::UnloadAssetManager("com.tuneweave.env"); }

int32_t TuneWeaveCS::GetPlayCount() { return P().tnwv_get_play_count(); }
int32_t TuneWeaveCS::GetPlayMax() { return P().tnwv_get_play_max(); }
int32_t TuneWeaveCS::QueryIdleCount() { return P().tnwv_query_idle_count(); }
int32_t TuneWeaveCS::StopPCMAll() { return P().tnwv_stop_pcm_all(); }
void TuneWeaveCS::PauseAll(bool pause) { P().tnwv_pause_all(pause ? 1 : 0); }

// Errors and a limit of 0 both come back as 0.
int32_t TuneWeaveCS::GetPlayLimit() {
  int32_t r = P().tnwv_device_selected_play_limit_mono();
  return r < 1 ? 0 : r;
}

// The library's header is the contract for the records the bridge copies.
static_assert(sizeof(TuneWeaveCS::OutputInfo) == sizeof(tnwv_gn_output_info) &&
              offsetof(TuneWeaveCS::OutputInfo, latencySec) == offsetof(tnwv_gn_output_info, latencySec));
static_assert(sizeof(TuneWeaveCS::TUNEWEAVE_BUFFER_INFO) == sizeof(::TUNEWEAVE_BUFFER_INFO) &&
              offsetof(TuneWeaveCS::TUNEWEAVE_BUFFER_INFO, pcmSizePerSec) == offsetof(::TUNEWEAVE_BUFFER_INFO, pcmSizePerSec));

// Returns -1 when the library gives no answer; 0 is a real value, meaning no latency.
float TuneWeaveCS::GetOutputLatency() {
  OutputInfo info;
  if (P().tnwv_gn_output_latency(&info) != TNWV_OK) return -1.0f;
  return info.latencySec;
}

// ---- Sound objects ----

TuneWeaveCS::~TuneWeaveCS() {
  // An exception leaving a destructor would end the program, so it is caught here.
  try {
    Close();
  } catch (const std::exception&) {
    // A library that lost its entry points leaves nothing to close.
  }
}

// False for objects opened before the last StartUp or CloseAll. Their handles may since have been
// given to other sounds, so they must not be passed to the library.
bool TuneWeaveCS::IsLive() const { return Generation == GenerationCurrent(); }

// Returns the object to its unopened state. PlayType None makes a second Close do nothing and lets
// Open skip its own Close.
void TuneWeaveCS::ResetFields() {
  Handle = -1;
  UniqueKey = -1;
  Uri.reset();
  PlayType = PLAYTYPE::None;
  Info.reset();
}

// Copies Handle, Uri and PlayType as they are now, so it has to be called before they are cleared.
void TuneWeaveCS::AppendErrLog(ErrLogData::State state, int32_t ret) {
  ErrLogData record;
  record.state = state;
  record.ret = ret;
  record.playType = PlayType;
  record.handle = Handle;
  record.uri = Uri;
  record.time = LocalNow();
  AppendRecord(std::move(record));
}

void TuneWeaveCS::AppendErrLogCustom(const std::string& msg) {
  ErrLogData record;
  record.time = LocalNow();
  record.msg = msg;
  AppendRecord(std::move(record));
}

void TuneWeaveCS::OpenFailed() {
  // Here Handle still holds the library's negative result, which Open put there for this record;
  // the fields are cleared only afterwards.
  if (UseErrLogDataList()) AppendErrLog(ErrLogData::State::Open, Handle);
  Uri.reset();
  Handle = -1;
  PlayType = PLAYTYPE::None;
  Info.reset();
}

std::unique_ptr<TuneWeaveCS> TuneWeaveCS::OpenOneshot(const std::string& uri, bool streaming) {
  auto object = std::make_unique<TuneWeaveCS>();
  if (!object->Open(uri, streaming)) return nullptr;
  return object;
}

bool TuneWeaveCS::Open(const std::string& uri, bool streaming) {
  // An object can be opened again; the old sound is released first so that its handle is not lost.
  if (PlayType != PLAYTYPE::None) Close();
  try {
    Uri = uri;
    // Taken before the load. If CloseAll raises the generation while a worker thread is loading,
    // the finished object counts as stale.
    Generation = GenerationCurrent();
    NativeText text(uri);
    if (streaming) {
      PlayType = PLAYTYPE::PCMStreaming;
      int32_t r = P().tnwv_buffer_load_from_ov_streaming_from_uri(
          text.p, text.len, TNWV_STREAMING_BUFFER_COUNT, TNWV_STREAMING_BUFFER_FORCE_LOAD_COUNT,
          TNWV_STREAMING_UNIT_TIME);
      if (r >= 0) {
        Handle = r;
        Info.reset();
        // The library may have no information for the stream; Info then stays empty and the open
        // still succeeds.
        if (const TUNEWEAVE_BUFFER_INFO* p = P().tnwv_streaming_info(Handle)) {
          Info.emplace(BufferInfo{});
          Info->Setup(p);
        }
        UniqueKey = GetUniqueKey(Handle);
        return true;
      }
      // A bad context or a lack of free plays goes to the error records only, if those are on.
      // Other failures go to the error callback with the URI.
      if (r == TNWV_ERR_PLAY_BAD_CONTEXT || r == TNWV_ERR_PLAY_FULL) {
        Handle = r;
        OpenFailed();
        return false;
      }
      Log(Error(), "TNWV_ERROR(tnwv_buffer_load_from_ov_streaming_from_uri)_URI:" + uri + ", RET:" + std::to_string(r));
      return false;
    }
    PlayType = PLAYTYPE::PCMFull;
    int32_t r = P().tnwv_buffer_load_from_ov_oneshot_from_uri(text.p, text.len);
    if (r >= 0) {
      Handle = r;
      int32_t key = P().tnwv_buffer_unique_key(Handle);
      // The buffer is loaded even if its key cannot be read, so this gives a warning and the key 0
      // instead of a failed open.
      if (key < 0) {
        Log(Warning(), "TNWV_INVALID_UNIQUE_KEY_ERROR:" + std::to_string(key));
        key = 0;
      }
      UniqueKey = key;
      Info.reset();
      if (const TUNEWEAVE_BUFFER_INFO* p = P().tnwv_buffer_info(Handle)) {
        Info.emplace(BufferInfo{});
        Info->Setup(p);
      }
      return true;
    }
    if (r == TNWV_ERR_LOAD_BUFFER_FULL) {
      Handle = r;
      OpenFailed();
      return false;
    }
    Log(Error(), "TNWV_ERROR(tnwv_buffer_load_from_ov_oneshot_from_uri)_URI:" + uri + ", RET:" + std::to_string(r));
    return false;
  } catch (const std::exception& e) {
    Log(Warning(), std::string("TNWV_WARNING_EXCEPTION:") + e.what());
    return false;
  }
}

bool TuneWeaveCS::Close() {
  // Clears the fields on whichever path leaves the function, an exception included. The destructor
  // runs after the return value has been computed, so the library calls below still see the old
  // handle and key.
  struct Reset {
    TuneWeaveCS* self;
    ~Reset() { self->ResetFields(); }
  } reset{this};
  // A stale object only forgets its handle; no library call is made for it.
  if (!IsLive() || PlayType == PLAYTYPE::None) return false;
  if (PlayType == PLAYTYPE::PCMStreaming) {
    // The handle no longer belongs to this object, so there is nothing left to stop and the close
    // counts as done.
    if (P().tnwv_is_valid(Handle, UniqueKey) != 0) return true;
    // A stream that ended by itself is no failure worth a report.
    int32_t state = QuietState(Handle);
    if (state == TNWV_STATE_STOPPED || state < 0) return false;
    return P().tnwv_stop(Handle) == 0;
  }
  if (P().tnwv_buffer_is_valid(Handle, UniqueKey) != 0) return true;
  return P().tnwv_buffer_release(Handle) == 0;
}

// Returns the id to control the sound by, or -1. For a stream that is its Handle; for a decoded
// sound it is a new play id for each call, so one buffer can sound several times at once. A stream
// takes no pan here.
int32_t TuneWeaveCS::Play(float vol, float pan, float secOffset, bool looping) {
  if (!IsLive() || Handle == -1) return -1;
  const bool record = UseErrLogDataList();
  if (PlayType == PLAYTYPE::PCMStreaming) {
    if (P().tnwv_is_valid(Handle, UniqueKey) != 0) {
      std::string real = std::to_string(GetUniqueKey(Handle));
      Log(Warning(), "TNWV_WARNING_PLAY_STREAMING_INVALID_OBJECT_URI:" + UriText(Uri) +
                         ", HANDLE:" + std::to_string(Handle) + ", UKEY:" + std::to_string(UniqueKey) +
                         ", REAL_UKEY:" + real);
      Close();
      return -1;
    }
    int32_t state = GetState(Handle);
    // A paused stream goes on with the new settings, and a running one is rewound first. A stopped
    // stream skips the rewind and starts below. One that never played makes RewindStreaming answer
    // Succeed_Initial, and so it starts below as well.
    if (state == TNWV_STATE_PAUSED ||
        (state != TNWV_STATE_STOPPED && RewindStreaming(true) == REWIND_STREAMING_RESULT::Succeed_Seek)) {
      // Volume, loop and position are set while the stream is still paused; resuming first would
      // let it sound for a moment with the old ones.
      SetVolume(Handle, vol);
      SetLoop(Handle, looping);
      SetSecTime(Handle, secOffset);
      Resume(Handle);
      return Handle;
    }
    if (Handle == -1) return -1;  // a failed re-open by the rewind
    int32_t r = P().tnwv_streaming_play(Handle, looping ? 1 : 0, vol, secOffset);
    // With this flag set, a failed start reaches the error records only, not the callbacks.
    if (IsPlayNoExcept) {
      if (r >= 0) return Handle;
      if (record) AppendErrLog(ErrLogData::State::Play, r);
      return -1;
    }
    if (r == Handle) return Handle;
    if (r == TNWV_ERR_STREAMING_ALREADY_PLAY || r == TNWV_ERR_STREAMING_LOAD_FAILED) {
      Log(Warning(), "TNWV_WARNING_PLAY_STREAMING:" + std::to_string(r));
      if (record) AppendErrLog(ErrLogData::State::Play, r);
      return -1;
    }
    if (r == TNWV_ERR_PLAY_BAD_CONTEXT || r == TNWV_ERR_PLAY_FULL) {
      if (record) AppendErrLog(ErrLogData::State::Play, r);
      return -1;
    }
    Log(Error(), "TNWV_ERROR(tnwv_streaming_play)_HANDLE:" + std::to_string(Handle) + ", RET:" + std::to_string(r));
    if (r >= 0) return Handle;
    if (record) AppendErrLog(ErrLogData::State::Play, r);
    return -1;
  }
  // The key check comes first for a decoded sound too, because its buffer number may have been
  // given to another sound.
  if (PlayType == PLAYTYPE::PCMFull) {
    if (P().tnwv_buffer_is_valid(Handle, UniqueKey) != 0) {
      std::string real = std::to_string(P().tnwv_buffer_unique_key(Handle));
      Log(Warning(), "TNWV_WARNING_PLAY_PCM_INVALID_OBJECT_URI:" + UriText(Uri) + ", BUFFER:" + std::to_string(Handle) +
                         ", UKEY:" + std::to_string(UniqueKey) + ", REAL_UKEY:" + real);
      Close();
      return -1;
    }
    int32_t r = P().tnwv_play_advanced(Handle, looping ? 1 : 0, vol, secOffset, pan);
    if (r >= 0) return r;
    if (!IsPlayNoExcept && r != TNWV_ERR_PLAY_BAD_CONTEXT && r != TNWV_ERR_PLAY_FULL)
      Log(Error(), "TNWV_ERROR(tnwv_play_advanced)_HANDLE:" + std::to_string(Handle) + ", RET:" + std::to_string(r) +
                       ", LOOP:" + (looping ? "True" : "False"));
    if (record) AppendErrLog(ErrLogData::State::Play, r);
    return -1;
  }
  return -1;
}

// Succeed_Seek leaves the stream paused at 0, and the caller must resume it. Succeed_Initial means
// it has not played yet and needs no rewind. Succeed_Open means the file was opened again, so
// Handle may have changed.
TuneWeaveCS::REWIND_STREAMING_RESULT TuneWeaveCS::RewindStreaming(bool reused) {
  if (!IsLive() || PlayType != PLAYTYPE::PCMStreaming) return REWIND_STREAMING_RESULT::Failed;
  try {
    if (reused && Handle != -1 && P().tnwv_is_valid(Handle, UniqueKey) == 0) {
      int32_t state = GetState(Handle);
      if (state == TNWV_ERR_STREAMING_NOT_PLAYING) return REWIND_STREAMING_RESULT::Succeed_Initial;
      if (state >= 0 && state != TNWV_STATE_STOPPED) {
        // The state is read again after the pause, since only a stream that is really paused is
        // moved to 0. If the pause or the move fails, the file is opened again below.
        bool paused = state == TNWV_STATE_PAUSED || (Pause(Handle) && GetState(Handle) == TNWV_STATE_PAUSED);
        if (paused && SetSecTime(Handle, 0)) return REWIND_STREAMING_RESULT::Succeed_Seek;
      }
    }
    // A copy is needed: Open closes the old sound first, which clears Uri, and a reference to it
    // would then be lost.
    std::string uri = UriText(Uri);
    return Open(uri, true) ? REWIND_STREAMING_RESULT::Succeed_Open : REWIND_STREAMING_RESULT::Failed;
  } catch (const std::exception& e) {
    Log(Warning(), e.what());
    return REWIND_STREAMING_RESULT::Failed;
  }
}

// ---- Self-closing one-shots ----

int32_t TuneWeaveCS::OpenAndPlayOneshotStreaming(const std::string& uri, float vol, float pan, float secOffset) {
  std::unique_ptr<TuneWeaveCS> object = OpenOneshot(uri, true);
  if (!object) return -1;
  object->Play(vol, pan, secOffset, false);
  // Read before the object moves into the list, which leaves the pointer here empty.
  int32_t handle = object->Handle;
  S().autoDestroy.push_back(std::move(object));
  return handle;
}

void TuneWeaveCS::UpdateOneshotPlayings() {
  auto& list = S().autoDestroy;
  // Backwards, so that an erase does not shift the entries still to be checked.
  for (size_t i = list.size(); i-- > 0;) {
    // Every effect ends: its finished or vanished play is no error to report.
    if (QuietState(list[i]->Handle) >= 0) continue;
    list[i]->Close();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Returns how many one-shots were dropped, whether or not each was still playing.
int32_t TuneWeaveCS::StopOneshotPlayings() {
  auto& list = S().autoDestroy;
  int32_t count = static_cast<int32_t>(list.size());
  for (size_t i = list.size(); i-- > 0;) list[i]->Close();
  list.clear();
  return count;
}

int32_t TuneWeaveCS::StopAll() {
  // Closes the one-shots through their objects first, so that none stays in the list after its
  // play is gone.
  StopOneshotPlayings();
  return P().tnwv_stop_all();
}

int32_t TuneWeaveCS::OneshotCount() { return static_cast<int32_t>(S().autoDestroy.size()); }

// ---- Play ids ----

int32_t TuneWeaveCS::GetState(int32_t playId) {
  int32_t r = P().tnwv_get_state(playId);
  // A stream waiting for data still counts as playing, so callers need not know that state.
  if (r >= 0) return r == TNWV_STATE_STREAMING_BUFFER_EMPTY ? TNWV_STATE_PLAYING : r;
  // These codes mean that nothing is playing, which is no error. They are returned unchanged,
  // because RewindStreaming tells a stream that has not started by one of them. Other codes are
  // reported and become -1.
  if (IsOneOf(r, {TNWV_ERR_STREAMING_NOT_PLAYING, TNWV_ERR_PLAY_NOT_PLAYING, TNWV_ERR_PLAY_INVALID_PLAY})) return r;
  ReportPlayId("tnwv_get_state", playId, std::to_string(r));
  return -1;
}

// A negative result is reported but still returned, so the caller has to check it; Open does so
// for buffers, which use another entry.
int32_t TuneWeaveCS::GetUniqueKey(int32_t playId) {
  int32_t r = P().tnwv_get_unique_key(playId);
  if (r < 0) ReportPlayId("tnwv_get_unique_key", playId, std::to_string(r));
  return r;
}

int32_t TuneWeaveCS::GetPlayType(int32_t playId) {
  int32_t r = P().tnwv_get_play_type(playId);
  if (r < 0) ReportPlayId("tnwv_get_play_type", playId, std::to_string(r));
  return r;
}

int32_t TuneWeaveCS::GetPlayIdToBufferId(int32_t playId) {
  int32_t r = P().tnwv_pcm_playid_to_bufferid(playId);
  if (r < 0) ReportPlayId("tnwv_pcm_playid_to_bufferid", playId, std::to_string(r));
  return r;
}

bool TuneWeaveCS::SetVolume(int32_t playId, float vol) {
  return StatusResult("tnwv_volume", playId, P().tnwv_volume(playId, vol), {TNWV_ERR_PLAY_NOT_PLAYING});
}

// Setting the loop on a play that has just stopped is expected, so that code is silent here as
// well.
bool TuneWeaveCS::SetLoop(int32_t playId, bool loop) {
  return StatusResult("tnwv_set_loop", playId, P().tnwv_set_loop(playId, loop ? 1 : 0),
                      {TNWV_ERR_PLAY_ALREADY_STOPPED, TNWV_ERR_PLAY_NOT_PLAYING});
}

bool TuneWeaveCS::SetSecTime(int32_t playId, float secOffset) {
  return StatusResult("tnwv_set_sec_time", playId, P().tnwv_set_sec_time(playId, secOffset),
                      {TNWV_ERR_PLAY_NOT_PLAYING});
}

bool TuneWeaveCS::SetNormalizedTime(int32_t playId, float nt) {
  return StatusResult("tnwv_set_normalized_time", playId, P().tnwv_set_normalized_time(playId, nt),
                      {TNWV_ERR_PLAY_NOT_PLAYING});
}

bool TuneWeaveCS::SetPanning(int32_t playId, float left_right) {
  return StatusResult("tnwv_panning", playId, P().tnwv_panning(playId, left_right), {TNWV_ERR_PLAY_NOT_PLAYING});
}

bool TuneWeaveCS::Pause(int32_t playId) {
  return StatusResult("tnwv_pause", playId, P().tnwv_pause(playId),
                      {TNWV_ERR_STREAMING_NOT_PLAYING, TNWV_ERR_PLAY_NOT_PLAYING});
}

bool TuneWeaveCS::Resume(int32_t playId) {
  return StatusResult("tnwv_resume", playId, P().tnwv_resume(playId),
                      {TNWV_ERR_STREAMING_NOT_PLAYING, TNWV_ERR_PLAY_NOT_PLAYING});
}

// The library answers 0 for a looping play, so the shared status check fits: 0 is true and a
// positive result is false.
bool TuneWeaveCS::IsLoop(int32_t playId) {
  return StatusResult("tnwv_is_loop", playId, P().tnwv_is_loop(playId), {TNWV_ERR_PLAY_NOT_PLAYING});
}

// A sound that is not playing gives the negative code itself, which a caller can tell from a
// volume of 0. GetPanning does the same, while the time getters below return 0.
float TuneWeaveCS::GetVolume(int32_t playId) {
  return FloatResult("tnwv_get_volume", playId, P().tnwv_get_volume(playId), TNWV_ERR_PLAY_NOT_PLAYING,
                     static_cast<float>(TNWV_ERR_PLAY_NOT_PLAYING));
}

float TuneWeaveCS::GetPanning(int32_t playId) {
  return FloatResult("tnwv_get_panning", playId, P().tnwv_get_panning(playId), TNWV_ERR_PLAY_NOT_PLAYING,
                     static_cast<float>(TNWV_ERR_PLAY_NOT_PLAYING));
}

float TuneWeaveCS::GetSecTime(int32_t playId) {
  return FloatResult("tnwv_get_sec_time", playId, P().tnwv_get_sec_time(playId), TNWV_ERR_PLAY_NOT_PLAYING, 0.0f);
}

float TuneWeaveCS::GetSecTimeTotal(int32_t playId) {
  return FloatResult("tnwv_get_sec_time_total", playId, P().tnwv_get_sec_time_total(playId),
                     TNWV_ERR_PLAY_NOT_PLAYING, 0.0f);
}

float TuneWeaveCS::GetNormalizedTime(int32_t playId) {
  return FloatResult("tnwv_get_normalized_time", playId, P().tnwv_get_normalized_time(playId),
                     TNWV_ERR_PLAY_NOT_PLAYING, 0.0f);
}

bool TuneWeaveCS::Stop(int32_t playId) { return P().tnwv_stop(playId) <= 0; }

bool TuneWeaveCS::SetTextTag(int32_t playId, const std::string& tag) {
  NativeText text(tag);
  return P().tnwv_set_tag(playId, text.p, text.len) == 0;
}

// The tag is a plain pointer with no promise of a terminator, so its size is asked for separately
// and limits the read. No tag gives none.
std::optional<std::string> TuneWeaveCS::GetTextTag(int32_t playId) {
  const void* p = P().tnwv_get_tag(playId);
  if (p == nullptr) return std::nullopt;
  int32_t size = P().tnwv_get_tag_size(playId);
  return ToStr(static_cast<const char*>(p), size);
}

}  // namespace gn
