#pragma once
// The timing calibration's measurement: eight markers, one per play note of
// the calibration chart, each holding the offset of the touch that judged
// its note (positive = late), and the one offset computed from them. Up to
// two outlying measurements are ignored; the rest must lie within 0.2 s.
//
// This holds the calibration's markers and its offset; the steps of the
// calibration play and its screen build on it.

#include <array>
#include <cstdint>
#include <vector>

namespace gn {

class IngameAutoSync {
 public:
  static constexpr int32_t kMarkerCount = 8;
  // A measurement beyond this (or a miss) does not count.
  static constexpr float kValidSecMax = 0.2f;
  // The spread the counted measurements must stay below, and the offset's bounds.
  static constexpr float kSpreadMax = 0.2f;
  static constexpr float kOffsetMax = 0.2f;

  // One marker's measurement and its timing label.
  struct SyncNote {
    float DeltaSec = 0;  // the last measured offset, kept when a later one is invalid
    bool IsValid = false;
    bool IsTimingAppear = false;
    // The label: the sign, the whole seconds and the hundredths cut toward zero.
    bool TimingNegative = false;
    int32_t TimingWhole = 0;
    int32_t TimingHundredths = 0;

    void PlayTimingAppear(float d);
    void PlayTimingDisappear() { IsTimingAppear = false; }
    void SetInvalid() { IsValid = false; }
  };
  struct DistanceInfo {
    float Start = 0;
    float End = 0;
    float Distance = 0;
  };

  std::array<SyncNote, kMarkerCount> SyncNotes{};
  std::vector<const SyncNote*> SortedSyncNotes;
  std::vector<DistanceInfo> Distances;
  float TotalSyncSec = 0;
  bool IsAutoSyncSucceed = false;

  IngameAutoSync();
  // The offset from the markers: 0 and a failure with more than two invalid.
  void CalculateTotalSyncSec();
  // Ascending offsets: 1 when l is greater, -1 when smaller, else 0.
  static int32_t SyncNoteSortComparer(const SyncNote& l, const SyncNote& r);
};

}  // namespace gn
