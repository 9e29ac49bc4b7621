/*
 * Measures how long marked stretches of code take, in milliseconds, and prints the kept samples as
 * text, CSV or a report ordered by latency. Ready sets the start of a measurement, Check adds the
 * time since then to the current sample, and Next files that sample in timeSliced_ or drops it,
 * then begins an empty one. MiniProfilerGroup passes one running number, timelineNo_, to its
 * profilers, which lets BuildTimeline line their samples up in rows later. The text methods build
 * in strings held by a single static state without a lock, so callers must keep them to one thread
 * at a time.
 */
#include "foundation/mini_profiler.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "engine/time/clock.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// The millisecond clock of the native chart library, which the profiler runs
// on. The library's clock is the engine clock; until its bridge exists the
// profiler asks the engine clock here, and only here.
uint64_t PlatformTimeMs() { return static_cast<uint64_t>(engine::Clock::NowMillis()); }

// The profiler's static state and the four classes' reusable text builders.
struct ProfilerState {
  // Stays 0 until ResetEnvironment runs; until then GetTimeMs gives the low 32 bits of the engine
  // clock itself.
  uint64_t resetTimeMs = 0;
  std::string profilerText;
  std::string dataText;
  std::string groupText;
  std::string reportText;

  ProfilerState() {
    profilerText.reserve(4096);
    dataText.reserve(512);
    groupText.reserve(8192);
    reportText.reserve(512);
  }
};

// The state is built on first use, so it is ready even for a call made while other static objects
// are being initialised.
ProfilerState& State() {
  static ProfilerState state;
  return state;
}

constexpr const char* kLineEnd = "\r\n";

template <class T>
std::string& AppendNumber(std::string& builder, T value) {
  // The longest 64-bit integers, such as -9223372036854775808, take 20 characters, so to_chars has
  // room and its error code needs no check.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  builder.append(digits, result.ptr);
  return builder;
}

std::string& AppendTag(std::string& builder, const MiniProfiler::TagPtr& tag) {
  if (tag) builder += *tag;
  return builder;
}

// Clears the class's builder, lets `print` fill it and hands out a copy.
template <class Print>
std::string BuildText(std::string& builder, Print print) {
  // Nested parts must append through Print and not through ToString: a second BuildText on the
  // same builder would wipe what the outer call has written so far.
  builder.clear();
  print(builder);
  return builder;
}

}  // namespace

// ---------------------------------------------------------------- MiniProfiler::Data

std::string& MiniProfiler::Data::Print(std::string& builder) const {
  builder += "N:";
  AppendNumber(builder, no);
  builder += ", T:";
  AppendNumber(builder, timeMs);
  builder += ", L:";
  AppendNumber(builder, latencyMs);
  builder += ", C:";
  AppendNumber(builder, callCount);
  // Marks a sample that no Check has completed yet.
  if (callCount < 1) builder += ", TEMP";
  return builder;
}

std::string MiniProfiler::Data::ToString() const {
  return BuildText(State().dataText, [this](std::string& b) { Print(b); });
}

// ---------------------------------------------------------------- MiniProfiler

void MiniProfiler::ResetEnvironment() { State().resetTimeMs = PlatformTimeMs(); }

uint64_t MiniProfiler::ResetTimeMs() { return State().resetTimeMs; }

// The difference is cut to 32 bits, so the time starts again from 0 about 49.7 days after the
// reset.
uint32_t MiniProfiler::GetTimeMs() { return static_cast<uint32_t>(PlatformTimeMs() - State().resetTimeMs); }

// Opening again replaces the buffer and so drops the samples kept before. With lastNo_ at -1, the
// first number Ready can accept unchanged is 0.
void MiniProfiler::Open(TagPtr tag, int32_t capacity, uint32_t leastLatencyMs) {
  tag_ = std::move(tag);
  LeastLatencyMs = leastLatencyMs;
  timeSliced_.emplace(capacity);
  writeBuffer_ = Data{};
  isStart_ = true;
  isChecked_ = false;
  lastNo_ = -1;
}

// Only the buffer and the tag are let go; the sample in progress, lastNo_ and the flags keep their
// values until the next Open.
void MiniProfiler::Close() {
  timeSliced_.reset();
  tag_.reset();
}

