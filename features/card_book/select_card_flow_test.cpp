// The selectable-card flows against the stand-in server on loopback, with
// the sample content and the popups answered by the test: the group step
// over the display groups, the card list and its detail, the artist and
// group ticket flow, and what the client and the server hold afterwards.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/tool/content_builder.h"
#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/card_book/emblem.h"
#include "features/card_book/select_card_assist.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_card_detail_assist.h"
#include "features/card_book/select_card_entry.h"
#include "features/card_book/select_card_ticket_assist.h"
#include "features/card_book/select_group_assist.h"
#include "features/card_book/ticket/select_card_item.h"
#include "features/card_book/ticket/select_card_popup.h"
#include "features/card_book/ticket/select_card_templates.h"
#include "features/card_book/ticket/special_card_ticket_popup.h"
#include "features/reward/provide_control.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/select_music/change_group/change_group_templates.h"

namespace gn {
namespace {

using CardPtr = InventoryControl::CardPtr;

// The sample special store: row 3 the single-card ticket 1 (grade S, every
// group), row 10 ticket 2 (grade A, groups 1, 2 and 4); row 8 the artist
// ticket 3 (spends 2 from the configuration), row 9 the group ticket 4
// (spends 5).
constexpr int kSingleRow = 3, kArtistRow = 8, kGroupRow = 9;

int32_t TicketCode(const SelectCardData& v) { return v.code32; }
int32_t PopupCode(const LocalePopupData& v) { return v.code32; }
int16_t ExtraCode(const ExtraResourceData& v) { return v.code; }

// Runs the real client against the server the base fixture provides. The two sides hold their
// state apart: the server in its database, the client in its static controls. A test therefore
// prepares both and compares both afterwards, joined by the object id of player_.
class SelectCardFlowTest : public assettest::LoaderTest {
 protected:
  // Set in the constructor because gtest builds the fixture before it calls SetUp, so the folder
  // is already in place when LoaderTest::SetUp runs.
  SelectCardFlowTest() { masterFolder_ = content::DefaultSourceFolder(); }
  // The order matters: the client gets its endpoint and player first, and each content table goes
  // into its Storage before the control that is opened over it. Persistent UI and templates come
  // last, before a test opens its first popup.
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    player_ = server_->State().CreatePlayer();
    Player player = test::PlayerInDisplayLanguage();
    // Room for 200 cards keeps the inventory limit out of the way; the test of the full inventory
    // lowers it itself.
    player.maxCardInvenCount = 200;
    UserControl::Open(player);
    // The client's player was built locally, so the id and token of the server's row are set by
    // hand. Without them the requests would not act for the player whose rows the tests read.
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
    // The client's clock starts from the server's, so both sides judge ticket periods and card
    // opening times by the same now.
    TimeControl::SetServerTime(server_->State().Now());
    TimeControl::Update();
    InventoryControl::ResetConfig();
    cardtest::OpenContentCatalogue();
    InventoryControl::ApplyConfig();
    cardtest::OpenTable<int32_t, SelectCardData>(cardtest::ContentTable("SelectCardData"), TicketCode,
                                                 "SelectCardData");
    SelectCardControl::Open();
    cardtest::OpenTable<int32_t, LocalePopupData>(cardtest::ContentTable("LocalePopupData"), PopupCode,
                                                  "LocalePopupData");
    LocalePopupControl::Open();
    // The popup texts as the start-up wires them.
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
      if (!data) return std::nullopt;
      const LocalePopupData& m = data->model();
      return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
    };
    cardtest::OpenTable<int16_t, ExtraResourceData>(cardtest::ContentTable("ExtraResourceData"), ExtraCode,
                                                    "ExtraResourceData");
    ExtraResourceControl::Open();
    CreatePersistentUI();
    RegisterPopupTemplates();
    RegisterCardWidgetTemplates();
    RegisterChangeGroupTemplates();
    RegisterSelectCardTemplates();
    RegisterCardGetPopupTemplate();
  }
  // The controls are static and outlive the fixture, so whatever SetUp opened is closed here or it
  // would leak into the next test. Popups go first, then the flows that drive them, then each
  // control before its Storage. FindPopupText is cleared before LocalePopupControl closes because
  // the lambda reads from it.
  void TearDown() override {
    Popup::Purge();
    SelectCardDetailAssist::Close();
    SelectCardAssist::Close();
    SelectCardTicketAssist::Close();
    SelectGroupAssist::Close();
    ProvideControl::Clear();
    ExtraResourceControl::Close();
    Storage<int16_t, ExtraResourceData>::Close();
    ViewControl::FindPopupText = nullptr;
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    SelectCardControl::Close();
    Storage<int32_t, SelectCardData>::Close();
    CardBookControl::Close();
    InventoryControl::Close();
    cardtest::CloseCatalogue();
    InventoryControl::ResetConfig();
    UserControl::Close();
    Client::ResetForTests();
    TimeControl::Reset();
    LoaderTest::TearDown();
  }

