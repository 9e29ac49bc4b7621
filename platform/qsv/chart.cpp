/*
 * Turns a chart file image into records and a tempo map. Read copies the fields out through a
 * Cursor that checks the space left, refuses a broken layout, then calls Build, which checks the
 * values and derives the rest: tempo sections, objects, events with their channels, measures,
 * totals. That order matters: event times need the finished tempo map, and measures need events
 * already proven to be sorted. Records point into the chart's own vectors, so these must keep
 * their size once Build has run. After that, lookups and conversions only read.
 */
#include "qsv/chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qsv {
namespace {

constexpr uint8_t kMagic[4] = {'Q', 'S', 'V', 'C'};
// Four bytes of magic and eleven 32-bit fields: 4 + 11 * 4 = 48.
constexpr size_t kHeaderSize = 48;
constexpr size_t kTempoSize = 16;
constexpr size_t kChannelSize = 4;
// Only the fixed part of an object, property and dataLen; the data bytes follow it in the file.
constexpr size_t kObjectHeadSize = 8;
constexpr size_t kEventSize = 20;
// Limits that keep a hostile file from asking for unbounded memory or time.
constexpr int32_t kMaxTickPerBeat = 1 << 16;
// With both limits at their top a measure has 65536 * 1024 = 67108864 ticks, which still fits an
// int32_t.
constexpr int32_t kMaxBeatPerMeasure = 1024;
// A slower tempo would make a beat last longer than a minute; below about
// 1e-308 a beat's length is no longer a finite number at all.
constexpr double kMinBeatPerMinute = 1.0;
constexpr double kMaxBeatPerMinute = 100000.0;
constexpr int64_t kMaxMeasures = 1 << 20;

// Reads little-endian values from a byte span, refusing to go past its end.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t Remaining() const { return bytes_.size() - at_; }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool U32(uint32_t& v) {
    if (Remaining() < 4) return false;
    const uint8_t* p = bytes_.data() + at_;
    // Put together from single bytes, so neither the alignment of p nor the machine's byte order
    // matters. Each byte is widened before its shift, as p[3] << 24 in a plain int could reach the
    // sign bit.
    v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    at_ += 4;
    return true;
  }
  bool F64(double& v) {
    uint32_t lo, hi;
    if (Remaining() < 8 || !U32(lo) || !U32(hi)) return false;
    uint64_t bits = uint64_t(hi) << 32 | lo;
    std::memcpy(&v, &bits, 8);
    return true;
  }
  // Hands out a pointer into the span, not a copy, so it lasts only as long as the caller's bytes.
  bool Bytes(size_t n, const uint8_t*& p) {
    if (Remaining() < n) return false;
    p = bytes_.data() + at_;
    at_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

bool IsLayout(int32_t layout) {
  return layout == QSV_DATA_LAYOUT_VER_01_00_SEQUENCIAL || layout == QSV_DATA_LAYOUT_VER_01_01_SEQUENCIAL ||
         layout == QSV_DATA_LAYOUT_VER_02_00_EDITABLE || layout == QSV_DATA_LAYOUT_VER_02_01_EDITABLE;
}

// A count fits when that many records of the smallest size fit in what is left.
bool CountFits(int32_t count, size_t recordSize, const Cursor& c) {
  // The product is taken in 64 bits so that it cannot wrap where size_t has 32. With 100 bytes
  // left, 5 events of 20 bytes fit and 6 do not.
  return count >= 0 && static_cast<uint64_t>(count) * recordSize <= c.Remaining();
}

}  // namespace

