// The entry points of the chart library. All state lives in one struct; the
// game uses contexts and sequencers from its main thread, the clock from any.

#include "qsv/qsv.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/native/native_uri.h"
#include "qsv/chart.h"

namespace {

using qsv::Chart;

constexpr int32_t kMaxCapacity = 1024;

// One playback position in a chart. Code that changes sec must set tickReal to match, because the
// getters read either one as it stands.
struct Sequencer {
  int32_t contextId = -1;
  // Borrowed from the context, so the sequencer has to go before the chart does.
  const Chart* chart = nullptr;
  int32_t state = QSV_STATE_STOP;
  double sec = 0.0;       // the position; the master of every other unit
  double tickReal = 0.0;  // the same position in ticks
  // The clock reading up to which sec has been counted. It matters only while playing; play, seek
  // and a change of clock set it anew.
  int64_t lastMicros = 0;
  qsv_clock_fn clock = nullptr;  // the sequencer's own clock, when it has one
  void* clockUser = nullptr;
  std::vector<int32_t> view;
  // Kept apart from view.capacity(), which reserve may make larger than asked.
  size_t viewCapacity = 0;
};

struct Library {
  // Recursive, so a thread that holds it can lock it again. Advance calls the clock while an entry
  // point holds the lock, and a clock that calls back into the library on the same thread does not
  // deadlock.
  std::recursive_mutex mutex;
  bool opened = false;
  int32_t lastError = QSV_OK;
  // The index is the id the game gets, and a null entry is a free slot. The sequencers work the
  // same way. Both lengths stay fixed from qsv_open to qsv_close.
  std::vector<std::unique_ptr<Chart>> contexts;
  std::vector<std::unique_ptr<Sequencer>> sequencers;
  int64_t (*clockMicros)(void) = nullptr;
  std::string packageFolder;
};

// Built on the first call; C++ guarantees that this happens once even when several threads arrive
// together.
Library& Lib() {
  static Library library;
  return library;
}

int64_t NowMicros(const Library& lib) {
  // A bound host clock goes first; the fallback is steady_clock, which does not jump when the wall
  // time is changed.
  if (lib.clockMicros != nullptr) return lib.clockMicros();
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Records the code and returns it, so that a caller can fail in one statement. Success does not
// reset it: qsv_error shows the latest recorded failure until qsv_error_clear or a successful
// qsv_open.
int32_t Fail(Library& lib, int32_t code) {
  lib.lastError = code;
  return code;
}

// Gives null for a closed library, an id out of range and a free slot alike; ContextError then
// tells the first case from the other two. The caller must hold the lock.
Chart* FindContext(Library& lib, int32_t id) {
  if (!lib.opened || id < 0 || static_cast<size_t>(id) >= lib.contexts.size()) return nullptr;
  return lib.contexts[static_cast<size_t>(id)].get();
}

Sequencer* FindSequencer(Library& lib, int32_t id) {
  if (!lib.opened || id < 0 || static_cast<size_t>(id) >= lib.sequencers.size()) return nullptr;
  return lib.sequencers[static_cast<size_t>(id)].get();
}

int32_t ContextError(Library& lib) {
  return Fail(lib, lib.opened ? QSV_ERROR_CONTEXT_BAD_ID : QSV_ERROR_OPEN_NOT_OPENED);
}
int32_t SequencerError(Library& lib) {
  return Fail(lib, lib.opened ? QSV_ERROR_SEQUENCER_BAD_ID : QSV_ERROR_OPEN_NOT_OPENED);
}

int32_t AddContext(Library& lib, std::span<const uint8_t> bytes) {
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  // The lowest free slot is taken, so the id of a closed context is handed out again. A full
  // library fails before any parsing, and the slot is filled only once Read has succeeded.
  size_t slot = 0;
  while (slot < lib.contexts.size() && lib.contexts[slot]) ++slot;
  if (slot == lib.contexts.size()) return Fail(lib, QSV_ERROR_CONTEXT_FULL);
  std::unique_ptr<Chart> chart;
  int32_t r = Chart::Read(bytes, chart);
  if (r < 0) return Fail(lib, r);
  lib.contexts[slot] = std::move(chart);
  return static_cast<int32_t>(slot);
}

// Reads size bytes from start (size 0: to the end) of a file.
int32_t ReadFile(const std::string& path, int64_t start, int64_t size, std::vector<uint8_t>& out) {
  if (path.size() > QSV_STREAM_PATH_MAXLEN) return QSV_ERROR_STREAM_BAD_PATH;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno == ENOENT ? QSV_ERROR_STREAM_NOT_FOUND : QSV_ERROR_STREAM_CANNOT_OPEN;
  std::unique_ptr<FILE, int (*)(FILE*)> closer(file, &std::fclose);
  std::error_code error;
  // On Linux fopen can succeed on a directory, so an open handle alone does not mean there is a
  // file to read.
  if (!std::filesystem::is_regular_file(path, error)) return QSV_ERROR_STREAM_CANNOT_OPEN;
  if (std::fseek(file, 0, SEEK_END) != 0) return QSV_ERROR_STREAM_SEEK_FAILED;
  long total = std::ftell(file);
  if (total < 0) return QSV_ERROR_STREAM_TELL_FAILED;
  if (start > total) return QSV_ERROR_STREAM_BAD_START;
  // start must not be negative: the callers pass 0 or check it first. A start right at the end
  // leaves 0 bytes, and Chart::Read then refuses the empty image.
  int64_t available = total - start;
  if (size == 0) size = available;
  if (size > available) return QSV_ERROR_STREAM_BAD_SIZE;
  // Tested before the buffer is sized, so an oversized request allocates nothing.
  if (static_cast<uint64_t>(size) > QSV_STREAM_SIZE_MAX) return QSV_ERROR_STREAM_SIZE_OVER;
  if (std::fseek(file, static_cast<long>(start), SEEK_SET) != 0) return QSV_ERROR_STREAM_SEEK_FAILED;
  out.resize(static_cast<size_t>(size));
  // A short read, say because the file shrank after it was measured, is an error and not a shorter
  // chart.
  if (size > 0 && std::fread(out.data(), 1, out.size(), file) != out.size()) return QSV_ERROR_STREAM_READ_FAILED;
  return QSV_OK;
}

int32_t OpenPath(Library& lib, const std::string& path, int64_t start, int64_t size) {
  // AddContext checks this too, but here it keeps a closed library from touching the file at all.
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  std::vector<uint8_t> bytes;
  int32_t r = ReadFile(path, start, size, bytes);
  if (r < 0) return Fail(lib, r);
  return AddContext(lib, bytes);
}

int32_t OpenUri(Library& lib, std::string_view uri) {
  auto resolved = engine::native_uri::Resolve(uri, lib.packageFolder);
  // An unknown scheme has a code of its own; the other failures to resolve all count as a bad
  // path.
  if (resolved.error == engine::native_uri::UriError::UnknownScheme) return Fail(lib, QSV_ERROR_STREAM_UNKNOWN_URI);
  if (resolved.error != engine::native_uri::UriError::None) return Fail(lib, QSV_ERROR_STREAM_BAD_PATH);
  return OpenPath(lib, resolved.path, 0, 0);
}

// Has to run before the context's chart is freed, since each sequencer holds a bare pointer to it.
void CloseSequencersOf(Library& lib, int32_t contextId) {
  for (auto& s : lib.sequencers)
    if (s && s->contextId == contextId) s.reset();
}

// The time a sequencer runs on: its own clock, else the library's.
int64_t NowMicros(const Library& lib, const Sequencer& s) {
  return s.clock != nullptr ? s.clock(s.clockUser) : NowMicros(lib);
}

// Moves a playing sequencer's position to the clock's now.
void Advance(Library& lib, Sequencer& s) {
  // A stopped or paused sequencer keeps its position, and the clock is not asked.
  if (s.state != QSV_STATE_PLAYING) return;
  int64_t now = NowMicros(lib, s);
  // From 1000000 to 1250000 microseconds sec grows by 0.25. A clock that has gone back adds
  // nothing, yet lastMicros follows it, so time counts on from the lower reading.
  if (now > s.lastMicros) s.sec += static_cast<double>(now - s.lastMicros) / 1e6;
  s.lastMicros = now;
  // Worked out afresh from sec, so rounding in ticks does not add up from call to call and a tempo
  // change passed on the way is accounted for.
  s.tickReal = s.chart->SecToTick(s.sec);
  // The position is not pulled back to the end, so tickReal can lie past tickLength once the
  // sequencer has stopped.
  if (s.tickReal >= s.chart->Info().tickLength) s.state = QSV_STATE_STOP;
}

// A whole number of a double, saturated to the int32 range (NaN gives 0), so
// that no position converts out of range.
int32_t SaturatedInt(double v) {
  if (!(v == v)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  // Rounds down and not towards zero, so -0.5 gives -1. The clamp comes before the cast because
  // converting an out-of-range double to an integer is undefined in C++.
  return static_cast<int32_t>(std::clamp(std::floor(v), kMin, kMax));
}

// The small addition catches a position that the conversion from seconds leaves just under a whole
// tick: 479.99999999 reads as 480, not 479.
int32_t CurTick(const Sequencer& s) { return SaturatedInt(s.tickReal + 1e-7); }

const QSVTempo& CurTempo(const Sequencer& s) {
  // Uses the same addition as CurTick, so both agree at a tempo change and CurTick is not before
  // the section's start. Tempo cannot return null here: a chart has at least one section and the
  // index is always one of them.
  return *s.chart->Tempo(s.chart->TempoIndexAtTick(s.tickReal + 1e-7));
}

// The distance from the whole number below: 2.25 gives 0.25, and -0.25 gives 0.75 because floor
// rounds down.
double Frac(double v) { return v - std::floor(v); }

// One locked read of a sequencer's position, or the error code as the result type.
template <typename T, typename F>
T ReadPosition(int32_t id, F f) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, id);
  // A caller that asks for a float or double gets the error code converted to that type.
  if (s == nullptr) return static_cast<T>(SequencerError(lib));
  // f sees the position as it was last set; the clock is not read. Between two calls that move the
  // sequencer, all getters therefore describe the same moment.
  return static_cast<T>(f(*s));
}

template <typename T, typename F>
T ReadContext(int32_t id, F f) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Chart* chart = FindContext(lib, id);
  if (chart == nullptr) {
    ContextError(lib);
    return T{};
  }
  // The pointers handed out this way lead into the chart and outlive the lock, but only until the
  // context is closed.
  return f(*chart);
}

}  // namespace

