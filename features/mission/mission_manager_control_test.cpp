/*
 * Checks mission conditions from the single key up to the entry points that walk stored missions.
 * The first tests hand JSON conditions and made-up plays straight to the parser, the filters and
 * the matchers. The fixtures then build on one another: the mission fixture supplies clock and
 * server answers, the next adds a card table, and the last adds condition, mission and event
 * tables with their loaded states. Walker results are compared as ordered lists of code and
 * amount, so a changed walking order fails as surely as a wrong amount.
 */
#include "features/mission/mission_manager_control.h"

#include <gmock/gmock.h>

#include "client/response_code.h"
#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "features/mission/event/event_mission_assist.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/event/event_mission_data_control.h"
#include "features/mission/mission_test_support.h"

namespace gn {
namespace {

using M = MissionManagerControl;
using CT = M::ConditionType;

// A text that does not parse fails the test but does not stop it: the caller goes on with empty
// conditions. Since those match almost anything, a wrong advance reported together with a parse
// failure comes from the parse.
MissionConditions Of(const char* json) {
  auto c = MissionConditions::Parse(json, nullptr);
  EXPECT_TRUE(c) << json;
  return c.value_or(MissionConditions{});
}

TEST(MissionVocabularyTest, KeysAreTheMemberNamesSpelledExactly) {
  const struct {
    const char* key;
    int32_t value;
  } rows[] = {{"play", 0},        {"group", 1},       {"music", 2},       {"difficult", 3},  {"sperfect", 4},
              {"perfect", 5},     {"good", 6},        {"miss", 7},        {"score", 8},      {"cardshop", 9},
              {"artist", 10},     {"theme", 11},      {"grade", 12},      {"upgradeout", 13}, {"unduplicate", 14},
              {"missiongroup", 15}, {"success", 16}};
  // The size is compared first, so a key added to the vocabulary without a row here fails even
  // though the loop would pass.
  ASSERT_EQ(M::ConditionKeys().size(), std::size(rows));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    const auto type = M::ParseConditionType(r.key);
    ASSERT_TRUE(type);
    EXPECT_EQ(static_cast<int32_t>(*type), r.value);
  }
  // Near misses must not parse. "clear" is refused too, although MusicClearType has a CLEAR
  // member: only ConditionType names are keys.
  for (const char* other : {"Play", "MISS", "sPerfect", "clear", ""}) EXPECT_FALSE(M::ParseConditionType(other)) << other;
}

TEST(MissionVocabularyTest, ConditionObjectsAreObjectsOfIntegersInMemberOrder) {
  const auto c = MissionConditions::Parse(R"({"music":10,"difficult":2,"play":1})", nullptr);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->size(), 3u);
  // The order is that of the text. Sorting by enum value would put play (0) first, and sorting by
  // name would put difficult first, so music at index 0 rules out both.
  EXPECT_EQ(c->Entries()[0].first, "music");
  EXPECT_EQ(c->Entries()[2].second, 1);
  EXPECT_TRUE(MissionConditions::Parse("", nullptr)->empty());
  // One row for each kind of refusal: text that is not JSON, an array, a string value, a fraction,
  // a number above the int32 limit of 2147483647, and a repeated key. Each must also leave a
  // reason in `why`.
  for (const char* bad : {"clear >= 1", "[1]", R"({"group":"3"})", R"({"group":1.5})", R"({"group":5000000000})",
                          R"({"group":1,"group":2})"}) {
    std::string why;
    EXPECT_FALSE(MissionConditions::Parse(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(MissionVocabularyTest, MusicMatcherCountsLongNotesAndRefusesForeignKeys) {
  M::PlayFacts play;
  play.group = 3;
  play.music = 10;
  play.difficult = 2;
  play.sperfect = 50;
  play.perfect = 20;
  play.good = 2;
  play.miss = 3;  // two misses and one long-note miss
  play.score = 800000;
  // Copied once every field is set, so the two plays differ in their misses alone and the pair of
  // miss rows isolates that key.
  M::PlayFacts fourMisses = play;
  fourMisses.miss = 4;
  const struct {
    const char* conditions;
    M::MusicClearType clear;
    const M::PlayFacts& facts;
    // The rows sit on the limits: 3 misses meet "miss":3 and 4 do not, 800000 points meet an equal
    // score, and 50 s-perfects fall short of 51. "Miss":9 would hold for 3 misses if case were
    // ignored, so its 0 shows that the spelling alone refuses it.
    int32_t advances;
  } cases[] = {
      {"{}", M::MusicClearType::CLEAR, play, 1},
      {R"({"miss":3})", M::MusicClearType::CLEAR, play, 1},
      {R"({"miss":3})", M::MusicClearType::CLEAR, fourMisses, 0},
      {R"({"group":3,"difficult":2,"score":800000})", M::MusicClearType::CLEAR, play, 1},
      {R"({"group":5})", M::MusicClearType::CLEAR, play, 0},
      {R"({"music":10,"sperfect":51})", M::MusicClearType::CLEAR, play, 0},
      {R"({"perfect":20,"good":2})", M::MusicClearType::CLEAR, play, 1},
      {R"({"good":1})", M::MusicClearType::CLEAR, play, 0},
      {R"({"play":1})", M::MusicClearType::PLAY, play, 1},
      {R"({"play":1})", M::MusicClearType::CLEAR, play, 0},
      {R"({"cardshop":1})", M::MusicClearType::CLEAR, play, 0},
      {R"({"Miss":9})", M::MusicClearType::CLEAR, play, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conditions);
    EXPECT_EQ(M::Condition_Music(Of(c.conditions), c.clear, c.facts), c.advances);
  }
}

TEST(MissionVocabularyTest, FiltersReadTheirOneKey) {
  using MC = M::MusicClearType;
  using CS = M::CardShopType;
  const struct {
    const char* conditions;
    // Expected answers for the three clear kinds. NONE lets every row through, a missing play key
    // reads like 0 and so passes CLEAR, and only an explicit 1 passes PLAY.
    bool none, clear, play;
  } music[] = {{"{}", true, true, false}, {R"({"play":0})", true, true, false}, {R"({"play":1})", true, false, true}};
  for (const auto& c : music) {
    SCOPED_TRACE(c.conditions);
    EXPECT_EQ(M::IsMusicCheck(Of(c.conditions), MC::NONE), c.none);
    EXPECT_EQ(M::IsMusicCheck(Of(c.conditions), MC::CLEAR), c.clear);
    EXPECT_EQ(M::IsMusicCheck(Of(c.conditions), MC::PLAY), c.play);
  }
  for (CS kind : {CS::NONE, CS::DRAW_CARD, CS::DIAMOND_DRAW_CARD, CS::STORE_BUY_CARD}) {
    EXPECT_TRUE(M::IsCardShop(Of("{}"), kind)) << "without the key every purchase counts";
    // With cardshop 2 the filter passes the diamond draw, whose value is 2, and also NONE, which
    // stands for no restriction.
    EXPECT_EQ(M::IsCardShop(Of(R"({"cardshop":2})"), kind), kind == CS::NONE || kind == CS::DIAMOND_DRAW_CARD);
  }
  const struct {
    const char* conditions;
    int32_t group;
    // The filter and the matcher are expected separately because they differ. Group 0 passes the
    // filter yet advances nothing, and an additional play key goes unnoticed by the filter, which
    // reads one key, but makes the matcher answer 0.
    bool passes;
    int32_t advances;
  } allClear[] = {
      {R"({"missiongroup":4})", 4, true, 1},
      {R"({"missiongroup":4})", 5, false, 0},
      {R"({"missiongroup":4})", 0, true, 0},
      {R"({"missiongroup":4,"play":1})", 4, true, 0},
      {"{}", 5, true, 1},
  };
  for (const auto& c : allClear) {
    SCOPED_TRACE(c.conditions + std::string(" ") + std::to_string(c.group));
    EXPECT_EQ(M::IsMissionGroupCheck(Of(c.conditions), c.group), c.passes);
    EXPECT_EQ(M::Condition_EventMissionAllClear(Of(c.conditions), c.group), c.advances);
  }
  // A missing success key counts as TRY, so plain conditions belong to the pass over tries and not
  // to the pass over successes.
  EXPECT_TRUE(M::IsSuccess(Of("{}"), M::CardIntensifySuccessType::TRY));
  EXPECT_FALSE(M::IsSuccess(Of("{}"), M::CardIntensifySuccessType::SUCCESS));
  EXPECT_TRUE(M::IsSuccess(Of(R"({"success":1})"), M::CardIntensifySuccessType::SUCCESS));
  // The answer is true when no new-card check is asked for, so value 1 gives false.
  EXPECT_FALSE(M::IsUnduplicate(Of(R"({"unduplicate":1})")));
  EXPECT_TRUE(M::IsUnduplicate(Of(R"({"unduplicate":0})")));
  EXPECT_FALSE(M::IsUpgradeout(Of(R"({"upgradeout":2})")));
  // The filter accepts 1 here, while Condition_GetUpgradeCards advances for 0 only; the two must
  // not be swapped for each other.
  EXPECT_TRUE(M::IsUpgradeout(Of(R"({"upgradeout":1})")));
}

using missiontest::MissionTest;
using missiontest::WallMs;

TEST_F(MissionTest, RefreshTypeNamesTheEndedPeriodAndAsksForOneReload) {
  Serve("Mission", "getMissionList", 1000, "[]");
  const struct {
    const char* what;
    int64_t now;
    MissionControl::EVENT_TYPE answer;
    bool reload;
  } cases[] = {
      {"inside both periods", WallMs(2026, 12, 27, 1, 59), MissionControl::EVENT_TYPE::Max, false},
      {"Monday 02:00 ends the week", WallMs(2026, 12, 28, 2), MissionControl::EVENT_TYPE::Weekly, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts again from a load at 10:00 on the 26th, so the reload asked for by one row
    // cannot carry over into the next.
    SetNow(WallMs(2026, 12, 26, 10));
    ASSERT_EQ(Load("[]"), 1000);
    // Taken after the load, so the load's own request is not counted as the reload under test.
    const size_t before = posted_.size();
    SetNow(c.now);
    EXPECT_EQ(M::GetRefreshType(), c.answer);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(posted_.size(), before + (c.reload ? 1 : 0));
  }
  SetNow(WallMs(2026, 12, 26, 10));
  ASSERT_EQ(Load("[]"), 1000);
  // The day's end is inclusive: 01:59 on the 27th still answered Max, and 02:00 answers Daily. On
  // the 28th at 02:00 the day is over as well, yet Weekly is the answer, so the week takes
  // precedence.
  SetNow(WallMs(2026, 12, 27, 2));
  EXPECT_EQ(M::GetRefreshType(), MissionControl::EVENT_TYPE::Daily);
  ASSERT_TRUE(Idle());
}

// The card vocabulary: cards 11 (group 3, artist 31, theme 5) and 12
// (group 4) in the card table; 99 is not.
class CardVocabularyTest : public MissionTest {
 protected:
  // The base fixture comes first and the card table is filled before CardControl opens; TearDown
  // undoes the steps in reverse.
  void SetUp() override {
    MissionTest::SetUp();
    cardtest::Cards(R"([{"code":11,"groupID":3,"artistID":31,"theme":5},{"code":12,"groupID":4,"artistID":41,"theme":6}])");
    CardControl::Open();
  }
  void TearDown() override {
    CardControl::Close();
    Storage<int16_t, CardData>::Close();
    MissionTest::TearDown();
  }
  static Card Record(int16_t cardID, CardGrade grade) {
    Card c;
    // Gives each card code its own object id, such as 1100 for card 11.
    c.objectID = cardID * 100;
    c.cardID = cardID;
    c.grade = grade;
    return c;
  }
};

TEST_F(CardVocabularyTest, CardMatchersCompareTheCardsCatalogueCodesAndGrade) {
  using S = M::CardIntensifySuccessType;
  const InventoryControl::CardItem b11(Record(11, CardGrade::B));
  const InventoryControl::CardItem unknown(Record(99, CardGrade::S));
  const struct {
    const char* conditions;
    S success;
    // Each call passes 4 tries, so a match must answer 4 and not 1. The success key is compared
    // exactly: "success":1 fails for NONE, while conditions without the key are not checked for it
    // and advance.
    int32_t advances;
  } upgrades[] = {
      {"{}", S::NONE, 4},
      {R"({"group":3,"artist":31,"theme":5,"grade":1})", S::NONE, 4},
      {R"({"grade":2})", S::NONE, 0},  // exact for upgrades
      {R"({"group":4})", S::NONE, 0},
      {R"({"success":1})", S::SUCCESS, 4},
      {R"({"success":1})", S::NONE, 0},
      {R"({"music":10})", S::NONE, 0},  // a play key fails the mission
      {R"({"upgradeout":0})", S::NONE, 0},
      {R"({"Group":3})", S::NONE, 0},
  };
  for (const auto& c : upgrades) {
    SCOPED_TRACE(c.conditions);
    EXPECT_EQ(M::Condition_CardIntensify(Of(c.conditions), b11, 4, c.success), c.advances);
  }
  const struct {
    const char* conditions;
    // The card is grade B, value 1. It meets a minimum of 0 and misses a minimum of 2, whereas the
    // upgrade tries above needed the grade to be equal.
    int32_t advances;
  } upgraded[] = {
      {"{}", 1},
      {R"({"group":3,"grade":0})", 1},  // a minimum for cards gained
      {R"({"grade":2})", 0},
      {R"({"upgradeout":0})", 1},
      {R"({"upgradeout":1})", 0},
      {R"({"cardshop":1})", 0},
  };
  for (const auto& c : upgraded) {
    SCOPED_TRACE(c.conditions);
    EXPECT_EQ(M::Condition_GetUpgradeCards(Of(c.conditions), b11), c.advances);
  }
  // Grade S meets the minimum of 0, so the 0 answered here can only come from code 99 having no
  // row in the card table.
  EXPECT_EQ(M::Condition_GetUpgradeCards(Of(R"({"grade":0})"), unknown), 0) << "outside the card table";

  // One record per reason to count or not: card 11 at grade A, card 12 at grade C, and card 99,
  // which has a high grade but no table row. "grade":1 therefore counts card 11 alone.
  const std::vector<Card> cards = {Record(11, CardGrade::A), Record(12, CardGrade::C), Record(99, CardGrade::S)};
  const struct {
    const char* conditions;
    M::CardShopType cardshop;
    int32_t count;
  } gained[] = {
      {"{}", M::CardShopType::DRAW_CARD, 2},  // the two in the card table
      {R"({"group":3})", M::CardShopType::DRAW_CARD, 1},
      {R"({"grade":1})", M::CardShopType::DRAW_CARD, 1},
      {R"({"cardshop":2})", M::CardShopType::DIAMOND_DRAW_CARD, 2},
      {R"({"cardshop":2})", M::CardShopType::DRAW_CARD, 0},
      {R"({"upgradeout":5,"theme":6})", M::CardShopType::DRAW_CARD, 1},  // upgradeout ignored
      {R"({"play":1})", M::CardShopType::DRAW_CARD, 0},
  };
  for (const auto& c : gained) {
    SCOPED_TRACE(c.conditions);
    EXPECT_EQ(M::Condition_GetCards(Of(c.conditions), cards, c.cardshop), c.count);
  }
}

// The walkers over the stored missions: daily 41 (upgrades of group 3), 43
// (diamond draws); weekly 42 (upgrades of grade A), 44 (any purchase); the
// events' upgrade tries (61 successes, 62 and 66 tries), gathered cards (63
// group 3 from grade B, 64 only new cards), all-clear (65 of mission group
// 2) and plays (67 any play).
class MissionWalkerTest : public CardVocabularyTest {
 protected:
  // Both mission tables are closed before OpenTables fills them with this fixture's rows. A
  // mission reaches its condition by code: mission 41 names condition 20, which has type 2 and
  // asks for group 3. Whether it is daily or weekly comes from the category in the loaded state, 0
  // or 1.
  void SetUp() override {
    CardVocabularyTest::SetUp();
    MissionDataControl::Close();
    MissionDetailControl::Close();
    missiontest::OpenTables(R"([
      {"code":20,"type":2,"conditionScript":"{\"group\":3}"},
      {"code":21,"type":1001,"conditionScript":"{\"grade\":2}"},
      {"code":22,"type":3,"conditionScript":"{\"cardshop\":2}"},
      {"code":23,"type":1002,"conditionScript":""},
      {"code":24,"type":5003,"conditionScript":"{\"success\":1}"},
      {"code":25,"type":5003,"conditionScript":""},
      {"code":26,"type":5002,"conditionScript":"{\"group\":3,\"grade\":1}"},
      {"code":27,"type":5002,"conditionScript":"{\"unduplicate\":1}"},
      {"code":28,"type":5001,"conditionScript":"{\"play\":1}"},
      {"code":29,"type":5004,"conditionScript":"{\"missiongroup\":2}"}])",
                             R"([
      {"code":41,"titleLocale":101,"conditionCode":20,"value":5},
      {"code":42,"titleLocale":101,"conditionCode":21,"value":5},
      {"code":43,"titleLocale":101,"conditionCode":22,"value":5},
      {"code":44,"titleLocale":101,"conditionCode":23,"value":5}])");
    TableType<int16_t, EventMissionData> t("EventMissionData", [](const EventMissionData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(R"([
      {"code":61,"eventCode":5,"groupCode":1,"titleLocale":101,"conditionCode":24,"orderIndex":1},
      {"code":62,"eventCode":5,"groupCode":1,"titleLocale":101,"conditionCode":25,"orderIndex":2},
      {"code":63,"eventCode":5,"groupCode":1,"titleLocale":101,"conditionCode":26,"orderIndex":3},
      {"code":64,"eventCode":5,"groupCode":1,"titleLocale":101,"conditionCode":27,"orderIndex":4},
      {"code":65,"eventCode":5,"groupCode":1,"titleLocale":101,"conditionCode":29,"orderIndex":5},
      {"code":67,"eventCode":5,"groupCode":1,"titleLocale":101,"conditionCode":28,"orderIndex":6},
      {"code":66,"eventCode":6,"groupCode":1,"titleLocale":101,"conditionCode":25,"orderIndex":1}])",
                                          t));
    EventMissionDataControl::Open();
    ASSERT_EQ(Load(R"([{"code":41,"category":0,"progressId":1},{"code":43,"category":0,"progressId":3},
                       {"code":42,"category":1,"progressId":2},{"code":44,"category":1,"progressId":4}])"),
              1000);
    // Builds one state per event mission, with a comma before each but the first. Code 66 is the
    // one that belongs to event 6, so the walkers meet more than one event.
    std::string states = "[";
    for (int code : {61, 62, 63, 64, 65, 67, 66})
      states += std::string(states.size() > 1 ? "," : "") + R"({"code":)" + std::to_string(code) +
                R"(,"category":2,"progressId":)" + std::to_string(code) + R"(,"eventCode":)" +
                (code == 66 ? "6" : "5") + "}";
    Serve("Mission", "getEventMissionList", 1000, states + "]");
    // Stays empty until the callback runs, which keeps "no answer yet" apart from any response
    // code. The callback writes to this local, so the wait has to end before SetUp returns.
    std::optional<int32_t> loaded;
    EventMissionControl::GetEventMissionList([&](int32_t c) { loaded = c; });
    ASSERT_TRUE(RunUntil([&] { return loaded.has_value(); }));
    ASSERT_EQ(loaded, 1000);
    // The flag is cleared and the listener added only after the load, so whatever the tests see of
    // either comes from the walk itself.
    EventMissionAssist::SetIsChanged(false);
    StringArrayTunnel::Add(BroadcastKey::kEventRefresh, BroadcastReceiver<BroadcastArray>::Of<&Ear::On>(&ear_));
  }
  void TearDown() override {
    // The receiver points into this fixture and has to go before the fixture does, or a later
    // broadcast would call a destroyed object.
    StringArrayTunnel::Remove(BroadcastKey::kEventRefresh, BroadcastReceiver<BroadcastArray>::Of<&Ear::On>(&ear_));
    EventMissionAssist::SetIsChanged(false);
    EventMissionControl::Close();
    EventMissionDataControl::Close();
    CardVocabularyTest::TearDown();
  }
  struct Ear {
    int heard = 0;
    void On(const BroadcastArray&) { ++heard; }
  };
  Ear ear_;
};

