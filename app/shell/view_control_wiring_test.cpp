/*
 * Checks that RegisterGame() fills the hooks of the popup facade and that calls through the facade
 * reach the controls behind them. The fixture registers the game before each test and empties the
 * static hooks afterwards, so that one test's wiring doesn't reach the next. Each test opens the
 * tables and the player it needs, calls ViewControl or a feature hook, runs frames where the flow
 * needs them, and then reads the open popups, the stored preferences, the tracking events or the
 * recording web view. Tables are opened before the control that reads them and closed after it.
 */
#include "app/shell/view_control_wiring.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell/game_registration.h"
#include "app/ui/feature_popups.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "engine/device/application.h"
#include "engine/device/folders.h"
#include "engine/device/network.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/ui/selectable.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_book_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"
#include "features/settings/help/popup_help_assist.h"
#include "features/settings/help/help_assist.h"
#include "engine/ui/text.h"
#include "features/settings/help/popup_help_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_popup.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"
#include "services/webview/webview_manager.h"

namespace gn {
namespace {

using F = ViewControl::Features;
using G = ViewControl::Game;

// Every hook of the facade: whether it is set, and how a test unsets it.
struct Hook {
  const char* name;
  // Reads the hook at the time of the call, so one entry serves both before and after
  // registration.
  std::function<bool()> isSet;
  std::function<void()> clear;
};
// The lambdas capture nothing, which compiles only because X names a variable with static storage.
// Assigning nullptr leaves a hook empty, and #X keeps its spelling for the failure message.
#define GN_HOOK(X) Hook{#X, [] { return static_cast<bool>(X); }, [] { X = nullptr; }}
// Kept by hand: a hook that is added to the facade but not here is neither checked by
// RegistrationSetsEveryHook nor emptied by TearDown().
const std::vector<Hook>& Hooks() {
  static const std::vector<Hook> hooks = {
      GN_HOOK(ViewControl::IsNovaLeaguePlay),     GN_HOOK(ViewControl::LocaleText),
      GN_HOOK(ViewControl::DeviceLocaleText),     GN_HOOK(ViewControl::BuiltInText),
      GN_HOOK(ViewControl::FindPopupText),        GN_HOOK(ViewControl::OpenSystemBrowser),
      GN_HOOK(ViewControl::OpenInAppWebView),     GN_HOOK(ViewControl::Quit),
      GN_HOOK(ViewControl::Reset),                GN_HOOK(ViewControl::SetTargetFrameRate),
      GN_HOOK(ViewControl::SetDesignScreen),      GN_HOOK(ViewControl::SetMultiTouch),
      GN_HOOK(ViewControl::ExitAssistOpen),       GN_HOOK(ViewControl::PopupHelpAssistOpen),
      GN_HOOK(F::MembershipRewards),              GN_HOOK(F::FindCardPackYear),
      GN_HOOK(F::AccountCode),                    GN_HOOK(F::LocalPaidDiamond),
      GN_HOOK(F::GetMembership),                  GN_HOOK(F::OpenMailBox),
      GN_HOOK(F::MembershipBought),               GN_HOOK(F::DeliverRewards),
      GN_HOOK(F::CardBookGroups),                 GN_HOOK(F::ClearGradeUpMark),
      GN_HOOK(F::PreloadEmblems),                 GN_HOOK(F::BuildGradeUpRow),
      GN_HOOK(F::IsDateOfBirth),                  GN_HOOK(F::OpenDateOfBirth),
      GN_HOOK(G::SelectedDifficult),              GN_HOOK(G::GetMusicStarCount),
      GN_HOOK(G::IsCleared),                      GN_HOOK(G::ProfileImagePath),
      GN_HOOK(G::EmblemImagePath),
      GN_HOOK(F::SetEmblemInstallPaths),          GN_HOOK(LoadingIndicator::IsLowQuality),
      GN_HOOK(Popup::PlaySound),                  GN_HOOK(RewardPopup::OpenInventoryScene),
      GN_HOOK(RewardPopup::IsInventoryScene),
  };
  return hooks;
}
#undef GN_HOOK

// Three header rows come first, then rows with an empty first cell, the text code and one cell per
// language in header order. With enUS chosen, 122003001 therefore reads "not connected", the
// second text cell.
const char* const kLocale =
    "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n"
    "#,int,string,string,string,string,string,string,string\n"
    "#,notes,,,,,,,\n"
    ",122003001,ko,not connected,tw,,,,\n"
    ",180302001,ko,grade up,tw,,,,\n"
    ",120102001,ko,new card,tw,,,,\n";
const char* const kLanguage = "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n";
// Header rows only: OpenFromTexts() takes a config table, but these tests need no entry in it.
const char* const kConfig = "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n";

class RecordingWebview : public IWebviewRoot {
 public:
  // Turns true with the first Show() and stays true, as Hide() leaves the list alone.
  bool IsShow() const override { return !shown.empty(); }
  bool CanGoBack() const override { return false; }
  void Back() override {}
  void Hide() override {}
  // Keeps the address and drops the callback, so nothing that waits for the page to close is ever
  // answered here.
  void Show(std::string_view uri, std::function<void()>) override { shown.emplace_back(uri); }
  std::vector<std::string> shown;
};

// A player held for the test's per-user preferences.
struct PlayerHeld {
  // Tied to scope so that the player is closed even when a failed ASSERT leaves the test early.
  // Declare it before the first use of UserControl::Prefs.
  PlayerHeld() { UserControl::Open(test::PlayerInDisplayLanguage()); }
  ~PlayerHeld() { UserControl::Close(); }
};

// An own card book of bare group entries (code, R level), each with a rise.
CardBookControl::InfoPtr OpenBook(std::vector<std::pair<int16_t, int32_t>> groups) {
  auto info = std::make_shared<CardBookControl::Info>();
  for (auto [code, level] : groups) {
    // The reference is good only until the next emplace_back(), which may move the list, so the
    // entry is filled in at once.
    CardBookControl::GroupItem& item = info->GroupList.emplace_back(code);
    item.Level = level;
    item.IsGradeup = true;
  }
  // The control gets the same shared Info that the caller receives, which lets a test watch the
  // flags change while the popup works.
  CardBookControl::Open(info);
  return info;
}

class WiringTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    // The temporary folder is in place before the base fixture starts and is given up only after
    // the base has been torn down, so what they store stays out of the default folders.
    engine::Folders::SetFolders(folder_.Path());
    // Must precede RegisterGame(), as the host list is taken over during set-up. The blank after
    // the comma is deliberate: RegistrationSetsEveryHook expects the second host without it.
    setenv("GLINTNOVA_WEB_HOSTS", "pages.glintnova.test, help.glintnova.test", 1);
    PersistentUiTest::SetUp();
    RegisterGame();
    WebviewManager::SetRoot(&web_);
    // The tests read the list of opened addresses and the quit request from this global state, so
    // each begins from a reset.
    engine::Application::Reset();
  }
  void TearDown() override {
    // The manager was given the address of a member, so it has to let go before the fixture is
    // destroyed.
    WebviewManager::SetRoot(nullptr);
    for (const Hook& hook : Hooks()) hook.clear();
    ViewControl::WebHosts.clear();
    CardBookControl::Close();
    LocaleControl::Close();
    unsetenv("GLINTNOVA_WEB_HOSTS");
    engine::Application::Reset();
    PersistentUiTest::TearDown();
    engine::Folders::UseDefaultFolders();
  }
  engine::devtest::TempFolder folder_;
  RecordingWebview web_;
};

