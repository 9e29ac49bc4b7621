// Choosing a profile picture on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the information popup from the top bar, its edit popup, the
// picture chooser's groups and one group's pictures, and puts one on, through touches at the on-screen centres of
// the named objects. A second road goes through a major group's member
// chooser to a member group's pictures in sections, puts one on, and finds
// the group chooser's mark on the major group's row when it opens again. Screenshots go to road_shots/<test name>/ in the
// build folder.
#include <gtest/gtest.h>

#include "app/ui/popup.h"
#include "engine/core/transform.h"
#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/player/profile.h"
#include "features/account/player/user_control.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class ProfilePictureRoad : public integration::LobbyRoad {
 protected:
  ProfilePictureRoad() : LobbyRoad("gn_profile_picture") {}

  template <class P>
  static P* Newest() {
    P* found = nullptr;
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<P*>(p); c && c->IsOpened()) found = c;
    return found;
  }
  static Profile* RowProfile(engine::GameObject* item) {
    engine::Transform* t = item ? item->transform()->Find("Profile/Profile") : nullptr;
    return t ? t->gameObject()->GetComponent<Profile>() : nullptr;
  }
  static Profile* PictureProfile(engine::GameObject* item) {
    return item ? item->GetComponentInChildren<Profile>() : nullptr;
  }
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

namespace gn {
namespace {

TEST_F(ProfilePictureRoad, AMajorGroupsMemberChooserPutsOnAPictureAndTheMarkMovesToTheMajorRow) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap TopView/Profile
wait Contents/Scroll 1200
frames 60
tap BtnEdit
wait Profile/BtnProfile 1200
frames 30
tap Profile/BtnProfile
frames 120
)")) << Where();
  ChangeGroupPopup* groups = Newest<ChangeGroupPopup>();
  ASSERT_NE(groups, nullptr);
  // The major group's row: its mark of a major group, and not the current row.
  int32_t major = -1;
  for (size_t i = 0; i < groups->Items().size(); ++i) {
    Profile* row = RowProfile(groups->Items()[i].get());
    ASSERT_NE(row, nullptr) << i;
    EXPECT_TRUE(row->face && row->face->gameObject()->activeInHierarchy()) << "the emblem of row " << i;
    if (row->tierMajor && row->tierMajor->gameObject()->activeSelf()) major = static_cast<int32_t>(i);
  }
  ASSERT_GE(major, 0) << "the content's major group has a row";
  EXPECT_NE(groups->SelectedIndex(), major) << "the current picture belongs elsewhere";
  ASSERT_TRUE(Then("shot 40_groups_with_marks.png")) << Where();

  // Its member chooser over the hidden group chooser; the first member's pictures.
  ASSERT_TRUE(Tap(*groups->Items()[static_cast<size_t>(major)])) << Where();
  ASSERT_TRUE(Until([&] {
    ChangeGroupPopup* members = Newest<ChangeGroupPopup>();
    return members && members != groups && members->IsStarted() && !members->Items().empty();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 41_member_chooser.png")) << Where();
  ChangeGroupPopup* members = Newest<ChangeGroupPopup>();
  EXPECT_GE(members->Items().size(), 2u) << "the major group's member groups with pictures";
  ASSERT_TRUE(Tap(*members->Items()[0])) << Where();
  ASSERT_TRUE(Until([] { return Newest<ChangeProfileNewPopup>() && Newest<ChangeProfileNewPopup>()->IsStarted(); }))
      << Where();
  ASSERT_TRUE(Then("frames 60\nshot 42_member_pictures.png")) << Where();
  ChangeProfileNewPopup* pictures = Newest<ChangeProfileNewPopup>();
  EXPECT_GE(pictures->Headers().size(), 1u) << "one section per artist";

  // An unlocked picture put on: the server's record and the major row's mark.
  engine::GameObject* open = nullptr;
  for (const auto& item : pictures->Items())
    if (Profile* face = PictureProfile(item.get()); face && !face->IsLocking()) open = item.get();
  ASSERT_NE(open, nullptr) << "the member group offers an unlocked picture";
  const int32_t before = UserControl::ProfileCode();
  ASSERT_TRUE(Tap(*open)) << Where();
  ASSERT_TRUE(Then("shot 43_picture_chosen.png\ntap BtnOk\nframes 120")) << Where();
  EXPECT_NE(UserControl::ProfileCode(), before);
  EXPECT_EQ(ServerInt("SELECT code FROM profile_worn WHERE object_id = ?", {UserControl::ObjectID()}),
            UserControl::ProfileCode());
  // The choosers close with the picture put on; opened again from the edit
  // popup, the group chooser marks the major group's row.
  ASSERT_TRUE(Until([] { return Newest<ChangeGroupPopup>() == nullptr && Newest<ChangeProfileNewPopup>() == nullptr; }))
      << Where();
  ASSERT_TRUE(Then("wait Profile/BtnProfile 1200\nframes 30\ntap Profile/BtnProfile\nframes 120")) << Where();
  groups = Newest<ChangeGroupPopup>();
  ASSERT_NE(groups, nullptr);
  ASSERT_TRUE(Then("shot 44_mark_on_the_major_row.png")) << Where();
  EXPECT_EQ(groups->SelectedIndex(), major) << "the mark moved to the major group's row";
  ASSERT_GT(groups->Items().size(), static_cast<size_t>(major));
  Profile* row = RowProfile(groups->Items()[static_cast<size_t>(major)].get());
  EXPECT_TRUE(row->tier && row->tier->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gn