using N = M::Notice;

TEST_F(MissionWalkerTest, CardUpgradesCountTriesForDailyAndWeeklyAndTriesThenSuccessesForEvents) {
  // Card 11 at grade B meets mission 41's group. Weekly mission 42 asks for grade 2 exactly, so it
  // is still walked and handed out with an amount of 0.
  const InventoryControl::CardItem b11(Record(11, CardGrade::B));
  // Three tries, two of them successes.
  EXPECT_THAT(M::CardIntensify(b11, {0, 1, 0}),
              ::testing::ElementsAre(N{41, 3}, N{42, 0}, N{62, 3}, N{66, 3}, N{61, 2}));
  // A result of 1 is a failed try. It counts as a try for 62 and 66, but mission 61, which wants
  // successes, is left out altogether and gets no zero notice.
  EXPECT_THAT(M::CardIntensify(b11, {1}), ::testing::ElementsAre(N{41, 1}, N{42, 0}, N{62, 1}, N{66, 1}))
      << "no success: no success pass";
  // Once the day has ended only the weekly and event missions count.
  SetNow(WallMs(2026, 12, 27, 2));
  EXPECT_THAT(M::CardIntensify(b11, {0}), ::testing::ElementsAre(N{42, 0}, N{62, 1}, N{66, 1}, N{61, 1}));
  // An ended period makes the walker ask for a reload; it is let finish before the fixture is
  // taken down.
  ASSERT_TRUE(Idle());
}