// One sample may span several Ready and Check pairs. Ready at 100, Check at 104, Ready at 110 and
// Check at 113 give time 100, latency 4 + 3 = 7 and 2 calls.
void MiniProfiler::Ready(int32_t no) {
  if (!IsOpened()) return;
  const uint32_t now = GetTimeMs();
  startMs_ = now;
  if (!isStart_) return;  // a later Ready of the same sample only moves the start
  isStart_ = false;
  writeBuffer_.timeMs = now;
  // Keeps numbers strictly rising within a profiler, which BuildTimeline relies on: a repeated 3
  // becomes 4.
  if (no <= lastNo_) no = lastNo_ + 1;
  writeBuffer_.no = no;
  lastNo_ = no;
}

void MiniProfiler::Check() {
  // A sample begun in the very millisecond of the reset reads as none begun.
  if (!IsOpened() || writeBuffer_.timeMs == 0) return;
  isChecked_ = true;
  // Check does not move the start, so it needs a Ready of its own. Ready at 100 followed by Checks
  // at 104 and 106 would add 4 + 6 = 10.
  writeBuffer_.latencyMs += GetTimeMs() - startMs_;
  writeBuffer_.callCount += 1;
}

void MiniProfiler::Next() {
  isStart_ = true;
  isChecked_ = false;
  // The limit is inclusive: with LeastLatencyMs 5, a latency of 5 is kept. A dropped sample has
  // already used its number, so kept numbers can have gaps.
  if (IsOpened() && writeBuffer_.callCount > 0 && writeBuffer_.latencyMs >= LeastLatencyMs) {
    timeSliced_->Add(writeBuffer_);
  }
  writeBuffer_ = Data{};
}

int32_t MiniProfiler::Count() const { return IsOpened() ? timeSliced_->Count() : 0; }

MiniProfiler::Data MiniProfiler::Item(int32_t index) const {
  if (!IsOpened()) return Data{};
  return (*timeSliced_)[index];
}

std::string& MiniProfiler::PrintHeader(std::string& builder) const {
  if (!IsOpened()) {
    builder += "TAG:null, COUNT:0";
    return builder += kLineEnd;
  }
  builder += "TAG:";
  AppendTag(builder, tag_);
  builder += ", COUNT:";
  AppendNumber(builder, Count());
  return builder += kLineEnd;
}

std::string& MiniProfiler::PrintLine(std::string& builder, int32_t index) const {
  const Data data = Item(index);
  builder += "IDX:";
  AppendNumber(builder, index);
  builder += ", ";
  // An empty Data, as Item returns for a closed profiler, has no calls and prints as null.
  if (data.callCount < 1) {
    builder += "null";
  } else {
    data.Print(builder);
  }
  return builder += kLineEnd;
}

std::string& MiniProfiler::Print(std::string& builder) const {
  PrintHeader(builder);
  for (int32_t i = 0; i < Count(); ++i) PrintLine(builder, i);
  return builder;
}

std::string MiniProfiler::ToString() const {
  return BuildText(State().profilerText, [this](std::string& b) { Print(b); });
}

// ---------------------------------------------------------------- LatencyReport

std::string& MiniProfilerGroup::LatencyReport::Print(std::string& builder) const {
  builder += "P:";
  AppendNumber(builder, profilerIndex);
  builder += ", I:";
  AppendNumber(builder, dataIndex);
  builder += ", ";
  return data.Print(builder);
}

std::string MiniProfilerGroup::LatencyReport::ToString() const {
  return BuildText(State().reportText, [this](std::string& b) { Print(b); });
}

// ---------------------------------------------------------------- MiniProfilerGroup

void MiniProfilerGroup::Open(TagPtr groupTag, const std::vector<TagPtr>& tags, const std::vector<int32_t>& capacities,
                             uint32_t leastLatencyMs) {
  // Checked before Close, so a call with mismatched lists throws and leaves a group that is
  // already open untouched.
  if (tags.size() != capacities.size()) {
    throw std::invalid_argument(Format("MiniProfilerGroup.Open: {0} tags but {1} capacities", tags.size(),
                                       capacities.size()));
  }
  Close();
  startDate_ = TimeExtension::UtcNow();
  groupTag_ = std::move(groupTag);
  profilers_.emplace(tags.size());
  for (size_t i = 0; i < tags.size(); ++i) (*profilers_)[i].Open(tags[i], capacities[i], leastLatencyMs);
  pause_ = false;
  timelineNo_ = 0;
}

void MiniProfilerGroup::Close() {
  if (profilers_) {
    for (auto& profiler : *profilers_) profiler.Close();
  }
  profilers_.reset();
  groupTag_.reset();
}

