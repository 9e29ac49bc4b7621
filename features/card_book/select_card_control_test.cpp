// The ticket catalogue: the cards a ticket offers by its group list, a bad
// group list, the usable period's bounds, the lookups and the two mappings.

#include "features/card_book/select_card_control.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "features/card/card_test_support.h"

namespace gn {
namespace {

using cardtest::kNow;

// Gives the table helper the key under which each ticket record is stored.
int32_t TicketCode(const SelectCardData& v) { return v.code32; }

class SelectCardControlTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // The cards must be there before any ticket opens, since a ticket resolves its offer once, in
    // its constructor. Card 12 has no group, which makes it the probe for group code 0.
    cardtest::Cards(R"([{"code":10,"groupID":5},{"code":11,"groupID":6},{"code":12}])");
    OpenCatalogue();
  }
  void TearDown() override {
    // Taken down in reverse order: the ticket catalogue, then its records, then the card world
    // they refer to.
    SelectCardControl::Close();
    Storage<int32_t, SelectCardData>::Close();
    CardWorld::TearDown();
  }
  // Fills only the record table. Each test still has to call SelectCardControl::Open to build the
  // tickets from it.
  static void Tickets(const std::string& json) {
    cardtest::OpenTable<int32_t, SelectCardData>(json, TicketCode, "SelectCardData");
  }
  // Returns an empty list for an unknown ticket too, so the tests check Find separately where the
  // difference matters.
  static std::vector<int16_t> Offered(int32_t code) {
    std::vector<int16_t> out;
    if (const auto* t = SelectCardControl::Find(code))
      for (const auto& card : t->CardList()) out.push_back(card->Code());
    return out;
  }
};

TEST_F(SelectCardControlTest, AGroupListNarrowsTheOfferAndABadOneIsLeftOut) {
  // Ticket 4 is placed before ticket 5 so that the test shows a bad row does not stop the rows
  // after it.
  Tickets(R"([{"code":1},{"code":2,"groupData":"[]"},{"code":3,"groupData":"[0,6]"},)"
          R"({"code":4,"groupData":"not a list"},{"code":5}])");
  SelectCardControl::Open();
  EXPECT_TRUE(SelectCardControl::IsOpened());
  EXPECT_EQ(Offered(1), (std::vector<int16_t>{10, 11, 12})) << "no list: every card";
  EXPECT_EQ(Offered(2), (std::vector<int16_t>{10, 11, 12})) << "an empty list: every card";
  EXPECT_EQ(Offered(3), (std::vector<int16_t>{11})) << "group 0 never matches";
  EXPECT_EQ(SelectCardControl::Find(4), nullptr) << "the bad row is left out";
  ASSERT_NE(SelectCardControl::Find(5), nullptr) << "and the opening goes on";
  EXPECT_EQ(Offered(5), (std::vector<int16_t>{10, 11, 12}));
  SelectCardControl::Close();
  EXPECT_EQ(SelectCardControl::Find(PaymentCategory::SELECT_CARD, 1), nullptr) << "closed";
}

TEST_F(SelectCardControlTest, APeriodExcludesBothBoundsAndNoEndMeansAlways) {
  // Turns an offset in milliseconds from kNow into the text of a timestamp, so 60'000 is one
  // minute ahead.
  const auto ms = [](int64_t offset) { return std::to_string(kNow + offset); };
  Tickets(R"([{"code":1,"startAt":)" + ms(60'000) + R"(},)"
          R"({"code":2,"startAt":)" + ms(0) + R"(,"endAt":)" + ms(60'000) + R"(},)"
          R"({"code":3,"startAt":)" + ms(-60'000) + R"(,"endAt":)" + ms(0) + R"(},)"
          R"({"code":4,"startAt":)" + ms(-1) + R"(,"endAt":)" + ms(1) + R"(},)"
          R"({"code":5,"endAt":)" + ms(60'000) + R"(}])");
  SelectCardControl::Open();
  const struct {
    int32_t code;
    // Ticket 1 starts in a minute but has no end, so it counts as usable. Tickets 2 and 3 have
    // their start or end exactly at now and fail, while ticket 4 passes with one millisecond on
    // either side.
    bool within;
  } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}, {5, true}};
  for (const auto& c : cases) {
    const auto* t = SelectCardControl::Find(c.code);
    ASSERT_NE(t, nullptr) << c.code;
    EXPECT_EQ(t->WithinPeriod(), c.within) << c.code;
  }
}

TEST_F(SelectCardControlTest, LookupsIgnoreTheKindAndThePictureIsMadeOnce) {
  Tickets(R"([{"code":3,"productImage":"http://cdn.test/t3.png?4"}])");
  SelectCardControl::Open();
  const auto* t = SelectCardControl::Find(PaymentCategory::SELECT_CARD, 3);
  ASSERT_NE(t, nullptr);
  // Compares addresses: another kind with the same code must give the very same ticket.
  EXPECT_EQ(SelectCardControl::Find(PaymentCategory::SELECT_GROUP, 3), t);
  // Equal shared pointers show that the second call reused the first path instead of making a new
  // one.
  EXPECT_EQ(t->ProductImagePath(), t->ProductImagePath());
  // Searching backwards from position 0 is a test for a prefix: the file is named after the
  // ticket's code 3, not after t3 in the address.
  EXPECT_EQ(File(t->ProductImagePath()).rfind("3.", 0), 0u) << File(t->ProductImagePath());
  EXPECT_EQ(t->ProductImagePath()->UnsafeAccess_Version(), "4");

  const struct {
    int32_t code;
    // The codes 4, 7 and -1 have no case of their own and must all fall back to C.
    CardGrade grade;
  } grades[] = {{0, CardGrade::R}, {1, CardGrade::S}, {2, CardGrade::A}, {3, CardGrade::B},
                {4, CardGrade::C}, {7, CardGrade::C}, {-1, CardGrade::C}};
  for (const auto& g : grades) EXPECT_EQ(SelectCardControl::ConverterCodeToGrade(g.code), g.grade) << g.code;
  EXPECT_EQ(SelectCardControl::ConvertetCardDataName(PaymentCategory::SELECT_CARD), "selectTicket");
  EXPECT_EQ(SelectCardControl::ConvertetCardDataName(PaymentCategory::SELECT_GROUP), "groupTicket");
  // SELECT_ARTIST has no case of its own and gets its name from the default branch.
  EXPECT_EQ(SelectCardControl::ConvertetCardDataName(PaymentCategory::SELECT_ARTIST), "artistTicket");
}

}  // namespace
}  // namespace gn