TEST_F(MissionWalkerTest, CardPurchasesCountByKindAndGatheredCardsAskForAFetchForNewOnlyMissions) {
  const std::vector<Card> cards = {Record(11, CardGrade::A), Record(12, CardGrade::C)};
  EXPECT_THAT(M::GetCardPack(cards, M::CardShopType::DIAMOND_DRAW_CARD), ::testing::ElementsAre(N{43, 2}, N{44, 2}));
  // Mission 43 wants diamond draws and is filtered out before matching, so it is missing from the
  // list instead of appearing with 0.
  EXPECT_THAT(M::GetCardPack(cards, M::CardShopType::DRAW_CARD), ::testing::ElementsAre(N{44, 2}));
  EXPECT_TRUE(M::GetCardPack(cards, M::CardShopType::NONE).empty());
  EXPECT_TRUE(M::GetCardPack({}, M::CardShopType::DRAW_CARD).empty());
  // Purchases for daily and weekly missions send no event refresh; the single broadcast heard
  // below belongs to the event walk.
  EXPECT_EQ(ear_.heard, 0);

  // The new-only mission 64 is not evaluated: it sets the changed flag, and
  // the walk ends with the event refresh broadcast.
  EXPECT_THAT(M::EventGetCardPack(cards, M::CardShopType::DRAW_CARD), ::testing::ElementsAre(N{63, 1}));
  EXPECT_TRUE(EventMissionAssist::IsChanged());
  EXPECT_EQ(ear_.heard, 1);
  EXPECT_TRUE(M::EventGetCardPack({}, M::CardShopType::DRAW_CARD).empty());
  EXPECT_EQ(ear_.heard, 1) << "an empty list walks nothing";
  EXPECT_THAT(M::EventCardUpgrade(InventoryControl::CardItem(Record(11, CardGrade::B))),
              ::testing::ElementsAre(N{63, 1}));
  // Card 12 is of group 4, so mission 63 is walked and handed out with 0.
  EXPECT_THAT(M::EventCardUpgrade(InventoryControl::CardItem(Record(12, CardGrade::B))),
              ::testing::ElementsAre(N{63, 0}));

  // After the week's end no purchase counts.
  SetNow(WallMs(2026, 12, 28, 2));
  EXPECT_TRUE(M::GetCardPack(cards, M::CardShopType::DRAW_CARD).empty());
  ASSERT_TRUE(Idle());
}

TEST_F(MissionWalkerTest, PlaysAndAllClearsWalkTheEventLists) {
  // Mission 67 asks for nothing but "play":1, so it advances without any song or judgement counts
  // being set up.
  EXPECT_THAT(M::MusicCheck(M::MusicClearType::PLAY), ::testing::ElementsAre(N{67, 1}));
  EXPECT_TRUE(M::MusicCheck(M::MusicClearType::CLEAR).empty()) << "67 counts any play only";
  // Event and mission group must both fit. Group 3 meets no mission of event 5, and event 6 has no
  // all-clear mission, so both answer an empty list, not a zero notice.
  EXPECT_THAT(M::MissionAllClear(MissionType::EVENT_MISSION_CLEAR, 5, 2), ::testing::ElementsAre(N{65, 1}));
  EXPECT_TRUE(M::MissionAllClear(MissionType::EVENT_MISSION_CLEAR, 5, 3).empty());
  EXPECT_TRUE(M::MissionAllClear(MissionType::EVENT_MISSION_CLEAR, 6, 2).empty());
  EXPECT_TRUE(M::MissionAllClear(MissionType::EVENT_MISSION_CLEAR, 0, 2).empty()) << "no event named";
}

}  // namespace
}  // namespace gn
