// The gift flow against the stand-in server on loopback: the diamond check
// before anything opens, OK only for a nickname that can be a receiver, the
// word filter, the lookup (never of the own nickname; again after the
// nickname changed), the confirmation and the result with the gift in the
// receiver's mail, the failure answers, and one completion on every path.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "data/word_filter_control.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/render/text_generator.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/store/popup_store/store_send_assist.h"
#include "features/store/screen/store_templates.h"
#include "features/store/store_server_test_support.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using TYPE = StoreSendPopup::TYPE;

// Aoi, the player, starts with 1,000 diamonds; Rin and Mio exist on the server as possible
// receivers. Open() adds one entry to results_ per completion, so comparing the whole vector shows
// a completion that is missing, early or doubled.
class StoreSendTest : public storetest::StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    RegisterPopupTemplates();
    RegisterStoreTemplates();
    CreatePersistentUI();
    std::string locale =
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    const std::pair<int, const char*> texts[] = {
        {61701001, "gift"},          {61702001, "Send a gift"},   {61704001, "Next"},
        {61704002, "Cancel"},        {61904001, "Send"},          {61904002, "Back"},
        {62004001, "OK"},            {61703001, "To"},            {61703003, "Message"},
        {61903001, "Gifts cannot be taken back"}, {61703002, "Nickname"}, {61703004, "A few words"},
        {61801001, "notice"},        {61802001, "Gift"},          {61803001, "No such player"},
        {61803002, "Not to yourself"}, {61804001, "OK"},          {62003001, "{0} sent {1} {2}"},
        {10700119, "{0} rhythm points"}, {10700125, "{0} headphones"}, {10700134, "{0} card packs"},
        {64103001, "Diamonds: {0} paid, {1} free"}};
    // The leading comma leaves the # column empty and the double comma skips koKR, so the text
    // lands in enUS, the language selected below. Code 61704001 gives ",61704001,,Next,,,,,": nine
    // cells, like the header.
    for (const auto& [code, text] : texts) locale += "," + std::to_string(code) + ",," + text + ",,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    // The listed words, longest last: the order of the list does not matter.
    ASSERT_TRUE(storetest::OpenTable<WordFilterData>("WordFilterData",
                                                     R"([{"code":1,"keyword":"bad"},{"code":2,"keyword":"ugly"}])"));
    WordFilterControl::Open();
    UserControl::SetNickname("Aoi");
    server_->State().MakeAccount(player_.objectId, "Aoi", 1);
    server_->State().MakeAccount(other_.objectId, "Rin", 1);
    third_ = server_->State().CreatePlayer();
    server_->State().MakeAccount(third_.objectId, "Mio", 1);
    // 100 and 900 make the 1,000 diamonds on which the shortage test's limit and the 990 left
    // after a gift are based.
    Balances(100, 900, 0, 0, 0);
  }
  // The tables, the locale hook and the preferences are static and would reach the next test, so
  // they are closed or cleared here. The flow and its popups go first, the base fixture last
  // because it was set up first.
  void TearDown() override {
    StoreSendAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LoadingIndicator::Complete();
    WordFilterControl::Close();
    Storage<int16_t, WordFilterData>::Close();
    ViewControl::LocaleText = nullptr;
    engine::Preferences::DeleteAll();
    StoreServerTest::TearDown();
  }

  // The short sleep after each frame leaves time for work outside this thread, such as the
  // server's answer on loopback.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  template <class F>
  bool Until(F check) {
    // Checks before running a frame, so a condition that already holds costs nothing. The limit of
    // 3,000 frames, at least 0.6 seconds of sleep, turns an answer that never comes into a failed
    // expectation instead of a hang.
    for (int i = 0; i < 3000; ++i) {
      if (check()) return true;
      Frames(1);
    }
    return check();
  }
  // Takes the last opened popup in the list as the front one; null when none is open.
  Popup* Front() {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) front = p;
    return front;
  }
  // Runs until the front popup is settled (no request in flight).
  Popup* Settle() {
    // Needs a popup in front, so where a step is expected to leave none, the tests call Frames()
    // instead; Settle() would run through its whole limit.
    Until([&] { return !LoadingIndicator::IsActive() && Front(); });
    Frames(2);
    return Front();
  }
  // Opens the gift of the 1,000 rhythm point pack (10 diamonds).
  StoreSendPopup* Open(int32_t price = 10, int16_t code = 1) {
    // Price and code are the two values the tests vary: the price to go past the balance, the code
    // to ask for a pack the server does not sell.
    StoreSendAssist::Open(TYPE::RhythmPoint, nullptr, nullptr, code, price, 0, 1000, "0", "rhythmPoint_1",
                          [this](bool shortage) {
                            // The flow is closed from inside its own completion. That must not
                            // complete it again, which the single entries expected in results_
                            // check.
                            results_.push_back(shortage);
                            StoreSendAssist::Close();
                          });
    Settle();
    // Returns the flow's own popup and not the front one, so a shortage notice gives null here and
    // is read through Front().
    return Send();
  }
  StoreSendPopup* Send() {
    StoreSendAssist* a = StoreSendAssist::Instance();
    return a ? a->popup() : nullptr;
  }
  // Deactivating the field ends the edit, as leaving it would. The tests read the OK button and
  // the masked text right after this call.
  void Type(StoreSendPopup* pop, int field, const std::string& text) {
    pop->GetInputField(field)->SetText(text);
    pop->GetInputField(field)->DeactivateInputField();
  }
  // OK in the current step, then whatever the server answers.
  Popup* Ok(Popup* pop) {
    // The same button sends the input, confirms the gift and closes the result, depending on the
    // popup's state. The return value is the gift popup when the step went through and a notice
    // when it was refused, hence the comparisons with pop.
    pop->OnClick(pop->btnOk.gameObject.get());
    return Settle();
  }
  int64_t MailsOf(int64_t objectId) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_->State().db(), "SELECT COUNT(*) FROM mail WHERE object_id = ?", -1, &s, nullptr);
    // SQLite counts bound parameters from 1 but result columns from 0.
    sqlite3_bind_int64(s, 1, objectId);
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return n;
  }
  std::string MailText(int64_t objectId, const char* column) {
    sqlite3_stmt* s = nullptr;
    // A column name cannot be bound as a parameter, so it is joined into the statement; pass
    // literals only. The newest row comes first and is the only one read.
    const std::string sql = std::string("SELECT ") + column + " FROM mail WHERE object_id = ? ORDER BY rowid DESC";
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, objectId);
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // The text belongs to the statement, so it is copied into out before this call frees it. A
    // NULL column or no mail gives an empty string.
    sqlite3_finalize(s);
    return out;
  }

  devserver::PlayerRow third_;
  // One entry per completed flow: true after a diamond shortage, false for every other ending
  // tested here.
  std::vector<bool> results_;
};

