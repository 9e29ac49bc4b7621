// Choosing a profile picture on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the information popup from the top bar, its edit popup, the
// picture chooser's groups and one group's pictures, and puts one on, through touches at the on-screen centres of
// the named objects. Screenshots go to road_shots/<test name>/ in the
// build folder.
#include <gtest/gtest.h>

#include "features/account/player/user_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class ProfilePictureRoad : public integration::LobbyRoad {
 protected:
  ProfilePictureRoad() : LobbyRoad("gn_profile_picture") {}
};

TEST_F(ProfilePictureRoad, TheEditPopupsChooserPutsOnAPictureOfAGroup) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  const int32_t before = UserControl::ProfileCode();
  ASSERT_TRUE(Then(R"(
tap TopView/Profile
wait Contents/Scroll 1200
frames 60
tap BtnEdit
wait Profile/BtnProfile 1200
frames 30
shot 30_edit.png
tap Profile/BtnProfile
frames 120
shot 31_groups.png
tap Contents/Items/0
wait Content/Items/0 1200
frames 60
shot 32_pictures.png
tap Content/Items/1
frames 30
shot 33_picture_chosen.png
tap BtnOk
frames 120
shot 34_put_on.png
)")) << Where();
  // The picture put on is another than before, and the server's record too.
  EXPECT_NE(UserControl::ProfileCode(), before);
  EXPECT_EQ(ServerInt("SELECT code FROM profile_worn WHERE object_id = ?", {UserControl::ObjectID()}),
            UserControl::ProfileCode());
}

}  // namespace
}  // namespace gn
