// The events on the player's road, headless on the manual clock against the
// stand-in server run as its own process: a returning player opens the
// lobby's event list, a mission event's popup on its all tab and on one
// group's tab, and goes back to the lobby, all through the host's scripted
// touches (tests/integration/scripts/events.txt).
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "tests/integration/scripted_road.h"

namespace gn {
namespace {

class EventRoad : public integration::ScriptedRoad {
 protected:
  EventRoad() : ScriptedRoad("gn_events") {}
};

TEST_F(EventRoad, TheLobbysEventButtonListsTheEventsAndAMissionEventShowsItsMissionsByGroup) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());

  Start("events.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
}

}  // namespace
}  // namespace gn
