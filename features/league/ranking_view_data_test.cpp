// Ranking rows filled from weekly, arena and nova-league rows over the sample
// card catalogue: the person, the player's own row, the reward of the place
// and the leader card drawn from the card definition's own paths.

#include "features/league/ranking_view_data.h"

#include <gtest/gtest.h>

#include "app/ui/view_control.h"
#include "client/model/nova_league_records.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"
#include "features/card/card_test_support.h"
#include "features/league/arena/arena_tables.h"
#include "features/league/league_ranking_row.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/result/rankings/ranking.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using G = ViewControl::Game;
using TYPE = RankingItemParams::TYPE;
constexpr int16_t kCard = 111;  // a sample card with a theme type

// Runs on the sample card world with a known player, "me" with picture 77, and picture paths that
// spell out their code. The rows' people use other codes, so a wrong source shows in the path.
class RankingViewDataTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    cardtest::OpenContentCatalogue();
    InventoryControl::ApplyConfig();
    UserControl::SetNickname("me");
    UserControl::SetProfileCode(77);
    // The hooks return readable text such as "profile12", which lets a test name the expected path
    // directly.
    G::ProfileImagePath = [](int32_t code) { return "profile" + std::to_string(code); };
    G::EmblemImagePath = [](int16_t code) { return "emblem" + std::to_string(code); };
  }
  void TearDown() override {
    // The league mode is global, and one test switches it to the nova league; left alone it would
    // colour the rows of later tests.
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    // The hooks are static as well and would outlive the fixture if they were not cleared.
    G::ProfileImagePath = nullptr;
    G::EmblemImagePath = nullptr;
    // The controls close before the storages beneath them, the reverse of the order in which the
    // reward test opens them. The calls also run after tests that opened neither.
    LeagueWeeklyRewardControl::Close();
    Storage<int16_t, LeagueWeeklyRewardData>::Close();
    ArenaRewardControl::Close();
    Storage<int16_t, ArenaRewardData>::Close();
    CardWorld::TearDown();
  }
  // Builds the person a Ranking or ArenaRanking holds. The object id is the same for everyone, as
  // these tests tell rows apart by nickname, picture and card.
  static std::shared_ptr<GlintnovaLeagueRank::RankInfo> User(std::string name, int32_t profile, LeaderCard card) {
    auto user = std::make_shared<GlintnovaLeagueRank::RankInfo>();
    user->nickname = std::move(name);
    user->profileCode = profile;
    user->objectID = 42;
    user->leaderCard = card;
    return user;
  }
  // Dereferences the lookup, so the sample catalogue must be open and contain kCard.
  static const CardControl::Data& Definition() { return *CardControl::Find(kCard); }
};