  // Polls `done` before each frame and once more at the end, so the condition must bear repeated
  // calls. The sleep gives the server time to answer: 5000 frames of at least 200 microseconds
  // wait a second or more before false is returned.
  bool RunUntil(const std::function<bool()>& done, int frames = 5000) {
    for (int frame = 0; frame < frames && !done(); ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // Runs exactly 30 frames with a condition that is never met. Used where there is nothing to poll
  // for: a popup that still builds its items, or something that must not happen.
  void Settle() {
    for (int i = 0; i < 30; ++i) RunUntil([] { return false; }, 1);
  }
  // Brings the server's cards into the client. The ASSERT macros leave only this helper, not the
  // test, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE. Cards added on the server must
  // be there before this call to be known to the client.
  void Reload() {
    std::optional<int32_t> result;
    InventoryControl::GetCardList([&](int32_t code) { result = code; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_EQ(*result, 1000);
    InventoryControl::Open();
  }
  void OpenOwnBook() {
    std::optional<int32_t> result;
    CardBookControl::GetList(true, player_.objectId,
                             [&](int32_t code, const CardBookControl::InfoPtr&) { result = code; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_EQ(*result, 1000);
  }
  // Tickets held on both sides.
  void Hold(int kind, int code, int count) {
    // The table is created on demand, since a fresh server database may not have it yet.
    ASSERT_EQ(sqlite3_exec(server_->State().db(),
                           "CREATE TABLE IF NOT EXISTS store_ticket (owner INTEGER NOT NULL, category INTEGER NOT NULL,"
                           " code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (owner, category, code))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The insert replaces the count and does not add to it: holding 1 and then calling Hold with 2
    // leaves 2, not 3.
    const std::string sql = "INSERT INTO store_ticket VALUES (" + std::to_string(player_.objectId) + "," +
                            std::to_string(kind) + "," + std::to_string(code) + "," + std::to_string(count) +
                            ") ON CONFLICT DO UPDATE SET count = excluded.count";
    ASSERT_EQ(sqlite3_exec(server_->State().db(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const auto k = static_cast<PaymentCategory>(kind);
    // The client offers only an addition, so the difference to the wanted count is passed. With 1
    // held and 2 wanted it adds 1; with more held than wanted the difference is negative.
    UserControl::AddSelectCardCount(k, code, count - static_cast<int32_t>(UserControl::FindSelectCardCount(k, code)));
  }
  // Answers 0 when no row matches, through COALESCE. A query that cannot run, for instance because
  // the table does not exist, gives -1, so a failed read does not pass for an empty holding.
  int64_t ServerHeld(int kind, int code) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT COALESCE(SUM(count), 0) FROM store_ticket WHERE owner = " +
                            std::to_string(player_.objectId) + " AND category = " + std::to_string(kind) +
                            " AND code = " + std::to_string(code);
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &s, nullptr);
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  std::vector<devserver::CardRow> ServerCards() { return server_->Cards().Cards(player_.objectId); }
  // Counts the server's answers to one command.
  std::shared_ptr<int> CountCalls(const std::string& clazz, const std::string& method) {
    // The counter is shared with the handler, which stays in the server's table after the test
    // body has returned.
    auto calls = std::make_shared<int>(0);
    // Copied before Add puts the counting handler in its place. The command must already be
    // registered, as the result of Find is dereferenced unchecked.
    const devserver::CommandTable::Handler original = *server_->Commands().Find(clazz, method);
    // Counts before it forwards, so a call whose original handler throws is counted as well.
    server_->Commands().Add(clazz, method, [calls, original](const devserver::CommandCall& c) {
      ++*calls;
      return original(c);
    });
    return calls;
  }

  // Searches from the back of the opened list, so the later of two matching popups wins, and skips
  // those no longer open. Top<Popup>() matches any type and gives whatever lies uppermost; null
  // means no match.
  template <class P>
  static P* Top() {
    auto opened = Popup::Opened();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if (auto* p = dynamic_cast<P*>(*it); p && p->IsOpened()) return p;
    return nullptr;
  }
  static Popup* TopNamed(std::string_view name) {
    auto opened = Popup::Opened();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if ((*it)->IsOpened() && (*it)->gameObject()->name().find(name) != std::string::npos) return *it;
    return nullptr;
  }
  // Waits until exactly `level` group popups are open: 1 for the display groups, 2 when the
  // sub-groups lie over them. A timeout is not reported; the uppermost group popup is returned all
  // the same, or null, so callers check what they got.
  ChangeGroupPopup* WaitGroups(size_t level) {
    RunUntil([&] {
      size_t open = 0;
      for (Popup* p : Popup::Opened())
        if (dynamic_cast<ChangeGroupPopup*>(p) && p->IsOpened()) ++open;
      return open == level;
    });
    Settle();  // built on a later frame
    return Top<ChangeGroupPopup>();
  }
  // The group item showing a group's name, or -1.
  static int ItemOf(ChangeGroupPopup* pop, const std::string& name) {
    for (size_t i = 0; i < pop->Items().size(); ++i) {
      auto* text = pop->Items()[i]->transform()->Find("Name")->gameObject()->GetComponent<engine::Text>();
      if (text->text() == name) return static_cast<int>(i);
    }
    return -1;
  }
  // The index must come from a successful ItemOf: -1 would turn into a huge size_t.
  static bool Active(ChangeGroupPopup* pop, int index) {
    return pop->Items()[static_cast<size_t>(index)]->GetComponent<engine::Button>()->IsInteractable();
  }
  // The name of a display entry (a gathering entry is coded by its first
  // sub-group), else of a group's deck.
  static std::string GroupName(int16_t code) {
    // The display list is asked first because code 4 stands for two things: the gathering entry
    // shown on the first level and the group itself. The tests tap the entry, so its name has to
    // win.
    for (const auto& entry : InventoryControl::DisplayGroupList())
      if (entry->GroupCode() == code) return entry->ProfileGroupName();
    return InventoryControl::FindToGroupItem(code)->ProfileGroupName();
  }
  // Calls the popup's click handler directly and passes by the item's Button. A tap on an inactive
  // item therefore still reaches the popup, and it is the handler that has to refuse it.
  void Tap(ChangeGroupPopup* pop, const std::string& name) {
    const int index = ItemOf(pop, name);
    ASSERT_GE(index, 0) << name;
    pop->OnClickItem(pop->Items()[static_cast<size_t>(index)].get());
  }
  SelectCardPopup* WaitCards() { return WaitFor<SelectCardPopup>(); }
  // Returns null when the popup never opened. The popup is looked up anew after the settling
  // frames, since it could have closed meanwhile.
  template <class P>
  P* WaitFor() {
    RunUntil([] { return Top<P>() != nullptr; });
    Settle();  // built on a later frame
    return Top<P>();
  }
  // The card item of a card code, or -1.
  int CardItem(int16_t code) {
    // The index found in the assist's card list is used by the callers on the popup's Items(), so
    // both must keep the same order. Without a running assist the answer is -1.
    const SelectCardAssist* a = SelectCardAssist::Instance();
    for (size_t i = 0; a && i < a->cardDataList.size(); ++i)
      if (a->cardDataList[i]->model->code == code) return static_cast<int>(i);
    return -1;
  }
  void TapCard(SelectCardPopup* pop, int16_t code) {
    const int index = CardItem(code);
    ASSERT_GE(index, 0) << code;
    pop->OnClickItem(pop->Items()[static_cast<size_t>(index)].get());
  }
  // The reveal answered: OK, with or without the equip.
  CardGetPopup* AnswerReveal(bool equip) {
    // Null means that no reveal appeared in time; the tests assert on that.
    WaitFor<CardGetPopup>();
    CardGetPopup* reveal = Top<CardGetPopup>();
    if (!reveal) return nullptr;
    // The equip choice and the OK are stored before Close, because the flow goes on from the
    // closed popup's result.
    static_cast<CardGetPopup::Result&>(reveal->GetResult()).isEquip = equip;
    reveal->SetIsOK(true);
    reveal->Close();
    return reveal;
  }
  // Spends a ticket from the store's entry; answers how the flow ended.
  struct Ending {
    // A count and not a flag, so that a test can tell one call from two.
    int calls = 0;
    bool taken = false;
  };
  // Opens without a store popup, so only the ticket flow itself is on screen. The ending is shared
  // with the callback, which may outlive the caller's scope. EXPECT is used because an ASSERT
  // cannot stand in a function that returns a value.
  std::shared_ptr<Ending> OpenFromStore(int row, PaymentCategory kind, int ticket) {
    auto end = std::make_shared<Ending>();
    EXPECT_TRUE(OpenHeldSelectCard(nullptr, row, kind, ticket, [end](bool taken) {
      ++end->calls;
      end->taken = taken;
    }));
    return end;
  }

  // The server's row of the player: its object id keys the tickets, mails and cards that the tests
  // write and read.
  devserver::PlayerRow player_;
};

TEST_F(SelectCardFlowTest, GroupsAreOfferedByTheirSelectableCardsAndActiveByTheTicketsOwnEntries) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  const struct {
    const char* name;
    std::string groupData;
    std::set<int16_t> active;  // of the entries with cards: groups 1, 2, 3, 6 and the gathering entry of 4 and 5
  } cases[] = {
      {"groups 1, 2 and 4", "[1,2,4]", {1, 2, 4}},
      // A sub-group's code does not activate the gathering entry (coded 4).
      {"group 5 only", "[5]", {}},
  };
  // The sample's other groups are displayed too, but have no cards.
  ASSERT_GT(InventoryControl::DisplayGroupList().size(), 5u);
  ASSERT_TRUE(SelectGroupAssist::IsSelectCard(1));
  for (const auto& c : cases) {
    // Each case swaps the sample tickets for a table with the single ticket 7, whose groupData is
    // the one under test, and opens the control again over it.
    Storage<int32_t, SelectCardData>::Close();
    cardtest::OpenTable<int32_t, SelectCardData>(
        R"([{"code":7,"groupData":")" + c.groupData + R"(","grade":2,"level":1,"productImage":""}])", TicketCode,
        "SelectCardData");
    SelectCardControl::Open();
    bool ended = false;
    // Enters at the group step with a count of 1 passed in. No ticket has to be held, as nothing
    // is taken.
    SelectGroupAssist::Open_Store(kSingleRow, 7, 1, PaymentCategory::SELECT_CARD, nullptr, [&](bool) { ended = true; });
    ChangeGroupPopup* groups = WaitGroups(1);
    ASSERT_NE(groups, nullptr) << c.name;
    ASSERT_EQ(groups->Items().size(), 5u) << c.name << ": only the entries with selectable cards";
    // All five entries are looked up in both cases. With [1,2,4] the entries 3 and 6 are shown but
    // inactive; with [5] all five are inactive, as the gathering entry answers only to 4.
    for (int16_t code : {1, 2, 3, 4, 6}) {
      const int index = ItemOf(groups, GroupName(code));
      ASSERT_GE(index, 0) << c.name << " " << code;
      EXPECT_EQ(Active(groups, index), c.active.count(code) > 0) << c.name << ": group " << code;
    }
    // An inactive item takes no tap: nothing opens.
    Tap(groups, GroupName(3));
    // Gives a popup opened by mistake the frames to appear; without them the next two checks would
    // pass too early.
    Settle();
    EXPECT_EQ(Top<ChangeGroupPopup>(), groups) << c.name;
    EXPECT_EQ(Top<SelectCardPopup>(), nullptr) << c.name;
    // `ended` is checked with no frame in between, so X has to end the flow within the call.
    groups->OnX();
    EXPECT_TRUE(ended) << c.name;
  }
}

TEST_F(SelectCardFlowTest, XOnTheSubGroupsReturnsToTheFirstLevelAndTheFlowGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  int calls = 0;
  // Starts as true so that the final EXPECT_FALSE shows the callback really wrote it.
  bool ok = true;
  SelectGroupAssist::Open_Message(5, false, 1, PaymentCategory::SELECT_CARD, [&](bool isOk) {
    ++calls;
    ok = isOk;
  });
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(4));
  ChangeGroupPopup* subs = WaitGroups(2);
  // If the second level never opened, WaitGroups would time out and hand back the first level;
  // this check catches that.
  ASSERT_NE(subs, groups);
  // The gathering entry holds the groups 4 and 5.
  ASSERT_EQ(subs->Items().size(), 2u);
  subs->OnX();
  Settle();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(WaitGroups(1), groups) << "the first level shows again";
  // The flow goes on: a group of the first level opens its card list.
  Tap(groups, GroupName(2));
  SelectCardPopup* list = WaitCards();
  ASSERT_NE(list, nullptr);
  list->OnX();  // X ends the flow with the card step's outcome
  Settle();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ok);
}

TEST_F(SelectCardFlowTest, AHeldTicketTakesTheChosenCardAndEquipsItOnBothSides) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  // Hold takes the category as a number: 16 is paired with SELECT_CARD throughout, 32 with
  // SELECT_ARTIST and 33 with SELECT_GROUP.
  Hold(16, 1, 1);
  auto end = OpenFromStore(kSingleRow, PaymentCategory::SELECT_CARD, 1);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  SelectCardPopup* list = WaitCards();
  ASSERT_NE(list, nullptr);
  // One header per artist; only the first carries the ticket line.
  ASSERT_EQ(list->ArtistItems().size(), 4u);
  const auto* first = list->ArtistItems()[0]->GetComponent<EachArtist>();
  // The line names the ticket's grade, S, and the one ticket held.
  EXPECT_NE(first->ticketCount->text().find('S'), std::string::npos) << first->ticketCount->text();
  EXPECT_NE(first->ticketCount->text().find('1'), std::string::npos) << first->ticketCount->text();
  EXPECT_EQ(list->ArtistItems()[1]->GetComponent<EachArtist>()->ticketCount->text(), "");
  // The card opening tomorrow is locked with its countdown.
  const int locked = CardItem(241);
  ASSERT_GE(locked, 0);
  EXPECT_TRUE(list->Items()[static_cast<size_t>(locked)]->GetComponent<SelectCardItem>()->IsLocked());

  TapCard(list, 221);
  WaitFor<SelectCardDetailPopup>();
  SelectCardDetailPopup* detail = Top<SelectCardDetailPopup>();
  ASSERT_NE(detail, nullptr);
  detail->OnOk();
  CardGetPopup* reveal = AnswerReveal(true);
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->Type(), CardGetPopup::TYPE::One);
  // The grade-up popups run between the reveal and the callback, so the end is waited for and not
  // expected at once.
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  EXPECT_TRUE(end->taken);
  // The frames after the first callback would let a second one arrive; the last check of this test
  // still wants one call.
  Settle();

  const auto cards = ServerCards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].cardId, 221);
  EXPECT_EQ(cards[0].grade, 3);
  EXPECT_TRUE(cards[0].isEquip) << "the artist had no equipped card";
  // The client must know the card under the object id the server gave it, and agree that it is
  // equipped.
  const CardPtr mine = InventoryControl::FindToCardItem(cards[0].objectId);
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->IsEquip());
  EXPECT_EQ(ServerHeld(16, 1), 0);
  // This 0 comes from the entry's own subtraction after a true outcome; the server counted its
  // ticket down separately.
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, 1), 0);
  EXPECT_EQ(end->calls, 1);
}

