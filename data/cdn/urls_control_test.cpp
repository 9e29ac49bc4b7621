/*
 * Checks that codes become urls, that sizes add up without double counting, and that loads named
 * by a code fetch the right file from a test server. Four rows carry the cases: 1001 and 1002
 * share one url, 1003 is marked missing, and 1004 promises 4096 bytes. Storage is filled before
 * the URL table opens and closed after it, because Open reads the rows from it.
 */
#include "data/cdn/urls_control.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/cdn/cdn_test_support.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

using W = WWWFile;
using Table = Storage<int64_t, URLs>;

class URLsControlTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    // Only the music file is served for now; a test that needs another one adds it.
    Serve("t/music.bin", "0123456789", "5");
    Table::Open({Row(1001, Url("t/music.bin"), "5", 10, true), Row(1002, Url("t/music.bin"), "6", 99, true),
                 Row(1003, Url("t/gone.bin"), "1", 50, false), Row(1004, Url("t/short.bin"), "2", 4096, true)},
                [](const URLs& u) { return u.code64; }, "Asset");
    URLsControl::Open();
  }
  void TearDown() override {
    URLsControl::Close();
    Table::Close();
    CdnTest::TearDown();
  }
  static std::shared_ptr<URLs> Row(int64_t code, std::string url, std::string version, int64_t size, bool exists) {
    auto row = std::make_shared<URLs>();
    row->code64 = code;
    row->url = std::move(url);
    row->version = std::move(version);
    row->size = size;
    row->isExist = exists;
    return row;
  }
};

TEST_F(URLsControlTest, CodesResolveToUrls) {
  struct Case {
    std::optional<std::string> in;
    std::optional<std::string> out;
  };
  const std::vector<Case> cases = {
      {"1001", Url("t/music.bin")}, {" +1001 ", Url("t/music.bin")}, {"4242", ""},
      {"https://x/1001", "https://x/1001"}, {"10a", "10a"}, {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(URLsControl::FindUrl(c.in), c.out) << c.in.value_or("(none)");
  EXPECT_EQ(URLsControl::Find(1003)->Size(), 0);  // missing from the CDN
  // Once closed, a good code reads like an unknown one: no entry, and an empty url.
  URLsControl::Close();
  EXPECT_EQ(URLsControl::Find(1001), nullptr);
  EXPECT_EQ(URLsControl::FindUrl(std::string("1001")), "");
}

// Parsing needs no table, so this runs without the fixture.
TEST(URLsCode, ReadsOneSignedWholeNumber) {
  struct Case {
    const char* in;
    std::optional<int64_t> code;
  };
  // The smallest 64-bit value still reads, while 9223372036854775808 lies one above the largest
  // and is refused rather than wrapped.
  const Case cases[] = {
      {"42", 42},           {" +42\t", 42},      {"-7", -7},       {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"+-5", std::nullopt}, {"--5", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
      {"4 2", std::nullopt}, {"9223372036854775808", std::nullopt},   {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(URLsControl::ParseCode(c.in), c.code) << c.in;
}

TEST_F(URLsControlTest, FileSizesCountEachEntryOnce) {
  W::DownloadPath byCode(W::TYPE::Bytes, "1001");
  W::DownloadPath byUrl(W::TYPE::Bytes, Url("t/music.bin"));  // the first row of the url
  W::DownloadPath unknown(W::TYPE::Bytes, "777");
  W::DownloadPath gone(W::TYPE::Bytes, "1003");
  W::DownloadPath other(W::TYPE::Bytes, "1004");
  // Row 1001 adds 10 once, though it is named twice by code and once by url; 777 has no row, 1003
  // counts as zero and the null path is skipped.
  EXPECT_EQ(URLsControl::GetFileSize({&byCode, &byUrl, &unknown, &gone, &other, &byCode, nullptr}), 10 + 4096);
}

TEST_F(URLsControlTest, LoadsResolveTheirCodeAndCheckTheTableSize) {
  // The call passes no version; the 5 kept beside the file matches row 1001.
  auto r = URLsControl::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("data/music.bin"), std::nullopt,
                                                  W::LocationList{{"1001", false, false, 0}}, 0, W::ORDER::Solo,
                                                  nullptr);
  ASSERT_TRUE(RunUntilDone(r));
  EXPECT_TRUE(r->data()->IsSucceed);
  EXPECT_EQ(Read(Local("data/music.bin.ver")), "5");

  Serve("t/short.bin", std::string(4096, 'q'));
  // The server sends 100 of the 4096 bytes that row 1004 promises, so the load must fail and leave
  // no version file behind.
  server_->Content().Truncate("t/short.bin", 100, devserver::Cdn::Cut::ShortChunked);
  auto cut = URLsControl::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("data/short.bin"), std::nullopt,
                                                    W::LocationList{{"1004", false, false, 0}}, 0, W::ORDER::Solo,
                                                    nullptr);
  ASSERT_TRUE(RunUntilDone(cut));
  EXPECT_FALSE(cut->data()->IsSucceed);
  EXPECT_FALSE(Exists(Local("data/short.bin.ver")));

  // A code marked missing passes through unchanged, and so fails.
  std::optional<W::LocationList> locs = W::LocationList{{"1003", true, false, 0}};
  auto missing = URLsControl::LoadFrom_File_or_Location(W::TYPE::Bytes, Local("data/gone.bin"), "1", locs, 0,
                                                        W::ORDER::Solo, nullptr);
  ASSERT_TRUE(RunUntilDone(missing));
  EXPECT_FALSE(missing->data()->IsSucceed);

  // The plain location form rewrites the caller's first location.
  std::optional<W::LocationList> plain = W::LocationList{{"1001", true, true, 0}};
  auto direct = URLsControl::LoadFrom_Location(W::TYPE::Bytes, plain, 0, W::ORDER::Solo, nullptr);
  // The url is already replaced when the call returns, before the load is run to its end.
  EXPECT_EQ(plain->front().url, Url("t/music.bin"));
  ASSERT_TRUE(RunUntilDone(direct));
  EXPECT_EQ(BytesOf(direct), "0123456789");
}

}  // namespace
}  // namespace gn
