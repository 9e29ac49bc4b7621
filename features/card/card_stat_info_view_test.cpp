// The stat bars, the score and energy pair with the R card's animated bar,
// and the theme-bonus steps, built from their templates.

#include "features/card/card_stat_info_view.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/scene/resources.h"
#include "features/card/card_widget_templates.h"

namespace gn {
namespace {

using N = CardWidgetTemplateNames;

// The engine is a member, so it exists before SetUp registers the templates, and every test starts
// with a new one.
class CardStatWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterCardWidgetTemplates(); }
  template <class T>
  T* Make(const char* name) {
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(name));
    // Switched on explicitly, so the result doesn't depend on the active state of the template.
    // The pointer returned is only borrowed, and the component must sit on the template's root
    // object.
    made->SetActive(true);
    return made->GetComponent<T>();
  }
  engine::ManualEngine engine_{60};
};

TEST_F(CardStatWidgetTest, ApplyGaugeFillsTheRiseAndTheBarAsTheDeltaSays) {
  auto* info = Make<CardStatInfoView>(N::kCardStatInfo);
  CardStatGaugeView* bar = info->scoreGauge.get();
  struct Case {
    int32_t max, current, delta;
    float rise, value;  // from a bar at 0.9 with no rise
  };
  // Zero for max or current, and a gain equal to the whole value (20 of 20), leave the bar at 0.9.
  // A value over the maximum, 250 of 100, ends at 1.0, and a delta of -5 is drawn like no delta.
  for (const Case& c : {Case{100, 50, 20, 0.5f, 0.3f}, Case{100, 0, 0, 0, 0.9f}, Case{0, 50, 0, 0, 0.9f},
                        Case{100, 50, 0, 0, 0.5f}, Case{100, 20, 20, 0.2f, 0.9f}, Case{100, 250, 0, 0, 1.0f},
                        Case{100, 20, -5, 0, 0.2f}}) {
    SCOPED_TRACE(testing::Message() << c.max << ", " << c.current << ", " << c.delta);
    // Starting from 0.9 tells a bar that was left alone from one that was set to 0.
    bar->SetValue(0.9f);
    bar->SetRiseBar(0);
    bar->ApplyGauge(c.max, c.current, c.delta);
    EXPECT_FLOAT_EQ(bar->RiseBar(), c.rise);
    EXPECT_FLOAT_EQ(bar->Value(), c.value);
  }
}

TEST_F(CardStatWidgetTest, NumbersRisesAndTheRCardsBars) {
  auto* info = Make<CardStatInfoView>(N::kCardStatInfo);
  // This is the view's own parameter object, emptied. The later GetParam call returns the same
  // one, so p and r name a single object and the first values are gone by then.
  CardStatInfoView::Params& p = info->GetParam();
  p.score = 600;
  p.energy = 300;
  p.maxCardScore = 1000;
  p.maxCardEnergy = 600;
  info->Refresh(&p);
  EXPECT_EQ(info->score->text(), "600");
  EXPECT_EQ(info->energy->text(), "300");
  EXPECT_FLOAT_EQ(info->scoreGauge->Value(), 0.6f);
  EXPECT_FLOAT_EQ(info->energyGauge->Value(), 0.5f);

  info->RefreshRise(&p, 100, 0);
  EXPECT_EQ(info->scoreRise->text(), "+100");
  EXPECT_EQ(info->energyRise->text(), "");
  // The rise bar takes the full 600 / 1000, and the bar drops to (600 - 100) / 1000.
  EXPECT_FLOAT_EQ(info->scoreGauge->RiseBar(), 0.6f);
  EXPECT_FLOAT_EQ(info->scoreGauge->Value(), 0.5f);

  // Also shows that a null refresh removes the "+100" left by the rise.
  info->Refresh(nullptr);
  EXPECT_EQ(info->score->text(), "-");
  EXPECT_EQ(info->energy->text(), "-");
  EXPECT_EQ(info->scoreRise->text(), "");
  EXPECT_FLOAT_EQ(info->scoreGauge->Value(), 0);

  CardStatInfoView::Params& r = info->GetParam();
  r.isRCard = true;
  r.score = 900;
  r.energy = 400;
  r.maxCardScore = 1000;
  r.maxCardEnergy = 600;
  r.scoreAmount = 0.25f;
  info->Refresh(&r);
  // By score and maximum the bar would be 0.9, and energy would be 400 / 600, so both checks fail
  // if the R branch is missed.
  EXPECT_FLOAT_EQ(info->scoreGauge->Value(), 0.25f) << "the place inside the R tier";
  EXPECT_FLOAT_EQ(info->energyGauge->Value(), 0);
}

