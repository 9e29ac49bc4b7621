#pragma once
// The developer's debug popup ("System/Popup_Debug_3Text": three texts and an
// exit button), as far as its logic goes: fitting the three message lines.
// When the three lines are taller than the fixed height, the contents grow by
// the difference, lines 1 and 2 stack below line 0 and the scroll view is
// switched on at the top; three lines that fit leave it off. The screen (the
// popup's template, its scroll view and the end-of-frame task that measures
// the lines) joins when the popup framework exists. Only builds whose server
// is selectable have it.

#if defined(GN_SERVER_SELECTABLE)

#include <array>
#include <optional>

namespace gn {

class DebugPopup {
 public:
  struct Lines {
    float fixedHeight = 0;
    float contentsHeight = 0;
    std::array<float, 3> preferredHeights{};  // of message lines 0, 1 and 2
    float line0Y = 0;                         // line 0's vertical anchored position
  };
  struct Layout {
    float contentsHeight = 0;
    std::optional<float> line1Y;  // set when the lines are stacked
    std::optional<float> line2Y;
    bool scrollEnabled = false;
    std::optional<float> verticalNormalizedPosition;  // 1: the top
  };

  // The layout after the lines were measured (the scroll view off while
  // measuring); none when fixedHeight is not above 0.
  static std::optional<Layout> ResizeBackground(const Lines& lines);
};

}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
