// The cards on the player's road, headless on the manual clock against the
// stand-in server run as its own process: the tutorial's player, given an
// upgrade pair and theme changers on the server, logs in (the login
// registers its cards in the card book) and takes its welcome mails; after
// each step the client and the server agree on the cards, the decks' slots,
// the rhythm points, the theme changers and the own card book. The helpers
// below drive the inventory's operations by touches at the on-screen
// centres of the named objects. Screenshots go to road_shots/<test name>/
// in the build folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "client/command/account_tables.h"
#include "client/command/card_inventory.h"
#include "engine/core/object.h"
#include "engine/host/input_script.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/player/user_control.h"
#include "features/card/group_item.h"
#include "features/card/inven_card_view.h"
#include "features/card/inven_group_view.h"
#include "features/card/inventory_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_view.h"
#include "features/card/theme_exchange_assist.h"
#include "features/card/theme_exchange_popup.h"
#include "features/card_book/card_book_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/select_music/group_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

// One card row of the stand-in server.
struct ServerCard {
  int64_t objectId = 0;
  int32_t cardId = 0, grade = 0, level = 0, score = 0, energy = 0;
  bool isEquip = false, isLock = false;
  bool operator==(const ServerCard&) const = default;
};

ServerCard FromClient(const Card& c) {
  return {c.objectID, c.cardID,          static_cast<int32_t>(c.grade), c.level, c.score, c.energy,
          c.isEquip,  c.isLock};
}

std::ostream& operator<<(std::ostream& out, const ServerCard& c) {
  return out << "{id " << c.objectId << ", card " << c.cardId << ", grade " << c.grade << ", level " << c.level
             << ", score " << c.score << ", energy " << c.energy << ", equip " << c.isEquip << ", lock " << c.isLock
             << "}";
}

class CardOperationsRoad : public integration::LobbyRoad {
 protected:
  CardOperationsRoad() : LobbyRoad("gn_card_ops") {}

  sqlite3* Open(int flags) const {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((serverData_ / "devserver.db").c_str(), &db, flags, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "the server's database does not open";
      sqlite3_close(db);
      return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
  }

  // The owner's cards as the server holds them, by object id.
  std::map<int64_t, ServerCard> ServerCards(int64_t owner) const {
    std::map<int64_t, ServerCard> out;
    sqlite3* db = Open(SQLITE_OPEN_READONLY);
    if (!db) return out;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT object_id, card_id, grade, level, score, energy, is_equip, is_lock FROM card"
                       " WHERE owner = ?",
                       -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, owner);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      ServerCard c;
      c.objectId = sqlite3_column_int64(stmt, 0);
      c.cardId = sqlite3_column_int(stmt, 1);
      c.grade = sqlite3_column_int(stmt, 2);
      c.level = sqlite3_column_int(stmt, 3);
      c.score = sqlite3_column_int(stmt, 4);
      c.energy = sqlite3_column_int(stmt, 5);
      c.isEquip = sqlite3_column_int(stmt, 6) != 0;
      c.isLock = sqlite3_column_int(stmt, 7) != 0;
      out[c.objectId] = c;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
  }
  // The owner's card book on the server: card code to grade.
  std::map<int32_t, int32_t> ServerBook(int64_t owner) const {
    std::map<int32_t, int32_t> out;
    sqlite3* db = Open(SQLITE_OPEN_READONLY);
    if (!db) return out;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT card_id, grade FROM card_book WHERE owner = ?", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, owner);
    while (sqlite3_step(stmt) == SQLITE_ROW) out[sqlite3_column_int(stmt, 0)] = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
  }
  int64_t ServerWallet(const std::string& kind) const {
    int64_t amount = 0;
    sqlite3* db = Open(SQLITE_OPEN_READONLY);
    if (!db) return amount;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT amount FROM wallet WHERE owner = ? AND kind = ?", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, UserControl::ObjectID());
    sqlite3_bind_text(stmt, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) amount = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return amount;
  }

