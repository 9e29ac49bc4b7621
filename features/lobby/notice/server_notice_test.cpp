// The ticker strip on screen: where it runs, and that a running text never
// lies over a popup or the in-app page: it waits hidden, held where it was,
// and runs on once they are gone.

#include "features/lobby/notice/server_notice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "app/ui/popup.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"
#include "features/lobby/top_bar/top_view.h"
#include "services/webview/webview_manager.h"

namespace gn {
namespace {

// A page of the web view that shows while `shown` is set.
struct Page : IWebviewRoot {
  // The popup-free cover: the ticker asks IsShow() on each Update, so flipping this flag is enough
  // to open or close the page.
  bool shown = false;
  bool IsShow() const override { return shown; }
  bool CanGoBack() const override { return false; }
  void Back() override {}
  void Hide() override { shown = false; }
  void Show(std::string_view, std::function<void()>) override { shown = true; }
};

class ServerNoticeStripTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    ticker_ = ServerNotice::Build(*ui);
    ASSERT_NE(ticker_, nullptr);
    gameRoot_ = WebviewManager::Root();
    // The fixture's page stands in the global root for the length of a test; the earlier root is
    // kept so that TearDown can put it back.
    WebviewManager::SetRoot(&page_);
  }
  void TearDown() override {
    // page_ dies with the fixture, so the global root must stop pointing at it here.
    WebviewManager::SetRoot(gameRoot_);
    Popup::CloseAll(true);
    PersistentUiTest::TearDown();
  }
  bool StripShown() const { return ticker_->noticeObj->activeInHierarchy(); }
  // This is the value the ticker's clip drives, from 1136 down to -1136.
  float TextX() const {
    return static_cast<const engine::RectTransform*>(ticker_->label->transform())->anchoredPosition().x;
  }

  ServerNotice* ticker_ = nullptr;
  Page page_;
  IWebviewRoot* gameRoot_ = nullptr;
};

TEST_F(ServerNoticeStripTest, TheStripRunsAlongTheScreensTopEdgeClearOfTheTopBar) {
  TopView* bar = TopView::Build(*ui);
  ASSERT_NE(bar, nullptr);
  Frame();
  engine::Vector3 strip[4], top[4], canvas[4];
  // Corner 1 lies above corner 0, so their y values give a rectangle's top and bottom. World
  // positions make rectangles under different parents comparable.
  ticker_->noticeObj->GetComponent<engine::RectTransform>()->GetWorldCorners(strip);
  bar->GetComponent<engine::RectTransform>()->GetWorldCorners(top);
  ticker_->GetComponent<engine::RectTransform>()->GetWorldCorners(canvas);
  EXPECT_FLOAT_EQ(strip[1].y, canvas[1].y) << "flush with the screen's top edge";
  EXPECT_GE(strip[0].y, top[1].y) << "above the top bar";
  // The store's counters and X begin 20 and 27 units down the screen.
  const float unit =
      (canvas[1].y - canvas[0].y) / ticker_->GetComponent<engine::RectTransform>()->rect().height;
  // Dividing by unit turns world height back into canvas units; the strip's 24 pass with half a
  // unit left for rounding.
  EXPECT_LE((strip[1].y - strip[0].y) / unit, 24.5f);
}

TEST_F(ServerNoticeStripTest, ARunningTextWaitsHiddenUnderAPopupAndAPageThenRunsOn) {
  ticker_->ShowNotice("Maintenance tonight");
  Frame(60);
  ASSERT_TRUE(ticker_->IsRunning());
  ASSERT_TRUE(StripShown());
  Popup* pop = nullptr;
  const std::function<void(bool)> popup = [&](bool open) {
    if (open) {
      auto p = std::make_shared<Popup::Params>();
      p->title = "Quit?";
      pop = ViewControl::OpenPopup("System/Popup_Notice_1Btn", p, {});
    } else if (pop) {
      pop->Close();
      // Closing takes some frames to play out. The cap of 120 makes a popup that never closes fail
      // the checks below instead of hanging the test.
      for (int frame = 0; frame < 120 && Popup::OpenCount() > 0; ++frame) Frame();
      pop = nullptr;
    }
  };
  const std::function<void(bool)> web = [&](bool open) { page_.shown = open; };
  // Both covers interrupt the same run, one after the other, so the text must survive being held
  // twice.
  for (const auto* cover : {&popup, &web}) {
    (*cover)(true);
    Frame();
    EXPECT_FALSE(StripShown()) << "nothing of the ticker over what opened";
    // Read after the strip has hidden, since the text may still move in the frame before that.
    const float held = TextX();
    Frame(120);
    EXPECT_FALSE(StripShown());
    EXPECT_EQ(TextX(), held) << "the text waits where it was";
    EXPECT_TRUE(ticker_->IsRunning());
    (*cover)(false);
    // One frame for Update to show the strip again, and one more for the clip to move the text.
    Frame(2);
    EXPECT_TRUE(StripShown()) << "shown again once it has gone";
    // The text travels left, so a smaller x means progress; a clip restarted from the right edge
    // would fail here.
    EXPECT_LT(TextX(), held) << "and runs on";
  }
  // The clip has already played part of its twelve seconds, so this wait has to outlast just the
  // remainder.
  Frame(13 * 60);
  EXPECT_FALSE(ticker_->IsRunning()) << "the text plays to its end";
  EXPECT_FALSE(StripShown());
}

}  // namespace
}  // namespace gn