extern "C" {

int32_t qsv_open(int32_t contextCapacity, int32_t qsvCapacity, int32_t streamCapacity) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  // A second open is refused, because resetting the slots would drop charts and sequencers still
  // in use.
  if (lib.opened) return Fail(lib, QSV_ERROR_OPEN_ALREADY);
  if (contextCapacity < 1 || contextCapacity > kMaxCapacity || qsvCapacity < 1 || qsvCapacity > kMaxCapacity ||
      streamCapacity < 0 || streamCapacity > kMaxCapacity)
    return Fail(lib, QSV_ERROR_ARRAY_BAD_CAPACITY);
  lib.contexts.clear();
  lib.contexts.resize(static_cast<size_t>(contextCapacity));
  lib.sequencers.clear();
  lib.sequencers.resize(static_cast<size_t>(qsvCapacity));
  lib.opened = true;
  lib.lastError = QSV_OK;
  return QSV_OK;
}

void qsv_close(void) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  // Record pointers handed out earlier are dead once the charts are freed. The bound clock and
  // package folder are kept for the next qsv_open.
  lib.sequencers.clear();
  lib.contexts.clear();
  lib.opened = false;
}

int32_t qsv_is_opened(void) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  return lib.opened ? 1 : 0;
}

int32_t qsv_error(void) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  return lib.lastError;
}

