// The in-app web view in a window, on the display there or on a virtual one
// (skipped where neither exists), on the manual clock against the stand-in
// server run as its own process: the lobby strip's banner links to the
// stand-in's event page, which the page engine loads with the login data and
// whose script posts the bridge message for the mail box, and the game opens
// it; a page that follows its link to the second page enables the frame's
// back button, the back key goes back in the page and the close button hides
// the view. The page steps are bounded to 30 s of wall time.
// Screenshots (of the game's frame) go to road_shots/<test name>/ in the
// build folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/host/host.h"
#include "engine/render/render_device.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/virtual_display.h"
#include "engine/services/web_view.h"
#include "features/account/player/user_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/news/news_control.h"
#include "services/webview/webview_manager.h"
#include "services/webview/webview_root.h"
#include "services/webview/webview_view.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using SteadyClock = std::chrono::steady_clock;

class WebWindowRoad : public integration::LobbyRoad {
 protected:
  WebWindowRoad() : LobbyRoad("gn_web_window") {}
  void SetUp() override {
    setenv("GLINTNOVA_WEB_HOSTS", "127.0.0.1", 1);
    LobbyRoad::SetUp();
  }
  void TearDown() override {
    LobbyRoad::TearDown();
    // The page engine belongs to this road alone.
    engine::WebViewProvider::Install(nullptr);
    unsetenv("GLINTNOVA_WEB_HOSTS");
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER", "GDK_BACKEND",
                             "WEBKIT_DISABLE_COMPOSITING_MODE"})
      unsetenv(name);
    if (previousDisplay_) setenv("DISPLAY", previousDisplay_->c_str(), 1);
    else unsetenv("DISPLAY");
  }
  // A display for the window: the one there, else a virtual one.
  bool UseDisplay() {
    if (const char* d = std::getenv("DISPLAY")) previousDisplay_ = d;
    std::string display = previousDisplay_.value_or("");
    if (display.empty()) {
      if (!xvfb_.Start("1280x800x24")) return false;
      display = xvfb_.display();
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // No GPU here: SDL and the page engine draw in software, and no sound device is opened.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    return true;
  }
  // As the road's start, in a window.
  void StartInWindow(const std::string& script) {
    engine::HostOptions options;
    options.window = true;
    options.manualClock = true;
    options.frames = frameBudget_;
    options.dataFolder = gameData_.string();
    options.logLevel = getenv("GN_ROAD_LOG") ? atoi(getenv("GN_ROAD_LOG")) : 1;
    options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/" + script;
    options.scriptShots = shots_.string();
    engine::Host::Start(options, &BootGame);
    ASSERT_NE(engine::Host::Script(), nullptr);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  std::string Fetch(const std::string& address) const {
    httplib::Client client("127.0.0.1", server_->port());
    const auto page = client.Get(address.substr(Base().size()));
    return page ? page->body : std::string();
  }
  template <class T>
  static T* Opened() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<T*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  static WebviewRoot* Root() { return WebviewRoot::Instance(); }
  static bool ViewShown() { return Root() && Root()->IsShow(); }
  static std::string PageAddress() { return Root() && Root()->wvObject ? Root()->wvObject->CurrentUrl() : ""; }
  static bool BackEnabled() { return Root() && Root()->wvView && Root()->wvView->BackInteractable(); }
  // Frames pass until the condition holds or the page steps' time is up.
  bool Within(const std::function<bool()>& done) {
    return Until([&] { return done() || SteadyClock::now() > deadline_; }) && done();
  }
  bool TapClose() {
    engine::Transform* close = Root() && Root()->wvView ? Root()->wvView->transform()->Find("Root/Bar/Close") : nullptr;
    return close && Tap(*close->gameObject());
  }
  bool TapBanner(const std::string& link) {
    const auto& strip = NewsControl::LobbyDisplayList();
    const auto banner = std::find_if(strip.begin(), strip.end(), [&](const auto& n) { return n->model.uri == link; });
    if (banner == strip.end()) return false;
    const int index = static_cast<int>(banner - strip.begin());
    LobbyNewsView* view = engine::Object::FindObjectOfType<LobbyNewsView>();
    if (!view) return false;
    view->JumpToDataIndex(index);
    return Until([&] { return view->PageIndex() == index; }) &&
           Then("frames 30\ntap News/Scroller/Content/" + std::to_string(index) + "/Button");
  }

  engine::test::VirtualDisplay xvfb_;
  std::optional<std::string> previousDisplay_;
  SteadyClock::time_point deadline_;
};

TEST_F(WebWindowRoad, ThePageEngineShowsTheEventPageWhoseScriptOpensTheMailBoxAndGoesBackInThePage) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const std::string link = Base() + "/web/event?code=3&post=postbox&tit=Event%20news&bgc=203060FF&req=data";
  ServerExec(("UPDATE news SET row = json_set(row, '$.uri', '" + link +
              "') WHERE json_extract(row, '$.uri') = 'gn://selectmusic?music=1'"
              " AND json_extract(row, '$.bannerLocate') = 1")
                 .c_str());
  if (!UseDisplay()) GTEST_SKIP() << "no display and no Xvfb to start one";
  StartInWindow("to_lobby.txt");
  ASSERT_FALSE(HasFatalFailure());
  engine::RenderDevice* device = engine::RenderPipeline::device();
  if (!device || !device->isWindow()) GTEST_SKIP() << "no window could be opened";
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  ASSERT_NE(engine::WebViewProvider::Current(), nullptr) << "the page engine's module was opened in the window";
  ASSERT_EQ(dynamic_cast<engine::RecordingWebViewProvider*>(engine::WebViewProvider::Current()), nullptr);

  // The banner: the page engine loads the event page with the login data;
  // the page's own script posts the mail box's bridge message.
  deadline_ = SteadyClock::now() + std::chrono::seconds(30);
  ASSERT_TRUE(TapBanner(link)) << Where();
  ASSERT_TRUE(Within([] { return Opened<MessageListPopup>() != nullptr; })) << "page at " << PageAddress();
  const std::string shown = PageAddress();
  EXPECT_TRUE(shown.starts_with(Base() + "/web/event?code=3&post=postbox&req=")) << shown;
  EXPECT_NE(Fetch(shown).find("(" + std::to_string(UserControl::ObjectID()) + ")"), std::string::npos)
      << "the server read the login data the page was loaded with as the player";
  EXPECT_TRUE(ViewShown());
  ASSERT_TRUE(Then("frames 30\nshot 60_window_mail_box_from_the_page.png")) << Where();
  Opened<MessageListPopup>()->OnBack();
  ASSERT_TRUE(Within([] { return Opened<MessageListPopup>() == nullptr; })) << Where();
  ASSERT_TRUE(TapClose()) << Where();
  ASSERT_TRUE(Within([] { return !ViewShown(); })) << Where();

  // A page that follows its link: the second page can go back, and the back
  // key goes back in the page rather than closing the view.
  bool hidden = false;
  WebviewManager::Show(Base() + "/web/event?code=3&post=second&tit=Second", [&] { hidden = true; });
  ASSERT_TRUE(Within([] { return PageAddress().ends_with("/web/second") && BackEnabled(); }))
      << "page at " << PageAddress();
  ASSERT_TRUE(Then("frames 10\nshot 61_window_second_page.png\nback\nframes 5")) << Where();
  ASSERT_TRUE(Within([] { return PageAddress().find("/web/event?") != std::string::npos && !BackEnabled(); }))
      << "page at " << PageAddress();
  EXPECT_TRUE(ViewShown());
  EXPECT_FALSE(hidden);
  ASSERT_TRUE(TapClose()) << Where();
  ASSERT_TRUE(Within([] { return !ViewShown(); })) << Where();
  EXPECT_TRUE(hidden);
  EXPECT_LT(SteadyClock::now(), deadline_) << "the page steps took longer than 30 s";
}

}  // namespace
}  // namespace gn
