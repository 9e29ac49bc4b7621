/*
 * Runs the operations against a test server and a local folder and checks result code, text and
 * files together. The pattern is the same throughout: serve or keep the starting files, start an
 * operation with a callback made by Into, run frames until the answer is marked as called, then
 * look at it. The signal is null everywhere, so cancellation plays no part here.
 */
#include "data/asset/custom_asset.h"

#include <gtest/gtest.h>

#include "data/cdn/cdn_test_support.h"

namespace gn {
namespace {

using C = CustomAssetControl;

class CustomAssetTest : public cdntest::CdnTest {
 protected:
  // What a callback brought, for any of the four result enums. `called` is needed because the
  // default `result` has the value 0, which is a real code (Ok or Saved).
  template <class R>
  struct Answer {
    bool called = false;
    R result{};
    C::Text text;
  };
  template <class R>
  static auto Into(std::shared_ptr<Answer<R>> answer) {
    // Holds the answer by shared pointer, so a callback that comes late still writes to a living
    // object.
    return [answer](R r, const C::Text& t) {
      answer->called = true;
      answer->result = r;
      answer->text = t;
    };
  }
};

TEST_F(CustomAssetTest, DownloadGivesTheBodyOrTheFilledError) {
  Serve("r/rank.txt", "1,2,3");
  auto ok = std::make_shared<Answer<C::DOWNLOAD_RESULT>>();
  auto missing = std::make_shared<Answer<C::DOWNLOAD_RESULT>>();
  C::Download(nullptr, Url("r/rank.txt"), Into(ok));
  C::Download(nullptr, Url("r/none.txt"), Into(missing));
  // Download only queues its task, so nothing has been reported before the first frame.
  EXPECT_FALSE(ok->called);
  ASSERT_TRUE(RunUntil([&] { return ok->called && missing->called; }));
  EXPECT_EQ(ok->result, C::DOWNLOAD_RESULT::Ok);
  EXPECT_EQ(ok->text, "1,2,3");
  EXPECT_EQ(missing->result, C::DOWNLOAD_RESULT::Except);
  ASSERT_TRUE(missing->text);
  // rfind with position 0 matches at the start only, which makes this a prefix test; the error
  // wording after it is left open.
  EXPECT_EQ(missing->text->rfind("URL:" + Url("r/none.txt") + ", ERROR:", 0), 0u) << *missing->text;
}

TEST_F(CustomAssetTest, WriteGoesThroughTheBackupAndMakesTheFolder) {
  const std::string path = Local("custom/new/a.txt");
  // With a stale backup and an old file both present, the write has to pass through both of its
  // removal steps. The second write, into "other/deep", takes the folder-creating step instead.
  Keep("custom/new/a.txt.bak", "left over");
  Keep("custom/new/a.txt", "old");
  auto answer = std::make_shared<Answer<C::WRITE_RESULT>>();
  C::Write(nullptr, path, "new text", Into(answer));
  ASSERT_TRUE(RunUntil([&] { return answer->called; }));
  EXPECT_EQ(answer->result, C::WRITE_RESULT::Ok);
  // Success carries no text; a text from Write is always an error message.
  EXPECT_FALSE(answer->text);
  EXPECT_EQ(Read(path), "new text");
  EXPECT_FALSE(Exists(path + ".bak"));

  auto fresh = std::make_shared<Answer<C::WRITE_RESULT>>();
  C::Write(nullptr, Local("other/deep/b.txt"), "b", Into(fresh));
  ASSERT_TRUE(RunUntil([&] { return fresh->called; }));
  EXPECT_EQ(Read(Local("other/deep/b.txt")), "b");

  std::string text;
  EXPECT_FALSE(C::TryReadFile(Local("nothing.txt"), text));
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(C::TryReadFile(path, text));
  EXPECT_EQ(text, "new text");
}

TEST_F(CustomAssetTest, CheckVersionComparesTheTextsExactly) {
  Serve("v.txt", "7");
  struct Row {
    std::optional<std::string> localVersion;
    bool dataExists;
    C::CHECK_VERSION_RESULT want;
  };
  // One row for each way to the result: all equal, data file missing, a trailing newline in the
  // version, and no version file. Only the first may be Saved, so the comparison does not trim.
  const Row rows[] = {{"7", true, C::CHECK_VERSION_RESULT::Saved},
                      {"7", false, C::CHECK_VERSION_RESULT::New},
                      {"7\n", true, C::CHECK_VERSION_RESULT::New},
                      {std::nullopt, true, C::CHECK_VERSION_RESULT::New}};
  int n = 0;
  for (const Row& row : rows) {
    // A folder of its own for each row keeps the files of one from satisfying the next.
    const std::string dir = "check" + std::to_string(n++) + "/";
    if (row.localVersion) Keep(dir + "d.ver", *row.localVersion);
    if (row.dataExists) Keep(dir + "d.txt", "data");
    auto answer = std::make_shared<Answer<C::CHECK_VERSION_RESULT>>();
    C::CheckVersion(nullptr, Url("v.txt"), Local(dir + "d.ver"), Local(dir + "d.txt"), Into(answer));
    ASSERT_TRUE(RunUntil([&] { return answer->called; }));
    EXPECT_EQ(answer->result, row.want) << dir;
    // The server's version is reported for Saved and New alike.
    EXPECT_EQ(answer->text, "7");
  }
  auto broken = std::make_shared<Answer<C::CHECK_VERSION_RESULT>>();
  C::CheckVersion(nullptr, Url("gone.txt"), Local("x.ver"), Local("x.txt"), Into(broken));
  ASSERT_TRUE(RunUntil([&] { return broken->called; }));
  EXPECT_EQ(broken->result, C::CHECK_VERSION_RESULT::Except);
}

TEST_F(CustomAssetTest, UpdateWritesDataThenVersion) {
  Serve("v.txt", "8");
  Serve("d.txt", "payload");
  auto answer = std::make_shared<Answer<C::UPDATE_RESULT>>();
  // Without a given version the update has to fetch "v.txt" itself, which is the single request
  // counted further down.
  C::Update(nullptr, Url("v.txt"), Local("u/d.ver"), Url("d.txt"), Local("u/d.txt"), std::nullopt, Into(answer));
  ASSERT_TRUE(RunUntil([&] { return answer->called; }));
  EXPECT_EQ(answer->result, C::UPDATE_RESULT::Ok);
  EXPECT_EQ(answer->text, "payload");
  EXPECT_EQ(Read(Local("u/d.ver")), "8");
  EXPECT_EQ(Read(Local("u/d.txt")), "payload");

  auto given = std::make_shared<Answer<C::UPDATE_RESULT>>();
  C::Update(nullptr, Url("v.txt"), Local("g/d.ver"), Url("d.txt"), Local("g/d.txt"), "given", Into(given));
  ASSERT_TRUE(RunUntil([&] { return given->called; }));
  EXPECT_EQ(Read(Local("g/d.ver")), "given");
  // Still 1 after two updates: the given version replaced the download.
  EXPECT_EQ(Requests("v.txt"), 1);

  auto failed = std::make_shared<Answer<C::UPDATE_RESULT>>();
  C::Update(nullptr, Url("v.txt"), Local("f/d.ver"), Url("none.txt"), Local("f/d.txt"), std::nullopt, Into(failed));
  ASSERT_TRUE(RunUntil([&] { return failed->called; }));
  EXPECT_EQ(failed->result, C::UPDATE_RESULT::Except);
  // The data download failed before anything was written, so no version file claims data that
  // never arrived.
  EXPECT_FALSE(Exists(Local("f/d.ver")));
}

}  // namespace
}  // namespace gn