TEST_F(RankingViewDataTest, ARowShowsItsPersonAndTheLeaderCardsOwnPaths) {
  RankingItemParams shared;
  auto& none = RankingViewData::GetRankingItemViewData(nullptr, 4, std::nullopt, TYPE::Promote, shared, false, false,
                                                       false);
  // The return value is the caller's own buffer, not a copy, which lets callers reuse one buffer.
  EXPECT_EQ(&none, &shared);
  EXPECT_EQ(shared.type, TYPE::Promote);
  EXPECT_EQ(shared.place, 0) << "without a ranking only the kind is set";

  Ranking row(User("other", 12, LeaderCard{kCard, CardGrade::A, 3}));
  row.Rank = 5;
  row.Score = 9000;
  RankingItemParams theirs;
  // The last three flags are all true here, so each must reach its field: isStencil, is1stEffect
  // and isTransformRefresh. The later redraw passes false to show that they are written again.
  RankingViewData::GetRankingItemViewData(&row, 3, std::nullopt, TYPE::None, theirs, true, true, true);
  EXPECT_EQ(theirs.place, 3);
  EXPECT_EQ(theirs.rank, 5);
  EXPECT_EQ(theirs.score, 9000);
  EXPECT_TRUE(theirs.isTransformRefresh && theirs.is1stEffect);
  EXPECT_EQ(theirs.nickname, "other");
  EXPECT_EQ(theirs.profilePath, "profile12");
  EXPECT_EQ(theirs.emblemPath, "emblem" + std::to_string(Definition().GroupCode()));
  // photoPath is compared as a pointer, so a second string with the same text would fail.
  EXPECT_EQ(theirs.cardParams.photoPath, Definition().SmallImagePath()) << "the definition's path, made once";
  ASSERT_TRUE(Definition().ThemeType());
  // Grade A maps to tier 2 here, and the nova-league test below expects tier 3 for grade S.
  EXPECT_EQ(theirs.cardParams.tierPath,
            Definition().ThemeType()->GetGradeImagePath(2, ThemeTypeControl::TYPE::Small));
  EXPECT_EQ(theirs.cardParams.level, 3);
  EXPECT_TRUE(theirs.cardParams.isStencil);
  EXPECT_FALSE(theirs.cardParams.isGray);
  EXPECT_FALSE(theirs.color.has_value()) << "outside a nova-league play the colour stays";

  // The player's own row shows the player's nickname and picture; a person
  // without a known leader card shows none; a nova-league play colours it.
  Ranking mine(User("stale name", 12, LeaderCard{}));
  GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Glintnova);
  RankingItemParams own;
  // The person carries "stale name" and picture 12; the kind My must replace them with "me" and
  // 77.
  RankingViewData::GetRankingItemViewData(&mine, 1, std::nullopt, TYPE::My, own, false, false, false);
  EXPECT_EQ(own.nickname, "me");
  EXPECT_EQ(own.profilePath, "profile77");
  EXPECT_EQ(own.emblemPath, "") << "no card: no emblem group";
  EXPECT_EQ(own.cardParams.photoPath, nullptr);
  // The colour is optional and stays empty outside a nova-league play, so its presence is checked
  // before a channel of it is read.
  ASSERT_TRUE(own.color.has_value());
  EXPECT_EQ(own.color->b, ViewControl::GLINTNOVA_LEAGUE_COLOR.b);

  // A redrawn row takes the same shared paths again.
  RankingViewData::GetRankingItemViewData(&row, 3, std::nullopt, TYPE::None, theirs, false, false, false);
  EXPECT_EQ(theirs.cardParams.photoPath, Definition().SmallImagePath());
  // The earlier fill set this flag on the same buffer, so false proves that a redraw overwrites
  // it.
  EXPECT_FALSE(theirs.cardParams.isStencil);
}

TEST_F(RankingViewDataTest, ARowViewDrawsTheLeaderCardWhereItsPlaceShowsOne) {
  // Registered before the row is made, because the row carries a small card widget.
  RegisterCardWidgetTemplates();
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  engine::ui::MakeCanvasRoot(*root);
  LeagueRankingRow* view = MakeLeagueRankingRow(*root, "Row", 540, {0, 0});
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->card.get(), nullptr);
  Ranking row(User("other", 12, LeaderCard{kCard, CardGrade::A, 3}));
  Ranking bare(User("bare", 12, LeaderCard{}));
  using PLACE = LeagueRankingRow::PLACE;
  // The card needs both a place that shows one and a person who has one. The lobby place hides it
  // although the row has a card, and the bare person has none to show at a place that otherwise
  // does.
  const struct {
    const Ranking* ranking;
    PLACE place;
    bool shown;
  } rows[] = {{&row, PLACE::RANKING_RESULT, true}, {&row, PLACE::CHANGE_RANK, true},
              {&row, PLACE::LOBBY_RANK, false}, {&bare, PLACE::RANKING_RESULT, false}};
  for (const auto& r : rows) {
    RankingItemParams p;
    RankingViewData::GetRankingItemViewData(r.ranking, static_cast<int32_t>(r.place), std::nullopt, TYPE::None, p,
                                            false, false, false);
    // One view is refreshed for the four cases in turn. The last two follow shown cards, so they
    // also check that a visible card is hidden again.
    view->Refresh(p);
    EXPECT_EQ(view->card->gameObject()->activeSelf(), r.shown) << static_cast<int32_t>(r.place);
    if (r.shown) {
      EXPECT_EQ(view->card->paramBuffer().photoPath, Definition().SmallImagePath());
    }
  }
  // Takes the row under the canvas down too, before the fixture closes the card world.
  engine::Object::DestroyImmediate(root);
}

