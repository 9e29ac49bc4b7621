/*
 * Checks the reward table's sums, lookups and names, and how the class table reads colours. The
 * fixture turns short row specs into records, loads them into storage and opens the table, so a
 * test can reopen it with other rows. Class rows come from the shared league fixture, or from JSON
 * given in the test.
 */
#include "features/league/league_weekly_reward_control.h"

#include <gtest/gtest.h>

#include "features/league/league_test_support.h"

namespace gn {
namespace {

using leaguetest::Warnings;

class RewardTableTest : public leaguetest::LeagueWorld {
 protected:
  struct RowSpec {
    RowSpec(int16_t code_, int32_t leagueClass_, int32_t grade_, int32_t quantity_,
            PaymentCategory kind_ = PaymentCategory::FREE_DIAMOND, std::optional<int64_t> start_ = std::nullopt,
            std::optional<int64_t> end_ = std::nullopt)
        : code(code_), leagueClass(leagueClass_), grade(grade_), quantity(quantity_), kind(kind_), start(start_),
          end(end_) {}
    int16_t code;
    int32_t leagueClass;
    int32_t grade;
    int32_t quantity;
    PaymentCategory kind;
    std::optional<int64_t> start;
    std::optional<int64_t> end;
  };
  static void OpenRows(const std::vector<RowSpec>& specs) {
    std::vector<std::shared_ptr<LeagueWeeklyRewardData>> rows;
    for (const RowSpec& s : specs) {
      auto row = std::make_shared<LeagueWeeklyRewardData>();
      row->code = s.code;
      row->leagueClass = static_cast<LeagueWeeklyClass>(s.leagueClass);
      row->grade = s.grade;
      row->quantity = s.quantity;
      row->paymentCategory = s.kind;
      row->timeStartAt = s.start;
      row->timeEndAt = s.end;
      rows.push_back(row);
    }
    // Storage is filled first, keyed by code, because Open builds its rows from it.
    Storage<int16_t, LeagueWeeklyRewardData>::Open(rows, [](const LeagueWeeklyRewardData& v) { return v.code; });
    LeagueWeeklyRewardControl::Open();
  }
  // In milliseconds, so the 3000 used in the cases is three seconds.
  static constexpr int64_t kNow = cardtest::kNow;
};

TEST_F(RewardTableTest, BonusRowsAddToTheBaseRowWhileTheirWindowHolds) {
  const int32_t g2 = 7;
  struct Case {
    const char* name;
    RowSpec bonus;
    int32_t sum;
  };
  // The base row pays 100 and the bonus 50, so a counted bonus gives 150 and a skipped one 100.
  // The two 3 s cases fall inside the 5 s trimmed from each end of the window: one bonus has not
  // opened yet, the other has already closed.
  const Case cases[] = {
      {"in its window", {1001, g2, 0, 50, PaymentCategory::FREE_DIAMOND, kNow - 60000, kNow + 60000}, 150},
      {"another item kind", {1001, g2, 0, 50, PaymentCategory::FREE_RHYTHM_POINT, kNow - 60000, kNow + 60000}, 100},
      {"starting 3 s from now", {1001, g2, 0, 50, PaymentCategory::FREE_DIAMOND, kNow + 3000, std::nullopt}, 100},
      {"ending 3 s from now", {1001, g2, 0, 50, PaymentCategory::FREE_DIAMOND, std::nullopt, kNow + 3000}, 100},
      {"no times", {1001, g2, 0, 50, PaymentCategory::FREE_DIAMOND, std::nullopt, std::nullopt}, 150},
      {"a place row", {1001, g2, 1, 50, PaymentCategory::FREE_DIAMOND, std::nullopt, std::nullopt}, 100},
      {"code 1000", {1000, g2, 0, 50, PaymentCategory::FREE_DIAMOND, std::nullopt, std::nullopt}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the table, so the sum starts from 100 again and nothing carries over from
    // the case before.
    OpenRows({{7, g2, 0, 100}, c.bonus});
    ASSERT_NE(LeagueWeeklyRewardControl::FindClass(g2), nullptr);
    EXPECT_EQ(LeagueWeeklyRewardControl::FindClass(g2)->SumQuantity(), c.sum);
  }
  std::vector<const LeagueWeeklyRewardControl::Data*> listed;
  LeagueWeeklyRewardControl::GetLeagueData(g2, listed);
  EXPECT_TRUE(listed.empty());  // code 1000 is counted but not listed
}

TEST_F(RewardTableTest, PlaceLookupsTiersAndNames) {
  std::vector<RowSpec> rows;
  // Fifteen base rows, class c with code c and quantity 100 + c; the two rows added next are class
  // 7's bonus row and its row for grade 1.
  for (int16_t c = 0; c < 15; ++c) rows.push_back({c, c, 0, 100 + c});
  rows.push_back({1001, 7, 0, 10});
  rows.push_back({1002, 7, 1, 20});
  OpenRows(rows);
  EXPECT_EQ(LeagueWeeklyRewardControl::GetTotalTierCount(), 5);
  // Row 1001 has the same class and grade; the base row is found because it comes first in the
  // table.
  EXPECT_EQ(LeagueWeeklyRewardControl::FindDetailInfo(LeagueWeeklyClass::CLASS_G2, 0)->Code(), 7);  // the base row
  EXPECT_EQ(LeagueWeeklyRewardControl::FindDetailInfo(LeagueWeeklyClass::CLASS_G2, 1)->Code(), 1002);
  EXPECT_EQ(LeagueWeeklyRewardControl::FindDetailInfo(LeagueWeeklyClass::CLASS_G2, 2), nullptr);
  std::vector<const LeagueWeeklyRewardControl::Data*> listed;
  LeagueWeeklyRewardControl::GetLeagueData(7, listed);
  EXPECT_EQ(listed.size(), 2u);
  const auto down = LeagueWeeklyRewardControl::GetAllClassIndex(true);
  EXPECT_EQ(down.front(), 14);
  EXPECT_EQ(down.back(), 0);
  EXPECT_EQ(LeagueWeeklyRewardControl::GetTierName(LeagueWeeklyClass::CLASS_M3), LocaleControl::GetString(10600236));
  EXPECT_EQ(LeagueWeeklyRewardControl::GetTierName(static_cast<LeagueWeeklyClass>(15)), "");
  EXPECT_EQ(LeagueWeeklyRewardControl::GetClassName(static_cast<LeagueWeeklyClass>(15)), "");
  // Only base rows look into the class table, which the fixture must have opened with class 7.
  EXPECT_EQ(LeagueWeeklyRewardControl::FindClass(7)->ClassColor(), engine::Color32(0xFF, 0xD7, 0x00, 0xFF));
  EXPECT_EQ(LeagueWeeklyRewardControl::Find(1001)->ClassColor(), engine::Color32(0, 0, 0, 0));  // no class row

  // Without class 14 the map holds 14 classes, and 14 / 3 rounds down to 4.
  rows.erase(rows.begin() + 14);
  OpenRows(rows);
  EXPECT_EQ(LeagueWeeklyRewardControl::GetTotalTierCount(), 4);
  // Row 1002 matched this lookup above; after Close the lookup stops at the IsOpened check.
  LeagueWeeklyRewardControl::Close();
  EXPECT_EQ(LeagueWeeklyRewardControl::FindDetailInfo(LeagueWeeklyClass::CLASS_G2, 1), nullptr);
}

TEST_F(RewardTableTest, AClassColourThatDoesNotParseIsTransparentBlackWithOneWarning) {
  Warnings warnings;
  // The first colour has a leading # and six digits where eight are expected, so it fails; the
  // second row still parses.
  leaguetest::OpenClasses(R"([{"code":3,"classColor":"#FFD700"},{"code":4,"classColor":"00FF00FF"}])");
  EXPECT_EQ(warnings.texts.size(), 1u);
  EXPECT_EQ(LeagueWeeklyInfoControl::Find(3)->ClassColor(), engine::Color32(0, 0, 0, 0));
  EXPECT_EQ(LeagueWeeklyInfoControl::Find(4)->ClassColor(), engine::Color32(0, 0xFF, 0, 0xFF));
}

}  // namespace
}  // namespace gn
