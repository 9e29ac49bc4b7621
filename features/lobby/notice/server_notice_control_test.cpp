// The ticker's store: which notice runs when (list order, window with both
// ends, interval after the last showing, the game language's text), that a
// list of the held version keeps the last showings, and when the ticker view
// may start a text (the scenes, and the popups that cover the screen).

#include "features/lobby/notice/server_notice_control.h"

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "data/locale_control.h"
#include "features/lobby/notice/server_notice.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

constexpr int64_t kNoon = 1'800'000'000'000;  // a server time in milliseconds
constexpr int64_t kMinute = 60'000;

SimpleNotice Notice(int16_t code, std::string kr, std::string en, int16_t interval,
                    std::optional<int64_t> start = std::nullopt, std::optional<int64_t> end = std::nullopt,
                    bool enabled = true) {
  SimpleNotice n;
  n.code = code;
  n.commentKR = std::move(kr);
  n.commentEN = std::move(en);
  n.intervalTime = interval;
  n.isEnable = enabled;
  n.timeStartAt = start;
  n.timeEndAt = end;
  return n;
}

class ServerNoticeControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language_ = LocaleControl::LanguageCode();
    LocaleControl::SetLanguageCode(Language::koKR);
    At(kNoon);
    ServerNoticeControl::Open();
  }
  void TearDown() override {
    ServerNoticeControl::Close();
    LocaleControl::SetLanguageCode(language_);
    TimeControl::Reset();
  }
  static void At(int64_t ms) {
    TimeControl::SetServerTime(ms);
    TimeControl::Update();
  }
  int16_t language_ = 0;
};

TEST_F(ServerNoticeControlTest, TwoDueNoticesRunInListOrderAndTheIntervalCountsFromTheLastShowing) {
  ServerNoticeControl::SetData({Notice(1, "first", "", 10), Notice(2, "second", "", 1)});
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "first");
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "second");
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "");  // both wait for their interval

  At(kNoon + kMinute);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "");  // exactly one minute: not yet later
  At(kNoon + kMinute + 1000);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "second");
  At(kNoon + 10 * kMinute);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "second");  // the first one waits its ten minutes
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "");
  At(kNoon + 10 * kMinute + 1000);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "first");
}

TEST_F(ServerNoticeControlTest, TheWindowHoldsBothEndsAndANoticeOutsideItNeverRuns) {
  ServerNoticeControl::SetData({Notice(1, "later", "", 0, kNoon + 1000), Notice(2, "ended", "", 0, {}, kNoon - 1000),
                                Notice(3, "ends now", "", 0, {}, kNoon), Notice(4, "off", "", 0, {}, {}, false)});
  EXPECT_EQ(ServerNoticeControl::ServerNoticeListKR().size(), 3u);  // the window is tested when picking
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "ends now");
  At(kNoon + 1000);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "later");
  At(kNoon + 2000);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "later");  // interval 0: at any later time
}

TEST_F(ServerNoticeControlTest, TheGameLanguagePicksTheListAndItsText) {
  ServerNoticeControl::SetData({Notice(1, "korean only", "", 0), Notice(2, "both kr", "both en", 0)});
  EXPECT_EQ(ServerNoticeControl::ServerNoticeListKR().size(), 2u);
  ASSERT_EQ(ServerNoticeControl::ServerNoticeListEN().size(), 1u);
  LocaleControl::SetLanguageCode(Language::enUS);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "both en");
}

TEST_F(ServerNoticeControlTest, ARepeatedCodeKeepsTheLaterRecordAndAClosedStoreIgnoresCalls) {
  ServerNoticeControl::SetData({Notice(5, "old", "", 0), Notice(5, "new", "", 0)});
  ASSERT_EQ(ServerNoticeControl::Map().size(), 1u);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "new");

  ServerNoticeControl::Close();
  ServerNoticeControl::SetData({Notice(1, "x", "", 0)});
  ServerNoticeControl::SetServerNoticeVersion(3);
  EXPECT_EQ(ServerNoticeControl::ServerNoticeVersion(), 0);
  EXPECT_EQ(ServerNoticeControl::GetServerNotice(), "");
}

TEST(ServerNoticeTicker, RunsOnlyOutsideTheTitleLoadingAndPlayScenes) {
  struct Row {
    SCENE_TYPE scene;
    bool runs;
  };
  const Row rows[] = {{SCENE_TYPE::None, false},         {SCENE_TYPE::Entry, false},
                      {SCENE_TYPE::Title, false},        {SCENE_TYPE::Lobby, true},
                      {SCENE_TYPE::Inventory, true},     {SCENE_TYPE::CardBook, true},
                      {SCENE_TYPE::Help, true},          {SCENE_TYPE::SelectMusic, true},
                      {SCENE_TYPE::SelectMusicNova, true}, {SCENE_TYPE::IngameLoading, false},
                      {SCENE_TYPE::Ingame, false},       {SCENE_TYPE::Result, true}};
  for (const Row& row : rows) EXPECT_EQ(ServerNotice::IsTickerScene(row.scene), row.runs) << static_cast<int>(row.scene);
  EXPECT_FALSE(ServerNotice::CheckPopup());  // no popup open
}

// A store popup: it marks itself as the store.
class TickerStorePopup : public engine::ComponentOf<TickerStorePopup, Popup> {
 public:
  TickerStorePopup() { isStorePopup = true; }
};

using ServerNoticePopupTest = ui_test::PersistentUiTest;

// The store popup open alone leaves the ticker free; a popup over it (a buy
// confirmation) covers the screen, as does any popup without the store.
TEST_F(ServerNoticePopupTest, TheStoreAloneLeavesTheTickerFreeAndAPopupOverItCovers) {
  constexpr const char* kStore = "Custom/Popup_TickerStore";
  constexpr const char* kNotice = "System/Popup_Notice_1Btn";
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + kStore, [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<TickerStorePopup>();
  });
  auto open = [this](const char* name) {
    auto p = std::make_shared<Popup::Params>();
    p->message = "Message";
    p->btnOkText = "OK";
    Popup* pop = ViewControl::OpenPopup(name, p, {});
    Frame();
    return pop;
  };
  EXPECT_FALSE(ServerNotice::CheckPopup());
  Popup* store = open(kStore);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(ServerNotice::CheckPopup()) << "the store alone";
  Popup* buy = open(kNotice);
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(ServerNotice::CheckPopup()) << "a buy popup over the store";
  buy->Close();
  for (int frame = 0; frame < 120 && Popup::OpenCount() > 1; ++frame) Frame();  // its closing plays out
  EXPECT_FALSE(ServerNotice::CheckPopup());
  store->Close();
  for (int frame = 0; frame < 120 && Popup::OpenCount() > 0; ++frame) Frame();
  ASSERT_NE(open(kNotice), nullptr);
  EXPECT_TRUE(ServerNotice::CheckPopup()) << "a popup without the store";
}

}  // namespace
}  // namespace gn
