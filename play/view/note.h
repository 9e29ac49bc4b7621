#pragma once
// A note of the play: its lane, its chart time as ticks (drawing) and seconds
// (judging), and its judgement.

#include <cstdint>

namespace gn {

class Note {
 public:
  // Indexes every per-judgement array; Max means not judged.
  enum class JUDGEMENT : int32_t { Miss = 0, Good = 1, Perfect = 2, SuperPerfect = 3, Max = 4 };
};

}  // namespace gn