int32_t Chart::Read(std::span<const uint8_t> bytes, std::unique_ptr<Chart>& out) {
  if (bytes.size() > QSV_STREAM_SIZE_MAX) return QSV_ERROR_STREAM_SIZE_OVER;
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) return QSV_ERROR_STREAM_BAD_FORMAT;
  Cursor c(bytes.subspan(4));
  std::unique_ptr<Chart> chart(new Chart());
  QSVInfo& info = chart->info_;
  int32_t pathLen = 0;
  uint32_t reserved0 = 0, reserved1 = 0;
  if (!c.I32(info.layout) || !c.I32(info.type) || !c.I32(info.tickPerBeat) || !c.I32(info.tickLength) ||
      !c.I32(info.tempoCount) || !c.I32(info.objectCount) || !c.I32(info.channelCount) || !c.I32(info.eventCount) ||
      !c.I32(pathLen) || !c.U32(reserved0) || !c.U32(reserved1))
    return QSV_ERROR_STREAM_BAD_FORMAT;
  if (!IsLayout(info.layout) || reserved0 != 0 || reserved1 != 0) return QSV_ERROR_STREAM_BAD_FORMAT;
  if (pathLen < 0 || pathLen > QSV_STREAM_PATH_MAXLEN) return QSV_ERROR_STREAM_BAD_FORMAT;
  // Each count is held against all that is left, not against their sum. This bounds the vectors
  // below but does not prove the file complete, so later reads still check. At least one tempo is
  // needed because the time conversions index a section without a test.
  if (info.tempoCount < 1 || !CountFits(info.tempoCount, kTempoSize, c) ||
      !CountFits(info.channelCount, kChannelSize, c) || !CountFits(info.objectCount, kObjectHeadSize, c) ||
      !CountFits(info.eventCount, kEventSize, c))
    return QSV_ERROR_STREAM_BAD_FORMAT;

  const uint8_t* path = nullptr;
  if (!c.Bytes(static_cast<size_t>(pathLen), path)) return QSV_ERROR_STREAM_BAD_FORMAT;
  chart->path_.assign(reinterpret_cast<const char*>(path), static_cast<size_t>(pathLen));
  // Info gives the path as a C string and a length; a zero inside would make the two disagree.
  if (chart->path_.find('\0') != std::string::npos) return QSV_ERROR_STREAM_BAD_FORMAT;

  chart->tempos_.resize(static_cast<size_t>(info.tempoCount));
  for (auto& t : chart->tempos_) {
    if (!c.I32(t.tick) || !c.I32(t.beatPerMeasure) || !c.F64(t.beatPerMinute)) return QSV_ERROR_STREAM_BAD_FORMAT;
  }
  chart->channels_.resize(static_cast<size_t>(info.channelCount));
  for (auto& ch : chart->channels_) {
    if (!c.I32(ch.property)) return QSV_ERROR_STREAM_BAD_FORMAT;
  }
  chart->objects_.resize(static_cast<size_t>(info.objectCount));
  chart->objectData_.resize(static_cast<size_t>(info.objectCount));
  for (size_t i = 0; i < chart->objects_.size(); ++i) {
    auto& o = chart->objects_[i];
    const uint8_t* data = nullptr;
    if (!c.I32(o.property) || !c.I32(o.dataLen) || o.dataLen < 0 || !c.Bytes(static_cast<size_t>(o.dataLen), data))
      return QSV_ERROR_STREAM_BAD_FORMAT;
    chart->objectData_[i].assign(data, data + o.dataLen);
    chart->objectData_[i].push_back(0);  // so the data also reads as a zero-terminated text
  }
  // The objects' data has used up part of what the first check counted on, so the events are
  // measured again before their vector is sized.
  if (!CountFits(info.eventCount, kEventSize, c)) return QSV_ERROR_STREAM_BAD_FORMAT;
  chart->events_.resize(static_cast<size_t>(info.eventCount));
  for (auto& e : chart->events_) {
    if (!c.I32(e.tick) || !c.I32(e.duration) || !c.I32(e.channelId) || !c.I32(e.objectId) || !c.I32(e.property))
      return QSV_ERROR_STREAM_BAD_FORMAT;
  }
  if (c.Remaining() != 0) return QSV_ERROR_STREAM_BAD_FORMAT;

  int32_t r = chart->Build();
  if (r < 0) return r;
  // out is set only here, so after an error the caller's pointer still holds what it held before.
  out = std::move(chart);
  return QSV_OK;
}

