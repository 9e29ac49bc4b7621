#pragma once
// A small in-game timing profiler. A MiniProfilerGroup holds one MiniProfiler
// per measured stretch of code: Ready marks the start of a stretch, Check its
// end, Next the end of a frame. Slow samples are kept in lists sized at Open
// and printed as text, as a CSV table on a common timeline, or as a report of
// the slowest samples.
//
// Measuring allocates nothing and reads the clock once per Ready and Check.
// Text output reuses one static builder per class, so it belongs to one thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/date_time.h"

namespace gn {

class MiniProfiler {
 public:
  // A tag names a stretch or a group; tags are compared by identity.
  using TagPtr = std::shared_ptr<const std::string>;

  // One sample. All zero stands for no sample.
  struct Data {
    int32_t no = 0;         // timeline number (the frame number given at Ready)
    uint32_t timeMs = 0;    // profiler time at the sample's first Ready
    uint32_t latencyMs = 0; // total of the measured stretches
    int32_t callCount = 0;  // Check calls that added to latencyMs

    bool IsDone() const { return callCount > 0; }
    // "N:1, T:2, L:3, C:4", with ", TEMP" when no Check has added to it.
    std::string& Print(std::string& builder) const;
    std::string ToString() const;
    friend bool operator==(const Data&, const Data&) = default;
  };

  // A sample that does not fit in the list sized at Open.
  class OverflowException : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Takes the current clock reading as profiler time 0.
  static void ResetEnvironment();
  static uint64_t ResetTimeMs();
  // The clock reading minus the reset reading, cut to 32 bits.
  static uint32_t GetTimeMs();

  void Open(TagPtr tag, int32_t capacity, uint32_t leastLatencyMs);
  void Close();
  bool IsOpened() const { return timeSliced_.has_value(); }

  void Ready(int32_t no);
  void Check();
  void Next();

  int32_t Count() const;
  // The sample at the index; all zero while closed.
  Data Item(int32_t index) const;
  bool IsWriting() const { return !isStart_; }
  bool IsChecked() const { return isChecked_; }
  int32_t LastNo() const { return lastNo_; }
  const TagPtr& Tag() const { return tag_; }

  // Samples with a smaller latencyMs are dropped at Next.
  uint32_t LeastLatencyMs = 0;

  std::string& Print(std::string& builder) const;
  std::string& PrintHeader(std::string& builder) const;
  std::string& PrintLine(std::string& builder, int32_t index) const;
  std::string ToString() const;

 private:
  TagPtr tag_;
  std::optional<std::vector<Data>> timeSliced_;  // absent while closed; never grows past capacity_
  size_t capacity_ = 0;
  Data writeBuffer_{};
  uint32_t startMs_ = 0;
  bool isStart_ = true;
  bool isChecked_ = false;
  int32_t lastNo_ = -1;
};

class MiniProfilerGroup {
 public:
  using TagPtr = MiniProfiler::TagPtr;

  // One row of the latency report.
  struct LatencyReport {
    int32_t profilerIndex = 0;
    int32_t dataIndex = 0;  // the sample's index in its profiler's list
    MiniProfiler::Data data;

    // "P:0, I:1, " and the sample's text.
    std::string& Print(std::string& builder) const;
    std::string ToString() const;
  };

  // One row per timeline number: one sample per profiler (all zero where a
  // profiler has none), or absent when no profiler has a sample there.
  using TimelineRow = std::optional<std::vector<MiniProfiler::Data>>;
  using Timeline = std::vector<TimelineRow>;

  // One profiler per tag, opened with the capacity at the same index.
  void Open(TagPtr groupTag, const std::vector<TagPtr>& tags, const std::vector<int32_t>& capacities,
            uint32_t leastLatencyMs);
  void Close();
  bool IsOpened() const { return profilers_.has_value(); }

  void Ready(int32_t index);
  void Check(int32_t index);
  void Next();
  bool Pause() const { return pause_; }
  void SetPause(bool pause) { pause_ = pause; }
  void SetLeastLatencyAll(uint32_t leastLatencyMs);

  int32_t Count() const;
  // The profiler at the index; null while closed.
  const MiniProfiler* Item(int32_t index) const;
  MiniProfiler* Item(int32_t index);
  // The first index whose profiler's tag is this very object, or -1.
  int32_t FindIndex(const TagPtr& tag) const;
  const TagPtr& GroupTag() const { return groupTag_; }
  // UTC time of the last Open.
  DateTime StartDate() const { return startDate_; }
  int32_t TimelineNo() const { return timelineNo_; }

  std::string& Print(std::string& builder) const;
  std::string& PrintHeader(std::string& builder) const;
  std::string& PrintProfiler(std::string& builder, int32_t index) const;
  std::string& PrintTail(std::string& builder) const;
  std::string ToString() const;

  // Absent while closed or without profilers. Rows 0 up to (not including) the
  // largest sample number begun.
  std::optional<Timeline> BuildTimeline() const;
  std::string ToCsv(const std::optional<Timeline>& timeline, bool isEraseEmptyColumns) const;

  // Samples strictly slower than the cut line, slowest first.
  std::vector<LatencyReport> BuildLatencyReport(uint32_t cutLineMs) const;
  std::string ToLatencyReportText(const std::vector<LatencyReport>& report) const;

 private:
  TagPtr groupTag_;
  DateTime startDate_;
  std::optional<std::vector<MiniProfiler>> profilers_;  // absent while closed
  int32_t timelineNo_ = 0;
  bool pause_ = false;
};

}  // namespace gn
