/*
 * Works out the popup's layout from measured line heights; it changes nothing itself, and its
 * caller applies the result.
 */
#include "app/shell/debug_popup.h"

#if defined(GN_SERVER_SELECTABLE)

namespace gn {

std::optional<DebugPopup::Layout> DebugPopup::ResizeBackground(const Lines& lines) {
  if (lines.fixedHeight <= 0) return std::nullopt;
  const auto& [h0, h1, h2] = lines.preferredHeights;
  Layout layout;
  layout.contentsHeight = lines.contentsHeight;
  const float total = h0 + h1 + h2;
  if (total > lines.fixedHeight) {
    layout.contentsHeight += total - lines.fixedHeight;
    layout.line1Y = lines.line0Y - h0;
    layout.line2Y = lines.line0Y - (h0 + h1);
    layout.verticalNormalizedPosition = 1.0f;
    layout.scrollEnabled = true;
  }
  return layout;
}

}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
