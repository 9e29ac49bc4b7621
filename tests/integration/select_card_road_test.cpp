// Selectable-card tickets turned into the cards the player chooses, on the
// player's road, headless on the manual clock against the stand-in server
// run as its own process, all through touches at the on-screen centres of
// the objects:
// - the single-card ticket of code 2 (grade A, groups 1, 2 and 4) held on
//   the server and read by the store's own count fetch, spent as the
//   store's special tab spends it: the group picker, the card list with its
//   artist headers and a locked card's countdown, scrolled to a lower card,
//   its detail, the take and the reveal with its equip button;
// - the same ticket mailed: taken in the mail box, then the major group's
//   sub-group picker and a card of the sub-group;
// - an artist ticket and a group ticket spent from the store: the ticket
//   popup, the single reveal and the group's pack reveal.
// After each take the held counts, the cards, their equip flags and the
// card book agree on both sides. Screenshots go to road_shots/<test name>/
// in the build folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "client/response_code.h"
#include "engine/core/rect_transform.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/profile.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/card_book/emblem.h"
#include "features/card_book/select_card_assist.h"
#include "features/card_book/select_card_detail_assist.h"
#include "features/card_book/select_card_entry.h"
#include "features/card_book/ticket/select_card_item.h"
#include "features/card_book/ticket/select_card_popup.h"
#include "features/card_book/ticket/special_card_ticket_popup.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/store/store_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

// The sample special store's rows: the single-card ticket 2, the artist
// ticket 3 (spends 2) and the group ticket 4 (spends 5).
constexpr int64_t kTicketRow = 10, kArtistRow = 8, kGroupRow = 9;
constexpr int32_t kTicket = 2, kArtistTicket = 3, kGroupTicket = 4;
constexpr int kSelectCardKind = 16, kSelectArtistKind = 32, kSelectGroupKind = 33;

class SelectCardRoad : public integration::LobbyRoad {
 protected:
  SelectCardRoad() : LobbyRoad("gn_select_card_road") {}

  template <class P>
  bool UntilBuilt() {
    return Until([] {
      P* p = Newest<P>();
      return p && p->IsStarted();
    });
  }
  // The group picker's item showing a group's name, or null. On the first
  // level a gathering entry is coded by its first sub-group.
  static engine::GameObject* GroupItem(ChangeGroupPopup* pop, int16_t code, bool firstLevel = true) {
    std::string name;
    if (firstLevel)
      for (const auto& entry : InventoryControl::DisplayGroupList())
        if (entry->GroupCode() == code) name = entry->ProfileGroupName();
    if (name.empty())
      if (const auto group = InventoryControl::FindToGroupItem(code)) name = group->ProfileGroupName();
    for (const auto& item : pop->Items()) {
      engine::Transform* label = item->transform()->Find("Name");
      auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
      if (text && text->text() == name) return item.get();
    }
    return nullptr;
  }
  // The picker of the given level (1 the groups, 2 a major group's
  // sub-groups), once built.
  bool UntilPicker(size_t level) {
    return Until([&] {
      size_t open = 0;
      for (Popup* p : Popup::Opened())
        if (auto* c = dynamic_cast<ChangeGroupPopup*>(p); c && c->IsOpened() && c->IsStarted() && !c->Items().empty())
          ++open;
      return open == level;
    });
  }
  bool TapGroup(int16_t code, bool firstLevel = true) {
    engine::GameObject* item = GroupItem(Newest<ChangeGroupPopup>(), code, firstLevel);
    return item && item->GetComponent<engine::Button>()->IsInteractable() && Tap(*item);
  }
  // The card list's item of a card code, or null.
  static engine::GameObject* CardItem(SelectCardPopup* list, int16_t code) {
    const SelectCardAssist* a = SelectCardAssist::Instance();
    for (size_t i = 0; a && i < a->cardDataList.size() && i < list->Items().size(); ++i)
      if (a->cardDataList[i]->model->code == code) return list->Items()[i].get();
    return nullptr;
  }
  // Whether the object's rectangle lies wholly, top to bottom, in the other's.
  static bool Inside(const engine::GameObject& inner, const engine::GameObject& outer) {
    engine::Vector3 in[4], out[4];
    inner.GetComponent<engine::RectTransform>()->GetWorldCorners(in);
    outer.GetComponent<engine::RectTransform>()->GetWorldCorners(out);
    return in[0].y >= out[0].y - 0.5f && in[1].y <= out[1].y + 0.5f;
  }
  // The card list drawn up by a finger on its clipped area until the item
  // shows whole in it.
  bool ScrollIntoView(SelectCardPopup* list, const engine::GameObject& item) {
    const engine::GameObject& viewport = *list->contentsBase->transform()->parent()->gameObject();
    for (int i = 0; i < 8 && !Inside(item, viewport); ++i) {
      const auto at = engine::InputScript::ScreenCentre(viewport);
      if (!at) return false;
      engine::Input::InjectTouchDown(9, *at);
      engine::Host::Step();
      for (int k = 1; k <= 20; ++k) {
        engine::Input::InjectTouchMove(9, {at->x, at->y + 150 * static_cast<float>(k) / 20});
        engine::Host::Step();
      }
      engine::Input::InjectTouchUp(9, {at->x, at->y + 150});
      if (!Then("frames 40")) return false;
    }
    return Inside(item, viewport);
  }

