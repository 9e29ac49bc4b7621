// A held selectable-card ticket turned into the card the player chooses, on
// the player's road, headless on the manual clock against the stand-in
// server run as its own process: the ticket of code 2 (grade A, groups 1, 2
// and 4) held on the server, the choice opened as the store's special tab
// opens it, the group picker, the card list with its artist headers and a
// locked card's countdown, the chosen card's detail, the take and the
// reveal with its equip button, all through touches at the on-screen
// centres of the objects. Screenshots go to road_shots/<test name>/ in the
// build folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/card_book/select_card_assist.h"
#include "features/card_book/select_card_detail_assist.h"
#include "features/card_book/select_card_entry.h"
#include "features/card_book/ticket/select_card_item.h"
#include "features/card_book/ticket/select_card_popup.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

// The sample special store's row of the single-card ticket 2.
constexpr int64_t kTicketRow = 10;
constexpr int32_t kTicket = 2;
constexpr int kSelectCardKind = 16;

class SelectCardRoad : public integration::LobbyRoad {
 protected:
  SelectCardRoad() : LobbyRoad("gn_select_card_road") {}

  template <class P>
  static P* Newest() {
    P* found = nullptr;
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<P*>(p); c && c->IsOpened()) found = c;
    return found;
  }
  // The group picker's item showing the group's name, or null.
  static engine::GameObject* GroupItem(ChangeGroupPopup* pop, int16_t code) {
    const auto group = InventoryControl::FindToGroupItem(code);
    if (!group) return nullptr;
    const std::string name = group->ProfileGroupName();
    for (const auto& item : pop->Items()) {
      engine::Transform* label = item->transform()->Find("Name");
      auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
      if (text && text->text() == name) return item.get();
    }
    return nullptr;
  }
  // The card list's item of a card code, or -1.
  static int CardItem(int16_t code) {
    const SelectCardAssist* a = SelectCardAssist::Instance();
    for (size_t i = 0; a && i < a->cardDataList.size(); ++i)
      if (a->cardDataList[i]->model->code == code) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(SelectCardRoad, AHeldTicketBecomesTheChosenCardEquippedOnBothSides) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t me = UserControl::ObjectID();
  // One ticket held on both sides.
  ServerExec(
      "CREATE TABLE IF NOT EXISTS store_ticket (owner INTEGER NOT NULL, category INTEGER NOT NULL,"
      " code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (owner, category, code))");
  ServerExec(("INSERT INTO store_ticket VALUES (" + std::to_string(me) + ", " + std::to_string(kSelectCardKind) +
              ", " + std::to_string(kTicket) + ", 1) ON CONFLICT DO UPDATE SET count = excluded.count")
                 .c_str());
  UserControl::AddSelectCardCount(PaymentCategory::SELECT_CARD, kTicket, 1);
  ASSERT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, kTicket), 1);
  const int cardsBefore = InventoryControl::CardMapCount();

  int endings = 0;
  bool taken = false;
  ASSERT_TRUE(OpenHeldSelectCard(nullptr, kTicketRow, PaymentCategory::SELECT_CARD, kTicket, [&](bool t) {
    ++endings;
    taken = t;
  }));
  ASSERT_TRUE(Until([] {
    ChangeGroupPopup* p = Newest<ChangeGroupPopup>();
    return p && p->IsStarted() && !p->Items().empty();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 01_groups.png")) << Where();
  // Group 3 has selectable cards but the ticket offers none of them: listed,
  // greyed and not tappable; group 2 is offered.
  ChangeGroupPopup* groups = Newest<ChangeGroupPopup>();
  engine::GameObject* group2 = GroupItem(groups, 2);
  ASSERT_NE(group2, nullptr);
  EXPECT_TRUE(group2->GetComponent<engine::Button>()->IsInteractable());
  if (engine::GameObject* group3 = GroupItem(groups, 3)) {
    EXPECT_FALSE(group3->GetComponent<engine::Button>()->IsInteractable());
  }
  ASSERT_TRUE(Tap(*group2)) << Where();

  ASSERT_TRUE(Until([] {
    SelectCardPopup* p = Newest<SelectCardPopup>();
    return p && p->IsStarted() && !p->Items().empty();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 02_cards.png")) << Where();
  SelectCardPopup* list = Newest<SelectCardPopup>();
  EXPECT_FALSE(list->ArtistItems().empty()) << "one header per artist";
  // The card opening tomorrow is locked with its countdown.
  const int locked = CardItem(241);
  ASSERT_GE(locked, 0);
  EXPECT_TRUE(list->Items()[static_cast<size_t>(locked)]->GetComponent<SelectCardItem>()->IsLocked());
  const int chosen = CardItem(221);
  ASSERT_GE(chosen, 0);
  ASSERT_TRUE(Tap(*list->Items()[static_cast<size_t>(chosen)])) << Where();

  ASSERT_TRUE(Until([] {
    SelectCardDetailPopup* p = Newest<SelectCardDetailPopup>();
    return p && p->IsStarted();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 03_detail.png")) << Where();
  ASSERT_TRUE(Tap(*Newest<SelectCardDetailPopup>()->BtnOK().gameObject)) << Where();

  // The reveal in its select state: its equip button marks the choice,
  // then OK.
  ASSERT_TRUE(Until([] {
    CardGetPopup* p = Newest<CardGetPopup>();
    return p && p->IsStarted();
  })) << Where();
  ASSERT_TRUE(Then("wait Card1X/BtnEquip 600\nframes 30\nshot 04_reveal.png\ntap Card1X/BtnEquip\nframes 20\ntap Card1X/BtnOk")) << Where();
  // What follows the reveal (the card book's grade-up popups) answered OK
  // by touch, each once it has settled, until the flow ends.
  for (int i = 0; i < 8 && endings == 0; ++i) {
    ASSERT_TRUE(Then("frames 60")) << Where();
    Popup* top = Popup::Focused();
    if (endings > 0 || !top || !top->IsStarted() || !top->BtnOK().gameObject) continue;
    ASSERT_TRUE(Then("shot 05_then_" + std::to_string(i) + ".png")) << Where();
    ASSERT_TRUE(Tap(*top->BtnOK().gameObject)) << Where();
  }
  ASSERT_TRUE(Until([&] { return endings > 0; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 06_after.png")) << Where();
  EXPECT_EQ(endings, 1);
  EXPECT_TRUE(taken);

  // The ticket spent and the card owned and equipped on both sides.
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, kTicket), 0);
  EXPECT_EQ(ServerInt("SELECT count FROM store_ticket WHERE owner = ? AND category = ? AND code = ?",
                      {me, kSelectCardKind, kTicket}),
            0);
  EXPECT_EQ(InventoryControl::CardMapCount(), cardsBefore + 1);
  const std::optional<int64_t> id =
      ServerInt("SELECT max(object_id) FROM card WHERE owner = ? AND card_id = 221", {me});
  ASSERT_TRUE(id);
  const InventoryControl::CardPtr card = InventoryControl::FindToCardItem(*id);
  ASSERT_TRUE(card);
  EXPECT_EQ(ServerInt("SELECT grade FROM card WHERE object_id = ?", {*id}), static_cast<int64_t>(card->Grade()));
  EXPECT_EQ(ServerInt("SELECT is_equip FROM card WHERE object_id = ?", {*id}), card->IsEquip() ? 1 : 0);
}

}  // namespace
}  // namespace gn
