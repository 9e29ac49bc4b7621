// The sample member's card rewards on her road, headless on the manual clock
// against the stand-in server run as its own process, all through touches at
// the on-screen centres of the objects: the script card_rewards.txt (room
// for ten more cards, two theme changers, the login, a pack of one card and
// five grade-C group tickets taken from the mail box, the store's special
// tab), then the tickets spent from the store on a group's four cards, a
// pack of five of which three fit with the inventory-full notice after
// them, a pack of ten refused with the same notice, the inventory's deck
// page, selected card and intensify price, and the card book with its help
// and a group's detail. After each step the held tickets and the cards agree
// on both sides. Screenshots go to road_shots/<test name>/ in the build
// folder.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/button_event.h"
#include "app/ui/kit/canvas/number_box.h"
#include "app/ui/layout_test_support.h"
#include "app/ui/popup.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_view.h"
#include "features/card/inven_card_select_view.h"
#include "features/card/inven_group_view.h"
#include "features/card_book/card_book_popups.h"
#include "features/card_book/card_book_view.h"
#include "features/card_book/card_get_popup.h"
#include "features/card_book/ticket/special_card_ticket_popup.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/store/screen/store_items.h"
#include "features/store/store_assist.h"
#include "features/store/store_control.h"
#include "features/store/store_popup.h"
#include "tests/integration/inventory_pages.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

constexpr int kSelectGroupKind = 33;
constexpr int32_t kGradeCGroupTicket = 4;  // the grade index of C, as tickets are held
constexpr const char* kMember = "(SELECT object_id FROM player WHERE user_id = 'yuna@example.com')";

class CardRewardsRoad : public integration::LobbyRoad {
 protected:
  CardRewardsRoad() : LobbyRoad("gn_card_rewards") { serverFlags_ = SamplePlayers(); }

