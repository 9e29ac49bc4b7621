/*
 * Keeps the screen's values in one process-wide ScreenState that the static methods read and
 * write. A resolution request goes to the installed handler, and the stored size then waits for
 * SetSize; without a handler it is applied here. No lock guards the state.
 */
#include "engine/device/screen.h"

#include <optional>

namespace engine {
namespace {

// Reset assigns a fresh ScreenState, so these initial values are also the ones it restores.
struct ScreenState {
  int32_t width = 1280;
  int32_t height = 720;
  float dpi = 96.0f;
  bool fullScreen = false;
  // Empty until SetSafeArea is called; until then SafeArea is computed from the current size and
  // follows it.
  std::optional<Rect> safeArea;
  int32_t sleepTimeout = SleepTimeout::SystemSetting;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool autoPortrait = false;
  bool autoPortraitUpsideDown = false;
  bool autoLandscapeLeft = true;
  bool autoLandscapeRight = true;
  Screen::ResolutionHandler handler;
};

// Built on first use, so it is ready even for a call made during static initialisation.
ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int32_t Screen::Width() { return State().width; }
int32_t Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
bool Screen::FullScreen() { return State().fullScreen; }

void Screen::SetResolution(int32_t width, int32_t height, bool fullScreen) {
  auto& s = State();
  if (s.handler) {
    s.handler(width, height, fullScreen);
    return;
  }
  s.fullScreen = fullScreen;
  SetSize(width, height);
}

Rect Screen::SafeArea() {
  auto& s = State();
  return s.safeArea ? *s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

int32_t Screen::SleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int32_t value) { State().sleepTimeout = value; }

ScreenOrientation Screen::Orientation() { return State().orientation; }
// AutoRotation and Unknown are dropped, so the stored value stays the last concrete orientation.
void Screen::SetOrientation(ScreenOrientation orientation) {
  if (orientation != ScreenOrientation::AutoRotation && orientation != ScreenOrientation::Unknown) {
    State().orientation = orientation;
  }
}

bool Screen::AutorotateToPortrait() { return State().autoPortrait; }
bool Screen::AutorotateToPortraitUpsideDown() { return State().autoPortraitUpsideDown; }
bool Screen::AutorotateToLandscapeLeft() { return State().autoLandscapeLeft; }
bool Screen::AutorotateToLandscapeRight() { return State().autoLandscapeRight; }
void Screen::SetAutorotateToPortrait(bool allowed) { State().autoPortrait = allowed; }
void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) { State().autoPortraitUpsideDown = allowed; }
void Screen::SetAutorotateToLandscapeLeft(bool allowed) { State().autoLandscapeLeft = allowed; }
void Screen::SetAutorotateToLandscapeRight(bool allowed) { State().autoLandscapeRight = allowed; }

void Screen::SetResolutionHandler(ResolutionHandler handler) { State().handler = std::move(handler); }

// Each side is raised to at least 1, so SetSize(0, 720) stores 1 x 720 and a caller dividing by
// the size does not meet a zero.
void Screen::SetSize(int32_t width, int32_t height) {
  auto& s = State();
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }
void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }

// Also drops the handler and the backend's safe area.
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