  // Tickets held on the server, then read as the store reads them.
  void Hold(int kind, int32_t code, int count) {
    ServerExec(
        "CREATE TABLE IF NOT EXISTS store_ticket (owner INTEGER NOT NULL, category INTEGER NOT NULL,"
        " code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (owner, category, code))");
    ServerExec(("INSERT INTO store_ticket VALUES (" + std::to_string(UserControl::ObjectID()) + ", " +
                std::to_string(kind) + ", " + std::to_string(code) + ", " + std::to_string(count) +
                ") ON CONFLICT DO UPDATE SET count = excluded.count")
                   .c_str());
    std::optional<int32_t> answer;
    StoreControl::GetConsumableItemCount([&](int32_t c) { answer = c; });
    ASSERT_TRUE(Until([&] { return answer.has_value(); })) << Where();
    ASSERT_EQ(*answer, ResponseCode::OK);
    ASSERT_EQ(UserControl::FindSelectCardCount(static_cast<PaymentCategory>(kind), code), count);
  }
  int64_t ServerHeld(int kind, int32_t code) const {
    return ServerInt("SELECT count FROM store_ticket WHERE owner = ? AND category = ? AND code = ?",
                     {UserControl::ObjectID(), kind, code})
        .value_or(0);
  }
  // The newest card of a code on the server agrees with the client's: owned,
  // of the same grade and equip flag, and in the card book of both sides.
  void ExpectAgreed(int16_t cardCode) {
    SCOPED_TRACE("card " + std::to_string(cardCode));
    const int64_t me = UserControl::ObjectID();
    const std::optional<int64_t> id = ServerInt("SELECT max(object_id) FROM card WHERE owner = ? AND card_id = ?",
                                                {me, cardCode});
    ASSERT_TRUE(id && *id > 0);
    const InventoryControl::CardPtr card = InventoryControl::FindToCardItem(*id);
    ASSERT_TRUE(card);
    EXPECT_EQ(ServerInt("SELECT grade FROM card WHERE object_id = ?", {*id}), static_cast<int64_t>(card->Grade()));
    EXPECT_EQ(ServerInt("SELECT is_equip FROM card WHERE object_id = ?", {*id}), card->IsEquip() ? 1 : 0);
    const std::optional<int64_t> booked =
        ServerInt("SELECT grade FROM card_book WHERE owner = ? AND card_id = ?", {me, cardCode});
    ASSERT_TRUE(booked);
    EXPECT_EQ(BookGrade(cardCode), *booked);
  }
  bool ClientAndServerCardsAgree() const {
    return ServerInt("SELECT count(*) FROM card WHERE owner = ?", {UserControl::ObjectID()}) ==
           static_cast<int64_t>(InventoryControl::CardMapCount());
  }
};