TEST_F(SelectCardFlowTest, FromTheMailNoCountIsShownAndTheMailsTicketIsTaken) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  sqlite3* db = server_->State().db();
  // The mail carries the same ticket as the store tests: category 16 in provide_item and code 1 in
  // provide_item_sub. Its row id is then the message id the flow works with.
  const std::string sql = "INSERT INTO mail (object_id, provide_item, quantity, sender, type, subject, description,"
                          " provide_item_sub, is_limited, expired_at) VALUES (" +
                          std::to_string(player_.objectId) + ", 16, 1, '', 1, 'Ticket', '', '1', 0, 0)";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  const int64_t mail = sqlite3_last_insert_rowid(db);
  int calls = 0;
  bool ok = false;
  SelectGroupAssist::Open_Message(mail, false, 1, PaymentCategory::SELECT_CARD, [&](bool isOk) {
    ++calls;
    ok = isOk;
  });
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(1));
  SelectCardPopup* list = WaitCards();
  ASSERT_NE(list, nullptr);
  // A count of 1 was passed in, yet the first header stays empty because the flow came from a
  // mail.
  EXPECT_EQ(list->ArtistItems()[0]->GetComponent<EachArtist>()->ticketCount->text(), "");
  TapCard(list, 111);
  WaitFor<SelectCardDetailPopup>();
  ASSERT_NE(Top<SelectCardDetailPopup>(), nullptr);
  Top<SelectCardDetailPopup>()->OnOk();
  ASSERT_NE(AnswerReveal(false), nullptr);
  ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
  EXPECT_TRUE(ok);
  const auto cards = ServerCards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].cardId, 111);
  EXPECT_FALSE(cards[0].isEquip) << "no equip asked";
  EXPECT_NE(InventoryControl::FindToCardItem(cards[0].objectId), nullptr);
}

