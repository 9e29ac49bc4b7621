/*
 * Gathers an attendance record's separate day flags into one array that can be indexed.
 */
#include "client/model/event_records.h"

namespace gn {

std::array<bool, 31> AttendanceInfo::GetTakeRewardArray() const {
  // Position alone ties a flag to its day: swapped entries still compile.
  return {
      day1,
      day2,
      day3,
      day4,
      day5,
      day6,
      day7,
      day8,
      day9,
      day10,
      day11,
      day12,
      day13,
      day14,
      day15,
      day16,
      day17,
      day18,
      day19,
      day20,
      day21,
      day22,
      day23,
      day24,
      day25,
      day26,
      day27,
      day28,
      day29,
      day30,
      day31,
  };
}

}  // namespace gn
