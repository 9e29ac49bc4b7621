#pragma once
// Joins the popup facade to the game: every hook of ViewControl (texts, popup
// text records, the browser and the in-app web view, quit and restart, the
// start-up settings, the quit and help flows, and the features' data and
// flows the ready-made popups use) is pointed at the control that serves it.

namespace gn {

void WireViewControl();

}  // namespace gn
