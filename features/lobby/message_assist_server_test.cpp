// The mail box's flows against the stand-in server, for a guest whose mails
// are rows of the server's SQLite: the list popup and its caller, the takes
// (room checks, rewards, follow-ups, refreshes), take-all, opening a mail,
// the opened mail's take after its expiry, deleting and the picture link.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/command/account.h"
#include "client/command/command_test_support.h"
#include "devserver/grant_module.h"
#include "devserver/player_state.h"
#include "engine/services/offerwall.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card/card_test_support.h"
#include "features/card/inventory_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "features/card_book/point_reward/point_reward_card_select_popup.h"
#include "features/card_book/point_reward/point_reward_templates.h"
#include "features/card_book/point_reward_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/message_assist.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"
#include "features/settings/help/help_assist.h"
#include "services/ad/ad_control.h"

namespace gn {
namespace {

// Runs the mail flows of `MessageAssist` from popup to database row and back. Tests write mails
// straight into the server's tables with `AddMail`, open the box so the client fetches them, then
// call a flow or press a popup's button. The outcome is read in three places: the popups now open,
// the requests counted by `Posts`, and the row state from `MailState`. A mail has to be added
// before the box is opened or refreshed, since the list only knows what its last fetch brought.
// `calls_` and `lastOk_` record what the box's caller heard, and `me_` ties the rows to the
// logged-in guest.
class MessageAssistServerTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RegisterPopupTemplates();
    RegisterRewardPopupTemplate();
    RegisterMailTemplates();
    CreatePersistentUI();
    RouteFailuresToCallers();
    // The client clock starts at the server's time because `AddMail` computes expiries from the
    // server's `Now()`; both sides then measure a mail's remaining time from the same point.
    TimeControl::SetServerTime(server_.State().Now());
    TimeControl::Update();
    LocaleControl::SetLanguageCode(Language::enUS);
    // The expected strings are built from these texts. A gift sentence nests two of them: 1500 in
    // "{0} RP" gives "1,500 RP", which becomes {0} of "{1} gives {0}: {2}", with the sender as {1}
    // and the mail's description as {2}.
    cardtest::Locales(
        R"([{"code":70204001,"enUS":"Gift from {0}"},{"code":70605001,"enUS":"From {0}"},)"
        R"({"code":70403005,"enUS":" sent"},{"code":70403006,"enUS":"Staff"},)"
        R"({"code":70203001,"enUS":"{1} gives {0}: {2}"},{"code":10700119,"enUS":"{0} RP"},)"
        R"({"code":10700125,"enUS":"{0} headphones"},{"code":10700134,"enUS":"{0} premium packs"},)"
        R"({"code":10700135,"enUS":"{0} gifts"}])");
    // The box opens its list after the help, so the help is marked as done and `OpenBox` has only
    // the list popup to wait for.
    HelpAssist::SetCompleted(HelpControl::STATE::Message, true);
    // A fatal failure inside this helper returns from the helper alone, but GoogleTest then skips
    // the test body and still runs `TearDown`.
    LogInAsNewGuest();
  }
  void TearDown() override {
    // Popups go first, while the controls they were built from are still open.
    Popup::Purge();
    // The controls are used through static calls, so whatever a test leaves in them would still be
    // there for the next one unless closed here.
    MessageAssist::Close();
    MessageControl::Close();
    PointRewardControl::Close();
    InventoryControl::Close();
    UserControl::Close();
    Storage<int32_t, LocaleData>::Close();
    TimeControl::Reset();
    // Last, because the engine and the server used by the fixture are inherited from this base.
    CommandTest::TearDown();
  }
  // Creates a guest account, then logs in with the id and password it was given. Both callbacks
  // write to locals captured by reference, so each request is waited for before the next step
  // reads its result.
  void LogInAsNewGuest() {
    std::optional<Authentication> auth;
    bool created = false;
    Account::createAuthentication([&](const Client::Handle&, const std::optional<Authentication>& a) {
      created = true;
      auth = a;
    });
    ASSERT_TRUE(RunUntil([&] { return created; }));
    ASSERT_TRUE(auth);
    // Set before the login, which is sent for this new user.
    Client::SetUserObjectID(auth->userObjectID);
    Client::SetAccessToken("");
    bool loggedIn = false;
    std::optional<Player> player;
    Account::login([&](const Client::Handle&, const std::optional<Player>& p, DateTime, std::optional<int64_t>) {
      loggedIn = true;
      player = p;
    },
                   AuthProvider::GUEST, auth->userID, auth->localPassword, "1.0", Channel::ANDROID, false, false, false);
    ASSERT_TRUE(RunUntil([&] { return loggedIn; }));
    ASSERT_TRUE(player);
    // Kept because mail and card rows are tied to their player by this id.
    me_ = auth->userObjectID;
    UserControl::Open(*player);
    InventoryControl::Open();
  }