TEST_F(SelectCardRoad, AHeldTicketBecomesTheChosenCardEquippedOnBothSides) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  Hold(kSelectCardKind, kTicket, 1);
  ASSERT_FALSE(HasFatalFailure());
  const int cardsBefore = InventoryControl::CardMapCount();

  int endings = 0;
  bool taken = false;
  ASSERT_TRUE(OpenHeldSelectCard(nullptr, kTicketRow, PaymentCategory::SELECT_CARD, kTicket, [&](bool t) {
    ++endings;
    taken = t;
  }));
  ASSERT_TRUE(UntilPicker(1)) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 01_groups.png")) << Where();
  // Group 3 has selectable cards but the ticket offers none of them: listed,
  // greyed and not tappable; group 2 is offered.
  ChangeGroupPopup* groups = Newest<ChangeGroupPopup>();
  engine::GameObject* group3 = GroupItem(groups, 3);
  ASSERT_NE(group3, nullptr);
  EXPECT_FALSE(group3->GetComponent<engine::Button>()->IsInteractable());
  ASSERT_TRUE(TapGroup(2)) << Where();

  ASSERT_TRUE(Until([] {
    SelectCardPopup* p = Newest<SelectCardPopup>();
    return p && p->IsStarted() && !p->Items().empty();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 02_cards.png")) << Where();
  SelectCardPopup* list = Newest<SelectCardPopup>();
  ASSERT_EQ(list->ArtistItems().size(), 4u) << "one header per artist";
  // The first header's ticket line, drawn: the held ticket from the store.
  const engine::Text* ticketLine = list->ArtistItems()[0]->GetComponent<EachArtist>()->ticketCount.get();
  EXPECT_NE(ticketLine->text().find('1'), std::string::npos) << ticketLine->text();
  EXPECT_GT(ticketLine->mesh().vertexCount(), 0) << "the line fits its rectangle";
  // The card opening tomorrow is locked with its countdown.
  engine::GameObject* locked = CardItem(list, 241);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->GetComponent<SelectCardItem>()->IsLocked());
  // The third and fourth artists' cards lie below the list's clipped area
  // until the list is drawn up to its end.
  engine::GameObject* lower = CardItem(list, 231);
  ASSERT_NE(lower, nullptr);
  const engine::GameObject& area = *list->contentsBase->transform()->parent()->gameObject();
  EXPECT_FALSE(Inside(*lower, area));
  EXPECT_FALSE(Inside(*locked, area));
  ASSERT_TRUE(ScrollIntoView(list, *locked)) << Where();
  ASSERT_TRUE(Then("frames 20\nshot 03_cards_scrolled.png")) << Where();
  EXPECT_NE(locked->GetComponent<SelectCardItem>()->remainText->text(), "") << "the countdown";
  ASSERT_TRUE(Inside(*lower, area));
  ASSERT_TRUE(Tap(*lower)) << Where();

  ASSERT_TRUE(UntilBuilt<SelectCardDetailPopup>()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 04_detail.png")) << Where();
  ASSERT_TRUE(Tap(*Newest<SelectCardDetailPopup>()->BtnOK().gameObject)) << Where();

  // The reveal in its select state: its equip button marks the choice,
  // then OK.
  ASSERT_TRUE(UntilBuilt<CardGetPopup>()) << Where();
  ASSERT_TRUE(Then("wait Card1X/BtnEquip 600\nframes 30\nshot 05_reveal.png\ntap Card1X/BtnEquip\nframes 20\ntap Card1X/BtnOk")) << Where();
  ASSERT_TRUE(AnswerUntil([&] { return endings > 0; }, "06_then_")) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 07_after.png")) << Where();
  EXPECT_EQ(endings, 1);
  EXPECT_TRUE(taken);

  // The ticket spent and the card owned, equipped and booked on both sides.
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, kTicket), 0);
  EXPECT_EQ(ServerHeld(kSelectCardKind, kTicket), 0);
  EXPECT_EQ(InventoryControl::CardMapCount(), cardsBefore + 1);
  EXPECT_TRUE(ClientAndServerCardsAgree());
  ExpectAgreed(231);
}

