/*
 * Checks how grants turn into records, inventory cards and player counters. Most tests hand grants
 * to the fixture's Gather, look the record up by tag and compare its fields. Those about repeated
 * handing call Clear, CreateList and AddRewards themselves, because there it matters whether the
 * same Data or a new one is passed. The delivery state is static and outlives a single test, so
 * some values are read beforehand and compared as differences.
 */
#include "features/reward/provide_control.h"

#include <gtest/gtest.h>

#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/reward/reward_test_support.h"

namespace gn {
namespace {

using rewardtest::CardsContext;
using rewardtest::Grant;
using P = ProvideControl;

class GatherTest : public rewardtest::RewardWorld {};

// Keeps the order of the cards, so comparing the result checks the order of merging as well as the
// members.
std::vector<int64_t> Ids(const std::vector<P::CardPtr>& cards) {
  std::vector<int64_t> out;
  for (const auto& c : cards) out.push_back(c->ObjectID());
  return out;
}

TEST_F(GatherTest, ATagGathersOnlyItsOwnGrantsAndAnEmptyTagGathersAllUnderAll) {
  const std::vector<RecentProvide> grants = {Grant("clearReward", 10, 100), Grant("burningTime", 10, 20)};
  Gather(grants, "clearReward");
  ASSERT_NE(P::FindProvide("clearReward"), nullptr);
  EXPECT_EQ(P::FindProvide("clearReward")->FreeRhythmPoint, 100);
  EXPECT_EQ(P::FindProvide("burningTime"), nullptr);
  EXPECT_EQ(P::FindProvide("all"), nullptr);

  // With no tag given, both grants land in one record: 100 + 20 = 120.
  Gather(grants);
  ASSERT_NE(P::FindProvide("all"), nullptr);
  EXPECT_EQ(P::FindProvide("all")->FreeRhythmPoint, 120);
  EXPECT_EQ(P::FindProvide(""), nullptr);  // no "all" substitution when looking up
}

TEST_F(GatherTest, CountedKindsAreSummedAndNotAppliedWhileIgnoredKindsChangeNothing) {
  // Read before gathering, to show at the end that the diamond kinds raise only the record and
  // leave the player's balance alone.
  const int32_t paid = UserControl::PaidDiamond(), free = UserControl::FreeDiamond();
  // kind, quantity, the counter it lands in (none: nothing gathered)
  struct Row {
    int32_t kind, quantity;
    // A pointer to member lets each row name the record field that its kind must raise.
    int32_t P::Provide::*counter;
  };
  // Covers all eleven kinds that IsCounted accepts, 3 to 7 and 9 to 14.
  const Row rows[] = {
      {4, 100, &P::Provide::PaidDiamond},       {9, 50, &P::Provide::FreeDiamond},
      {5, 7, &P::Provide::PaidRhythmPoint},     {10, 8, &P::Provide::FreeRhythmPoint},
      {6, 2, &P::Provide::PaidHeadphone},       {11, 3, &P::Provide::FreeHeadphone},
      {7, 1, &P::Provide::NicknameChanger},     {12, 4, &P::Provide::PaidVintreCoin},
      {13, 5, &P::Provide::FreeVintreCoin},     {14, 2, &P::Provide::ThemeChanger},
      {3, 10, &P::Provide::CardInventoryExpand},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    Gather({Grant("", row.kind, row.quantity)});
    const P::Provide* r = P::FindProvide("all");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->*row.counter, row.quantity);
  }
  EXPECT_EQ(UserControl::PaidDiamond(), paid);
  EXPECT_EQ(UserControl::FreeDiamond(), free);

