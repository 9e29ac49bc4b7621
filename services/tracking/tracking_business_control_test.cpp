// Business reporting against the recording analytics service: the range
// labels, the earned-currency pairs of a grant list, card and card-book
// labels, league results and the inventory capacity's label.

#include "services/tracking/tracking_business_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/analytics.h"
#include "features/card/card_item.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

using T = TrackingBusinessControl;

// Every test here gets its own recorder, and what it sent is checked against the vocabulary at the
// end, so a new event form has to be known there too.
class TrackingBusinessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recorder = std::make_unique<engine::RecordingAnalytics>();
    // Taken before the move: the recorder stays where it is when its unique_ptr is handed over, so
    // the pointer to its event list remains good while the recorder is installed.
    events_ = &recorder->events;
    engine::Analytics::Install(std::move(recorder));
  }
  void TearDown() override {
    // Whatever a test made the operations send is the game's vocabulary.
    for (const auto& e : *events_) EXPECT_EQ(vocabulary::Check(e), "");
    // Comes after the loop because events_ points into the recorder that this call replaces.
    engine::Analytics::Install(nullptr);
  }
  // category/name/p1/p2 then each named value as name=value.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& e : *events_) {
      std::string line = e.category + "/" + e.name + "/" + e.parameter1 + "/" + e.parameter2;
      // A value without a name is left out even when it is not zero, so an event with no value
      // names ends after its second parameter.
      if (!e.value1Name.empty()) line += " " + e.value1Name + "=" + std::to_string(e.value1);
      if (!e.value2Name.empty()) line += " " + e.value2Name + "=" + std::to_string(e.value2);
      if (!e.value3Name.empty()) line += " " + e.value3Name + "=" + std::to_string(e.value3);
      out.push_back(line);
    }
    return out;
  }
  std::vector<engine::AnalyticsEvent>* events_ = nullptr;
};