void MiniProfilerGroup::Ready(int32_t index) {
  if (pause_ || !profilers_) return;
  // An index out of range makes at() throw. A negative one turns into a huge size_t in the cast
  // and ends the same way.
  profilers_->at(static_cast<size_t>(index)).Ready(timelineNo_);
}

void MiniProfilerGroup::Check(int32_t index) {
  if (pause_ || !profilers_) return;
  profilers_->at(static_cast<size_t>(index)).Check();
}

void MiniProfilerGroup::Next() {
  if (pause_ || !profilers_) return;
  for (auto& profiler : *profilers_) {
    if (profiler.IsWriting()) profiler.Next();
  }
  // Advances even when no profiler had anything to file, so the number counts turns and not
  // samples. While paused it stands still.
  ++timelineNo_;
}

void MiniProfilerGroup::SetLeastLatencyAll(uint32_t leastLatencyMs) {
  if (!profilers_) return;
  for (auto& profiler : *profilers_) profiler.LeastLatencyMs = leastLatencyMs;
}

int32_t MiniProfilerGroup::Count() const { return profilers_ ? static_cast<int32_t>(profilers_->size()) : 0; }

const MiniProfiler* MiniProfilerGroup::Item(int32_t index) const {
  if (!profilers_) return nullptr;
  return &profilers_->at(static_cast<size_t>(index));
}

MiniProfiler* MiniProfilerGroup::Item(int32_t index) {
  if (!profilers_) return nullptr;
  return &profilers_->at(static_cast<size_t>(index));
}

// The first of several equal tags wins. A closed group has a Count of 0 and gives -1.
int32_t MiniProfilerGroup::FindIndex(const TagPtr& tag) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if ((*profilers_)[static_cast<size_t>(i)].Tag() == tag) return i;
  }
  return -1;
}

std::string& MiniProfilerGroup::PrintHeader(std::string& builder) const {
  builder += "GROUPTAG:";
  AppendTag(builder, groupTag_);
  builder += ", DATE:";
  builder += startDate_.ToString();
  return builder += kLineEnd;
}

std::string& MiniProfilerGroup::PrintProfiler(std::string& builder, int32_t index) const {
  builder += "PROFILER:";
  AppendNumber(builder, index);
  builder += kLineEnd;
  const MiniProfiler* profiler = Item(index);
  if (!profiler) return builder += "null\r\n";
  return profiler->Print(builder);
}

std::string& MiniProfilerGroup::PrintTail(std::string& builder) const { return builder += "END\r\n"; }

std::string& MiniProfilerGroup::Print(std::string& builder) const {
  PrintHeader(builder);
  for (int32_t i = 0; i < Count(); ++i) PrintProfiler(builder, i);
  return PrintTail(builder);
}

std::string MiniProfilerGroup::ToString() const {
  return BuildText(State().groupText, [this](std::string& b) { Print(b); });
}

// Merges the profilers with one cursor for each. A cursor moves on only when its sample's number
// equals the row t, so samples must lie in rising order of number. A profiler holding numbers 0
// and 2 fills rows 0 and 2 and leaves its cell in row 1 empty.
std::optional<MiniProfilerGroup::Timeline> MiniProfilerGroup::BuildTimeline() const {
  if (!profilers_ || profilers_->empty()) return std::nullopt;
  const auto& profilers = *profilers_;
  int32_t rows = 0;
  for (const auto& profiler : profilers) rows = std::max(rows, profiler.LastNo());
  std::vector<int32_t> position(profilers.size(), 0);
  Timeline timeline;
  timeline.reserve(static_cast<size_t>(rows));
  for (int32_t t = 0; t < rows; ++t) {
    TimelineRow row;
    for (size_t p = 0; p < profilers.size(); ++p) {
      if (position[p] >= profilers[p].Count()) continue;
      const MiniProfiler::Data sample = profilers[p].Item(position[p]);
      if (sample.no != t) continue;
      // The row gets its cells only when a first sample turns up; a number nobody sampled stays an
      // empty optional.
      if (!row) row.emplace(profilers.size());
      (*row)[p] = sample;
      ++position[p];
    }
    // Empty rows are added too, because a row's index in the timeline is its sample number.
    timeline.push_back(std::move(row));
  }
  return timeline;
}