  // A mail row of the player; answers its id. `expiresInMs` 0: no expiry.
  int64_t AddMail(std::optional<int32_t> item, std::optional<int32_t> quantity, const std::string& subject,
                  const std::string& description = "", std::optional<std::string> sender = std::nullopt,
                  int64_t expiresInMs = 0, int32_t type = 1) {
    sqlite3* db = server_.State().db();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO mail (object_id, provide_item, quantity, sender, type, subject, description,"
                       " is_limited, expired_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, me_);
    // A parameter that is never bound stays NULL in SQLite, so a mail without item and quantity is
    // one with no attachment. A missing sender works the same way.
    if (item) sqlite3_bind_int(s, 2, *item);
    if (quantity) sqlite3_bind_int(s, 3, *quantity);
    if (sender) sqlite3_bind_text(s, 4, sender->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 5, type);
    sqlite3_bind_text(s, 6, subject.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 7, description.c_str(), -1, SQLITE_TRANSIENT);
    // The flag and the time are derived from one argument and cannot disagree: 60'000 stores 1 and
    // now plus 60 seconds, while 0 stores 0 and 0.
    sqlite3_bind_int(s, 8, expiresInMs > 0 ? 1 : 0);
    sqlite3_bind_int64(s, 9, expiresInMs > 0 ? server_.State().Now() + expiresInMs : 0);
    // An EXPECT, since the ASSERT macros can only be used in functions returning void.
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    // Valid as long as no other insert runs on this connection in between. The value is what
    // `MailState` looks up as `mail_id`.
    return sqlite3_last_insert_rowid(db);
  }
  // The state of a mail row: 0 open, 1 taken, 2 deleted.
  int MailState(int64_t id) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_.State().db(), "SELECT state FROM mail WHERE mail_id = ?", -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, id);
    // -1 stands for a missing row and so differs from all three real states.
    const int state = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return state;
  }
  // Compares whole names, so "takeAttachment" does not count "takeAttachmentAll". The count covers
  // everything in `posted_`, which is why tests take a reading before a step and compare the
  // difference.
  int Posts(const std::string& method) const {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
  // Searches from the back of the opened popups, so the latest one of the type wins. Entries that
  // are listed but not open are skipped, and null means there is none, which the waits use as
  // their condition.
  template <class P>
  static P* Top() {
    auto opened = Popup::Opened();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if (auto* p = dynamic_cast<P*>(*it); p && p->IsOpened()) return p;
    return nullptr;
  }
  // The same search by object name, for popups that the tests do not tell apart by class, such as
  // the full-inventory one.
  static Popup* TopName(const std::string& name) {
    auto opened = Popup::Opened();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if ((*it)->IsOpened() && (*it)->gameObject()->name() == name) return *it;
    return nullptr;
  }
  // Opens the mail box and waits for its list; counts the caller's calls.
  MessageListPopup* OpenBox() {
    MessageAssist::Open([this](Popup*, Popup::Result& r) {
      ++calls_;
      lastOk_ = r.isOk;
    });
    // The result of the wait is not checked here: if the list never comes, the function returns
    // null and the test's own ASSERT_NE stops it.
    RunUntil([] { return Top<MessageListPopup>() != nullptr; });
    engine_->RunFrames(2);
    return Top<MessageListPopup>();
  }
  // Closes the reward popups one after the other with OK.
  void CloseRewards() {
    // The bound keeps a reward sequence that never ends from hanging the test: 20 rounds of 3
    // frames are at most 60 frames.
    for (int i = 0; i < 20; ++i) {
      engine_->RunFrames(3);
      RewardPopup* reward = Top<RewardPopup>();
      if (!reward) {
        // No popup on screen does not yet mean the end, because the next reward may still be on
        // its way. Only when `ProvideControl` has stopped too is the sequence over.
        if (!ProvideControl::IsRunning()) return;
        continue;
      }
      reward->OnOk();
    }
  }
  void Settle() {
    // Ends as soon as no loading indicator is up, so it also suits steps that send no request. The
    // extra frames let the work after an answer run.
    RunUntil([] { return !LoadingIndicator::IsActive(); });
    engine_->RunFrames(3);
  }
  // Keeps the order of the rows, so comparing the result with a list checks the sorting as well.
  std::vector<int64_t> RowIds(const MessageListPopup* list) const {
    std::vector<int64_t> ids;
    for (const MessageItem::Params& row : list->Rows()) ids.push_back(row.objectId);
    return ids;
  }

  int64_t me_ = 0;
  int calls_ = 0;
  // Starts as false, so a false value says something only together with `calls_` being 1.
  bool lastOk_ = false;
};

