/*
 * Checks the card and card book calls against the in-process server: the parameters they post, and
 * what their answers do to the callback, the account's card table and the notice hooks. Serve sets
 * the reply for a class and method, so a test can change it between two calls. Tests that expect a
 * callback wait for it with RunUntil; where none may come they wait until the client is idle.
 * Tests with failure codes first route failures to the callers, so that the answer functions get
 * to see them.
 */
#include "client/command/card_inventory.h"

#include "client/command/command_test_support.h"
#include "client/response_code.h"

namespace gn {
namespace {

using test::CommandTest;

TEST_F(CommandTest, CardCommandsSendWhatTheirRowsFix) {
  auto none = [](const Client::Handle&) {};
  // The id 9000000000 checks that object ids keep more than 32 bits, alone and inside a list.
  // Lists are expected as quoted JSON text, and an empty one as "[]".
  WalkTable(CardInventory::Table(),
            {
                {"equip", [&] { return CardInventory::equip(none, 9000000000); }, R"([77,"tok-1",9000000000])"},
                {"multiEquip", [&] { return CardInventory::multiEquip(none, {1, 9000000000}); },
                 R"([77,"tok-1","[1,9000000000]"])"},
                {"unequip", [&] { return CardInventory::unequip(none, 4); }, R"([77,"tok-1",4])"},
                // The target goes before the rate.
                {"upgrade", [] { return CardInventory::upgrade(nullptr, 11, 1.5, 22); }, R"([77,"tok-1",11,22,1.5])"},
                {"intensify", [] { return CardInventory::intensify(nullptr, 11, 0.25, 2.0, {5, 6}); },
                 R"([77,"tok-1",11,"[5,6]",0.25,2.0])"},
                {"sell", [&] { return CardInventory::sell(none, 4); }, R"([77,"tok-1",4])"},
                {"sellBundle", [&] { return CardInventory::sellBundle(none, {}); }, R"([77,"tok-1","[]"])"},
                {"getCardList", [&] { return CardInventory::getCardList(none); }, R"([77,"tok-1"])"},
                {"changeTheme", [] { return CardInventory::changeTheme(nullptr, 4); }, R"([77,"tok-1",4])"},
                {"lockCard", [&] { return CardInventory::lockCard(none, 4, true); }, R"([77,"tok-1",4,true])"},
            });
  WalkTable(CardBook::Table(),
            {
                {"getList", [] { return CardBook::getList(nullptr, 88); }, R"([77,"tok-1",88])"},
                {"regist", [] { return CardBook::regist(nullptr, "[1,2]"); }, R"([77,"tok-1","[1,2]"])"},
            });
}

TEST_F(CommandTest, CardListRefillsTheAccountCardTable) {
  RouteFailuresToCallers();
  // Without a callback the answer still refills the table.
  Serve("CardInventory", "getCardList", 1000, R"([{"objectID":7,"cardID":1}])");
  CardInventory::getCardList(nullptr);
  // There is no callback to count here, so the test waits for the client to finish its work.
  ASSERT_TRUE(Idle());
  ASSERT_NE(AccountTables::Cards().Find(7), nullptr);

  Serve("CardInventory", "getCardList", 1000, R"([{"objectID":9000000000,"cardID":3},{"objectID":2,"cardID":4}])");
  int calls = 0;
  CardInventory::getCardList([&](const Client::Handle&) { ++calls; });
  ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
  // Card 7 came with the first list and is missing from the second, so finding it now would mean
  // that old cards survive a refill.
  EXPECT_EQ(AccountTables::Cards().Find(7), nullptr) << "the table is replaced, not merged";
  ASSERT_EQ(AccountTables::Cards().Count(), 2u);
  EXPECT_EQ(AccountTables::Cards().Find(9000000000)->cardID, 3);

  // A failure calls back and leaves the table; an empty list empties it.
  Serve("CardInventory", "getCardList", ResponseCode::NOT_EXIST_USER);
  CardInventory::getCardList([&](const Client::Handle&) { ++calls; });
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  EXPECT_EQ(AccountTables::Cards().Count(), 2u);

  Serve("CardInventory", "getCardList", 1000, "[]");
  CardInventory::getCardList([&](const Client::Handle&) { ++calls; });
  ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
  // Tells a table opened with no cards from one that was never opened or has been closed; the
  // count alone would not show the difference.
  EXPECT_TRUE(AccountTables::Cards().IsOpened());
  EXPECT_EQ(AccountTables::Cards().Count(), 0u);
}

TEST_F(CommandTest, PriceCheckAnswerNoticesThenRestartsOnTwoCodes) {
  RouteFailuresToCallers();
  std::vector<CommandNotice> shown;
  std::function<void()> close;
  int restarts = 0;
  // This opener keeps the closing function instead of calling it, so the test decides when the
  // notice closes and can look at the state before that.
  CommandNotices::SetOpener([&](const CommandNotice& n, std::function<void()> onClosed) {
    shown.push_back(n);
    close = std::move(onClosed);
  });
  // Counts restarts in place of the shell's soft restart, which would otherwise run inside the
  // test.
  CommandNotices::SetRestart([&] { ++restarts; });

  // (code) -> notice shown (and no callback) or an empty record for the caller.
  const struct {
    // The first case gives -9014 as a bare number, which pins the value the client has to
    // recognise and not just the constant's name.
    int32_t code;
    bool notice;
  } cases[] = {
      {-9014, true},
      {ResponseCode::MISS_MATCH_INTENSIFY_PRICE, true},
      {ResponseCode::NOT_ENOUGH_DIAMOND, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    shown.clear();
    close = nullptr;
    restarts = 0;
    Serve("CardInventory", "intensify", c.code);
    Serve("CardInventory", "upgrade", c.code);
    int calls = 0;
    CardInventory::intensify([&](const Client::Handle&, const CardIntensify&) { ++calls; }, 1, 1.0, 1.0, {2});
    CardInventory::upgrade([&](const Client::Handle&, const CardIntensify&) { ++calls; }, 1, 1.0, 2);
    // A notice case makes no callback, so waiting for a count would not work; once the client is
    // idle, both answers have been handled.
    ASSERT_TRUE(Idle());
    // Intensify and upgrade share one answer function, so both calls behave alike: two notices and
    // no callback, or two callbacks and no notice.
    EXPECT_EQ(calls, c.notice ? 0 : 2);
    EXPECT_EQ(shown.size(), c.notice ? 2u : 0u);
    // Without a notice the list is empty and close holds no function, so the checks below must not
    // run.
    if (!c.notice) continue;
    EXPECT_EQ(shown[0].icon, 120501001);
    EXPECT_EQ(shown[0].title, 114004103);
    EXPECT_EQ(shown[0].message, 100102030);
    EXPECT_EQ(shown[0].okText, 114004102);
    EXPECT_EQ(restarts, 0) << "the restart waits for the notice";
    // Two notices were opened and close holds the function of the later one, so closing it gives
    // exactly one restart.
    close();
    EXPECT_EQ(restarts, 1);
  }
}

TEST_F(CommandTest, PriceCheckAnswerHandsOnTheRecord) {
  Serve("CardInventory", "upgrade", 1000, R"({"intensifyResult":[1,0],"card":{"objectID":22,"level":3}})");
  bool called = false;
  CardIntensify got;
  CardInventory::upgrade(
      [&](const Client::Handle&, const CardIntensify& r) {
        called = true;
        got = r;
      },
      11, 1.5, 22);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(got.card.objectID, 22);
  EXPECT_EQ(got.card.level, 3);
  EXPECT_EQ(got.intensifyResult, (std::vector<int32_t>{1, 0}));

  // An unreadable record still ends the caller's flow, with a failure code.
  Serve("CardInventory", "upgrade", 1000, "[]");
  // The flag is still set from the first call; without the reset the wait below would end at once
  // and code would be read too early.
  called = false;
  int32_t code = 0;
  CardInventory::upgrade(
      [&](const Client::Handle& h, const CardIntensify&) {
        called = true;
        code = h->code();
      },
      11, 1.5, 22);
  ASSERT_TRUE(RunUntil([&] { return called; }));
  // The server answered 1000, but an array is not the object the record needs, so the read itself
  // turns the handle into a failure.
  EXPECT_EQ(code, ResponseCode::EXCEPT);
}

TEST_F(CommandTest, ThemeAndCardBookAnswers) {
  RouteFailuresToCallers();
  Serve("CardInventory", "changeTheme", 1000, R"({"card":{"objectID":4,"cardID":9}})");
  Serve("CardBook", "getList", -5002, R"([{"cardID":3,"grade":2}])");
  int calls = 0;
  std::optional<Card> card;
  std::optional<std::vector<CardBookInfo>> book;
  CardInventory::changeTheme(
      [&](const Client::Handle&, const std::optional<Card>& c) {
        ++calls;
        card = c;
      },
      4);
  // The card book hands on the list it got, also with a failed call.
  CardBook::getList(
      [&](const Client::Handle&, const std::optional<std::vector<CardBookInfo>>& b) {
        ++calls;
        book = b;
      },
      88);
  // Both calls share one counter, so the wait does not depend on which answer comes first.
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->cardID, 9);
  ASSERT_TRUE(book);
  ASSERT_EQ(book->size(), 1u);
  // The grade travels as a number; the 2 served above is read as A.
  EXPECT_EQ((*book)[0].grade, CardGrade::A);

  // A failed call with an unreadable result keeps the server's code.
  Serve("CardBook", "getList", -5002, "{}");
  int32_t code = 0;
  CardBook::getList(
      [&](const Client::Handle& h, const std::optional<std::vector<CardBookInfo>>& b) {
        ++calls;
        book = b;
        code = h->code();
      },
      88);
  ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
  EXPECT_FALSE(book);
  // Compare the unreadable upgrade record, where a success became EXCEPT: here the call had
  // already failed, and its code must not be overwritten.
  EXPECT_EQ(code, -5002);
}

}  // namespace
}  // namespace gn
