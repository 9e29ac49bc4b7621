/*
 * Drives the static media download from registration to its end state, against files that the CDN
 * fixture serves. The first three tests call the planning helpers directly; the others register
 * paths, start the download, step frames with RunUntil and judge by the loader's state, the files
 * on disk and the request counts. The download and the loader keep static state, so the fixture
 * resets both around each test.
 */
#include "data/asset/media_download.h"

#include <gtest/gtest.h>

#include "client/client.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/cdn/cdn_test_support.h"

namespace gn {
namespace {

using M = MediaDownload;
using STATE = AssetControl::STATE;

// With 250 paths the batches end at 100/250 = 0.4, 200/250 = 0.8 and, for the short last one, 1.0.
// A count of 0 has no batch, so the result is empty.
TEST(MediaDownloadPlan, BatchesEndTheirRangesEvenly) {
  struct Row {
    int32_t count;
    std::vector<float> ends;
  };
  const Row rows[] = {{250, {0.4f, 0.8f, 1.0f}}, {100, {1.0f}}, {1, {1.0f}}, {0, {}}, {200, {0.5f, 1.0f}}};
  for (const Row& row : rows) {
    const std::vector<float> ends = M::BatchRangeEnds(row.count);
    ASSERT_EQ(ends.size(), row.ends.size()) << row.count;
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_FLOAT_EQ(ends[i], row.ends[i]) << row.count;
  }
}

// The limit is 0.1 * 1048576 = 104857.6 bytes, so the neighbouring whole sizes 104857 and 104858
// fall on either side of it.
TEST(MediaDownloadPlan, MoreThanATenthOfAMebibyteAsks) {
  EXPECT_FALSE(M::NeedsConfirm(0));
  EXPECT_FALSE(M::NeedsConfirm(104857));
  EXPECT_TRUE(M::NeedsConfirm(104858));
}

TEST(MediaDownloadPlan, SizeTextFillsOnlyTheLiteralPlace) {
  EXPECT_EQ(M::FormatDownloadSize("Download {0} MB?", 200000 / 1048576.0), "Download 0.2 MB?");
  // Both literal places are filled, while %s, {1} and {0:F3} stay as they are. 1.25 lies halfway
  // between two one-decimal values and is expected as 1.2.
  EXPECT_EQ(M::FormatDownloadSize("{0}/{0} %s {1} {0:F3}", 1.25), "1.2/1.2 %s {1} {0:F3}");
  EXPECT_EQ(M::FormatDownloadSize("", 3), "");
}

class MediaDownloadTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    // The loader opens without its start-up: these tests drive the media
    // download alone, whatever a start-up of an earlier test left behind.
    AssetControl::OpenWithoutStartUp(false);
    M::SetIsResourceDownloadComplete(false);
    // Two different versions let a test tell the outcome: the installed one reads 9 after a
    // completed download and stays 3 after a failed or closed one.
    AssetControl::SetInstalledAssetVersion(3);
    Client::SetAssetVersion(9);
  }
  void TearDown() override {
    // The hooks capture locals of the test body by reference, and those are gone by now. The run
    // is stopped first, then the hooks are dropped.
    M::Stop();
    M::ClearDownloadPaths();
    M::SetHooks({});
    AssetControl::SetDownloadedSize(0);
    AssetControl::Close();
    WWWFile::DownloadPath::ClearShared();
    CdnTest::TearDown();
  }
  // The address carries the version after the question mark, and the name doubles as the local
  // one: Register("b", "2") ends as image/card/b.i.bytes with 2 in its .ver file.
  void Register(const std::string& name, const std::string& version) {
    M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(
        AssetPathControl::ToImagePath(Url(name) + "?" + version, AssetPathControl::PATH_FOLDER_IMAGE_CARD(), name)));
  }
};

TEST_F(MediaDownloadTest, DownloadsEveryMissingFileOnceAndMarksTheVersion) {
  Serve("a", "AAAA", "1");
  Serve("b", "BB", "2");
  Register("a", "1");
  // The duplicate stays in the list, which therefore counts 3, but the file is requested only
  // once.
  Register("a", "1");
  Register("b", "2");
  EXPECT_EQ(M::GetDownloadList().size(), 3u);
  M::StartResourceDownload();
  ASSERT_TRUE(RunUntil([] { return AssetControl::State() == STATE::Done; }));
  EXPECT_EQ(Read(Local("image/card/a.i.bytes")), "AAAA");
  EXPECT_EQ(Read(Local("image/card/b.i.bytes.ver")), "2");
  EXPECT_EQ(Requests("a"), 1);
  EXPECT_TRUE(M::IsResourceDownloadComplete());
  EXPECT_EQ(AssetControl::InstalledAssetVersion(), 9);
  EXPECT_FALSE(M::HasDownloadPathList());
}

