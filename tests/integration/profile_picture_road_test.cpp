// Choosing a profile picture on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player opens the information popup from the top bar, its edit popup, the
// picture chooser's groups and one group's pictures, and puts one on, through touches at the on-screen centres of
// the named objects. A second road goes through a major group's member
// chooser to a member group's pictures in sections, puts one on, and finds
// the group chooser's mark on the major group's row when it opens again; a
// third buys the member group's picture on sale and puts it on.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <limits>

#include "app/ui/popup.h"
#include "engine/core/transform.h"
#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/player/profile.h"
#include "features/account/player/user_control.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class ProfilePictureRoad : public integration::LobbyRoad {
 protected:
  ProfilePictureRoad() : LobbyRoad("gn_profile_picture") {}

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

namespace gn {
namespace {

TEST_F(ProfilePictureRoad, AnOnSalePictureIsBoughtAndPutOn) {
  // Enough of either currency for the sample picture on sale (500).
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  ServerExec("INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT object_id, 'freeDiamond', 1000 FROM player");
  ServerExec("INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT object_id, 'freeRhythmPoint', 1000 FROM player");
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  const int64_t me = UserControl::ObjectID();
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
  int32_t major = -1;
  for (size_t i = 0; i < groups->Items().size(); ++i)
    if (Profile* row = RowProfile(groups->Items()[i].get()); row && row->tierMajor && row->tierMajor->gameObject()->activeSelf())
      major = static_cast<int32_t>(i);
  ASSERT_GE(major, 0);
  ASSERT_TRUE(Tap(*groups->Items()[static_cast<size_t>(major)])) << Where();
  ASSERT_TRUE(Until([&] {
    ChangeGroupPopup* members = Newest<ChangeGroupPopup>();
    return members && members != groups && members->IsStarted() && !members->Items().empty();
  })) << Where();
  ASSERT_TRUE(Tap(*Newest<ChangeGroupPopup>()->Items()[0])) << Where();
  ASSERT_TRUE(Until([] { return Newest<ChangeProfileNewPopup>() && Newest<ChangeProfileNewPopup>()->IsStarted(); }))
      << Where();
  ASSERT_TRUE(Then("frames 60")) << Where();
  // The locked picture of the member group, on sale now.
  ChangeProfileNewPopup* pictures = Newest<ChangeProfileNewPopup>();
  size_t locked = pictures->Items().size();
  for (size_t i = 0; i < pictures->Items().size(); ++i)
    if (Profile* face = PictureProfile(pictures->Items()[i].get()); face && face->IsLocking()) locked = i;
  ASSERT_LT(locked, pictures->Items().size());
  const int64_t diamondsBefore = UserControl::PaidDiamond() + UserControl::FreeDiamond();
  ASSERT_GE(diamondsBefore, 500);
  ASSERT_TRUE(Tap(*pictures->Items()[locked])) << Where();
  // The purchase's popups, each answered OK, until the pictures are back
  // with the bought one open.
  int shots = 0;
  Popup* last = nullptr;
  int settled = 0;
  auto bought = [&] {
    ChangeProfileNewPopup* again = Newest<ChangeProfileNewPopup>();
    if (!again || Popup::Focused() != again || !again->IsStarted() || again->Items().size() <= locked) return false;
    Profile* face = PictureProfile(again->Items()[locked].get());
    return face && !face->IsLocking();
  };
  ASSERT_TRUE(Until([&] {
    if (bought()) return true;
    Popup* top = Popup::Focused();
    if (!top || !top->IsStarted() || dynamic_cast<ChangeProfileNewPopup*>(top)) return false;
    if (top != last) {
      last = top;
      settled = 0;
    }
    if (++settled == 30 && shots < 4)
      engine::Host::Script()->Parse("shot 5" + std::to_string(shots++) + "_purchase.png", nullptr);
    if (settled % 60 == 40) top->OnClick(top->BtnOK().gameObject.get());
    return false;
  })) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM profile_owned WHERE object_id = ? AND code = 1015", {me}), 1);
  // The picture's 500 diamonds taken on both sides.
  EXPECT_EQ(UserControl::PaidDiamond() + UserControl::FreeDiamond(), diamondsBefore - 500);
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE owner = ? AND kind IN ('diamond', 'freeDiamond')", {me}),
            diamondsBefore - 500);
  // The bought picture put on.
  ASSERT_TRUE(Then("frames 30\nshot 56_bought_open.png")) << Where();
  ASSERT_TRUE(Tap(*Newest<ChangeProfileNewPopup>()->Items()[locked])) << Where();
  ASSERT_TRUE(Then("shot 57_bought_chosen.png")) << Where();
  // Its change button, then OK on what follows, until the choosers close.
  last = nullptr;
  ASSERT_TRUE(Until([&] {
    if (Newest<ChangeGroupPopup>() == nullptr && Newest<ChangeProfileNewPopup>() == nullptr) return true;
    Popup* top = Popup::Focused();
    if (!top || !top->IsStarted()) return false;
    if (top != last) {
      last = top;
      settled = 0;
    }
    if (++settled % 60 == 40) top->OnClick(top->BtnOK().gameObject.get());
    return false;
  })) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM profile_owned WHERE object_id = ? AND code = 1015", {me}), 1);
  EXPECT_EQ(ServerInt("SELECT code FROM profile_worn WHERE object_id = ?", {me}), 1015);
  EXPECT_EQ(UserControl::ProfileCode(), 1015);
  EXPECT_EQ(ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {me}).value_or(0),
            UserControl::FreeDiamond());
  EXPECT_EQ(ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeRhythmPoint'", {me}).value_or(0),
            UserControl::FreeRhythmPoint());
  // Back in the lobby, the top bar shows the lowered diamonds.
  for (int i = 0; i < 6 && Popup::Focused() != nullptr; ++i) ASSERT_TRUE(Then("back\nframes 40")) << Where();
  ASSERT_EQ(Popup::Focused(), nullptr);
  TopView* bar = TopViewControl::Instance() ? TopViewControl::Instance()->View() : nullptr;
  ASSERT_TRUE(bar && bar->diamond);
  EXPECT_EQ(bar->diamond->text(), TopView::CappedText(diamondsBefore - 500, std::numeric_limits<int64_t>::max()));
  ASSERT_TRUE(Then("frames 30\nshot 58_lobby_after_purchase.png")) << Where();
}

}  // namespace
}  // namespace gn