TEST_F(MessageAssistServerTest, TheListShowsTheServersMailsAndTheCallerHearsOnceWhenItCloses) {
  // The subject "Locale@9" is not shown as such: the row gets the gift text with the sender's name
  // filled in.
  const int64_t gift = AddMail(5, 1500, "Locale@9", "<b>enjoy</b>", "<i>Rin</i>");
  const int64_t staff = AddMail(4, 3000, "Diamonds");
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);
  // The mail added last stands first.
  EXPECT_EQ(RowIds(list), (std::vector<int64_t>{staff, gift}));
  const MessageItem::Params& giftRow = list->Rows()[1];
  // The nickname is plain text in both lines.
  EXPECT_EQ(giftRow.subject, "Gift from " + engine::EscapeRichText("<i>Rin</i>"));
  EXPECT_EQ(giftRow.sender, "From " + engine::EscapeRichText("<i>Rin</i>") + " sent");
  // Without a sender the line falls back to the staff text, "Staff" plus " sent".
  EXPECT_EQ(list->Rows()[0].sender, "Staff sent");
  EXPECT_TRUE(list->objReceiptBtn->activeSelf());
  EXPECT_EQ(MessageControl::MessageCount(), 2);  // both now count as seen

  list->OnOk();
  engine_->RunFrames(3);
  EXPECT_EQ(calls_, 1);
  EXPECT_TRUE(lastOk_);
}

