// The in-app web view's game side over the recording page engine: the page
// address it loads (frame keys taken out, login data only for the game's own
// pages), the bridge's payloads and messages, the load reports, the back
// button and the progress bar.

#include "services/webview/webview_root.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/test_support.h"
#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/web_view.h"
#include "services/uri/uri_execute_control.h"
#include "services/webview/webview_protocol.h"
#include "services/webview/webview_view.h"

namespace gn {
namespace {

using Page = engine::RecordingWebViewProvider::Page;
constexpr const char* kChannel = WebviewProtocol::kChannel;
const std::string kOwn = "https://pages.glintnova.test/event";

// Both directions get the same key, so one protocol object can read back what it wrote itself.
std::shared_ptr<WebviewProtocol> TestProtocol() {
  return WebviewProtocol::Create([](WebviewProtocol& p) {
    p.AddReqRes(kChannel, [] { return test::TestKey(); }, [] { return test::TestKey(); });
  });
}

TEST(WebviewProtocolTest, PayloadsRoundTripWithAndWithoutAKey) {
  auto keyed = TestProtocol();
  auto plain = WebviewProtocol::Create([](WebviewProtocol& p) { p.Add("plain"); });
  const std::vector<std::string> array{"gn://postbox", "wv://close", "ü & = +"};
  const std::string enciphered = keyed->StringArrayToThat(array, kChannel);
  EXPECT_EQ(enciphered.find_first_of("+/="), std::string::npos);  // Base64's signs travel escaped
  EXPECT_EQ(keyed->ThatToStringArray(enciphered, kChannel), array);
  const std::string base64 = plain->StringArrayToThat({"a"}, "plain");
  EXPECT_EQ(base64, "WyJhIl0%3D");  // ["a"]
  EXPECT_EQ(plain->ThatToStringArray(base64, "plain"), std::vector<std::string>{"a"});

  // Each text fails for its own reason: a broken percent escape, Base64 without its padding sign,
  // an object where an array is due, and an array that holds a number.
  const char* bad[] = {"%zz", "WyJhIl0", "e30%3D" /* {} */, "WzFd" /* [1] */};
  for (const char* that : bad) EXPECT_FALSE(plain->ThatToStringArray(that, "plain")) << that;
  EXPECT_FALSE(keyed->ThatToStringArray(base64, kChannel));  // not enciphered with the key
  EXPECT_EQ(keyed->nameList(), std::vector<std::string>{kChannel});
  keyed->AddRes(kChannel, std::string("x"));  // a name is listed once
  EXPECT_EQ(keyed->nameList().size(), 1u);
}

TEST(WebviewExtentionTest, HexTextsBecomeColours) {
  struct Row {
    const char* text;
    engine::Color colour;
  };
  // The digits are read as one number, so a short text fills the low bytes: "ffffff" is
  // 0x00ffffff, which puts 0 into red and ff into alpha. In "0x10" the number ends at the x, and
  // the leftover characters spoil the whole text.
  const Row rows[] = {
      {"ffffff", {0, 1, 1, 1}},       {" ff000080 ", {1, 0, 0, 128 / 255.0f}},
      {"zz", {0, 0, 0, 0}},           {"#ffffffff", {0, 0, 0, 0}},
      {"0x10", {0, 0, 0, 0}},         {"", {0, 0, 0, 0}},
      {"1ffffffff", {0, 0, 0, 0}},  // beyond 32 bits
  };
  for (const Row& row : rows) {
    const engine::Color c = WebviewExtention::HexToColor(row.text);
    EXPECT_FLOAT_EQ(c.r, row.colour.r) << row.text;
    EXPECT_FLOAT_EQ(c.g, row.colour.g) << row.text;
    EXPECT_FLOAT_EQ(c.b, row.colour.b) << row.text;
    EXPECT_FLOAT_EQ(c.a, row.colour.a) << row.text;
  }
}

TEST(WebviewViewTest, TheProgressBarCreepsToEightyPercentThenCompletesByItself) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  WebviewView* view = WebviewView::Build(*parent);
  ASSERT_TRUE(view->CheckStateMessage("ls"));
  // The first tick leaves Start and already adds 0.005, so 160 ticks reach about 0.8. The sum
  // carries float rounding, hence a tolerance just above one step. The state is still Loading,
  // because a tick tests the limit before it adds its step.
  for (int i = 0; i < 160; ++i) view->Tick();
  EXPECT_NEAR(view->loadFillAmount, 0.8f, 0.006f);
  EXPECT_EQ(view->loadState, WebviewView::LOAD::Loading);
  int ticks = 0;
  while (view->loadState != WebviewView::LOAD::Idle && ticks < 1000) view->Tick(), ++ticks;
  // From 0.8, a fifth of the missing 0.2 is 0.04 a tick, so about five ticks fill the bar and one
  // more resets it.
  EXPECT_LT(ticks, 100);
  EXPECT_EQ(view->loadFillAmount, 0);

