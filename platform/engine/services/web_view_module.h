#pragma once
// The boundary of the windowed page engine's module ("gn_webview_gtk"), which
// the engine opens by name only when the game runs in a window with a display,
// so that headless runs and the unit tests never start the page engine.

#include "engine/services/web_view.h"

extern "C" {

struct GnWebViewHost {
  void* context;
  // The area of the game's window on the screen, in pixels; 0 when unknown.
  int (*windowArea)(void* context, int* x, int* y, int* width, int* height);
};

// A new provider, owned by the caller, or null when the page engine cannot
// start here (no display it can open).
typedef engine::WebViewProvider* (*GnWebViewCreate)(const GnWebViewHost* host);

}  // extern "C"

namespace engine {
inline constexpr const char* kWebViewModuleName = "gn_webview_gtk";
inline constexpr const char* kWebViewModuleEntry = "gn_webview_gtk_create";
}  // namespace engine
