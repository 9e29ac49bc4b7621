// Every screen a player opens from the lobby, as the player sees it: a
// returning guest's lobby, then every scene the lobby leads to (the music
// selection, the card book, the inventory, the help) and every popup of the
// popup facade a player can open from there (the mission, store, mail,
// notice, attendance, event, league reward and information popups, the
// store's buy confirmation, the quit question), each with a
// screenshot whose screen check (engine/ui/screen_check.h) must find nothing
// that the script does not accept with a reason (every_screen.txt).
// Screenshots and their findings go to road_shots/<test name>/ in the build
// folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/shell/scene_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class EveryScreenRoad : public integration::LobbyRoad {
 protected:
  EveryScreenRoad() : LobbyRoad("gn_every_screen") { frameBudget_ = kFrameLimit * 4; }

  static std::string Script(const std::string& name) {
    std::ifstream in(std::string(GN_ROAD_SCRIPTS_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(EveryScreenRoad, EveryScreenAndPopupOfTheLobbyPassesTheScreenCheck) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(Script("every_screen.txt"))) << Where();
  EXPECT_GE(Shots(), 18u);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
}

}  // namespace
}  // namespace gn