  // Kinds for which AddReward has no branch. They carry a readable card context, so one taken for
  // a pack by mistake would show up in the inventory count. The null lookup also relies on Gather
  // starting from an emptied map, since the loop above left a record under "all".
  for (int32_t kind : {26, 28, 34, 35, 36, 37, 38, 51, 52, 53, 64, 22, 99, -3}) {
    SCOPED_TRACE(kind);
    Gather({Grant("", kind, 5, CardsContext(900, 111, 1))});
    EXPECT_EQ(P::FindProvide("all"), nullptr);
  }
  EXPECT_EQ(InventoryControl::CardMapCount(), 0);
}

TEST_F(GatherTest, APackWithAnIconIsItsOwnRevealAndIconlessPacksMergeIntoTheirSheet) {
  // Code 801 belongs to a normal pack of 10. The normal packs of 5 and 30 ask for 800 and 802 and
  // the premium pack of 10 for 804; they find no path and go to their sheets.
  Extras({801});
  Gather({Grant("", 0, 10, CardsContext(1, 111, 10)), Grant("", 0, 5, CardsContext(20, 112, 2)),
          Grant("", 0, 30, CardsContext(30, 113, 3)), Grant("", 30, 10, CardsContext(40, 121, 1)),
          Grant("", 2, 3, CardsContext(50, 122, 3)), Grant("", 17, 1, CardsContext(60, 123, 1))});
  const P::Provide* r = P::FindProvide("all");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->CardPack.size(), 1u);
  EXPECT_EQ(r->CardPack[0].CardItems.size(), 10u);
  ASSERT_NE(r->CardPack[0].iconPath, nullptr);
  EXPECT_EQ(r->CardPack[0].iconPath, ExtraResourceControl::FindPath(801));
  // The two icon-less normal packs: one entry, grant order, the first kind.
  ASSERT_EQ(r->NormalCardSheet.size(), 1u);
  EXPECT_EQ(Ids(r->NormalCardSheet[0].CardItems), (std::vector<int64_t>{20, 21, 30, 31, 32}));
  EXPECT_EQ(r->NormalCardSheet[0].iconPath, nullptr);
  ASSERT_EQ(r->PremiumCardSheet.size(), 1u);
  EXPECT_EQ(r->PremiumCardSheet[0].PaymentCat, PaymentCategory::CARD_PACK_PREMIUM_10);
  ASSERT_EQ(r->SpecialCardSheet.size(), 1u);
  // Kinds 2 and 17 are both special: cards 50 to 52 come first, then 60, and the kind stays that
  // of the first pack.
  EXPECT_EQ(Ids(r->SpecialCardSheet[0].CardItems), (std::vector<int64_t>{50, 51, 52, 60}));
  EXPECT_EQ(r->SpecialCardSheet[0].PaymentCat, PaymentCategory::CARD_PACK_SPECIAL);
  EXPECT_TRUE(r->SuperCardSheet.empty());
  EXPECT_TRUE(r->EventCardSheet.empty());
  // Cards reach the inventory while they are gathered, marked new.
  EXPECT_EQ(InventoryControl::CardMapCount(), 20);
  ASSERT_NE(InventoryControl::FindToCardItem(1), nullptr);
  EXPECT_TRUE(InventoryControl::FindToCardItem(1)->isNew);
}

TEST_F(GatherTest, MaterialCardsOfOneKindMakeOneEntryWithTheirCountsAdded) {
  // Clear does not reset this counter, so earlier tests may have raised it and only the difference
  // can be checked.
  const int32_t typesBefore = P::MaterialTypeCount();
  Gather({Grant("", 15, 3, CardsContext(1, 9001, 1)), Grant("", 15, 2, CardsContext(2, 9001, 1))});
  const P::Provide* r = P::FindProvide("all");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->MaterialCardSheet.size(), 1u);
  EXPECT_EQ(r->MaterialCardSheet[0].code, 9001);
  ASSERT_EQ(r->MaterialCardInfoSheet.count(9001), 1u);
  // The sum of the grants' quantities, 3 + 2, not the number of cards, which is one per grant.
  EXPECT_EQ(r->MaterialCardInfoSheet.at(9001).count, 5);
  EXPECT_EQ(r->MaterialCard, 2);  // the last grant's quantity, set, not added
  EXPECT_EQ(P::MaterialTypeCount(), typesBefore + 1);
  // Clear keeps the material counters.
  P::Clear();
  EXPECT_EQ(P::MaterialTypeCount(), typesBefore + 1);
}

TEST_F(GatherTest, TicketsProfilesAndChoicesAreAppliedOrKeptAsTheirKindSays) {
  const int64_t jumpBefore = UserControl::FindJumpUpTicketCount();
  // The counts of 9 inside the context must lose against the grant's quantity of 2.
  Gather({Grant("", 16, 2, R"([{"category":16,"code":2,"count":9},{"category":16,"code":7,"count":9}])"),
          Grant("", 25, 3, R"([{"category":25,"code":424242,"count":1}])"),
          Grant("", 27, 1, R"([{"objectID":5,"owner":7,"profileCode":3,"createdAt":0}])"),
          Grant("", 62, 1, R"([{"grade":3,"themeList":["1","2"],"isLimited":true}])")});
  const P::Provide* r = P::FindProvide("all");
  ASSERT_NE(r, nullptr);
  // Raised once for the grant, although its context names two codes.
  EXPECT_EQ(r->SelectCardCount, 2);
  ASSERT_EQ(r->SelectCardSheet.size(), 2u);
  EXPECT_EQ(r->SelectCardSheet[0].count, 2);  // each entry's count set to the quantity
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, 2), 2);
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, 7), 2);
  // A jump-up ticket of another code than the player's counts nothing for them.
  EXPECT_EQ(r->JumpUpTicketCount, 3);
  EXPECT_EQ(r->JumpUpTicketSheet.size(), 1u);
  EXPECT_EQ(UserControl::FindJumpUpTicketCount(), jumpBefore);
  EXPECT_EQ(r->ProfileCount, 1);
  ASSERT_EQ(r->ProfileSheet.size(), 1u);
  EXPECT_TRUE(UserControl::IsOwnProfile(3));
  ASSERT_EQ(r->PointRewardSelect.size(), 1u);
  EXPECT_EQ(r->PointRewardSelect[0].grade, 3);
  EXPECT_EQ(r->PointRewardSelect[0].themeList, (std::vector<std::string>{"1", "2"}));
  // The context says true, but only the grade and the themes are copied, so the flag stays at its
  // default.
  EXPECT_FALSE(r->PointRewardSelect[0].isLimited);
}