TEST_F(SelectCardRoad, AMailedTicketIsTakenInTheMailBoxAndSpentOnASubGroupsCard) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t me = UserControl::ObjectID();
  ServerExec(("INSERT INTO mail (object_id, provide_item, quantity, sender, type, subject, description,"
              " provide_item_sub, is_limited, expired_at) VALUES (" +
              std::to_string(me) + ", " + std::to_string(kSelectCardKind) + ", 1, '', 1, 'Ticket', '', '" +
              std::to_string(kTicket) + "', 0, 0)")
                 .c_str());
  const std::optional<int64_t> mail = ServerInt("SELECT max(mail_id) FROM mail WHERE object_id = ?", {me});
  ASSERT_TRUE(mail);
  const int cardsBefore = InventoryControl::CardMapCount();

  // The mail box lists the mail at the top; its take button takes it.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnMessage")) << Where();
  const auto row = [&]() -> MessageItem* {
    for (MessageItem* r : engine::Object::FindObjectsOfType<MessageItem>())
      if (r->ObjectId() == *mail && r->gameObject()->activeInHierarchy()) return r;
    return nullptr;
  };
  ASSERT_TRUE(Until([&] { return row() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 21_mail.png")) << Where();
  ASSERT_TRUE(Tap(*row()->objReceipt)) << Where();
  // The ticket's reward popup, then the choice opens over the hidden box.
  ASSERT_TRUE(AnswerUntil([] { return Newest<ChangeGroupPopup>() != nullptr; }, "22_taken_")) << Where();
  ASSERT_TRUE(UntilPicker(1)) << Where();
  EXPECT_EQ(ServerInt("SELECT state FROM mail WHERE mail_id = ?", {*mail}), 3) << "waiting for the chosen card";

  // The major group of groups 4 and 5 opens its sub-groups: 4 is offered,
  // 5 is not. X goes back to the first level, and in again.
  ASSERT_TRUE(TapGroup(4)) << Where();
  ASSERT_TRUE(UntilPicker(2)) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 23_sub_groups.png")) << Where();
  ChangeGroupPopup* subs = Newest<ChangeGroupPopup>();
  ASSERT_NE(GroupItem(subs, 4, false), nullptr);
  engine::GameObject* sub5 = GroupItem(subs, 5, false);
  ASSERT_NE(sub5, nullptr);
  EXPECT_FALSE(sub5->GetComponent<engine::Button>()->IsInteractable());
  ASSERT_TRUE(Tap(*subs->btnX.gameObject)) << Where();
  ASSERT_TRUE(UntilPicker(1)) << Where();
  ASSERT_TRUE(TapGroup(4)) << Where();
  ASSERT_TRUE(UntilPicker(2)) << Where();
  ASSERT_TRUE(TapGroup(4, false)) << Where();

  ASSERT_TRUE(Until([] {
    SelectCardPopup* p = Newest<SelectCardPopup>();
    return p && p->IsStarted() && !p->Items().empty();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 24_sub_group_cards.png")) << Where();
  SelectCardPopup* list = Newest<SelectCardPopup>();
  engine::GameObject* chosen = CardItem(list, 411);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(list->ArtistItems()[0]->GetComponent<EachArtist>()->ticketCount->text(), "")
      << "no ticket line from the mail";
  ASSERT_TRUE(Tap(*chosen)) << Where();
  ASSERT_TRUE(UntilBuilt<SelectCardDetailPopup>()) << Where();
  ASSERT_TRUE(Tap(*Newest<SelectCardDetailPopup>()->BtnOK().gameObject)) << Where();
  ASSERT_TRUE(UntilBuilt<CardGetPopup>()) << Where();
  ASSERT_TRUE(Then("wait Card1X/BtnOk 600\nframes 30\nshot 25_reveal.png\ntap Card1X/BtnOk")) << Where();
  ASSERT_TRUE(AnswerUntil(
      [] { return !Newest<CardGetPopup>() && !Newest<SelectCardPopup>() && !Newest<ChangeGroupPopup>() &&
                  Popup::Focused() == Newest<MessageListPopup>(); },
      "26_then_"))
      << Where();
  ASSERT_TRUE(Then("frames 60\nshot 27_mail_after.png")) << Where();

  // The mail's ticket taken once; the card owned and booked on both sides.
  EXPECT_EQ(ServerInt("SELECT state FROM mail WHERE mail_id = ?", {*mail}), 1);
  EXPECT_EQ(MessageControl::Find(*mail), nullptr);
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, kTicket), 0);
  EXPECT_EQ(InventoryControl::CardMapCount(), cardsBefore + 1);
  EXPECT_TRUE(ClientAndServerCardsAgree());
  ExpectAgreed(411);
}

TEST_F(SelectCardRoad, ArtistAndGroupTicketsAreSpentThroughTheTicketPopup) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  Hold(kSelectArtistKind, kArtistTicket, 2);
  Hold(kSelectGroupKind, kGroupTicket, 5);
  ASSERT_FALSE(HasFatalFailure());
  const int64_t me = UserControl::ObjectID();
  const int cardsBefore = InventoryControl::CardMapCount();

  // The artist ticket: group 2, the ticket popup's OK, one card revealed.
  int endings = 0;
  bool taken = true;
  const auto ended = [&](bool t) {
    ++endings;
    taken = t;
  };
  ASSERT_TRUE(OpenHeldSelectCard(nullptr, kArtistRow, PaymentCategory::SELECT_ARTIST, kArtistTicket, ended));
  ASSERT_TRUE(UntilPicker(1)) << Where();
  ASSERT_TRUE(TapGroup(2)) << Where();
  ASSERT_TRUE(UntilBuilt<SpecialCardTicketPopup>()) << Where();
  SpecialCardTicketPopup* confirm = Newest<SpecialCardTicketPopup>();
  EXPECT_NE(confirm->ticketCount->text().find('2'), std::string::npos) << confirm->ticketCount->text();
  // The held count and the group's name are drawn under the emblem.
  ASSERT_TRUE(Then("frames 30\nshot 31_artist_ticket.png")) << Where();
  EXPECT_GT(confirm->ticketCount->mesh().vertexCount(), 0);
  EXPECT_GT(confirm->profile->profileName->mesh().vertexCount(), 0);
  ASSERT_TRUE(Tap(*confirm->btnOk.gameObject)) << Where();
  ASSERT_TRUE(UntilBuilt<CardGetPopup>()) << Where();
  EXPECT_EQ(Newest<CardGetPopup>()->Type(), CardGetPopup::TYPE::One);
  ASSERT_TRUE(Then("wait Card1X/BtnOk 600\nframes 30\nshot 32_artist_reveal.png\ntap Card1X/BtnOk")) << Where();
  ASSERT_TRUE(AnswerUntil([&] { return endings > 0; }, "33_then_")) << Where();
  EXPECT_EQ(endings, 1);
  EXPECT_FALSE(taken) << "the ticket flow spends and reports itself";
  EXPECT_EQ(ServerHeld(kSelectArtistKind, kArtistTicket), 0);
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_ARTIST, kArtistTicket), 0);
  EXPECT_EQ(InventoryControl::CardMapCount(), cardsBefore + 1);
  EXPECT_TRUE(ClientAndServerCardsAgree());
  const std::optional<int64_t> artistCard =
      ServerInt("SELECT card_id FROM card WHERE owner = ? ORDER BY object_id DESC LIMIT 1", {me});
  ASSERT_TRUE(artistCard);
  ExpectAgreed(static_cast<int16_t>(*artistCard));

  // The group ticket: group 2's four members in the pack reveal, equipped.
  endings = 0;
  taken = true;
  ASSERT_TRUE(OpenHeldSelectCard(nullptr, kGroupRow, PaymentCategory::SELECT_GROUP, kGroupTicket, ended));
  ASSERT_TRUE(UntilPicker(1)) << Where();
  ASSERT_TRUE(TapGroup(2)) << Where();
  ASSERT_TRUE(UntilBuilt<SpecialCardTicketPopup>()) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 34_group_ticket.png")) << Where();
  ASSERT_TRUE(Tap(*Newest<SpecialCardTicketPopup>()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(UntilBuilt<CardGetPopup>()) << Where();
  EXPECT_EQ(Newest<CardGetPopup>()->Type(), CardGetPopup::TYPE::Premium);
  ASSERT_TRUE(Then("wait OpenCardPackPremium/Pack 600\nframes 30\nshot 35_group_pack.png\ntap OpenCardPackPremium/Pack\n"
                   "wait Card5X/BtnEquip 900\nframes 60\nshot 36_group_reveal.png\ntap Card5X/BtnEquip\nframes 20\n"
                   "tap Card5X/BtnOk"))
      << Where();
  ASSERT_TRUE(AnswerUntil([&] { return endings > 0; }, "37_then_")) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 38_after.png")) << Where();
  EXPECT_EQ(endings, 1);
  EXPECT_FALSE(taken);
  EXPECT_EQ(ServerHeld(kSelectGroupKind, kGroupTicket), 0);
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_GROUP, kGroupTicket), 0);
  EXPECT_EQ(InventoryControl::CardMapCount(), cardsBefore + 5);
  EXPECT_TRUE(ClientAndServerCardsAgree());
  for (int16_t code : {211, 221, 231, 241}) ExpectAgreed(code);
}

