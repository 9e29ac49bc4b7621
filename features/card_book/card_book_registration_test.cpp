// Card book registration against the stand-in server on loopback: which
// cards are sent, what the own book shows afterwards, and the server's book.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "content/tool/content_builder.h"
#include "app/shell/time_control.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"

namespace gn {
namespace {

using G = CardGrade;

// A signed-in player against the test server. Give puts a card on the server, Reload brings it
// into the client's inventory and OpenOwnBook fetches the book, so tests that register cards from
// the inventory call them in that order.
class CardBookServerTest : public assettest::LoaderTest {
 protected:
  // Set in the constructor, so the folder is in place before any SetUp runs.
  CardBookServerTest() { masterFolder_ = content::DefaultSourceFolder(); }
  void SetUp() override {
    LoaderTest::SetUp();
    // Clears client state first; the endpoint and the player's credentials are set afterwards.
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    player_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
    // The display windows of the groups are read against the server clock.
    TimeControl::SetServerTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
    TimeControl::Update();
    cardtest::OpenContentCatalogue();
  }
  // Closes what SetUp and the test opened, the book and inventory before the catalogue, and leaves
  // the base class for last.
  void TearDown() override {
    CardBookControl::Close();
    InventoryControl::Close();
    cardtest::CloseCatalogue();
    UserControl::Close();
    Client::ResetForTests();
    TimeControl::Reset();
    LoaderTest::TearDown();
  }
  // Adds the card on the server only. The client does not know the returned object ID until
  // Reload.
  int64_t Give(int32_t cardId, G grade) {
    return server_->Cards()
        .Add({0, player_.objectId, cardId, static_cast<int32_t>(grade), 1, 10, 10, false, false, 0})
        .objectId;
  }
  // Hands start a callable that marks the work as done, then runs frames until it has been called.
  // Up to 5000 frames with a sleep of 200 microseconds each allow at least one second. Work that
  // finishes inside start needs no frame at all.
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
  void Reload() {
    int32_t result = 0;
    Await([&](auto done) {
      InventoryControl::GetCardList([&, done](int32_t code) {
        result = code;
        done();
      });
    });
    ASSERT_EQ(result, 1000);
    // Opens the inventory after the fetched list has arrived with code 1000.
    InventoryControl::Open();
  }
  // The login's fetch of the own book.
  void OpenOwnBook() {
    int32_t result = 0;
    Await([&](auto done) {
      CardBookControl::GetList(true, player_.objectId, [&, done](int32_t code, const CardBookControl::InfoPtr&) {
        result = code;
        done();
      });
    });
    ASSERT_EQ(result, 1000);
  }
  // The server's book, fetched afresh: card code to grade.
  std::map<int16_t, G> ServerBook() {
    std::map<int16_t, G> out;
    CardBookControl::InfoPtr info;
    Await([&](auto done) {
      // Asked for with isMe false, so the own book under test is not replaced by the fetched one.
      CardBookControl::GetList(false, player_.objectId, [&, done](int32_t, const CardBookControl::InfoPtr& got) {
        info = got;
        done();
      });
    });
    // A failed fetch gives an empty map, the same as a book with nothing collected.
    if (!info) return out;
    for (auto& entry : info->GroupList) {
      auto collect = [&](const CardBookControl::GroupItem& item) {
        // Collected slots alone enter the map, so a comparison with it also proves that no other
        // card is registered.
        for (const auto& theme : item.ThemeList)
          for (const auto& slot : theme.CardList)
            if (slot && slot->IsVaild()) out[slot->model->cardID] = slot->Grade();
      };
      // A group with subgroups is read through them, any other group directly.
      if (entry.IsSubGroup())
        for (auto& sub : *entry.SubGroupList) collect(sub);
      else
        collect(entry);
    }
    return out;
  }
  // The own book's grade of a card code's slot (NON when not collected).
  static G OwnGrade(int16_t code) {
    auto data = CardControl::FindShared(code);
    auto* entry = CardBookControl::FindGroupItem(data->GroupCode());
    // EMPTY means the group was not found, which keeps it apart from the NON of a slot not yet
    // collected.
    if (!entry) return G::EMPTY;
    auto* theme = entry->FindTheme(data->ThemeCode());
    return theme->CardList[static_cast<size_t>(theme->SlotOf(*data))]->Grade();
  }
  int32_t RegistMap(const std::vector<int64_t>& ids, bool ignoreGradeup) {
    InventoryControl::CardMap map;
    // Cards are looked up in the client's inventory, so Reload must have run after they were
    // given.
    for (int64_t id : ids) map.Add(id, InventoryControl::FindToCardItem(id));
    // Starts at 0, so a callback that never came cannot pass for the 1000 the tests expect.
    int32_t result = 0;
    Await([&](auto done) {
      CardBookControl::RegistWithCardItemMap(map, [&, done](int32_t code) {
        result = code;
        done();
      }, ignoreGradeup);
    });
    return result;
  }
  // Registers grants without ignoreGradeup; an empty tag takes them all.
  int32_t RegistGrants(const std::vector<RecentProvide>& grants, const std::string& tag) {
    int32_t result = 0;
    Await([&](auto done) {
      CardBookControl::RegistWithProvideList(grants, [&, done](int32_t code) {
        result = code;
        done();
      }, tag, false);
    });
    return result;
  }
  // Builds a grant whose card is described as JSON text, so the inventory need not hold it. This
  // also lets a test name a card the player does not own.
  static RecentProvide Grant(int64_t id, int16_t code, G grade, std::string tag = "") {
    RecentProvide grant;
    grant.item = PaymentCategory::CARD_PACK_NORMAL;
    grant.tag = std::move(tag);
    grant.context.text = Format(R"([{"objectID":{0},"cardID":{1},"grade":{2},"level":1}])", id, code,
                                static_cast<int32_t>(grade));
    return grant;
  }

