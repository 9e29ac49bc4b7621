#include "play/view/ingame_auto_sync.h"

#include <algorithm>
#include <cmath>

namespace gn {

void IngameAutoSync::SyncNote::PlayTimingAppear(float d) {
  TimingNegative = d < 0;
  const float a = std::fabs(d);
  const float whole = std::trunc(a);
  TimingWhole = static_cast<int32_t>(whole);
  TimingHundredths = static_cast<int32_t>(std::trunc((a - whole) * 100));
  IsValid = true;
  DeltaSec = d;
  IsTimingAppear = true;
}

IngameAutoSync::IngameAutoSync() {
  SortedSyncNotes.reserve(kMarkerCount);
  Distances.reserve(kMarkerCount - 1);
}

int32_t IngameAutoSync::SyncNoteSortComparer(const SyncNote& l, const SyncNote& r) {
  return l.DeltaSec > r.DeltaSec ? 1 : l.DeltaSec < r.DeltaSec ? -1 : 0;
}

void IngameAutoSync::CalculateTotalSyncSec() {
  const auto valid = std::count_if(SyncNotes.begin(), SyncNotes.end(), [](const SyncNote& n) { return n.IsValid; });
  // Counted from the fixed number of markers.
  if (kMarkerCount - valid > 2) {
    TotalSyncSec = 0;
    IsAutoSyncSucceed = false;
    return;
  }
  SortedSyncNotes.clear();
  for (const SyncNote& n : SyncNotes) SortedSyncNotes.push_back(&n);
  std::stable_sort(SortedSyncNotes.begin(), SortedSyncNotes.end(),
                   [](const SyncNote* l, const SyncNote* r) { return SyncNoteSortComparer(*l, *r) < 0; });
  Distances.clear();
  for (size_t k = 1; k < SortedSyncNotes.size(); ++k) {
    const float a = SortedSyncNotes[k - 1]->DeltaSec, b = SortedSyncNotes[k]->DeltaSec;
    Distances.push_back({std::min(a, b), std::max(a, b), std::max(a, b) - std::min(a, b)});
  }
  // The two largest gaps go, the first of equal ones first.
  for (int pass = 0; pass < 2 && !Distances.empty(); ++pass) {
    size_t best = 0;
    for (size_t i = 1; i < Distances.size(); ++i)
      if (Distances[i].Distance > Distances[best].Distance) best = i;
    Distances.erase(Distances.begin() + static_cast<std::ptrdiff_t>(best));
  }
  if (Distances.empty()) {
    TotalSyncSec = 0;
    IsAutoSyncSucceed = false;
    return;
  }
  const float spread = Distances.back().End - Distances.front().Start;
  IsAutoSyncSucceed = spread < kSpreadMax;
  TotalSyncSec =
      IsAutoSyncSucceed ? std::clamp(Distances.front().Start + spread * 0.5f, -kOffsetMax, kOffsetMax) : 0.0f;
}

}  // namespace gn
