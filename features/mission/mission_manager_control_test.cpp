#include "features/mission/mission_manager_control.h"

#include <gmock/gmock.h>

#include "client/response_code.h"
#include "features/mission/mission_test_support.h"

namespace gn {
namespace {

using M = MissionManagerControl;
using CT = M::ConditionType;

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
  ASSERT_EQ(M::ConditionKeys().size(), std::size(rows));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    const auto type = M::ParseConditionType(r.key);
    ASSERT_TRUE(type);
    EXPECT_EQ(static_cast<int32_t>(*type), r.value);
  }
  for (const char* other : {"Play", "MISS", "sPerfect", "clear", ""}) EXPECT_FALSE(M::ParseConditionType(other)) << other;
}

TEST(MissionVocabularyTest, ConditionObjectsAreObjectsOfIntegersInMemberOrder) {
  const auto c = MissionConditions::Parse(R"({"music":10,"difficult":2,"play":1})", nullptr);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->size(), 3u);
  EXPECT_EQ(c->Entries()[0].first, "music");
  EXPECT_EQ(c->Entries()[2].second, 1);
  EXPECT_TRUE(MissionConditions::Parse("", nullptr)->empty());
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
  M::PlayFacts fourMisses = play;
  fourMisses.miss = 4;
  const struct {
    const char* conditions;
    M::MusicClearType clear;
    const M::PlayFacts& facts;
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
    EXPECT_EQ(M::IsCardShop(Of(R"({"cardshop":2})"), kind), kind == CS::NONE || kind == CS::DIAMOND_DRAW_CARD);
  }
  const struct {
    const char* conditions;
    int32_t group;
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
  EXPECT_TRUE(M::IsSuccess(Of("{}"), M::CardIntensifySuccessType::TRY));
  EXPECT_FALSE(M::IsSuccess(Of("{}"), M::CardIntensifySuccessType::SUCCESS));
  EXPECT_TRUE(M::IsSuccess(Of(R"({"success":1})"), M::CardIntensifySuccessType::SUCCESS));
  EXPECT_FALSE(M::IsUnduplicate(Of(R"({"unduplicate":1})")));
  EXPECT_TRUE(M::IsUnduplicate(Of(R"({"unduplicate":0})")));
  EXPECT_FALSE(M::IsUpgradeout(Of(R"({"upgradeout":2})")));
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
    SetNow(WallMs(2026, 12, 26, 10));
    ASSERT_EQ(Load("[]"), 1000);
    const size_t before = posted_.size();
    SetNow(c.now);
    EXPECT_EQ(M::GetRefreshType(), c.answer);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(posted_.size(), before + (c.reload ? 1 : 0));
  }
  SetNow(WallMs(2026, 12, 26, 10));
  ASSERT_EQ(Load("[]"), 1000);
  SetNow(WallMs(2026, 12, 27, 2));
  EXPECT_EQ(M::GetRefreshType(), MissionControl::EVENT_TYPE::Daily);
  ASSERT_TRUE(Idle());
}

}  // namespace
}  // namespace gn