TEST_F(SelectCardFlowTest, NoTicketLeftShowsTheNoticeWhoseOkEndsTheFlow) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  auto takes = CountCalls("Store", "selectItem");
  int calls = 0;
  bool ok = true;
  // Goes past OpenHeldSelectCard to pass a count of 0 directly. The groups and the cards can still
  // be browsed; the count matters only when a card is tapped.
  SelectGroupAssist::Open_Store(kSingleRow, 1, 0, PaymentCategory::SELECT_CARD, nullptr, [&](bool isOk) {
    ++calls;
    ok = isOk;
  });
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(1));
  SelectCardPopup* list = WaitCards();
  ASSERT_NE(list, nullptr);
  TapCard(list, 111);
  // Looked up without running a frame, so the notice must open within the tap.
  Popup* notice = Top<Popup>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(dynamic_cast<SelectCardDetailPopup*>(notice), nullptr) << "no detail without a ticket";
  notice->OnOk();
  ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(*takes, 0);
}

TEST_F(SelectCardFlowTest, ATakeWhoseRegistrationFailsIsStillAppliedAndRevealed) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  ASSERT_NO_FATAL_FAILURE(OpenOwnBook());
  // Replaces only the registration command. The take still succeeds on the server, so the failure
  // comes when the player already owns the card and the client must not drop it.
  server_->Commands().Add("CardBook", "regist",
                          [](const devserver::CommandCall&) -> devserver::CommandAnswer {
                            throw devserver::CommandError(-1000, "refused for the test");
                          });
  Hold(16, 1, 1);
  auto end = OpenFromStore(kSingleRow, PaymentCategory::SELECT_CARD, 1);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(3));
  SelectCardPopup* list = WaitCards();
  ASSERT_NE(list, nullptr);
  TapCard(list, 311);
  WaitFor<SelectCardDetailPopup>();
  ASSERT_NE(Top<SelectCardDetailPopup>(), nullptr);
  Top<SelectCardDetailPopup>()->OnOk();
  ASSERT_NE(AnswerReveal(false), nullptr) << "the card is revealed";
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  EXPECT_TRUE(end->taken);
  const auto cards = ServerCards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_NE(InventoryControl::FindToCardItem(cards[0].objectId), nullptr) << "the card is the player's here too";
  // The ticket is counted down as after any other take, since the flow still ended with true.
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_CARD, 1), 0);
}

