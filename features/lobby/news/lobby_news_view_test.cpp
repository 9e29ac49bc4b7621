// The lobby's news strip on the manual clock: the automatic turn and its
// wrap, one banner turning to itself, a settled swipe reported once, the
// dots reused and hidden beyond the count, and the event cell at its index.

#include "features/lobby/news/lobby_news_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_test_support.h"

namespace gn {
namespace {

// Every test gets a new engine, canvas and strip. root_ owns the view, so view_ is valid only
// until TearDown.
class LobbyNewsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    root_ = engine::GameObject::Create("Canvas");
    engine::ui::MakeCanvasRoot(*root_);
    view_ = LobbyNewsView::Build(*root_, {600, 200}, {0, 0});
    // With no jump time the list jumps at once, and no test has to wait for an animation.
    view_->jumpTime = 0;
    // This frame lets Start run; it empties the list, so a SetNews before it would be undone.
    Frames(1);
  }
  void TearDown() override {
    // The objects are destroyed while their engine still exists.
    engine::Object::DestroyImmediate(root_);
    engine_.reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame();
  }
  // Numbered addresses keep the paths distinct from each other.
  static std::vector<std::shared_ptr<WWWFile::DownloadPath>> Paths(int n) {
    std::vector<std::shared_ptr<WWWFile::DownloadPath>> out;
    for (int i = 0; i < n; ++i)
      out.push_back(std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, "http://cdn.test/" + std::to_string(i)));
    return out;
  }
  std::unique_ptr<engine::ManualEngine> engine_;
  engine::GameObject* root_ = nullptr;
  LobbyNewsView* view_ = nullptr;
};

TEST_F(LobbyNewsViewTest, TurnsEveryRefreshTimeAndWrapsToTheFirstBanner) {
  view_->SetNews(Paths(3), 1.0f);
  EXPECT_EQ(view_->ShownDotCount(), 3);
  std::vector<int> pages;
  for (int second = 0; second < 3; ++second) {
    // Update turns only once the deadline is passed, so 62 frames leave a small margin over one
    // second at 60 frames each. The turns fall at about frames 61, 122 and 183, inside rounds that
    // end at 62, 124 and 186.
    Frames(62);
    pages.push_back(view_->PageIndex());
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 0}));
  view_->JumpToDataIndex(-1);  // a negative index is the last banner
  Frames(1);
  EXPECT_EQ(view_->PageIndex(), 2);
}

TEST_F(LobbyNewsViewTest, OneBannerTurnsToItselfAndShowsOneCurrentDot) {
  view_->SetNews(Paths(1), 1.0f);
  Frames(62);
  // The turn asks for index 1, which is past the only banner and wraps to 0.
  EXPECT_EQ(view_->PageIndex(), 0);
  ASSERT_EQ(view_->ShownDotCount(), 1);
  // The current dot's alpha of 255 reads as 1.0; the other dots' 110 would read as about 0.43.
  EXPECT_EQ(view_->Dots()[0]->color().a, 1.0f);  // the current dot's colour
}

TEST_F(LobbyNewsViewTest, ASettledSwipeToAnotherBannerIsReportedOnce) {
  // A turn time of 100 keeps the automatic turn out of the test.
  view_->SetNews(Paths(3), 100.0f);
  std::vector<int> reported;
  view_->PageJumpComplete = [&](int index) { reported.push_back(index); };
  // The snap event is raised by hand in place of a real drag, which tests the view's handler
  // without the list's physics.
  view_->scroller->onSnapped().Invoke(1);
  view_->scroller->onSnapped().Invoke(1);  // settling on the shown banner again
  EXPECT_EQ(reported, (std::vector<int>{1}));
  EXPECT_EQ(view_->PageIndex(), 1);
}

TEST_F(LobbyNewsViewTest, FiveBannersThenTwoKeepTheDotsAndHideTheRest) {
  view_->SetNews(Paths(5), 100.0f);
  EXPECT_EQ(view_->Dots().size(), 5u);
  view_->SetNews(Paths(2), 100.0f);
  // Dots() counts hidden dots too, so its size stays 5 while ShownDotCount falls.
  EXPECT_EQ(view_->Dots().size(), 5u);
  EXPECT_EQ(view_->ShownDotCount(), 2);
  view_->SetNews({}, 100.0f);
  EXPECT_EQ(view_->ShownDotCount(), 0);
  EXPECT_TRUE(view_->IsLoaded());  // an empty list does not clear it
}

TEST_F(LobbyNewsViewTest, OnlyTheEventBannersIndexIsDrawnWithTheEventCell) {
  cardtest::Locales(R"([{"code":21705000,"enUS":"Event"},{"code":21705001,"enUS":"Go"}])");
  // The index and colour are set before SetNews because cells read them while being filled.
  view_->bannerParam.newsIndex = 0;
  view_->bannerParam.pointColor = engine::Color32(0xFF, 0x80, 0x40, 0xFF);
  view_->SetNews(Paths(3), 100.0f);
  Frames(2);
  int eventCells = 0, plainCells = 0;
  for (const auto& cell : view_->scroller->activeCells()) {
    if (auto* e = dynamic_cast<LobbyNewsEventCellView*>(cell.get())) {
      ++eventCells;
      EXPECT_EQ(cell->gameObject()->name(), "0");
      // Compared as 8-bit channels, so float rounding in the conversion does not matter.
      EXPECT_EQ(e->comment_label->color().ToColor32(), view_->bannerParam.pointColor);
    } else {
      ++plainCells;
    }
  }
  EXPECT_EQ(eventCells, 1);
  EXPECT_GE(plainCells, 0);
  // The locale table is shared, so it is closed to keep these texts out of later tests.
  Storage<int32_t, LocaleData>::Close();
}

// The event banner's "Go" reads on its button whatever the banner's colour,
// and the button keeps clear of the caption.
TEST_F(LobbyNewsViewTest, TheEventCellsGoLabelReadsOnItsButtonAndLeavesTheCaptionClear) {
  cardtest::Locales(R"([{"code":21705000,"enUS":"Event"},{"code":21705001,"enUS":"Go"}])");
  // The formula is written out again here, so the view's choice is measured independently of its
  // own helper.
  auto luminance = [](engine::Color c) {
    auto f = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * f(c.r) + 0.7152f * f(c.g) + 0.0722f * f(c.b);
  };
  auto contrast = [&](engine::Color a, engine::Color b) {
    const float x = luminance(a), y = luminance(b);
    // Taking the larger value over the smaller makes the order of the two colours irrelevant.
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
  };
  auto box = [](const engine::Component& c) {
    engine::Vector3 corners[4];
    // Corners 0 and 2 are opposite, bottom left and top right, and so enough to span the box.
    static_cast<const engine::RectTransform*>(c.transform())->GetWorldCorners(corners);
    return engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
  };
  // The colours run from white to black. Grey 120 is the closest call: white reaches about 4.4 on
  // it and the dark label about 4.1, both still above the 3.0 required below.
  for (const engine::Color32 colour : {engine::Color32(255, 255, 255, 255), engine::Color32(255, 128, 64, 255),
                                       engine::Color32(20, 30, 120, 255), engine::Color32(0, 0, 0, 255),
                                       engine::Color32(255, 230, 0, 255), engine::Color32(120, 120, 120, 255)}) {
    // Names the colour in a failure message as one number: 255, 128, 64 gives 16744512.
    SCOPED_TRACE(static_cast<int>(colour.r) * 65536 + colour.g * 256 + colour.b);
    view_->bannerParam.newsIndex = 0;
    view_->bannerParam.pointColor = colour;
    view_->SetNews(Paths(1), 100.0f);
    Frames(2);
    LobbyNewsEventCellView* cell = nullptr;
    // With a single banner at index 0 the event cell is the one expected, and the assertion stops
    // the test before a null cell is read.
    for (const auto& c : view_->scroller->activeCells())
      if (auto* e = dynamic_cast<LobbyNewsEventCellView*>(c.get())) cell = e;
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->button_Go_label->text(), "Go");
    EXPECT_EQ(cell->button_Go_Img->color().ToColor32(), colour);
    EXPECT_GE(contrast(cell->button_Go_label->color(), cell->button_Go_Img->color()), 3.0f);
    const engine::Rect caption = box(*cell->comment_label), button = box(*cell->button_Go_Img);
    // Touching edges pass; only an overlap of caption and button fails.
    EXPECT_LE(caption.xMax(), button.xMin());
  }
  Storage<int32_t, LocaleData>::Close();
}

}  // namespace
}  // namespace gn