TEST_F(StoreSendTest, TooFewDiamondsShowOnlyTheShortageNoticeAndReportIt) {
  // 1,000 diamonds: a price of 1,001 is one too many, 1,000 opens the popup.
  EXPECT_EQ(Open(1001), nullptr);
  Popup* notice = Front();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(dynamic_cast<StoreSendPopup*>(notice), nullptr);
  // The shortage is reported only after the notice is confirmed, not when it opens.
  EXPECT_TRUE(results_.empty());
  notice->OnOk();
  Frames(3);
  EXPECT_EQ(results_, std::vector<bool>{true});

  StoreSendPopup* pop = Open(1000);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->TitleString(), "Send a gift");
  EXPECT_EQ(pop->price->text(), "1,000");
  EXPECT_EQ(pop->State(), StoreSendPopup::STATE::Input);
  // Leaving by the X also completes the flow, with false. The earlier true stays in the vector, so
  // this proves exactly one more call.
  pop->OnX();
  Frames(3);
  EXPECT_EQ(results_, (std::vector<bool>{true, false}));
}

TEST_F(StoreSendTest, OkFollowsTheNicknameCheckAndTheFieldsAreLimitedAndFiltered) {
  StoreSendPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->BtnOkEnable()) << "an empty nickname";
  const std::pair<const char*, bool> cases[] = {
      {"R", false}, {"Ri n", false}, {"Rin", true}, {"Ri", true}, {"abcdefghijkl", true}, {"", false}};
  // All cases use one popup, so OK has to go off again as well as on: the last case empties a
  // field that held a valid nickname.
  for (const auto& [name, ok] : cases) {
    Type(pop, 0, name);
    EXPECT_EQ(pop->BtnOkEnable(), ok) << name;
    // A message typed afterwards does not enable OK for a bad nickname.
    Type(pop, 1, "hello");
    EXPECT_EQ(pop->BtnOkEnable(), ok) << name << " + message";
  }
  EXPECT_EQ(pop->GetInputField(0)->characterLimit(), LoginControl::NicknameMaxLength());
  EXPECT_EQ(pop->GetInputField(1)->characterLimit(), StoreSendAssist::kMessageLimit);

  // Two listed words, one of them twice: three runs of as many asterisks.
  Type(pop, 1, "bad, ugly and bad again");
  // Each listed word becomes as many asterisks as it has letters, three for "bad" and four for
  // "ugly", and the text around it stays.
  EXPECT_EQ(pop->GetInputString(1), "***, **** and *** again");
  EXPECT_EQ(StoreSendAssist::MaskWords("ugly bad ugly"), "**** *** ****");
}