TEST_F(SelectCardFlowTest, ArtistTicketsAreCountedBeforeTheCallAndReportFalseAfterASuccessfulTake) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  auto takes = CountCalls("Store", "selectItem");
  // The artist ticket 3 spends 2: one held is short.
  Hold(32, 3, 1);
  auto end = OpenFromStore(kArtistRow, PaymentCategory::SELECT_ARTIST, 3);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  WaitFor<SpecialCardTicketPopup>();
  SpecialCardTicketPopup* confirm = Top<SpecialCardTicketPopup>();
  ASSERT_NE(confirm, nullptr);
  // The confirmation shows the 1 ticket held and, in its message, the 2 it would spend. It opens
  // even when the holding is short; the shortage is told only after OK.
  EXPECT_NE(confirm->ticketCount->text().find('1'), std::string::npos);
  EXPECT_NE(confirm->GetParam()->message.find('2'), std::string::npos) << confirm->GetParam()->message;
  confirm->OnOk();
  Popup* notice = Top<Popup>();
  ASSERT_NE(notice, nullptr);
  notice->OnOk();
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  EXPECT_FALSE(end->taken);
  EXPECT_EQ(*takes, 0) << "nothing is sent";

  // Sets the holding to 2, just enough. The new call gets an Ending of its own, so the first
  // flow's count does not mix in.
  Hold(32, 3, 2);
  end = OpenFromStore(kArtistRow, PaymentCategory::SELECT_ARTIST, 3);
  groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  WaitFor<SpecialCardTicketPopup>();
  ASSERT_NE(Top<SpecialCardTicketPopup>(), nullptr);
  Top<SpecialCardTicketPopup>()->OnOk();
  CardGetPopup* reveal = AnswerReveal(false);
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->Type(), CardGetPopup::TYPE::One);
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  // False here keeps the count right: the ticket flow has already taken off the 2 spent, and a
  // true outcome would make OpenHeldSelectCard subtract one more and go on to the grade-up popups.
  EXPECT_FALSE(end->taken) << "the ticket flow spends and reports itself";
  EXPECT_EQ(*takes, 1);
  EXPECT_EQ(ServerHeld(32, 3), 0);
  EXPECT_EQ(UserControl::FindSelectCardCount(PaymentCategory::SELECT_ARTIST, 3), 0);
  ASSERT_EQ(ServerCards().size(), 1u);
  EXPECT_NE(InventoryControl::FindToCardItem(ServerCards()[0].objectId), nullptr);
}

// The ticket confirmation says what it is in the sample texts: the use of
// tickets, not the attendance error's title nor the earphone setting's "save".
TEST_F(SelectCardFlowTest, TheTicketConfirmationIsTitledAndConfirmedAsTheUseOfTickets) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  // Only this test compares texts, so it loads the locale table itself and closes it at its end;
  // TearDown does not.
  cardtest::Locales(cardtest::ContentTable("LocaleData"));
  Hold(32, 3, 2);
  auto end = OpenFromStore(kArtistRow, PaymentCategory::SELECT_ARTIST, 3);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  WaitFor<SpecialCardTicketPopup>();
  SpecialCardTicketPopup* confirm = Top<SpecialCardTicketPopup>();
  ASSERT_NE(confirm, nullptr);
  const std::string title = confirm->GetParam()->title, ok = confirm->GetParam()->btnOkText;
  EXPECT_EQ(title, LocaleControl::GetString(SelectCardTicketAssist::kTextTitle));
  // Without this check, two missing texts would compare equal as empty strings.
  EXPECT_FALSE(title.empty());
  EXPECT_NE(title, LocaleControl::GetString(31052001));  // the attendance error's title
  EXPECT_EQ(ok, LocaleControl::GetString(21700013));     // "use"
  EXPECT_NE(ok, LocaleControl::GetString(40404106));     // "save"
  confirm->OnX();
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  Storage<int32_t, LocaleData>::Close();
}

TEST_F(SelectCardFlowTest, AGroupTicketRevealsEveryMemberAndEquipsOnlyTheBetterCards) {
  // Artists 21 and 22 hold equipped cards too strong to replace.
  server_->Cards().Add({0, player_.objectId, 212, 4, 50, 900, 900, true, false, 0});
  server_->Cards().Add({0, player_.objectId, 222, 4, 50, 900, 900, true, false, 0});
  // Loaded after the two rows were added, so that the client has the equipped cards to compare the
  // new ones with.
  ASSERT_NO_FATAL_FAILURE(Reload());
  auto equips = CountCalls("CardInventory", "multiEquip");
  Hold(33, 4, 5);
  auto end = OpenFromStore(kGroupRow, PaymentCategory::SELECT_GROUP, 4);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  WaitFor<SpecialCardTicketPopup>();
  ASSERT_NE(Top<SpecialCardTicketPopup>(), nullptr);
  Top<SpecialCardTicketPopup>()->OnOk();
  WaitFor<CardGetPopup>();
  CardGetPopup* reveal = Top<CardGetPopup>();
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->Type(), CardGetPopup::TYPE::Premium);
  const auto* p = static_cast<const CardGetPopup::Params*>(reveal->GetParam());
  // Group 2 has four members, and each of them gives a card.
  EXPECT_EQ(p->itemParams.size(), 4u);
  ASSERT_NE(p->iconPath, nullptr) << "the group ticket's picture";
  AnswerReveal(true);
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  // The equip request is waited for on its own, because the flow's end does not tell that the
  // server has answered it.
  ASSERT_TRUE(RunUntil([&] { return *equips == 1; }));
  Settle();
  std::set<int> equipped;
  for (const auto& card : ServerCards())
    if (card.isEquip) equipped.insert(card.cardId);
  // 212 and 222 keep their place, while 231 and 241 go to artists who had nothing equipped. Card
  // 241 comes with the group ticket although the single-card list shows it locked.
  EXPECT_EQ(equipped, (std::set<int>{212, 222, 231, 241})) << "only the artists without a better card changed";
  for (const auto& card : ServerCards())
    EXPECT_EQ(InventoryControl::FindToCardItem(card.objectId)->IsEquip(), card.isEquip) << card.cardId;
  EXPECT_EQ(ServerHeld(33, 4), 0);
}