// Registered addresses may carry stray white space, Unicode spaces included:
// every white-space character goes before the address is checked and fetched.
TEST_F(MediaDownloadTest, WhiteSpaceOfEveryKindLeavesTheAddress) {
  Serve("a", "AAAA", "1");
  Serve("b", "BB", "1");
  const std::string url = Url("a") + "?1";
  // Breaks the address up after its 7th and 12th characters and at its end, so trimming the ends
  // alone would not pass.
  const std::string spaced = url.substr(0, 7) + "\u00A0" + url.substr(7, 5) + "\u3000\t" + url.substr(12) + "\n ";
  M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(spaced, AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "a")));
  M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
      "\u3000" + Url("b") + "?1\u00A0", AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "b")));
  M::StartResourceDownload();
  ASSERT_TRUE(RunUntil([] { return AssetControl::State() == STATE::Done; }));
  EXPECT_EQ(Read(Local("image/card/a.i.bytes")), "AAAA");
  EXPECT_EQ(Read(Local("image/card/b.i.bytes")), "BB");
}

TEST_F(MediaDownloadTest, PathsThatCannotBeKeptAreNeitherSizedNorFetched) {
  // Without a version (or without a local file) nothing would be stored, so
  // every start would fetch the same bytes again and ask for their size.
  Serve("a", "AAAA", "1");
  Serve("plain", "PP");
  Serve("net", "NN", "1");
  Register("a", "1");
  M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(Url("plain"), AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "plain")));
  M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(Url("net") + "?1", AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "")));
  // An unknown code's placeholder fails when shown, not the whole download.
  M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath("9999", AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "unknown")));
  // Four paths are registered and one is left: the others lack a version, lack a local name or
  // hold a code instead of an address.
  ASSERT_EQ(M::GetDownloadList().size(), 1u);
  M::StartResourceDownload();
  ASSERT_TRUE(RunUntil([] { return AssetControl::State() == STATE::Done; }));
  EXPECT_EQ(Read(Local("image/card/a.i.bytes")), "AAAA");
  EXPECT_EQ(Requests("plain") + Requests("net"), 0);
  EXPECT_FALSE(Exists(Local("image/card/plain.i.bytes")));
}

TEST_F(MediaDownloadTest, AtMostTwentyPathsAreExaminedAFrame) {
  // Paths that are only counted (nothing is fetched) show the walk in the
  // progress: the first path, then twenty more each frame.
  for (int i = 0; i < 45; ++i) {
    M::AddDownloadPath(std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
        Url("p" + std::to_string(i)), AssetPathControl::PATH_FOLDER_IMAGE_CARD(), "p" + std::to_string(i))));
  }
  M::StartResourceDownload();
  // The first path is examined inside the start call, so progress is 1/45 before a frame has run.
  // After two frames it is 41/45; the third has only 4 paths left and reaches 1.
  for (const int examined : {1, 21, 41}) {
    EXPECT_NEAR(AssetControl::Progress(), examined / 45.0f, 1e-5f) << examined;
    RunUntil([] { return false; }, 1);
  }
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 1.0f);
}

TEST_F(MediaDownloadTest, AFailedBatchEndsTheDownloadWithoutMarkingIt) {
  Serve("a", "AAAA", "1");
  // Index 0 is the missing file and the 119 others share one good file, so it is the first of two
  // batches that fails.
  for (int i = 0; i < 120; ++i) Register(i == 0 ? std::string("missing") : "a", "1");
  M::StartResourceDownload();  // no signal given: a failure still ends the download
  ASSERT_TRUE(RunUntil([] { return AssetControl::State() == STATE::Except; }));
  for (int i = 0; i < 60; ++i) RunUntil([] { return false; }, 1);
  EXPECT_FALSE(M::IsRunning());
  EXPECT_EQ(AssetControl::State(), STATE::Except);
  EXPECT_FALSE(M::IsResourceDownloadComplete());
  EXPECT_EQ(AssetControl::InstalledAssetVersion(), 3);
}

TEST_F(MediaDownloadTest, BatchesOfAHundredStopAtTheFirstFailedOne) {
  // 250 paths: batches 0-99, 100-199 and 200-249; file 149 is missing.
  for (int i = 0; i < 250; ++i) {
    const std::string name = "f" + std::to_string(i);
    if (i != 149) Serve(name, name, "1");
    Register(name, "1");
  }
  M::StartResourceDownload();
  ASSERT_TRUE(RunUntil([] { return AssetControl::State() == STATE::Except; }));
  RunUntil([] { return false; }, 100);
  EXPECT_FALSE(M::IsRunning());
  // The second batch starts after the first has ended, so files 0-99 are on disk although the run
  // failed. How many of 100-199 arrived before 149 failed is not fixed, so they are left
  // unchecked.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(Exists(Local("image/card/f" + std::to_string(i) + ".i.bytes"))) << i;
  int later = 0;
  for (int i = 200; i < 250; ++i) later += Requests("f" + std::to_string(i));
  EXPECT_EQ(later, 0);  // the third batch never starts
  EXPECT_EQ(AssetControl::InstalledAssetVersion(), 3);
}