  // A load end fills the rest in fifths of what is left.
  view->CheckStateMessage("ls");
  // Twenty ticks give 0.1; the load end then finds 0.9 missing, and a fifth of that is 0.18 a
  // tick.
  for (int i = 0; i < 20; ++i) view->Tick();
  ASSERT_TRUE(view->CheckStateMessage("le"));
  view->Tick();
  EXPECT_NEAR(view->loadFillAmountEndAdd, (1 - 0.1f) * 0.2f, 0.006f);
  view->CheckStateMessage("lf");
  view->Tick();
  EXPECT_EQ(view->loadState, WebviewView::LOAD::Idle);
  EXPECT_FALSE(view->CheckStateMessage("lx"));
  engine::Object::DestroyImmediate(parent);
}

class WebviewRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto provider = std::make_unique<engine::RecordingWebViewProvider>();
    provider_ = provider.get();
    engine::WebViewProvider::Install(std::move(provider));
    ViewControl::WebHosts = {"pages.glintnova.test"};
    Client::SetUserObjectID(4711);
    Client::SetAccessToken("token-1");
    parent_ = engine::GameObject::Create("Game");
    root_ = WebviewRoot::Build(*parent_);
    protocol_ = WebviewManager::GetProtocol();
    // The test key in place of the device's key text.
    protocol_->AddReqRes(kChannel, [] { return test::TestKey(); }, [] { return test::TestKey(); });
    // Swapping in an empty set leaves the mailbox as the single link target, and that one only
    // writes to the log.
    saved_ = std::exchange(UriExecuteControl::Targets(), UriTargets{});
    UriExecuteControl::Targets().mailBox = [this](UriTargets::Flag) { log_.push_back("mailBox"); };
    engine::Application::Reset();
  }
  void TearDown() override {
    // The mailBox target captures this fixture, so the earlier targets go back before the fixture
    // dies.
    UriExecuteControl::Targets() = std::move(saved_);
    engine::Object::DestroyImmediate(parent_);
    engine::WebViewProvider::Install(nullptr);
    ViewControl::WebHosts.clear();
    Client::SetAccessToken("");
  }

  // Returns a borrowed page pointer. Hiding the view destroys the page object, so a test must take
  // the pointer again after a hide.
  Page* Shown(const std::string& uri) {
    root_->Show(uri, [this] { log_.push_back("hidden"); });
    return provider_->LastPage();
  }
  // Runs what waits in the main-thread queue; the tests call it between a page's message or report
  // and the checks.
  void Frame() { engine::MainThreadQueue::Drain(); }
  // Wraps the payload as a page would send it. The text up to and including the question mark is
  // 12 characters long, which is what substr(12) cuts off to join the pair to another query.
  std::string Message(const std::vector<std::string>& array) {
    return std::string("gn://bridge?") + kChannel + "=" + protocol_->StringArrayToThat(array, kChannel);
  }

  engine::RecordingWebViewProvider* provider_ = nullptr;
  engine::GameObject* parent_ = nullptr;
  WebviewRoot* root_ = nullptr;
  std::shared_ptr<WebviewProtocol> protocol_;
  UriTargets saved_;
  std::vector<std::string> log_;
};