  int64_t Me() const { return ServerInt((std::string("SELECT ") + kMember).c_str()).value_or(0); }
  // The member's grade-C group tickets on the server, granted and bought.
  int64_t ServerTickets() const {
    const std::string of = " WHERE owner = " + std::to_string(Me()) + " AND code = " + std::to_string(kGradeCGroupTicket);
    return ServerInt(("SELECT coalesce(sum(count), 0) FROM held_item" + of + " AND kind = 33").c_str()).value_or(-1) +
           ServerInt(("SELECT coalesce(sum(count), 0) FROM store_ticket" + of + " AND category = 33").c_str()).value_or(-1);
  }
  int64_t ClientTickets() const {
    return UserControl::FindSelectCardCount(PaymentCategory::SELECT_GROUP, kGradeCGroupTicket);
  }
  int64_t ServerCards() const {
    return ServerInt("SELECT count(*) FROM card WHERE owner = ?", {Me()}).value_or(-1);
  }
  bool CardsAgree() const { return ServerCards() == static_cast<int64_t>(InventoryControl::CardMapCount()); }
  static StorePopup* Store() {
    StoreAssist* a = StoreAssist::Instance();
    return a ? a->storePopup() : nullptr;
  }
  // The special tab's row of the group tickets: the one whose use button
  // shows beside a count of `count`.
  static SpecialStoreItem* TicketRow(int64_t count) {
    StorePopup* store = Store();
    if (!store) return nullptr;
    for (SpecialStoreItem* item : store->gameObject()->GetComponentsInChildren<SpecialStoreItem>())
      if (item->btnUse2 && item->btnUse2->gameObject()->activeInHierarchy() && item->countNumber &&
          item->countNumber->text() == std::to_string(count))
        return item;
    return nullptr;
  }
  static CardGetPopup* Reveal() { return Newest<CardGetPopup>(); }
  // The cards of the reveal's current group: inside its frame, below the
  // title, the message and the buttons below them, and the cards in use
  // centred in the frame.
  void ExpectRevealInsideItsFrame(int cards) {
    CardGetPopup* pop = Reveal();
    ASSERT_NE(pop, nullptr);
    const AppearCardGroupView* g = pop->CurrentGroup();
    ASSERT_NE(g, nullptr);
    const ui_test::WorldBox frame = ui_test::BoxOf(*pop->contentsBase.get());
    const ui_test::WorldBox title = ui_test::BoxOf(*pop->title->gameObject());
    float sum = 0, lowest = frame.t;
    int used = 0;
    for (size_t i = 0; i < g->unitCards.size(); ++i) {
      if (i >= g->offState.size() || !g->offState[i]) continue;
      const ui_test::WorldBox card = ui_test::BoxOf(*g->unitCards[i].root.get());
      EXPECT_TRUE(card.Inside(frame)) << "slot " << i;
      EXPECT_LT(card.t, title.b) << "slot " << i << " under the title";
      sum += (card.l + card.r) / 2 - (frame.l + frame.r) / 2;
      lowest = std::min(lowest, card.b);
      ++used;
    }
    EXPECT_EQ(used, cards);
    if (used > 0) {
      EXPECT_NEAR(sum / static_cast<float>(used), 0, 1) << "the cards centred";
    }
    for (const engine::GameObject* part : {g->messageText->gameObject(), g->btnOk.gameObject.get()}) {
      EXPECT_TRUE(ui_test::BoxOf(*part).Inside(frame)) << part->name();
      EXPECT_LT(ui_test::BoxOf(*part).t, lowest) << part->name() << " below the cards";
    }
    if (!g->messageText->text().empty()) {
      EXPECT_GT(g->messageText->mesh().vertexCount(), 0) << "the message drawn";
    }
  }
  // The inventory-full notice open in front: its icon, title, message and
  // OK in the game's language, each drawn.
  void ExpectInventoryFullNotice(const std::string& shot) {
    ASSERT_TRUE(Until([] {
      Popup* top = Popup::Focused();
      return top && top->IsStarted() && top->gameObject()->name() == "Custom/Popup_Inventory_Full";
    })) << Where();
    ASSERT_TRUE(Then("frames 30\nshot " + shot)) << Where();
    Popup* notice = Popup::Focused();
    EXPECT_EQ(notice->title->text(), LocaleControl::GetString(100602001));
    EXPECT_EQ(notice->MessageString(), LocaleControl::GetString(100603001));
    EXPECT_EQ(notice->btnOk.Text(), LocaleControl::GetString(100604001));
    for (engine::Text* text : {notice->title.get(), notice->messageText[0].get(), notice->btnOk.label.get()}) {
      EXPECT_NE(text->text(), "");
      EXPECT_GT(text->mesh().vertexCount(), 0) << text->gameObject()->name() << " drawn";
    }
    ASSERT_TRUE(Tap(*notice->btnOk.gameObject)) << Where();
  }
  // The mail box's row of a mail, shown, or null.
  static MessageItem* MailRow(int64_t mailId) {
    for (MessageItem* r : engine::Object::FindObjectsOfType<MessageItem>())
      if (r->ObjectId() == mailId && r->gameObject()->activeInHierarchy()) return r;
    return nullptr;
  }
  std::optional<int64_t> NewMail(int kind, int quantity, const std::string& subject) {
    ServerExec(("INSERT INTO mail (object_id, provide_item, quantity, sender, type, subject, description,"
                " provide_item_sub, is_limited, expired_at) SELECT object_id, " +
                std::to_string(kind) + ", " + std::to_string(quantity) + ", '', 1, '" + subject +
                "', '', '', 0, 0 FROM player WHERE user_id = 'yuna@example.com'")
                   .c_str());
    return ServerInt("SELECT max(mail_id) FROM mail WHERE object_id = ?", {Me()});
  }
  InventoryScene* Inventory() const { return dynamic_cast<InventoryScene*>(SceneControl::SceneInstance()); }
};

