// The card catalogue: the rehearsal-theme cards of each group in table order,
// and both pictures of every card queued for the bulk download.

#include "features/card/card_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/card/theme_control.h"

namespace gn {
namespace {

TEST(CardControlTest, RehearsalCardsByGroupAndBothPicturesOfEveryCard) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  TableType<int16_t, ThemeData> themes("ThemeData", [](const ThemeData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":1,"rehearsalTheme":true},{"code":2}])", themes));
  TableType<int16_t, CardData> cards("CardData", [](const CardData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":12,"theme":1,"groupID":5},{"code":11,"theme":2,"groupID":5},{"code":10,"theme":1,"groupID":5},)"
      R"({"code":13,"theme":1,"groupID":6},{"code":14,"material":1,"cardImageSmall":"http://cdn.test/14s.png?2"}])",
      cards));
  ThemeControl::Open();
  CardControl::Open();
  CardControl::Open();  // reopening rebuilds the lists

  const std::map<int16_t, std::vector<int16_t>> expected = {{5, {12, 10}}, {6, {13}}};
  EXPECT_EQ(CardControl::RehearsalMAP(), expected);
  EXPECT_EQ(MediaDownload::DownloadPathCount(), 20u);  // two openings of five cards, two pictures each
  ASSERT_NE(CardControl::Find(14), nullptr);
  EXPECT_EQ(CardControl::Find(14)->SmallImagePath->UnsafeAccess_FilePath(),
            AssetControl::PATH_FOLDER_IMAGE() + "card/14_s.i.bytes");
  EXPECT_EQ(CardControl::Find(14)->SmallImagePath->UnsafeAccess_Version(), "2");

  MediaDownload::ClearDownloadPaths();
  WWWFile::DownloadPath::ClearShared();
  CardControl::Close();
  ThemeControl::Close();
  Storage<int16_t, CardData>::Close();
  Storage<int16_t, ThemeData>::Close();
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn
