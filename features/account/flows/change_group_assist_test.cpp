#include "features/account/flows/change_group_assist.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/flows/profile_flow_test_support.h"
#include "features/account/player/profile.h"
#include "features/card/inventory_control.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/store/popup_store/profile_purchase_popup.h"

namespace gn {
namespace {

using Answers = std::vector<std::pair<bool, int32_t>>;
using GroupPtr = InventoryControl::GroupPtr;

Profile* RowView(engine::GameObject* item) {
  engine::Transform* t = item ? item->transform()->Find("Profile/Profile") : nullptr;
  return t ? t->gameObject()->GetComponent<Profile>() : nullptr;
}

// The rows from small tables: a group without pictures is left out, a major
// group is listed once under its first member, rows follow the groups' order
// and the type of the "new" mark follows the replacing rule.
TEST(ChangeGroupRows, OnlyGroupsWithPicturesOnceEachInOrderWithTheirTypes) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  ASSERT_TRUE((profiletest::OpenRows<ArtistData, int16_t>("ArtistData", R"([{"code":11,"group":1}])")));
  ArtistControl::Open();
  ASSERT_TRUE((profiletest::OpenRows<GroupData, int16_t>(
      "GroupData",
      R"([{"code":1,"orderIndex":4,"secondOrderIndex":4},{"code":2,"orderIndex":1,"secondOrderIndex":1},)"
      R"({"code":3,"orderIndex":2,"secondOrderIndex":2},{"code":4,"orderIndex":3,"secondOrderIndex":3,"integrateCode":1},)"
      R"({"code":5,"orderIndex":5,"secondOrderIndex":5,"integrateCode":1}])")));
  GroupControl::Open();
  // In table order: group 1 types 0 then 1; group 2 types 1 then 2; the
  // major group's members 5 (type 1) and 4 (type 0).
  ASSERT_TRUE((profiletest::OpenRows<ProfileData, int32_t>(
      "ProfileData",
      R"([{"code":10,"groupID":1,"profileType":0},{"code":11,"groupID":1,"profileType":1},)"
      R"({"code":20,"groupID":2,"profileType":1},{"code":21,"groupID":2,"profileType":2},)"
      R"({"code":40,"groupID":5,"profileType":1},{"code":41,"groupID":4,"profileType":0}])")));
  ProfileControl::Open();

  InventoryControl::CardMap none;
  auto deck = [&](int16_t code, GroupPtr member = nullptr) {
    return std::make_shared<InventoryControl::GroupItem>(code, none, std::move(member));
  };
  GroupPtr major = deck(4, deck(4));
  major->SubGroupList->push_back(deck(5));
  const ChangeGroupAssist::GroupList list = {deck(1), deck(2), deck(3), major};
  const ChangeGroupAssist::Rows rows = ChangeGroupAssist::BuildRows(list);
  std::vector<int16_t> codes;
  for (const GroupPtr& row : rows.rows) codes.push_back(row->GroupCode());
  EXPECT_EQ(codes, (std::vector<int16_t>{2, 4, 1}));
  EXPECT_EQ(rows.profileTypes, (std::map<int16_t, int16_t>{{1, 1}, {2, 2}, {4, 0}, {5, 1}}));
  EXPECT_EQ(ChangeGroupAssist::GetMajorGroupIndex(rows.rows, 5), 1);
  EXPECT_EQ(ChangeGroupAssist::GetMajorGroupIndex(rows.rows, 3), -1);