TEST_F(WiringTest, RegistrationSetsEveryHook) {
  for (const Hook& hook : Hooks()) EXPECT_TRUE(hook.isSet()) << hook.name;
  // Checks order as well as content: the hosts stay in the order of the variable.
  EXPECT_EQ(ViewControl::WebHosts, (std::vector<std::string>{"pages.glintnova.test", "help.glintnova.test"}));
}

TEST_F(WiringTest, TextsComeFromTheLocaleControl) {
  ASSERT_TRUE(LocaleControl::OpenFromTexts(kLocale, kLanguage, kConfig));
  LocaleControl::SetLanguageCode(Language::enUS);
  EXPECT_EQ(ViewControl::LocaleText(122003001), "not connected");
  // The built-in lookup gives the same text as the table for a code that the open table holds.
  EXPECT_EQ(ViewControl::BuiltInText(122003001), "not connected");
  Popup* pop = ViewControl::OpenNetworkNotConnectedPopup();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetParam()->message, "not connected");
  EXPECT_FALSE(ViewControl::FindPopupText(19));  // the popup texts are not open

  auto record = std::make_shared<LocalePopupData>();
  record->code32 = 19;
  record->icon = 1;
  // Title and messages are locale codes, not texts. OpenLocalePopup(19) below has to look up
  // 180302001 to show "grade up".
  record->title = 180302001;
  record->messages = {122003001};
  record->buttons = {4, 5};
  // The lambda gives the key a record is stored under, here 19, the number later passed to
  // FindPopupText().
  Storage<int32_t, LocalePopupData>::Open({record}, [](const LocalePopupData& v) { return v.code32; });
  EXPECT_FALSE(ViewControl::FindPopupText(19));  // the control has not been opened
  LocalePopupControl::Open();
  const auto found = ViewControl::FindPopupText(19);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->icon, 1);
  EXPECT_EQ(found->messages, std::vector<int32_t>{122003001});
  EXPECT_EQ(found->buttons, (std::vector<int32_t>{4, 5}));
  pop = ViewControl::OpenLocalePopup(19);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetParam()->title, "grade up");
  // The control goes first, then the storage it reads from.
  LocalePopupControl::Close();
  Storage<int32_t, LocalePopupData>::Close();
}

