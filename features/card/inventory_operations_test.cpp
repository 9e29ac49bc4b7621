// The card operations against the stand-in server over loopback: each change
// is made on the server and the client makes the same one, so that the
// player's cards and balances read the same on both sides afterwards; and
// what the server refuses changes nothing on either side.

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "content/tool/content_builder.h"
#include "app/shell/time_control.h"
#include "client/client.h"
#include "client/command/account_tables.h"
#include "data/asset/asset_test_support.h"
#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_test_support.h"
#include "features/card_book/card_book_control.h"
#include "features/card/inventory_control.h"

namespace gn {
namespace {

using CardPtr = InventoryControl::CardPtr;

class CardOperationsTest : public assettest::LoaderTest {
 protected:
  CardOperationsTest() { masterFolder_ = content::DefaultSourceFolder(); }
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    player_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
    InventoryControl::ResetConfig();
    // The client's catalogue from the same master data the server reads.
    cardtest::OpenContentCatalogue();
    InventoryControl::ApplyConfig();
  }
  void TearDown() override {
    CardBookControl::Close();
    TimeControl::Reset();
    InventoryControl::Close();
    cardtest::CloseCatalogue();
    InventoryControl::ResetConfig();
    UserControl::Close();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }
  devserver::Wallet Wallet() { return devserver::Wallet(server_->State().db()); }
  // A card on the server, then the whole list fetched and the inventory opened.
  int64_t Give(int32_t cardId, int32_t grade, int32_t level, bool equip = false) {
    return server_->Cards().Add({0, player_.objectId, cardId, grade, level, 10, 10, equip, false, 0}).objectId;
  }
  void Reload() {
    int32_t result = 0;
    Await([&](auto done) {
      InventoryControl::GetCardList([&, done](int32_t code) {
        result = code;
        done();
      });
    });
    ASSERT_EQ(result, 1000);
    InventoryControl::Open();
  }
  template <class Start>
  void Await(Start start) {
    bool finished = false;
    start([&finished] { finished = true; });
    for (int frame = 0; frame < 5000 && !finished; ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(finished);
  }
  int32_t Run(void (*op)(const CardPtr&, InventoryControl::ResultCallback), const CardPtr& card) {
    int32_t result = 0;
    Await([&](auto done) {
      op(card, [&, done](int32_t code) {
        result = code;
        done();
      });
    });
    return result;
  }
  // Equips `card` in place of `before` and answers the code called back.
  int32_t Equip(bool enterImmediately, int64_t before, int64_t card) {
    int32_t result = 0;
    Await([&](auto done) {
      InventoryControl::Equip(enterImmediately, Item(before), Item(card), [&, done](int32_t code) {
        result = code;
        done();
      });
    });
    return result;
  }
  // Intensifies (or upgrades) `card` with the materials at their prices;
  // answers the code and the attempts called back ({-1} until an answer).
  struct Intensified {
    int32_t code = 0;
    std::vector<int32_t> outcome{-1};
  };
  Intensified Intensify(int64_t card, std::vector<CardPtr> materials, std::vector<int32_t> prices) {
    Intensified result;
    Await([&](auto done) {
      InventoryControl::Intensify(Item(card), materials, prices, 1.0, 1.0,
                                  [&, done](int32_t code, const std::vector<int32_t>& r) {
                                    result = {code, r};
                                    done();
                                  });
    });
    return result;
  }
  CardPtr Item(int64_t id) { return InventoryControl::FindToCardItem(id); }
  std::optional<devserver::CardRow> OnServer(int64_t id) { return server_->Cards().Find(player_.objectId, id); }

  devserver::PlayerRow player_;
};

TEST_F(CardOperationsTest, EquipMovesTheArtistsSlotOnBothSides) {
  const int64_t held = Give(111, 0, 1, true);  // artist 11, equipped
  const int64_t other = Give(112, 0, 1);       // artist 11, another theme
  Reload();
  cardtest::BusLog bus;
  EXPECT_EQ(Equip(false, held, other), 1000);
  EXPECT_TRUE(Item(other)->IsEquip());
  EXPECT_FALSE(Item(held)->IsEquip());
  EXPECT_EQ(bus.heard, std::vector<std::string>{"equip"});  // one broadcast for the swap
  EXPECT_TRUE(OnServer(other)->isEquip);
  EXPECT_FALSE(OnServer(held)->isEquip);

  EXPECT_EQ(Run(&InventoryControl::Unequip, Item(other)), 1000);
  EXPECT_FALSE(Item(other)->IsEquip());
  EXPECT_FALSE(OnServer(other)->isEquip);
  EXPECT_EQ(Run(&InventoryControl::Unequip, nullptr), -1000);  // nothing sent, the caller goes on
}

TEST_F(CardOperationsTest, SalesPayTheSamePriceOnBothSidesAndALockedCardStays) {
  const int64_t a = Give(111, 2, 1);
  const int64_t b = Give(121, 0, 1);
  const int64_t c = Give(131, 1, 1);
  Reload();
  const int32_t priceA = Item(a)->SellPrice();
  ASSERT_GT(priceA, 0);
  EXPECT_EQ(Run(&InventoryControl::Sell, Item(a)), 1000);
  EXPECT_EQ(Item(a), nullptr);
  EXPECT_FALSE(OnServer(a));
  EXPECT_EQ(UserControl::FreeRhythmPoint(), priceA);
  EXPECT_EQ(Wallet().Get(player_.objectId, "freeRhythmPoint"), priceA);

  int32_t locked = 0;
  Await([&](auto done) {
    InventoryControl::LockCard([&, done](int32_t code) {
      locked = code;
      done();
    }, Item(c), true);
  });
  EXPECT_EQ(locked, 1000);
  EXPECT_TRUE(OnServer(c)->isLock);
  // A bundle with the locked card is refused whole.
  const std::vector<CardPtr> both = {Item(b), Item(c)};
  const int32_t total = Item(b)->SellPrice() + Item(c)->SellPrice();
  int32_t bundle = 0;
  Await([&](auto done) {
    InventoryControl::SellBundle(both, {b, c}, total, [&, done](int32_t code) {
      bundle = code;
      done();
    });
  });
  EXPECT_EQ(bundle, -1000);
  EXPECT_TRUE(OnServer(b) && OnServer(c));
  EXPECT_NE(Item(b), nullptr);
  EXPECT_EQ(UserControl::FreeRhythmPoint(), priceA);

  // Unlocked, the bundle sells: the given total on the client, the server's
  // own prices there, the same sum.
  Await([&](auto done) { InventoryControl::LockCard([done](int32_t) { done(); }, Item(c), false); });
  Await([&](auto done) {
    InventoryControl::SellBundle(both, {b, c}, total, [&, done](int32_t code) {
      bundle = code;
      done();
    });
  });
  EXPECT_EQ(bundle, 1000);
  EXPECT_FALSE(OnServer(b) || OnServer(c));
  EXPECT_EQ(Item(c), nullptr);
  EXPECT_EQ(UserControl::FreeRhythmPoint(), priceA + total);
  EXPECT_EQ(Wallet().Get(player_.objectId, "freeRhythmPoint"), priceA + total);
}

TEST_F(CardOperationsTest, AnIntensifyChargesAndConsumesAlikeAndAForeignMaterialIsRefused) {
  const int64_t target = Give(111, 0, 1);
  const int64_t m1 = Give(121, 0, 1);
  const int64_t m2 = Give(131, 0, 2);
  const auto stranger = server_->State().CreatePlayer();
  const int64_t foreign = server_->Cards().Add({0, stranger.objectId, 122, 0, 1, 1, 1, false, false, 0}).objectId;
  Reload();
  Wallet().Set(player_.objectId, "freeRhythmPoint", 1000);
  UserControl::SetFreeRhythmPoint(1000);
  std::vector<int32_t> prices;
  for (int64_t m : {m1, m2})
    prices.push_back(CardIntensifyControl::Find(Item(target)->IntensifyCode(), Item(m)->IntensifyCode())->Price);

  auto intensify = [&](std::vector<CardPtr> materials, std::vector<int32_t>& outcome) {
    const Intensified done = Intensify(target, std::move(materials), prices);
    outcome = done.outcome;
    return done.code;
  };
  std::vector<int32_t> outcome;
  auto foreignCard = std::make_shared<InventoryControl::CardItem>(cardtest::Owned(foreign, 122, CardGrade::C, 1));
  EXPECT_NE(intensify({Item(m1), foreignCard}, outcome), 1000);
  EXPECT_TRUE(OnServer(m1));  // nothing consumed
  EXPECT_EQ(Wallet().Get(player_.objectId, "freeRhythmPoint"), 1000);

  ASSERT_EQ(intensify({Item(m1), Item(m2)}, outcome), 1000);
  ASSERT_EQ(outcome.size(), 2u);
  EXPECT_EQ(Item(m1), nullptr);
  EXPECT_FALSE(OnServer(m1) || OnServer(m2));
  const int32_t charged = 1000 - UserControl::FreeRhythmPoint();
  EXPECT_EQ(charged, prices[0] + prices[1]);
  EXPECT_EQ(Wallet().Get(player_.objectId, "freeRhythmPoint"), 1000 - charged);
  EXPECT_EQ(Item(target)->Level(), OnServer(target)->level);
  // Each attempt answers 0 for a success and 1 for a failure.
  EXPECT_EQ(Item(target)->Level(), 1 + (outcome[0] == 0) + (outcome[1] == 0));
}

TEST_F(CardOperationsTest, AnIntensifyAnswerThatDoesNotReadChangesNothingOnTheClient) {
  const int64_t target = Give(111, 0, 1);
  const int64_t m1 = Give(121, 0, 1);
  Reload();
  UserControl::SetFreeRhythmPoint(1000);
  server_->Commands().Add("CardInventory", "intensify", [](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.resultJson = R"({"card":"none","intensifyResult":"x"})";
    return answer;
  });
  const auto [result, outcome] = Intensify(target, {Item(m1)}, {100});
  EXPECT_EQ(result, -1000);
  EXPECT_TRUE(outcome.empty());
  EXPECT_NE(Item(m1), nullptr);  // the material stays
  EXPECT_EQ(UserControl::FreeRhythmPoint(), 1000);
  EXPECT_EQ(Item(target)->Level(), 1);
}

// The server made the change but its answer names a card the inventory does
// not hold: the materials, the charge and the result still stand, and the
// caller hears of a success.
TEST_F(CardOperationsTest, AnIntensifyOfACardTheInventoryDoesNotHoldStillSucceeds) {
  const int64_t target = Give(111, 0, 1);
  const int64_t m1 = Give(121, 0, 1);
  Reload();
  UserControl::SetFreeRhythmPoint(1000);
  server_->Commands().Add("CardInventory", "intensify", [](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.resultJson =
        R"({"intensifyResult":[1],"card":{"objectID":987654,"cardID":111,"grade":0,"level":1,"score":1,)"
        R"("energy":1,"isEquip":false,"isLock":false},"provide":null})";
    return answer;
  });
  const auto [result, outcome] = Intensify(target, {Item(m1)}, {100});
  EXPECT_EQ(result, 1000);
  EXPECT_EQ(outcome, std::vector<int32_t>{1});
  EXPECT_EQ(Item(m1), nullptr);
  EXPECT_EQ(UserControl::FreeRhythmPoint(), 900);
}

// The answer decides what the client consumes: of five materials sent, the
// three attempts answered remove and charge three. A target at its maximum
// level sends an upgrade naming its first material alone.
TEST_F(CardOperationsTest, TheAttemptsAnsweredDecideWhatLeavesAndAMaximumLevelTargetUpgrades) {
  const int64_t target = Give(111, 0, 1);
  std::vector<int64_t> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(Give(121, 0, 1));
  const int64_t top = Give(131, 0, 5), twin = Give(132, 0, 5), spare = Give(132, 0, 5);
  Reload();
  UserControl::SetFreeRhythmPoint(10000);
  std::string method, materialsSent;
  for (const char* name : {"intensify", "upgrade"}) {
    server_->Commands().Add("CardInventory", name, [&, name](const devserver::CommandCall& call) {
      method = name;
      const int64_t card = call.Int(2);
      materialsSent = method == "intensify" ? call.Text(3) : std::to_string(call.Int(3));
      devserver::CommandAnswer answer;
      answer.resultJson = method == "intensify"
                              ? R"({"intensifyResult":[0,1,1],"card":{"objectID":)" + std::to_string(card) +
                                    R"(,"cardID":111,"grade":0,"level":2,"score":20,"energy":20,"isEquip":false,"isLock":false}})"
                              : R"({"intensifyResult":[0],"card":{"objectID":)" + std::to_string(card) +
                                    R"(,"cardID":131,"grade":1,"level":1,"score":30,"energy":30,"isEquip":false,"isLock":false}})";
      return answer;
    });
  }
  auto intensify = [&](int64_t card, std::vector<CardPtr> materials, std::vector<int32_t> prices) {
    const Intensified done = Intensify(card, std::move(materials), std::move(prices));
    EXPECT_EQ(done.code, 1000);
    return done.outcome;
  };
  std::vector<CardPtr> five;
  for (int64_t id : ids) five.push_back(Item(id));
  EXPECT_EQ(intensify(target, five, {100, 200, 300, 400, 500}), (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(method, "intensify");
  EXPECT_EQ(materialsSent, "[" + std::to_string(ids[0]) + "," + std::to_string(ids[1]) + "," +
                               std::to_string(ids[2]) + "," + std::to_string(ids[3]) + "," +
                               std::to_string(ids[4]) + "]");
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Item(ids[i]) == nullptr, i < 3) << i;
  EXPECT_EQ(UserControl::FreeRhythmPoint(), 10000 - 600);
  EXPECT_EQ(Item(target)->Level(), 2);

  ASSERT_TRUE(Item(top)->IsMaxLevel());
  EXPECT_EQ(intensify(top, {Item(twin), Item(spare)}, {100, 200}), std::vector<int32_t>{0});
  EXPECT_EQ(method, "upgrade");
  EXPECT_EQ(materialsSent, std::to_string(twin));
  EXPECT_EQ(Item(twin), nullptr);
  EXPECT_NE(Item(spare), nullptr);
  EXPECT_EQ(Item(top)->Grade(), CardGrade::B);
  EXPECT_EQ(UserControl::FreeRhythmPoint(), 10000 - 600 - 100);
}

// A bundle adds the total its caller gives, whatever the cards' own prices;
// a lock the server refuses answers -1000 whatever the code.
TEST_F(CardOperationsTest, ABundlePaysTheGivenTotalAndARefusedLockIsAlwaysMinus1000) {
  const int64_t a = Give(111, 0, 1), b = Give(121, 3, 1);
  Reload();
  UserControl::SetFreeRhythmPoint(0);
  server_->Commands().Add("CardInventory", "sells", [](const devserver::CommandCall&) {
    return devserver::CommandAnswer{};
  });
  int32_t result = 0;
  Await([&](auto done) {
    InventoryControl::SellBundle({Item(a), Item(b)}, {a, b}, 777, [&, done](int32_t code) {
      result = code;
      done();
    });
  });
  EXPECT_EQ(result, 1000);
  EXPECT_EQ(UserControl::FreeRhythmPoint(), 777);
  EXPECT_EQ(Item(a), nullptr);
  EXPECT_EQ(Item(b), nullptr);

  const int64_t c = Give(131, 0, 1);
  Reload();
  int32_t refusal = 0;
  server_->Commands().Add("CardInventory", "lock", [&refusal](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.code = refusal;
    return answer;
  });
  for (int32_t code : {-1000, -6004, -7002, -4001}) {
    refusal = code;
    Await([&](auto done) {
      InventoryControl::LockCard([&, done](int32_t r) {
        result = r;
        done();
      }, Item(c), true);
    });
    EXPECT_EQ(result, -1000) << code;
    EXPECT_FALSE(Item(c)->IsLock()) << code;
  }
}

// Nothing to send: the callback hears -1000 at once, before any frame, so a
// caller's loading indicator goes off.
TEST_F(CardOperationsTest, AnAbsentCardOrAnEmptyListCallsBackAtOnceAndSendsNothing) {
  const int64_t card = Give(111, 0, 1);
  Reload();
  int sent = 0;
  for (const char* name : {"equip", "multiEquip", "unequip", "sell", "sells", "lock", "intensify"})
    server_->Commands().Add("CardInventory", name, [&sent](const devserver::CommandCall&) {
      ++sent;
      return devserver::CommandAnswer{};
    });
  std::vector<int32_t> heard;
  auto record = [&heard](int32_t code) { heard.push_back(code); };
  InventoryControl::Equip(false, nullptr, nullptr, record);
  InventoryControl::MulitEquip({}, record);
  InventoryControl::MulitEquip({nullptr}, record);
  InventoryControl::Unequip(nullptr, record);
  InventoryControl::Sell(nullptr, record);
  InventoryControl::SellBundle({}, {}, 0, record);
  InventoryControl::LockCard(record, nullptr, true);
  auto intensified = [&heard](int32_t code, const std::vector<int32_t>& r) {
    heard.push_back(r.empty() ? code : 0);
  };
  InventoryControl::Intensify(nullptr, {Item(card)}, {100}, 1.0, 1.0, intensified);
  InventoryControl::Intensify(Item(card), {}, {}, 1.0, 1.0, intensified);
  EXPECT_EQ(heard, std::vector<int32_t>(9, -1000));
  for (int frame = 0; frame < 50; ++frame) engine::Engine::RunFrame();
  EXPECT_EQ(sent, 0);
}

// Auto-equip sends one multiEquip of the best card of each artist that beats
// its slot, and with nothing better calls back at once, sending nothing.
TEST_F(CardOperationsTest, AutoEquipSendsOnlyTheWinnersAndNothingWhenTheSlotIsBetter) {
  auto give = [&](int32_t cardId, int32_t score, bool equip) {
    return server_->Cards().Add({0, player_.objectId, cardId, 0, 1, score, 0, equip, false, 0}).objectId;
  };
  const int64_t a = give(111, 150, false), b = give(112, 150, false), c = give(113, 160, false);
  Reload();
  std::vector<std::string> sent;
  server_->Commands().Add("CardInventory", "multiEquip", [&sent](const devserver::CommandCall& call) {
    sent.push_back(call.Text(2));
    return devserver::CommandAnswer{};
  });
  bool called = false;
  Await([&](auto done) {
    InventoryControl::AutoEquipCard({Item(a), Item(b), Item(c)}, [&, done] {
      called = true;
      done();
    });
  });
  EXPECT_EQ(sent, std::vector<std::string>{"[" + std::to_string(c) + "]"});
  EXPECT_TRUE(Item(c)->IsEquip());
  EXPECT_FALSE(Item(a)->IsEquip() || Item(b)->IsEquip());

  // The 160 equipped on the server too: a 155 of the same artist loses.
  devserver::CardRow held = *OnServer(c);
  held.isEquip = true;
  server_->Cards().Update(held);
  called = false;
  const int64_t weaker = give(112, 155, false);
  Reload();
  ASSERT_TRUE(Item(c)->IsEquip());
  InventoryControl::AutoEquipCard({Item(a), Item(weaker)}, [&] { called = true; });
  EXPECT_TRUE(called);  // at once
  for (int frame = 0; frame < 50; ++frame) engine::Engine::RunFrame();
  EXPECT_EQ(sent.size(), 1u);
}

// The card before, held in another group's deck, leaves that deck without a
// broadcast of its own: the one broadcast is the new card's equip.
TEST_F(CardOperationsTest, TheCardBeforeInAnotherGroupLeavesItsDeckSilently) {
  const int64_t before = Give(211, 0, 1, true);
  const int64_t card = Give(111, 0, 1);
  Reload();
  ASSERT_NE(Item(before)->GroupCode(), Item(card)->GroupCode());
  cardtest::BusLog bus;
  EXPECT_EQ(Equip(true, before, card), 1000);
  EXPECT_FALSE(Item(before)->IsEquip());
  EXPECT_TRUE(Item(card)->IsEquip());
  EXPECT_EQ(bus.heard, std::vector<std::string>{"equip"});
}

TEST(IntensifyCostTest, PricesLessTheDiscountInPercentOverTheAttemptsMade) {
  const std::vector<int32_t> prices = {300, 300, 1000};
  struct Case {
    size_t attempts;
    double rate;
    int32_t cost;
  };
  for (const Case& c : std::vector<Case>{{3, 1.0, 1600}, {3, 30, 1120}, {3, 15, 1360}, {3, 1.5, 1575},
                                         {2, 1.0, 600}, {5, 1.0, 1600}, {0, 1.0, 0}}) {
    EXPECT_EQ(InventoryControl::IntensifyCost(prices, c.attempts, c.rate), c.cost) << c.attempts << " " << c.rate;
  }
}

TEST_F(CardOperationsTest, AThemeExchangeTakesATicketAndSwapsTheCard) {
  const int64_t old = Give(111, 1, 3);
  Reload();
  int32_t result = 0;
  CardPtr fresh;
  auto exchange = [&] {
    Await([&](auto done) {
      InventoryControl::ThemeExchange(Item(old), [&, done](int32_t code, const CardPtr& card) {
        result = code;
        fresh = card;
        done();
      });
    });
  };
  exchange();
  EXPECT_EQ(result, -6032);  // no ticket
  EXPECT_TRUE(OnServer(old));

  Wallet().Set(player_.objectId, "themeChanger", 1);
  UserControl::SetThemeChanger(1);
  exchange();
  ASSERT_EQ(result, 1000);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Item(old), nullptr);
  EXPECT_FALSE(OnServer(old));
  const auto stored = OnServer(fresh->ObjectID());
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->cardId, 111);
  EXPECT_EQ(fresh->ArtistCode(), 11);
  EXPECT_EQ(fresh->Grade(), CardGrade::B);
  EXPECT_EQ(fresh->Level(), 3);
  EXPECT_EQ(UserControl::ThemeChanger(), 0);
  EXPECT_EQ(Wallet().Get(player_.objectId, "themeChanger"), 0);
}

// The server has made the upgrade and the theme exchange: a card book
// registration it then refuses leaves both reported as done (the card waits
// for the next login's registration).
TEST_F(CardOperationsTest, ARefusedBookRegistrationLeavesAFinishedUpgradeAndExchangeSucceeded) {
  const int64_t top = Give(131, 0, 5), twin = Give(132, 0, 5), old = Give(111, 1, 3);
  Reload();
  UserControl::SetFreeRhythmPoint(1000);
  Wallet().Set(player_.objectId, "freeRhythmPoint", 1000);
  Wallet().Set(player_.objectId, "themeChanger", 1);
  UserControl::SetThemeChanger(1);
  // The own book, empty on the server: both new cards are its candidates
  // (its groups on display by the server clock).
  TimeControl::SetServerTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count());
  TimeControl::Update();
  Await([&](auto done) { CardBookControl::GetList(true, player_.objectId, [done](int32_t, auto&&...) { done(); }); });
  ASSERT_TRUE(CardBookControl::MyInfo());
  int registrations = 0;
  server_->Commands().Add("CardBook", "regist", [&registrations](const devserver::CommandCall&) {
    ++registrations;
    devserver::CommandAnswer refused;
    refused.code = -1000;
    return refused;
  });

