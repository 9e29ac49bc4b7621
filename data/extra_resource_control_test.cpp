// Extra resources: the file and registration each code range gets, and the
// look-ups of entries with and without a file.

#include "data/extra_resource_control.h"

#include <gtest/gtest.h>

#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/storage/storage.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

using Path = WWWFile_DownloadPathExternalInterface;

// The controls, the download list and the folders are static state shared by the tests, so each
// test starts on a temporary folder with an empty list and puts the default folders back at the
// end.
class ExtraResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    AssetPathControl::Open();
    // Paths left from another test would upset the exact count and the indexes checked below.
    MediaDownload::ClearDownloadPaths();
  }
  void TearDown() override {
    ExtraResourceControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    AssetPathControl::Close();
    engine::Folders::UseDefaultFolders();
  }
  static void OpenTable(const std::string& json) {
    TableType<int16_t, ExtraResourceData> type("ExtraResourceData", [](const ExtraResourceData& v) { return v.code; });
    // A failed ASSERT in a helper leaves only the helper, so the test itself would run on.
    ASSERT_TRUE(AssetControl::OpenStorage(json, type));
  }
  engine::devtest::TempFolder folder_;
};

// The rows cover each branch: 2 and 7 are videos, 205 an icon, 1004 the auto-sync image, and 1 and
// 1101 match no range.
TEST_F(ExtraResourceTest, FilesAndRegistrationsByCode) {
  OpenTable(R"([
    {"code":2,"url":"https://cdn.test/easy.webm?v3"},
    {"code":7,"url":"https://cdn.test/seven.webm?v1"},
    {"code":1,"url":"https://cdn.test/main.webm"},
    {"code":205,"url":"https://cdn.test/icon205.png?v9"},
    {"code":1004,"url":"https://cdn.test/sync.png?v2"},
    {"code":1101,"url":"https://support.test/"}
  ])");
  // The table is already open here, but the control answers none until its own Open.
  EXPECT_EQ(ExtraResourceControl::Find(2), nullptr);  // closed
  ExtraResourceControl::Open();
  ASSERT_TRUE(ExtraResourceControl::IsOpened());
  // Registered: the two videos and the icon, in table order.
  const auto list = MediaDownload::GetDownloadList();
  // Six rows give three registrations: 1004 has a file yet is not registered. This must be an
  // ASSERT, as the indexes below rely on the size.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(Path::FilePath(list[0]), AssetControl::MakeVideoFilePath(2));
  EXPECT_EQ(Path::Version(list[0]), "v3");
  EXPECT_EQ(Path::Type(list[1]), WWWFile::TYPE::Video);
  EXPECT_EQ(Path::FilePath(list[2]), AssetPathControl::PATH_FOLDER_IMAGE_ICON().ToString() + "205.i.bytes");

  const auto* seven = ExtraResourceControl::Find(7);
  ASSERT_NE(seven, nullptr);
  // Code 7 is in the video range, but its entry in the video paths is empty; the optional is set
  // all the same.
  EXPECT_TRUE(seven->IsValid());  // an empty file path still counts
  EXPECT_EQ(seven->filePath, "");
  EXPECT_EQ(seven->VideoVer(), "v1");
  EXPECT_EQ(seven->VideoDownloadPath(), seven->VideoDownloadPath());  // made once

  const auto* easy = ExtraResourceControl::Find(ExtraResourceCodes::VIDEO_EASY);
  EXPECT_EQ(easy->filePath, AssetPathControl::VIDEO_PATHS(2));

  const auto* icon = ExtraResourceControl::Find(205);
  EXPECT_TRUE(icon->IsIcon());
  // Compares addresses, so a second path with equal contents would fail.
  EXPECT_EQ(ExtraResourceControl::FindPath(205).get(), list[2]);  // the registered path itself

  // This path was not made at opening; the first FindPath builds it from the url and the folder
  // path.
  auto sync = ExtraResourceControl::FindPath(ExtraResourceCodes::AUTO_SYNC);
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(Path::FilePath(sync.get()), AssetPathControl::PATH_FOLDER_AUTO_SYNC());
  EXPECT_EQ(Path::Version(sync.get()), "v2");
  EXPECT_EQ(Path::Type(sync.get()), WWWFile::TYPE::Texture);

  // Web pages and the built-in main video: found, but no file.
  for (int16_t code : {int16_t{1101}, int16_t{1}}) {
    // Shows that the null path below comes from the entry having no file, not from a missing code.
    ASSERT_NE(ExtraResourceControl::Find(code), nullptr) << code;
    EXPECT_FALSE(ExtraResourceControl::Find(code)->IsValid()) << code;
    EXPECT_EQ(ExtraResourceControl::FindPath(code), nullptr) << code;
  }
  EXPECT_EQ(ExtraResourceControl::Find(1101)->Url(), "https://support.test/");
  // 3 is a video code without a row: entries come from the table, not from the enum.
  EXPECT_EQ(ExtraResourceControl::Find(3), nullptr);

  ExtraResourceControl::Close();
  EXPECT_FALSE(ExtraResourceControl::IsOpened());
  // The row of 205 is still in the table; the closed control is what gives none.
  EXPECT_EQ(ExtraResourceControl::FindPath(205), nullptr);
  EXPECT_TRUE(ExtraResourceControl::List().empty());
}

TEST_F(ExtraResourceTest, AClosedTableGivesAnEmptyControl) {
  // TearDown does not close the table's storage, so a table opened by an earlier test is closed
  // here.
  Storage<int16_t, ExtraResourceData>::Close();
  ExtraResourceControl::Open();
  EXPECT_TRUE(ExtraResourceControl::IsOpened());
  EXPECT_TRUE(ExtraResourceControl::List().empty());
  // Registration happens as entries are built, so no rows means nothing to download.
  EXPECT_FALSE(MediaDownload::HasDownloadPathList());
}

}  // namespace
}  // namespace gn