void qsv_error_clear(void) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  lib.lastError = QSV_OK;
}

uint64_t qsv_platform_time_ms(void) {
  Library& lib = Lib();
  int64_t (*clock)(void);
  {
    std::lock_guard lock(lib.mutex);
    // Copied under the lock and called after its release, so a slow host clock does not hold up
    // other callers here.
    clock = lib.clockMicros;
  }
  if (clock != nullptr) return static_cast<uint64_t>(clock() / 1000);
  return static_cast<uint64_t>(NowMicros(lib) / 1000);
}

int32_t qsv_gn_bind(const qsv_gn_host* host) {
  if (host == nullptr) return QSV_ERROR_STREAM_BAD_PTR;
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  // Binding does not need an open library. A null clock_micros selects steady_clock.
  lib.clockMicros = host->clock_micros;
  // The std::string takes a copy, so the host's text need not outlive this call.
  lib.packageFolder = host->package_folder != nullptr ? host->package_folder : "";
  return QSV_OK;
}

int32_t qsv_context_open(const void* data) {
  // A bare pointer carries no size, so it cannot be read safely.
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  return Fail(lib, data == nullptr ? QSV_ERROR_STREAM_BAD_PTR : QSV_ERROR_BACKEND_INVALID_TYPE);
}

int32_t qsv_context_open_from_stream(int32_t) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  return Fail(lib, QSV_ERROR_STREAM_BAD_ID);  // no stream is ever opened on its own
}