TEST_F(MediaDownloadTest, ARefusalKeepsPollingAndNoNetworkBlocks) {
  Serve("a", "AAAA", "1");
  Register("a", "1");
  // 200000 bytes are about 0.19 MiB, above the limit, so the run has to ask before it fetches.
  AssetControl::SetDownloadedSize(200000);
  std::function<void(bool)> pending;
  int popups = 0;
  bool connected = false;
  std::function<void()> closePopup;
  M::SetHooks({[&](const std::string&, std::function<void(bool)> answer) { pending = std::move(answer); },
               [&] { return connected; },
               [&](std::function<void()> closed) {
                 ++popups;
                 closePopup = std::move(closed);
               }});
  M::StartResourceDownload();
  ASSERT_TRUE(pending);
  pending(false);
  EXPECT_EQ(AssetControl::State(), STATE::RejectDownload);
  RunUntil([] { return false; }, 300);
  EXPECT_TRUE(M::IsRunning());
  // The device is offline all this time, yet no network popup has appeared: the connection matters
  // only after consent.
  EXPECT_EQ(popups, 0);

  M::OnDownloadConfirm();
  pending(true);
  ASSERT_TRUE(RunUntil([&] { return popups == 1; }, 200));
  RunUntil([] { return false; }, 50);
  EXPECT_EQ(popups, 1);  // blocked behind the popup
  EXPECT_FALSE(Exists(Local("image/card/a.i.bytes")));
  // The connection returns before the popup closes; closing it while still offline would bring up
  // another one.
  connected = true;
  closePopup();
  ASSERT_TRUE(RunUntil([] { return AssetControl::State() == STATE::Done; }));
  EXPECT_EQ(Read(Local("image/card/a.i.bytes")), "AAAA");
}

TEST_F(MediaDownloadTest, OnlyMoreThanATenthOfAMebibyteIsAsked) {
  Serve("a", "AAAA", "1");
  struct Row {
    double bytes;
    bool asked;
  };
  for (const Row row : {Row{0, false}, Row{104857, false}, Row{104858, true}}) {
    Register("a", "1");
    AssetControl::SetDownloadedSize(row.bytes);
    int asked = 0;
    // The confirm hook counts but never answers, so a run that had to ask stays unconfirmed, while
    // a small one is confirmed without it.
    M::SetHooks({[&](const std::string&, std::function<void(bool)>) { ++asked; }, [] { return true; }, {}});
    M::StartResourceDownload();
    EXPECT_EQ(asked, row.asked ? 1 : 0) << row.bytes;
    EXPECT_EQ(M::IsConfirmedDownload(), !row.asked) << row.bytes;
    // The hook refers to asked, which lives for one pass of the loop, so the run must end within
    // the pass.
    M::Stop();
    M::ClearDownloadPaths();
  }
}

TEST_F(MediaDownloadTest, ClosingTheLoaderEndsARunningDownload) {
  Serve("a", "AAAA", "1");
  // Fifty paths are more than the 20 examined per frame, so the run is still going when the start
  // call returns.
  for (int i = 0; i < 50; ++i) Register("a", "1");
  M::StartResourceDownload();
  EXPECT_TRUE(M::IsRunning());
  AssetControl::Close();
  RunUntil([] { return false; }, 100);
  EXPECT_FALSE(M::IsRunning());
  EXPECT_FALSE(M::HasDownloadPathList());
  EXPECT_FALSE(M::IsResourceDownloadComplete());
  EXPECT_EQ(AssetControl::InstalledAssetVersion(), 3);
}

TEST_F(MediaDownloadTest, ANetworkPopupThatAnswersAtOnceStillWaitsAFrame) {
  Serve("a", "AAAA", "1");
  Register("a", "1");
  AssetControl::SetDownloadedSize(1000);
  bool connected = false;
  int popups = 0;
  // Without a frame between two checks this hook would loop forever inside the start call, because
  // connected turns true only further down.
  M::SetHooks({{}, [&] { return connected; },
               [&](std::function<void()> closed) {
                 ++popups;
                 closed();
               }});
  M::StartResourceDownload();
  EXPECT_EQ(popups, 1);
  RunUntil([] { return false; }, 10);
  // One popup from the start call plus one for each of the 10 frames.
  EXPECT_EQ(popups, 11);  // one popup a frame while offline
  connected = true;
  ASSERT_TRUE(RunUntil([] { return AssetControl::State() == STATE::Done; }));
}

}  // namespace
}  // namespace gn
