// The intensify codes and the table lookups.

#include "features/card/card_intensify_control.h"

#include "features/card/card_test_support.h"

namespace gn {
namespace {

using G = CardGrade;

// The outside rows are those the formula alone would fold onto another card: C 6 gives 0 x 5 + 6 -
// 1 = 5, the code of B 1, and R 0 gives 19, the code of S 5. They must come back as -1 instead.
TEST(CardIntensifyCodeTest, CodesInsideTheRangesAndMinusOneOutside) {
  struct Row {
    G grade;
    int16_t level;
    int16_t code;
  } rows[] = {{G::C, 1, 0},   {G::S, 5, 19},  {G::R, 1, 20},    {G::R, 50, 69},  {G::R, 100, 119},
              {G::B, 1, 5},   {G::C, 6, -1},  {G::R, 0, -1},    {G::R, 101, -1}, {G::EMPTY, 1, -1},
              {G::NON, 1, -1}, {G::A, 0, -1}};
  for (const Row& r : rows)
    EXPECT_EQ(CardIntensifyControl::GetCode(r.grade, r.level), r.code) << static_cast<int>(r.grade) << r.level;
}

class CardIntensifyTableTest : public cardtest::CardWorld {};

TEST_F(CardIntensifyTableTest, ColumnsInMaterialCodeOrderAndNoneForBadLookups) {
  cardtest::Intensify(R"([{"code":69,"C1":1.5,"C1Price":10,"B1":2,"A1":3,"S1":4,"R1":5,"R1Price":50,)"
                      R"("R100":9.5,"R100Price":990}])");
  // Staging the rows does not open the table, so the lookup has to stay none until Open.
  EXPECT_EQ(CardIntensifyControl::Find(69), nullptr);  // closed
  CardIntensifyControl::Open();
  const auto* row = CardIntensifyControl::Find(69);
  ASSERT_NE(row, nullptr);
  EXPECT_DOUBLE_EQ((*row)[0].Rate, 1.5);
  EXPECT_EQ((*row)[0].Price, 10);
  EXPECT_DOUBLE_EQ((*row)[5].Rate, 2);
  EXPECT_DOUBLE_EQ((*row)[10].Rate, 3);
  EXPECT_DOUBLE_EQ((*row)[15].Rate, 4);
  EXPECT_EQ((*row)[20].Price, 50);
  EXPECT_EQ((*row)[119].Price, 990);
  // Code 26 is R level 7, from 4 x 5 + 7 - 1. A material without a column reads as a zero item,
  // while a bad code gives no item.
  const auto* r7 = CardIntensifyControl::Find(69, 26);  // no R7 column
  ASSERT_NE(r7, nullptr);
  EXPECT_EQ(r7->Rate, 0);
  EXPECT_EQ(r7->Price, 0);
  // Comparing addresses proves that the grade and level overload reaches the stored item itself: R
  // 50 is row 69, R 100 is column 119.
  EXPECT_EQ(CardIntensifyControl::Find(G::R, 50, G::R, 100), &(*row)[119]);
  EXPECT_EQ(CardIntensifyControl::Find(G::R, 50, G::A, 6), nullptr);  // A6 has no code
  EXPECT_EQ(CardIntensifyControl::Find(G::R, 51), nullptr);           // no row
  EXPECT_EQ(CardIntensifyControl::Find(int16_t{-1}), nullptr);
  // 120 is one past the last column.
  EXPECT_EQ(CardIntensifyControl::Find(69, 120), nullptr);
  EXPECT_EQ(CardIntensifyControl::MaterialIntensifyPrice(), 0);
  CardIntensifyControl::Close();
  EXPECT_EQ(CardIntensifyControl::Find(G::R, 50), nullptr);
  EXPECT_EQ(CardIntensifyControl::Find(69, 0), nullptr);
}

}  // namespace
}  // namespace gn