int32_t qsv_context_open_from_file(int32_t pathLen, const char* path) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  auto text = engine::native_uri::NativeText(path, pathLen);
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  if (!text || text->empty()) return Fail(lib, QSV_ERROR_STREAM_BAD_PATH);
  // Start 0 with size 0 stands for the whole file.
  return OpenPath(lib, std::string(*text), 0, 0);
}

int32_t qsv_context_open_from_uri(int32_t uriLen, const char* uri) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  auto text = engine::native_uri::NativeText(uri, uriLen);
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  if (!text || text->empty()) return Fail(lib, QSV_ERROR_STREAM_BAD_PATH);
  return OpenUri(lib, *text);
}

int32_t qsv_context_open_advanced(int32_t streamType, int32_t, int32_t streamStart, int32_t streamSize,
                                  int32_t pathLen, const void* path) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  if (streamStart < 0) return Fail(lib, QSV_ERROR_STREAM_BAD_START);
  if (streamSize < 0) return Fail(lib, QSV_ERROR_STREAM_BAD_SIZE);
  switch (streamType) {
    case QSV_STREAM_TYPE_MEM: {
      // The block is parsed into the context's own records: nothing refers to it afterwards.
      if (path == nullptr) return Fail(lib, QSV_ERROR_STREAM_BAD_PTR);
      // The caller vouches for streamSize bytes from path + streamStart. Size 0 does not mean "to
      // the end" as it does for a file: the image is then empty and Chart::Read refuses it.
      auto bytes = static_cast<const uint8_t*>(path) + streamStart;
      return AddContext(lib, std::span<const uint8_t>(bytes, static_cast<size_t>(streamSize)));
    }
    case QSV_STREAM_TYPE_FILE:
    case QSV_STREAM_TYPE_AASSET: {
      auto text = engine::native_uri::NativeText(static_cast<const char*>(path), pathLen);
      if (!text || text->empty()) return Fail(lib, QSV_ERROR_STREAM_BAD_PATH);
      std::string file(*text);
      if (streamType == QSV_STREAM_TYPE_AASSET) {
        // The prefix sends a package path through the same resolver as a URI. In contrast to
        // OpenUri, an unknown scheme gets no code of its own here.
        auto resolved = engine::native_uri::Resolve("jar:" + file, lib.packageFolder);
        if (resolved.error != engine::native_uri::UriError::None) return Fail(lib, QSV_ERROR_STREAM_BAD_PATH);
        file = resolved.path;
      }
      return OpenPath(lib, file, streamStart, streamSize);
    }
    default:
      return Fail(lib, QSV_ERROR_BACKEND_INVALID_TYPE);
  }
}

int32_t qsv_context_close(int32_t contextId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (FindContext(lib, contextId) == nullptr) return ContextError(lib);
  // The sequencers go first, while their chart still exists. After the reset the slot is free, and
  // its id can come back for another chart.
  CloseSequencersOf(lib, contextId);
  lib.contexts[static_cast<size_t>(contextId)].reset();
  return QSV_OK;
}

int32_t qsv_context_close_all(int32_t) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  int32_t closed = 0;
  for (auto& s : lib.sequencers) s.reset();
  for (auto& c : lib.contexts)
    if (c) {
      c.reset();
      ++closed;
    }
  // The number of contexts closed, 0 when none was open.
  return closed;
}

int32_t qsv_context_is_opened(int32_t contextId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  return FindContext(lib, contextId) != nullptr ? 1 : 0;
}