int32_t Chart::Build() {
  QSVInfo& info = info_;
  if (info.tickPerBeat < 1 || info.tickPerBeat > kMaxTickPerBeat || info.tickLength < 0) return QSV_ERROR_DATA_BAD_FILE;

  // Tempo sections: the first at tick 0, then strictly rising, all inside the chart.
  int64_t measures = 0;
  tempoSec_.resize(tempos_.size());
  for (size_t i = 0; i < tempos_.size(); ++i) {
    QSVTempo& t = tempos_[i];
    // The binary search in TempoIndexAtTick relies on rising ticks. A last section may start at
    // tickLength itself; it is then empty and has no measures.
    if ((i == 0 && t.tick != 0) || (i > 0 && t.tick <= tempos_[i - 1].tick) || t.tick > info.tickLength)
      return QSV_ERROR_DATA_BAD_FILE;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(t.beatPerMinute >= kMinBeatPerMinute && t.beatPerMinute <= kMaxBeatPerMinute) || t.beatPerMeasure < 1 ||
        t.beatPerMeasure > kMaxBeatPerMeasure)
      return QSV_ERROR_DATA_BAD_FILE;
    t.tickEnd = i + 1 < tempos_.size() ? tempos_[i + 1].tick : info.tickLength;
    t.tempoId = static_cast<int32_t>(i);
    t.tickPerMeasure = info.tickPerBeat * t.beatPerMeasure;
    t.measurePerBeat = 1.0 / t.beatPerMeasure;
    t.measurePerTick = 1.0 / t.tickPerMeasure;
    t.beatPerSec = t.beatPerMinute / 60.0;
    t.secPerBeat = 60.0 / t.beatPerMinute;
    // For 120 beats a minute and 480 ticks a beat: 2 beats a second, so 960 ticks a second.
    t.tickPerSec = t.beatPerSec * info.tickPerBeat;
    t.secPerTick = 1.0 / t.tickPerSec;
    t.measurePerSec = t.beatPerSec / t.beatPerMeasure;
    t.secPerMeasure = 1.0 / t.measurePerSec;
    // The previous start plus the previous section's length in seconds. The conversions use these
    // doubles; sec in the record is a rounded float copy.
    tempoSec_[i] = i == 0 ? 0.0 : tempoSec_[i - 1] + (t.tick - tempos_[i - 1].tick) * tempos_[i - 1].secPerTick;
    t.measureStart = static_cast<int32_t>(measures);
    int64_t span = int64_t(t.tickEnd) - t.tick;
    // Rounded up, so a measure cut short still counts: 4000 ticks at 1920 a measure give (4000 +
    // 1919) / 1920 = 3.
    t.measureCount = static_cast<int32_t>(std::min<int64_t>((span + t.tickPerMeasure - 1) / t.tickPerMeasure, kMaxMeasures + 1));
    measures += t.measureCount;
    if (measures > kMaxMeasures) return QSV_ERROR_DATA_BAD_FILE;
  }
  // A second pass, because tickEnd of one section is the start of the next, and TickToSec then
  // reads that next section's values.
  for (size_t i = 0; i < tempos_.size(); ++i) {
    tempos_[i].sec = static_cast<float>(tempoSec_[i]);
    tempos_[i].secEnd = static_cast<float>(TickToSec(tempos_[i].tickEnd));
  }

  for (size_t i = 0; i < objects_.size(); ++i) {
    objects_[i].objectId = static_cast<int32_t>(i);
    // Points into objectData_; a copy of the chart would still point into the original.
    objects_[i].data = objectData_[i].data();
  }

  // Events: in tick order, each on a channel of the chart and inside its length.
  channelEvents_.resize(channels_.size());
  for (size_t i = 0; i < events_.size(); ++i) {
    QSVEvent& e = events_[i];
    // Added in 64 bits, since tick and duration can each be near the int32_t limit; the sum is
    // narrowed only after the check.
    int64_t end = int64_t(e.tick) + e.duration;
    if (e.tick < 0 || e.duration < 0 || end > info.tickLength) return QSV_ERROR_DATA_BAD_FILE;
    if (i > 0 && e.tick < events_[i - 1].tick) return QSV_ERROR_DATA_BAD_FILE;
    if (e.channelId < 0 || e.channelId >= info.channelCount) return QSV_ERROR_DATA_BAD_FILE;
    if (e.objectId < -1 || e.objectId >= info.objectCount) return QSV_ERROR_DATA_BAD_FILE;
    e.eventId = static_cast<int32_t>(i);
    e.tickEnd = static_cast<int32_t>(end);
    e.sec = static_cast<float>(TickToSec(e.tick));
    e.secEnd = static_cast<float>(TickToSec(e.tickEnd));
    auto& list = channelEvents_[static_cast<size_t>(e.channelId)];
    e.indexInChannel = static_cast<int32_t>(list.size());
    // events_ already has its full size, so these addresses stay good. Each list inherits the tick
    // order of the events.
    list.push_back(&e);
  }
  for (size_t i = 0; i < channels_.size(); ++i) {
    channels_[i].channelId = static_cast<int32_t>(i);
    channels_[i].eventCount = static_cast<int32_t>(channelEvents_[i].size());
    // Taken only when all events are in, because push_back can move a list's storage.
    channels_[i].events = channelEvents_[i].empty() ? nullptr : channelEvents_[i].data();
  }

  // Measures: each tempo section starts a new measure.
  measures_.reserve(static_cast<size_t>(measures));
  // Moves only forward through all measures, which works because events and measures both run in
  // tick order.
  size_t nextEvent = 0;
  for (const QSVTempo& t : tempos_) {
    for (int32_t m = 0; m < t.measureCount; ++m) {
      QSVMeasure q{};
      q.measureId = static_cast<int32_t>(measures_.size());
      q.tempoId = t.tempoId;
      q.tick = t.tick + m * t.tickPerMeasure;
      // A section's last measure ends with the section. Ranges are half-open: an event on a
      // boundary goes to the measure that begins there.
      int64_t end = std::min<int64_t>(int64_t(q.tick) + t.tickPerMeasure, t.tickEnd);
      while (nextEvent < events_.size() && events_[nextEvent].tick < q.tick) ++nextEvent;
      q.eventStartId = static_cast<int32_t>(nextEvent);
      size_t last = nextEvent;
      while (last < events_.size() && events_[last].tick < end) ++last;
      q.eventCount = static_cast<int32_t>(last - nextEvent);
      measures_.push_back(q);
    }
  }

  info.secLength = TickToSec(info.tickLength);
  // With the bounds above every derived time is finite; a chart that breaks
  // that anyway is refused rather than handed out.
  if (!(info.secLength <= std::numeric_limits<float>::max()))
    return QSV_ERROR_DATA_BAD_FILE;
  info.beatPerTick = 1.0 / info.tickPerBeat;
  info.measureCount = static_cast<int32_t>(measures_.size());
  info.beatCount = static_cast<int32_t>((int64_t(info.tickLength) + info.tickPerBeat - 1) / info.tickPerBeat);
  info.pathLen = static_cast<int32_t>(path_.size());
  info.path = path_.c_str();
  return QSV_OK;
}

