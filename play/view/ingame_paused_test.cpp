/*
 * Runs SetActive through each state, starting once with the menu flag off and once with it on, and
 * then with a value outside the enum.
 */
#include "play/view/ingame_paused.h"

#include <gtest/gtest.h>

namespace gn {
namespace {

TEST(IngamePausedTest, EachStateShowsItsObjects) {
  using A = IngamePaused::ACTIVE;
  struct Row {
    A type;
    bool pauseObj, endObj, popupPause;
  };
  IngamePaused paused;
  EXPECT_EQ(paused.GetActiveType(), A::DEACTIVATES);
  for (bool menuShown : {false, true}) {
    const Row rows[] = {
        {A::ACTIVATES, true, false, true},
        {A::DEACTIVATES, true, false, false},
        {A::LOBBYPOPUP, false, true, menuShown},  // the menu's own visibility is left as it is
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(static_cast<int>(row.type));
      // Preset for every row, since DEACTIVATES has just cleared the flag and LOBBYPOPUP must be
      // seen to keep a true one.
      paused.PopupPause = menuShown;
      paused.SetActive(row.type);
      EXPECT_EQ(paused.GetActiveType(), row.type);
      EXPECT_EQ(paused.PauseObj, row.pauseObj);
      EXPECT_EQ(paused.EndObj, row.endObj);
      EXPECT_EQ(paused.PopupPause, row.popupPause);
    }
  }
  paused.SetActive(static_cast<A>(7));  // stored, nothing else changes
  EXPECT_EQ(static_cast<int>(paused.GetActiveType()), 7);
  // Still true from the last LOBBYPOPUP row.
  EXPECT_TRUE(paused.EndObj);
}

}  // namespace
}  // namespace gn