const QSVInfo* qsv_context_get_info(int32_t contextId) {
  return ReadContext<const QSVInfo*>(contextId, [](const Chart& c) { return &c.Info(); });
}
const QSVTempo* qsv_context_get_tempo(int32_t contextId, int32_t tempoId) {
  return ReadContext<const QSVTempo*>(contextId, [=](const Chart& c) { return c.Tempo(tempoId); });
}
const QSVObject* qsv_context_get_object(int32_t contextId, int32_t objectId) {
  return ReadContext<const QSVObject*>(contextId, [=](const Chart& c) { return c.Object(objectId); });
}
const QSVChannel* qsv_context_get_channel(int32_t contextId, int32_t channelId) {
  return ReadContext<const QSVChannel*>(contextId, [=](const Chart& c) { return c.Channel(channelId); });
}
const QSVEvent* qsv_context_get_event(int32_t contextId, int32_t eventId) {
  return ReadContext<const QSVEvent*>(contextId, [=](const Chart& c) { return c.Event(eventId); });
}
const QSVMeasure* qsv_context_get_measure(int32_t contextId, int32_t measureId) {
  return ReadContext<const QSVMeasure*>(contextId, [=](const Chart& c) { return c.Measure(measureId); });
}

float qsv_calc_convert_tick_to_sec(int32_t contextId, int32_t tick) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Chart* chart = FindContext(lib, contextId);
  if (chart == nullptr) return static_cast<float>(ContextError(lib));
  // A tick outside the chart is carried on at the tempo of the first or last section.
  return static_cast<float>(chart->TickToSec(tick));
}

int32_t qsv_calc_convert_sec_to_tick(int32_t contextId, float sec) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Chart* chart = FindContext(lib, contextId);
  if (chart == nullptr) return ContextError(lib);
  // Rounds to the nearest tick where CurTick rounds down: sec arrives as a float and can lie
  // slightly to either side of the tick it was made from.
  double tick = std::round(chart->SecToTick(sec));
  // The negated range also refuses NaN. The upper bound is that of int32_t, not the chart's
  // length, so a result can lie past the end.
  if (!(tick >= 0.0 && tick <= std::numeric_limits<int32_t>::max())) return Fail(lib, QSV_FAILED);
  return static_cast<int32_t>(tick);
}

int32_t qsv_sequencer_open(int32_t contextId, int32_t tick, int32_t viewEventCapacity) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Chart* chart = FindContext(lib, contextId);
  if (chart == nullptr) return ContextError(lib);
  if (viewEventCapacity < 0 || viewEventCapacity > (1 << 20)) return Fail(lib, QSV_ERROR_ARRAY_BAD_CAPACITY);
  // tickLength itself is allowed and places the sequencer at the very end.
  if (tick < 0 || tick > chart->Info().tickLength) return Fail(lib, QSV_ERROR_SEQUENCER_BAD_SUB_ID);
  size_t slot = 0;
  while (slot < lib.sequencers.size() && lib.sequencers[slot]) ++slot;
  if (slot == lib.sequencers.size()) return Fail(lib, QSV_ERROR_SEQUENCER_FULL);
  // It starts out stopped with lastMicros at 0, which is harmless because play reads the clock
  // before any time is counted.
  auto s = std::make_unique<Sequencer>();
  s->contextId = contextId;
  s->chart = chart;
  s->tickReal = tick;
  s->sec = chart->TickToSec(tick);
  s->viewCapacity = static_cast<size_t>(viewEventCapacity);
  // Reserved up front, and qsv_sequencer_view_event stops at viewCapacity, so filling the view
  // does not allocate.
  s->view.reserve(s->viewCapacity);
  lib.sequencers[slot] = std::move(s);
  return static_cast<int32_t>(slot);
}

int32_t qsv_sequencer_close(int32_t qsvId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (FindSequencer(lib, qsvId) == nullptr) return SequencerError(lib);
  lib.sequencers[static_cast<size_t>(qsvId)].reset();
  return QSV_OK;
}

int32_t qsv_sequencer_close_all(int32_t) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (!lib.opened) return Fail(lib, QSV_ERROR_OPEN_NOT_OPENED);
  for (auto& s : lib.sequencers) s.reset();
  return QSV_OK;
}

int32_t qsv_sequencer_close_all_by_context(int32_t contextId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  if (FindContext(lib, contextId) == nullptr) return ContextError(lib);
  CloseSequencersOf(lib, contextId);
  return QSV_OK;
}

int32_t qsv_sequencer_is_opened(int32_t qsvId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  return FindSequencer(lib, qsvId) != nullptr ? 1 : 0;
}

