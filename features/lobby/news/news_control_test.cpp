// The news store against the stand-in server: the 60 s fetch guard, the
// lists by language, window and index, the lobby and banner lists by
// bannerLocate, the pictures of league tips and extra news, and the extra
// news's yearly window, also across the new year.

#include "features/lobby/news/news_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "data/asset/asset_control.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "devserver/command_table.h"
#include "features/lobby/news/extra_news_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

// Base server time in milliseconds; the fetch and list tests step on from it by small offsets such
// as 60'001.
constexpr int64_t kNow = 1'800'000'000'000;

// Builds one news record as JSON. The extra text is pasted in before the closing brace, so it must
// begin with a comma, and nothing is escaped.
std::string Item(int64_t id, int language, int index, int locate, const std::string& uri = "https://example.test/a",
                 const std::string& extra = "") {
  return "{\"ObjectID\":" + std::to_string(id) + ",\"targetLanguage\":" + std::to_string(language) +
         ",\"orderIndex\":" + std::to_string(index) + ",\"bannerLocate\":" + std::to_string(locate) +
         ",\"image\":\"http://cdn.test/" + std::to_string(id) + ".png\",\"uri\":\"" + uri + "\"" + extra + "}";
}

// Runs the news store against a local server whose getNewsData answer each test sets through
// answer_. Time moves only when a test calls At, which makes the 60 s guard and the display
// windows exact.
class NewsControlTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    At(kNow);
    lang_ = static_cast<int>(LocaleControl::LanguageBuiltInType());
    // The handler reads answer_ when a request arrives, so a test can change the answer between
    // fetches. calls_ counts the requests that reached the server, which tells a real fetch from
    // one the guard answered.
    server_->Commands().Add("Promotion", "getNewsData", [this](const devserver::CommandCall&) {
      ++calls_;
      devserver::CommandAnswer answer;
      answer.resultJson = answer_;
      return answer;
    });
  }
  // The stores, download paths and clock are static and outlive the fixture, so they are reset
  // here to keep one test's news and time out of the next.
  void TearDown() override {
    NewsControl::Close();
    ExtraNewsControl::Close();
    Storage<int16_t, ExtraNewsData>::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    TimeControl::Reset();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }
  static void At(int64_t ms) {
    TimeControl::SetServerTime(ms);
    TimeControl::Update();
  }
  // Runs engine frames until the callback delivers a code, with 0 standing for no answer yet. A
  // fetch that is not due answers before the loop, so no frame runs. After 5000 frames it gives up
  // and returns 0, which fails the comparisons with 1000.
  int32_t Fetch() {
    int32_t code = 0;
    NewsControl::GetNewsData([&](int32_t c) { code = c; });
    for (int frame = 0; frame < 5000 && code == 0; ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return code;
  }
  static std::vector<int64_t> Ids(const std::vector<NewsControl::DataPtr>& list) {
    std::vector<int64_t> ids;
    for (const auto& d : list) ids.push_back(d->ObjectID());
    return ids;
  }
  std::string answer_ = "[]";
  int calls_ = 0;
  int lang_ = 0;
};

TEST_F(NewsControlTest, FetchesAtMostOnceAMinuteOfServerTimeAndAFailureKeepsLastTime) {
  ASSERT_EQ(Fetch(), 1000);
  EXPECT_EQ(calls_, 1);
  const DateTime last = NewsControl::LastTime();
  At(kNow + 60'000);
  EXPECT_EQ(Fetch(), 1000);  // exactly 60 s: not due
  // The unchanged count shows that the 1000 came from the guard and not from the server.
  EXPECT_EQ(calls_, 1);

  // An object where a list is expected makes the request fail. One millisecond past the minute,
  // 60.001 s, is enough for it to be sent.
  answer_ = "{\"not\":\"an array\"}";
  At(kNow + 60'001);
  EXPECT_NE(Fetch(), 1000);
  EXPECT_EQ(calls_, 2);
  EXPECT_EQ(NewsControl::LastTime(), last);
  EXPECT_TRUE(NewsControl::IsOpened());  // the earlier map stays

  NewsControl::Close();
  answer_ = "[]";
  EXPECT_EQ(Fetch(), 1000);
  EXPECT_EQ(calls_, 3);
}

TEST_F(NewsControlTest, ListsTheLanguagesItemsInTheirWindowByIndexAndSortsThemByLocation) {
  const int other = lang_ == 0 ? 1 : 0;
  // Item 5 ends exactly at kNow and is still expected in the first listing, so the end of a window
  // belongs to it. Item 6 starts at kNow + 1000 and is expected at that very moment, so the start
  // does too.
  const std::string ends = ",\"endAt\":" + std::to_string(kNow);
  const std::string later = ",\"startAt\":" + std::to_string(kNow + 1000);
  // At kNow item 3 falls out by language, 6 has not begun and 7 has no readable link. The others
  // have the indexes 2:1, 4:1, 5:2, 1:3 and 8:4, which gives the order 2, 4, 5, 1, 8.
  answer_ = "[" + Item(1, lang_, 3, 1) + "," + Item(2, lang_, 1, 0) + "," + Item(3, other, 0, 1) + "," +
            Item(4, lang_, 1, 2) + "," + Item(5, lang_, 2, 7, "https://example.test/b", ends) + "," +
            Item(6, lang_, 0, 1, "https://example.test/c", later) + "," + Item(7, lang_, 5, 1, "not a link") + "," +
            Item(8, lang_, 4, 1, "gn://popupbanner", ",\"textColor\":\"FF8040FF\",\"externalUrl\":1") + "]";
  ASSERT_EQ(Fetch(), 1000);
  EXPECT_EQ(NewsControl::Map().size(), 7u);  // the unreadable link is dropped alone; other languages are kept
  NewsControl::UpdateDisplayList();
  EXPECT_EQ(Ids(NewsControl::DisplayList()), (std::vector<int64_t>{2, 4, 5, 1, 8}));  // ties keep answer order
  EXPECT_EQ(Ids(NewsControl::LobbyDisplayList()), (std::vector<int64_t>{1, 8}));
  EXPECT_EQ(Ids(NewsControl::BannerDisplayList()), (std::vector<int64_t>{2, 4, 5}));

  const NewsControl::Data* banner = NewsControl::Find(8);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->IsOpenPopupBannerURI());
  EXPECT_TRUE(banner->External());
  // Item 8 is in the lobby but has a text colour, which rules out a music banner; item 1 below has
  // none and counts as one.
  EXPECT_FALSE(banner->MusicBanner());
  EXPECT_EQ(banner->TextColor().r, 0xFF);
  EXPECT_EQ(banner->TextColor().a, 0xFF);
  const NewsControl::Data* plain = NewsControl::Find(1);
  EXPECT_TRUE(plain->MusicBanner());
  EXPECT_EQ(plain->TextColor().a, 0);
  // The file is named after the item's id, not after the picture's address.
  EXPECT_EQ(plain->ImagePath()->UnsafeAccess_FilePath(), AssetControl::PATH_FOLDER_IMAGE() + "news/1.i.bytes");

  At(kNow + 1000);  // 5 has ended, 6 has begun
  // Moving the clock alone changes no list; they are rebuilt here from the same map without a
  // fetch. Item 6 has index 0 and so comes first.
  NewsControl::UpdateDisplayList();
  EXPECT_EQ(Ids(NewsControl::DisplayList()), (std::vector<int64_t>{6, 2, 4, 1, 8}));
}

TEST_F(NewsControlTest, AnExtraNewsItemListsOnlyWithACurrentEntryAndTakesItsPictureAndLink) {
  answer_ = "[" + Item(9, lang_, 0, 1, "gn://extranews") + "]";
  ASSERT_EQ(Fetch(), 1000);
  NewsControl::UpdateDisplayList();
  EXPECT_TRUE(NewsControl::DisplayList().empty());  // the extra news is closed

  auto entry = std::make_shared<ExtraNewsData>();
  // The code returns in the picture name: item 9 with entry 12 is stored as 9_12.
  entry->code = 12;
  entry->targetLanguage = static_cast<Language>(lang_);
  entry->image = "http://cdn.test/extra.png";
  entry->uri = "gn://store?type=diamond";
  Storage<int16_t, ExtraNewsData>::Open({entry}, [](const ExtraNewsData& d) { return d.code; });
  ExtraNewsControl::Open();
  // No second fetch is needed: the item stayed in the map while it was unlisted, and the rebuild
  // puts the entry's picture and link on that same object.
  NewsControl::UpdateDisplayList();
  ASSERT_EQ(Ids(NewsControl::LobbyDisplayList()), (std::vector<int64_t>{9}));
  const NewsControl::Data* item = NewsControl::Find(9);
  EXPECT_EQ(item->ImagePath()->UnsafeAccess_FilePath(), AssetControl::PATH_FOLDER_IMAGE() + "extraNews/9_12.i.bytes");
  EXPECT_EQ(item->PressUri().OriginalString(), "gn://store?type=diamond");
}

// The record's years, 2020 and 2021, must not matter: only its days from 20 December to 5 January
// count, checked here against dates in 2030.
TEST(ExtraNewsWindow, RecursEveryYearAndAWindowAcrossTheNewYearHoldsBothEnds) {
  auto record = std::make_shared<ExtraNewsData>();
  record->timeStartAt = TimeExtension::DateTimeToUnixTimeMs(DateTime(2020, 12, 20));
  record->timeEndAt = TimeExtension::DateTimeToUnixTimeMs(DateTime(2021, 1, 5));
  ExtraNewsControl::Data entry(record);
  struct Row {
    DateTime now;
    bool shown;
  };
  // The early January rows lie in a window that began the December before, the late December rows
  // in one that ends the January after. 6 January and 19 December lie just outside on either side.
  const Row rows[] = {{DateTime(2030, 1, 1), true},   {DateTime(2030, 1, 4, 23), true},
                      {DateTime(2030, 1, 6), false},  {DateTime(2030, 7, 1), false},
                      {DateTime(2030, 12, 19), false}, {DateTime(2030, 12, 20, 0, 0, 6), true},
                      {DateTime(2030, 12, 31, 23), true}};
  for (const Row& row : rows) {
    // SetYear fits the window to the row's date, so it has to come before each check.
    entry.SetYear(row.now);
    EXPECT_EQ(entry.IsDisplayed(row.now), row.shown) << row.now.ToString();
  }
}

}  // namespace
}  // namespace gn