  // The own card book's collected cards (card code to grade) and the codes
  // of every slot it shows, over the entries and the sub-groups of
  // gathering entries.
  static std::map<int32_t, int32_t> ClientBook(std::set<int32_t>* slots = nullptr) {
    std::map<int32_t, int32_t> out;
    const auto& info = CardBookControl::MyInfo();
    if (!info) return out;
    auto visit = [&](const CardBookControl::GroupItem& group) {
      for (const auto& theme : group.ThemeList)
        for (const auto& card : theme.CardList) {
          if (!card) continue;
          if (slots && card->Data && card->Data->model) slots->insert(card->Data->model->code);
          if (card->model) out[card->model->cardID] = static_cast<int32_t>(card->model->grade);
        }
    };
    for (const auto& group : info->GroupList) {
      visit(group);
      if (group.SubGroupList)
        for (const auto& sub : *group.SubGroupList) visit(sub);
    }
    return out;
  }

  // The client and the server agree after `step`: the owned cards' records
  // (against the server's rows and a fresh card list), the decks' slots
  // against the equip flags, the rhythm points and theme changers, and the
  // own card book against a fresh list of the server's.
  void ExpectAgreement(const std::string& step) {
    SCOPED_TRACE(step);
    const int64_t owner = UserControl::ObjectID();
    const std::map<int64_t, ServerCard> rows = ServerCards(owner);
    std::map<int64_t, ServerCard> client;
    for (const auto& card : InventoryControl::Cards()) client[card->ObjectID()] = FromClient(card->Raw);
    EXPECT_EQ(client, rows);

    bool listed = false;
    CardInventory::getCardList([&](const Client::Handle&) { listed = true; });
    ASSERT_TRUE(Until([&] { return listed; })) << Where();
    std::map<int64_t, ServerCard> fresh;
    for (const Card& c : AccountTables::Cards().Rows()) fresh[c.objectID] = FromClient(c);
    EXPECT_EQ(fresh, rows) << "a fresh card list";

    // Every equipped card sits in its deck's slot, and every slot's card is
    // equipped on the server.
    std::set<int16_t> groups;
    for (const auto& card : InventoryControl::Cards()) {
      if (card->GroupCode() >= 0) groups.insert(card->GroupCode());
      const auto row = rows.find(card->ObjectID());
      if (row == rows.end() || !row->second.isEquip) continue;
      const auto deck = InventoryControl::FindToGroupItem(card->GroupCode());
      ASSERT_TRUE(deck) << "no deck for " << row->second;
      EXPECT_NE(std::find(deck->CardItemList.begin(), deck->CardItemList.end(), card), deck->CardItemList.end())
          << "equipped on the server, not in its deck: " << row->second;
    }
    for (int16_t code : groups) {
      const auto deck = InventoryControl::FindToGroupItem(code);
      if (!deck) continue;
      for (const auto& slot : deck->CardItemList) {
        if (!slot) continue;
        const auto row = rows.find(slot->ObjectID());
        ASSERT_NE(row, rows.end()) << "a deck holds card " << slot->ObjectID() << " the server does not have";
        EXPECT_TRUE(row->second.isEquip) << "in deck " << code << " but not equipped on the server: " << row->second;
        EXPECT_EQ(slot, InventoryControl::FindToCardItem(slot->ObjectID())) << "a deck holds a stale card";
      }
    }

    EXPECT_EQ(UserControl::FreeRhythmPoint(), ServerWallet("freeRhythmPoint"));
    EXPECT_EQ(UserControl::PaidRhythmPoint(), ServerWallet("rhythmPoint"));
    EXPECT_EQ(UserControl::ThemeChanger(), ServerWallet("themeChanger"));

    std::optional<std::vector<CardBookInfo>> book;
    bool answered = false;
    CardBook::getList(
        [&](const Client::Handle&, const std::optional<std::vector<CardBookInfo>>& list) {
          book = list;
          answered = true;
        },
        owner);
    ASSERT_TRUE(Until([&] { return answered; })) << Where();
    ASSERT_TRUE(book.has_value());
    std::map<int32_t, int32_t> listedBook;
    for (const CardBookInfo& entry : *book) listedBook[entry.cardID] = static_cast<int32_t>(entry.grade);
    // The book shows the groups on display: the listed cards of its slots.
    std::set<int32_t> slots;
    const std::map<int32_t, int32_t> clientBook = ClientBook(&slots);
    std::map<int32_t, int32_t> shown;
    for (const auto& [code, grade] : listedBook)
      if (slots.count(code)) shown[code] = grade;
    EXPECT_EQ(clientBook, shown) << "the own card book against a fresh list";
    EXPECT_EQ(ServerBook(owner), listedBook);
    // Every owned card is in the book at its grade or a better one.
    for (const auto& [id, row] : rows) {
      const auto card = InventoryControl::FindToCardItem(id);
      if (!card || card->IsMaterialCard() || !card->Card()) continue;
      const auto entry = listedBook.find(row.cardId);
      ASSERT_NE(entry, listedBook.end()) << "not registered: " << row;
      EXPECT_GE(entry->second, row.grade) << row;
    }
  }