int32_t qsv_sequencer_seek(int32_t qsvId, int32_t tick) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr) return SequencerError(lib);
  // Only the lower end is checked. A tick past the end is taken as it is, and a playing sequencer
  // then stops at its next Advance.
  if (tick < 0) return Fail(lib, QSV_ERROR_SEQUENCER_BAD_SUB_ID);
  s->tickReal = tick;
  s->sec = s->chart->TickToSec(tick);
  // Without this a playing sequencer would add the time from before the seek to its new position.
  s->lastMicros = NowMicros(lib, *s);
  return QSV_OK;
}

int32_t qsv_sequencer_play(int32_t qsvId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr) return SequencerError(lib);
  if (s->state == QSV_STATE_PLAYING) return Fail(lib, QSV_ERROR_SEQUENCER_PLAY_ALREADY);
  s->state = QSV_STATE_PLAYING;
  // Time spent stopped or paused must not count: paused at 1.0 second and resumed 5 seconds later,
  // the position goes on from 1.0.
  s->lastMicros = NowMicros(lib, *s);
  return QSV_OK;
}

int32_t qsv_sequencer_pause(int32_t qsvId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr) return SequencerError(lib);
  if (s->state == QSV_STATE_PAUSED) return Fail(lib, QSV_ERROR_SEQUENCER_PAUSE_ALREADY);
  if (s->state != QSV_STATE_PLAYING) return Fail(lib, QSV_ERROR_SEQUENCER_NOT_PLAYING);
  Advance(lib, *s);  // the pause holds the position of this moment
  // Advance may just have reached the end and stopped the sequencer. That state is kept, and the
  // call still returns QSV_OK.
  if (s->state == QSV_STATE_PLAYING) s->state = QSV_STATE_PAUSED;
  return QSV_OK;
}

int32_t qsv_sequencer_stop(int32_t qsvId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr) return SequencerError(lib);
  if (s->state == QSV_STATE_STOP) return Fail(lib, QSV_ERROR_SEQUENCER_STOP_ALREADY);
  // Stopping keeps the position of this moment and does not rewind, so a later play goes on from
  // here.
  Advance(lib, *s);
  s->state = QSV_STATE_STOP;
  return QSV_OK;
}

int32_t qsv_sequencer_set_clock(int32_t qsvId, qsv_clock_fn clock, void* user) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr) return SequencerError(lib);
  Advance(lib, *s);  // up to now on the old clock
  s->clock = clock;
  // A null clock puts the sequencer back on the library's clock, and the user pointer is dropped
  // along with the old one.
  s->clockUser = clock != nullptr ? user : nullptr;
  // The two clocks may count from different zeros, so a reading of the old one means nothing on
  // the new.
  s->lastMicros = NowMicros(lib, *s);
  return QSV_OK;
}

int32_t qsv_sequencer_state(int32_t qsvId) {
  return ReadPosition<int32_t>(qsvId, [](const Sequencer& s) { return s.state; });
}

int32_t qsv_sequencer_update(int32_t qsvId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr) return SequencerError(lib);
  Advance(lib, *s);
  // The state after the move, so the caller learns here that the end was reached.
  return s->state;
}

int32_t qsv_sequencer_view_event(int32_t qsvId, int32_t tickStart, int32_t duration, int32_t isSkip,
                                 int32_t beforeStartEventId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr) {
    // The result is only 1 or 0, so the code itself has to be fetched with qsv_error.
    SequencerError(lib);
    return 0;
  }
  // Cleared ahead of the checks, so a refused call leaves no ids from an earlier one.
  s->view.clear();
  if (s->viewCapacity == 0 || duration < 0) {
    Fail(lib, s->viewCapacity == 0 ? QSV_ERROR_SEQUENCER_NOT_SUPPORT_VIEW_EVENT : QSV_ERROR_SEQUENCER_BAD_SUB_ID);
    return 0;
  }
  // The window is half-open: start 480 and duration 960 take in events that begin at ticks 480 to
  // 1439. The sum needs 64 bits because it can pass the int32_t limit.
  const int64_t end = int64_t(tickStart) + duration;
  const int32_t cur = CurTick(*s);
  // Ids follow tick order, so a caller that knows roughly where the window begins can pass that id
  // and save the scan over earlier events. The event with that id is itself looked at.
  for (int32_t id = beforeStartEventId < 0 ? 0 : beforeStartEventId; id < s->chart->EventCount(); ++id) {
    const QSVEvent& e = *s->chart->Event(id);
    if (e.tick >= end || s->view.size() == s->viewCapacity) break;  // events are in tick order
    // The start decides: an event that began before tickStart is left out even if it still lasts.
    // With isSkip set, events that ended before the current tick are left out as well.
    if (e.tick < tickStart || (isSkip != 0 && e.tickEnd < cur)) continue;
    s->view.push_back(id);
  }
  // 1 says that the query ran, even if it found no event.
  return 1;
}

