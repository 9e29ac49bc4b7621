// The sample card set as the client and the stand-in server read it: the
// balance and intensify tables follow the documented formula, and the
// tutorial's card pack is drawn from the sample once per player, never with
// a card whose sale has ended.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <set>

#include "content/tool/content_builder.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/records/catalogue_records.h"
#include "devserver/card_module.h"
#include "devserver/cdn.h"
#include "devserver/dev_server.h"
#include "devserver/wire_crypto.h"
#include "devserver/master_data.h"
#include "devserver/server_clock.h"
#include "devserver/player_state.h"

namespace gn {
namespace {

class SampleCardsTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    std::string error;
    ASSERT_TRUE(content::BuildContent({Remote(), Base(), content::DefaultSourceFolder(), assettest::kTestKey}, &error))
        << error;
  }
};

TEST_F(SampleCardsTest, GeneratedTablesFollowTheFormula) {
  auto list = Json::Read<AssetContext>(engine::devtest::ReadFile(Remote() + "/assets.json"));
  AssetControl::SetBundle(std::make_shared<AssetContext>(list));
  LoadTables();
  ASSERT_EQ((Storage<int16_t, CardBalanceData>::Count()), 120);
  ASSERT_EQ((Storage<int16_t, CardIntensifyData>::Count()), 120);
  // The committed rows are the formula's, every one of them.
  for (int16_t code = 0; code < 120; ++code) {
    const auto row = Storage<int16_t, CardBalanceData>::Find(code);
    ASSERT_NE(row, nullptr) << code;
    const auto expected = content::CardBalanceFormula(code);
    EXPECT_EQ(row->minScore, expected.minScore) << code;
    EXPECT_EQ(row->maxScore, expected.maxScore) << code;
    EXPECT_EQ(row->minEnergy, expected.minEnergy) << code;
    EXPECT_EQ(row->maxEnergy, expected.maxEnergy) << code;
    EXPECT_EQ(row->point, expected.point) << code;
  }
  std::string error;
  const std::string sample = engine::devtest::ReadFile(content::DefaultSourceFolder() + "/CardIntensifyData.json");
  engine::devtest::TempFolder again;
  ASSERT_TRUE(content::WriteCardTables(again.Path(), &error)) << error;
  EXPECT_EQ(engine::devtest::ReadFile(again.File("CardIntensifyData.json")), sample);
  using Balance = Storage<int16_t, CardBalanceData>;
  EXPECT_EQ(Balance::Find(69)->maxScore, 158);  // R level 50
  EXPECT_EQ(Balance::Find(119)->maxScore, 199);
  EXPECT_LE(Balance::Find(19)->maxScore, 99);  // S5 stays below the R base
  const auto row = Storage<int16_t, CardIntensifyData>::Find(69);
  EXPECT_EQ(row->R7, content::CardIntensifyFormula(69, 26).rate);
  EXPECT_EQ(row->R7Price, content::CardIntensifyFormula(69, 26).price);
  EXPECT_EQ(row->C1Price, 1400);
  EXPECT_EQ(content::IntensifyColumn(119), "R100");
  EXPECT_EQ(content::IntensifyColumn(12), "A3");
}

// Each card stands in its artist's group, in a theme of that group, and is
// the only card of its artist in its theme: every group's card book has a
// slot for each card and can be completed.
TEST_F(SampleCardsTest, EveryCardBelongsToItsArtistsGroupAndTheme) {
  const devserver::MasterData source = devserver::MasterData::Load(content::DefaultSourceFolder());
  auto field = [](const rapidjson::Value* row, const char* key) {
    return row && row->HasMember(key) && (*row)[key].IsInt() ? (*row)[key].GetInt() : -1;
  };
  std::set<std::pair<int, int>> artistThemes;
  for (const rapidjson::Value* card : source.Rows("CardData")) {
    if (field(card, "material") != 0) continue;
    const int code = field(card, "code"), group = field(card, "groupID"), artist = field(card, "artistID");
    EXPECT_EQ(field(source.Find("ArtistData", artist), "group"), group) << "card " << code;
    const int theme = field(card, "theme");
    EXPECT_EQ(theme / 10, group) << "card " << code << "'s theme is one of its group's";
    EXPECT_TRUE(artistThemes.insert({artist, theme}).second) << "card " << code << ": a second card of its artist and theme";
  }
  EXPECT_FALSE(artistThemes.empty());
}