  InventoryScene* Scene() const { return dynamic_cast<InventoryScene*>(SceneControl::SceneInstance()); }

  // Every popup answered OK until none is left (at most `rounds` rounds).
  bool CloseEveryPopup(int rounds = 40) {
    for (int i = 0; i < rounds && Popup::OpenCount() > 0; ++i) {
      for (Popup* p : Popup::Opened()) p->OnOk();
      if (!Then("frames 30")) return false;
    }
    return Popup::OpenCount() == 0;
  }

  // A touch on the card list's cell of `index`, scrolled into view first.
  bool TapCard(size_t index) {
    InventoryScene* scene = Scene();
    if (!scene || !scene->GetView() || !scene->GetView()->CardView()) return false;
    scene->GetView()->CardView()->Scroller()->JumpToDataIndex(static_cast<int>(index));
    return Then("frames 10\ntap InventoryScene/Canvas/CardView/Scroller/Content/" + std::to_string(index) +
                "\nframes 30");
  }
  size_t IndexOf(const InventoryControl::CardPtr& card) const {
    const auto& shown = Scene()->DisplayCardList();
    return static_cast<size_t>(std::find(shown.begin(), shown.end(), card) - shown.begin());
  }
  // The deck page on screen: the one nearest the deck view's centre.
  InvenGroupItemView* ShownDeckPage() const {
    auto* groupView = engine::Object::FindObjectOfType<InvenGroupView>();
    if (!groupView) return nullptr;
    const auto centre = engine::InputScript::ScreenCentre(*groupView->gameObject());
    InvenGroupItemView* best = nullptr;
    float nearest = 1e9f;
    for (InvenGroupItemView* item : engine::Object::FindObjectsOfType<InvenGroupItemView>()) {
      const auto at = engine::InputScript::ScreenCentre(*item->gameObject());
      if (!at || !centre) continue;
      const float d = std::abs(at->x - centre->x) + std::abs(at->y - centre->y);
      if (d < nearest) {
        nearest = d;
        best = item;
      }
    }
    return best;
  }
  // The shown deck page's slot button of member `k`.
  engine::GameObject* DeckSlot(size_t k) const {
    InvenGroupItemView* page = ShownDeckPage();
    if (!page || k >= page->cardButtonList.size() || !page->cardButtonList[k]) return nullptr;
    return page->cardButtonList[k]->gameObject();
  }
  // Back to the inventory's default state (the list of every card).
  bool ToDefault() {
    for (int i = 0; i < 4 && Scene() && Scene()->CurrentState() != InventoryScene::STATE::Default; ++i)
      if (!Then("tap InventoryScene/Canvas/BtnBack\nframes 30")) return false;
    return Scene() && Scene()->CurrentState() == InventoryScene::STATE::Default;
  }
  bool OpenInventory() {
    return Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnInventory
wait InventoryScene/Canvas/GroupView/Count 2400
wait InventoryScene/Canvas/CardView/Scroller/Content/0 600
frames 30
)");
  }
  bool MusicSelectionShot(const std::string& shot) {
    return Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/Start 2400\nframes 60\nshot " + shot +
                "\ntap SelectMusicScene/Back\nwait LobbyScene/Canvas/BtnReady 2400\nframes 30");
  }

  // The stand-in server's rows of what the sample player lacks for the
  // upgrade and the theme exchange: two cards of one catalogue card at C
  // and its maximum level 5 (the target and its matching material) and two
  // theme changers, written before the player's next login as the server's
  // own seeding does for its in-process tests. Answers the target's id.
  int64_t SeedUpgradePairAndThemeChangers(int64_t owner, int32_t cardId) {
    sqlite3* db = Open(SQLITE_OPEN_READWRITE);
    if (!db) return 0;
    auto exec = [&](const std::string& sql) {
      char* error = nullptr;
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
      sqlite3_free(error);
    };
    exec("BEGIN IMMEDIATE");
    sqlite3_stmt* next = nullptr;
    sqlite3_prepare_v2(db, "SELECT next FROM card_sequence WHERE id = 1", -1, &next, nullptr);
    const int64_t first = sqlite3_step(next) == SQLITE_ROW ? sqlite3_column_int64(next, 0) : 0;
    sqlite3_finalize(next);
    const std::string o = std::to_string(owner), c = std::to_string(cardId);
    // Score and energy within the balance row of C at level 5.
    exec("INSERT INTO card (object_id, owner, card_id, grade, level, score, energy, is_equip, is_lock, created_at)"
         " VALUES (" + std::to_string(first) + ", " + o + ", " + c + ", 0, 5, 27, 25, 0, 0, 1),"
         " (" + std::to_string(first + 1) + ", " + o + ", " + c + ", 0, 5, 18, 16, 0, 0, 1)");
    exec("UPDATE card_sequence SET next = " + std::to_string(first + 2) + " WHERE id = 1");
    exec("INSERT INTO wallet (owner, kind, amount) VALUES (" + o + ", 'themeChanger', 2)"
         " ON CONFLICT(owner, kind) DO UPDATE SET amount = amount + 2");
    exec("COMMIT");
    sqlite3_close(db);
    return first;
  }
};