int32_t qsv_sequencer_view_event_count(int32_t qsvId) {
  return ReadPosition<int32_t>(qsvId, [](const Sequencer& s) { return static_cast<int32_t>(s.view.size()); });
}

int32_t qsv_sequencer_view_event_id(int32_t qsvId, int32_t index) {
  return ReadPosition<int32_t>(qsvId, [=](const Sequencer& s) {
    // The cast gives both returns the type int32_t, as a lambda without a declared return type
    // requires.
    if (index < 0 || static_cast<size_t>(index) >= s.view.size()) return int32_t(QSV_ERROR_ARRAY_INDEX_OVER);
    return s.view[static_cast<size_t>(index)];
  });
}

const QSVEvent* qsv_sequencer_view_event_get(int32_t qsvId, int32_t index) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  if (s == nullptr || index < 0 || static_cast<size_t>(index) >= s->view.size()) return nullptr;
  // The event belongs to the chart, so the pointer outlasts the view and the sequencer, up to the
  // closing of the context.
  return s->chart->Event(s->view[static_cast<size_t>(index)]);
}

float qsv_sequencer_event_timing_by_tick(int32_t qsvId, int32_t eventId, int32_t tickStart, int32_t durationUp,
                                         int32_t durationDown) {
  return ReadPosition<float>(qsvId, [=](const Sequencer& s) {
    const QSVEvent* e = s.chart->Event(eventId);
    if (e == nullptr) return float(QSV_ERROR_SEQUENCER_BAD_SUB_ID);
    // Signed distance from tickStart, scaled by the span on its side. With tickStart 480, an event
    // at 960 and durationUp 960 give 0.5; one at 240 and durationDown 480 give -0.5. The
    // sequencer's own position plays no part.
    double d = double(e->tick) - tickStart;
    double span = d >= 0 ? durationUp : durationDown;
    // A span of 0 or less gives 0 and avoids the division. Nothing is clamped, so events farther
    // away go beyond 1 or -1.
    return span > 0 ? float(d / span) : 0.0f;
  });
}

float qsv_sequencer_event_timing_by_sec(int32_t qsvId, int32_t eventId, float secStart, float secUp, float secDown) {
  return ReadPosition<float>(qsvId, [=](const Sequencer& s) {
    const QSVEvent* e = s.chart->Event(eventId);
    if (e == nullptr) return float(QSV_ERROR_SEQUENCER_BAD_SUB_ID);
    // The same scaling in seconds: an event at 3.0 with secStart 2.0 and secUp 4.0 gives 0.25.
    double d = double(e->sec) - secStart;
    double span = d >= 0 ? secUp : secDown;
    return span > 0 ? float(d / span) : 0.0f;
  });
}