TEST_F(StoreSendTest, AGiftReachesTheReceiversMailAndTheResultNamesBoth) {
  StoreSendPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  Type(pop, 0, "Rin");
  // Markup and an ampersand in one message show the two treatments apart: escaped on the popup's
  // label, unchanged in the receiver's mail.
  Type(pop, 1, "<b>hi</b> & more");
  ASSERT_EQ(Ok(pop), pop);
  ASSERT_EQ(pop->State(), StoreSendPopup::STATE::Confirm);
  ASSERT_TRUE(StoreSendAssist::Instance()->otherUser());
  EXPECT_EQ(StoreSendAssist::Instance()->otherUser()->objectID, other_.objectId);
  EXPECT_EQ(pop->nickname->text(), "Rin");
  EXPECT_TRUE(pop->confirmMessageBase->activeSelf());
  // Shown as typed: the markup is escaped, not applied.
  EXPECT_EQ(pop->confirmMessage->text(), engine::EscapeRichText("<b>hi</b> & more"));
  // Keeps the check above from passing by accident, should the escaping return its input
  // unchanged.
  EXPECT_NE(pop->confirmMessage->text(), "<b>hi</b> & more");

  ASSERT_EQ(Ok(pop), pop);
  ASSERT_EQ(pop->State(), StoreSendPopup::STATE::Result);
  EXPECT_EQ(pop->resultDetailed->text(), "Aoi sent Rin 1,000 rhythm points");
  EXPECT_FALSE(pop->BtnCancelVisible());
  const auto& event = TrackingControl::LastEvent();
  EXPECT_EQ(event.name, "05_useDiamond");
  EXPECT_EQ(UserControl::Diamond(), 990);
  // Only the sum is checked, since the price of 10 may come from either balance: 1,000 - 10 = 990.
  EXPECT_EQ(Server("freeDiamond") + Server("diamond"), 990);
  EXPECT_EQ(MailsOf(other_.objectId), 1);
  EXPECT_EQ(MailText(other_.objectId, "sender"), "Aoi");
  EXPECT_EQ(MailText(other_.objectId, "description"), "<b>hi</b> & more");
  // Showing the result does not complete the flow yet; the OK that closes it does.
  EXPECT_TRUE(results_.empty());
  pop->OnClick(pop->btnOk.gameObject.get());
  Frames(3);
  EXPECT_EQ(results_, std::vector<bool>{false});
  EXPECT_EQ(StoreSendAssist::Instance(), nullptr);
}

TEST_F(StoreSendTest, TheOwnNicknameAndUnknownPlayersGiveTheirNoticesAndTheInputComesBack) {
  StoreSendPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  const std::pair<const char*, const char*> cases[] = {{"Aoi", "Not to yourself"}, {"Nobody", "No such player"}};
  // Both refusals run on the same popup, which also shows that the input step can be used again
  // after a notice.
  for (const auto& [name, message] : cases) {
    Type(pop, 0, name);
    Popup* notice = Ok(pop);
    ASSERT_NE(notice, pop) << name;
    EXPECT_EQ(notice->MessageString(), message);
    EXPECT_FALSE(StoreSendAssist::Instance()->otherUser());
    notice->OnOk();
    Frames(3);
    EXPECT_EQ(Front(), pop);
    EXPECT_EQ(pop->State(), StoreSendPopup::STATE::Input);
  }
  EXPECT_EQ(MailsOf(player_.objectId), 0);
  EXPECT_TRUE(results_.empty());
}

TEST_F(StoreSendTest, AChangedNicknameIsLookedUpAgainAndGetsTheGift) {
  StoreSendPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  Type(pop, 0, "Rin");
  ASSERT_EQ(Ok(pop), pop);
  ASSERT_EQ(pop->State(), StoreSendPopup::STATE::Confirm);
  EXPECT_FALSE(pop->confirmMessageBase->activeSelf()) << "no message, no message group";
  // Cancel in the confirmation goes back one step and keeps the flow open; in the input step it
  // ends the flow.
  pop->OnClick(pop->btnCancel.gameObject.get());
  Frames(2);
  ASSERT_EQ(pop->State(), StoreSendPopup::STATE::Input);
  Type(pop, 0, "Mio");
  ASSERT_EQ(Ok(pop), pop);
  EXPECT_EQ(pop->nickname->text(), "Mio");
  ASSERT_EQ(Ok(pop), pop);
  EXPECT_EQ(pop->State(), StoreSendPopup::STATE::Result);
  // The two mail counts prove that the second lookup replaced Rin as the receiver and did not just
  // change the nickname on screen.
  EXPECT_EQ(MailsOf(third_.objectId), 1);
  EXPECT_EQ(MailsOf(other_.objectId), 0);
}

