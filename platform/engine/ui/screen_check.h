#pragma once
// The screen check: what the last drawn frame's canvas UI shows a player,
// judged by five rules. Each finding names the scene (the active one), the
// object's full path from its root and what is wrong.
//
//   covered      a touchable element (a selectable: button, toggle, input
//                field, slider, scroll bar; or any other object that handles
//                clicks, such as a scroll cell) that is active, interactable
//                and visible, whose centre is on screen and inside its masks,
//                but whose centre's topmost touch target belongs to another
//                element: a player's touch there goes elsewhere. Not a
//                finding when a blocker lies above it: a touch-taking graphic
//                that covers (nearly) the whole screen, as a popup's blind,
//                a touch lock or a full-screen overlay, lies between the
//                element and the top (the element is meant to be out of
//                reach while that layer shows). A target inside the element
//                (its label, an inner button) is its own.
//   text cut     a text whose laid-out lines do not fit its box: lines
//                dropped by a truncating box shorter than the text (none
//                kept: the text never draws), a line running sideways past
//                its box, or lines running past its top or bottom by more
//                than 40% of a line. Not a finding when the text is made to
//                fit: the hook says so (a cut-to-width label, a marquee), or
//                the nearest mask above it is on its own object or its
//                parent (a clipping room it scrolls or is cut in).
//   contrast     a text whose colour is below 3:1 (WCAG contrast ratio)
//                against what lies directly behind it. What lies behind is
//                found in the frame's drawing order, not in its pixels: at
//                points over the text's drawn glyphs, the graphics drawn
//                before it (other texts aside) whose rects and masks contain
//                the point are composited top down, each by its colour, tint,
//                group alpha and, for an image or raw image, its texture's
//                pixel at that place (a sliced image's middle part, a filled
//                image when it is filled), until the stack is opaque. Points
//                with less than 90% cover behind them (a text over the 3D
//                scene) are not judged; the ratio is the median of the judged
//                points, and the glyphs' own colour (rich-text colours
//                included) is composited over the background by its alpha.
//   off screen   a touchable element, or a text's drawn glyphs, partly off
//                the screen (more than 2 pixels out, the rest in) and under
//                no mask and no scroll view. An element whose rect holds the
//                whole screen (a blind) is not judged.
//   missing text a text that shows a text code (the hook tells one), a format
//                placeholder ("{0}", "{1:N0}") where the content should have
//                given a text; and what the hook adds (the game's own view of
//                an empty place, such as a popup with no text at all).
//
// Texts and elements that a player cannot see (alpha below 5%, wholly
// clipped, wholly off screen, inactive) are not judged. The check reads the
// canvas's record of the last frame (LastFrameDrawnGraphics) and its touch
// targets, so it must run after a frame was drawn and before objects change.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Text;

enum class ScreenRule : int32_t { Covered = 0, TextCut = 1, Contrast = 2, OffScreen = 3, MissingText = 4 };

struct ScreenFinding {
  ScreenRule rule = ScreenRule::Covered;
  std::string scene;
  std::string path;
  std::string what;
  // One line: "RULE SCENE PATH: WHAT".
  std::string Line() const;
  // What tells one finding from another across frames: rule and path.
  std::string Key() const;
};

// What the engine cannot know of the game, filled in by it.
struct ScreenCheckHooks {
  // A text that is made to fit its box otherwise (cut with "..", a marquee):
  // its overflow is no finding.
  std::function<bool(const Text&)> textFitsByDesign;
  // Whether a shown text (trimmed) is a bare text code.
  std::function<bool(std::string_view)> isTextCode;
  // More findings of the missing-text kind (and any other), added to a check's.
  std::function<void(std::vector<ScreenFinding>&)> moreFindings;
  // Whether the object over a touchable element lies on a layer meant to
  // cover it (an open popup over the scene): the element is then not covered.
  std::function<bool(const GameObject& element, const GameObject& over)> coversOnPurpose;
};

class ScreenCheck {
 public:
  static constexpr double kMinContrast = 3.0;

  static void SetHooks(ScreenCheckHooks hooks);
  static const ScreenCheckHooks& Hooks();

  // The findings of the last drawn frame, one per rule and object.
  static std::vector<ScreenFinding> Run();

  // The paths of the touchable elements on screen (interactable, visible,
  // centre on screen), for writing scripts.
  static std::vector<std::string> TouchablePaths();

  static const char* RuleName(ScreenRule rule);
  // Names from the root down, joined by '/'.
  static std::string PathOf(const GameObject& object);
  // Whether a finding's path is the given path or ends with it, part by part
  // ("Popup/BtnOk" matches "Root/Popup/BtnOk"); a part "*" stands for any one
  // name ("Content/*/Label", the label of every cell).
  static bool PathMatches(std::string_view findingPath, std::string_view path);
  // The WCAG contrast ratio of two opaque colours (1 .. 21).
  static double ContrastRatio(Color a, Color b);
};

}  // namespace engine