int32_t qsv_sequencer_get_cur_tick(int32_t qsvId) { return ReadPosition<int32_t>(qsvId, CurTick); }
double qsv_sequencer_get_cur_tick_real(int32_t qsvId) {
  return ReadPosition<double>(qsvId, [](const Sequencer& s) { return s.tickReal; });
}
float qsv_sequencer_get_cur_sec(int32_t qsvId) {
  return ReadPosition<float>(qsvId, [](const Sequencer& s) { return s.sec; });
}
int32_t qsv_sequencer_get_cur_ms(int32_t qsvId) {
  // The addition keeps a product such as 249.9999999 from reading as 249. The result saturates
  // after about 24.8 days.
  return ReadPosition<int32_t>(qsvId, [](const Sequencer& s) { return SaturatedInt(s.sec * 1000.0 + 1e-6); });
}
double qsv_sequencer_get_cur_normalized_time(int32_t qsvId) {
  return ReadPosition<double>(qsvId, [](const Sequencer& s) {
    int32_t length = s.chart->Info().tickLength;
    // Clamped because the position can lie past the end; a chart of length 0 gives 0 and is not
    // divided by.
    return length > 0 ? std::clamp(s.tickReal / length, 0.0, 1.0) : 0.0;
  });
}
float qsv_sequencer_get_cur_measure(int32_t qsvId) {
  return ReadPosition<float>(qsvId, [](const Sequencer& s) {
    const QSVTempo& t = CurTempo(s);
    // A section that starts at measure 3 with 1920 ticks a measure gives 3.5 at 960 ticks into it.
    // Every section begins on a whole measure, even when the one before was cut short.
    return t.measureStart + (s.tickReal - t.tick) * t.measurePerTick;
  });
}
float qsv_sequencer_get_cur_beat(int32_t qsvId) {
  // Counted from tick 0 straight through all tempo sections: tick 720 at 480 a beat is 1.5.
  return ReadPosition<float>(qsvId, [](const Sequencer& s) { return s.tickReal * s.chart->Info().beatPerTick; });
}
int32_t qsv_sequencer_get_cur_tick_in_beat(int32_t qsvId) {
  return ReadPosition<int32_t>(qsvId, [](const Sequencer& s) {
    // Beats are counted anew from the section's start. The remainder cannot be negative, since
    // CurTick does not lie before that start.
    return (CurTick(s) - CurTempo(s).tick) % s.chart->Info().tickPerBeat;
  });
}
int32_t qsv_sequencer_get_cur_tick_in_measure(int32_t qsvId) {
  return ReadPosition<int32_t>(qsvId, [](const Sequencer& s) {
    const QSVTempo& t = CurTempo(s);
    return (CurTick(s) - t.tick) % t.tickPerMeasure;
  });
}
int32_t qsv_sequencer_get_cur_tick_in_tempo(int32_t qsvId) {
  return ReadPosition<int32_t>(qsvId, [](const Sequencer& s) { return CurTick(s) - CurTempo(s).tick; });
}
float qsv_sequencer_get_cur_beat_in_measure(int32_t qsvId) {
  return ReadPosition<float>(qsvId, [](const Sequencer& s) {
    const QSVTempo& t = CurTempo(s);
    // The fraction of the measure times its beats: 720 ticks into a section of 1920 ticks and 4
    // beats a measure give 0.375 * 4 = 1.5.
    return Frac((s.tickReal - t.tick) * t.measurePerTick) * t.beatPerMeasure;
  });
}
float qsv_sequencer_get_cur_measure_in_tempo(int32_t qsvId) {
  return ReadPosition<float>(qsvId, [](const Sequencer& s) {
    const QSVTempo& t = CurTempo(s);
    // Leaves out measureStart, so it is 0 at the start of each section and is not cut back at each
    // measure.
    return (s.tickReal - t.tick) * t.measurePerTick;
  });
}
float qsv_sequencer_get_cur_beat_in_tempo(int32_t qsvId) {
  return ReadPosition<float>(qsvId, [](const Sequencer& s) {
    return (s.tickReal - CurTempo(s).tick) * s.chart->Info().beatPerTick;
  });
}
float qsv_sequencer_get_cur_measure_timing_01(int32_t qsvId) {
  return ReadPosition<float>(qsvId, [](const Sequencer& s) {
    const QSVTempo& t = CurTempo(s);
    return Frac((s.tickReal - t.tick) * t.measurePerTick);
  });
}
float qsv_sequencer_get_cur_beat_timing_01(int32_t qsvId) {
  return ReadPosition<float>(qsvId, [](const Sequencer& s) {
    // Taken from the section's start: in a section that begins at tick 700 with 480 ticks a beat,
    // tick 940 gives 240 / 480 = 0.5.
    return Frac((s.tickReal - CurTempo(s).tick) * s.chart->Info().beatPerTick);
  });
}
int32_t qsv_sequencer_get_cur_tempo_id(int32_t qsvId) {
  return ReadPosition<int32_t>(qsvId, [](const Sequencer& s) { return CurTempo(s).tempoId; });
}
const QSVTempo* qsv_sequencer_get_cur_tempo(int32_t qsvId) {
  Library& lib = Lib();
  std::lock_guard lock(lib.mutex);
  Sequencer* s = FindSequencer(lib, qsvId);
  // Points into the chart and lasts until the context is closed, but it names the section at the
  // time of the call and does not follow the position.
  return s != nullptr ? &CurTempo(*s) : nullptr;
}

}  // extern "C"
