#pragma once
// One chart in memory: the records of a ".qsv" file, the derived tempo map and
// the conversions between ticks and seconds.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "qsv/qsv.h"

namespace qsv {

class Chart {
 public:
  // Reads a chart file image. Answers QSV_OK and fills out, or a negative code
  // (QSV_ERROR_STREAM_BAD_FORMAT for a broken layout, QSV_ERROR_DATA_BAD_FILE
  // for values that make no chart, QSV_ERROR_STREAM_SIZE_OVER for a size
  // beyond the limit). Nothing outside bytes is ever read.
  static int32_t Read(std::span<const uint8_t> bytes, std::unique_ptr<Chart>& out);

  const QSVInfo& Info() const { return info_; }
  const QSVTempo* Tempo(int32_t id) const;
  const QSVObject* Object(int32_t id) const;
  const QSVChannel* Channel(int32_t id) const;
  const QSVEvent* Event(int32_t id) const;
  const QSVMeasure* Measure(int32_t id) const;
  int32_t EventCount() const { return static_cast<int32_t>(events_.size()); }

  // The tempo section a tick (or second) lies in; before the chart it is section 0.
  int32_t TempoIndexAtTick(double tick) const;
  int32_t TempoIndexAtSec(double sec) const;
  double TickToSec(double tick) const;
  double SecToTick(double sec) const;

 private:
  Chart() = default;
  int32_t Build();

  QSVInfo info_{};
  std::string path_;
  std::vector<QSVTempo> tempos_;
  std::vector<double> tempoSec_;  // exact section starts
  std::vector<QSVObject> objects_;
  std::vector<std::vector<uint8_t>> objectData_;
  std::vector<QSVChannel> channels_;
  std::vector<std::vector<const QSVEvent*>> channelEvents_;
  std::vector<QSVEvent> events_;
  std::vector<QSVMeasure> measures_;
};

}  // namespace qsv