TEST_F(WebviewRootTest, LoginDataGoesOnlyToTheGamesOwnPages) {
  Page* page = Shown(kOwn + "?tit=News&req=data&x=1&bgc=ff0000ff");
  ASSERT_TRUE(page);
  const std::string loaded = page->loads.back();
  const std::string head = kOwn + "?req=";
  // The payload's length is not fixed, so the test pins the text before it and the last four
  // characters, then deciphers what lies between.
  ASSERT_EQ(loaded.substr(0, head.size()), head);
  ASSERT_EQ(loaded.substr(loaded.size() - 4), "&x=1");
  EXPECT_EQ(protocol_->ThatToStringArray(loaded.substr(head.size(), loaded.size() - head.size() - 4), kChannel),
            (std::vector<std::string>{"4711", "token-1"}));
  EXPECT_EQ(root_->wvView->TitleText(), "News");
  EXPECT_TRUE(root_->wvView->TitleShown());
  EXPECT_FLOAT_EQ(root_->wvView->backgroundImage->color().g, 0);
  EXPECT_EQ(page->settings.channels, std::vector<std::string>{kChannel});
  EXPECT_EQ(page->margins, (std::vector<int>{0, page->margins[1], 0, 0}));
  EXPECT_TRUE(root_->IsShow());

  struct Row {
    std::string uri, loaded;
  };
  // Another host and a plain http page both lose req=data, yet the title key still acts on a page
  // of another host. A req with any other value stays, and %20 comes back as a plain space.
  const Row rows[] = {
      {"https://elsewhere.test/p?tit=News&req=data&x=1", "https://elsewhere.test/p?x=1"},
      {"http://pages.glintnova.test/p?req=data", "http://pages.glintnova.test/p"},  // not https
      {kOwn + "?req=other&y=a%20b", kOwn + "?req=other&y=a b"},
  };
  // The rows share one frame, so a title left by the row before must disappear when the next
  // address has none.
  for (const Row& row : rows) {
    EXPECT_EQ(Shown(row.uri)->loads.back(), row.loaded) << row.uri;
    EXPECT_EQ(root_->wvView->TitleShown(), row.uri.find("tit=") != std::string::npos) << row.uri;
  }
}

TEST_F(WebviewRootTest, BridgeMessagesHideTheViewAndRunTheirLinks) {
  protocol_->AddReqRes("other", WebviewProtocol::KeyFunc{}, WebviewProtocol::KeyFunc{});
  Page* page = Shown(kOwn);
  // One channel's broken payload is dropped; the other's runs.
  page->PostMessage("x?other=%%bad&" + Message({"wv://close", "gn://postbox", "not a link", "ftp://x/y"}).substr(12));
  Frame();
  // The texts run in their order, so the close reports before the mailbox opens; the last two
  // match nothing and leave no trace.
  EXPECT_EQ(log_, (std::vector<std::string>{"hidden", "mailBox"}));
  EXPECT_FALSE(root_->IsShow());
  EXPECT_FALSE(root_->wvView->IsRootActive());

  // A raw "=" in a value makes the pair unreadable; a page of another host has no bridge.
  log_.clear();
  page = Shown(kOwn);
  page->PostMessage("x?other=WyJ3djovL2Nsb3NlIl0=");  // ["wv://close"] with its padding raw
  Frame();
  page->Navigate("https://elsewhere.test/");
  page->PostMessage(Message({"wv://close"}));
  Frame();
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(root_->IsShow());

  // A custom action runs by its name.
  int custom = 0;
  WebviewManager::SetCustomAction({"act"}, [&custom] { ++custom; });
  page->Navigate(kOwn + "/2");
  page->PostMessage(Message({"act"}));
  Frame();
  EXPECT_EQ(custom, 1);
}

TEST_F(WebviewRootTest, LoadReportsSwitchTheBackButton) {
  Page* page = Shown(kOwn);
  page->ReportStarted();
  page->ReportFinished();
  Frame();
  EXPECT_FALSE(root_->CanGoBack());
  // A second address gives the page a history to go back through; the first alone has none.
  page->Navigate(kOwn + "/second");
  Frame();
  EXPECT_TRUE(root_->CanGoBack());
  EXPECT_TRUE(root_->wvView->backOn->activeSelf());
  root_->Back();
  Frame();
  EXPECT_EQ(page->actions, std::vector<std::string>{"back"});
  EXPECT_FALSE(root_->CanGoBack());
  EXPECT_EQ(page->CurrentUrl(), kOwn);
  // The Fail state lasts until the next tick of the bar, and this test runs none, so it can still
  // be read.
  page->ReportFailed("gone");
  Frame();
  EXPECT_EQ(root_->wvView->loadState, WebviewView::LOAD::Fail);
  root_->Hide();
  EXPECT_FALSE(provider_->LastPage());  // the page object is destroyed
  // The retry makes a new page object, so its load list holds just the address kept from before.
  root_->ShowRetry();
  EXPECT_EQ(provider_->LastPage()->loads, std::vector<std::string>{kOwn});
}

TEST_F(WebviewRootTest, WithoutAPageEngineThePageGoesToTheBrowserWithoutLoginData) {
  engine::WebViewProvider::Install(nullptr);
  // The login request is dropped even for the game's own page when it opens in the browser; x=1
  // stays.
  WebviewManager::Show(kOwn + "?req=data&x=1", {});
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{kOwn + "?x=1"});
  EXPECT_FALSE(root_->IsShow());
  WebviewManager::Show("", {});
  EXPECT_EQ(engine::Application::OpenedURLs().size(), 1u);
}

}  // namespace
}  // namespace gn
