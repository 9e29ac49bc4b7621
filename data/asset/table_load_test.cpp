// The table loading over listed tables: local copies, downloads, failures of
// one table among many, broken files and the diamond store's channel cache.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/asset/asset_test_support.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "engine/log/logger.h"

namespace gn {
namespace {
using assettest::LoaderTest;
namespace fs = std::filesystem;

// The rows carry groupData on the wire, and the tests read it back as the member group, so a row
// that opens with the wrong group points at the binding rather than at the key.
constexpr const char* kMusic = R"([{"code":101,"groupData":1},{"code":102,"groupData":2}])";
// Code 70000 lies above 32767, the largest int16_t, so a lookup by it succeeds only if the table
// is keyed with 32 bits.
constexpr const char* kLocale = R"([{"code":70000,"koKR":"가","enUS":"あ"}])";
// Code 9000000000 lies above 4294967295, so a key cut to 32 bits anywhere on the way would lose
// this row.
constexpr const char* kCollect = R"([{"code":9000000000,"titleLocale":5}])";
// Rows 1 and 4 have targetDevice 2, row 2 has 1 and row 3 has none. The ANDROID tests therefore
// expect codes 1 and 4, the IOS test expects only 2, and row 3 appears in neither.
constexpr const char* kDiamonds =
    R"([{"code":1,"targetDevice":2,"sku":"a"},{"code":2,"targetDevice":1,"sku":"i"},)"
    R"({"code":3,"sku":"none"},{"code":4,"targetDevice":2,"sku":"b"}])";

class TableLoadTest : public LoaderTest {
 protected:
  // The number beside each file name is its listed version. Calling this again with the same
  // numbers keeps local copies current, which the second start below relies on.
  void ServeStandardTables() {
    Serve("music.bin", std::string(kMusic));
    Serve("locale.bin", std::string(kLocale));
    Serve("collect.bin", std::string(kCollect));
    List({{"MusicData", {"music.bin", 3}}, {"LocaleData", {"locale.bin", 4}}, {"CollectEventData", {"collect.bin", 5}}});
  }
};

TEST_F(TableLoadTest, ListedTablesOpenUnderTheirKeyWidthAndLaterLoadFromTheirLocalCopies) {
  ServeStandardTables();
  LoadTables();
  EXPECT_EQ(AssetControl::State(), AssetControl::STATE::OpenStorage);
  EXPECT_TRUE(AssetControl::IsDownloading());
  ASSERT_EQ((Storage<int16_t, MusicData>::Count()), 2);
  EXPECT_EQ((Storage<int16_t, MusicData>::Find(102)->group), 2);
  EXPECT_EQ((Storage<int32_t, LocaleData>::Find(70000)->enUS), "あ");
  EXPECT_EQ((Storage<int64_t, CollectEventData>::Find(9000000000)->titleLocale), 5);
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 0.9f);
  // The side file holds the listed version as plain text, and it sits beside the local copy, whose
  // name (msd.bin) differs from the served name (music.bin).
  EXPECT_EQ(engine::devtest::ReadFile(Local("msd.bin.ver")), "3");
  EXPECT_EQ(Requests("music.bin") + Requests("locale.bin") + Requests("collect.bin"), 3);

  // A second start with the same versions takes the local copies only.
  AssetControl::OpenWithoutStartUp(false);
  // Reopening closes the tables, so the two rows counted at the end can only come from the second
  // load.
  EXPECT_FALSE((Storage<int16_t, MusicData>::IsOpened()));
  ServeStandardTables();
  LoadTables();
  // The request counts run on across both starts, so a sum still at 3 means that the second one
  // asked the server for nothing.
  EXPECT_EQ(Requests("music.bin") + Requests("locale.bin") + Requests("collect.bin"), 3);
  EXPECT_FALSE(AssetControl::IsDownloading());
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 2);
}

// The list's order, not the names' order, decides the loading order; the URL
// table goes first so that a numeric address resolves wherever it is listed.
TEST_F(TableLoadTest, TablesLoadInTheListsOrderWithTheUrlTableFirst) {
  ServeStandardTables();
  // Row 77 holds the full address of the locale file. It can be looked up only once the URL table
  // is open.
  Serve("url.bin", std::string(R"([{"code":77,"url":")" + Base() + R"(locale.bin","version":"4","isExist":true}])"));
  // URLs is listed last on purpose: the request order below shows it moved to the front while the
  // other three keep their listed order.
  List({{"MusicData", {"music.bin", 3}},
        {"CollectEventData", {"collect.bin", 5}},
        {"LocaleData", {"locale.bin", 4}},
        {"URLs", {"url.bin", 1}}});
  // With a number in place of the file name, LocaleData can load only through row 77 of the URL
  // table.
  AssetControl::Bundle()->context["LocaleData"].file = "77";
  LoadTables();
  EXPECT_EQ(server_->Content().RequestOrder(),
            (std::vector<std::string>{"url.bin", "music.bin", "collect.bin", "locale.bin"}));
  EXPECT_EQ((Storage<int32_t, LocaleData>::Count()), 1);
  EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);
}

TEST_F(TableLoadTest, EachStageRunsInAFrameOfItsOwn) {
  Serve("music.bin", std::string(kMusic));
  List({{"MusicData", {"music.bin", 3}}});
  // The fetch, then gunzip, decipher, parse, bind, open: one a frame.
  const int frames = LoadTables();
  // One frame for the fetch and five for the decoding stages make 6. It is a lower bound because
  // the answer arrives in real time and the fetch may wait for more frames.
  EXPECT_GE(frames, 6);
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 2);
}

TEST_F(TableLoadTest, OneFailedDownloadLetsTheOthersLoadThenEndsInExcept) {
  ServeStandardTables();
  Unserve("locale.bin");
  LoadTables();
  EXPECT_EQ(AssetControl::State(), AssetControl::STATE::Except);
  // The caller's signal is cancelled along with the Except state, so code that waits on the signal
  // learns of the failure too.
  EXPECT_TRUE(Ext::Async::CancellableSignal::IsCanceled(signal_));
  // MusicData is listed before the failed table and CollectEventData after it, so these two checks
  // cover both sides of the failure.
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 2);
  EXPECT_EQ((Storage<int64_t, CollectEventData>::Count()), 1);
  EXPECT_FALSE((Storage<int32_t, LocaleData>::IsOpened()));
}

TEST_F(TableLoadTest, CdnAddressAndUnknownMembersLoadNothingButCountInTheProgress) {
  Serve("music.bin", std::string(kMusic));
  List({{"MusicData", {"music.bin", 3}}, {"ZzzNewData", {"new.bin", 1}}});
  // The two unknown names are incomplete in opposite ways: ZzzNewData is listed but loses its
  // context entry, while AaaNewData gets a context entry without being passed to List. Neither may
  // cause a request.
  AssetControl::Bundle()->context.erase("ZzzNewData");
  AssetControl::Bundle()->context["AaaNewData"] = {Base() + "new.bin", 1};
  LoadTables();
  EXPECT_EQ(Requests("new.bin"), 0);
  EXPECT_EQ(Requests(""), 0);  // the base address is no table
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 2);
  // The skipped names still count as finished; otherwise the progress would stop short of 0.9.
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 0.9f);
  EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);
}

TEST_F(TableLoadTest, TheHoldKeepsDownloadsWaitingUntilTryDownload) {
  AssetControl::OpenWithoutStartUp(true);
  Serve("music.bin", std::string(kMusic));
  List({{"MusicData", {"music.bin", 3}}});
  auto signal = Ext::Async::CancellableSignal::Create();
  // The test holds the task itself because it must look at the state while the load is still
  // waiting.
  engine::TaskHandle task = AssetControl::StartOpenStorage(signal);
  engine::Engine::RunFrames(50);
  EXPECT_FALSE(task.isDone());
  // The flag is already set during the hold, before a single request has gone out.
  EXPECT_TRUE(AssetControl::IsDownloading());
  EXPECT_EQ(Requests("music.bin"), 0);
  AssetControl::TryDownload();
  // Each turn sleeps 200 microseconds so that the server can answer. The limit of 20000 turns, at
  // least 4 seconds, turns a stuck load into a failed check instead of an endless run.
  for (int i = 0; i < 20000 && !task.isDone(); ++i) {
    engine::Engine::RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(task.isDone());
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 2);
}

// A broken table file is not kept: no local copy or side file remains, the
// loading ends in Except, and the next start downloads the file afresh.
TEST_F(TableLoadTest, ABrokenFileAtEachStageLeavesNoLocalCopyAndLoadsAfreshOnRetry) {
  // opensEmpty tells how the table is left: a failure in gunzip or decipher leaves it closed,
  // while one in parse or bind leaves it open with no rows.
  struct Case {
    const char* stage;
    std::vector<uint8_t> file;
    bool opensEmpty;
  };
  const std::string notBase64 = "@@@ not base64 @@@";
  // Each file is well formed up to the stage it names, so the earlier stages pass. The key case,
  // for example, is proper gzip around text enciphered with another key, and the bind case is
  // valid JSON whose code is a string.
  const std::vector<Case> cases = {
      {"gunzip", std::vector<uint8_t>{'n', 'o', 't', ' ', 'g', 'z'}, false},
      {"decipher (Base64)", GZipCompressor::Compress(notBase64), false},
      {"decipher (key)", GZipCompressor::Compress(CipherSimple::encrypt(kMusic, std::vector<uint8_t>(32, 'x'))), false},
      {"parse", TableFile("[{\"code\":1,"), true},
      {"parse (no array)", TableFile("{\"code\":1}"), true},
      {"bind", TableFile(R"([{"code":"one"}])"), true},
  };
  int version = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    AssetControl::OpenWithoutStartUp(false);
    Serve("music.bin", c.file);
    // The version rises with each case (11 for the first), so the good copy left by the previous
    // case's retry is out of date and the broken file really is downloaded.
    List({{"MusicData", {"music.bin", ++version}}});
    LoadTables();
    EXPECT_EQ(AssetControl::State(), AssetControl::STATE::Except);
    EXPECT_FALSE(fs::exists(Local("msd.bin")));
    EXPECT_FALSE(fs::exists(Local("msd.bin.ver")));
    EXPECT_EQ((Storage<int16_t, MusicData>::IsOpened()), c.opensEmpty);
    EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 0);

    const int before = Requests("music.bin");
    AssetControl::OpenWithoutStartUp(false);
    Serve("music.bin", std::string(kMusic));
    // The retry lists the same version as the broken file. Had its copy and side file been kept,
    // they would count as current and no request would follow.
    List({{"MusicData", {"music.bin", version}}});
    LoadTables();
    EXPECT_EQ(Requests("music.bin"), before + 1);
    EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 2);
    EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);
  }
}

// A current local copy whose gzip trailer lies about its length, or that is
// cut short, is refused with an error that says so; the table keeps the rows
// it had, the other tables load, and the loading ends in Except so that a
// retry fetches the file again.
TEST_F(TableLoadTest, ALocalCopyWithALyingTrailerOrCutShortIsRefusedAndTheTableKeepsItsRows) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;
  };
  // A gzip file ends with its unpacked length in four bytes, lowest first, so size minus 4 is the
  // lowest byte of that length. Cutting the file to two thirds removes the trailer altogether.
  const std::vector<Case> cases = {
      {"trailer claims more", [](std::vector<uint8_t>& f) { f[f.size() - 4] += 7; }, "trailer"},
      {"trailer claims less", [](std::vector<uint8_t>& f) { f[f.size() - 4] -= 1; }, "trailer claims"},
      {"cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() * 2 / 3); }, "GZipCompressor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before this one ended with its local copy refused, so each case begins with a
    // complete load that puts a good copy back.
    AssetControl::OpenWithoutStartUp(false);
    ServeStandardTables();
    LoadTables();
    ASSERT_EQ((Storage<int16_t, MusicData>::Count()), 2);

    auto file = TableFiles::ReadAll(Local("msd.bin"));
    ASSERT_TRUE(file.has_value());
    c.damage(*file);
    // Only the file's bytes change. The side file still names the listed version, so the loading
    // takes the damaged copy as current and tries to decode it.
    TableFiles::WriteAll(Local("msd.bin"), *file);
    std::vector<std::string> warnings;
    // The listener holds warnings by reference, so it has to be removed before the vector goes out
    // of scope at the end of the turn.
    auto id = engine::Logger::AddListener([&](const std::string& text, const std::string&, engine::LogType) {
      if (text.find("TYPE:MusicData") != std::string::npos) warnings.push_back(text);
    });
    const int before = Requests("music.bin");
    // The tables are not closed before this load, unlike in the test above, so the rows from the
    // first load are still there to be kept.
    LoadTables();
    engine::Logger::RemoveListener(id);
    EXPECT_EQ(Requests("music.bin"), before);  // the copy was current: no download
    EXPECT_EQ(AssetControl::State(), AssetControl::STATE::Except);
    EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 2);
    EXPECT_EQ((Storage<int32_t, LocaleData>::Count()), 1);
    // Exactly one warning is expected: a stage that fails must not be reported a second time
    // further up.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("gunzip"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
  }
}