  devserver::PlayerRow player_;
};

// Three grants of card 111 with grades C, A and B must become one request carrying the A.
TEST_F(CardBookServerTest, GrantsOfOneCodeRegisterOnlyTheBestAndKnownCardsSendNothing) {
  const int64_t c = Give(111, G::C), a = Give(111, G::A), b = Give(111, G::B);
  Reload();
  OpenOwnBook();
  // Starts as true because the broadcast carries false; only a received message can turn it.
  bool heard = true;
  struct Ear {
    bool* heard;
    void On(const bool& value) { *heard = value; }
  } ear{&heard};
  StringBoolTunnel::Add(BroadcastKey::kCardBookCardNew, StringBoolTunnel::Receiver::Of<&Ear::On>(&ear));
  const int before = server_->requestCount();
  EXPECT_EQ(RegistGrants({Grant(c, 111, G::C), Grant(a, 111, G::A), Grant(b, 111, G::B)}, ""), 1000);
  // The receiver points at a local object, so it is removed before that object goes out of scope.
  StringBoolTunnel::Remove(BroadcastKey::kCardBookCardNew, StringBoolTunnel::Receiver::Of<&Ear::On>(&ear));
  EXPECT_EQ(server_->requestCount(), before + 1);
  EXPECT_FALSE(heard);
  EXPECT_EQ(OwnGrade(111), G::A);
  // The new mark is set although the broadcast value was false, so the two must not be taken for
  // the same thing.
  EXPECT_TRUE(CardBookControl::IsNewMark());
  EXPECT_EQ(ServerBook(), (std::map<int16_t, G>{{111, G::A}}));

  // Everything already known at the same or a better grade: nothing sent.
  const int after = server_->requestCount();
  // The book holds an A, and neither a B nor another A is higher, so the request count must not
  // move.
  EXPECT_EQ(RegistGrants({Grant(b, 111, G::B), Grant(a, 111, G::A)}, ""), 1000);
  EXPECT_EQ(RegistGrants({}, ""), 1000);
  EXPECT_EQ(server_->requestCount(), after);
}

TEST_F(CardBookServerTest, ATagSkipsTheOtherTagsGrants) {
  const int64_t x = Give(111, G::C), y = Give(112, G::C);
  Reload();
  OpenOwnBook();
  // Both cards are new to the book, so the tag alone keeps 112 out.
  EXPECT_EQ(RegistGrants({Grant(x, 111, G::C, "attendance"), Grant(y, 112, G::C, "mission")}, "attendance"), 1000);
  EXPECT_EQ(ServerBook(), (std::map<int16_t, G>{{111, G::C}}));
  EXPECT_EQ(OwnGrade(112), G::NON);

  // A limited card choice holds card choices, no card: nothing is sent.
  RecentProvide choice = Grant(y, 112, G::C);
  // The grant keeps its card text and changes its category, which shows that the category decides
  // whether cards are collected from it.
  choice.item = PaymentCategory::LIMITED_CARD_SELECT;
  const int before = server_->requestCount();
  EXPECT_EQ(RegistGrants({choice}, ""), 1000);
  EXPECT_EQ(server_->requestCount(), before);
  EXPECT_EQ(OwnGrade(112), G::NON);
}

// Covers both outcomes of a registration with ignoreGradeup: a pending rise is cleared when no
// card is new, and kept when at least one is.
TEST_F(CardBookServerTest, TheLoginRegistrationSkipsMaterialsAndClearsRisesOnlyWhenNothingIsNew) {
  const int64_t first = Give(111, G::B);
  Reload();
  OpenOwnBook();
  ASSERT_EQ(RegistMap({first}, false), 1000);
  // Another device: no stored grades, so the rebuilt book shows the rise.
  CardBookControl::Clear();
  OpenOwnBook();
  ASSERT_TRUE(CardBookControl::FindGroupItem(1)->IsGradeup);
  const int before = server_->requestCount();
  // The card is already in the book at the same grade, so nothing is sent and the rise flag is
  // cleared instead.
  EXPECT_EQ(RegistMap({first}, true), 1000);
  EXPECT_EQ(server_->requestCount(), before);
  EXPECT_FALSE(CardBookControl::FindGroupItem(1)->IsGradeup);

  // One card the book lacks and one material card, which RegistWithCardItemMap leaves out.
  const int64_t second = Give(112, G::C), material = Give(9001, G::C);
  Reload();
  CardBookControl::Clear();
  OpenOwnBook();
  ASSERT_TRUE(CardBookControl::FindGroupItem(1)->IsGradeup);
  // The first card is known and the material is skipped, leaving 112 to be sent. As the list is
  // not empty, the clearing branch is not reached.
  EXPECT_EQ(RegistMap({first, second, material}, true), 1000);
  EXPECT_TRUE(CardBookControl::FindGroupItem(1)->IsGradeup);  // kept from the build
  EXPECT_EQ(ServerBook(), (std::map<int16_t, G>{{111, G::B}, {112, G::C}}));
}

TEST_F(CardBookServerTest, NoTargetSendsNothingAndAFailureKeepsTheBook) {
  Reload();
  OpenOwnBook();
  // A copy of the shared pointer, so the later comparison shows whether the own book is still the
  // same object.
  const auto own = CardBookControl::MyInfo();
  const int before = server_->requestCount();
  int32_t result = 0;
  bool none = false;
  CardBookControl::GetList(true, -1, [&](int32_t code, const CardBookControl::InfoPtr& info) {
    result = code;
    none = !info;
  });
  // Checked without running a frame, because a target of -1 is answered before GetList returns.
  EXPECT_EQ(result, 1000);
  EXPECT_TRUE(none);
  EXPECT_EQ(server_->requestCount(), before);

  // A card the player does not own: the server refuses, nothing changes.
  const int64_t foreign = server_->Cards().Add({0, server_->State().CreatePlayer().objectId, 111, 2, 1, 10, 10,
                                                false, false, 0}).objectId;
  // The card belongs to a second player, so the request is sent and refused. The slot stays empty
  // and the server's book stays without an entry.
  EXPECT_NE(RegistGrants({Grant(foreign, 111, G::A)}, ""), 1000);
  EXPECT_EQ(OwnGrade(111), G::NON);
  EXPECT_EQ(CardBookControl::MyInfo(), own);
  EXPECT_TRUE(ServerBook().empty());
}

// A malformed answer must neither count as an empty book nor replace the one held.
TEST_F(CardBookServerTest, AListThatIsNoArrayReachesTheCallerAsADataErrorAndKeepsTheBook) {
  const int64_t card = Give(111, G::B);
  Reload();
  OpenOwnBook();
  // Puts a card into the book first, so that a lost book would show in the grade checked at the
  // end.
  ASSERT_EQ(RegistMap({card}, false), 1000);
  const auto own = CardBookControl::MyInfo();
  // Answers getList with a JSON object where the client expects an array.
  server_->Commands().Add("CardBook", "getList", [](const devserver::CommandCall&) {
    devserver::CommandAnswer answer;
    answer.resultJson = R"({"cardID":111})";
    return answer;
  });
  int32_t result = 0;
  CardBookControl::InfoPtr info;
  Await([&](auto done) {
    CardBookControl::GetList(true, player_.objectId, [&, done](int32_t code, const CardBookControl::InfoPtr& got) {
      result = code;
      info = got;
      done();
    });
  });
  // The data error code reaches the caller with no info, and Open is never called.
  EXPECT_EQ(result, -1000);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(CardBookControl::MyInfo(), own);
  EXPECT_EQ(OwnGrade(111), G::B);
}

// Registers two grades each of two cards without waiting in between, card 121 with the lower grade
// first and card 122 with the higher one first.
TEST_F(CardBookServerTest, TwoRegistrationsInFlightPlaceOnlyTheHigherGrade) {
  const int64_t low = Give(121, G::C), high = Give(121, G::B);
  const int64_t high2 = Give(122, G::B), low2 = Give(122, G::C);
  Reload();
  OpenOwnBook();
  // One map per card, since two grades in the same map would be reduced to the better one before
  // anything is sent.
  auto mapOf = [](int64_t id) {
    InventoryControl::CardMap map;
    map.Add(id, InventoryControl::FindToCardItem(id));
    return map;
  };
  int answered = 0;
  Await([&](auto done) {
    auto one = [&answered, done](int32_t code) {
      EXPECT_EQ(code, 1000);
      // The wait ends with the fourth answer, so all registrations are settled before the books
      // are compared.
      if (++answered == 4) done();
    };
    // No frame is run between the four calls, so each is started before the test handles any
    // answer.
    for (int64_t id : {low, high, high2, low2}) CardBookControl::RegistWithCardItemMap(mapOf(id), one, false);
  });
  // In either order the B must remain, in the own book as well as in the server's.
  EXPECT_EQ(OwnGrade(121), G::B);
  EXPECT_EQ(OwnGrade(122), G::B);
  EXPECT_EQ(ServerBook(), (std::map<int16_t, G>{{121, G::B}, {122, G::B}}));
}

}  // namespace
}  // namespace gn