TEST_F(RankingViewDataTest, RowsTakeTheRewardOfTheirPlace) {
  auto weekly = std::make_shared<LeagueWeeklyRewardData>();
  weekly->code = 1;
  weekly->leagueClass = LeagueWeeklyClass::CLASS_G2;
  // Grade 3 is the place this row pays; a ranking with Rank 3 finds it below.
  weekly->grade = 3;
  weekly->quantity = 40;
  // First place of G2: the base row (50) and a grade-0 row above code 1000
  // of the same kind (300), which the week's end pays together.
  auto base = std::make_shared<LeagueWeeklyRewardData>();
  base->code = 7;
  base->leagueClass = LeagueWeeklyClass::CLASS_G2;
  base->quantity = 50;
  // Copying the base row keeps class and grade, so just the code and the quantity differ.
  auto added = std::make_shared<LeagueWeeklyRewardData>(*base);
  added->code = 1100;
  added->quantity = 300;
  // The rows are keyed by code and stored before the control opens, as the control finds its
  // rewards among them.
  Storage<int16_t, LeagueWeeklyRewardData>::Open({base, weekly, added},
                                                 [](const LeagueWeeklyRewardData& v) { return v.code; });
  LeagueWeeklyRewardControl::Open();
  Ranking first(User("leader", 13, LeaderCard{}));
  // Rank 0 is first place and matches the rows whose grade was left at 0.
  first.Rank = 0;
  RankingItemParams top;
  RankingViewData::GetRankingItemViewData(&first, 0, LeagueWeeklyClass::CLASS_G2, TYPE::None, top, false, false, false);
  // The row shown is the base one; the added row contributes its quantity, 50 + 300 = 350, but
  // does not replace it.
  EXPECT_EQ(top.rewardInfo, base);
  EXPECT_EQ(top.rewardQuantity, 350) << "first place shows the class's summed reward";
  Ranking row(User("other", 12, LeaderCard{}));
  row.Rank = 3;

  RankingItemParams league;
  // The place argument is 0 while the rank is 3, so finding the 40 of grade 3 shows that the rank
  // picks the reward.
  RankingViewData::GetRankingItemViewData(&row, 0, LeagueWeeklyClass::CLASS_G2, TYPE::None, league, false, false,
                                          false);
  EXPECT_EQ(league.rewardInfo, weekly);
  EXPECT_EQ(league.rewardQuantity, 40);
  EXPECT_EQ(league.rewardArenaInfo, nullptr);
  // The same buffer still holds the G2 reward from the call before, so null here means it was
  // cleared.
  RankingViewData::GetRankingItemViewData(&row, 0, LeagueWeeklyClass::CLASS_B1, TYPE::None, league, false, false,
                                          false);
  EXPECT_EQ(league.rewardInfo, nullptr) << "another class has no row for the place";
  // Put back by hand, since the call above has emptied it and the next check would otherwise pass
  // without any clearing.
  league.rewardInfo = weekly;
  RankingViewData::GetRankingItemViewData(&row, 0, std::nullopt, TYPE::None, league, false, false, false);
  EXPECT_EQ(league.rewardInfo, nullptr) << "no class: no reward";

  // The arena's rewards are closed in the game: its rows show none; opened,
  // the row of the place's range.
  ArenaRanking arenaRow(User("other", 12, LeaderCard{kCard, CardGrade::R, 42}));
  arenaRow.Rank = 3;
  RankingItemParams arena;
  // Place 5 and rank 3 differ on purpose, and the kind My swaps in the player's nickname on arena
  // rows as well.
  RankingViewData::GetArenaRankingItemViewData(&arenaRow, 5, TYPE::My, arena, false, false, false);
  EXPECT_EQ(arena.rewardArenaInfo, nullptr);
  EXPECT_EQ(arena.nickname, "me");
  EXPECT_EQ(arena.cardParams.photoPath, Definition().SmallImagePath()) << "the arena's own leader card";
  // The card's grade R must arrive as the flag for that kind of card.
  EXPECT_TRUE(arena.cardParams.isRCard);
  auto range = std::make_shared<ArenaRewardData>();
  range->code = 1;
  // An arena reward covers a range of ranks, and rank 3 lies within 0 to 10.
  range->gradeMin = 0;
  range->gradeMax = 10;
  Storage<int16_t, ArenaRewardData>::Open({range}, [](const ArenaRewardData& v) { return v.code; });
  ArenaRewardControl::Open();
  // Nothing but the rewards being open has changed for the lookup, so the same ranking now finds
  // its range.
  RankingViewData::GetArenaRankingItemViewData(&arenaRow, 5, TYPE::None, arena, false, false, false);
  EXPECT_EQ(arena.rewardArenaInfo, range);
  EXPECT_EQ(arena.rewardInfo, nullptr);
  EXPECT_EQ(arena.place, 5);
  RankingItemParams empty;
  RankingViewData::GetArenaRankingItemViewData(nullptr, 5, TYPE::Degrade, empty, false, false, false);
  // As with weekly rows, a missing ranking still passes on its kind and leaves the reward empty.
  EXPECT_EQ(empty.type, TYPE::Degrade);
  EXPECT_EQ(empty.rewardArenaInfo, nullptr);
}

