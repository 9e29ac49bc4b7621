/*
 * Checks how a grant's kind decides which reader may turn its JSON context into records, and how a
 * tag marks a mail attachment. The parameterized cases build a grant from JSON text, run the four
 * readers on it and compare list lengths and the error text. Separate tests sweep the kind numbers
 * through ContextOf, read card fields back in order and try the tag search. Each test builds its
 * own grants, so the order of the tests does not matter.
 */
#include "client/model/recent_provide.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace gn {
namespace {

constexpr const char* kOneCard = R"([{"objectID":9,"cardID":1203,"grade":3}])";
constexpr const char* kOneTicket = R"([{"category":32,"code":2,"count":4}])";
constexpr const char* kOneProfile = R"([{"objectID":1,"owner":77,"profileCode":3001,"createdAt":5}])";
constexpr const char* kOneChoice = R"([{"grade":3,"themeList":["a","b"],"isLimited":true}])";
// Readable as none of the context records: every reader that tries it fails.
constexpr const char* kUnreadable = R"([{"objectID":"x","category":"x","grade":"x"}])";

// Which reader gives a list for a grant of a kind, and how long it is.
struct ContextCase {
  const char* name;
  int32_t kind;
  const char* context;  // nullptr: absent
  // Expected list lengths, one per reader; 0 also stands for no value. At most one is nonzero,
  // since a kind maps to a single context.
  size_t cards, items, profiles, choices;
  bool error;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ContextCase; failures then show the case name instead of raw bytes.
void PrintTo(const ContextCase& c, std::ostream* os) { *os << c.name; }

class RecentProvideContext : public testing::TestWithParam<ContextCase> {};

TEST_P(RecentProvideContext, ReadsOnlyTheRecordsOfItsKind) {
  const ContextCase& c = GetParam();
  RecentProvide grant;
  std::string error;
  // The kind goes in as a bare number, so numbers without an enum member, such as 45, can be tried
  // too. A null context leaves the key out altogether, unlike the case whose context is the JSON
  // word null.
  const std::string text = std::string(R"({"tag":"t","item":)") + std::to_string(c.kind) + R"(,"quantity":1)" +
                           (c.context ? std::string(R"(,"context":)") + c.context : std::string()) + "}";
  ASSERT_TRUE(Json::TryRead(text, grant, &error)) << error;

  const auto count = [](const auto& list) { return list ? list->size() : size_t{0}; };
  // One string serves all four readers: those whose kind does not match return before parsing and
  // leave it untouched, so any text in it comes from the one matching reader.
  std::string readError;
  EXPECT_EQ(count(grant.ContextCards(&readError)), c.cards);
  EXPECT_EQ(count(grant.ContextConsumableItems(&readError)), c.items);
  EXPECT_EQ(count(grant.ContextProfiles(&readError)), c.profiles);
  EXPECT_EQ(count(grant.ContextPointRewardSelects(&readError)), c.choices);
  // Kind 1 is a card kind, so the unreadable text is parsed and leaves a reason; kind 4 has no
  // context, so the same text leaves the string empty.
  EXPECT_EQ(!readError.empty(), c.error) << readError;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecentProvideContext,
    testing::Values(
        ContextCase{"NormalPackCards", 0, kOneCard, 1, 0, 0, 0, false},
        ContextCase{"MaterialCards", 15, kOneCard, 1, 0, 0, 0, false},
        ContextCase{"YearlyPackWithoutMemberCards", 45, kOneCard, 1, 0, 0, 0, false},
        ContextCase{"ArenaSpecialPackCards", 38, kOneCard, 1, 0, 0, 0, false},
        ContextCase{"UsedLimitedSelectCards", 63, kOneCard, 1, 0, 0, 0, false},
        ContextCase{"SelectCardTickets", 16, kOneTicket, 0, 1, 0, 0, false},
        ContextCase{"SelectArtistTickets", 32, kOneTicket, 0, 1, 0, 0, false},
        ContextCase{"SelectGroupTickets", 33, kOneTicket, 0, 1, 0, 0, false},
        ContextCase{"JumpUpTickets", 25, kOneTicket, 0, 1, 0, 0, false},
        ContextCase{"Profiles", 27, kOneProfile, 0, 0, 1, 0, false},
        ContextCase{"LimitedSelectIsAChoiceNotCards", 62, kOneChoice, 0, 0, 0, 1, false},
        ContextCase{"DiamondContextNeverParsed", 4, kUnreadable, 0, 0, 0, 0, false},
        ContextCase{"MembershipContextNeverParsed", 26, kUnreadable, 0, 0, 0, 0, false},
        ContextCase{"RandomBoxContextNeverParsed", 28, kUnreadable, 0, 0, 0, 0, false},
        ContextCase{"NumberWithoutMemberNeverParsed", 57, kUnreadable, 0, 0, 0, 0, false},
        ContextCase{"MaxNeverParsed", 64, kUnreadable, 0, 0, 0, 0, false},
        ContextCase{"EmptyContextNoList", 0, "[]", 0, 0, 0, 0, false},
        ContextCase{"NullContextNoList", 0, "null", 0, 0, 0, 0, false},
        ContextCase{"AbsentContextNoList", 27, nullptr, 0, 0, 0, 0, false},
        ContextCase{"UnreadableCardsAnError", 1, kUnreadable, 0, 0, 0, 0, true}),
    [](const testing::TestParamInfo<ContextCase>& info) { return std::string(info.param.name); });

TEST(RecentProvideContextKinds, EveryNumberMapsToItsContext) {
  using CONTEXT = RecentProvide::CONTEXT;
  // Restates the mapping as plain conditions rather than sharing the tables of ContextOf, so a
  // wrong table entry shows up here. A new kind with a context has to be added in both places.
  const auto expected = [](int32_t n) {
    if (n == 16 || n == 25 || n == 32 || n == 33) return CONTEXT::ConsumableItem;
    if (n == 27) return CONTEXT::Profile;
    if (n == 62) return CONTEXT::PointRewardSelect;
    const bool card = (n >= 0 && n <= 2) || n == 8 || n == 15 || (n >= 17 && n <= 21) || (n >= 29 && n <= 31) ||
                      (n >= 38 && n <= 50) || n == 54 || n == 55 || n == 63;
    return card ? CONTEXT::Card : CONTEXT::None;
  };
  for (int32_t n = -1; n <= 65; ++n) {
    EXPECT_EQ(RecentProvide::ContextOf(static_cast<PaymentCategory>(n)), expected(n)) << "kind " << n;
  }
}

TEST(RecentProvideContextRecords, CardsAreReadInOrderWithTheirFields) {
  RecentProvide grant;
  grant.item = PaymentCategory::CARD_PACK_PREMIUM_10;
  // The first objectID is 2^53 + 1, which a double cannot hold, so a reader going through floating
  // point would miss it by one. The second card has no grade and must still be read.
  grant.context.text = R"([{"objectID":9007199254740993,"cardID":1203,"grade":4},{"objectID":2,"cardID":7}])";
  const auto cards = grant.ContextCards();
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 2u);
  EXPECT_EQ((*cards)[0].objectID, 9007199254740993);
  EXPECT_EQ((*cards)[0].grade, CardGrade::R);
  EXPECT_EQ((*cards)[1].cardID, 7);
}

// The search is case-sensitive and ignores word boundaries: "xtakeAttachment" matches,
// "TakeAttachment" does not.
TEST(RecentProvideTag, TakeAttachmentAnywhereInTheTag) {
  const struct {
    const char* tag;
    bool attachment;
  } cases[] = {
      {"takeAttachment", true},        {"mail.takeAttachmentAll", true}, {"xtakeAttachment", true},
      {"takeAttach", false},           {"TakeAttachment", false},        {"takeattachment", false},
      {"", false},                     {"clearReward", false},
  };
  for (const auto& c : cases) {
    RecentProvide grant;
    grant.tag = c.tag;
    EXPECT_EQ(grant.IsTakeAttachment(), c.attachment) << c.tag;
  }
}

}  // namespace
}  // namespace gn
