/*
 * Checks the store commands in two directions: the parameters sent for every call form, gifts
 * included, and how answers reach the callbacks. The first test compares exact JSON arrays. The
 * later ones serve prepared answers under the server's method names, run the commands and wait
 * until the callbacks have been counted or recorded. They cover null results, failure codes with
 * usable bodies and partly filled answers.
 */
#include "client/command/store.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"

namespace gn {
namespace {

using test::CommandTest;

// Where a callback is nullptr, this also shows that a command can be sent without one, including
// getSelectArtistCardItem, which wraps its callback.
TEST_F(CommandTest, StoreCommandsSendWhatTheirRowsFix) {
  // The map is optional and has to be created before entries can be set.
  StoreControl::LimitedCountMap().emplace();
  (*StoreControl::LimitedCountMap())[7] = 2;
  (*StoreControl::LimitedCountMap())[8] = 4294967301;  // only the low 32 bits travel
  auto none = [](const Client::Handle&) {};
  // A row name may appear more than once to cover variants. For buyRecommendItem, 7 sends its
  // stock of 2, 8 sends 5 (4294967301 - 4294967296), and 9, which has no entry, sends 0. The
  // rhythm point code 40000 shows the 16-bit wrap to -25536, and getPointReward is tried with and
  // without a card code. The store codes of the pop-up call travel as one string, "[101,102]", not
  // as a nested array.
  WalkTable(
      Store::Table(),
      {
          {"buyRecommendItem", [] { return Store::buyRecommendItem(nullptr, 7); }, R"([77,"tok-1",7,2])"},
          {"buyRecommendItem", [] { return Store::buyRecommendItem(nullptr, 8); }, R"([77,"tok-1",8,5])"},
          {"buyRecommendItem", [] { return Store::buyRecommendItem(nullptr, 9); }, R"([77,"tok-1",9,0])"},
          {"buyCardPack", [] { return Store::buyCardPack(nullptr, 7); }, R"([77,"tok-1",7])"},
          {"buyHeadphone", [] { return Store::buyHeadphone(nullptr, 7); }, R"([77,"tok-1",7])"},
          {"buyRhythmPoint", [] { return Store::buyRhythmPoint(nullptr, 40000); }, R"([77,"tok-1",-25536])"},
          {"buySpecialItem", [] { return Store::buySpecialItem(nullptr, 7); }, R"([77,"tok-1",7])"},
          {"buyCardPack(gift)", [&] { return Store::buyCardPack(none, 7, 88, "for you"); },
           R"([77,"tok-1",7,88,"for you"])"},
          {"buyHeadphone(gift)", [&] { return Store::buyHeadphone(none, 7, 88, "hi"); }, R"([77,"tok-1",7,88,"hi"])"},
          {"buyRhythmPoint(gift)", [&] { return Store::buyRhythmPoint(none, 7, 88, ""); }, R"([77,"tok-1",7,88,""])"},
          {"buyInvenExpand", [&] { return Store::buyInvenExpand(none); }, R"([77,"tok-1"])"},
          {"getBuyCount", [] { return Store::getBuyCount(nullptr); }, R"([77,"tok-1"])"},
          {"getLimitedBuyCount", [&] { return Store::getLimitedBuyCount(none); }, "[]"},
          {"getConsumableItemCount", [] { return Store::getConsumableItemCount(nullptr); }, R"([77,"tok-1"])"},
          {"getMembership", [] { return Store::getMembership(nullptr); }, R"([77,"tok-1"])"},
          {"isAvailablePopupStore", [&] { return Store::isAvailablePopupStore(none, {101, 102}, nullptr); },
           R"([77,"tok-1","[101,102]"])"},
          {"getPurchaseEvent", [] { return Store::getPurchaseEvent(nullptr); }, R"([77,"tok-1"])"},
          {"getSelectCardItem", [] { return Store::getSelectCardItem(nullptr, 9000000000, 3); },
           R"([77,"tok-1",9000000000,3])"},
          {"getSelectArtistCardItem", [] { return Store::getSelectArtistCardItem(nullptr, 5, 2); },
           R"([77,"tok-1",5,2])"},
          {"getStoreCardPackPoint", [] { return Store::getStoreCardPackPoint(nullptr, true); },
           R"([77,"tok-1",true])"},
          {"getPointReward", [] { return Store::getPointReward(nullptr, 4, std::nullopt); }, R"([77,"tok-1",4,null])"},
          {"getPointReward", [] { return Store::getPointReward(nullptr, 4, 1203); }, R"([77,"tok-1",4,1203])"},
      });
}

// The first answer names 305 before 301 while the request lists 301 first, so the expected calls
// (0, 0) and (1, 2) prove that the request sets the order. The second lacks 305 and must still
// report 301 before failing. The last has a complete body under a failure code: no listener call
// may happen, and -6007 must reach the callback unchanged.
TEST_F(CommandTest, PopupStoreCountsReachTheListenerInListOrder) {
  RouteFailuresToCallers();
  // (result) -> listener calls, code the callback sees.
  const struct {
    int32_t code;
    const char* result;
    std::vector<std::pair<int32_t, int16_t>> calls;
    int32_t seen;
  } cases[] = {
      {1000, R"({"305":2,"301":0})", {{0, 0}, {1, 2}}, 1000},
      {1000, R"({"301":7})", {{0, 7}}, ResponseCode::EXCEPT},
      {1000, "null", {}, ResponseCode::EXCEPT},
      {-6007, R"({"305":2,"301":0})", {}, -6007},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Serve("Store", "isAvailablePopupStore", c.code, c.result);
    // Listener calls and the callback go into one log, so their relative order can be compared as
    // well as their values.
    std::vector<std::string> events;
    int32_t seen = 0;
    Store::isAvailablePopupStore(
        [&](const Client::Handle& h) {
          events.push_back("callback");
          seen = h->code();
        },
        {301, 305},
        [&](int32_t index, int16_t count) { events.push_back(std::to_string(index) + ":" + std::to_string(count)); });
    // Waiting for "callback" as the last entry means that the listener calls of this round have
    // already been logged.
    ASSERT_TRUE(RunUntil([&] { return !events.empty() && events.back() == "callback"; }));
    std::vector<std::string> expected;
    for (auto [i, n] : c.calls) expected.push_back(std::to_string(i) + ":" + std::to_string(n));
    expected.push_back("callback");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(seen, c.seen);
  }
}

// Four commands run side by side against separate answers and share one call counter. The select
// command is served as selectItem, the name its row sends.
TEST_F(CommandTest, StoreListAnswers) {
  RouteFailuresToCallers();
  Serve("Store", "getBuyCount", 1000, "null");
  Serve("Store", "getStoreCardPackPoint", -1000, R"([{"pointDataCode":1}])");
  Serve("Store", "selectItem", 1000, R"([{"tag":"selectItem","item":1,"quantity":1}])");
  Serve("Store", "buyRecommendItem", 1000, R"([{"tag":"buy","item":1,"quantity":3}])");
  int calls = 0;
  // The flags start at the opposite of what is expected, so each check depends on its callback
  // having written the value.
  bool counts = true;
  int32_t countsCode = 0;
  // Optional so that a callback that never ran (nullopt) differs from an empty list (0).
  std::optional<size_t> points;
  bool grants = false, cards = true;
  std::optional<std::vector<RecentProvide>> bought;
  // A list command whose answer has no result: a failure code and no list.
  Store::getBuyCount([&](const Client::Handle& h, const Store::Listed<RecommendBuyCount>& l) {
    ++calls;
    counts = l.has_value();
    countsCode = h->code();
  });
  // The point rewards never hand on an absent list.
  Store::getStoreCardPackPoint(
      [&](const Client::Handle&, const std::vector<PointRewardInfo>& l) {
        ++calls;
        points = l.size();
      },
      false);
  Store::getSelectArtistCardItem(
      [&](const Client::Handle&, const Store::Listed<RecentProvide>& g, const Store::Listed<CardControl::Data>& c) {
        ++calls;
        grants = g.has_value();
        cards = c.has_value();
      },
      5, 2);
  Store::buyRecommendItem(
      [&](const Client::Handle&, const Store::Listed<RecentProvide>& g) {
        ++calls;
        bought = g;
      },
      7);
  // Waits for all four callbacks, in whatever order they come, before any result is checked.
  ASSERT_TRUE(RunUntil([&] { return calls == 4; }));
  EXPECT_FALSE(counts);
  EXPECT_EQ(countsCode, ResponseCode::EXCEPT);
  // The served body holds one entry, but under code -1000 it must be dropped and replaced by an
  // empty list.
  EXPECT_EQ(points, 0u);
  EXPECT_TRUE(grants);
  // The grants are present while the card list stays absent, even on success.
  EXPECT_FALSE(cards);
  // Stops the test here if no list came, since the next line dereferences it.
  ASSERT_TRUE(bought);
  EXPECT_EQ((*bought)[0].quantity, 3);
}

}  // namespace
}  // namespace gn
