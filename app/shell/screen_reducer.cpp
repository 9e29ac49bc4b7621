/*
 * Switches the screen between its default size and smaller listed ones. State() captures the
 * default at first use, ResetResolution() works out a target from it, and SetIfChanged() passes
 * the target on only when it differs from the current size.
 */
#include "app/shell/screen_reducer.h"

#include "engine/device/screen.h"

namespace gn {

namespace {

struct ScreenReducerState {
  bool captured = false;
  int32_t defaultWidth = 0;
  int32_t defaultHeight = 0;
  ScreenReducer::ResolutionList resolutions{8};
};

// The state, with the default size captured at the first use.
ScreenReducerState& State() {
  static ScreenReducerState state;
  if (!state.captured) {
    state.captured = true;
    state.defaultWidth = engine::Screen::Width();
    state.defaultHeight = engine::Screen::Height();
    state.resolutions = ScreenReducer::ResolutionList(8);
  }
  return state;
}

void SetIfChanged(int32_t width, int32_t height) {
  if (engine::Screen::Width() != width || engine::Screen::Height() != height)
    engine::Screen::SetResolution(width, height, engine::Screen::FullScreen());
}

}  // namespace

ScreenReducer::ResolutionList& ScreenReducer::Resolutions() { return State().resolutions; }
int32_t ScreenReducer::DefaultWidth() { return State().defaultWidth; }
int32_t ScreenReducer::DefaultHeight() { return State().defaultHeight; }

void ScreenReducer::ResetResolution(int32_t idx) {
  const ScreenReducerState& s = State();
  const int32_t w = s.defaultWidth;
  const int32_t h = s.defaultHeight;
  if (idx == -1) {
    SetIfChanged(w, h);
    return;
  }
  // An index outside the list, or an empty entry, leaves the resolution alone.
  if (idx < 0 || idx >= s.resolutions.Count() || !s.resolutions[idx]) return;
  const ResolutionInfo& entry = *s.resolutions[idx];
  // Pixel counts are compared, in 64 bits so that the product cannot overflow; an equal count is
  // refused too.
  if (static_cast<int64_t>(entry.magnitude) >= static_cast<int64_t>(w) * h) return;
  // On a 2048 x 1536 device, 1280 x 720 gives x = 0.75, a width factor of 0.875 and so 1120 x 840.
  const double x = (static_cast<double>(w) / h) / entry.a;
  const auto width = static_cast<int32_t>(entry.w * (x + (1.0 - x) * 0.5));
  const auto height = static_cast<int32_t>((static_cast<double>(h) / w) * width);
  SetIfChanged(width, height);
}

// Only clears the flag; the next call of State() replaces the size and the list.
void ScreenReducer::Reset() { State().captured = false; }

}  // namespace gn
