// The lobby's news strip on the manual clock: the automatic turn and its
// wrap, one banner turning to itself, a settled swipe reported once, the
// dots reused and hidden beyond the count, and the event cell at its index.

#include "features/lobby/news/lobby_news_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_test_support.h"

namespace gn {
namespace {

class LobbyNewsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    root_ = engine::GameObject::Create("Canvas");
    engine::ui::MakeCanvasRoot(*root_);
    view_ = LobbyNewsView::Build(*root_, {600, 200}, {0, 0});
    view_->jumpTime = 0;
    Frames(1);
  }
  void TearDown() override {
    engine::Object::DestroyImmediate(root_);
    engine_.reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame();
  }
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
  EXPECT_EQ(view_->PageIndex(), 0);
  ASSERT_EQ(view_->ShownDotCount(), 1);
  EXPECT_EQ(view_->Dots()[0]->color().a, 1.0f);  // the current dot's colour
}

TEST_F(LobbyNewsViewTest, ASettledSwipeToAnotherBannerIsReportedOnce) {
  view_->SetNews(Paths(3), 100.0f);
  std::vector<int> reported;
  view_->PageJumpComplete = [&](int index) { reported.push_back(index); };
  view_->scroller->onSnapped().Invoke(1);
  view_->scroller->onSnapped().Invoke(1);  // settling on the shown banner again
  EXPECT_EQ(reported, (std::vector<int>{1}));
  EXPECT_EQ(view_->PageIndex(), 1);
}

TEST_F(LobbyNewsViewTest, FiveBannersThenTwoKeepTheDotsAndHideTheRest) {
  view_->SetNews(Paths(5), 100.0f);
  EXPECT_EQ(view_->Dots().size(), 5u);
  view_->SetNews(Paths(2), 100.0f);
  EXPECT_EQ(view_->Dots().size(), 5u);
  EXPECT_EQ(view_->ShownDotCount(), 2);
  view_->SetNews({}, 100.0f);
  EXPECT_EQ(view_->ShownDotCount(), 0);
  EXPECT_TRUE(view_->IsLoaded());  // an empty list does not clear it
}

TEST_F(LobbyNewsViewTest, OnlyTheEventBannersIndexIsDrawnWithTheEventCell) {
  cardtest::Locales(R"([{"code":21705000,"enUS":"Event"},{"code":21705001,"enUS":"Go"}])");
  view_->bannerParam.newsIndex = 0;
  view_->bannerParam.pointColor = engine::Color32(0xFF, 0x80, 0x40, 0xFF);
  view_->SetNews(Paths(3), 100.0f);
  Frames(2);
  int eventCells = 0, plainCells = 0;
  for (const auto& cell : view_->scroller->activeCells()) {
    if (auto* e = dynamic_cast<LobbyNewsEventCellView*>(cell.get())) {
      ++eventCells;
      EXPECT_EQ(cell->gameObject()->name(), "0");
      EXPECT_EQ(e->comment_label->color().ToColor32(), view_->bannerParam.pointColor);
    } else {
      ++plainCells;
    }
  }
  EXPECT_EQ(eventCells, 1);
  EXPECT_GE(plainCells, 0);
  Storage<int32_t, LocaleData>::Close();
}

}  // namespace
}  // namespace gn
