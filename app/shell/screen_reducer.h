#pragma once
// Puts the render resolution back to the size the screen had when the class
// was first used (the play scene calls it when it opens and when it hands
// over), or lowers it to a listed size keeping the device's aspect.

#include <cstdint>
#include <memory>

#include "foundation/fast_array.h"

namespace gn {

class ScreenReducer {
 public:
  struct ResolutionInfo {
    ResolutionInfo(int32_t w_, int32_t h_) : w(w_), h(h_), a(static_cast<double>(w_) / h_), magnitude(w_ * h_) {}
    int32_t w;
    int32_t h;
    double a;           // w / h
    int32_t magnitude;  // w x h
  };

  using ResolutionList = Ext::Collection::AntiGC::FastArray<std::shared_ptr<ResolutionInfo>>;

  // The listed sizes (capacity 8, empty; nothing in the game adds any).
  static ResolutionList& Resolutions();
  // The screen size in pixels at the first use of the class.
  static int32_t DefaultWidth();
  static int32_t DefaultHeight();

  // -1: back to the default size when the screen differs from it. Another
  // index: the listed entry's width moved half-way toward the device's aspect,
  // the height from the device's aspect, when the entry is smaller than the
  // default size. The full-screen flag is kept; an unchanged size is not set.
  static void ResetResolution(int32_t idx);
  static void LogCurrentScreen() {}

  // Forgets the default size and the list; the next use captures it again (tests).
  static void Reset();
};

}  // namespace gn