  EXPECT_EQ(Intensify(top, {Item(twin)}, {100}).code, 1000);
  EXPECT_EQ(registrations, 1);
  EXPECT_EQ(Item(top)->Grade(), CardGrade::B);
  EXPECT_EQ(OnServer(top)->grade, 1);
  EXPECT_EQ(Item(twin), nullptr);

  int32_t result = 0;
  CardPtr fresh;
  Await([&](auto done) {
    InventoryControl::ThemeExchange(Item(old), [&, done](int32_t code, const CardPtr& card) {
      result = code;
      fresh = card;
      done();
    });
  });
  EXPECT_EQ(result, 1000);
  EXPECT_EQ(registrations, 2);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(OnServer(fresh->ObjectID()));
  EXPECT_EQ(UserControl::ThemeChanger(), 0);
}

TEST_F(CardOperationsTest, AutoEquipKeepsTheBestNewCardOfEachArtistThatBeatsItsSlot) {
  const int64_t slot = Give(121, 0, 1, true);  // artist 12 holds stats 10 + 10
  Reload();
  auto card = [](int64_t id, int16_t code, int16_t stats) {
    auto c = std::make_shared<InventoryControl::CardItem>(cardtest::Owned(id, code, CardGrade::C, 1));
    c->SetScore(stats);
    c->SetEnergy(0);
    return c;
  };
  const auto a = card(901, 111, 150), b = card(902, 112, 150), c = card(903, 113, 160);
  const auto weak = card(904, 122, 15), strong = card(905, 123, 30);
  // A card the catalogue puts in group 2 although its artist (61) is no
  // member there: the server would refuse it a slot.
  std::string table = cardtest::ContentTable("CardData");
  table.insert(table.rfind(']'), R"(,{"code":8061,"theme":61,"groupID":2,"artistID":61,"material":0})");
  cardtest::Cards(table);
  CardControl::Open();
  const auto guest = card(907, 8061, 500);
  const auto chosen = InventoryControl::AutoEquipCandidates({a, b, c, weak, strong, guest});
  EXPECT_EQ(chosen, (std::vector<CardPtr>{c, strong}));
  EXPECT_TRUE(InventoryControl::AutoEquipCandidates({card(906, 122, 20)}).empty());  // no better than the slot
  (void)slot;
}

}  // namespace
}  // namespace gn
