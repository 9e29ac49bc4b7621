#pragma once
// The result of the last play: four judgement counters (index 0 to 3), empty
// at each opening.

#include <array>
#include <cstdint>

namespace gn {

class ResultControl {
 public:
  static constexpr int32_t JUDGEMENT_COUNT = 4;
  // Closes, marks opened and empties the counters.
  static void Open();
  static void Close();
  static bool IsOpened();
  static const std::array<int32_t, JUDGEMENT_COUNT>& JudgementCounts();
};

}  // namespace gn