TEST_F(RankingViewDataTest, TheOwnNovaLeagueRowOfAFinishedWeek) {
  GlintnovaLeagueReward reward;
  // Rank and score are both non-zero, so they would show it if the temporary ranking's zeros were
  // left in place.
  reward.rank = 12;
  reward.score = 345678;
  reward.rate = 0.25;
  reward.leaderCard = LeaderCard{kCard, CardGrade::S, 4};
  const RankingItemParams row = RankingViewData::GetNovaRankingItemData(reward);
  EXPECT_EQ(row.type, TYPE::My);
  // The place is the fixed lobby constant 1 and has nothing to do with the rank of 12.
  EXPECT_EQ(row.place, RankingItemParams::LOBBY_RANK_NOVA);
  EXPECT_FALSE(row.isTransformRefresh);
  EXPECT_EQ(row.rank, 12);
  EXPECT_EQ(row.score, 345678);
  EXPECT_DOUBLE_EQ(row.rate, 0.25);
  EXPECT_EQ(row.nickname, "me");
  EXPECT_EQ(row.profilePath, "profile77");
  EXPECT_EQ(row.emblemPath, "emblem" + std::to_string(Definition().GroupCode()));
  EXPECT_EQ(row.cardParams.photoPath, Definition().SmallImagePath());
  EXPECT_EQ(row.cardParams.level, 4);
  EXPECT_EQ(row.cardParams.tier, 3);
  EXPECT_FALSE(row.cardParams.isStencil);

  // The same reward without a card: emblem and photo both come from the leader card, so both must
  // go.
  reward.leaderCard = LeaderCard{};
  const RankingItemParams bare = RankingViewData::GetNovaRankingItemData(reward);
  EXPECT_EQ(bare.emblemPath, "");
  EXPECT_EQ(bare.cardParams.photoPath, nullptr);
}

}  // namespace
}  // namespace gn