std::string MiniProfilerGroup::ToCsv(const std::optional<Timeline>& timeline, bool isEraseEmptyColumns) const {
  if (!profilers_ || profilers_->empty()) return "null";
  const auto& profilers = *profilers_;
  // Without erasing, all columns start as shown. With it, a column must prove itself by a sample
  // that has calls; if there is no timeline, none does and only the title cell is printed.
  std::vector<bool> shown(profilers.size(), !isEraseEmptyColumns);
  if (isEraseEmptyColumns && timeline) {
    for (const auto& row : *timeline) {
      if (!row) continue;
      // The second bound allows for a timeline whose rows are narrower than this group.
      for (size_t p = 0; p < profilers.size() && p < row->size(); ++p) {
        if ((*row)[p].callCount > 0) shown[p] = true;
      }
    }
  }

  std::string& csv = State().groupText;
  csv.clear();
  csv += '"';
  AppendTag(csv, groupTag_);
  csv += '_';
  csv += startDate_.ToString();
  csv += '"';
  for (size_t p = 0; p < profilers.size(); ++p) {
    if (!shown[p]) continue;
    // The heading takes three cells for each profiler (number, tag, sample count), matching the
    // time, latency and call count in the rows below.
    csv += ",NO.";
    AppendNumber(csv, p);
    csv += ",\"";
    AppendTag(csv, profilers[p].Tag());
    csv += "\",";
    AppendNumber(csv, profilers[p].Count());
  }
  csv += kLineEnd;
  if (timeline) {
    for (size_t r = 0; r < timeline->size(); ++r) {
      const TimelineRow& row = (*timeline)[r];
      AppendNumber(csv, r);
      for (size_t p = 0; p < profilers.size(); ++p) {
        if (!shown[p]) continue;
        if (!row || p >= row->size() || (*row)[p].callCount < 1) {
          // Three empty cells keep the profilers to the right in their own columns.
          csv += ",,,";
          continue;
        }
        const MiniProfiler::Data& data = (*row)[p];
        csv += ',';
        AppendNumber(csv, data.timeMs);
        csv += ',';
        AppendNumber(csv, data.latencyMs);
        csv += ',';
        AppendNumber(csv, data.callCount);
      }
      csv += kLineEnd;
    }
  }
  return csv;
}

std::vector<MiniProfilerGroup::LatencyReport> MiniProfilerGroup::BuildLatencyReport(uint32_t cutLineMs) const {
  std::vector<LatencyReport> report;
  report.reserve(512);
  for (int32_t p = 0; p < Count(); ++p) {
    const MiniProfiler& profiler = (*profilers_)[static_cast<size_t>(p)];
    if (!profiler.IsOpened()) continue;
    for (int32_t i = 0; i < profiler.Count(); ++i) {
      const MiniProfiler::Data data = profiler.Item(i);
      // The cut line is exclusive: with a cut of 10, a latency of 10 is left out and 11 is
      // reported.
      if (data.latencyMs > cutLineMs && data.callCount > 0) report.push_back(LatencyReport{p, i, data});
    }
  }
  // Longest latency first. std::sort does not keep the order of equal items, so ties are settled
  // by the lower sample number and then by the lower profiler index.
  std::sort(report.begin(), report.end(), [](const LatencyReport& a, const LatencyReport& b) {
    if (a.data.latencyMs != b.data.latencyMs) return a.data.latencyMs > b.data.latencyMs;
    if (a.data.no != b.data.no) return a.data.no < b.data.no;
    return a.profilerIndex < b.profilerIndex;
  });
  return report;
}

std::string MiniProfilerGroup::ToLatencyReportText(const std::vector<LatencyReport>& report) const {
  std::string& text = State().groupText;
  text.clear();
  text += "LATENCY_REPORT";
  text += kLineEnd;
  for (size_t rank = 0; rank < report.size(); ++rank) {
    const LatencyReport& row = report[rank];
    text += "RANK:";
    AppendNumber(text, rank);
    text += ", TAG:";
    // The report is passed in by the caller and may name a profiler this group does not have; its
    // tag is then left blank.
    if (row.profilerIndex >= 0 && row.profilerIndex < Count()) {
      AppendTag(text, (*profilers_)[static_cast<size_t>(row.profilerIndex)].Tag());
    }
    text += ", LATENCY:";
    AppendNumber(text, row.data.latencyMs);
    text += ", {";
    row.Print(text);
    text += "}\r\n";
  }
  return text;
}

}  // namespace gn
