// A group's member slots, position summary, display window and first code.

#include "features/select_music/catalogue/group_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/asset/asset_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

TEST(GroupControlTest, FillsTheMemberSlotsAndTheDistinctPositions) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  EXPECT_EQ(GroupControl::GetFirstGroupCode(), 0) << "0 while closed";
  TableType<int16_t, ArtistData> artists("ArtistData", [](const ArtistData& v) { return v.code; });
  // Group 3 has three slots: artists in slots 2 and 0 (VOCAL, VOCAL), slot 1
  // a DANCE member, one artist out of range; artist 40 is another group's.
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":31,"group":3,"orderIndex":2,"position":0},{"code":32,"group":3,"orderIndex":0,"position":0},)"
      R"({"code":33,"group":3,"orderIndex":1,"position":1},{"code":34,"group":3,"orderIndex":5},{"code":40,"group":4,"orderIndex":0,"position":2}])",
      artists));
  // The artists open first because the group entries copy their codes and positions while being
  // built.
  ArtistControl::Open();
  TableType<int16_t, GroupData> groups("GroupData", [](const GroupData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":3,"equipableSlot":3,"displayStartAt":1000000,"displayEndAt":2000000},{"code":4,"equipableSlot":0}])",
      groups));
  GroupControl::Open();

  const GroupControl::Data& group = *GroupControl::Find(3);
  // Indexes 0, 1 and 2 belong to artists 32, 33 and 31; artist 34 with index 5 finds no slot among
  // three.
  EXPECT_EQ(group.ArtistList(), (std::vector<int16_t>{32, 33, 31}));
  // Artist 31 brings VOCAL, 32 repeats it and 33 adds DANCE. Artist 34 has no position, and the
  // one of artist 40 belongs to group 4.
  EXPECT_EQ(group.Summary(), (std::vector<PositionType>{PositionType::VOCAL, PositionType::DANCE}));
  EXPECT_EQ(group.SummaryCount(), 2);
  // The start moves from 1000 s to 1005 s and the end from 2000 s to 1995 s.
  EXPECT_EQ(group.DisplayTerm().StartAt(), TimeExtension::MsToDateTime(1000000 + 5000));
  EXPECT_EQ(group.DisplayTerm().EndAt(), TimeExtension::MsToDateTime(2000000 - 5000));
  // Artist 40 names group 4, but an equipableSlot of 0 leaves no slot to hold it.
  EXPECT_FALSE(GroupControl::Find(4)->HasMembers());
  EXPECT_EQ(GroupControl::GetFirstGroupCode(), 3);

  GroupControl::Close();
  EXPECT_EQ(GroupControl::GetFirstGroupCode(), 0);
  ArtistControl::Close();
  // The download queue and the shared paths outlive the catalogues, so they are emptied here to
  // keep them out of the next test.
  MediaDownload::ClearDownloadPaths();
  WWWFile::DownloadPath::ClearShared();
  Storage<int16_t, GroupData>::Close();
  Storage<int16_t, ArtistData>::Close();
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn
