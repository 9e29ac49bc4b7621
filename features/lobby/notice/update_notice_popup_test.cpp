// The update-notice popup built from its template: arrows and dragging by
// page count, the automatic turn and an arrow restarting it, the dots; and
// the flow against the stand-in server: the today box and the server day,
// the notice button, windows about to start or end, a second opening and an
// answer that cannot be read.

#include "features/lobby/notice/update_notice_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "devserver/command_table.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_test_support.h"
#include "features/lobby/update_notice_assist.h"
#include "features/lobby/update_notice_control.h"

namespace gn {
namespace {

// Opens the popup directly with made-up pages and records what it calls back: toggles_ counts
// presses of the today box, jumps_ collects the index reported for each completed page jump.
class UpdateNoticePopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterUpdateNoticeTemplate();
  }
  // The pages carry a null image path, so these tests need no picture. The two frames run here
  // already count towards refreshTime, about 0.03 s of it.
  UpdateNoticePopup* Open(int pages, float refreshTime = 5) {
    auto p = std::make_shared<UpdateNoticePopup::Params>();
    for (int i = 0; i < pages; ++i) p->cellParams.push_back({nullptr, "page " + std::to_string(i), "text"});
    p->refreshTime = refreshTime;
    p->todayCheckBoxActive = true;
    p->closeToggle = [this] { ++toggles_; };
    p->pageJumpComplete = [this](int32_t index) { jumps_.push_back(index); };
    auto* pop = dynamic_cast<UpdateNoticePopup*>(ViewControl::OpenPopup(UpdateNoticePopup::kName, p));
    Frame(2);
    return pop;
  }
  // Runs frames for `seconds` of game time (60 frames a second).
  void Seconds(float seconds) { Frame(static_cast<int>(seconds * 60)); }
  static std::vector<float> DotXs(const UpdateNoticePopup* pop) {
    std::vector<float> xs;
    for (const auto& dot : pop->Dots()) xs.push_back(engine::ui::RectOf(*dot->gameObject())->anchoredPosition().x);
    return xs;
  }
  int toggles_ = 0;
  std::vector<int32_t> jumps_;
};

// The wait is 5 s, so 5.5 s covers one turn. With a single page the turn wraps from 0 to 0 but
// still reports a completed jump, hence exactly one entry in jumps_.
TEST_F(UpdateNoticePopupTest, OnePageHasNoArrowsNoDraggingAndTurnsOntoItself) {
  UpdateNoticePopup* pop = Open(1);
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->leftArrow->activeSelf());
  EXPECT_FALSE(pop->rightArrow->activeSelf());
  EXPECT_FALSE(pop->scroller->scrollRect()->horizontal());
  Seconds(5.5f);
  EXPECT_EQ(pop->PageIndex(), 0);
  EXPECT_EQ(jumps_, std::vector<int32_t>{0});
}

TEST_F(UpdateNoticePopupTest, ThreePagesTurnEveryRefreshTimeAndAnArrowRestartsTheWait) {
  UpdateNoticePopup* pop = Open(3, 5);
  EXPECT_TRUE(pop->leftArrow->activeSelf() && pop->rightArrow->activeSelf());
  EXPECT_TRUE(pop->scroller->scrollRect()->horizontal());
  std::vector<int32_t> pages;
  for (int turn = 0; turn < 3; ++turn) {
    // The checks sit on either side of each multiple of 5 s: 4.8 and 5.4 s, then 5.4 + 4.4 = 9.8
    // and 10.4 s, then 14.8 and 15.4 s. The shorter later waits make up for the 0.4 s already
    // spent after the turn before.
    Seconds(turn == 0 ? 4.8f : 4.4f);  // 0.2 s before the turn
    EXPECT_EQ(static_cast<int>(jumps_.size()), turn) << "not before 5 s";
    Seconds(0.6f);  // 0.4 s after it, the 0.3 s jump done
    pages.push_back(pop->PageIndex());
  }
  EXPECT_EQ(pages, (std::vector<int32_t>{1, 2, 0}));

  // About 15.4 s have passed and page 0 shows. The arrow comes at 18.4 s, so the old wait would
  // end at 20 s and the new one no earlier than 23.4 s. The checks at 23.1 and 24.1 s fall on
  // either side of that.
  Seconds(3);
  pop->OnRight();
  Seconds(0.5f);
  EXPECT_EQ(pop->PageIndex(), 1);
  Seconds(4.2f);  // past the 5 s of the old wait, within the new one
  EXPECT_EQ(pop->PageIndex(), 1);
  Seconds(1);
  EXPECT_EQ(pop->PageIndex(), 2);
  // Both presses come before another frame runs, and only one may count: from page 2 the result is
  // 1, not 0.
  pop->OnLeft();
  pop->OnLeft();
  Seconds(1);
  EXPECT_EQ(pop->PageIndex(), 1);
}