// The id is the index, and one outside the vector gives null. The pointer lasts as long as the
// chart does. The four lookups below work alike.
const QSVTempo* Chart::Tempo(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < tempos_.size() ? &tempos_[static_cast<size_t>(id)] : nullptr;
}
const QSVObject* Chart::Object(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < objects_.size() ? &objects_[static_cast<size_t>(id)] : nullptr;
}
const QSVChannel* Chart::Channel(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < channels_.size() ? &channels_[static_cast<size_t>(id)] : nullptr;
}
const QSVEvent* Chart::Event(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < events_.size() ? &events_[static_cast<size_t>(id)] : nullptr;
}
const QSVMeasure* Chart::Measure(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < measures_.size() ? &measures_[static_cast<size_t>(id)] : nullptr;
}

int32_t Chart::TempoIndexAtTick(double tick) const {
  // Finds the first section that starts after tick and steps back one. With starts 0 and 960, tick
  // 959.5 gives 0, 960 gives 1 and -5 gives 0.
  auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                             [](double value, const QSVTempo& t) { return value < t.tick; });
  return it == tempos_.begin() ? 0 : static_cast<int32_t>(it - tempos_.begin() - 1);
}

int32_t Chart::TempoIndexAtSec(double sec) const {
  auto it = std::upper_bound(tempoSec_.begin(), tempoSec_.end(), sec);
  return it == tempoSec_.begin() ? 0 : static_cast<int32_t>(it - tempoSec_.begin() - 1);
}

double Chart::TickToSec(double tick) const {
  size_t i = static_cast<size_t>(TempoIndexAtTick(tick));
  // Outside the chart the first or last section's tempo simply goes on. With 480 ticks a beat, 120
  // beats a minute up to tick 960 and 60 from there, tick 1440 lies at 1.0 + 480 / 480 = 2
  // seconds.
  return tempoSec_[i] + (tick - tempos_[i].tick) * tempos_[i].secPerTick;
}

double Chart::SecToTick(double sec) const {
  size_t i = static_cast<size_t>(TempoIndexAtSec(sec));
  // The inverse of TickToSec up to rounding: in that same chart 2 seconds give 960 + (2 - 1) * 480
  // = 1440.
  return tempos_[i].tick + (sec - tempoSec_[i]) * tempos_[i].tickPerSec;
}

}  // namespace qsv
