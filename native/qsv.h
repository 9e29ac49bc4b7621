#pragma once
// The chart-sequencer library's open and close, and the hand-over of the
// player activity to its platform helper (QsvContext).

#include <cstdint>
#include <string_view>

namespace gn {

class qsv {
 public:
  // Room for that many chart contexts, sequencers and streams; answers 0.
  static int32_t qsv_open(int32_t contextCapacity, int32_t qsvCapacity, int32_t streamCapacity);
  static void qsv_close();
  static bool IsOpened();
};

class QsvContext {
 public:
  static void OpenJni(std::string_view activityClassPath);
  static void CloseJni();
  static bool IsJniOpened();
};

}  // namespace gn
