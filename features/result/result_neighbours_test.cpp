// The game's neighbours of the result scene: what the leader-card popup of
// the RankingLeaderCard step is opened with.
#include "features/result/result_neighbours.h"

#include <gtest/gtest.h>

#include "app/ui/view_control.h"
#include "client/model/account_records.h"
#include "features/account/player/user_control.h"
#include "features/card/card_test_support.h"
#include "features/league/league_result_popups.h"

namespace gn {
namespace {

TEST(ResultNeighboursTest, TheLeaderCardPopupShowsThePlayersNicknameAndThePlaysScore) {
  Player me;
  me.objectID = 42;
  me.nickname = "Mina";
  me.profileCode = 3;
  UserControl::Open(me);
  cardtest::Locales(R"([{"code":100402001,"koKR":"Changed","enUS":"Changed","esES":"Changed"}])");
  ResultLeaderCardChange change;
  change.totalScore = 123456;
  const auto params = ResultNeighbours::LeaderCardParams(change);
  const auto* p = dynamic_cast<const LeagueLeaderCardPopup::Params*>(params.get());
  ASSERT_NE(p, nullptr) << "the popup's own parameters, not its texts alone";
  EXPECT_EQ(p->nickname, "Mina");
  EXPECT_EQ(p->score, 123456);
  EXPECT_EQ(p->profilePath, ViewControl::ToProfilePath(3));
  EXPECT_FALSE(p->prevCardParams);  // no card on the row before
  EXPECT_FALSE(p->nextCardParams);
  EXPECT_EQ(p->title, "Changed");
  Storage<int32_t, LocaleData>::Close();
  UserControl::Close();
}

}  // namespace
}  // namespace gn
