// The information popup, the help popups and the server-notice strip on the
// sample member's road, headless on the manual clock against the stand-in
// server run as its own process, with the recording page provider: the
// stand-alone scripts scripts/play runs on a fresh play folder
// (tests/integration/scripts/info_screens.txt, then info_4x3.txt at
// 1024 x 768). Each screenshot is a stop where the road checks what the
// player sees. Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/flow_title.h"
#include "app/ui/kit/screen_helper_test_support.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "content/tool/content_builder.h"
#include "data/locale_control.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/render/text_generator.h"
#include "engine/ui/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "features/account/player/nick_name.h"
#include "features/league/league_control.h"
#include "features/lobby/notice/server_notice.h"
#include "features/result/rankings/ranking.h"
#include "features/settings/clear_data_assist.h"
#include "features/settings/help/popup_help_assist.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info/info_views.h"
#include "services/webview/webview_manager.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class InfoScreensRoad : public integration::LobbyRoad {
 protected:
  InfoScreensRoad() : LobbyRoad("gn_info_screens") {
    // The flags scripts/play gives the stand-in server.
    serverFlags_ = SamplePlayers();
    serverFlags_.insert(serverFlags_.end(), {"--rivals", content::DefaultSourceFolder() + "/../rivals/rivals.json"});
    frameBudget_ = kFrameLimit * 5;
    pagesInTheGame_ = true;
  }
  static bool StripShown() {
    ServerNotice* ticker = ServerNotice::Instance();
    return ticker && ticker->noticeObj && ticker->noticeObj->activeInHierarchy();
  }
  static bool NoticeRunning() { return ServerNotice::Instance() && ServerNotice::Instance()->IsRunning(); }
  // The object's rect on the screen, in pixels from the bottom left.
  static engine::Rect OnScreen(const engine::GameObject& object) {
    engine::Vector3 corners[4];
    object.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    const engine::RenderCamera camera = engine::CanvasViewCamera(canvas->rootCanvas() ? *canvas->rootCanvas() : *canvas);
    const engine::Vector3 low = camera.WorldToScreenPoint(corners[0]), high = camera.WorldToScreenPoint(corners[2]);
    return engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
  }
  static bool InsideTheScreen(const engine::GameObject& object) {
    const engine::Rect r = OnScreen(object);
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= static_cast<float>(engine::Screen::Width()) &&
           r.yMax() <= static_cast<float>(engine::Screen::Height());
  }
  static float SlideX(const InfoPopup& info) {
    return static_cast<const engine::RectTransform*>(info.infoRecord->rankingAnimation->transform())
        ->anchoredPosition()
        .x;
  }
};