TEST_F(MessageAssistServerTest, AFailedOpeningFetchAndASecondOpeningEachCompleteTheCallerOnceNotOk) {
  // A copy of the handler, not the pointer, because the next line replaces the table's entry and
  // the real one is put back later.
  const devserver::CommandTable::Handler real = *server_.Commands().Find("PostBox", "getMessageList");
  Serve("PostBox", "getMessageList", -1000);
  MessageAssist::Open([this](Popup*, Popup::Result& r) {
    ++calls_;
    lastOk_ = r.isOk;
  });
  ASSERT_TRUE(RunUntil([this] { return calls_ > 0; }));
  // More frames after the first call, so a second one would show up in the count.
  engine_->RunFrames(5);
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(lastOk_);
  EXPECT_EQ(Top<MessageListPopup>(), nullptr);

  server_.Commands().Add("PostBox", "getMessageList", real);
  calls_ = 0;
  int second = 0;
  MessageAssist::Open([this](Popup*, Popup::Result& r) {
    ++calls_;
    lastOk_ = r.isOk;
  });
  // No frame runs between the two openings, so the first is still waiting for its list when the
  // second one replaces it.
  MessageAssist::Open([&](Popup*, Popup::Result&) { ++second; });
  EXPECT_EQ(calls_, 1);  // at once, before the new opening
  EXPECT_FALSE(lastOk_);
  ASSERT_TRUE(RunUntil([] { return Top<MessageListPopup>() != nullptr; }));
  Top<MessageListPopup>()->OnOk();
  engine_->RunFrames(3);
  // Still 1 after the second box has opened and closed: the replaced opening does not reach its
  // caller again.
  EXPECT_EQ(calls_, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(MessageAssistServerTest, ACardTakeThatWouldOverfillTheInventoryIsRefusedWithoutARequest) {
  const int64_t pack = AddMail(0, 5, "Pack");
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);
  // The limits below are built on the cards already held, so the test does not depend on how many
  // a new guest starts with.
  const int32_t held = InventoryControl::CardMapCount();
  struct Case {
    int32_t room;
    bool sent;
  };
  // The pack holds 5 cards: with room for 4 it is refused, with room for exactly 5 it is sent. The
  // refused case comes first because it leaves the mail in place for the other.
  for (const Case& c : {Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.room);
    // Changes only the client's limit, since the check under test happens before anything is sent.
    UserControl::SetCardInvenMaxCount(held + c.room);
    const int before = Posts("takeAttachment");
    MessageAssist::OnMessageItemReceipt(pack, list);
    engine_->RunFrames(3);
    if (!c.sent) {
      EXPECT_NE(TopName("Custom/Popup_Inventory_Full"), nullptr);
      TopName("Custom/Popup_Inventory_Full")->OnOk();
      engine_->RunFrames(3);
    }
    Settle();
    EXPECT_EQ(Posts("takeAttachment") - before, c.sent ? 1 : 0);
  }
}

TEST_F(MessageAssistServerTest, ATakeShowsTheRewardsThenRunsBothFollowUpsOnceAndRefreshesOnce) {
  const int64_t diamonds = AddMail(4, 3000, "Diamonds");
  const int64_t other = AddMail(4, 10, "More");
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);
  // A point-reward theme is pending: the mail becomes its source.
  PointRewardControl::SetPointRewardInfo({1}, {{"a"}}, {0});
  // A pending selectable-card code. It reads -1 further down once the follow-up has used it, which
  // shows that the follow-up ran.
  Client::SetSelectCardCode(3);
  const int lists = Posts("getMessageList");
  MessageAssist::OnMessageItemReceipt(diamonds, list);
  RunUntil([] { return Top<RewardPopup>() != nullptr; });
  ASSERT_NE(Top<RewardPopup>(), nullptr);
  CloseRewards();
  Settle();
  EXPECT_EQ(MailState(diamonds), 1);
  // One fetch for the whole take, not one for each follow-up.
  EXPECT_EQ(Posts("getMessageList") - lists, 1);
  EXPECT_EQ(Client::selectCardCode(), -1);
  EXPECT_EQ(PointRewardControl::CurrentMessage().messageId, diamonds);
  EXPECT_EQ(RowIds(list), std::vector<int64_t>{other});
}