TEST_F(CardStatWidgetTest, TheRCardsAnimatedScoreBar) {
  auto* info = Make<CardStatInfoView>(N::kCardStatInfo);
  CardStatInfoView::Params& r = info->GetParam();
  r.isRCard = true;
  r.score = 900;
  // The colour function captures this list by reference, so it has to outlive the animation; the
  // widget is destroyed before the test ends.
  std::vector<float> colours;
  CardStatInfoView::ParamsAnimGauge anim;
  anim.barValuePrev = 0.1f;
  anim.timeDelay = 0.5f;
  anim.timeLength = 1.0f;
  // Doubling the progress separates it from the value passed on: at the end t is 2, the last
  // colour call gets 2 and the bar stands at 2 / 4 = 0.5.
  anim.ScoreFunc = [](float p) { return p * 2; };
  anim.barValueFunc = [](float t) { return t / 4; };
  anim.scoreColorFunc = [&](float t) { colours.push_back(t); };

  struct Case {
    int32_t delta;
    const char* rise;
  };
  // A loss runs the same animation as a gain and differs only in the text. The second round also
  // proves that a finished widget can be started again.
  for (const Case& c : {Case{-3, "-3"}, Case{5, "+5"}}) {
    SCOPED_TRACE(c.delta);
    anim.deltaScore = c.delta;
    colours.clear();
    info->RefreshAnimGauge(&r, anim);
    EXPECT_EQ(info->scoreRise->text(), c.rise);
    EXPECT_FLOAT_EQ(info->scoreGauge->Value(), 0.1f) << "the previous value until the delay ends";
    // No wait exists yet at this point; the pending delay alone has to count as animating.
    EXPECT_TRUE(info->IsAnimating());
    engine_.RunFrames(20);
    EXPECT_TRUE(colours.empty()) << "still in the delay";
    engine_.RunFrames(60);
    ASSERT_FALSE(colours.empty());
    EXPECT_FLOAT_EQ(colours.back(), 2.0f);
    EXPECT_FLOAT_EQ(info->scoreGauge->Value(), 0.5f);
  }

  // The widget going stops its wait.
  anim.timeDelay = 0;
  // With no delay the wait starts inside this call, so the widget is destroyed in the middle of a
  // running animation.
  info->RefreshAnimGauge(&r, anim);
  // Cleared after the start, so that only calls made after the destruction would be counted.
  colours.clear();
  engine::Object::DestroyImmediate(info->gameObject());
  engine_.RunFrames(80);
  EXPECT_TRUE(colours.empty());
}

TEST_F(CardStatWidgetTest, ThemeStepsCountMembersByThirdsAndSelectTheLevel) {
  auto* theme = Make<CardThemeInfoView>(N::kCardThemeInfo);
  struct Case {
    int32_t members, level;
    std::vector<std::string> cards;
  };
  // Thirteen members give 4.33, 8.67 and 13, rounded up to 5, 9 and 13. Level 0 in the second case
  // must leave every slot unselected, including the one chosen in the first.
  for (const Case& c : {Case{5, 2, {"2", "4", "5"}}, Case{3, 0, {"1", "2", "3"}}, Case{13, 3, {"5", "9", "13"}}}) {
    SCOPED_TRACE(c.members);
    CardThemeInfoView::Params& p = theme->GetParam();
    p.memberCount = c.members;
    p.themeValues = {10, 20, 30};
    p.themeLevel = c.level;
    theme->Refresh(p);
    ASSERT_EQ(theme->slotList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(theme->slotList[i].cardTexts[0]->text(), c.cards[i]);
      EXPECT_EQ(theme->slotList[i].raveTexts[0]->text(), "lv " + std::to_string(10 * (i + 1)));
      // The level counts from 1 and i from 0; for level 0 the right side is -1, which no slot
      // matches.
      EXPECT_EQ(theme->slotList[i].IsSelected(), static_cast<int32_t>(i) == c.level - 1);
    }
    EXPECT_FALSE(theme->empty->gameObject()->activeSelf());
  }
  // Reuses a widget that was just showing steps, so the empty state has to hide them as well as
  // show its text.
  CardThemeInfoView::Params& e = theme->GetParam();
  e.isEmpty = true;
  e.empty = "No card";
  theme->Refresh(e);
  EXPECT_TRUE(theme->empty->gameObject()->activeSelf());
  EXPECT_EQ(theme->empty->text(), "No card");
  EXPECT_FALSE(theme->slotBase->activeSelf());
  EXPECT_FALSE(theme->line->activeSelf());
}

}  // namespace
}  // namespace gn