TEST_F(InfoScreensRoad, TheMembersPopupsHelpAndProbabilityPageWithANoticeRunningAndTheTallerScreen) {
  Start("info_screens.txt");
  ASSERT_TRUE(ToShot("01_lobby.png")) << Where();
  const auto mine = LeagueControl::MyRanking();
  ASSERT_TRUE(mine);
  const auto best = mine->TopRecord();
  ASSERT_TRUE(!best || best->MusicID < 0) << "no play of hers this week";
  ASSERT_TRUE(mine->CardItem()) << "her row carries her leader card";

  // Her own popup: the group, emblem, leader card, artist and theme.
  ASSERT_TRUE(ToShot("02_own_info.png")) << Where();
  InfoPopup* own = Newest<InfoPopup>();
  ASSERT_NE(own, nullptr);
  const InfoOfficialView& official = *own->infoOfficial;
  EXPECT_TRUE(official.groupName->gameObject()->activeSelf());
  EXPECT_FALSE(official.groupName->firstText->text().empty());
  EXPECT_TRUE(official.emblem->gameObject()->activeSelf());
  EXPECT_TRUE(official.artistName->gameObject()->activeSelf());
  EXPECT_FALSE(official.artistName->text().empty());
  EXPECT_TRUE(official.themeName->gameObject()->activeSelf());
  EXPECT_EQ(own->infoBasic->btnEditText->text(), LocaleControl::GetString(InfoPopup::kEditText));

  // The cache question's size line: its label and the size of what goes.
  ASSERT_TRUE(ToShot("04_cache_question.png")) << Where();
  ClearDataPopup* cache = Newest<ClearDataPopup>();
  ASSERT_NE(cache, nullptr);
  ASSERT_TRUE(cache->clearText && cache->clearMemoryText);
  EXPECT_FALSE(cache->clearText->text().empty());
  EXPECT_NE(cache->clearMemoryText->text(), "0 B") << "the downloaded files have a size";
  for (const engine::Text* t : {cache->clearText.get(), cache->clearMemoryText.get()}) {
    const auto* rect = t->GetComponent<engine::RectTransform>();
    EXPECT_LE(t->preferredHeight(), rect->rect().height) << t->gameObject()->name() << ": its line fits its box";
  }

  // A notice running along the top edge, then waiting hidden under the quit
  // question and the help popup.
  ASSERT_TRUE(ToShot("05_lobby_notice.png")) << Where();
  EXPECT_TRUE(NoticeRunning());
  EXPECT_TRUE(StripShown());
  const engine::Rect strip = OnScreen(*ServerNotice::Instance()->noticeObj);
  EXPECT_NEAR(strip.yMax(), static_cast<float>(engine::Screen::Height()), 1) << "along the screen's top edge";
  ASSERT_TRUE(ToShot("06_quit_question.png")) << Where();
  EXPECT_TRUE(NoticeRunning());
  EXPECT_FALSE(StripShown()) << "nothing of the strip over the quit question";
  ASSERT_TRUE(ToShot("07_lobby_notice_again.png")) << Where();
  EXPECT_TRUE(StripShown()) << "the strip runs on once the question has gone";
  ASSERT_TRUE(ToShot("08_help_popup.png")) << Where();
  EXPECT_NE(Newest<HelpPopup>(), nullptr);
  EXPECT_TRUE(NoticeRunning());
  EXPECT_FALSE(StripShown()) << "nothing of the strip over the help popup";

  // The rival's popup: her nickname whole, at its size, cut at its room;
  // the records slid to the arena's and back, the indicator gone each time.
  ASSERT_TRUE(ToShot("09_rival_info.png")) << Where();
  InfoPopup* rival = Newest<InfoPopup>();
  ASSERT_NE(rival, nullptr);
  EXPECT_EQ(rival->Type(), InfoPopup::TYPE::LeagueRanking);
  const NickName& nick = *rival->infoBasic->nickname;
  EXPECT_EQ(nick.nickname[0]->text(), engine::EscapeRichText("<color=#ff0000>Rival</color>"));
  EXPECT_EQ(nick.nickname[0]->fontSize(), 28);
  EXPECT_GT(nick.nickname[0]->preferredWidth(), nick.GetComponent<engine::RectTransform>()->rect().width)
      << "longer than its room";
  ASSERT_TRUE(ToShot("10_rival_arena_records.png")) << Where();
  EXPECT_FALSE(LoadingIndicator::IsActive()) << "the slide's indicator off once it has played";
  EXPECT_LT(SlideX(*rival), -100) << "the arena's records slid in";
  ASSERT_TRUE(ToShot("11_rival_records_back.png")) << Where();
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_EQ(SlideX(*rival), 0);

  // The probability page over the help scene: nothing of the ticker.
  ASSERT_TRUE(ToShot("12_help_notice.png")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Help);
  EXPECT_TRUE(StripShown()) << "a notice runs over the help scene";
  ASSERT_TRUE(ToShot("13_probability_page.png")) << Where();
  ASSERT_NE(WebviewManager::Root(), nullptr);
  EXPECT_TRUE(WebviewManager::Root()->IsShow()) << "the page in the game's frame";
  EXPECT_TRUE(NoticeRunning());
  EXPECT_FALSE(StripShown()) << "nothing of the ticker over the page";

  // Her popup in Traditional Chinese.
  ASSERT_TRUE(ToShot("15_own_info_traditional_chinese.png")) << Where();
  EXPECT_EQ(static_cast<int>(LocaleControl::LanguageCode()), 2);
  own = Newest<InfoPopup>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->infoBasic->btnEditText->text(), "編輯");
  ASSERT_TRUE(Run()) << Where();

  // Again on a 4:3 screen: the frame and its scroll area are taller, the
  // title and X on the screen.
  engine::Host::Stop();
  screenWidth_ = 1024;
  screenHeight_ = 768;
  // A new run of the game measures its screen's ratio class again.
  Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
  Start("info_4x3.txt");
  ASSERT_TRUE(ToShot("21_info_4x3.png")) << Where();
  InfoPopup* tall = Newest<InfoPopup>();
  ASSERT_NE(tall, nullptr);
  EXPECT_GT(tall->contentsBase->GetComponent<engine::RectTransform>()->sizeDelta().y, InfoPopup::kFrameSize.y);
  EXPECT_GT(tall->scroller->GetComponent<engine::RectTransform>()->sizeDelta().y, InfoPopup::kScrollSize.y);
  EXPECT_TRUE(InsideTheScreen(*tall->titleBase));
  EXPECT_TRUE(InsideTheScreen(*tall->btnX.gameObject));
  ASSERT_TRUE(Run()) << Where();
  Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
}

}  // namespace
}  // namespace gn
