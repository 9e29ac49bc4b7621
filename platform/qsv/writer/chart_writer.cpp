/*
 * Turns a chart description into one byte image: a header with the counts, then the path, tempos,
 * channel properties, objects and events back to back. WriteChart builds the image in memory
 * through the Put helpers, and WriteChartFile saves it. Where a section starts follows from the
 * counts and sizes before it, so the order of the writes is the format.
 */
#include "qsv/writer/chart_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace qsv {
namespace {

// Lowest byte first, whatever the host's byte order: 48 becomes 30 00 00 00 in hex.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutI32(std::vector<uint8_t>& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
void PutF64(std::vector<uint8_t>& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutU32(out, static_cast<uint32_t>(bits));
  PutU32(out, static_cast<uint32_t>(bits >> 32));
}

// Works in 64 bits because tick plus duration can exceed int32_t. Measures count from the last
// tempo's tick, not from zero: with 48 ticks a beat, 4 beats, that tempo at 100 and an end at 300,
// the 200 ticks round up to 384 and the answer is 484.
int32_t DefaultTickLength(const ChartSource& s) {
  int64_t end = 0;
  for (const auto& e : s.events) end = std::max<int64_t>(end, int64_t(e.tick) + e.duration);
  for (const auto& t : s.tempos) end = std::max<int64_t>(end, t.tick);
  int64_t measure = int64_t(s.tickPerBeat) * (s.tempos.empty() ? 4 : s.tempos.back().beatPerMeasure);
  int64_t start = s.tempos.empty() ? 0 : s.tempos.back().tick;
  if (measure > 0 && end > start) end = start + (end - start + measure - 1) / measure * measure;
  return static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX));
}

}  // namespace

std::vector<uint8_t> WriteChart(const ChartSource& source) {
  std::vector<ChartEventSource> events = source.events;
  // Sorts the copy, so the caller's list keeps its order.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
  std::vector<uint8_t> out = {'Q', 'S', 'V', 'C'};
  PutI32(out, source.layout);
  PutI32(out, source.type);
  PutI32(out, source.tickPerBeat);
  // Any negative length asks for the computed one, not just -1.
  PutI32(out, source.tickLength >= 0 ? source.tickLength : DefaultTickLength(source));
  PutI32(out, static_cast<int32_t>(source.tempos.size()));
  PutI32(out, static_cast<int32_t>(source.objects.size()));
  PutI32(out, static_cast<int32_t>(source.channelProperties.size()));
  PutI32(out, static_cast<int32_t>(events.size()));
  PutI32(out, static_cast<int32_t>(source.path.size()));
  PutU32(out, 0);
  PutU32(out, 0);
  out.insert(out.end(), source.path.begin(), source.path.end());
  for (const auto& t : source.tempos) {
    PutI32(out, t.tick);
    PutI32(out, t.beatPerMeasure);
    PutF64(out, t.beatPerMinute);
  }
  for (int32_t property : source.channelProperties) PutI32(out, property);
  for (const auto& o : source.objects) {
    PutI32(out, o.property);
    PutI32(out, static_cast<int32_t>(o.data.size()));
    out.insert(out.end(), o.data.begin(), o.data.end());
  }
  for (const auto& e : events) {
    PutI32(out, e.tick);
    PutI32(out, e.duration);
    PutI32(out, e.channelId);
    PutI32(out, e.objectId);
    PutI32(out, e.property);
  }
  return out;
}

bool WriteChartFile(const ChartSource& source, const std::string& path) {
  auto bytes = WriteChart(source);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace qsv
