#include "features/account/scenes/title_view.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/scene/scene_manager.h"

namespace gn {
namespace {

// "0.#%": the share as a percentage with at most one decimal, rounded half
// away from zero.
TEST(TitleViewTest, ThePercentageHasAtMostOneDecimal) {
  struct Case {
    float progress;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0%"},        {0.5f, "50%"},     {0.033f, "3.3%"},  {0.0334f, "3.3%"}, {0.12345f, "12.3%"},
      {0.9999f, "100%"},   {0.99f, "99%"},    {1.0f, "100%"},    {0.0005f, "0.1%"}, {0.00049f, "0%"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleView::FormatPercent(c.progress), c.text) << c.progress;
}

class TitleViewGauge : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTitleScene({});
    view_ = engine::GameObject::Find("TitleScene")->GetComponent<TitleView>();
    ASSERT_NE(view_, nullptr);
    engine_.RunFrames(1);
  }
  engine::ManualEngine engine_;
  TitleView* view_ = nullptr;
};

// The gauge never moves back within one loading: a lower value is ignored
// (fill and percentage stay), values are held to 0..1, and a new loading
// starts it again from nothing.
TEST_F(TitleViewGauge, TheGaugeNeverMovesBackWithinOneLoading) {
  view_->ShowLoading(TitleView::LOADING_TYPE::Download);
  view_->StartLoadingGauge();
  struct Step {
    float given;
    float fill;
    const char* percent;
  };
  const Step steps[] = {
      {0.25f, 0.25f, "25%"}, {0.1f, 0.25f, "25%"}, {0.25f, 0.25f, "25%"},
      {0.5f, 0.5f, "50%"},   {-1.0f, 0.5f, "50%"}, {1.5f, 1.0f, "100%"},
  };
  for (const Step& s : steps) {
    view_->UpdateLoadingGauge(s.given);
    EXPECT_FLOAT_EQ(view_->GaugeFill(), s.fill) << s.given;
    EXPECT_EQ(view_->PercentText(), s.percent) << s.given;
  }
  view_->StartLoadingGauge();
  EXPECT_FLOAT_EQ(view_->GaugeFill(), 0);
  view_->UpdateLoadingGauge(0.0f);
  EXPECT_EQ(view_->PercentText(), "0%") << "the first value of a new loading shows, 0 too";
  view_->UpdateLoadingGauge(0.2f);
  EXPECT_FLOAT_EQ(view_->GaugeFill(), 0.2f);
}

// The master-data loading shows only its percentage; the gauge is hidden.
TEST_F(TitleViewGauge, TheMasterDataLoadingShowsItsPercentageWithoutTheGauge) {
  view_->ShowLoading(TitleView::LOADING_TYPE::LoadingAsset);
  view_->StartLoadingGauge();
  view_->UpdateLoadingGauge(0.4f);
  EXPECT_EQ(view_->PercentText(), "40%");
  EXPECT_FALSE(view_->loadingGauge->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gn