// The point-reward choice hides the mail box while it is up; the mail box
// shows again when it closes and is refreshed, for a take from the list and
// for one from the opened mail (whose popup then closes with OK).
TEST_F(MessageAssistServerTest, APointRewardChoiceAfterATakeGivesTheMailBoxBackWhenItCloses) {
  RegisterPointRewardTemplates();
  // A hidden box is still an open popup, so `Top` finds it either way; the transform of its
  // contents tells whether it can be seen.
  auto hidden = [](Popup* pop) { return QuarnExtension::IsHideTransform(pop->contentsBase->transform()); };
  auto closeChoice = [this] {
    ASSERT_TRUE(RunUntil([] { return Top<PointRewardCardSelectPopup>() != nullptr; }));
    engine_->RunFrames(3);
    // Closed without picking a card, as the box has to come back in that case too.
    Top<PointRewardCardSelectPopup>()->Close();
    ASSERT_TRUE(RunUntil([] { return Top<PointRewardCardSelectPopup>() == nullptr; }));
  };
  // As the push of a limited card choice leaves it.
  auto offerChoice = [] {
    PointRewardControl::SetPointRewardInfo({}, {{"51"}}, {2});
    PointRewardControl::SetPointRewardState(true, 0, 0, PaymentCategory::LIMITED_CARD_SELECT);
  };
  const int64_t fromList = AddMail(4, 30, "Diamonds");
  const int64_t fromMail = AddMail(4, 40, "More diamonds");
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);

  offerChoice();
  MessageAssist::OnMessageItemReceipt(fromList, list);
  ASSERT_TRUE(RunUntil([] { return Top<RewardPopup>() != nullptr; }));
  CloseRewards();
  ASSERT_TRUE(RunUntil([] { return Top<PointRewardCardSelectPopup>() != nullptr; }));
  EXPECT_TRUE(hidden(list));
  // Read while the choice is still up, so the one fetch counted below is the refresh that follows
  // its closing.
  const int lists = Posts("getMessageList");
  closeChoice();
  // The refresh that follows lists the mails left.
  ASSERT_TRUE(RunUntil([&] { return RowIds(list) == std::vector<int64_t>{fromMail} && !LoadingIndicator::IsActive(); }));
  EXPECT_FALSE(hidden(list));
  EXPECT_EQ(Posts("getMessageList") - lists, 1);

  // The choice is offered anew for the second take, which starts from the opened mail.
  offerChoice();
  MessageAssist::OnMessageItemDetail(fromMail, list);
  ASSERT_TRUE(RunUntil([] { return Top<MessageContentsPopup>() != nullptr; }));
  MessageContentsPopup* contents = Top<MessageContentsPopup>();
  engine_->RunFrames(2);
  contents->OnClickedReceipt();
  ASSERT_TRUE(RunUntil([] { return Top<RewardPopup>() != nullptr; }));
  CloseRewards();
  ASSERT_TRUE(RunUntil([] { return Top<PointRewardCardSelectPopup>() != nullptr; }));
  closeChoice();
  // The opened mail closes with OK and the list is fetched again.
  ASSERT_TRUE(RunUntil([&] {
    return Top<MessageContentsPopup>() == nullptr && RowIds(list).empty() && !LoadingIndicator::IsActive();
  }));
  EXPECT_FALSE(hidden(list));
}

TEST_F(MessageAssistServerTest, TakeAllRefreshesOnlyWithoutAttachmentsAndOpensTheRoomPopupsOnItsRefusals) {
  AddMail(std::nullopt, std::nullopt, "Hello");
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->objReceiptBtn->activeSelf());
  EXPECT_TRUE(list->textNotice->gameObject()->activeSelf());
  const int lists = Posts("getMessageList");
  // Called directly although the button is hidden. With nothing to take, the flow sends no take
  // and only fetches the list.
  MessageAssist::OnMessageItemAllReceipt(list);
  Settle();
  EXPECT_EQ(Posts("takeAttachmentAll"), 0);
  EXPECT_EQ(Posts("getMessageList") - lists, 1);

  // Serves as the witness in both refusals: it could be taken by itself, so its state staying 0
  // shows that a refused take-all is not done in part.
  const int64_t diamonds = AddMail(4, 100, "Diamonds");
  // The server refuses the take from the player's rows: a card pack with no
  // room left for its cards, then two selectable artist tickets of grade S
  // beside 998 held ones.
  sqlite3* db = server_.State().db();
  auto exec = [&](const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK); };
  const std::string me = std::to_string(me_);
  const int64_t pack = AddMail(0, 3, "Cards");
  // The limit is set to the number of cards held, which leaves room for 0 while the pack brings 3.
  // Only the server's row changes, so the client still sends the request and the refusal comes as
  // an answer.
  exec("UPDATE player SET max_card_inven = (SELECT COUNT(*) FROM card WHERE owner = " + me + ") WHERE object_id = " + me);
  struct Case {
    int32_t code;
    const char* popup;
  };
  for (const Case& c : {Case{-7010, "Custom/Popup_Inventory_Full"}, Case{-5106, "SelectCard"}}) {
    SCOPED_TRACE(c.code);
    if (c.code == -5106) {
      // Marks the pack as deleted, otherwise its refusal would come up again in the ticket case.
      exec("UPDATE mail SET state = 2 WHERE mail_id = " + std::to_string(pack));
      // 2 tickets in the mail and the 998 granted below make 1,000, which the server refuses.
      const int64_t tickets = AddMail(32, 2, "Tickets");
      exec("UPDATE mail SET provide_item_sub = 'S' WHERE mail_id = " + std::to_string(tickets));
      devserver::GrantModule(server_.Cards()).Grant(me_, "test", 32, 998, 1);
    }
    // The client must know the new mails first: with only the old "Hello" in its store, take-all
    // would send nothing.
    MessageAssist::UpdateMessage(list);
    Settle();
    const int takes = Posts("takeAttachmentAll");
    MessageAssist::OnMessageItemAllReceipt(list);
    Settle();
    EXPECT_EQ(Posts("takeAttachmentAll") - takes, 1);
    Popup* shown = Popup::Focused();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, list);
    if (c.code == -7010) EXPECT_EQ(shown->gameObject()->name(), c.popup);
    else EXPECT_EQ(shown->MessageString(), ViewControl::Text(21704023));  // the selectable-card-full notice
    // Closes the refusal popup so that the next case does not find it in focus.
    shown->OnOk();
    engine_->RunFrames(3);
    EXPECT_EQ(MailState(diamonds), 0) << "a refused take-all takes nothing";
  }
}

