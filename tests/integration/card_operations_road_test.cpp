// Every card operation of the inventory on the player's road, headless on the
// manual clock against the stand-in server run as its own process: the
// tutorial's player logs in (the login registers its cards in the card
// book), takes its welcome mails for rhythm points, then in this order
// auto-equips a deck, equips, unequips, intensifies with three materials,
// upgrades a card at its maximum level, sells a card, sells a bundle, locks
// and unlocks a card, opens its artist's information and exchanges a card's
// theme, all through touches at the on-screen
// centres of the named objects. After each step the client and the server
// agree on the cards, the decks' slots, the rhythm points, the theme
// changers and the own card book. Screenshots go to road_shots/<test name>/
// in the build folder.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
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
#include "content/tool/content_builder.h"
#include "engine/core/object.h"
#include "engine/host/input_script.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/player/user_control.h"
#include "features/card/card_info_popup.h"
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
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "tests/integration/inventory_pages.h"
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
  // The card draws are seeded, so that the tutorial pack holds the plain
  // cards the bundle sale takes.
  CardOperationsRoad() : LobbyRoad("gn_card_ops") { serverFlags_ = {"--card-seed", "7"}; }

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
    integration::ServerRows(serverData_ / "devserver.db",
                            "SELECT object_id, card_id, grade, level, score, energy, is_equip, is_lock FROM card"
                            " WHERE owner = ?",
                            {owner}, [&](sqlite3_stmt* stmt) {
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
                              return true;
                            });
    return out;
  }
  // The owner's card book on the server: card code to grade.
  std::map<int32_t, int32_t> ServerBook(int64_t owner) const {
    std::map<int32_t, int32_t> out;
    integration::ServerRows(serverData_ / "devserver.db", "SELECT card_id, grade FROM card_book WHERE owner = ?",
                            {owner}, [&](sqlite3_stmt* stmt) {
                              out[sqlite3_column_int(stmt, 0)] = sqlite3_column_int(stmt, 1);
                              return true;
                            });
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
  // The shown deck page's slot button of member `k`.
  engine::GameObject* DeckSlot(size_t k) const {
    InvenGroupItemView* page = integration::ShownDeckPage();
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
  // own seeding does for its in-process tests. Answers the target's id; the
  // material follows it.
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

TEST_F(CardOperationsRoad, EachCardOperationIsMadeOnTheServerAndBothSidesAgreeAfterIt) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t owner = ServerInt("SELECT MAX(object_id) FROM player").value_or(0);
  ASSERT_NE(owner, 0);
  // The upgrade's target: a card of the same catalogue card as the
  // tutorial's first plain card of a deck that is its own page in the
  // inventory's pager (not one gathered under another entry).
  const auto tutorialCards = ServerCards(owner);
  ASSERT_FALSE(tutorialCards.empty());
  const std::string source = content::DefaultSourceFolder();
  std::set<int32_t> ownPages;
  const rapidjson::Document groups = integration::ReadJson(source + "/GroupData.json");
  const rapidjson::Document cards = integration::ReadJson(source + "/CardData.json");
  for (const auto& group : groups.GetArray())
    if (group["integrateCode"].IsNull()) ownPages.insert(group["code"].GetInt());
  std::map<int32_t, int32_t> groupOf;
  for (const auto& card : cards.GetArray())
    if (card["material"].GetInt() == 0) groupOf[card["code"].GetInt()] = card["groupID"].GetInt();
  int32_t seedCard = 0;
  for (const auto& [id, row] : tutorialCards)
    if (groupOf.count(row.cardId) && ownPages.count(groupOf[row.cardId])) {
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

  // Auto-equip of the upgrade target's deck, with the music selection's
  // deck box before and after.
  ASSERT_TRUE(MusicSelectionShot("10_deck_box_before.png")) << Where();
  ASSERT_TRUE(OpenInventory()) << Where();
  const auto target = InventoryControl::FindToCardItem(upgradeTarget);
  ASSERT_TRUE(target);
  const int16_t deckCode = target->GroupCode();
  const int decks = static_cast<int>(InventoryControl::DisplayGroupList().size());
  for (int i = 0; i <= decks && InventoryControl::SelectedGroupCode() != deckCode; ++i)
    ASSERT_TRUE(Then("tap InventoryScene/Canvas/GroupView/Right\nframes 40")) << Where();
  ASSERT_EQ(InventoryControl::SelectedGroupCode(), deckCode);
  ASSERT_TRUE(Then("shot 11_inventory_deck.png")) << Where();
  const std::vector<InventoryControl::CardPtr> candidates = InventoryControl::AutoEquipCandidates(Scene()->GetCardListByGroup());
  InvenGroupItemView* page = integration::ShownDeckPage();
  ASSERT_NE(page, nullptr);
  engine::Transform* autoEquip = page->transform()->Find("AutoEquip");
  ASSERT_NE(autoEquip, nullptr);
  ASSERT_TRUE(Tap(*autoEquip->gameObject())) << Where();
  ASSERT_TRUE(Then("wait Contents/BtnOk 600\nshot 12_auto_equip_asked.png\ntap Contents/BtnOk\nframes 60")) << Where();
  ASSERT_TRUE(Until([&] {
    for (const auto& card : candidates)
      if (ServerInt("SELECT is_equip FROM card WHERE object_id = ?", {card->ObjectID()}) != 1) return false;
    return std::all_of(candidates.begin(), candidates.end(), [](const auto& c) { return c->IsEquip(); });
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 13_auto_equipped.png")) << Where();
  // Then every other deck's page in turn, round to this one again, each
  // auto-equipped where it holds a better card than its slots.
  const size_t pages = InventoryControl::DisplayGroupList().size();
  for (size_t p = 1; p <= pages; ++p) {
    ASSERT_TRUE(Then("tap InventoryScene/Canvas/GroupView/Right\nframes 40")) << Where();
    const std::vector<InventoryControl::CardPtr> better =
        InventoryControl::AutoEquipCandidates(Scene()->GetCardListByGroup());
    if (better.empty()) continue;
    InvenGroupItemView* shown = integration::ShownDeckPage();
    ASSERT_NE(shown, nullptr);
    engine::Transform* button = shown->transform()->Find("AutoEquip");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Tap(*button->gameObject())) << Where();
    ASSERT_TRUE(Then("wait Contents/BtnOk 600\ntap Contents/BtnOk\nframes 60")) << Where();
    ASSERT_TRUE(Until([&] {
      for (const auto& card : better)
        if (!card->IsEquip() || ServerInt("SELECT is_equip FROM card WHERE object_id = ?", {card->ObjectID()}) != 1)
          return false;
      return true;
    })) << Where() << " page " << p;
  }
  ASSERT_EQ(InventoryControl::SelectedGroupCode(), deckCode);
  ExpectAgreement("the auto-equip");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ToDefault()) << Where();
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/BtnBack\nwait LobbyScene/Canvas/BtnReady 2400\nframes 30")) << Where();
  ASSERT_TRUE(MusicSelectionShot("14_deck_box_after.png")) << Where();

  // Equip: the member's slot selected, then the other of the pair (the
  // target when the slot holds another card) chosen and equipped there.
  ASSERT_TRUE(OpenInventory()) << Where();
  for (int i = 0; i <= decks && InventoryControl::SelectedGroupCode() != deckCode; ++i)
    ASSERT_TRUE(Then("tap InventoryScene/Canvas/GroupView/Right\nframes 40")) << Where();
  const GroupControl::Data* group = GroupControl::Find(deckCode);
  ASSERT_NE(group, nullptr);
  const auto& members = group->ArtistList();
  const size_t slot =
      static_cast<size_t>(std::find(members.begin(), members.end(), target->ArtistCode()) - members.begin());
  ASSERT_LT(slot, members.size());
  engine::GameObject* slotButton = DeckSlot(slot);
  ASSERT_NE(slotButton, nullptr);
  ASSERT_TRUE(Tap(*slotButton)) << Where();
  const InventoryControl::CardPtr before = Scene()->SelectedCard();
  ASSERT_TRUE(before && before->IsEquip()) << "the auto-equip filled the member's slot";
  const auto material = InventoryControl::FindToCardItem(upgradeTarget + 1);
  ASSERT_TRUE(material);
  const InventoryControl::CardPtr incoming = before == target ? material : target;
  ASSERT_LT(IndexOf(incoming), Scene()->DisplayCardList().size());
  ASSERT_TRUE(TapCard(IndexOf(incoming))) << Where();
  ASSERT_EQ(Scene()->CurrentState(), InventoryScene::STATE::Equip);
  ASSERT_TRUE(Then("shot 20_equip_state.png\ntap InventoryScene/Canvas/EquipView/BtnEquip\nframes 30")) << Where();
  ASSERT_TRUE(Until([&] { return incoming->IsEquip(); })) << Where();
  EXPECT_FALSE(before->IsEquip());
  ASSERT_TRUE(Then("frames 30\nshot 21_equipped.png")) << Where();
  ExpectAgreement("the equip");
  ASSERT_FALSE(HasFatalFailure());

  // Unequip: the slot's card selected and taken off.
  ASSERT_TRUE(ToDefault()) << Where();
  slotButton = DeckSlot(slot);
  ASSERT_NE(slotButton, nullptr);
  ASSERT_TRUE(Tap(*slotButton)) << Where();
  ASSERT_EQ(Scene()->SelectedCard(), incoming);
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/MainView/Change\nframes 30")) << Where();
  ASSERT_TRUE(Until([&] { return !incoming->IsEquip(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 22_unequipped.png")) << Where();
  ExpectAgreement("the unequip");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(material->IsEquip());

  // Intensify: a plain C card at level 1 with the recommended materials,
  // the last two taken off again for three.
  ASSERT_TRUE(ToDefault()) << Where();
  InventoryControl::CardPtr plain;
  for (const auto& card : Scene()->DisplayCardList())
    if (card->Grade() == CardGrade::C && card->Level() == 1 && !card->IsMaterialCard() && !card->IsEquip()) {
      plain = card;
      break;
    }
  ASSERT_TRUE(plain);
  ASSERT_TRUE(TapCard(IndexOf(plain))) << Where();
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/MainView/Intensify\nframes 30")) << Where();
  ASSERT_EQ(Scene()->CurrentState(), InventoryScene::STATE::Intensify);
  // Three plain C cards at level 1 chosen from the list, one touch each.
  for (int chosen = 0; chosen < 3; ++chosen) {
    InventoryControl::CardPtr next;
    for (const auto& card : Scene()->DisplayCardList())
      if (card != plain && card != target && card != material && !card->isMaterial && !card->IsMaterialCard() &&
          card->Grade() == CardGrade::C && card->Level() == 1 && !card->IsEquip() && !card->IsLock()) {
        next = card;
        break;
      }
    ASSERT_TRUE(next);
    ASSERT_TRUE(TapCard(IndexOf(next))) << Where();
  }
  ASSERT_TRUE(Then("shot 30_three_materials.png")) << Where();
  ASSERT_EQ(Scene()->MaterialCardItemList().size(), 3u);
  const std::vector<InventoryControl::CardPtr> materials = Scene()->MaterialCardItemList();
  const int32_t pointsBeforeIntensify = UserControl::RhythmPoint();
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/IntensifyView/Try
wait Contents/BtnTry 600
frames 60
tap Contents/BtnTry
wait Contents/Stage/Result 3000
frames 60
shot 31_intensify_result.png
)")) << Where();
  ASSERT_TRUE(CloseEveryPopup()) << Where();
  ASSERT_TRUE(Until([&] { return !InventoryControl::FindToCardItem(materials.back()->ObjectID()); })) << Where();
  for (const auto& m : materials) EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM card WHERE object_id = ?", {m->ObjectID()}), 0);
  EXPECT_LT(UserControl::RhythmPoint(), pointsBeforeIntensify);
  ASSERT_TRUE(Then("frames 30\nshot 32_after_intensify.png")) << Where();
  ExpectAgreement("the intensify");
  ASSERT_FALSE(HasFatalFailure());

  // Upgrade: the level-5 card with its matching material.
  ASSERT_TRUE(ToDefault()) << Where();
  ASSERT_TRUE(TapCard(IndexOf(target))) << Where();
  ASSERT_EQ(Scene()->SelectedCard(), target);
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/MainView/Intensify\nframes 30")) << Where();
  ASSERT_EQ(Scene()->CurrentState(), InventoryScene::STATE::Intensify);
  ASSERT_LT(IndexOf(material), Scene()->DisplayCardList().size());
  ASSERT_TRUE(TapCard(IndexOf(material))) << Where();
  ASSERT_EQ(Scene()->MaterialCardItemList().size(), 1u);
  ASSERT_TRUE(Then(R"(
shot 40_upgrade_material.png
tap InventoryScene/Canvas/IntensifyView/Try
wait Contents/BtnTry 600
frames 60
tap Contents/BtnTry
frames 60
)")) << Where();
  ASSERT_TRUE(Until([&] {
    return ServerInt("SELECT COUNT(*) FROM card WHERE object_id = ?", {upgradeTarget + 1}) == 0 &&
           !InventoryControl::FindToCardItem(upgradeTarget + 1);
  })) << Where();
  ASSERT_TRUE(Then("frames 120\nshot 41_upgrade_result.png")) << Where();
  ASSERT_TRUE(CloseEveryPopup()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 42_after_upgrade.png")) << Where();
  // An upgrade is certain: one grade up at level 1, and the card book
  // registers the new grade.
  EXPECT_EQ(target->Grade(), CardGrade::B);
  EXPECT_EQ(target->Level(), 1);
  EXPECT_GE(ServerBook(owner)[seedCard], static_cast<int32_t>(CardGrade::B));
  ExpectAgreement("the upgrade");
  ASSERT_FALSE(HasFatalFailure());

  // A sale of one plain C card.
  ASSERT_TRUE(ToDefault()) << Where();
  InventoryControl::CardPtr sold;
  for (const auto& card : Scene()->DisplayCardList())
    if (card->Grade() == CardGrade::C && !card->IsMaterialCard() && !card->IsEquip() && !card->IsLock() &&
        card != target) {
      sold = card;
      break;
    }
  ASSERT_TRUE(sold);
  const int32_t pointsBeforeSale = UserControl::FreeRhythmPoint();
  ASSERT_TRUE(TapCard(IndexOf(sold))) << Where();
  ASSERT_EQ(Scene()->CurrentState(), InventoryScene::STATE::Main);
  ASSERT_EQ(Scene()->SelectedCard(), sold);
  ASSERT_TRUE(Then("shot 49_main_panel.png")) << Where();
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/SelectView/BtnSell
wait Contents/BtnOk 600
frames 30
shot 50_sell.png
tap Contents/BtnOk
frames 60
)")) << Where();
  ASSERT_TRUE(Until([&] { return !InventoryControl::FindToCardItem(sold->ObjectID()); })) << Where();
  EXPECT_EQ(UserControl::FreeRhythmPoint(), pointsBeforeSale + sold->SellPrice());
  ExpectAgreement("the sale");
  ASSERT_FALSE(HasFatalFailure());

  // A bundle sale of the plain C cards at level 1 of the ordinary themes.
  ASSERT_TRUE(CloseEveryPopup()) << Where();
  ASSERT_TRUE(ToDefault()) << Where();
  const int32_t countBeforeBundle = InventoryControl::CardMapCount();
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/BtnSellBundle
wait Contents/BtnOk 600
frames 30
shot 51_bundle.png
)")) << Where();
  // The confirmation comes as a popup of its own once the choice has closed:
  // its OK is tapped only when it is in front (a loaded machine may still
  // show the first one's OK).
  Popup* choice = Popup::Focused();
  ASSERT_NE(choice, nullptr);
  ASSERT_TRUE(choice->btnOk.Button() && Tap(*choice->btnOk.Button()->gameObject())) << Where();
  ASSERT_TRUE(Until([&] { return Popup::Focused() != nullptr && Popup::Focused() != choice; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 52_bundle_confirm.png")) << Where();
  Popup* confirm = Popup::Focused();
  ASSERT_TRUE(confirm->btnOk.Button() && Tap(*confirm->btnOk.Button()->gameObject())) << Where();
  ASSERT_TRUE(Until([&] { return InventoryControl::CardMapCount() < countBeforeBundle; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 53_bundle_sold.png")) << Where();
  ASSERT_TRUE(CloseEveryPopup()) << Where();
  ExpectAgreement("the bundle sale");
  ASSERT_FALSE(HasFatalFailure());

  // A lock of the upgraded card.
  ASSERT_TRUE(ToDefault()) << Where();
  ASSERT_TRUE(TapCard(IndexOf(target))) << Where();
  ASSERT_EQ(Scene()->SelectedCard(), target);
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/SelectView/ToggleLock\nframes 30")) << Where();
  ASSERT_TRUE(Until([&] { return target->IsLock(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 60_locked.png")) << Where();
  ExpectAgreement("the lock");
  ASSERT_FALSE(HasFatalFailure());
  // And unlocked again.
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/SelectView/ToggleLock\nframes 30")) << Where();
  ASSERT_TRUE(Until([&] { return !target->IsLock(); })) << Where();
  ASSERT_EQ(ServerInt("SELECT is_lock FROM card WHERE object_id = ?", {target->ObjectID()}), 0);
  ExpectAgreement("the unlock");
  ASSERT_FALSE(HasFatalFailure());

  // The artist's information of the selected card.
  auto infoOpen = [] {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardInfoPopup*>(p); c && c->IsOpened()) return c;
    return static_cast<CardInfoPopup*>(nullptr);
  };
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/MainView/Info\nframes 10")) << Where();
  ASSERT_TRUE(Until([&] { return infoOpen() != nullptr; })) << Where();
  {
    const auto* p = dynamic_cast<const CardInfoPopup::Params*>(infoOpen()->GetParam());
    ASSERT_NE(p, nullptr);
    const ArtistControl::Data* artist = ArtistControl::Find(target->ArtistCode());
    ASSERT_NE(artist, nullptr);
    EXPECT_EQ(p->artist, artist->Name());
  }
  ASSERT_TRUE(Then("frames 30\nshot 61_artist_info.png")) << Where();
  ASSERT_TRUE(CloseEveryPopup()) << Where();
  // Re-locked, as the exchange below picks an unlocked card of its own.
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/SelectView/ToggleLock\nframes 30")) << Where();
  ASSERT_TRUE(Until([&] { return target->IsLock(); })) << Where();

  // A theme exchange of an equipped card of the deck.
  ASSERT_TRUE(ToDefault()) << Where();
  InventoryControl::CardPtr exchanged;
  for (const auto& card : Scene()->DisplayCardList())
    if (card->IsEquip() && !card->IsLock() && !card->IsMaterialCard() && ThemeExchangeAssist::IsExchangedTheme(*card)) {
      exchanged = card;
      break;
    }
  ASSERT_TRUE(exchanged);
  const int32_t changersBefore = UserControl::ThemeChanger();
  ASSERT_GE(changersBefore, 1);
  ASSERT_TRUE(TapCard(IndexOf(exchanged))) << Where();
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/MainView/Exchange\nframes 30")) << Where();
  // A confirmation first for a theme of its own type, then the exchange popup.
  auto exchangeOpen = [] {
    for (Popup* p : Popup::Opened())
      if (dynamic_cast<ThemeExchangePopup*>(p)) return true;
    return false;
  };
  for (int i = 0; i < 10 && !exchangeOpen(); ++i)
    ASSERT_TRUE(Then(Popup::OpenCount() > 0 ? "tap Contents/BtnOk\nframes 30" : "frames 30")) << Where();
  ASSERT_TRUE(exchangeOpen()) << Where();
  ASSERT_TRUE(Then("wait BtnExchange 600\nframes 30\nshot 70_theme_exchange.png\ntap BtnExchange")) << Where();
  // The card mid-turn: its rear face shown while the holder faces away.
  auto turning = [] {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<ThemeExchangePopup*>(p); c && c->IsRevealing() && c->resultCardRear &&
                                                          c->resultCardRear->activeSelf())
        return true;
    return false;
  };
  ASSERT_TRUE(Until(turning)) << Where();
  ASSERT_TRUE(Then("shot 70b_theme_mid_turn.png\nframes 60")) << Where();
  ASSERT_TRUE(Until([&] {
    return ServerInt("SELECT COUNT(*) FROM card WHERE object_id = ?", {exchanged->ObjectID()}) == 0 &&
           !InventoryControl::FindToCardItem(exchanged->ObjectID());
  })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 71_theme_exchanged.png")) << Where();
  ASSERT_TRUE(CloseEveryPopup()) << Where();
  EXPECT_EQ(UserControl::ThemeChanger(), changersBefore - 1);
  ExpectAgreement("the theme exchange");
}

// The stand-alone script that scripts/play runs on a fresh play folder: the
// sample member's own cards with five more C cards, rhythm points and theme
// changers given through the server's test interface, then every card
// operation by touches on the screen.
class CardOperationsMemberRoad : public CardOperationsRoad {
 protected:
  CardOperationsMemberRoad() {
    serverFlags_ = SamplePlayers();
    serverFlags_.push_back("--test-clock");
  }

  int64_t CountOf(int64_t owner, int32_t cardId, int32_t grade) const {
    return ServerInt("SELECT COUNT(*) FROM card WHERE owner = ? AND card_id = ? AND grade = ?", {owner, cardId, grade})
        .value_or(-1);
  }
};

TEST_F(CardOperationsMemberRoad, TheSampleMembersScriptMakesEachOperationOnTheServer) {
  // The login's attendance counts in the wallet: one server day throughout.
  AwayFromTheDaysEnd();
  ASSERT_FALSE(HasFatalFailure());
  Start("card_operations.txt");
  ASSERT_TRUE(Run()) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  const int64_t owner = ServerInt("SELECT object_id FROM player WHERE user_id = 'yuna@example.com'").value_or(0);
  ASSERT_GT(owner, 0);
  ASSERT_EQ(UserControl::ObjectID(), owner);
  constexpr int32_t C = 0, B = 1;

  // The sales: the group-2 card sold alone; of the four C cards of theme
  // type 1000 at level 1, the three unlocked ones sold in the bundle and
  // the locked one kept, locked. Each C card sells for 50 rhythm points.
  EXPECT_EQ(CountOf(owner, 211, C), 0);
  for (int32_t sold : {332, 342, 352}) EXPECT_EQ(CountOf(owner, sold, C), 0) << sold;
  EXPECT_EQ(CountOf(owner, 322, C), 1);
  EXPECT_EQ(ServerInt("SELECT is_lock FROM card WHERE owner = ? AND card_id = 322 AND grade = 0", {owner}), 1);
  EXPECT_EQ(ServerWallet("freeRhythmPoint"), 1000 + 4 * 50 + TodaysAttendance(integration::kRhythmPointKind));

  // The equip, the unequip and the auto-equip: 311 was equipped in 312's
  // slot and taken off again, and the auto-equip put 312 back.
  EXPECT_EQ(ServerInt("SELECT is_equip FROM card WHERE owner = ? AND card_id = 312", {owner}), 1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM card WHERE owner = ? AND card_id / 10 = 31 AND is_equip = 1", {owner}), 1);

  // The theme exchange: 311 became a C card of another theme of its artist
  // (312 or 313) for one of the two changers.
  EXPECT_EQ(CountOf(owner, 311, C), 0);
  EXPECT_EQ(CountOf(owner, 312, C) + CountOf(owner, 313, C), 1);
  EXPECT_EQ(CountOf(owner, 312, B), 1);
  EXPECT_EQ(ServerWallet("themeChanger"), 1);

  // The client agrees on every card, deck, balance and the card book.
  ExpectAgreement("the script's end");
  EXPECT_LT(engine::Host::FramesRun(), 12000);
}

}  // namespace
}  // namespace gn