TEST_F(TableLoadTest, AParseFailureLogsTheTypeLengthAndFirstCharactersOnly) {
  std::vector<std::string> lines;
  auto id = engine::Logger::AddListener([&](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
  // The closing brace and bracket are left out so that parsing fails, and the marker stands at the
  // very end, where an excerpt of the first characters does not reach.
  const std::string secret = "[{\"code\":1,\"composer\":\"SECRET-TAIL-TEXT\"";
  Serve("music.bin", TableFile(secret));
  List({{"MusicData", {"music.bin", 1}}});
  LoadTables();
  engine::Logger::RemoveListener(id);
  std::string all;
  for (auto& l : lines) all += l + "\n";
  EXPECT_NE(all.find("TYPE:MusicData"), std::string::npos) << all;
  // The logged length is that of the whole deciphered text, 40 characters here, not that of the
  // excerpt or of the compressed file.
  EXPECT_NE(all.find("length " + std::to_string(secret.size())), std::string::npos) << all;
  EXPECT_EQ(all.find("SECRET-TAIL-TEXT"), std::string::npos) << all;
}

TEST_F(TableLoadTest, DuplicateKeysKeepTheFirstRow) {
  Serve("music.bin", std::string(R"([{"code":1,"composer":"a"},{"code":1,"composer":"b"}])"));
  List({{"MusicData", {"music.bin", 1}}});
  LoadTables();
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 1);
  EXPECT_EQ((Storage<int16_t, MusicData>::Find(1)->composer), "a");
}

// ---- the diamond store's channel cache

class DiamondCacheTest : public LoaderTest {
 protected:
  // Each channel has a folder of its own, so the caches of two channels can exist side by side.
  // The default matches the channel on which these tests begin.
  std::string Cache(const char* channel = "ANDROID") const {
    return AssetControl::PATH_FOLDER_DATA_STORE() + channel + "/dis.bin";
  }
  // The codes come in the order of the storage's values, and the tests compare that order too.
  std::vector<int16_t> Codes() const {
    std::vector<int16_t> codes;
    for (auto& row : Storage<int16_t, DiamondStoreData>::Values()) codes.push_back(row->code);
    return codes;
  }
  // The tables are closed first, so any rows seen afterwards come from this load. Repeating a
  // version lets the local files serve, while a higher one forces a download attempt.
  void Start(int32_t version) {
    AssetControl::OpenWithoutStartUp(false);
    List({{"DiamondStoreData", {"dis.bin", version}}});
    LoadTables();
  }
};

TEST_F(DiamondCacheTest, KeepsTheChannelsRowsWritesTheCacheAndReadsItBackWithoutTheNetwork) {
  Serve("dis.bin", std::string(kDiamonds));
  Start(7);
  EXPECT_EQ(Codes(), (std::vector<int16_t>{1, 4}));
  ASSERT_TRUE(fs::exists(Cache()));
  auto cached = CipherSimple::decrypt(engine::devtest::ReadFile(Cache()));
  ASSERT_TRUE(cached.has_value());
  // Two rows instead of four show that the filter ran before the cache was written, not when it is
  // read.
  EXPECT_EQ(Json::Read<std::vector<DiamondStoreData>>(*cached).size(), 2u);

  // With the served file gone, a download could only fail, and the unchanged count of 1 shows that
  // none was tried.
  fs::remove(Remote() + "/dis.bin");
  Start(7);
  EXPECT_EQ(Requests("dis.bin"), 1);
  EXPECT_EQ(Codes(), (std::vector<int16_t>{1, 4}));

  // Another channel filters the same file again into its own cache.
  Serve("dis.bin", std::string(kDiamonds));
  AssetControl::SetTargetDevice(Channel::IOS);
  // The local copy keeps all four rows and only the cache is filtered, so the IOS row can be taken
  // from it at the same version.
  Start(7);
  EXPECT_EQ(Codes(), (std::vector<int16_t>{2}));
  EXPECT_TRUE(fs::exists(Cache("IOS")));
  EXPECT_EQ(Requests("dis.bin"), 1);  // the local copy was current
}

TEST_F(DiamondCacheTest, AGzipCacheIsReadAndAMissingSideFileForcesTheDownloadPart) {
  Serve("dis.bin", std::string(kDiamonds));
  Start(7);
  // The reader also takes the cache as gzip of its Base64 text.
  const std::string text = engine::devtest::ReadFile(Cache());
  const auto gz = GZipCompressor::Compress(text);
  TableFiles::WriteAll(Cache(), gz);
  Start(7);
  EXPECT_EQ(Codes(), (std::vector<int16_t>{1, 4}));
  EXPECT_EQ(Requests("dis.bin"), 1);

  // The cache alone is not enough: without the side file the local copy no longer counts as
  // current, and the table is downloaded although its cache is intact.
  fs::remove(Local("dis.bin.ver"));
  Start(7);
  EXPECT_EQ(Requests("dis.bin"), 2);
  EXPECT_EQ(Codes(), (std::vector<int16_t>{1, 4}));
}

TEST_F(DiamondCacheTest, ACacheThatDeciphersButDoesNotReadIsBuiltAgain) {
  Serve("dis.bin", std::string(kDiamonds));
  Start(7);
  const std::string good = engine::devtest::ReadFile(Cache());
  std::string flipped = *CipherSimple::decrypt(good);
  flipped[flipped.find(':')] = ';';  // one corrupt byte in the rows
  // The first two texts are not valid JSON, the third is an object instead of an array, and the
  // last has a code of the wrong type. All four decipher, so the failure comes only when the rows
  // are read.
  for (const std::string& broken : {flipped, std::string("[{\"code\":1,"), std::string(R"({"code":1})"),
                                    std::string(R"([{"code":"one"}])")}) {
    SCOPED_TRACE(broken);
    const std::string text = CipherSimple::encrypt(broken);
    TableFiles::WriteAll(Cache(), std::vector<uint8_t>(text.begin(), text.end()));
    Start(7);
    EXPECT_EQ(Codes(), (std::vector<int16_t>{1, 4}));
    // Comparing whole files works because the same rows encipher to the same text each time.
    EXPECT_EQ(engine::devtest::ReadFile(Cache()), good);
    EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);
  }
}

TEST_F(DiamondCacheTest, ANewVersionThatFailsToDecodeLeavesNoCacheOfThePreviousCatalogue) {
  Serve("dis.bin", std::string(kDiamonds));
  Start(7);
  ASSERT_TRUE(fs::exists(Cache()));
  Serve("dis.bin", std::vector<uint8_t>{'b', 'a', 'd'});
  // Version 8 makes the files of version 7 out of date, so the bad file is fetched. When it fails
  // to decode, the older cache goes with it.
  Start(8);
  EXPECT_FALSE(fs::exists(Cache()));
  EXPECT_FALSE(fs::exists(Local("dis.bin")));
  EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);
}

// A failed download of the store table never fails the start-up: the previous
// catalogue opens from its cache, or, without one, the table stays closed.
TEST_F(DiamondCacheTest, AFailedDownloadKeepsThePreviousCatalogueAndDoesNotFailTheStart) {
  Serve("dis.bin", std::string(kDiamonds));
  Start(7);
  Unserve("dis.bin");
  Start(8);
  // The second request is the failed one: the server counts requests for files it does not have.
  EXPECT_EQ(Requests("dis.bin"), 2);
  EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);
  EXPECT_EQ(Codes(), (std::vector<int16_t>{1, 4}));
  EXPECT_TRUE(fs::exists(Cache()));

  // With the cache gone, version 9 has nothing to fall back on, and the table stays as Start left
  // it, closed.
  fs::remove(Cache());
  Start(9);
  EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);
  EXPECT_FALSE((Storage<int16_t, DiamondStoreData>::IsOpened()));
}

TEST_F(DiamondCacheTest, NoRowOfTheChannelOpensEmptyAndCachesAnEmptyArray) {
  Serve("dis.bin", std::string(R"([{"code":2,"targetDevice":1}])"));
  Start(7);
  EXPECT_TRUE((Storage<int16_t, DiamondStoreData>::IsOpened()));
  EXPECT_EQ((Storage<int16_t, DiamondStoreData>::Count()), 0);
  // An empty array is still a valid cache, which differs from having no cache file.
  EXPECT_EQ(CipherSimple::decrypt(engine::devtest::ReadFile(Cache())), "[]");
}

// A folder where a file is expected (a data folder that cannot be written is
// tried that way) reads as no file, not as a file of 2^63 bytes.
TEST(TableFilesTest, ReadAllAnswersAFilesBytesAndNoneForAFolderOrAMissingFile) {
  engine::devtest::TempFolder folder;
  std::filesystem::create_directories(folder.File("a.json"));
  EXPECT_FALSE(TableFiles::ReadAll(folder.File("a.json")).has_value());
  EXPECT_FALSE(TableFiles::ReadAll(folder.File("none.bin")).has_value());
  ASSERT_TRUE(TableFiles::WriteAll(folder.File("t.bin"), {1, 2, 3}));
  EXPECT_EQ(TableFiles::ReadAll(folder.File("t.bin")), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace gn
