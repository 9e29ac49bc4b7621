// The content tool's output as the game reads it: every sample table loads
// into its keyed table from the built folder, and broken input is refused.

#include "content/tool/content_builder.h"

#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>

#include "data/asset/asset_table_map.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "foundation/json/json.h"

namespace gn {
namespace {
using assettest::kTestKey;
namespace fs = std::filesystem;

class ContentToolTest : public assettest::LoaderTest {
 protected:
  content::ContentOptions Options() const {
    return {Remote(), Base(), content::DefaultSourceFolder(), kTestKey};
  }
};

TEST_F(ContentToolTest, TheBuiltFolderLoadsEveryTableInTheClient) {
  std::string error;
  ASSERT_TRUE(content::BuildContent(Options(), &error)) << error;
  auto list = Json::Read<AssetContext>(engine::devtest::ReadFile(Remote() + "/assets.json"));
  EXPECT_EQ(list.context.at("CdnAddress").file, Base());
  EXPECT_EQ(engine::devtest::ReadFile(Remote() + "/master/MusicData.bin.ver"),
            std::to_string(list.context.at("MusicData").version));
  AssetControl::SetBundle(std::make_shared<AssetContext>(list));
  LoadTables();
  EXPECT_NE(AssetControl::State(), AssetControl::STATE::Except);

  // Every table of the map is listed and opened.
  for (const auto& entry : AssetTableMap::Build(Channel::ANDROID)) {
    EXPECT_TRUE(list.context.count(entry.serverKey)) << entry.serverKey;
    EXPECT_TRUE(entry.type->IsOpened()) << entry.serverKey;
  }
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 303);  // 300 shown songs, two hidden and the calibration track
  EXPECT_EQ((Storage<int16_t, GroupData>::Count()), 27);
  EXPECT_GT((Storage<int32_t, LocaleData>::Count()), 20);
  EXPECT_EQ((Storage<int16_t, DiamondStoreData>::Count()), 2);  // the ANDROID rows
  auto song = Storage<int16_t, MusicData>::Find(101);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->qsvHard, Base() + "qsv/101_13.qsv?1");
  EXPECT_EQ((Storage<int32_t, LocaleData>::Find(song->localeName)->koKR), "반짝이는 밤");
  // The locked song and the song linked to it.
  // The sample's times are relative to the day the tool ran: event 1 runs.
  const auto event = Storage<int16_t, WorldRecordData>::Find(1);
  ASSERT_NE(event, nullptr);
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  EXPECT_LT(event->timeStartAt.value_or(now), now);
  EXPECT_GT(event->timeEndAt.value_or(now), now);
  EXPECT_EQ((Storage<int16_t, MyRecordData>::Find(3)->clearMusicMax), 9999);
  using Songs = Storage<int16_t, MusicData>;
  EXPECT_TRUE(Songs::Find(111)->isLocked);
  EXPECT_EQ(Songs::Find(112)->linkedMusic, std::optional<int16_t>(111));
  // The server's own files name their media by full address, also inside a
  // text that is JSON itself (the picture of a mail's body).
  const std::string mails = engine::devtest::ReadFile(Remote() + "/server/welcome_mails.json");
  EXPECT_EQ(mails.find("cdn:"), std::string::npos);
  EXPECT_NE(mails.find("\\\"image\\\": \\\"" + Base() + "image/artist/24.i.bytes?1\\\""), std::string::npos);
}

TEST_F(ContentToolTest, RefusesBrokenInputAndAMissingKey) {
  auto options = Options();
  options.key = "short";
  std::string error;
  EXPECT_FALSE(content::BuildContent(options, &error));
  EXPECT_EQ(error.find("short"), std::string::npos);  // the key text is never shown

  const std::string src = folder_.File("src");
  fs::create_directories(src);
  engine::devtest::WriteFile(src + "/MusicData.json", "[{\"code\":1},");
  options = Options();
  options.sourceFolder = src;
  EXPECT_FALSE(content::BuildContent(options, &error));
  EXPECT_NE(error.find("MusicData.json"), std::string::npos) << error;
  engine::devtest::WriteFile(src + "/MusicData.json", "[{\"composer\":\"no code\"}]");
  EXPECT_FALSE(content::BuildContent(options, &error));
  // A source that names its table names one that is a plain word.
  fs::remove(src + "/MusicData.json");
  engine::devtest::WriteFile(src + "/t.json", R"({"table":"../MusicData","rows":[{"code":1}]})");
  EXPECT_FALSE(content::BuildContent(options, &error));
  EXPECT_NE(error.find("letters and digits"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(Remote() + "/MusicData.bin"));
}

TEST(ContentTool, TableVersionFollowsTheContent) {
  EXPECT_EQ(content::TableVersion("[]"), content::TableVersion("[]"));
  EXPECT_NE(content::TableVersion("[{\"code\":1}]"), content::TableVersion("[{\"code\":2}]"));
  EXPECT_GT(content::TableVersion("[]"), 0);
}

}  // namespace
}  // namespace gn
