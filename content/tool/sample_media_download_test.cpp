// The game downloads the tool's sample media from the stand-in server into an
// empty data folder; a second run finds everything installed.

#include <gtest/gtest.h>

#include "client/client.h"
#include "content/tool/media_writer.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/cdn/cdn_test_support.h"

namespace gn {
namespace {

using M = MediaDownload;
using P = AssetPathControl;

class SampleMediaDownloadTest : public cdntest::CdnTest {
 protected:
  void TearDown() override {
    M::Stop();
    M::ClearDownloadPaths();
    AssetControl::Close();
    WWWFile::DownloadPath::ClearShared();
    CdnTest::TearDown();
  }
  void RegisterAll() {
    WWWFile::DownloadPath::ClearShared();
    for (const char* code : {"1", "2", "3"}) {
      const std::string c = code;
      auto add = [&](WWWFile::DownloadPath path) { M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(path)); };
      add(P::ToImagePath(Url("media/image/music/" + c + ".i.bytes?1"), P::PATH_FOLDER_IMAGE_MUSIC(), c));
      add(P::ToImagePath(Url("media/image/card/" + c + ".i.bytes?1"), P::PATH_FOLDER_IMAGE_CARD(), c));
      add(P::ToImagePath(Url("media/image/news/" + c + ".i.bytes?1"), P::PATH_FOLDER_IMAGE_NEWS(), c));
      add(P::ToImagePath(Url("media/image/emblem/" + c + ".i.bytes?1"), P::PATH_FOLDER_IMAGE_EMBLEM(), c));
      add(P::ToSoundPath(Url("media/sound/" + c + ".a.bytes?1"), P::PATH_FOLDER_DATA(), c));
      add(P::ToQsvPath(Url("media/qsv/" + c + "_4.qsv?1"), P::PATH_FOLDER_DATA(), c, "_4"));
    }
  }
  void RunDownload() {
    AssetControl::Open(false);
    M::SetIsResourceDownloadComplete(false);
    RegisterAll();
    M::StartResourceDownload();
    ASSERT_TRUE(RunUntil([] { return AssetControl::State() == AssetControl::STATE::Done; }));
  }
  int AllRequests() {
    int total = 0;
    for (const char* code : {"1", "2", "3"}) {
      const std::string c = code;
      for (const std::string& name : {"media/image/music/" + c + ".i.bytes", "media/image/card/" + c + ".i.bytes",
                                      "media/sound/" + c + ".a.bytes", "media/qsv/" + c + "_4.qsv"}) {
        total += Requests(name);
      }
    }
    return total;
  }
};

TEST_F(SampleMediaDownloadTest, DownloadsTheSampleSetOnceIntoAnEmptyFolder) {
  std::string error;
  ASSERT_TRUE(content::WriteSampleMedia(Content(""), "1", &error)) << error;
  ASSERT_FALSE(Exists(Local("image")));
  RunDownload();
  EXPECT_EQ(Read(Local("image/card/2.i.bytes")), Read(Content("media/image/card/2.i.bytes")));
  EXPECT_EQ(Read(Local("data/3_4.qsv")), Read(Content("media/qsv/3_4.qsv")));
  EXPECT_EQ(Read(Local("data/1.a.bytes.ver")), "1");
  const int first = AllRequests();
  EXPECT_EQ(first, 12);
  EXPECT_TRUE(M::IsResourceDownloadComplete());

  RunDownload();
  EXPECT_EQ(AllRequests(), first);
}

}  // namespace
}  // namespace gn
