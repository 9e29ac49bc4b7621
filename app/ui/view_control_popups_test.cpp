/*
 * Tests the popups opened through ViewControl by reading the resulting Popup's name and params and
 * pressing its buttons directly. ViewControl's static hooks for text, records, browsers and
 * quitting are replaced with lambdas, so no text table or platform is needed. The fixture sets the
 * two text hooks before a test and clears the hooks after it, and some tests swap in their own.
 * Button tests follow one order: open, run a frame, press, then compare the recorded answers. The
 * last test sends requests through SystemPopups and expects them to appear as the facade's own
 * popups.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/shell/scene_control.h"
#include "app/shell/system_popups.h"

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"

namespace gn {
namespace {

// The facade's popups with every locale code shown as "#<code>".
class ViewControlTest : public ui_test::PersistentUiTest {
 protected:
  // The record lookup reads the map when a popup is opened, not here, so a test can fill records
  // after SetUp has run.
  void SetUp() override {
    PersistentUiTest::SetUp();
    ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
    ViewControl::FindPopupText = [this](int32_t code) -> std::optional<PopupTextRecord> {
      auto it = records.find(code);
      if (it == records.end()) return std::nullopt;
      return it->second;
    };
  }
  // The hooks are static and outlive the fixture. One holds this and others capture a test's
  // locals by reference, so any hook left set would point at dead objects when the next test calls
  // it. This also runs when an ASSERT ends a test early.
  void TearDown() override {
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    ViewControl::Quit = nullptr;
    ViewControl::OpenSystemBrowser = nullptr;
    ViewControl::OpenInAppWebView = nullptr;
    ViewControl::BuiltInText = nullptr;
    ViewControl::WebHosts.clear();
    PersistentUiTest::TearDown();
  }
  // Code 0 stands for no text, so it gives an empty string where the LocaleText hook would give
  // "#0"; 41 gives "#41".
  static std::string T(int32_t code) { return code ? "#" + std::to_string(code) : ""; }
  // Accepts null, so a popup that failed to open shows up as a readable name mismatch instead of a
  // crash.
  static std::string NameOf(Popup* pop) { return pop ? pop->gameObject()->name() : "(none)"; }

  // Popup records by popup code; a code without an entry reaches ViewControl as nullopt, which is
  // how the tests play an unknown code.
  std::map<int32_t, PopupTextRecord> records;
};

// An empty cancel text selects the one-button template and any text such as "No" the two-button
// one. Closing with X has to answer false exactly once in both, even where there is no cancel
// button.
TEST_F(ViewControlTest, NoticeTemplateFollowsTheCancelText) {
  struct Row {
    const char* cancel;
    std::string_view expected;
  } rows[] = {{"", ViewControl::kNotice1Btn}, {"No", ViewControl::kNotice2Btn}};
  for (const Row& row : rows) {
    auto p = std::make_shared<Popup::Params>();
    p->btnOkText = "Yes";
    p->btnCancelText = row.cancel;
    // Lives for one pass and is captured by reference, so the popup has to be answered before the
    // pass ends.
    std::vector<bool> answers;
    Popup* pop = ViewControl::OpenNoticePopup(p, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(NameOf(pop), row.expected);
    Frame();
    pop->OnX();
    EXPECT_EQ(answers, std::vector<bool>{false}) << row.cancel;
  }
  // Null params open nothing and must leave the callback uncalled; the FAIL inside it would report
  // a call.
  EXPECT_EQ(ViewControl::OpenNoticePopup(nullptr, [](bool) { FAIL(); }), nullptr);
}

TEST_F(ViewControlTest, LocalePopupMapsButtonsAndAnswersFalseForAnUnknownCode) {
  // The order is icon, title, message lines, button codes. With two buttons the first is cancel
  // and the second OK, so {41, 42} gives cancel "#41" and OK "#42"; a single button, as in record
  // 8, is the OK.
  records[7] = {1, 2, {3}, {41, 42}};
  records[8] = {1, 2, {3}, {41}};
  Popup* two = ViewControl::OpenLocalePopup(7);
  ASSERT_EQ(NameOf(two), ViewControl::kNotice2Btn);
  EXPECT_EQ(two->GetParam()->btnCancelText, "#41");
  EXPECT_EQ(two->GetParam()->btnOkText, "#42");
  EXPECT_EQ(two->GetParam()->icon, "#1");
  EXPECT_EQ(two->GetParam()->title, "#2");
  EXPECT_EQ(two->GetParam()->message, "#3");

  bool answer = false;
  // A text passed by the caller replaces the record's own message, so "given" is shown and not
  // "#3". Icon and buttons still come from the record.
  Popup* one = ViewControl::OpenLocalePopup(8, "given", [&](bool ok) { answer = ok; });
  ASSERT_EQ(NameOf(one), ViewControl::kNotice1Btn);
  EXPECT_EQ(one->GetParam()->btnOkText, "#41");
  EXPECT_EQ(one->GetParam()->btnCancelText, "");
  EXPECT_EQ(one->GetParam()->message, "given");
  Frame();
  one->OnOk();
  EXPECT_TRUE(answer);

  // The callback adds 1 for false and 10 for true, so a total of 1 proves a single call that
  // answered false.
  int calls = 0;
  EXPECT_EQ(ViewControl::OpenLocalePopup(99, [&](bool ok) { calls += ok ? 10 : 1; }), nullptr);
  EXPECT_EQ(calls, 1);
  // The callback is optional for an unknown code as well.
  EXPECT_EQ(ViewControl::OpenLocalePopup(99), nullptr);
}

TEST_F(ViewControlTest, SimpleParamsUseTheFirstMessageAsAPattern) {
  records[5] = {1, 2, {3}, {4}};
  // Code 3, the record's first message, becomes a pattern, while other codes read as bare numbers.
  // That is why the OK button below is "4" and not "#4".
  ViewControl::LocaleText = [](int32_t code) { return code == 3 ? std::string("{0}-{1}") : std::to_string(code); };
  EXPECT_EQ(ViewControl::MakeSimplePopupParam(5, "a", "b")->message, "a-b");
  // A placeholder without an argument stays as written: "{0}-{1}" with just "a" gives "a-{1}".
  EXPECT_EQ(ViewControl::MakeSimplePopupParam(5, "a")->message, "a-{1}");
  EXPECT_EQ(ViewControl::MakeSimplePopupParam(5)->message, "{0}-{1}");
  EXPECT_EQ(ViewControl::MakeSimplePopupParam(5)->btnOkText, "4");
  // No record 6 exists, so there are no params to build and the result is null.
  EXPECT_EQ(ViewControl::MakeSimplePopupParam(6), nullptr);
}

// Each system popup opens its template with its codes; the detail rows carry
// the two message lines, and the marked rows end the indicator's first channel.
TEST_F(ViewControlTest, EachSystemPopupOpensItsTemplateAndCodes) {
  using Open = std::function<Popup*()>;
  // Keyed by the operation name in the table's rows. A new row needs an entry here: the size check
  // notices a difference in number, and at() throws for a row whose name has no opener.
  const std::map<std::string_view, Open> openers = {
      {"OpenNetworkNotConnectedPopup", [] { return ViewControl::OpenNetworkNotConnectedPopup(); }},
      {"OpenNetworkNotConnected_OneBtn_Popup", [] { return ViewControl::OpenNetworkNotConnected_OneBtn_Popup(); }},
      {"OpenNetworkNotConnectedIrreduciblePopup",
       [] { return ViewControl::OpenNetworkNotConnectedIrreduciblePopup(); }},
      {"OpenDownloadByDataWarningPopup", [] { return ViewControl::OpenDownloadByDataWarningPopup(); }},
      {"OpenDownloadByDataWarningPopup_WithSetupWifi",
       [] { return ViewControl::OpenDownloadByDataWarningPopup_WithSetupWifi(); }},
      {"OpenDownloadFailedPopup", [] { return ViewControl::OpenDownloadFailedPopup(); }},
      {"OpenNetworkFailedPopup", [] { return ViewControl::OpenNetworkFailedPopup(-32002, ""); }},
      {"OpenNetworkIrreducibleFailedPopup", [] { return ViewControl::OpenNetworkIrreducibleFailedPopup(-32002, ""); }},
      {"OpenHttpErrorPopup", [] { return ViewControl::OpenHttpErrorPopup("404"); }},
      {"OpenHttpIrreducibleErrorPopup", [] { return ViewControl::OpenHttpIrreducibleErrorPopup("404"); }},
      {"OpenAssetDataUpdatedPopup", [] { return ViewControl::OpenAssetDataUpdatedPopup(); }},
      {"OpenClientUpdatedPopup", [] { return ViewControl::OpenClientUpdatedPopup(); }},
      {"OpenDuplicateLoginPopup", [] { return ViewControl::OpenDuplicateLoginPopup(); }},
      {"OpenServerMainternancePopup", [] { return ViewControl::OpenServerMainternancePopup(); }},
      {"OpenClientStorageErrorPopup", [] { return ViewControl::OpenClientStorageErrorPopup(-32002, ""); }},
      {"OpenGetDataFailedPopup", [] { return ViewControl::OpenGetDataFailedPopup(-32002, ""); }},
      {"OpenLoginSessionExpiredPopup", [] { return ViewControl::OpenLoginSessionExpiredPopup(-32002, ""); }},
      {"OpenLoginRestriction", [] { return ViewControl::OpenLoginRestriction(-3011, "x"); }},
  };
  ASSERT_EQ(openers.size(), ViewControl::SystemPopupTable().size());
  for (const SystemPopupRow& row : ViewControl::SystemPopupTable()) {
    SCOPED_TRACE(std::string(row.operation));
    // The indicator is switched on before the popup opens, so its state afterwards shows whether
    // the opener ended it. Without this a row that hides it could not be told from one that leaves
    // it alone.
    LoadingIndicator::Active();
    Popup* pop = openers.at(row.operation)();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(NameOf(pop), row.templateName);
    EXPECT_EQ(LoadingIndicator::IsOne(), !row.hidesIndicator);
    // Ends the channel for rows that left it on, so the next row starts from the same state.
    LoadingIndicator::Complete();
    const Popup::Params& p = *pop->GetParam();
    // Expected texts go through T, so a row with code 0 for a part, such as a missing cancel
    // button, expects an empty string there.
    EXPECT_EQ(p.icon, T(row.icon));
    EXPECT_EQ(p.title, T(row.title));
    EXPECT_EQ(p.btnOkText, T(row.ok));
    EXPECT_EQ(p.btnCancelText, T(row.cancel));
    if (row.detailLine) {
      // The second line depends on what the opener was given above: those with "Http" in their
      // name got status "404", the other detail rows got code -32002 with an empty text.
      const std::string detail = row.operation.find("Http") != std::string_view::npos ? "(HTTP STATUS:404)" : "-32002";
      EXPECT_EQ(p.messageList, (std::vector<std::string>{T(row.message), detail}));
    } else if (row.message) {
      // Rows with neither a detail line nor a message code have their message left unchecked.
      EXPECT_EQ(p.message, T(row.message));
    }
    Frame();
    // Closed before the next pass so that popups do not pile up from row to row.
    pop->Close();
  }
}

TEST_F(ViewControlTest, DetailLines) {
  // An empty text leaves the code alone, with no trailing line break; otherwise the two are joined
  // by one.
  EXPECT_EQ(ViewControl::ErrorDetailLine(-32002, ""), "-32002");
  EXPECT_EQ(ViewControl::ErrorDetailLine(-32002, "timeout"), "-32002\ntimeout");
  // An empty status still keeps the surrounding label.
  EXPECT_EQ(ViewControl::HttpDetailLine(""), "(HTTP STATUS:)");
  // The detail text is inserted as data and not formatted, so its "{0}" has to come through
  // unchanged.
  Popup* pop = ViewControl::OpenNetworkFailedPopup(-32002, "{0} not a pattern");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetParam()->messageList.at(1), "-32002\n{0} not a pattern");
}

TEST_F(ViewControlTest, LoginRestrictionCutsTheResultAtTheFirstFullStop) {
  // Puts the code in front of the placeholder, so one comparison shows both which locale text was
  // chosen and what was inserted into it.
  ViewControl::LocaleText = [](int32_t code) { return std::to_string(code) + ":{0}"; };
  struct Row {
    int32_t code;
    const char* result;
    const char* message;
  } rows[] = {
      {-3011, "Banned until 3.1. Ask us.", "40104021:Banned until 3"},
      {-3000, "no stop here", "40104022:no stop here"},
      {-3011, "{1} braces stay", "40104021:{1} braces stay"},
  };
  for (const Row& row : rows) {
    Popup* pop = ViewControl::OpenLoginRestriction(row.code, row.result);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->GetParam()->message, row.message);
    Frame();
    pop->Close();
  }
}

TEST_F(ViewControlTest, ClientUpdateOpensTheStorePageAndQuitsWhateverTheButton) {
  // The browser and quit hooks write to one list, so the comparison checks their order as well as
  // their calls.
  std::vector<std::string> events;
  ViewControl::OpenSystemBrowser = [&](std::string_view url) { events.emplace_back(url); };
  ViewControl::Quit = [&] { events.emplace_back("quit"); };
  // The store address comes from this hook. When it throws, no page is opened, yet the quit still
  // has to happen, here after a press on X.
  ViewControl::BuiltInText = [](int32_t) -> std::string { throw std::runtime_error("no built-in texts"); };
  Popup* pop = ViewControl::OpenClientUpdatedPopup();
  Frame();
  pop->OnX();
  EXPECT_EQ(events, std::vector<std::string>{"quit"});
  events.clear();
  ViewControl::BuiltInText = [](int32_t) { return std::string("https://store.example/app"); };
  pop = ViewControl::OpenClientUpdatedPopup();
  Frame();
  pop->OnOk();
  // The page has to be requested before quitting.
  EXPECT_EQ(events, (std::vector<std::string>{"https://store.example/app", "quit"}));
}

TEST_F(ViewControlTest, WebAddressesOnTheGameHostsOpenInTheWebView) {
  ViewControl::WebHosts = {"www.glintnova.example"};
  // The host is compared as a whole, ignoring case and an explicit port 443, and the scheme has to
  // be https. A longer host that merely begins with the listed name does not match. In the row
  // with "@", the part before it is user information, so the host is what follows.
  struct Row {
    const char* url;
    bool inApp;
  } rows[] = {
      {"https://www.glintnova.example/notice?id=1", true},
      {"https://WWW.glintnova.example:443/x", true},
      {"http://www.glintnova.example/notice", false},
      {"https://www.glintnova.example.evil.example/", false},
      {"https://www.glintnova.example@evil.example/", false},
      {"https://other.example/", false},
  };
  for (const Row& row : rows) EXPECT_EQ(ViewControl::IsGameWebAddress(row.url), row.inApp) << row.url;

  // Filled by the hooks frames after the calls below, so both lists have to live until the waiting
  // is over.
  std::vector<std::string> inApp, system;
  ViewControl::OpenInAppWebView = [&](std::string_view u) { inApp.emplace_back(u); };
  ViewControl::OpenSystemBrowser = [&](std::string_view u) { system.emplace_back(u); };
  // The game address goes to the in-app view after a delay of 0.5 seconds; the other host goes to
  // the system browser.
  ViewControl::OpenWebBrowser("https://www.glintnova.example/a", 0.5f, true);
  ViewControl::OpenWebBrowser("https://other.example/b", 0, false);
  EXPECT_TRUE(LoadingIndicator::IsOne());
  EXPECT_TRUE(inApp.empty());
  Frame(20);  // a third of a second: still waiting
  EXPECT_TRUE(inApp.empty());
  EXPECT_TRUE(LoadingIndicator::IsOne());
  // Forty frames make two thirds of a second, past the half-second delay that ends at about frame
  // 30. The indicator has to be off again once the page has opened.
  Frame(20);
  EXPECT_EQ(inApp, std::vector<std::string>{"https://www.glintnova.example/a"});
  EXPECT_EQ(system, std::vector<std::string>{"https://other.example/b"});
  EXPECT_FALSE(LoadingIndicator::IsOne());
}

TEST_F(ViewControlTest, PermissionNoticeOpensOnlyForTheTwoKnownKinds) {
  bool called = false;
  // Kind 2 opens nothing, and its callback is not answered either, not even with false.
  ViewControl::PermissionUpdatePopup(2, [&](bool) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(Popup::OpenCount(), 0);
  // Stores the answer instead of just noting a call, so the final check proves that the back key
  // answered OK, as backBtnIsOk demands.
  ViewControl::PermissionUpdatePopup(1, [&](bool ok) { called = ok; });
  ASSERT_EQ(Popup::OpenCount(), 1);
  Popup* pop = Popup::Opened().front();
  EXPECT_EQ(pop->GetParam()->message, "#120803005");
  EXPECT_TRUE(pop->GetParam()->backBtnIsOk);
  Frame();
  pop->OnBack();
  EXPECT_TRUE(called);
}

TEST_F(ViewControlTest, TermsNoticeSwitchesTheBackKeyOffWhenItCloses) {
  // Switched on first, so that the false at the end can come only from closing the popup.
  SceneControl::SetIsEnableBackButton(true);
  int calls = 0;
  Popup* pop = ViewControl::OpenNeedPolicyCheckAgreePopup([&] { ++calls; });
  Frame();
  pop->OnOk();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(SceneControl::IsEnableBackButton());
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

TEST_F(ViewControlTest, SystemPopupRequestsOpenThroughTheFacade) {
  // Collects the answers of all requests in this test; the order true, false, true shows that each
  // went to its own request.
  std::vector<bool> results;
  // A request holds the kind, an error code and a text. The network kind shows the code in its
  // detail line, the HTTP kind further down shows the text as its status.
  SystemPopups::Open({SystemPopup::NetworkFailed, -32002, ""}, [&](bool ok) { results.push_back(ok); });
  ASSERT_EQ(Popup::OpenCount(), 1);
  Popup* pop = Popup::Opened().front();
  EXPECT_EQ(NameOf(pop), ViewControl::kException2Btn);
  EXPECT_EQ(pop->GetParam()->messageList.at(1), "-32002");
  EXPECT_TRUE(SystemPopups::IsOpen(SystemPopup::NetworkFailed));
  Frame();
  pop->OnOk();
  EXPECT_FALSE(SystemPopups::IsOpen(SystemPopup::NetworkFailed));
  // Reused for the next request, which must not inherit the OK.
  SystemPopups::Open({SystemPopup::HttpError, 0, "503"}, [&](bool ok) { results.push_back(ok); });
  pop = Popup::Opened().front();
  EXPECT_EQ(pop->GetParam()->messageList.at(1), "(HTTP STATUS:503)");
  Frame();
  pop->OnX();
  // Answer closes the facade's popup too.
  SystemPopups::Open({SystemPopup::DuplicateLogin, 0, ""}, [&](bool ok) { results.push_back(ok); });
  Frame();
  Popup* one = Popup::Focused();
  ASSERT_NE(one, nullptr);
  // Answering from code has the effect of a press: the popup closes and its callback receives the
  // value.
  EXPECT_TRUE(SystemPopups::Answer(true));
  EXPECT_FALSE(one->IsOpened());
  EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
  SystemPopups::Open({SystemPopup::DuplicateLogin, 0, ""}, [&](bool ok) { results.push_back(ok); });
  Frame();
  one = Popup::Focused();
  // CloseAll shuts the popup without answering, so the fourth request adds nothing and the count
  // stays at 3.
  SystemPopups::CloseAll();
  EXPECT_FALSE(one->IsOpened());
  EXPECT_EQ(results.size(), 3u);
}

}  // namespace
}  // namespace gn
