// The artists' pictures and their group's name.

#include "features/select_music/catalogue/artist_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"

namespace gn {
namespace {

// Opens two artists, one complete and one without pictures or a known group, and checks the files
// registered for download. It then changes the language to tell apart the text fixed at opening
// from the text read at each call.
TEST(ArtistControlTest, RegistersItsFourPicturesAndKeepsTheGroupNameOfTheOpening) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  ASSERT_TRUE(LocaleControl::OpenFromTexts(
      "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n"
      ",7,,Stars,Estrellas,,,,\n,8,,Mia,Mía,,,,\n",
      "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
      "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
  // Chosen before the artists open, because their constructor copies the group name in the current
  // language.
  LocaleControl::SetLanguageCode(Language::enUS);
  TableType<int16_t, GroupData> groups("GroupData", [](const GroupData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":3,"localeName":7}])", groups));
  TableType<int16_t, ArtistData> artists("ArtistData", [](const ArtistData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":21,"group":3,"localeName":8,"nameImage":"http://cdn.test/n.png?1","profileImage":"http://cdn.test/p.png?1",)"
      R"("emptyImageSmall":"http://cdn.test/s.png?1","emptyImageLarge":"http://cdn.test/l.png?1"},{"code":22,"group":9}])",
      artists));
  // Empties the shared download list, so paths registered earlier cannot mix with those of this
  // opening.
  MediaDownload::ClearDownloadPaths();
  ArtistControl::Open();

  std::vector<std::string> files;
  // Keeps only paths whose URL has the test's host, which leaves out artist 22, whose record names
  // no pictures.
  for (const WWWFile::DownloadPath* path : MediaDownload::GetDownloadList())
    if (path->UnsafeAccess_Url().find("cdn.test") != std::string::npos) files.push_back(path->UnsafeAccess_FilePath().value_or(""));
  const std::string image = folder.File("data") + "/gn/image/";
  // The order is part of the check: name, profile, small and large placeholder. The file name
  // comes from the artist's code and not from the URL.
  EXPECT_EQ(files, (std::vector<std::string>{image + "artistName/21.i.bytes", image + "artistProfile/21.i.bytes",
                                             image + "artistEmpty/21_s.i.bytes", image + "artistEmpty/21_l.i.bytes"}));

  const ArtistControl::Data& artist = *ArtistControl::Find(21);
  LocaleControl::SetLanguageCode(Language::esES);
  EXPECT_EQ(artist.Name(), "Mía");
  // The group has a Spanish text too, "Estrellas", but the name taken at opening stays.
  EXPECT_EQ(artist.GroupName(), "Stars");
  // Group 9 is not in the group table, so there is no name at all, not an empty one.
  EXPECT_EQ(ArtistControl::Find(22)->GroupName(), std::nullopt);

  // The tables, paths and folders outlive the test, so each is closed or restored for the tests
  // that follow.
  MediaDownload::ClearDownloadPaths();
  WWWFile::DownloadPath::ClearShared();
  ArtistControl::Close();
  Storage<int16_t, ArtistData>::Close();
  Storage<int16_t, GroupData>::Close();
  LocaleControl::Close();
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn
