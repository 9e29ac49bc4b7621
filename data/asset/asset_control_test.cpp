// The loader's state, progress, folders, file names, url check and the asset
// context file.

#include "data/asset/asset_control.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/asset/asset_test_support.h"
#include "engine/device/preferences.h"
#include "data/asset/records/catalogue_records.h"
#include "engine/net/web_request.h"

namespace gn {
namespace {
using assettest::LoaderTest;

// The progress state is static and outlives a test, so the test clears it before and after. The
// expected values follow from start + t * (end - start), with t held to 0..1 and a lower result
// ignored.
TEST(AssetControlProgress, RisesThroughRangesAndNeverFalls) {
  AssetControl::ClearProgress();
  AssetControl::SetProgressRange(0.01f);
  // A new range starts at the old range's end, so after this call the range is 0.01 to 0.9 and the
  // progress stands at 0.01.
  AssetControl::SetProgressRange(0.9f);
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 0.01f);
  // Half of the range: 0.01 + 0.5 * 0.89 = 0.455. The later call with 0.2 would give 0.188, which
  // is below the value already reached.
  AssetControl::SetSubProgress(0.5f);
  EXPECT_NEAR(AssetControl::Progress(), 0.455f, 1e-6);
  AssetControl::SetSubProgress(0.2f);  // lower: ignored
  EXPECT_NEAR(AssetControl::Progress(), 0.455f, 1e-6);
  AssetControl::SetSubProgress(-3.0f);
  EXPECT_NEAR(AssetControl::Progress(), 0.455f, 1e-6);
  AssetControl::SetSubProgress(7.0f);  // clamped to the range's end
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 0.9f);
  // Opening the next range moves only the bounds. Its start is 0.9, the value already reached, so
  // nothing jumps.
  AssetControl::SetProgressRange(1.0f);
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 0.9f);
  AssetControl::ClearProgress();
  EXPECT_EQ(AssetControl::Progress(), 0.0f);
}

TEST(AssetControlFiles, FileNamesAndFolders) {
  const std::string root = AssetControl::PATH_FOLDER_DOCUMENT();
  EXPECT_TRUE(root.ends_with("/gn/"));
  // The pairs hold strings, not references, so each gem path is copied out before the next call
  // reuses the shared buffer. The rows fix the naming rules: the qsv endings are 4, 7 and 13 for
  // easy, normal and hard, the locale image name is put in lower case ("Title_A" becomes
  // "title_a"), and gem numbers count from one in the file name, so type 0 with index 9 gives "ns"
  // + 1 + 10 and icon type 2 gives "nsi3".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {AssetControl::MakeQsvHardFilePath(1234), root + "qsv/1234_13.qsv"},
      {AssetControl::MakeQsvEasyFilePath(7), root + "qsv/7_4.qsv"},
      {AssetControl::MakeQsvNormalFilePath(7), root + "qsv/7_7.qsv"},
      {AssetControl::MakeSoundFilePath(101), root + "sound/101.a.bytes"},
      {AssetControl::MakeSoundPreviewFilePath(101), root + "sound/preview/101.a.bytes"},
      {AssetControl::MakeVideoFilePath(101), root + "video/101.a.webm"},
      {AssetControl::MakeLocaleImageFilePath("Title_A", "ja"), root + "image/locale/ja/title_a.i.bytes"},
      {AssetControl::MakeGemNotePath(0, 9), root + "image/gem/ns110.i.bytes"},
      {AssetControl::MakeGemIconPath(2), root + "image/gem/nsi3.i.bytes"},
      {AssetControl::PATH_FILE_ASSETCONTEXT(), root + "data/a.json"},
      {AssetControl::PATH_FOLDER_DATA_STORE(), root + "data/store/"},
      {AssetControl::PATH_FOLDER_IMAGE_EMBLEM(), root + "image/emblem/"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  // The constants are char pointers, so the text has to be compared, not the address.
  EXPECT_STREQ(AssetControl::SOUND_BOUNS, "bonus.a.bytes");
  EXPECT_STREQ(AssetControl::BGM_INVENTORY, "bgm_cardlist.a.bytes");
}

TEST(AssetControlFiles, DownloadUrlChecker) {
  // The scheme is matched without regard to case. A local scheme such as file or content, a text
  // without a scheme and a missing address all count as not downloadable.
  const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
      {"HTTPS://cdn.example/a.bin", true}, {"http://x", true},   {"ftp://x/y", true},
      {"file:///tmp/a", false},            {"content://a", false}, {"no colon", false},
      {"", false},                         {std::nullopt, false},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(AssetControl::DownloadUrlChecker(url), want) << url.value_or("null");
}

// Adds nothing to the shared fixture; folder_, used below, is inherited from it.
class AssetControlStateTest : public LoaderTest {};

TEST_F(AssetControlStateTest, OpenAndCloseResetTheState) {
  AssetControl::Open(true);
  EXPECT_TRUE(AssetControl::IsOpened());
  EXPECT_TRUE(AssetControl::IsRequireTryDownload());
  AssetControl::TryDownload();
  EXPECT_FALSE(AssetControl::IsRequireTryDownload());
  // Except and a non-null list are set first, so that the None and null found after Close can only
  // come from Close itself.
  AssetControl::SetState(AssetControl::STATE::Except);
  AssetControl::SetBundle(std::make_shared<AssetContext>());
  AssetControl::Close();
  EXPECT_FALSE(AssetControl::IsOpened());
  EXPECT_EQ(AssetControl::State(), AssetControl::STATE::None);
  EXPECT_EQ(AssetControl::Bundle(), nullptr);
}

TEST_F(AssetControlStateTest, IsUpdatingComparesTheTwoAssetVersions) {
  EXPECT_FALSE(AssetControl::IsUpdating());  // both unset
  // The client's version is written straight to its preference key, while the installed one goes
  // through its setter.
  engine::Preferences::SetInt("assetVersion", 3);
  EXPECT_TRUE(AssetControl::IsUpdating());
  AssetControl::SetInstalledAssetVersion(3);
  EXPECT_FALSE(AssetControl::IsUpdating());
  // Preferences outlive the test, and the first check above holds only while both versions are
  // unset.
  engine::Preferences::DeleteAll();
}

TEST_F(AssetControlStateTest, AssetContextFileIsWrittenWithAMarkAndReadWithOrWithoutIt) {
  AssetContext list;
  list.version = 12;
  list.context["MusicData"] = {"https://cdn.test/music.bin", 3};
  ASSERT_TRUE(AssetControl::SaveAssetContext(list));
  const std::string text = engine::devtest::ReadFile(AssetControl::PATH_FILE_ASSETCONTEXT());
  // The mark is the three bytes EF BB BF. A hex escape takes in every hex digit that follows it,
  // so the literal works because "{" is not one.
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF{\"version\":12,"));
  auto read = AssetControl::LoadAssetContext();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->version, 12);
  EXPECT_EQ(read->context.at("MusicData").file, "https://cdn.test/music.bin");

  // Dropping the first three characters removes exactly the mark and leaves the JSON unchanged.
  engine::devtest::WriteFile(AssetControl::PATH_FILE_ASSETCONTEXT(), text.substr(3));
  EXPECT_EQ(AssetControl::LoadAssetContext()->context.at("MusicData").version, 3);
  // The mark is intact but the object is cut off, so the failure comes from the JSON and is
  // answered with no value, not an exception.
  engine::devtest::WriteFile(AssetControl::PATH_FILE_ASSETCONTEXT(), "\xEF\xBB\xBF{\"version\":");
  EXPECT_FALSE(AssetControl::LoadAssetContext().has_value());
}

// The server's member order, not the names' order, is kept in the file and
// read back; a member named twice keeps its first place and its last value.
TEST_F(AssetControlStateTest, AssetContextKeepsTheServersMemberOrder) {
  // "URLs" comes first and again last, and the other names are not in alphabetical order, so a
  // sorted map or one that moves a repeated member to the end would fail here.
  auto list = Json::Read<AssetContext>(
      R"({"version":2,"context":{"URLs":{"file":"u","version":1},"CdnAddress":{"file":"c","version":0},)"
      R"("MusicData":{"file":"m","version":3},"ArtistData":{"file":"a","version":4},"URLs":{"file":"u2","version":5}}})");
  auto names = [](const AssetContext& c) {
    std::vector<std::string> out;
    for (const auto& [name, entry] : c.context) out.push_back(name);
    return out;
  };
  const std::vector<std::string> expected = {"URLs", "CdnAddress", "MusicData", "ArtistData"};
  EXPECT_EQ(names(list), expected);
  EXPECT_EQ(list.context.at("URLs").file, "u2");
  ASSERT_TRUE(AssetControl::SaveAssetContext(list));
  // Comparing the whole text also proves that no spaces or line breaks are written and that the
  // repeated member is stored once.
  EXPECT_EQ(engine::devtest::ReadFile(AssetControl::PATH_FILE_ASSETCONTEXT()),
            "\xEF\xBB\xBF{\"version\":2,\"context\":{\"URLs\":{\"file\":\"u2\",\"version\":5},"
            "\"CdnAddress\":{\"file\":\"c\",\"version\":0},\"MusicData\":{\"file\":\"m\",\"version\":3},"
            "\"ArtistData\":{\"file\":\"a\",\"version\":4}}}");
  EXPECT_EQ(names(*AssetControl::LoadAssetContext()), expected);
  EXPECT_NE(list.ToString().find("\n"), std::string::npos);  // the indented form for logs
}

TEST_F(AssetControlStateTest, SaveIntoAMissingFolderWritesNothing) {
  auto request = engine::WebRequest::Get("file:///nonexistent");
  const std::string out = folder_.File("missing/dir/file.bin");
  auto result = AssetControl::Save(*request, "file.bin", out);
  // A failed write is told apart from a failed request: the result stays UNKNOWN, not
  // REQUEST_ERROR, and the error text is filled.
  EXPECT_EQ(result.result, AssetControl::CopyResult::RESULT::UNKNOWN);
  EXPECT_TRUE(result.error.has_value());
  EXPECT_FALSE(std::filesystem::exists(out));
  // Same request and file name, but a folder that exists: the output path alone decides between
  // failure and CREATE.
  const std::string ok = folder_.File("file.bin");
  EXPECT_EQ(AssetControl::Save(*request, "file.bin", ok).result, AssetControl::CopyResult::RESULT::CREATE);
}

TEST_F(AssetControlStateTest, OpenStorageFromPlainJson) {
  // The table is keyed by code32, which the row's "code" of 5 fills; that is why Find(5) reaches
  // it.
  TableType<int32_t, LocaleData> locale("LocaleData", [](const LocaleData& r) { return r.code32; });
  EXPECT_TRUE(AssetControl::OpenStorage(R"([{"code":5,"koKR":"가"}])", locale));
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_EQ((Storage<int32_t, LocaleData>::Find(5)->koKR), "가");
  // The broken text replaces the table filled above: it stays open, but row 5 is gone.
  EXPECT_FALSE(AssetControl::OpenStorage("[{", locale));
  EXPECT_TRUE((Storage<int32_t, LocaleData>::IsOpened()));
  EXPECT_EQ((Storage<int32_t, LocaleData>::Count()), 0);
}

// Every opening gets a new list of the same 49 steps, made once per process.
TEST(AssetControlSteps, EachListHoldsTheSameStepsInTheFixedOrder) {
  const auto first = AssetControl::OpenAssetContents(nullptr);
  const auto second = AssetControl::OpenAssetContents(nullptr);
  // Stops the test on a wrong size, since the checks below index up to 48.
  ASSERT_EQ(first.size(), 49u);
  // The lists hold pointers, so equality means the very same step objects, not just equal names.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first[0]->name, "GameConfig");
  EXPECT_EQ(first[0]->isOpened, nullptr);
  EXPECT_STREQ(first[1]->name, "URLsControl");
  EXPECT_STREQ(first[28]->name, "CommonControl");
  EXPECT_STREQ(first[38]->name, "WordFilterControl");
  EXPECT_STREQ(first[48]->name, "RecommendStoreControl");
}

// A control that fails to open is reported by name and passed over: the
// later steps still run, one a frame, and the progress reaches the range's end.
TEST_F(AssetControlStateTest, AFailingStepIsLoggedByNameAndTheNextOneRuns) {
  // A step is a plain function pointer, so its lambda cannot capture. A static variable can be
  // used without capture, but it keeps its content if the test runs again, hence the clear.
  static std::vector<std::string> ran;
  ran.clear();
  // The task keeps pointers into this array, so the array must live until the frames below have
  // run. The throwing lambda names its return type because without a return statement it would be
  // deduced as void.
  const AssetControl::ContentStep steps[] = {
      {"FirstControl", [] { ran.push_back("first"); return true; }, nullptr},
      {"BrokenControl", []() -> bool { throw std::runtime_error("table row 7 is broken"); }, nullptr},
      {"LastControl", [] { ran.push_back("last"); return true; }, nullptr},
  };
  engine::devtest::LogRecorder log;
  // Two calls are needed to get the range 0.9 to 1.0, because the first one's end becomes the
  // second one's start.
  AssetControl::SetProgressRange(0.9f);
  AssetControl::SetProgressRange(1.0f);
  auto signal = Ext::Async::CancellableSignal::Create();
  CoroutineTaskManager::AddTask(AssetControl::RunContentSteps({&steps[0], &steps[1], &steps[2]}, signal));
  // Three steps at one per frame need at least three frames; the others leave room for the task to
  // start and finish.
  for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();

  EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
  // Exactly one text: the steps that succeed log nothing.
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_NE(log.texts[0].find("BrokenControl"), std::string::npos) << log.texts[0];
  EXPECT_NE(log.texts[0].find("table row 7 is broken"), std::string::npos) << log.texts[0];
  // The failed step counts as done too: 3 of 3 gives 0.9 + 1 * 0.1.
  EXPECT_FLOAT_EQ(AssetControl::Progress(), 1.0f);
}

}  // namespace
}  // namespace gn