TEST_F(SelectCardFlowTest, AGroupTicketSendsTheEquipAlsoWhenNoCardIsBetter) {
  // This time all four artists of the group hold an equipped card too strong to replace.
  for (int card : {212, 222, 232, 242}) server_->Cards().Add({0, player_.objectId, card, 4, 50, 900, 900, true, false, 0});
  ASSERT_NO_FATAL_FAILURE(Reload());
  auto equips = CountCalls("CardInventory", "multiEquip");
  Hold(33, 4, 5);
  auto end = OpenFromStore(kGroupRow, PaymentCategory::SELECT_GROUP, 4);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  WaitFor<SpecialCardTicketPopup>();
  ASSERT_NE(Top<SpecialCardTicketPopup>(), nullptr);
  Top<SpecialCardTicketPopup>()->OnOk();
  AnswerReveal(true);
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  // The request goes out even with nothing to change, so one call is expected and not zero.
  EXPECT_TRUE(RunUntil([&] { return *equips == 1; }));
  // Level 50 marks the cards added by the test; the new ones must all have stayed unequipped.
  for (const auto& card : ServerCards()) EXPECT_EQ(card.isEquip, card.level == 50) << card.cardId;
}

TEST_F(SelectCardFlowTest, ACancelledConfirmationEndsTheFlowWithoutTheGroupsAgain) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  auto takes = CountCalls("Store", "selectItem");
  Hold(33, 4, 5);
  auto end = OpenFromStore(kGroupRow, PaymentCategory::SELECT_GROUP, 4);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  WaitFor<SpecialCardTicketPopup>();
  ASSERT_NE(Top<SpecialCardTicketPopup>(), nullptr);
  // Closed without an OK, which counts as a refusal.
  Top<SpecialCardTicketPopup>()->Close();
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  EXPECT_FALSE(end->taken);
  // Unlike X on the sub-groups, a refusal here does not lead back to the groups.
  EXPECT_EQ(Top<ChangeGroupPopup>(), nullptr);
  EXPECT_EQ(*takes, 0);
  EXPECT_EQ(ServerHeld(33, 4), 5);
}

TEST_F(SelectCardFlowTest, AGroupLargerThanTheFreeRoomShowsTheInventoryFullNotice) {
  // With no cards held, the free room is 3, one short of the four the group would bring.
  UserControl::SetCardInvenMaxCount(3);  // group 2 has four members
  ASSERT_NO_FATAL_FAILURE(Reload());
  auto takes = CountCalls("Store", "selectItem");
  Hold(33, 4, 5);
  auto end = OpenFromStore(kGroupRow, PaymentCategory::SELECT_GROUP, 4);
  ChangeGroupPopup* groups = WaitGroups(1);
  ASSERT_NE(groups, nullptr);
  Tap(groups, GroupName(2));
  // The flow ends while the notice is still open, so the test need not answer it first.
  ASSERT_TRUE(RunUntil([&] { return end->calls == 1; }));
  EXPECT_FALSE(end->taken);
  Popup* notice = Top<Popup>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(dynamic_cast<SpecialCardTicketPopup*>(notice), nullptr);
  EXPECT_EQ(Top<ChangeGroupPopup>(), nullptr) << "the group step has ended";
  EXPECT_EQ(Top<SpecialCardTicketPopup>(), nullptr);
  EXPECT_EQ(*takes, 0);
}

TEST_F(SelectCardFlowTest, UnknownTicketsOpenNothing) {
  ASSERT_NO_FATAL_FAILURE(Reload());
  bool called = false;
  // The sample has no ticket 99. A false return also promises that the callback is never called,
  // so a caller must not wait for it.
  EXPECT_FALSE(OpenHeldSelectCard(nullptr, kSingleRow, PaymentCategory::SELECT_CARD, 99, [&](bool) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(Top<Popup>(), nullptr);
  // A null ticket gives an empty list, even for a group that has selectable cards.
  EXPECT_TRUE(SelectCardAssist::ListCards(nullptr, 1).empty());
}

}  // namespace
}  // namespace gn