TEST_F(MessageAssistServerTest, AnOpenedGiftFormatsItsAmountAndItsTakeAfterTheExpiryShowsTheNoticeAndCloses) {
  const int64_t gift = AddMail(5, 1500, "Locale@9", "thanks", "Rin", 60'000);
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);
  MessageAssist::OnMessageItemDetail(gift, list);
  ASSERT_TRUE(RunUntil([] { return Top<MessageContentsPopup>() != nullptr; }));
  MessageContentsPopup* contents = Top<MessageContentsPopup>();
  engine_->RunFrames(2);
  EXPECT_EQ(contents->GetParam()->message, "Rin gives 1,500 RP: thanks");
  EXPECT_EQ(contents->ShownGiftSprite(), 0);

  // Moves only the client's clock, to 61 seconds on for a mail that lasts 60. The server would
  // still see the mail as valid, so the notice comes from the client's own check, and no take is
  // posted.
  TimeControl::SetServerTime(server_.State().Now() + 61'000);
  TimeControl::Update();
  contents->OnClickedReceipt();
  engine_->RunFrames(3);
  Popup* notice = TopName("System/Popup_Notice_1Btn");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetParam()->title, LocaleControl::GetString(70302001));
  notice->OnOk();
  engine_->RunFrames(3);
  // Confirming the notice closes the opened mail too.
  EXPECT_FALSE(contents->IsOpened());
  EXPECT_EQ(Posts("takeAttachment"), 0);
  EXPECT_EQ(MailState(gift), 0);
}

// Every gift mail names its gift in its sentence, a free currency as the
// paid one, with the picture of its kind.
TEST_F(MessageAssistServerTest, AnOpenedGiftNamesEveryKindOfGiftWithItsPicture) {
  struct Row {
    int32_t kind;
    const char* message;
    int32_t sprite;
  };
  // Kinds 5 and 10 share a text and a picture, as do 6 and 11. Kind 4 has no gift text of its own
  // and falls back to `kGiftOtherText`, "{0} gifts".
  const Row rows[] = {{5, "Rin gives 1,500 RP: hi", 0},       {10, "Rin gives 1,500 RP: hi", 0},
                      {6, "Rin gives 1,500 headphones: hi", 1}, {11, "Rin gives 1,500 headphones: hi", 1},
                      {4, "Rin gives 1,500 gifts: hi", 0}};
  std::vector<int64_t> mails;
  // Added in the order of `rows`, so one index serves both in the loop below.
  for (const Row& row : rows) mails.push_back(AddMail(row.kind, 1500, "Locale@9", "hi", "Rin"));
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);
  for (size_t i = 0; i < mails.size(); ++i) {
    SCOPED_TRACE(rows[i].kind);
    MessageAssist::OnMessageItemDetail(mails[i], list);
    ASSERT_TRUE(RunUntil([] { return Top<MessageContentsPopup>() != nullptr; }));
    MessageContentsPopup* contents = Top<MessageContentsPopup>();
    engine_->RunFrames(2);
    EXPECT_EQ(contents->GetParam()->message, rows[i].message);
    EXPECT_EQ(contents->ShownGiftSprite(), rows[i].sprite);
    // Each mail is closed before the next is opened; otherwise `Top` could return the previous one
    // and the wait would end too early.
    contents->OnOk();
    ASSERT_TRUE(RunUntil([] { return Top<MessageContentsPopup>() == nullptr && !LoadingIndicator::IsActive(); }));
  }
}

