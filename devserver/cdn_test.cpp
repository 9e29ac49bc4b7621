/*
 * Checks file serving, path refusal, shortened answers and the asset list. The fixture starts a
 * real server over a fresh temporary folder, and its tests mix HTTP requests with direct calls on
 * the server's Cdn. The media folder test builds a Cdn of its own without a server, as it only
 * needs path resolution.
 */
#include "devserver/cdn.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "devserver/dev_server.h"

namespace gn::devserver {
namespace {

namespace fs = std::filesystem;

class CdnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "gn-cdn-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/content/image");
    Put("content/image/a.i.bytes", "0123456789");
    Put("content/image/a.i.bytes.ver", "12");
    // Placed beside the content folder, not in it: the refusal tests need a file that exists, so
    // that a none result comes from the path rules and not from a missing file.
    Put("secret.txt", "outside");
    DevServerConfig config;
    config.passwordIterations = 1000;  // fast tests
    config.key = "0123456789abcdef0123456789ABCDEF";  // test key only
    config.contentFolder = root_ + "/content";
    server_ = std::make_unique<DevServer>(config);
    server_->Start();
  }
  void TearDown() override {
    // The server stops before its folder is deleted.
    server_.reset();
    fs::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next request. The parent folder must already exist.
  void Put(const std::string& name, const std::string& text) { std::ofstream(root_ + "/" + name, std::ios::binary) << text; }
  httplib::Result Get(const std::string& path) {
    httplib::Client client("127.0.0.1", server_->port());
    return client.Get(path);
  }

  std::string root_;
  std::unique_ptr<DevServer> server_;
};

TEST_F(CdnTest, ServesFilesAndTheirSideFiles) {
  auto file = Get("/cdn/image/a.i.bytes");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  EXPECT_EQ(file->body, "0123456789");
  auto ver = Get("/cdn/image/a.i.bytes.ver");
  ASSERT_TRUE(ver);
  EXPECT_EQ(ver->body, "12");
  EXPECT_EQ(server_->Content().RequestCount("image/a.i.bytes"), 1);
}

TEST_F(CdnTest, RefusesPathsOutsideTheContentFolder) {
  const Cdn& cdn = server_->Content();
  // Besides the malformed paths, "image" is a directory and "missing.bin" does not exist; both
  // have a valid form and fail only at the regular file check.
  for (const std::string bad : {"../secret.txt", "image/../../secret.txt", "/etc/passwd", "image//a.i.bytes",
                                "./image/a.i.bytes", "image\\a.i.bytes", "image", "missing.bin", ""})
    EXPECT_FALSE(cdn.Resolve(bad).has_value()) << bad;
  EXPECT_TRUE(cdn.Resolve("image/a.i.bytes").has_value());

  // The name itself is plain, so only the check made after links are resolved can refuse it.
  fs::create_symlink(root_ + "/secret.txt", root_ + "/content/link.txt");
  EXPECT_FALSE(cdn.Resolve("link.txt").has_value());

  // The encoded slash carries the ".." through to the server's handler, which sees it decoded.
  auto encoded = Get("/cdn/..%2Fsecret.txt");
  ASSERT_TRUE(encoded);
  EXPECT_EQ(encoded->status, 404);
}

TEST_F(CdnTest, TruncatedAnswersStopShort) {
  server_->Content().Truncate("image/a.i.bytes", 4, Cdn::Cut::CloseEarly);
  auto cut = Get("/cdn/image/a.i.bytes");
  // Depending on how the client reports the dropped connection, there is either no result or a
  // partial body; both count as cut.
  EXPECT_TRUE(!cut || cut->body.size() < 10);

  server_->Content().Truncate("image/a.i.bytes", 4, Cdn::Cut::ShortChunked);
  auto chunked = Get("/cdn/image/a.i.bytes");
  ASSERT_TRUE(chunked);
  // Here the answer must succeed: a clean end after 4 of the 10 bytes, which a client can notice
  // only by other means than the transport.
  EXPECT_EQ(chunked->body, "0123");
}

TEST_F(CdnTest, ReadsTheAssetList) {
  // No list exists yet. It is written while the server runs, and the next call must find it
  // without a restart.
  EXPECT_FALSE(server_->Content().AssetListJson().has_value());
  Put("content/assets.json", R"({"version":3,"context":{}})");
  EXPECT_EQ(server_->Content().AssetListJson(), R"({"version":3,"context":{}})");
  auto served = Get("/cdn/assets.json");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, R"({"version":3,"context":{}})");
}

TEST(CdnMediaFolder, ServesTheContentFoldersOwnFileFirstThenTheSharedOneButNeverItsAssetList) {
  std::string pattern = (fs::temp_directory_path() / "gn-cdn-media-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string root = pattern;
  fs::create_directories(root + "/content/image");
  fs::create_directories(root + "/media/image");
  auto put = [&](const std::string& name, const std::string& text) {
    std::ofstream(root + "/" + name, std::ios::binary) << text;
  };
  put("content/image/a.i.bytes", "own");
  put("media/image/a.i.bytes", "shared");
  put("media/image/b.i.bytes", "shared b");
  // The content folder has no list, so a fallback to this one would show up in the two asset list
  // checks below.
  put("media/assets.json", R"({"version":9,"context":{}})");
  put("secret.txt", "outside");
  fs::create_symlink(root + "/secret.txt", root + "/media/link.txt");
  const Cdn cdn(root + "/content", root + "/media");
  // Resolve answers canonical paths, and the temporary folder may itself lie behind a link, so the
  // expected path is made canonical as well.
  EXPECT_EQ(cdn.Resolve("image/a.i.bytes"), fs::weakly_canonical(root + "/content/image/a.i.bytes").string());
  EXPECT_EQ(cdn.Resolve("image/b.i.bytes"), fs::weakly_canonical(root + "/media/image/b.i.bytes").string());
  EXPECT_FALSE(cdn.Resolve("assets.json").has_value());
  EXPECT_FALSE(cdn.AssetListJson().has_value());
  EXPECT_FALSE(cdn.Resolve("link.txt").has_value());
  // The target exists inside the content folder, yet the ".." alone is enough to refuse it.
  EXPECT_FALSE(cdn.Resolve("../content/image/a.i.bytes").has_value());
  fs::remove_all(root);
}

}  // namespace
}  // namespace gn::devserver