TEST_F(SampleCardsTest, TheTutorialPackIsDrawnOncePerPlayerFromCardsOnSale) {
  devserver::ServerClock clock;
  const int64_t now = 1'800'000'000'000;
  clock.Set(now);
  devserver::PlayerState state("", &clock);
  devserver::Cdn cdn(Remote());
  const devserver::MasterData source = devserver::MasterData::Load(content::DefaultSourceFolder());
  devserver::CardModule cards(state, source, cdn, clock, uint64_t{5});
  const devserver::PlayerRow first = state.CreatePlayer();
  const devserver::PlayerRow second = state.CreatePlayer();
  ASSERT_TRUE(cards.GrantTutorialCardPack(first.objectId).has_value());
  EXPECT_FALSE(cards.GrantTutorialCardPack(first.objectId).has_value());
  ASSERT_TRUE(cards.GrantTutorialCardPack(second.objectId).has_value());
  EXPECT_EQ(cards.Cards(first.objectId).size(), 30u);
  EXPECT_EQ(cards.Cards(second.objectId).size(), 30u);

  std::string error;
  const auto master = devserver::ReadCardMaster(source, Remote(), &error);
  ASSERT_TRUE(master.has_value()) << error;
  std::set<int32_t> ended, materials;
  for (const auto& c : master->cards) {
    if (c.sellEndAt && *c.sellEndAt < now) ended.insert(c.code);
    if (c.material) materials.insert(c.code);
  }
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(materials.size(), 2u);
  devserver::CardPackDraw draw(uint64_t{11});
  for (const auto& c : draw.Draw(*master, "normal", 5000, now)) {
    EXPECT_FALSE(ended.count(c.cardId)) << c.cardId;
    EXPECT_FALSE(materials.count(c.cardId)) << c.cardId;
    EXPECT_LT(c.grade, 4);  // the normal pack has no R
  }
  for (const auto& c : draw.Draw(*master, "material", 200, now)) EXPECT_TRUE(materials.count(c.cardId));
}

// The tutorial's report of step 1, through the server's own row: the first
// report answers the pack as one grant, a repeated one grants nothing.
TEST_F(SampleCardsTest, TheTutorialStepReportGrantsThePackOnce) {
  devserver::DevServerConfig config;
  config.key = assettest::kTestKey;
  config.encryptAnswers = false;
  config.contentFolder = Remote();
  config.masterFolder = content::DefaultSourceFolder();
  config.cardSeed = 5;
  devserver::DevServer server(config);
  const devserver::PlayerRow me = server.State().CreatePlayer();
  auto report = [&](int step) {
    const std::string iv = "QRSTUVWXYZABCDEF";
    const std::string envelope = R"({"class":"Game","method":"tutorialStepComplete","params":[)" +
                                 std::to_string(me.objectId) + ",\"" + me.accessToken + "\"," +
                                 std::to_string(step) + "]}";
    rapidjson::Document doc;
    doc.Parse(server.HandleGame(iv, *devserver::SealBody(config.key, iv, envelope)).body.c_str());
    return doc;
  };
  EXPECT_EQ(report(0)["result"].GetArray().Size(), 0u);
  const rapidjson::Document first = report(1);
  ASSERT_EQ(first["code"].GetInt(), 1000);
  ASSERT_EQ(first["result"].GetArray().Size(), 1u);
  const auto& grant = first["result"][0];
  EXPECT_STREQ(grant["tag"].GetString(), "tutorialNormalCardPack30");
  EXPECT_EQ(grant["item"].GetInt(), 0);
  EXPECT_EQ(grant["quantity"].GetInt(), 30);
  EXPECT_EQ(grant["context"].GetArray().Size(), 30u);
  EXPECT_EQ(report(1)["result"].GetArray().Size(), 0u);
  EXPECT_EQ(server.Cards().Cards(me.objectId).size(), 30u);
}

}  // namespace
}  // namespace gn