TEST_F(CardOperationsRoad, TheLoginRegistersEveryOwnedCardAndBothSidesAgree) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t owner = ServerInt("SELECT MAX(object_id) FROM player").value_or(0);
  ASSERT_NE(owner, 0);
  // The upgrade's target: a card of the same catalogue card as the
  // tutorial's first plain card.
  const auto tutorialCards = ServerCards(owner);
  ASSERT_FALSE(tutorialCards.empty());
  int32_t seedCard = 0;
  for (const auto& [id, row] : tutorialCards)
    if (row.cardId < 9000) {
      seedCard = row.cardId;
      break;
    }
  ASSERT_NE(seedCard, 0);
  const int64_t upgradeTarget = SeedUpgradePairAndThemeChangers(owner, seedCard);
  ASSERT_NE(upgradeTarget, 0);

  // The login: its card book steps are real, so the server's book holds
  // every owned card at its grade.
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  ASSERT_EQ(UserControl::ObjectID(), owner);
  ASSERT_TRUE(InventoryControl::FindToCardItem(upgradeTarget));
  ExpectAgreement("the login");
  ASSERT_FALSE(HasFatalFailure());

  // The welcome mails taken for their rhythm points.
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnMessage
wait ReceiptBase/BtnReceiptAll 1200
frames 40
tap ReceiptBase/BtnReceiptAll
frames 60
)")) << Where();
  ASSERT_TRUE(Until([&] {
    return ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ? AND state = 0 AND provide_item = 10", {owner}) == 0;
  })) << Where();
  ASSERT_TRUE(CloseEveryPopup()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 01_mails_taken.png")) << Where();
  ASSERT_GE(UserControl::RhythmPoint(), 1000);
  ExpectAgreement("the mails");
  ASSERT_FALSE(HasFatalFailure());

  // The music selection's deck box with the cards the login brought.
  ASSERT_TRUE(MusicSelectionShot("10_deck_box_before.png")) << Where();
}

}  // namespace
}  // namespace gn
