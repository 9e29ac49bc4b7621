// The game downloads the tool's whole sample media set from the stand-in
// server into an empty data folder, each file into the folder the game reads
// it from (the videos registered by the extra resources of the sample data);
// a second run finds everything installed and fetches nothing.

#include <gtest/gtest.h>

#include "client/client.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/cdn_test_support.h"
#include "data/extra_resource_control.h"
#include "data/storage/storage.h"
#include "engine/video/video_player.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

using M = MediaDownload;
using P = AssetPathControl;
using W = WWWFile;

// The leading number of a file name ("101l.i.bytes" -> 101).
int32_t CodeOf(const std::string& name) { return std::atoi(name.c_str()); }

class SampleMediaDownloadTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    std::string error;
    ASSERT_TRUE(content::WriteSampleMedia(Content(""), content::DefaultSourceFolder(), &error)) << error;
    ASSERT_TRUE(content::ListSampleMedia(content::DefaultSourceFolder(), &files_, &error)) << error;
    // The stand-in web pages are opened as links, never downloaded.
    std::erase_if(files_, [](const content::MediaFile& file) { return file.path.ends_with(".html"); });
  }
  void TearDown() override {
    ExtraResourceControl::Close();
    if (Storage<int16_t, ExtraResourceData>::IsOpened()) Storage<int16_t, ExtraResourceData>::Close();
    M::Stop();
    M::ClearDownloadPaths();
    AssetControl::Close();
    W::DownloadPath::ClearShared();
    CdnTest::TearDown();
  }

  // The local file the game keeps a sample file in, as its controls name it.
  std::string LocalFileOf(const content::MediaFile& file) const {
    const std::string name = file.path.substr(file.path.rfind('/') + 1);
    const std::string stem = name.substr(0, name.find('.'));
    const int32_t code = CodeOf(stem);
    auto picture = [&](FolderBuilder& folder) {
      return *P::ToImagePath(Url(file.path), folder, stem).UnsafeAccess_FilePath();
    };
    if (file.path.starts_with("image/music/")) return picture(P::PATH_FOLDER_IMAGE_MUSIC());
    if (file.path.starts_with("image/album/")) return picture(P::PATH_FOLDER_IMAGE_ALBUM());
    if (file.path.starts_with("image/hidden/")) return picture(P::PATH_FOLDER_IMAGE_HIDDEN());
    if (file.path.starts_with("image/card/")) return picture(P::PATH_FOLDER_IMAGE_CARD());
    if (file.path.starts_with("image/artist/name")) return picture(P::PATH_FOLDER_IMAGE_ARTIST_NAME());
    if (file.path.starts_with("image/artist/empty")) return picture(P::PATH_FOLDER_IMAGE_ARTIST_EMPTY());
    if (file.path.starts_with("image/themeType/")) return picture(P::PATH_FOLDER_IMAGE_THEME_TYPE_GRADE());
    if (file.path.starts_with("image/extra/")) return picture(P::PATH_FOLDER_IMAGE_ICON());
    if (file.path.starts_with("image/selectcard/")) return picture(P::PATH_FOLDER_IMAGE_SELECT_CARD());
    // Help pictures are kept under their locale code and language digit; the
    // Korean list shares the English addresses and comes first, so the English
    // address is kept in the Korean file ("<code>0").
    if (file.path.starts_with("image/help")) {
      FolderBuilder& folder =
          file.path.starts_with("image/helpFull/") ? P::PATH_FOLDER_IMAGE_HELP_FULL() : P::PATH_FOLDER_IMAGE_HELP();
      const std::string helpCode = stem.substr(0, stem.find('_'));
      return folder.ToString() + helpCode + (stem.ends_with("_tw") ? "2" : "0") + ".i.bytes";
    }
    if (file.path.starts_with("image/artist/")) return picture(P::PATH_FOLDER_IMAGE_ARTIST_PROFILE());
    if (file.path.starts_with("image/emblem/")) return picture(P::PATH_FOLDER_IMAGE_EMBLEM());
    if (file.path.starts_with("image/profile/")) return picture(P::PATH_FOLDER_IMAGE_PROFILE());
    if (file.path.starts_with("image/store/dia")) return picture(P::PATH_FOLDER_IMAGE_STORE_DIAMOND());
    if (file.path.starts_with("image/store/")) return picture(P::PATH_FOLDER_IMAGE_STORE_CARD_PACK());
    if (file.path.starts_with("image/theme/")) return picture(P::PATH_FOLDER_IMAGE_THEME_NAME());
    // Event banners are kept as "<code><suffix>", collect pictures as "<code>".
    if (file.path.starts_with("image/eventMission/")) return picture(P::PATH_FOLDER_IMAGE_EVENT_MISSION());
    if (file.path.starts_with("image/collectEvent/item/")) return picture(P::PATH_FOLDER_IMAGE_COLLECT_EVENT_ITEM());
    if (file.path.starts_with("image/collectEvent/bg/")) return picture(P::PATH_FOLDER_IMAGE_COLLECT_EVENT_BG());
    if (file.path.starts_with("sound/preview/")) return AssetControl::MakeSoundPreviewFilePath(code);
    if (file.path.starts_with("sound/")) return AssetControl::MakeSoundFilePath(code);
    if (name.ends_with("_4.qsv")) return AssetControl::MakeQsvEasyFilePath(code);
    if (name.ends_with("_7.qsv")) return AssetControl::MakeQsvNormalFilePath(code);
    if (name.ends_with("_13.qsv")) return AssetControl::MakeQsvHardFilePath(code);
    for (const auto& data : ExtraResourceControl::List()) {
      if (data.VideoDownloadPath() && data.Url().starts_with(Url(file.path) + "?")) return data.VideoFile();
    }
    ADD_FAILURE() << "no local file for " << file.path;
    return {};
  }

  void RunDownload() {
    AssetControl::OpenWithoutStartUp(false);  // the media download alone
    M::SetIsResourceDownloadComplete(false);
    W::DownloadPath::ClearShared();
    OpenExtraResources();  // registers the videos
    for (const content::MediaFile& file : files_) {
      if (file.path.ends_with(".webm")) continue;
      const W::TYPE type = file.path.ends_with(".i.bytes") ? W::TYPE::Texture : W::TYPE::Bytes;
      M::AddDownloadPath(std::make_shared<W::DownloadPath>(type, Url(file.path) + "?" + file.version,
                                                           LocalFileOf(file), file.version, true));
    }
    M::StartResourceDownload();
    ASSERT_TRUE(RunUntil([] { return AssetControl::State() == AssetControl::STATE::Done; }));
  }
  // The extra-resource table of the sample data, its media names made full addresses.
  void OpenExtraResources() {
    using Table = Storage<int16_t, ExtraResourceData>;
    std::vector<std::shared_ptr<ExtraResourceData>> rows;
    for (ExtraResourceData row :
         Json::Read<std::vector<ExtraResourceData>>(Read(content::DefaultSourceFolder() + "/ExtraResourceData.json"))) {
      if (row.url.starts_with("cdn:")) row.url = Url(row.url.substr(4));
      rows.push_back(std::make_shared<ExtraResourceData>(row));
    }
    ExtraResourceControl::Close();
    if (Table::IsOpened()) Table::Close();
    Table::Open(rows, [](const ExtraResourceData& r) { return r.code; }, "Asset");
    ExtraResourceControl::Open();
  }
  int AllRequests() const {
    int total = 0;
    for (const content::MediaFile& file : files_) total += Requests(file.path);
    return total;
  }

  std::vector<content::MediaFile> files_;
};