TEST_F(CardRewardsRoad, HeldTicketsAreSpentNoticesReadAndTheCardScreensShowWholeOnTheMembersRoad) {
  Start("card_rewards.txt");
  ASSERT_TRUE(Run()) << Where();
  const int64_t me = Me();
  ASSERT_GT(me, 0);
  ASSERT_EQ(UserControl::ObjectID(), me);
  const int32_t room = UserControl::CardInvenMaxCount();

  // The mails taken: the pack's card owned, the tickets held on both sides,
  // and the count the login reads is the server's.
  EXPECT_EQ(ServerInt("SELECT count(*) FROM mail WHERE object_id = ? AND subject IN ('Pack', 'Tickets') AND state = 1",
                      {me}),
            2);
  EXPECT_EQ(ServerTickets(), 5);
  EXPECT_EQ(ClientTickets(), 5);
  std::optional<int32_t> counted;
  StoreControl::GetConsumableItemCount([&](int32_t code) { counted = code; });
  ASSERT_TRUE(Until([&] { return counted.has_value(); })) << Where();
  EXPECT_EQ(*counted, ResponseCode::OK);
  EXPECT_EQ(ClientTickets(), 5) << "the login's count includes the mailed tickets";
  EXPECT_TRUE(CardsAgree());
  EXPECT_EQ(ServerCards(), room - 9);

  // The store's special tab: the group tickets' row with 5 and USE; the
  // group picker, group 2, the ticket popup's OK, the premium pack and its
  // four cards centred in the reveal's frame.
  ASSERT_TRUE(Store() && Store()->IsStoreShown()) << Where();
  // The list drawn along until the row is in view whole.
  engine::GameObject* rows = Store()->contentsBase->transform()->Find("Area/Tab1/Mask/Scroller")->gameObject();
  ASSERT_NE(rows, nullptr);
  auto inView = [&](SpecialStoreItem* item) {
    return item && ui_test::BoxOf(*item->gameObject()).Inside(ui_test::BoxOf(*rows));
  };
  // Short strokes, each let settle, so that nothing is passed by: first to
  // the group choice's large button, which unfolds its rows, then to the
  // group tickets' row.
  auto groupChoice = [] {
    StorePopup* store = Store();
    for (SpecialStoreItem* item : store ? store->gameObject()->GetComponentsInChildren<SpecialStoreItem>()
                                        : std::vector<SpecialStoreItem*>{})
      if (item->largeCover && item->largeCover->activeInHierarchy() &&
          item->largeTitle->text() == LocaleControl::GetString(21704021))
        return item;
    return static_cast<SpecialStoreItem*>(nullptr);
  };
  for (int i = 0; i < 12 && !inView(groupChoice()); ++i) ASSERT_TRUE(Swipe(*rows, -90) && Then("frames 60")) << Where();
  ASSERT_TRUE(inView(groupChoice())) << "the group choice's button";
  ASSERT_TRUE(Tap(*groupChoice()->largeCover) && Then("frames 30")) << Where();
  for (int i = 0; i < 6 && !inView(TicketRow(5)); ++i) ASSERT_TRUE(Swipe(*rows, -90) && Then("frames 60")) << Where();
  SpecialStoreItem* row = TicketRow(5);
  std::string shownRows;
  for (SpecialStoreItem* item : Store()->gameObject()->GetComponentsInChildren<SpecialStoreItem>())
    shownRows += " [" + (item->countNumber ? item->countNumber->text() : std::string("-")) +
                 (item->btnUse2 && item->btnUse2->gameObject()->activeInHierarchy() ? " use" : "") +
                 (inView(item) ? " in view" : "") + "]";
  ASSERT_TRUE(inView(row)) << "the group tickets' row shows 5; the rows:" << shownRows;
  ASSERT_TRUE(Then("frames 30\nshot 05b_ticket_row.png")) << Where();
  EXPECT_GT(row->countNumber->mesh().vertexCount(), 0);
  ASSERT_TRUE(Tap(*row->btnUse2->gameObject())) << Where();
  ASSERT_TRUE(Until([] {
    ChangeGroupPopup* p = Newest<ChangeGroupPopup>();
    return p && p->IsStarted() && !p->Items().empty();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 06_groups.png")) << Where();
  engine::GameObject* group2 = nullptr;
  const std::string name2 = InventoryControl::FindToGroupItem(2)->ProfileGroupName();
  for (const auto& item : Newest<ChangeGroupPopup>()->Items()) {
    engine::Transform* label = item->transform()->Find("Name");
    auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (text && text->text() == name2) group2 = item.get();
  }
  ASSERT_NE(group2, nullptr);
  ASSERT_TRUE(Tap(*group2)) << Where();
  ASSERT_TRUE(Until([] {
    SpecialCardTicketPopup* p = Newest<SpecialCardTicketPopup>();
    return p && p->IsStarted();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 07_ticket_popup.png")) << Where();
  const int64_t cardsBefore = ServerCards();
  ASSERT_TRUE(Tap(*Newest<SpecialCardTicketPopup>()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([] { return Reveal() && Reveal()->IsStarted(); })) << Where();
  ASSERT_TRUE(Then("wait OpenCardPackPremium/Pack 600\nframes 30\ntap OpenCardPackPremium/Pack\n"
                   "wait Card5X/BtnOk 900\nframes 90\nshot 08_group_reveal.png"))
      << Where();
  ExpectRevealInsideItsFrame(4);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then("tap Card5X/BtnOk")) << Where();
  ASSERT_TRUE(AnswerUntil([] { return !Reveal() && Store() && Store()->IsStoreShown() && Popup::Focused() == Store(); },
                          "09_then_"))
      << Where();
  ASSERT_TRUE(Then("frames 30\nshot 10_store_after.png")) << Where();
  for (Popup* p : Popup::Opened())
    EXPECT_EQ(p->gameObject()->name().find("Exception"), std::string::npos) << "no error popup";
  EXPECT_EQ(ServerTickets(), 0);
  EXPECT_EQ(ClientTickets(), 0);
  EXPECT_EQ(ServerCards(), cardsBefore + 4);
  EXPECT_TRUE(CardsAgree());
  EXPECT_EQ(TicketRow(5), nullptr) << "no row shows the spent tickets";

  // Two cards more on the server than the game knows of: a pack of five
  // finds room for three there. Its three cards are revealed centred, then
  // the inventory-full notice; a pack of ten is refused with the notice.
  ASSERT_TRUE(Then("tap Header/BtnX\nwait LobbyScene/Canvas/BtnReady 1200\nframes 30")) << Where();
  ServerExec(("INSERT INTO card (object_id, owner, card_id, grade, level, score, energy, is_equip, is_lock, created_at)"
              " SELECT next, " + std::to_string(me) + ", 111, 0, 1, 10, 10, 0, 0, 1 FROM card_sequence WHERE id = 1;"
              " UPDATE card_sequence SET next = next + 1 WHERE id = 1;"
              " INSERT INTO card (object_id, owner, card_id, grade, level, score, energy, is_equip, is_lock, created_at)"
              " SELECT next, " + std::to_string(me) + ", 121, 0, 1, 10, 10, 0, 0, 1 FROM card_sequence WHERE id = 1;"
              " UPDATE card_sequence SET next = next + 1 WHERE id = 1")
                 .c_str());
  const std::optional<int64_t> ten = NewMail(0, 10, "Ten");
  const std::optional<int64_t> five = NewMail(0, 5, "Five");
  ASSERT_TRUE(ten && five);
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnMessage")) << Where();
  ASSERT_TRUE(Until([&] { return MailRow(*five) != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 11_mail_packs.png")) << Where();
  ASSERT_TRUE(Tap(*MailRow(*five)->objReceipt)) << Where();
  ASSERT_TRUE(Until([] { return Reveal() && Reveal()->IsStarted(); })) << Where();
  ASSERT_TRUE(Then("frames 60\ntapif OpenCardPackNormal/Pack 120\ntapif OpenCardOne/Card 60\nwait Card5X/BtnOk 900\n"
                   "frames 90\nshot 12_three_of_five.png"))
      << Where();
  ExpectRevealInsideItsFrame(3);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then("tap Card5X/BtnOk")) << Where();
  ExpectInventoryFullNotice("13_inventory_full.png");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(AnswerUntil([&] { return !Reveal() && MailRow(*ten) != nullptr && Popup::Focused() == Newest<MessageListPopup>(); },
                          "14_then_"))
      << Where();
  EXPECT_EQ(ServerCards(), room);
  EXPECT_EQ(static_cast<int64_t>(InventoryControl::CardMapCount()), room - 2);
  EXPECT_EQ(ServerInt("SELECT count(*) FROM mail WHERE object_id = ? AND state = 0 AND provide_item = 0 AND quantity = 2",
                      {me}),
            1)
      << "the two cards without room wait in a mail";
  ASSERT_TRUE(Then("frames 30\nshot 15_mail_after_five.png")) << Where();
  ASSERT_TRUE(Tap(*MailRow(*ten)->objReceipt)) << Where();
  ExpectInventoryFullNotice("16_ten_refused.png");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Until([&] { return Popup::Focused() == Newest<MessageListPopup>(); })) << Where();
  EXPECT_EQ(ServerInt("SELECT state FROM mail WHERE mail_id = ?", {*ten}), 0) << "the refused pack stays in its mail";
  ASSERT_TRUE(Then("tap BtnX\nwait LobbyScene/Canvas/BtnReady 1200\nframes 30")) << Where();

  // The inventory: the deck page's grade and theme blocks, a C card's
  // panels with its theme name and the theme changers held, and the
  // intensify mode's price on the try button.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnInventory\nwait Contents/ImageBase 2400\nframes 30\n"
                   "tap Contents/BtnOk\nframes 30\ntap Contents/BtnOk\n"
                   "wait InventoryScene/Canvas/CardView/Scroller/Content/0 2400\nframes 60\nshot 20_inventory_deck.png"))
      << Where();
  ASSERT_NE(Inventory(), nullptr);
  InvenGroupItemView* page = integration::ShownDeckPage();
  ASSERT_NE(page, nullptr);
  for (engine::Text* text : {page->gradeHeader.get(), page->gradeText.get(), page->themeHeader.get(), page->themeText.get()})
    EXPECT_GT(text->mesh().vertexCount(), 0) << text->gameObject()->name() << " '" << text->text() << "' drawn";
  size_t target = 0;
  const auto& list = Inventory()->DisplayCardList();
  while (target < list.size() && (list[target]->IsMaterialCard() || list[target]->Level() != 1)) ++target;
  ASSERT_LT(target, 10u) << "a level-1 card among the first shown";
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/CardView/Scroller/Content/" + std::to_string(target) +
                   "\nframes 40\nshot 21_card_selected.png"))
      << Where();
  InventoryView* view = Inventory()->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->SelectView()->themeName->text(), "");
  EXPECT_GT(view->SelectView()->themeName->mesh().vertexCount(), 0) << "the theme's name drawn";
  EXPECT_EQ(view->MainView()->numberExchange->Value(), 2u) << "the theme changers held";
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/MainView/Intensify\nframes 30\n"
                   "tap InventoryScene/Canvas/IntensifyView/Recommend\nframes 40\nshot 22_intensify_price.png"))
      << Where();
  const InvenCardIntensifyView* intensify = view->IntensifyView();
  const Ext::Quarn3D::UI::ButtonCache& tryButton =
      intensify->btnTry.gameObject->activeSelf() ? intensify->btnTry : intensify->btnTryEvent->button;
  EXPECT_NE(tryButton.Price(), "");
  EXPECT_NE(tryButton.Price(), "0") << "the recommended materials' price";
  EXPECT_GT(tryButton.PriceLabel()->mesh().vertexCount(), 0) << "the price drawn";
  EXPECT_FALSE(ui_test::Overlap(*intensify->gameObject(), *view->btnStore.gameObject)) << "the card shop's button clear";
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/BtnBack\nframes 30\ntap InventoryScene/Canvas/BtnBack\nframes 30\n"
                   "tap InventoryScene/Canvas/BtnBack\nwait LobbyScene/Canvas/BtnReady 2400\nframes 30"))
      << Where();

  // The card book: the best group's name and the collected count, the help
  // button beside the list and its help, group 2's detail with its name,
  // the arrow between its grades and its three themes.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/More/BtnMore\nframes 10\ntap LobbyScene/Canvas/More/Opened/BtnCardBook\n"
                   "wait Contents/ImageBase 2400\nframes 30\ntap Contents/BtnOk\nframes 30\ntap Contents/BtnOk\n"
                   "wait CardBookScene/Canvas/GroupView/Scroller/Viewport/Content/1 2400\nframes 60\n"
                   "shot 30_card_book.png"))
      << Where();
  CardBookView* book = engine::Object::FindObjectOfType<CardBookView>();
  ASSERT_NE(book, nullptr);
  for (engine::Text* text : {book->bestGroupName.get(), book->collectionCount.get()}) {
    EXPECT_NE(text->text(), "");
    EXPECT_GT(text->mesh().vertexCount(), 0) << text->gameObject()->name() << " '" << text->text() << "' drawn";
  }
  ASSERT_TRUE(book->helpButton->activeInHierarchy());
  EXPECT_FALSE(ui_test::Overlap(*book->helpButton, *book->GroupView()->gameObject()));
  Popup* before = Popup::Focused();
  ASSERT_TRUE(Then("tap CardBookScene/Canvas/BtnHelp")) << Where();
  ASSERT_TRUE(Until([&] { return Popup::Focused() && Popup::Focused() != before && Popup::Focused()->IsStarted(); }))
      << Where() << ": the help opens";
  ASSERT_TRUE(Then("frames 30\nshot 31_card_book_help.png")) << Where();
  ASSERT_TRUE(Tap(*Popup::Focused()->BtnOK().gameObject)) << Where();
  ASSERT_TRUE(Until([] { return Popup::OpenCount() == 0; })) << Where();
  ASSERT_TRUE(Then("tap CardBookScene/Canvas/GroupView/Scroller/Viewport/Content/1\n"
                   "wait Custom/Popup_CardBook_Detail/Contents/List/Viewport/Content/0 2400\nframes 60\n"
                   "shot 32_group_detail.png"))
      << Where();
  auto* detail = Newest<CardBookDetailPopup>();
  ASSERT_NE(detail, nullptr);
  const auto* dp = dynamic_cast<const CardBookDetailPopup::Params*>(detail->GetParam());
  ASSERT_NE(dp, nullptr);
  EXPECT_EQ(dp->themeCount, 3) << "group 2's three themes, no fourth";
  EXPECT_NE(dp->count.find("/ 12"), std::string::npos) << dp->count;
  EXPECT_GT(detail->groupName->firstText->mesh().vertexCount(), 0) << "the group's name drawn";
  engine::Transform* arrow = detail->contentsBase->transform()->Find("Arrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_GT(arrow->gameObject()->GetComponent<engine::Text>()->mesh().vertexCount(), 0) << "the arrow drawn";
  ASSERT_TRUE(Then("tap Custom/Popup_CardBook_Detail/Contents/BtnX\nframes 60\ntap CardBookScene/Canvas/BtnBack\n"
                   "wait LobbyScene/Canvas/BtnReady 2400\nframes 30\nshot 33_lobby.png"))
      << Where();
  EXPECT_EQ(ServerCards(), static_cast<int64_t>(InventoryControl::CardMapCount()) + 2)
      << "the two cards put on the server alone";
}

}  // namespace
}  // namespace gn
