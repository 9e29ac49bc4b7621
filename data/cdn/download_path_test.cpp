/*
 * Exercises download paths from construction to status, installed URI and text form, and ends with
 * the file names a load agrees to write to. Paths are built straight from url, file, version and
 * the shared flag, then compared with files put in place by the fixture's helpers. The registry of
 * shared paths and the built-in version outlive a path, so TearDown resets both before the next
 * test.
 */
#include "data/cdn/download_path.h"

#include <gtest/gtest.h>

#include <set>

#include "data/cdn/cdn_test_support.h"

namespace gn {
namespace {

using W = WWWFile;
using Path = W::DownloadPath;
using STATUS = Path::STATUS;

class DownloadPathTest : public cdntest::CdnTest {
 protected:
  void TearDown() override {
    Path::ClearShared();
    W::Location::SetBuiltInVersion(0);
    CdnTest::TearDown();
  }
};

TEST_F(DownloadPathTest, SharedPathsOfOneUrlUseTheFirstFile) {
  Path first(W::TYPE::Texture, "https://cdn/a.png", Local("image/a.i.bytes"), "4", true);
  Path second(W::TYPE::Texture, "https://cdn/a.png", Local("image/other.i.bytes"), "4", true);
  // With no file to share, the shared flag is dropped and no link is made, even though the url is
  // already registered.
  Path plain(W::TYPE::Texture, "https://cdn/a.png", std::nullopt, "4", true);
  EXPECT_FALSE(first.UnsafeAccess_IsLinked());
  EXPECT_TRUE(second.UnsafeAccess_IsLinked());
  EXPECT_EQ(second.UnsafeAccess_FilePath(), Local("image/a.i.bytes"));
  EXPECT_FALSE(plain.UnsafeAccess_Shared());
  EXPECT_FALSE(plain.UnsafeAccess_IsLinked());

  EXPECT_EQ(second.CheckStatus("https://cdn/a.png", nullptr, nullptr), STATUS::NotInstalled);
  EXPECT_EQ(first.CheckStatus("https://cdn/a.png", nullptr, nullptr), STATUS::NotInstalled);
  Keep("image/a.i.bytes", "png", "4");
  EXPECT_EQ(second.CheckStatus("https://cdn/a.png", nullptr, nullptr), STATUS::Linked);
  EXPECT_EQ(first.CheckStatus("https://cdn/a.png", nullptr, nullptr), STATUS::AlreadyExists);
  EXPECT_TRUE(W::DownloadPathExists(&first));
  // The bytes are still there, but the kept version 3 differs from the wanted 4, so the file does
  // not count as present.
  Keep("image/a.i.bytes", "png", "3");
  EXPECT_FALSE(W::DownloadPathExists(&first));
}

TEST_F(DownloadPathTest, StatusChecksUrlsAndDuplicates) {
  struct Case {
    std::string url;
    std::string file;
    STATUS expected;
  };
  Path probe(W::TYPE::Bytes, "https://cdn/x", Local("X.bin"), "1", false);
  std::set<std::string> seen;
  auto onlyHttps = [](const std::string& url) { return url.rfind("https://", 0) == 0; };
  // The url handed to CheckStatus is the one judged: the path's own https url does not save the
  // ftp one.
  EXPECT_EQ(probe.CheckStatus("ftp://cdn/x", onlyHttps, &seen), STATUS::InvalidUrl);
  // The rows share one set and so depend on their order: the first enters the pair of url and file
  // that the next two repeat.
  const std::vector<Case> cases = {
      {"https://cdn/x", "/Data/A.bin", STATUS::NotInstalled},
      {"https://cdn/x", "/data/a.bin", STATUS::Duplicated},    // the path's letter case does not count
      {"https://cdn/x", "\\data\\a.bin", STATUS::Duplicated},  // nor its separators
      {"https://CDN/x", "/data/a.bin", STATUS::NotInstalled},  // the url's does
  };
  for (const Case& c : cases) {
    Path path(W::TYPE::Bytes, c.url, c.file, "1", false);
    EXPECT_EQ(path.CheckStatus(c.url, onlyHttps, &seen), c.expected) << c.url << " " << c.file;
  }
}

TEST_F(DownloadPathTest, BuiltInPathsAreInstalledFromThePackage) {
  // At built-in version 5 the version text b=3 makes a path built-in, while 9 leaves the same url
  // and file as a download.
  W::Location::SetBuiltInVersion(5);
  Path builtIn(W::TYPE::Bytes, "https://cdn/s.a.bytes", Local("sound/s.a.bytes"), "b=3", false);
  Path net(W::TYPE::Bytes, "https://cdn/s.a.bytes", Local("sound/s.a.bytes"), "9", false);
  EXPECT_TRUE(builtIn.UnsafeAccess_IsBuiltIn());
  EXPECT_EQ(Path::GetFileInstalledUri(&builtIn, true), builtIn.UnsafeAccess_Locations().front().url);
  EXPECT_NE(builtIn.UnsafeAccess_Locations().front().url.find(engine::Folders::BuiltInPath()), std::string::npos);
  EXPECT_EQ(Path::GetFileInstalledUri(&net, true), "file://" + Local("sound/s.a.bytes"));
  EXPECT_EQ(Path::GetFileInstalledUri(nullptr, true), std::nullopt);

  net.UnsafeAccess_SetUrl("https://cdn/t.a.bytes", std::nullopt);
  EXPECT_EQ(net.UnsafeAccess_Locations().front().url, "https://cdn/t.a.bytes");
  EXPECT_TRUE(net.UnsafeAccess_Locations().front().noSave);
  EXPECT_EQ(net.ToString(), "{url:\"https://cdn/t.a.bytes\", filePath:\"" + Local("sound/s.a.bytes") +
                                "\", version:\"\", isLinked:False, isBuiltIn:False}");
}

TEST_F(DownloadPathTest, UnsafeFileNamesMakeANetworkOnlyLoad) {
  struct Case {
    std::string path;
    bool safe;
  };
  // A .. segment fails, and so does a last name that is empty or holds a space; a relative path
  // passes, since being absolute is not required.
  for (const Case& c : {Case{"/data/gn/image/a_b-1.i.bytes", true}, Case{"/data/gn/image/../../etc/x", false},
                        Case{"/data/gn/image/a b.png", false}, Case{"/data/gn/image/", false},
                        Case{"/data/gn/image/..", false}, Case{"relative/ok.bin", true}})
    EXPECT_EQ(W::IsSafeFilePath(c.path), c.safe) << c.path;

  // A name with a space loads from the server all the same, but nothing is written under it.
  Serve("n.bin", "body");
  auto r = W::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("image/a b.bin"), "1",
                                        W::LocationList{W::Location::CreateNet(Url("n.bin"), false)}, 0,
                                        W::ORDER::Solo, nullptr);
  ASSERT_TRUE(RunUntilDone(r));
  EXPECT_TRUE(r->data()->IsSucceed);
  EXPECT_FALSE(Exists(Local("image/a b.bin")));
}

}  // namespace
}  // namespace gn
