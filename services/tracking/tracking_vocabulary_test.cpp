// The vocabulary the road and the business tests check events against: it
// takes the forms the game sends and refuses near misses (a named value
// where the short form has none, a corrected misspelling, a wrong source).

#include "services/tracking/tracking_vocabulary_test_support.h"

#include <gtest/gtest.h>

namespace gn {
namespace {

TEST(TrackingVocabularyTest, TakesTheGamesFormsAndRefusesNearMisses) {
  struct Row {
    engine::AnalyticsEvent event;
    bool inVocabulary;
  };
  const Row rows[] = {
      {{"08_connecting", "3_AgreeTerm", "", "", "", 1, "", 0, "", 0}, true},
      {{"08_connecting", "3_AgreeTerm", "", "", "value", 1, "", 0, "", 0}, false},
      {{"07_url", "Popup_Exit", "Twitter_Click", "", "", 1, "", 0, "", 0}, true},
      {{"p90_video_ads", "01_home", "", "", "", 1, "", 0, "", 0}, false},  // defined, never sent
      {{"02_information", "accountInfomation", "", "", "changeEmail", 1, "", 0, "", 0}, true},
      {{"02_information", "accountInformation", "", "", "changeEmail", 1, "", 0, "", 0}, false},
      {{"02_information", "accountInfomation", "changeEmail", "", "quantity", 1, "", 0, "", 0}, false},
      {{"02_information", "profileImgae", "prof_01", "", "quantity", 1, "", 0, "", 0}, true},
      {{"04_flow", "shopCard", "cardBook", "", "quantity", 1, "", 0, "", 0}, true},
      {{"04_flow", "shopCard", "lobby", "", "quantity", 1, "", 0, "", 0}, false},
      {{"01_economy", "04_earnDiamond", "normal", "", "quantity", 50, "PAID_message", 30, "FREE_message", 20}, true},
      {{"01_economy", "05_useDiamond", "normal", "", "quantity", 30, "gnl_change_music", 30, "", 0}, true},
      {{"01_economy", "10_popupStore", "event", "", "", 0, "", 0, "", 0}, true},
      {{"01_economy", "06_1_propertyPaidDiamond", "", "", "101~300", 1, "", 0, "", 0}, true},
      {{"01_economy", "06_1_propertyPaidDiamond", "", "", "101", 1, "", 0, "", 0}, false},
      {{"03_card", "01_sellCard", "a_b", "g", "S.25", 1, "", 0, "", 0}, true},
      {{"06_cardbook", "currentRatingg1", "", "", "R3", 1, "", 0, "", 0}, true},
      {{"05_league", "result", "platinum 01", "", "platinum 01", 1, "", 0, "", 0}, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(vocabulary::Check(row.event).empty(), row.inVocabulary)
        << row.event.category << "/" << row.event.name << "/" << row.event.parameter1 << " " << row.event.value1Name;
}

}  // namespace
}  // namespace gn