TEST_F(StoreSendTest, AnUnlistedAnswerShowsTheFailedNoticeAndEndsTheFlowOnce) {
  // No pack 99 is sold: the server answers with a code the flow has no row for.
  StoreSendPopup* pop = Open(10, 99);
  ASSERT_NE(pop, nullptr);
  Type(pop, 0, "Rin");
  ASSERT_EQ(Ok(pop), pop);
  // The lookup of Rin succeeds, so the unknown pack first matters here, when the gift is sent.
  Popup* notice = Ok(pop);
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice, pop);
  EXPECT_TRUE(results_.empty());
  notice->OnOk();
  Frames(3);
  EXPECT_EQ(results_, std::vector<bool>{false});
  // Confirming the notice takes the gift popup away too, unlike the nickname notices, which return
  // to the input.
  EXPECT_EQ(Front(), nullptr);
  EXPECT_EQ(MailsOf(other_.objectId), 0);
  EXPECT_EQ(UserControl::Diamond(), 1000);
}

// These callbacks do not close the flow themselves, so the order of calls comes from the second
// Open() alone: it completes the first caller with false before its own flow can end.
TEST_F(StoreSendTest, ASecondOpeningEndsTheFirstCallerFirst) {
  std::vector<std::string> calls;
  StoreSendAssist::Open(TYPE::Headphone, nullptr, nullptr, 1, 10, 0, 5, "0", "a",
                        [&](bool s) { calls.push_back(std::string("first ") + (s ? "true" : "false")); });
  Settle();
  StoreSendAssist::Open(TYPE::Headphone, nullptr, nullptr, 1, 10, 0, 5, "0", "a",
                        [&](bool s) { calls.push_back(std::string("second ") + (s ? "true" : "false")); });
  Settle();
  EXPECT_EQ(calls, std::vector<std::string>{"first false"});
  ASSERT_NE(Send(), nullptr);
  Send()->OnBack();
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first false", "second false"}));
}

TEST_F(StoreSendTest, TheConfirmationsGiftButtonRunsTheFlowAndClosesTheConfirmationAfter) {
  auto p = std::make_shared<Popup::Params>();
  p->title = "Buy?";
  int confirmed = 0;
  // One number holds both how often and how the confirmation closed: 1 is once without OK, 2 would
  // be twice, 100 would be once with OK.
  Popup* confirmation = ViewControl::OpenPopup("System/Popup_Notice_1Btn", p, [&](Popup*, Popup::Result& r) {
    confirmed += r.isOk ? 100 : 1;
  });
  ASSERT_NE(confirmation, nullptr);
  auto gift = StoreSendAssist::GiftButton(nullptr, TYPE::RhythmPoint, nullptr, nullptr, 1, 10, 0, 1000, "0", "rp");
  gift(confirmation);
  Settle();
  ASSERT_NE(Send(), nullptr);
  EXPECT_EQ(confirmed, 0) << "the confirmation waits, hidden";
  Send()->OnClick(Send()->btnCancel.gameObject.get());
  Frames(3);
  EXPECT_EQ(confirmed, 1) << "closed unconfirmed once the gift flow ended";
  EXPECT_EQ(StoreSendAssist::Instance(), nullptr);
}

// The popup drawn headless at the reference size, as a player sees it.
class StoreSendScreenshotTest : public StoreSendTest {
 protected:
  // The screen size and the headless device come before the base SetUp, which builds the
  // persistent UI, so that it is created for 1136 by 640.
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    StoreSendTest::SetUp();
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  }
  // The popups are torn down while the device still exists; only then are the pipeline and the
  // screen reset for other tests.
  void TearDown() override {
    StoreSendTest::TearDown();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  void Expect(const char* name) {
    Frames(4);
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, name));
  }
};

TEST_F(StoreSendScreenshotTest, InputConfirmationAndResult) {
  StoreSendPopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  Type(pop, 0, "Rin");
  // The tags should be seen as typed in the picture of the confirmation, not turn the text bold.
  Type(pop, 1, "<b>Happy birthday!</b>");
  Expect("store_send_input.png");
  ASSERT_EQ(Ok(pop), pop);
  Expect("store_send_confirm.png");
  ASSERT_EQ(Ok(pop), pop);
  Expect("store_send_result.png");
}

}  // namespace
}  // namespace gn
