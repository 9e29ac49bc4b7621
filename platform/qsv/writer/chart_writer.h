#pragma once
// Writes ".qsv" chart files (layout in platform/qsv/README.md). For the
// content tool and for tests; the chart library reads what this writes.

#include <cstdint>
#include <string>
#include <vector>

namespace qsv {

struct ChartTempoSource {
  int32_t tick = 0;
  double beatPerMinute = 120.0;
  int32_t beatPerMeasure = 4;
};

struct ChartObjectSource {
  int32_t property = 0;
  std::vector<uint8_t> data;
};

struct ChartEventSource {
  int32_t tick = 0;
  int32_t duration = 0;
  int32_t channelId = 0;
  int32_t objectId = -1;
  int32_t property = 0;
};

struct ChartSource {
  int32_t layout = 101;
  int32_t type = 0;
  int32_t tickPerBeat = 48;
  // -1: the end of the last event, rounded up to a whole measure of the last tempo.
  int32_t tickLength = -1;
  std::string path;
  std::vector<ChartTempoSource> tempos{ChartTempoSource{}};
  std::vector<int32_t> channelProperties;  // channel i has id i
  std::vector<ChartObjectSource> objects;  // object i has id i
  std::vector<ChartEventSource> events;    // written in tick order (stable)
};

// The file image of a chart. Values are written as given; the reader checks them.
std::vector<uint8_t> WriteChart(const ChartSource& source);
// Writes the image to a file; false when the file cannot be written.
bool WriteChartFile(const ChartSource& source, const std::string& path);

}  // namespace qsv