TEST_F(UpdateNoticePopupTest, DotsAreCentredAndOnlyTheCurrentPagesIsOn) {
  UpdateNoticePopup* pop = Open(2);
  const float w = pop->dotIntervalWidth;
  // The row is centred on x = 0 with one interval between neighbours. For an interval of 28, two
  // dots stand at -14 and 14, three at -28, 0 and 28.
  EXPECT_EQ(DotXs(pop), (std::vector<float>{-w / 2, w / 2}));
  pop->Close();
  Frame(2);
  pop = Open(3);
  EXPECT_EQ(DotXs(pop), (std::vector<float>{-w, 0, w}));
  // Without the tween the jump needs no 0.3 s to play, so a single frame is enough before the dots
  // are read.
  pop->JumpToDataIndex(2, false);
  Frame();
  for (size_t i = 0; i < 3; ++i) {
    const bool on = i == 2;
    EXPECT_EQ(pop->Dots()[i]->color().ToColor32(), on ? pop->DotOnColor : pop->DotOffColor) << i;
    // dotSprites is indexed by the DOT values, 0 for off and 1 for on.
    EXPECT_EQ(pop->Dots()[i]->sprite(), pop->dotSprites[on ? 1 : 0]) << i;
  }
}

// The close callback here is the fixture's counter, so this checks that one press calls it once
// and leaves the popup closed.
TEST_F(UpdateNoticePopupTest, TheTodayBoxStoresTheStampAndCloses) {
  UpdateNoticePopup* pop = Open(2);
  EXPECT_TRUE(pop->todayCheckBox->activeSelf());
  pop->OnTodayCloseToggle();
  Frame(2);
  EXPECT_EQ(toggles_, 1);
  EXPECT_FALSE(pop->IsOpened());
}

// Runs the whole flow, from the notice answer through UpdateNoticeAssist to the popup, with the
// server time pinned to kNow.
class UpdateNoticeFlowTest : public assettest::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    RegisterPopupTemplates();
    RegisterUpdateNoticeTemplate();
    CreatePersistentUI();
    // The notice windows are written as offsets from kNow, so the server time has to be set before
    // any test serves them.
    TimeControl::SetServerTime(kNow);
    TimeControl::Update();
    UserControl::Open(test::PlayerInDisplayLanguage());
    cardtest::Locales(R"([{"code":63215001,"enUS":"Not today"}])");
  }
  // These stores and controls are reached through static calls, so whatever stayed open would
  // carry over into the next test. The base fixture was set up first and is torn down last.
  void TearDown() override {
    Storage<int32_t, LocaleData>::Close();
    Popup::Purge();
    LoadingIndicator::Complete();
    UpdateNoticeAssist::Close();
    UpdateNoticeControl::Close();
    UserControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    TimeControl::Reset();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }
  // Serves notices of the game language with the given window (ms from now; 0: open).
  void Serve(const std::vector<std::pair<int64_t, int64_t>>& windows, const char* raw = nullptr) {
    std::string json = "[";
    // Taken from the running game, so that the notices match its language whatever that is.
    const std::string lang = std::to_string(static_cast<int>(LocaleControl::LanguageBuiltInType()));
    for (size_t i = 0; i < windows.size(); ++i) {
      if (i) json += ",";
      json += R"({"code":)" + std::to_string(i + 1) + R"(,"targetLanguage":)" + lang + R"(,"orderIndex":1,)" +
              R"("imageUrl":")" + Base() + "notice" + std::to_string(i + 1) + R"(.png","title":"t","description":"d")";
      // A zero leaves the field out altogether. {3000, 0} starts in 3 s and has no end; {0, 3000}
      // has no start and ends in 3 s.
      if (windows[i].first) json += R"(,"starAt":)" + std::to_string(kNow + windows[i].first);
      if (windows[i].second) json += R"(,"endAt":)" + std::to_string(kNow + windows[i].second);
      json += "}";
    }
    json += "]";
    // A raw answer replaces the whole list, and the windows then play no part.
    const std::string answer = raw ? raw : json;
    // The handler keeps its own copy of the answer, since it can be called after Serve has
    // returned.
    server_->Commands().Add("Promotion", "getNoticePopupData", [answer](const devserver::CommandCall&) {
      devserver::CommandAnswer a;
      a.resultJson = answer;
      return a;
    });
    bool done = false;
    UpdateNoticeControl::Open([&] { done = true; });
    Until([&] { return done; });
  }
  // Gives up silently after 8000 frames, so a test must check the state it waited for. The short
  // sleep gives work on other threads time to get on between frames.
  template <class P>
  void Until(P done) {
    for (int frame = 0; frame < 8000 && !done(); ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  static UpdateNoticePopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* u = dynamic_cast<UpdateNoticePopup*>(p); u && u->IsOpened()) return u;
    return nullptr;
  }
  // Opens the flow; answers the callback's value, after closing a popup it showed with X.
  std::optional<bool> Run(bool isForce, bool checkBox, bool tickBox = false) {
    // Stays empty when the callback never came, and an empty optional equals neither true nor
    // false, so a lost answer fails either expectation.
    std::optional<bool> answer;
    UpdateNoticeAssist::Open(isForce, checkBox, [&](bool ok) { answer = ok; });
    // Waits for either outcome, because a refused opening answers without showing a popup.
    Until([&] { return answer.has_value() || Shown() != nullptr; });
    if (UpdateNoticePopup* pop = Shown()) {
      engine::Engine::RunFrame();
      if (tickBox)
        pop->OnTodayCloseToggle();
      else
        pop->OnX();
      Until([&] { return answer.has_value(); });
    }
    return answer;
  }
  static constexpr int64_t kNow = 1'800'000'000'000;
};