TEST_F(GatherTest, ResultBonusesFoldIntoTheClearRewardByTheirTag) {
  const std::vector<RecentProvide> grants = {Grant("clearReward", 10, 100), Grant("burningTime", 10, 20),
                                             Grant("combackBonus", 10, 30)};
  P::Clear();
  const auto list = P::CreateList(grants);
  // The same Data list is handed four times. This works because a grant with another tag is passed
  // over before it is marked as gathered; the last tag matches nothing and makes no record.
  for (const char* tag : {"clearReward", "burningTime", "combackBonus", "leagueBonus"}) P::AddRewards(list, tag, 0);
  EXPECT_EQ(P::AddResultRhythmPoint("burningTime", "clearReward"), 20);
  EXPECT_EQ(P::AddResultRhythmPoint("combackBonus", "clearReward"), 30);
  EXPECT_EQ(P::AddResultRhythmPoint("leagueBonus", "clearReward"), 0);  // no such record
  const P::Provide* r = P::FindProvide("clearReward");
  EXPECT_EQ(r->BurningTimeBonusRhythmPoint, 20);
  EXPECT_EQ(r->ComebackBonusRhythmPoint, 30);
  EXPECT_EQ(r->LeagueBonusRhythmPoint, 0);
  // The bonuses go to their own fields, so the clear reward keeps its own 100.
  EXPECT_EQ(r->FreeRhythmPoint, 100);
}

TEST_F(GatherTest, AGrantIsGatheredOnceBetweenTwoClearsHoweverOftenItIsHanded) {
  const std::vector<RecentProvide> grants = {Grant("", 9, 50), Grant("", 0, 5, CardsContext(1, 111, 2))};
  P::Clear();
  const auto list = P::CreateList(grants);
  P::AddRewards(list, "", 0);
  P::AddRewards(list, "", 0);
  // The vector is kept for both calls below, because an untyped RecentProvide is recognised by the
  // address of its element.
  const std::vector<std::any> untyped(grants.begin(), grants.end());
  P::AddRewards(untyped, "", 0);
  P::AddRewards(untyped, "", 0);
  const P::Provide* r = P::FindProvide("all");
  // The typed list once and the untyped list once: they are different handings.
  EXPECT_EQ(r->FreeDiamond, 100);
  EXPECT_EQ(InventoryControl::CardMapCount(), 2);  // an owned card is not added twice
  // Clear also forgets which grants were gathered, so the very same Data objects count again.
  P::Clear();
  P::AddRewards(list, "", 0);
  EXPECT_EQ(P::FindProvide("all")->FreeDiamond, 50);
}

TEST_F(GatherTest, UnreadableOrMisshapenContextsGatherWhatTheyCanAndTheRestGoesOn) {
  // In turn: a card whose id is no number, an object where an array is expected, a profile grant
  // without context, an unknown kind, and a sound grant last, which shows that the failures before
  // it do not stop the list.
  Gather({Grant("", 0, 5, R"([{"objectID":"not a number"}])"), Grant("", 16, 1, R"({"not":"an array"})"),
          Grant("", 27, 2), Grant("", 99, 1), Grant("", 9, 40)});
  const P::Provide* r = P::FindProvide("all");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->NormalCardSheet.empty());
  // Ticket and profile counts rise before the context is read, so they hold the quantities while
  // the sheets stay empty.
  EXPECT_EQ(r->SelectCardCount, 1);
  EXPECT_TRUE(r->SelectCardSheet.empty());
  EXPECT_EQ(r->ProfileCount, 2);
  EXPECT_TRUE(r->ProfileSheet.empty());
  EXPECT_EQ(r->FreeDiamond, 40);
}

TEST_F(GatherTest, NothingIsGatheredWhileDeliveryIsClosed) {
  P::Close();
  P::AddRewards(P::CreateList({Grant("", 9, 40), Grant("", 0, 5, CardsContext(1, 111, 1))}), "", 0);
  EXPECT_EQ(P::FindProvide("all"), nullptr);
  EXPECT_EQ(InventoryControl::CardMapCount(), 0);
  // The answer starts as true, so finding false proves that the callback wrote it. With delivery
  // closed, Open calls back before it returns.
  bool called = false, answer = true;
  P::Open(P::Param(), [&](bool v) { called = true; answer = v; }, "");
  EXPECT_TRUE(called);
  EXPECT_FALSE(answer);
  // Delivery is opened again, since the static state would otherwise stay closed after this test.
  P::Open();
}

TEST_F(GatherTest, MailGrantsAreThoseTakenFromAttachments) {
  // The tag decides, not the kind: the first two grants are both of kind 9, yet only the first is
  // kept. The text may have more before and after it, as in the third tag, and the order of the
  // list is preserved.
  const auto list = P::CreateMeaageList({Grant("PostBox.takeAttachment", 9, 1), Grant("clearReward", 9, 1),
                                         Grant("x.takeAttachmentAll", 4, 1)});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Tag(), "x.takeAttachmentAll");
}

}  // namespace
}  // namespace gn