// The stand-alone script that scripts/play runs on a fresh play folder: a
// mail with a ticket put on the server through its test interface for the
// sample member, taken and spent on a sub-group's card, all by touches.
class SelectCardMemberRoad : public SelectCardRoad {
 protected:
  SelectCardMemberRoad() { serverFlags_ = SamplePlayers(); }
};

TEST_F(SelectCardMemberRoad, TheSampleMembersScriptTakesAMailedTicketAndChoosesASubGroupsCard) {
  Start("select_card.txt");
  ASSERT_TRUE(Run()) << Where();
  const int64_t me = ServerInt("SELECT object_id FROM player WHERE user_id = 'yuna@example.com'").value_or(0);
  ASSERT_EQ(UserControl::ObjectID(), me);
  // The mail's ticket taken once and spent: the first artist's card of the
  // sub-group owned and booked on both sides.
  EXPECT_EQ(ServerInt("SELECT state FROM mail WHERE object_id = ? AND subject = 'Ticket'", {me}), 1);
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, kTicket), 0);
  EXPECT_EQ(ServerHeld(kSelectCardKind, kTicket), 0);
  EXPECT_TRUE(ClientAndServerCardsAgree());
  ExpectAgreed(411);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_LT(engine::Host::FramesRun(), 8000);
}

}  // namespace
}  // namespace gn
