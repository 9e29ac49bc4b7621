#pragma once
// The device's screen as the game sees it: size in pixels, density, the render
// resolution, the safe area, orientation and its automatic-rotation
// permissions, and the sleep timeout. The backend reports the real surface
// (headless: a configurable size, 1280 x 720 by default; the window backend: the
// window) and applies resolution changes through its handler. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace engine {

enum class ScreenOrientation : int32_t {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

// Values of Screen::SleepTimeout.
struct SleepTimeout {
  static constexpr int32_t NeverSleep = -1;
  static constexpr int32_t SystemSetting = -2;
};

class Screen {
 public:
  static int32_t Width();
  static int32_t Height();
  static float Dpi();
  static bool FullScreen();

  // Asks for a new render resolution. With a backend handler installed the
  // handler applies it (and reports the result through SetSize); without one
  // (headless) it takes effect at once.
  static void SetResolution(int32_t width, int32_t height, bool fullScreen);

  // The part of the screen free of notches and bars, in pixels; the whole
  // screen unless the backend says otherwise.
  static Rect SafeArea();

  // SleepTimeout::NeverSleep, SleepTimeout::SystemSetting or seconds.
  static int32_t SleepTimeout();
  static void SetSleepTimeout(int32_t value);

  // The current orientation. Setting AutoRotation lets the device turn within
  // the permissions below and keeps the current orientation; a concrete value
  // turns the screen to it.
  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static bool AutorotateToPortrait();
  static bool AutorotateToPortraitUpsideDown();
  static bool AutorotateToLandscapeLeft();
  static bool AutorotateToLandscapeRight();
  static void SetAutorotateToPortrait(bool allowed);
  static void SetAutorotateToPortraitUpsideDown(bool allowed);
  static void SetAutorotateToLandscapeLeft(bool allowed);
  static void SetAutorotateToLandscapeRight(bool allowed);

  // ---- backend side ----
  using ResolutionHandler = std::function<void(int32_t width, int32_t height, bool fullScreen)>;
  static void SetResolutionHandler(ResolutionHandler handler);
  // The size of the surface the frame is drawn to.
  static void SetSize(int32_t width, int32_t height);
  static void SetDpi(float dpi);
  static void SetSafeArea(const Rect& area);

  // Back to the start state: 1280 x 720 at 96 dpi, windowed, landscape left
  // with both landscape rotations allowed, system sleep setting, no handler.
  static void Reset();
};

}  // namespace engine
