#pragma once
// Where a script's finger lands on a widget of the sprite kit. The script
// language of scripted runs (engine/host/input_script.h) finds canvas objects
// itself; the kit's widgets (the play screen, its pause button and popups, the
// calibration's buttons) are found here, by name or by the last names of
// their path ("PopupPause/BtnResume"), and the point is the one at which the
// kit's touch camera sees the widget: a finger put there reaches the widget
// the way a player's would.

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace gn {

class KitScriptTarget {
 public:
  // The on-screen point (pixels, origin bottom left) of the newest active
  // kit object of that name or path whose centre the touch camera of its
  // layer shows on screen: the centre of its collider when it has one, else
  // of its widget. None when no such object is on screen.
  static std::optional<engine::Vector2> Find(const std::string& name);
  // Gives the script language the search above (called once at start-up).
  static void Install();
};

}  // namespace gn