  ProfileControl::Close();
  GroupControl::Close();
  ArtistControl::Close();
  Storage<int32_t, ProfileData>::Close();
  Storage<int16_t, GroupData>::Close();
  Storage<int16_t, ArtistData>::Close();
  MediaDownload::ClearDownloadPaths();
  WWWFile::DownloadPath::ClearShared();
  engine::Folders::UseDefaultFolders();
}

class ChangeGroupTest : public profiletest::ProfileFlowTest {
 protected:
  void SetUp() override {
    ProfileFlowTest::SetUp();
    InventoryControl::Open();
  }
  void TearDown() override {
    InventoryControl::Close();
    ProfileFlowTest::TearDown();
  }
  ChangeGroupPopup* Open(bool cancellable) {
    ChangeGroupAssist::Open(cancellable, [this](bool ok, int32_t code) { answers_.emplace_back(ok, code); });
    return WaitFor<ChangeGroupPopup>();
  }
  static int32_t RowOf(const ChangeGroupPopup* chooser, int16_t group) {
    // The rows' order is the assist's: find the row by its emblem's group.
    (void)chooser;
    return ChangeGroupAssist::GetMajorGroupIndex(
        ChangeGroupAssist::BuildRows(InventoryControl::DisplayGroupList()).rows, group);
  }
  // Puts on the list's picture `index` through the equipment popup.
  void PutOn(int32_t index) {
    auto* list = WaitFor<ChangeProfileNewPopup>();
    ASSERT_NE(list, nullptr);
    list->OnClickProfile(list->ItemAt(index));
    Ok(WaitFor<ProfileEquipmentPopup>());
  }
  Answers answers_;
};

// From the tutorial: the profile is cleared first, nothing is marked, the
// chooser has no X and ignores the back key; a picture put on completes OK.
TEST_F(ChangeGroupTest, FromTheTutorialAPictureMustBeChosen) {
  UserControl::SetProfileCode(1001);
  ChangeGroupPopup* chooser = Open(false);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(UserControl::ProfileCode(), -1);
  EXPECT_EQ(chooser->SelectedIndex(), -1);
  EXPECT_FALSE(chooser->BtnXVisible());
  ASSERT_EQ(chooser->Items().size(), 5u) << "groups 1, 2, 3, the major group and 6";
  for (const auto& item : chooser->Items()) {
    Profile* view = RowView(item.get());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->tier->gameObject()->activeSelf());
  }
  EXPECT_TRUE(RowView(chooser->Items()[static_cast<size_t>(RowOf(chooser, 4))].get())->tierMajor->gameObject()->activeSelf());
  chooser->OnBack();
  engine_->RunFrames(2);
  EXPECT_TRUE(chooser->IsOpened());
  chooser->OnClickItem(chooser->Items()[static_cast<size_t>(RowOf(chooser, 1))].get());
  PutOn(0);
  ASSERT_TRUE(RunUntil([&] { return !answers_.empty(); }, 3000));
  EXPECT_EQ(answers_, (Answers{{true, 1001}}));
  EXPECT_EQ(ServerWorn(), 1001);
}

// Cancellable: the current picture's group is marked; leaving changes
// nothing and says so.
TEST_F(ChangeGroupTest, LeavingACancellableChooserChangesNothing) {
  UserControl::SetProfileCode(1001);
  ChangeGroupPopup* chooser = Open(true);
  const int32_t row = RowOf(chooser, 1);
  EXPECT_EQ(chooser->SelectedIndex(), row);
  EXPECT_TRUE(RowView(chooser->Items()[static_cast<size_t>(row)].get())->tier->gameObject()->activeSelf());
  EXPECT_TRUE(chooser->BtnXVisible());
  chooser->OnX();
  engine_->RunFrames(3);
  EXPECT_EQ(answers_, (Answers{{false, 1001}}));
  EXPECT_EQ(Calls("changeProfileImage"), 0);
}

// A major group opens its members over the hidden group chooser; a picture
// bought and put on there without leaving moves the group chooser's mark to
// the major row and shows the member chooser again.
TEST_F(ChangeGroupTest, AMemberGroupsPictureMovesTheMarkToTheMajorRow) {
  Balances(0, 0, 0, 2000);
  ChangeGroupPopup* chooser = Open(true);
  const int32_t majorRow = RowOf(chooser, 4);
  chooser->OnClickItem(chooser->Items()[static_cast<size_t>(majorRow)].get());
  ChangeGroupPopup* members = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (members = Top<ChangeGroupPopup>()) != chooser && members; }, 3000));
  engine_->RunFrames(2);
  ASSERT_EQ(members->Items().size(), 2u);
  const GroupPtr major = InventoryControl::GetMajorGroupItem(5);
  ASSERT_TRUE(major && major->IsSubGroup());
  EXPECT_EQ(members->TitleString(), major->ProfileGroupName());
  const int32_t five = ChangeGroupAssist::GetMajorGroupIndex(ChangeGroupAssist::BuildRows(*major->SubGroupList).rows, 5);
  ASSERT_GE(five, 0);
  members->OnClickItem(members->Items()[static_cast<size_t>(five)].get());
  auto* list = WaitFor<ChangeProfileNewPopup>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items().size(), 3u);
  list->OnClickProfile(list->ItemAt(1));  // the 2,000 rhythm-point picture
  Ok(WaitFor<ProfilePurchasePopup>());
  Ok(WaitFor<ProfilePurchaseCompletePopup>());
  Ok(WaitForNotice(T(40504005)));
  engine_->RunFrames(3);
  ASSERT_EQ(list->selectedIndex(), 1);
  Ok(list);
  ASSERT_TRUE(RunUntil([&] { return ServerWorn() == 1017 && members->IsOpened() && Top<ChangeGroupPopup>() == members; }, 3000));
  engine_->RunFrames(3);
  EXPECT_EQ(chooser->SelectedIndex(), majorRow);
  EXPECT_TRUE(answers_.empty());
  members->OnX();
  engine_->RunFrames(3);
  EXPECT_TRUE(chooser->IsOpened());
  chooser->OnX();
  engine_->RunFrames(3);
  EXPECT_EQ(answers_, (Answers{{true, 1017}}));
}

}  // namespace
}  // namespace gn
