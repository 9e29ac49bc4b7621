// The event-banner popup over news served by the stand-in server: the empty
// areas and their heights, the area height rule, a banner shown nowhere
// keeping its index, the ends-soon badge, an ended banner's timeout popup
// and forced fetch, a link press, the clock's culture, and a second opening.

#include "features/lobby/news/event_banners_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "devserver/command_table.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/card/card_test_support.h"
#include "features/lobby/news/event_banners_assist.h"
#include "features/lobby/news/news_control.h"

namespace gn {
namespace {

// Server time in milliseconds, the unit At() takes and the endAt values are written in.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kHourMs = 3'600'000;

// One banner of the popup (bannerLocate 0) in the game language.
std::string Banner(int64_t id, int position, const std::string& extra = "", const std::string& uri = "gn://nowhere") {
  // The id also serves as orderIndex, so banners made with rising ids keep their order in the
  // list. The extra text must start with a comma, as it is appended behind the last field.
  return "{\"ObjectID\":" + std::to_string(id) + ",\"targetLanguage\":" +
         std::to_string(static_cast<int>(LocaleControl::LanguageBuiltInType())) + ",\"orderIndex\":" +
         std::to_string(id) + ",\"bannerLocate\":0,\"bannerPosition\":" + std::to_string(position) +
         ",\"image\":\"http://127.0.0.1:9/" + std::to_string(id) + ".png\",\"uri\":\"" + uri + "\"" + extra + "}";
}

// Runs the real fetch, preload and popup against the test server. Each test sets news_, which the
// server command returns, and reads fetches_ and completions_ to see how often the news was
// fetched and the opening caller called back.
class EventBannersTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    // Follows ResetForTests(), which would otherwise undo the endpoint.
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    RegisterPopupTemplates();
    RegisterEventBannersTemplate();
    CreatePersistentUI();
    At(kNow);
    cardtest::Locales(R"([{"code":21705006,"enUS":"No banners"},{"code":21705009,"enUS":"Soon"},)"
                      R"({"code":21705005,"enUS":"yyyy/MM/dd (ddd) HH:mm:ss"},{"code":40405002,"enUS":"until {0}"}])");
    // The locale popup table, as start-up joins it to the popup facade.
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      // Only the timeout popup's code is known here; another code finds no record.
      if (code != 70) return std::nullopt;
      return PopupTextRecord{0, 199007001, {199007002}, {199007003}};
    };
    server_->Commands().Add("Promotion", "getNewsData", [this](const devserver::CommandCall&) {
      // Counts the request and answers with news_ as it is at that moment, so a test can change
      // the news between two fetches.
      ++fetches_;
      devserver::CommandAnswer answer;
      answer.resultJson = news_;
      return answer;
    });
  }
  // Popups are purged first, while the news, locale and time data they use still exist. The rest
  // is static state that would leak into the next test.
  void TearDown() override {
    Popup::Purge();
    LoadingIndicator::Complete();
    EventBannersAssist::Close();
    NewsControl::Close();
    Storage<int32_t, LocaleData>::Close();
    ViewControl::FindPopupText = nullptr;
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    TimeControl::Reset();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }
  static void At(int64_t ms) {
    // Update() makes the new server time visible to CurrentTime() at once, without waiting for a
    // frame.
    TimeControl::SetServerTime(ms);
    TimeControl::Update();
  }
  template <class P>
  static void Until(P done) {
    // Runs frames until the condition holds or 8000 have passed. Giving up is not reported, so the
    // caller must check the outcome afterwards.
    for (int frame = 0; frame < 8000 && !done(); ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  static Popup* TopOpen() {
    auto opened = Popup::Opened();
    // Searches from the last opened popup back and skips those that are hidden, as the banner
    // popup is while its timeout popup shows.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
      if ((*it)->IsOpened()) return *it;
    return nullptr;
  }
  // Serves the banners, opens the popup and answers it once built.
  EventBannersPopup* Open(const std::vector<std::string>& banners) {
    news_ = "[";
    for (size_t i = 0; i < banners.size(); ++i) news_ += (i ? "," : "") + banners[i];
    news_ += "]";
    // The earliest possible time makes the fetch due, whatever an earlier opening stored.
    NewsControl::SetLastTime(DateTime::MinValue);
    bool fetched = false;
    NewsControl::GetNewsData([&](int32_t) { fetched = true; });
    // Must finish before the function goes on, because the callback writes to a local variable.
    Until([&] { return fetched; });
    NewsControl::UpdateDisplayList();
    // The news was fetched and the list built just before, so the popup opens on exactly these
    // banners.
    EventBannersAssist::Open([this] { ++completions_; });
    Until([] { return dynamic_cast<EventBannersPopup*>(TopOpen()) != nullptr; });
    // A few more frames let the popup finish building before the test looks at its items.
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
    return dynamic_cast<EventBannersPopup*>(TopOpen());
  }
  static std::vector<EventBannersItem*> Items(EventBannersAreaView* area) {
    std::vector<EventBannersItem*> items;
    for (const auto& item : area->bannerItems)
      if (item && item->gameObject()->activeSelf()) items.push_back(item.get());
    return items;
  }
  // Finds a shown banner by its list index. Inactive pool items are left out because they keep the
  // name of their last banner.
  static EventBannersItem* Named(EventBannersView* view, const std::string& name) {
    for (const auto& item : view->obj)
      if (item && item->gameObject()->activeSelf() && item->gameObject()->name() == name) return item.get();
    return nullptr;
  }

  std::string news_ = "[]";
  int fetches_ = 0;
  int completions_ = 0;
};

// With no banners both grids are off and both messages on. The content height is then the two base
// heights plus the bottom space.
TEST_F(EventBannersTest, NoBannersShowBothEmptyAreasAtTheirBaseHeights) {
  EventBannersPopup* pop = Open({});
  ASSERT_NE(pop, nullptr);
  EventBannersView* view = pop->bannerView.get();
  for (EventBannersAreaView* area : {view->eventAreaView.get(), view->noticeAreaView.get()}) {
    EXPECT_FALSE(area->gridArea->gameObject()->activeSelf());
    EXPECT_TRUE(area->nottingMessage->gameObject()->activeSelf());
    EXPECT_EQ(area->nottingMessage->text(), "No banners");
    EXPECT_FLOAT_EQ(area->GetAreaSizeY(), area->BASE_AREA_SIZE);
  }
  EXPECT_FLOAT_EQ(view->scrollRect->content()->sizeDelta().y,
                  view->eventAreaView->BASE_AREA_SIZE + view->noticeAreaView->BASE_AREA_SIZE + view->contant_bottom_space);
  EXPECT_FLOAT_EQ(view->noticeAreaRect->anchoredPosition().y, -view->eventAreaView->GetAreaSizeY());
  // Closing by the X button must call the opening caller back exactly once.
  pop->OnX();
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(completions_, 1);
}

TEST_F(EventBannersTest, FiveEventBannersInTwoColumnsMakeThreeRowsAndAPositionTwoBannerKeepsItsIndex) {
  std::vector<std::string> banners;
  for (int id = 1; id <= 5; ++id) banners.push_back(Banner(id, 1));
  // Position 2 belongs to neither area, yet the entry still takes index 5.
  banners.push_back(Banner(6, 2));
  // Ends 30 seconds after the start, so it still runs when the popup opens.
  banners.push_back(Banner(7, 0, ",\"endAt\":" + std::to_string(kNow + 30'000)));
  EventBannersPopup* pop = Open(banners);
  ASSERT_NE(pop, nullptr);
  EventBannersView* view = pop->bannerView.get();
  EventBannersAreaView* events = view->eventAreaView.get();
  EXPECT_EQ(Items(events).size(), 5u);
  EXPECT_EQ(Items(view->noticeAreaView.get()).size(), 1u);
  const engine::GridLayoutGroup& grid = *events->gridArea;
  // Five banners in two columns make three rows. With the template's numbers d is 3 * (150 + 14) =
  // 492 and the expected height 170 - 150 + 492 = 512.
  const float h = grid.cellSize.y, d = 3 * (h + grid.gridSpacing.y);
  ASSERT_EQ(grid.constraintCount, 2);
  EXPECT_FLOAT_EQ(events->GetAreaSizeY(), d < events->BASE_AREA_SIZE ? events->BASE_AREA_SIZE : events->BASE_AREA_SIZE - h + d);
  // The banner of the seventh entry keeps index 6: the entry shown nowhere holds 5.
  EXPECT_EQ(Named(view, "5"), nullptr);
  ASSERT_NE(Named(view, "6"), nullptr);
  EXPECT_EQ(Named(view, "6")->CurrentParam().objectID, 7);

  // It ends while the popup is open: the timeout popup, then a forced fetch
  // within a minute of the last, and the banners rebuilt without it.
  At(kNow + 40'000);
  const int before = fetches_;
  // Set before the press, so the forced fetch already receives the shorter list.
  news_ = "[" + Banner(1, 1) + "]";
  pop->OnNewsItem(Named(view, "6")->gameObject());
  engine::Engine::RunFrame();
  Popup* timeout = TopOpen();
  ASSERT_NE(timeout, pop);
  EXPECT_EQ(timeout->GetParam()->title, ViewControl::Text(199007001));  // locale popup 70
  timeout->OnOk();
  // Also waits for the loading indicator to end, since the fetch is counted before its answer has
  // been handled.
  Until([&] { return fetches_ > before && !LoadingIndicator::IsActive(); });
  for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
  // One fetch more, although the last one was moments ago: the press moved the last fetch time
  // back a day.
  EXPECT_EQ(fetches_, before + 1);
  EXPECT_EQ(Items(events).size(), 1u);
  EXPECT_TRUE(view->noticeAreaView->nottingMessage->gameObject()->activeSelf());
}

// Checks the 24-hour limit from both sides with 2 and 30 hours left. The third banner has the
// deadline flag but no end, and must not get the badge.
TEST_F(EventBannersTest, TheEndsSoonBadgeShowsUnderADayLeftAndNeverWithoutAnEnd) {
  const std::string deadline = ",\"deadlineIconUse\":true,\"endAtuse\":true,\"textColor\":\"FF8040FF\"";
  EventBannersPopup* pop = Open({Banner(1, 1, deadline + ",\"endAt\":" + std::to_string(kNow + 2 * kHourMs)),
                                 Banner(2, 1, deadline + ",\"endAt\":" + std::to_string(kNow + 30 * kHourMs)),
                                 Banner(3, 1, ",\"deadlineIconUse\":true,\"popularIconUse\":true")});
  ASSERT_NE(pop, nullptr);
  struct Case {
    const char* name;
    bool soon;
  } cases[] = {{"0", true}, {"1", false}, {"2", false}};
  for (const Case& c : cases) {
    EventBannersItem* item = Named(pop->bannerView.get(), c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->limitedBadgeOjb->activeSelf(), c.soon) << c.name;
    EXPECT_EQ(item->limitedTitleLab->text(), c.soon ? "Soon" : "") << c.name;
  }
  EventBannersItem* first = Named(pop->bannerView.get(), "0");
  // Searching backwards from position 0 matches only at the start, so this tests the prefix; the
  // rest depends on how the end time is formatted.
  EXPECT_EQ(first->endDayLab->text().rfind("until ", 0), 0u) << first->endDayLab->text();
  EXPECT_EQ(first->endDayLab->color().ToColor32(), engine::Color32(0xFF, 0x80, 0x40, 0xFF));
  EXPECT_TRUE(Named(pop->bannerView.get(), "2")->popularBadgeOjb->activeSelf());
}

TEST_F(EventBannersTest, ARunningBannerHidesThePopupForItsLinkAndOutsideTheLobbyTheAnswerClosesIt) {
  EventBannersPopup* pop = Open({Banner(1, 1, "", "gn://popupbanner"), Banner(2, 0, "", "gn://unknownhost")});
  ASSERT_NE(pop, nullptr);
  // The popup is neither hidden nor closed by this link, so it is still the top one.
  pop->OnNewsItem(Named(pop->bannerView.get(), "0")->gameObject());  // its own link: nothing more
  EXPECT_TRUE(pop->IsOpened());
  EXPECT_EQ(TopOpen(), pop);
  pop->OnNewsItem(Named(pop->bannerView.get(), "1")->gameObject());
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
  EXPECT_FALSE(pop->IsOpened());  // no lobby in this test: the router's answer closes it
  // Closing through the link's answer calls the opening caller back just as the X button does.
  EXPECT_EQ(completions_, 1);

  // A name that is no number is logged and ignored.
  pop = Open({Banner(1, 1)});
  engine::GameObject* odd = Named(pop->bannerView.get(), "0")->gameObject();
  // Renaming the object breaks the link between name and list index that OnNewsItem() needs.
  odd->SetName("banner");
  pop->OnNewsItem(odd);
  EXPECT_TRUE(pop->IsOpened());
}

TEST_F(EventBannersTest, TheClockUsesTheCultureOfTheLanguageAndDropsTheWeekCharacter) {
  // The weekday is part of the pattern, so a known Monday shows which culture was used.
  const DateTime monday(2026, 12, 28, 10, 30, 5);
  EXPECT_EQ(EventBannersPopup::ClockText("yyyy/MM/dd (ddd) HH:mm:ss", monday, 1), "2026/12/28 (月) 10:30:05");
  // Languages other than 1 share a culture whose short weekday begins with 週; the expected text
  // has the bracket and the day but not that character.
  EXPECT_EQ(EventBannersPopup::ClockText("yyyy/MM/dd (ddd) HH:mm:ss", monday, 2), "2026/12/28 (一) 10:30:05");
  EXPECT_EQ(EventBannersPopup::ClockText("yyyy/MM/dd (ddd) HH:mm:ss", monday, 0), "2026/12/28 (一) 10:30:05");
}

// The second opening comes before the first has shown a popup, so the first caller is completed
// inside the second Open() call, without a frame in between.
TEST_F(EventBannersTest, ASecondOpeningCompletesTheFirstCaller) {
  int first = 0, second = 0;
  EventBannersAssist::Open([&] { ++first; });
  EventBannersAssist::Open([&] { ++second; });
  EXPECT_EQ(first, 1);
  Until([] { return dynamic_cast<EventBannersPopup*>(TopOpen()) != nullptr; });
  ASSERT_NE(TopOpen(), nullptr);
  TopOpen()->OnX();
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
  // Still 1 after the popup closed: the late answer to the first fetch belongs to an old
  // generation and calls nobody.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace gn
