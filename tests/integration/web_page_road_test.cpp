// The in-app web view on the player's road, headless on the manual clock
// against the stand-in server run as its own process, with the recording
// page provider the host setting chooses: the lobby strip's banner links to
// the stand-in's event page; touched, it opens the frame with the link's
// title and colours over the lobby, the page loads with the login data that
// the server reads back as the player, the bar creeps while the page loads,
// the page's bridge message opens the mail box and its close message hides
// the view. With no web host of the game's named, the same link goes to the
// system browser and carries no login data.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/device/application.h"
#include "engine/services/web_view.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/news/news_control.h"
#include "services/webview/webview_manager.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class WebPageRoad : public integration::LobbyRoad {
 protected:
  WebPageRoad() : LobbyRoad("gn_web_pages") { pagesInTheGame_ = true; }
  template <class T>
  static T* Opened() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<T*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  // The page the server answers at that address (path and query).
  std::string Fetch(const std::string& address) const {
    httplib::Client client("127.0.0.1", server_->port());
    const auto page = client.Get(address.substr(Base().size()));
    return page ? page->body : std::string();
  }
  static std::string ButtonPayload(const std::string& html, const std::string& id) {
    std::smatch m;
    const std::regex button("<button id=\"" + id + "\" onclick=\"bridge\\('([^']*)'\\)\"");
    return std::regex_search(html, m, button) ? m[1].str() : std::string();
  }
  // The strip's banner of that link, turned to and touched.
  bool TapBanner(const std::string& link) {
    const auto& strip = NewsControl::LobbyDisplayList();
    const auto banner = std::find_if(strip.begin(), strip.end(), [&](const auto& n) { return n->model.uri == link; });
    if (banner == strip.end()) {
      ADD_FAILURE() << "no banner of " << link;
      return false;
    }
    const int index = static_cast<int>(banner - strip.begin());
    LobbyNewsView* view = engine::Object::FindObjectOfType<LobbyNewsView>();
    if (!view) return false;
    view->JumpToDataIndex(index);
    return Until([&] { return view->PageIndex() == index; }) &&
           Then("frames 30\ntap News/Scroller/Content/" + std::to_string(index) + "/Button");
  }
  static bool ViewShown() { return WebviewManager::Root() && WebviewManager::Root()->IsShow(); }
  static engine::RecordingWebViewProvider::Page* ShownPage() {
    auto* provider = dynamic_cast<engine::RecordingWebViewProvider*>(engine::WebViewProvider::Current());
    auto* page = provider ? provider->LastPage() : nullptr;
    return page && page->visible && !page->loads.empty() ? page : nullptr;
  }
};

TEST_F(WebPageRoad, ANewsLinkOpensTheServersEventPageWhoseBridgeOpensTheMailBoxAndClosesTheView) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  // The strip's song banner links to the stand-in's page of the mission event.
  const std::string link = Base() + "/web/event?code=3&tit=Event%20news&bgc=203060FF&tic=FFD040FF&req=data&x=1";
  ServerExec(("UPDATE news SET row = json_set(row, '$.uri', '" + link +
              "') WHERE json_extract(row, '$.uri') = 'gn://selectmusic?music=1'"
              " AND json_extract(row, '$.bannerLocate') = 1")
                 .c_str());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);

  ASSERT_TRUE(TapBanner(link)) << Where();
  ASSERT_TRUE(Until([] { return ShownPage() != nullptr; })) << Where();
  engine::RecordingWebViewProvider::Page* page = ShownPage();
  ASSERT_EQ(page->loads.size(), 1u);
  const std::string loaded = page->loads[0];
  // The frame's keys are taken out; the login data replaces "data"; the rest stays in order.
  EXPECT_TRUE(loaded.starts_with(Base() + "/web/event?code=3&req=")) << loaded;
  EXPECT_TRUE(loaded.ends_with("&x=1")) << loaded;
  EXPECT_EQ(loaded.find("tit="), std::string::npos);
  EXPECT_EQ(loaded.find("req=data"), std::string::npos);
  const std::string html = Fetch(loaded);
  EXPECT_NE(html.find("Signed in: "), std::string::npos) << "the server reads the login data as the player";
  EXPECT_NE(html.find("(" + std::to_string(UserControl::ObjectID()) + ")"), std::string::npos);
  EXPECT_NE(html.find("ムーンライトミッション"), std::string::npos);

  // The frame over the lobby: its title, and the bar creeping while the page loads.
  EXPECT_TRUE(ViewShown());
  page->ReportStarted();
  ASSERT_TRUE(Then("frames 50\nshot 50_web_frame_loading.png")) << Where();
  page->ReportFinished();
  ASSERT_TRUE(Then("frames 60\nshot 51_web_frame_loaded.png")) << Where();

  // The page's mail box button, then its close button, as the page posts them.
  const std::string channel = "gn_protocol_quarn";
  page->PostMessage(channel + "://bridge?" + channel + "=" + ButtonPayload(html, "postbox"));
  ASSERT_TRUE(Until([] { return Opened<MessageListPopup>() != nullptr; })) << Where();
  page->PostMessage(channel + "://bridge?" + channel + "=" + ButtonPayload(html, "close"));
  ASSERT_TRUE(Until([] { return !ViewShown(); })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 52_mail_box_after_the_page.png")) << Where();
  EXPECT_NE(Opened<MessageListPopup>(), nullptr);
  Opened<MessageListPopup>()->OnBack();
  ASSERT_TRUE(Until([] { return Opened<MessageListPopup>() == nullptr; })) << Where();

  // No web host of the game's: the same banner opens the system browser, and
  // the address it gets holds no login data.
  ViewControl::WebHosts.clear();
  const size_t opened = engine::Application::OpenedURLs().size();
  ASSERT_TRUE(TapBanner(link)) << Where();
  ASSERT_TRUE(Until([&] { return engine::Application::OpenedURLs().size() > opened; })) << Where();
  const std::string outside = engine::Application::OpenedURLs().back();
  EXPECT_TRUE(outside.starts_with(Base() + "/web/event?code=3")) << outside;
  EXPECT_NE(Fetch(outside).find("not signed in"), std::string::npos);
  EXPECT_FALSE(ViewShown());
}

}  // namespace
}  // namespace gn
