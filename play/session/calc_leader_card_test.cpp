// The leader card reported with a finished play, against the player's row.

#include <gtest/gtest.h>

#include "client/model/league_records.h"
#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// Supplies the two cards that the tests tell apart by code: 100 is the row's card and 200 the
// newly offered one.
class LeaderCardTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // The card data has to be in place before the catalogue is opened on it.
    cardtest::Cards(R"([{"code":100,"groupID":5},{"code":200,"groupID":5}])");
    OpenCatalogue();
  }
  static InventoryControl::CardPtr Card(int16_t code) {
    return std::make_shared<InventoryControl::CardItem>(CardControl::FindShared(code), CardGrade::C, 1);
  }
};

// Each case builds a league row and asks which card stands. The new card wins when there is no
// row, when the row has no card, or when the total is strictly above the top score.
TEST_F(LeaderCardTest, TheNewCardOnlyWhenThePlayBeatsTheRow) {
  // The row shows card 100; its top record is worth `top` (none: no record).
  struct Case {
    const char* name;
    bool row, rowCard;
    std::optional<int32_t> top;
    int32_t total;
    bool newCard;
    int16_t expected;  // 0: none
  };
  // The last two cases fix the value of a missing record: a total of 0 beats it and -1 does not,
  // so it counts as -1. A null new card never displaces the row's card, even at 900 against 500.
  const Case cases[] = {
      {"no row", false, false, std::nullopt, 10, true, 200},
      {"no row, no new card", false, false, std::nullopt, 10, false, 0},
      {"a row without a card", true, false, 500, 10, true, 200},
      {"no new card", true, true, 500, 900, false, 100},
      {"a tie keeps the row's card", true, true, 500, 500, true, 100},
      {"a lower top score", true, true, 400, 500, true, 200},
      {"a higher top score", true, true, 600, 500, true, 100},
      {"no top record", true, true, std::nullopt, 0, true, 200},
      {"no top record, a negative total", true, true, std::nullopt, -1, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto member = std::make_shared<LeagueWeeklyInfo::Ranking>();
    // Card ID 0 stands for a row without a card.
    member->leaderCard.cardID = c.rowCard ? 100 : 0;
    Ranking row(member);
    // The score goes into the member before RankingRecord is built from it. An empty record list
    // gives the case without a top score.
    if (c.top) {
      member->music1ID = 1;
      member->score1 = *c.top;
      row.Record = std::make_shared<RankingRecord>(member);
    } else {
      row.Record = std::make_shared<RankingRecord>(std::vector<RecordInfo>{});
    }
    const auto got = GameControl::LeaderCardAgainst(c.row ? &row : nullptr, c.total, c.newCard ? Card(200) : nullptr);
    // A null result is compared as 0, the table's value for no card.
    EXPECT_EQ(got ? got->CardID() : 0, c.expected);
  }
}

// Here a missing record counts as 0, where the league row counts it as -1: a total of 1 wins and a
// total of 0 keeps card 100.
TEST_F(LeaderCardTest, TheArenaRowScoresZeroWithoutATopRecord) {
  auto member = std::make_shared<LeagueWeeklyInfo::Ranking>();
  member->leaderCard.cardID = 100;
  ArenaRanking row(member);
  EXPECT_EQ(GameControl::LeaderCardAgainst(&row, 1, Card(200))->CardID(), 200);
  EXPECT_EQ(GameControl::LeaderCardAgainst(&row, 0, Card(200))->CardID(), 100);
  EXPECT_EQ(GameControl::LeaderCardAgainst(&row, 1, nullptr)->CardID(), 100);
  // The cast gives the null pointer a row type, so the call is made for an arena row. With neither
  // a row nor a new card the result is null.
  EXPECT_EQ(GameControl::LeaderCardAgainst(static_cast<const ArenaRanking*>(nullptr), 1, nullptr), nullptr);
  // The running game: no league row is loaded, so the new card stands.
  EXPECT_EQ(GameControl::CalcLeaderCard(5, Card(200))->CardID(), 200);
}

}  // namespace
}  // namespace gn
