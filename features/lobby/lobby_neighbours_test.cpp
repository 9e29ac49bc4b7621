// The game's own sources of the lobby's event button, over the event
// registry: the latest event's end is its item end when it has one, else its
// end; none without a running event.

#include "features/lobby/lobby_neighbours.h"

#include <gtest/gtest.h>

#include "features/mission/event/event_test_support.h"

namespace gn::eventtest {
namespace {

using LobbyEventSourceTest = EventTest;

TEST_F(LobbyEventSourceTest, TheLatestEventsEndIsItsItemEndWhenItHasOneElseItsEnd) {
  const int64_t start = WallMs(2026, 12, 1, 0);
  const int64_t end = WallMs(2026, 12, 26, 12), itemEnd = WallMs(2026, 12, 26, 14);
  SetNow(WallMs(2026, 12, 26, 9));
  const LobbyNeighbours n = LobbyNeighbours::Game();
  struct Case {
    const char* name;
    std::string rows;
    int64_t endMs;
  };
  const Case cases[] = {{"an item end", "[" + Row(1, 2, 5, start, end, itemEnd) + "]", itemEnd},
                        {"no item end", "[" + Row(1, 2, 5, start, end) + "]", end},
                        {"no running event", "[" + Row(1, 2, 5, start, WallMs(2026, 12, 26, 8)) + "]", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenRegistry(c.rows);
    EXPECT_EQ(n.latestEventEndMs(), c.endMs);
  }
}

}  // namespace
}  // namespace gn::eventtest