TEST(TrackingBusinessLabelTest, EachValueFallsInItsRange) {
  using Label = std::optional<std::string>;
  struct Row {
    Label (*table)(int64_t);
    int64_t value;
    Label label;
  };
  // The rows sit on the edges, where an upper bound still belongs to its range: 100 gives 0~100
  // and 101 opens 101~300. Below the first bound there is no label, which is -1 for diamonds but
  // already 199 for the capacity, whose ranges start at 200.
  const Row rows[] = {
      {&T::DiamondLabel, 0, "0~100"},
      {&T::DiamondLabel, 100, "0~100"},
      {&T::DiamondLabel, 101, "101~300"},
      {&T::DiamondLabel, 50000, "25001~50000"},
      {&T::DiamondLabel, 50001, "50001~"},
      {&T::DiamondLabel, -1, std::nullopt},
      {&T::RhythmPointLabel, 10001, "10001~25000"},
      {&T::RhythmPointLabel, 5000001, "5000001~"},
      {&T::HeadphoneLabel, 1000, "501~1000"},
      {&T::VintreCoinLabel, 100001, "100001~"},
      {&T::ExpansionInventoryLabel, 1250, "1001~1250"},
      {&T::HaveCardLabel, 701, "701~"},
      {&T::InvenCapacityLabel, 199, std::nullopt},
      {&T::InvenCapacityLabel, 200, "200~240"},
      {&T::InvenCapacityLabel, 2501, "2501~"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.table(row.value), row.label) << row.value;

  EXPECT_EQ(T::LeagueClassLabel(LeagueWeeklyClass::CLASS_B1), "bronze 01");
  EXPECT_EQ(T::LeagueClassLabel(LeagueWeeklyClass::CLASS_S3), "silver 03");
  EXPECT_EQ(T::LeagueClassLabel(LeagueWeeklyClass::CLASS_P3), "platinum 03");
  EXPECT_EQ(T::LeagueClassLabel(LeagueWeeklyClass::CLASS_M1), "");
  // Grade R takes the level into its label, 3 giving R3, while NON stays empty at the same level.
  // The grade -1 is not empty but gives the word EMPTY.
  EXPECT_EQ(T::CardBookLabel(static_cast<int32_t>(CardGrade::R), 3), "R3");
  EXPECT_EQ(T::CardBookLabel(static_cast<int32_t>(CardGrade::NON), 3), "");
  EXPECT_EQ(T::CardBookLabel(-1, 0), "EMPTY");
  EXPECT_EQ(T::CardBookLabel(static_cast<int32_t>(CardGrade::A), 0), "A");
  EXPECT_EQ(T::CardGradeLabel(InventoryControl::CardItem(nullptr, CardGrade::S, 25)), "S.25");
}

TEST_F(TrackingBusinessTest, GrantsAreSummedIntoPaidAndFreePairs) {
  std::vector<RecentProvide> grants(4);
  grants[0].item = PaymentCategory::DIAMOND, grants[0].quantity = 30;
  grants[1].item = PaymentCategory::FREE_DIAMOND, grants[1].quantity = 20;
  grants[2].item = PaymentCategory::FREE_VINTRECOIN, grants[2].quantity = 5;
  grants[3].item = PaymentCategory::NICKNAME_CHANGER, grants[3].quantity = 9;
  T::SendProvideList(grants, "normal", "message");
  // Diamonds add up to 30 + 20 = 50, split once under the caller's value name and once under
  // quantity. The coin has no paid grant, so its paid part is sent as 0 rather than left out.
  // NICKNAME_CHANGER is no currency and its 9 appears nowhere.
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "01_economy/04_earnDiamond/normal/ quantity=50 PAID_message=30 FREE_message=20",
                        "01_economy/04_earnDiamond/normal/ PAID_quantity=30 FREE_quantity=20",
                        "01_economy/12_earnVintreCoin/normal/ quantity=5 PAID_message=0 FREE_message=5",
                        "01_economy/12_earnVintreCoin/normal/ PAID_quantity=0 FREE_quantity=5",
                    }));
  // Empties the recorder so the next expectation sees later sends alone; TearDown then has just
  // those to check.
  events_->clear();
  T::SendProvideList({grants[3]}, "normal", "message");
  T::SendProvideList({}, "normal", "message");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TrackingBusinessTest, BalancesLeagueResultsAndSalesCarryTheirLabels) {
  // The three balances are labelled separately: 101 falls in 101~300, -1 has no range and drops
  // just the paid event, and 0 still counts as 0~100.
  T::SendDiamond("06_propertyDiamond", 101, "06_1_propertyPaidDiamond", -1, "06_2_propertyFreeDiamond", 0);
  T::SendExpasionInventory(-3);
  // A rise in class puts the new label in the first parameter, as gold 03 to platinum 01 does; a
  // fall puts it in the second, as gold 03 to gold 02 does.
  T::SendLeagueResult(LeagueWeeklyClass::CLASS_G3, LeagueWeeklyClass::CLASS_P1);
  T::SendLeagueResult(LeagueWeeklyClass::CLASS_G3, LeagueWeeklyClass::CLASS_G2);
  T::SendLeagueResult(LeagueWeeklyClass::CLASS_P3, LeagueWeeklyClass::CLASS_M1);
  // Held in a variable because the expected lines ask the same card for its price, so the test
  // does not depend on the amount.
  InventoryControl::CardItem card(nullptr, CardGrade::B, 7);
  T::SendCardSell(card);
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "01_economy/06_propertyDiamond// 101~300=1",
                        "01_economy/06_2_propertyFreeDiamond// 0~100=1",
                        "05_league/result/platinum 01/ platinum 01=1",
                        "05_league/result//gold 02 gold 02=1",
                        "05_league/result//",  // into the master classes: empty labels
                        "01_economy/01_earnRhythmPoint/normal/ quantity=" + std::to_string(card.SellPrice()) +
                            " FREE_sell=" + std::to_string(card.SellPrice()),
                        "01_economy/01_earnRhythmPoint/normal/ FREE_quantity=" + std::to_string(card.SellPrice()),
                        "03_card/01_sellCard/_/ B.7=1",
                    }));
}

}  // namespace
}  // namespace gn