TEST_F(WiringTest, WebAddressesOfTheGameHostsOpenInTheAppOthersInTheBrowser) {
  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ViewControl::OpenWebBrowser("https://pages.glintnova.test/notice?id=3");
  // The host is on the list but the scheme is plain http, and that alone sends the address to the
  // browser.
  ViewControl::OpenWebBrowser("http://pages.glintnova.test/plain");
  ViewControl::OpenWebBrowser("https://elsewhere.test/");
  // By the end of these frames the page has been shown and the loading indicator has gone again,
  // as the last check confirms.
  Frame(4);
  EXPECT_EQ(web_.shown, std::vector<std::string>{"https://pages.glintnova.test/notice?id=3"});
  EXPECT_EQ(engine::Application::OpenedURLs(),
            (std::vector<std::string>{"http://pages.glintnova.test/plain", "https://elsewhere.test/"}));
  EXPECT_FALSE(LoadingIndicator::IsOne());
}

TEST_F(WiringTest, OfflineTheInAppPageGivesTheNotConnectedPopup) {
  engine::Network::SetReachability(engine::NetworkReachability::NotReachable);
  ViewControl::OpenWebBrowser("https://pages.glintnova.test/notice");
  Frame(2);
  EXPECT_TRUE(web_.shown.empty());
  ASSERT_EQ(Popup::OpenCount(), 1);
  // The popup is recognised by its template name, as this test opens no locale table to compare a
  // message with.
  EXPECT_EQ(Popup::Opened().front()->gameObject()->name(), ViewControl::kException1Btn);
  // Reachability is global, so it is set back for the tests that follow.
  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(WiringTest, GradeUpRowsShowTheLastSeenGradeAndReportIt) {
  const vocabulary::Recorder recorded;
  PlayerHeld player;
  auto book = OpenBook({{7, 3}, {8, 1}});
  auto& groups = book->GroupList;
  // Stores the grade last seen for each group. The keys belong to the current player, so the
  // player has to be open by now.
  UserControl::Prefs::SetInt(CardBookControl::GroupItem::GradeKey(7), 4);  // R
  UserControl::Prefs::SetInt(CardBookControl::GroupItem::GradeKey(8), 2);  // A
  const int32_t before = TrackingControl::EventCount();
  int calls = 0;
  // Nothing is passed about which groups rose: the popup finds them through the open card book,
  // whose two entries are both marked.
  ViewControl::OpenCardBookGradeupPopup([&] { ++calls; }, true);
  Frame();
  ASSERT_EQ(Popup::OpenCount(), 1);
  auto* pop = dynamic_cast<GradeUpPopup*>(Popup::Opened().front());
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->rows.size(), 2u);
  // Rows keep the order of the groups, and each takes its grade from the stored preference: 4 for
  // group 7, 2 for group 8.
  EXPECT_EQ(pop->rows[0]->GetComponent<GradeUpView>()->Grade(), 4);
  EXPECT_EQ(pop->rows[1]->GetComponent<GradeUpView>()->Grade(), 2);
  // Building a row reports one event, so two rows add two. LastEvent() is then the second row's,
  // that of group 8.
  EXPECT_EQ(TrackingControl::EventCount(), before + 2);
  EXPECT_EQ(TrackingControl::LastEvent().category, "06_cardbook");
  EXPECT_EQ(TrackingControl::LastEvent().value1Name, "A");
  EXPECT_EQ(TrackingControl::LastEvent().value1, 1);
  // Showing the popup leaves the marks set. Only OnOk() clears them, for both groups, and then
  // answers the caller once.
  EXPECT_TRUE(groups[0].IsGradeup);
  pop->OnOk();
  EXPECT_FALSE(groups[0].IsGradeup);
  EXPECT_FALSE(groups[1].IsGradeup);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

TEST_F(WiringTest, GradeUpRowOfAnRGroupNamesItsLevel) {
  PlayerHeld player;
  OpenBook({{7, 3}});
  UserControl::Prefs::SetInt(CardBookControl::GroupItem::GradeKey(7), 4);
  // An empty callback is allowed here, as this test is only about the event.
  ViewControl::OpenCardBookGradeupPopup({}, true);
  Frame();
  // Grade 4 (R) has the group's level added, so level 3 gives "R3". The A group in the test above
  // is reported as plain "A".
  EXPECT_EQ(TrackingControl::LastEvent().value1Name, "R3");
  EXPECT_EQ(TrackingControl::LastEvent().name, "complete");  // no group record: no analytics label
}

TEST_F(WiringTest, MembershipFollowUpsRefreshTheStoreAndKeepThePurchaseTime) {
  auto* holder = engine::GameObject::Create("Store");
  auto* store = holder->AddComponent<StorePopup>();
  // Taken before the purchase so that the later comparison doesn't depend on updates made by
  // earlier tests.
  const int32_t updates = RecommendStoreControl::UpdateCount();
  Player player;
  // Fixed because it is the front part of the preference key: player 77 and product 42 give a key
  // that starts with "77_" and ends in "42".
  player.objectID = 77;
  player.language = static_cast<Language>(LocaleControl::LanguageCode());
  UserControl::Open(player);  // the purchase time is the player's own key
  F::MembershipBought(store, 42);
  EXPECT_EQ(store->refillCount, 1);
  // The store is refilled without a jump to another entry: the index still has its "none" value.
  EXPECT_EQ(store->lastJumpIndex, -1);
  EXPECT_TRUE(engine::Preferences::HasKey("77_aapjqltfqtkxmx42"));
  EXPECT_EQ(RecommendStoreControl::UpdateCount(), updates);  // the recommended table is closed
  F::MembershipBought(nullptr, 43);  // the store popup has gone: the rest still happens
  // A different product number, 43, so that the key left by the first call can't satisfy this
  // check.
  EXPECT_TRUE(engine::Preferences::HasKey("77_aapjqltfqtkxmx43"));
  UserControl::Close();
}

TEST_F(WiringTest, TheQuitQuestionQuitsOnOkOnly) {
  ViewControl::OpenExitPopup();
  ViewControl::OpenExitPopup();  // one question at a time
  Frame();
  ASSERT_EQ(Popup::OpenCount(), 1);
  Popup* pop = Popup::Opened().front();
  EXPECT_EQ(pop->gameObject()->name(), ViewControl::kNotice2Btn);
  // Goes through the button's own click event, so the link from button to popup is tested too.
  pop->btnCancel.button->onClick().Invoke();
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  // Cancelling has to free the single place for the question, or this second round would find no
  // popup.
  ViewControl::OpenExitPopup();
  Frame();
  ASSERT_EQ(Popup::OpenCount(), 1);
  Popup::Opened().front()->OnOk();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(WiringTest, PurchaseDoneDeliversThroughTheRewardChainAndAnswersOnceWhenDone) {
  PlayerHeld player;
  RecentProvide grant;
  grant.tag = "buyItem";
  grant.item = PaymentCategory::FREE_DIAMOND;
  grant.quantity = 300;
  // The popup takes the grants by pointer, so the vector is a local that lives until the test
  // ends.
  const std::vector<std::any> grants = {grant};
  const int32_t before = UserControl::FreeDiamond();
  // A list rather than a flag, so that a second answer would show up as a second entry.
  std::vector<bool> answers;
  ASSERT_TRUE(LocaleControl::OpenFromTexts(kLocale, kLanguage, kConfig));
  LocaleControl::SetLanguageCode(Language::enUS);
  ViewControl::PlayPurchaseDonePopup(&grants, [&](bool v) { answers.push_back(v); }, false);
  Frame();
  ASSERT_EQ(Popup::OpenCount(), 1);
  auto* pop = dynamic_cast<RewardPopup*>(Popup::Opened().front());
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->AmountText(), "+300");
  EXPECT_EQ(UserControl::FreeDiamond(), before);  // applied only when the popup closes
  EXPECT_TRUE(answers.empty());
  pop->OnOk();
  // The balance and the answer are checked a frame after the close, which gives the reward chain
  // time to finish.
  Frame();
  EXPECT_EQ(UserControl::FreeDiamond(), before + 300);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // A closed popup may still be in the list at this point, so the check is on its state and not on
  // the count.
  for (Popup* p : Popup::Opened()) EXPECT_FALSE(p->IsOpened()) << p->gameObject()->name();
}

TEST_F(WiringTest, AHelpCodeShowsItsTitleAndPagesAndAnswersWhenClosed) {
  RegisterHelpTemplates();
  auto help = std::make_shared<PopupHelpData>();
  help->code = 3;
  help->titleLocale = 180302001;
  // Two entries make two pages, even though the second has code 0. The label therefore reads "1 /
  // 2" at first.
  help->description = {122003001, 0};
  Storage<int16_t, PopupHelpData>::Open({help}, [](const PopupHelpData& v) { return v.code; });
  PopupHelpControl::Open();
  ASSERT_TRUE(LocaleControl::OpenFromTexts(kLocale, kLanguage, kConfig));
  LocaleControl::SetLanguageCode(Language::enUS);
  int calls = 0;
  ViewControl::OpenHelpPopup(3, [&] { ++calls; });
  Frame(3);
  ASSERT_EQ(Popup::OpenCount(), 1);
  auto* pop = dynamic_cast<HelpPopup*>(Popup::Opened().front());
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->popupTitle->text(), "grade up");
  // The record names no image, so the text is expected in the label of the page layout without
  // one.
  EXPECT_EQ(pop->noImage_description->text(), "not connected");
  EXPECT_EQ(pop->pageLabel->text(), "1 / 2");
  pop->OnNextPage();
  EXPECT_EQ(pop->pageLabel->text(), "2 / 2");
  EXPECT_EQ(calls, 0);
  // On the last page the same button closes the popup, and only this gives the answer.
  pop->OnNextPage();
  EXPECT_EQ(calls, 1);
  PopupHelpControl::Close();
  Storage<int16_t, PopupHelpData>::Close();
}

TEST_F(WiringTest, AnUnknownHelpCodeIsReportedAndAnsweredAtOnce) {
  // Has to exist before the call, as it can only catch lines logged during its lifetime.
  engine::devtest::LogRecorder log;
  int calls = 0;
  ViewControl::OpenHelpPopup(77, [&] { ++calls; });
  // The callback comes without a frame and without a popup, so a flow that waits for the help to
  // close goes on even for a code with no record.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Popup::OpenCount(), 0);
  ASSERT_FALSE(log.texts.empty());
  EXPECT_NE(log.texts.back().find("NOT Found PopupHelpData CODE : 77"), std::string::npos);
}

}  // namespace
}  // namespace gn