TEST_F(UpdateNoticeFlowTest, TheTickedBoxHidesTheAutomaticPopupForTheServerDayButNotTheButtons) {
  Serve({{0, 0}});
  EXPECT_EQ(Run(true, true, /*tickBox=*/true), true);
  EXPECT_TRUE(UpdateNoticeControl::SameTodayCheck());
  std::optional<bool> again;
  // No frame runs between this call and the check, so the refusal has to come from inside Open
  // itself.
  UpdateNoticeAssist::Open(true, true, [&](bool ok) { again = ok; });
  EXPECT_EQ(again, false);  // at once
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(Run(true, false), true);  // the lobby's notice button

  // Adding 86,400,000 ms reaches the next server day whatever the hour of kNow, and the ticked box
  // no longer holds.
  TimeControl::SetServerTime(kNow + 24LL * 3600 * 1000);
  TimeControl::Update();
  EXPECT_EQ(Run(true, true), true);
}

TEST_F(UpdateNoticeFlowTest, NoticesAboutToStartOrEndAndUnreadableAnswersShowNothing) {
  // The first notice has not started. The second is within its window at kNow but ends 3 s later,
  // and it must not count as valid either.
  Serve({{3000, 0}, {0, 3000}});
  EXPECT_FALSE(UpdateNoticeControl::IsValid());
  EXPECT_EQ(Run(true, true), false);
  EXPECT_EQ(Run(false, false), false);

  // An object arrives where the control otherwise gets an array. The control must still open, with
  // an empty list, so that the flow can go on and answer false.
  Serve({}, R"({"noticeInfo":[]})");
  EXPECT_TRUE(UpdateNoticeControl::IsOpened());
  EXPECT_TRUE(UpdateNoticeControl::DisplayList().empty());
  EXPECT_EQ(Run(true, true), false);
}

TEST_F(UpdateNoticeFlowTest, ASecondOpeningAnswersTheFirstCallerFalseFirst) {
  Serve({{0, 0}});
  std::vector<std::string> calls;
  UpdateNoticeAssist::Open(true, true, [&](bool ok) { calls.push_back(ok ? "first ok" : "first no"); });
  UpdateNoticeAssist::Open(true, true, [&](bool ok) { calls.push_back(ok ? "second ok" : "second no"); });
  // Checked before any frame runs: the second Open itself answers the first caller, so that caller
  // is not left waiting for a popup that now belongs to the second.
  EXPECT_EQ(calls, std::vector<std::string>{"first no"});
  Until([] { return Shown() != nullptr; });
  ASSERT_NE(Shown(), nullptr);
  Shown()->OnX();
  Until([&] { return calls.size() == 2; });
  EXPECT_EQ(calls, (std::vector<std::string>{"first no", "second ok"}));
}

}  // namespace
}  // namespace gn