TEST_F(SampleMediaDownloadTest, DownloadsTheWholeSetOnceIntoAnEmptyFolder) {
  ASSERT_GT(files_.size(), 100u);  // more than one batch
  ASSERT_FALSE(Exists(Local("")) && !std::filesystem::is_empty(Local("")));
  RunDownload();
  for (const content::MediaFile& file : files_) {
    const std::string local = LocalFileOf(file);
    EXPECT_EQ(Read(local), Read(Content(file.path))) << file.path;
    EXPECT_EQ(Read(local + ".ver"), file.version) << file.path;
  }
  EXPECT_EQ(AllRequests(), static_cast<int>(files_.size()));
  EXPECT_TRUE(M::IsResourceDownloadComplete());

  // The background movie plays from where the downloaded file landed.
  const ExtraResourceControl::Data* easy = ExtraResourceControl::Find(ExtraResourceCodes::VIDEO_EASY);
  ASSERT_NE(easy, nullptr);
  engine::FfmpegVideoPlayer player;
  ASSERT_TRUE(player.OpenFile(easy->VideoFile(), true));
  player.Update(0);
  EXPECT_EQ(player.Frame().width, 160);

  RunDownload();
  EXPECT_EQ(AllRequests(), static_cast<int>(files_.size()));
}

}  // namespace
}  // namespace gn