TEST_F(MessageAssistServerTest, DeletingRemovesTheMailAndAPictureLinkCompletesTheCallerOnceBeforeClosingAll) {
  const int64_t plain = AddMail(std::nullopt, std::nullopt, "Hello");
  // The description is JSON here, and its `href` is what a touch on the picture follows.
  const int64_t picture = AddMail(
      std::nullopt, std::nullopt, "News", R"({"image":"mail.png","href":"gn://unknownhost","text":"see"})");
  MessageListPopup* list = OpenBox();
  ASSERT_NE(list, nullptr);
  MessageAssist::OnMessageItemDelete(plain, list);
  Settle();
  // Deleting keeps the row and sets its state to 2; a removed row would read as -1.
  EXPECT_EQ(MailState(plain), 2);
  EXPECT_EQ(RowIds(list), std::vector<int64_t>{picture});

  MessageAssist::OnMessageItemDetail(picture, list);
  ASSERT_TRUE(RunUntil([] { return Top<MessageContentsPopup>() != nullptr; }));
  MessageContentsPopup* contents = Top<MessageContentsPopup>();
  contents->OnClickedImage();
  engine_->RunFrames(3);
  // Leaving through the link counts as not OK, and closing the list along with everything else
  // must not call the caller a second time.
  EXPECT_EQ(calls_, 1);
  EXPECT_FALSE(lastOk_);
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_EQ(calls_, 1);
}

// The mail box's ad buttons: with the test providers and both kinds switched
// on only the video button shows; without the video the offerwall's; the
// desktop has no offerwall, so there it never shows.
TEST_F(MessageAssistServerTest, TheAdButtonsShowTheVideoBeforeTheOfferwallAndNoOfferwallOnTheDesktop) {
  const auto on = [](ADType type) {
    ADInfo info;
    info.code = static_cast<int16_t>(type);
    info.isEnable = true;
    info.coolTimeHour = 2;
    return info;
  };
  struct Case {
    const char* name;
    std::vector<ADInfo> settings;
    bool testProviders;
    // The last three values are the test providers, the video button and the offerwall button. In
    // the first row both kinds are switched on, yet only the video shows.
    bool video, offerwall;
  } cases[] = {
      {"both, test providers", {on(ADType::Message), on(ADType::Offerwall)}, true, true, false},
      {"offerwall only, test providers", {on(ADType::Offerwall)}, true, false, true},
      {"offerwall only, desktop", {on(ADType::Offerwall)}, false, false, false},
      {"none", {}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.testProviders) {
      // Providers and settings are in place before the box opens, and each case opens a new one,
      // so its buttons are decided from that case alone.
      engine::Offerwall::Install(std::make_unique<engine::ScriptedOfferwall>());
      engine::RewardedVideo::Install(std::make_unique<engine::ScriptedRewardedVideo>());
    } else {
      engine::Offerwall::Install(nullptr);
      engine::RewardedVideo::Install(nullptr);
    }
    ADControl::SetData(c.settings);
    MessageListPopup* list = OpenBox();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->btnAd->activeSelf(), c.video);
    EXPECT_EQ(list->btnAdOfferwall->activeSelf(), c.offerwall);
    list->OnOk();
    engine_->RunFrames(3);
  }
  // Settings and providers are set through static calls and would outlast this test, so they are
  // put back to none.
  ADControl::SetData({});
  engine::Offerwall::Install(nullptr);
  engine::RewardedVideo::Install(nullptr);
}

}  // namespace
}  // namespace gn
