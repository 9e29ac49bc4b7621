// The head-up display: the fever looks stacking and fading into each other,
// the siren's threshold, the top score's count-up, the rave bonus, the
// counters and the card tier colours.

#include "play/render/ingame_renderer_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "play/render/render_test_support.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

using engine::Color;

// Listed in palette order, tier plus one: index 0 is tier -1, index 4 is tier 3 and index 5 is
// tier 4. The tier test adds them to SideBallSprites in this order, so moving a name changes which
// ball a tier is expected to show.
const char* kBallNames[] = {"Main_side light_EM", "Main_side light_C", "Main_side light_B",
                            "Main_side light_A",  "Main_side light_S", "Main_side light_R"};

// Wires a display by hand from plain scene objects, so a test can read back gauges, sprites and
// colours without a layout. Handles that only one test needs, such as the mission counter or the
// side bars, are wired in that test.
class IngameRendererHudTest : public render_test::RenderKitTest {
 protected:
  void SetUp() override {
    RenderKitTest::SetUp();
    std::vector<std::string> names = {"bg", "lane"};
    for (int i = 0; i < 6; ++i) names.push_back("fever_text_" + std::to_string(i));
    for (const char* n : kBallNames) names.push_back(n);
    MakeScene(names);
    // These are statics and outlive a test, so they are set again here; the siren test, for one,
    // overwrites the life value.
    IngameView::CurrentLifeGaugeNormalized = 1;
    IngameView::EnableCollectEvent = false;

    hud_ = Object("Renderer")->AddComponent<IngameRendererHud>();
    hud_->FeverBg.Rebuild(SpriteObject("FeverBg", "bg"), true);
    hud_->FeverText.Rebuild(SpriteObject("FeverText", "fever_text_0"), true);
    for (int i = 0; i < 6; ++i) {
      IngameRendererHud::FeverFx& fx = hud_->FeverFxs[static_cast<size_t>(i)];
      engine::GameObject* gauge = Object(("Gauge" + std::to_string(i)).c_str());
      fx.Gauge = gauge->AddComponent<UIFrameAnimationGauge>();
      fx.GaugeAction = gauge->AddComponent<UIGaugeNormalizedAction>();
      engine::GameObject* backdrop = SpriteObject(("Backdrop" + std::to_string(i)).c_str(), "bg");
      fx.ColorBgsColor = backdrop->AddComponent<UISpriteColor>();
      fx.ColorBgs.Rebuild(backdrop, false);
      fx.TopRaveBonusText = Object(("Caption" + std::to_string(i)).c_str());
      // Each look gets its own backdrop alpha, 0.1 for look 1 and 0.2 for look 2, so the alpha
      // read from FeverBg tells which look set it and how far a blend between two has come.
      fx.BgAlpha = 0.1f * static_cast<float>(i);
      fx.TextSpriteName = "fever_text_" + std::to_string(i);
      // Red also varies with the look, so a lane's red of 0.2 can only come from look 2. Alpha is
      // 1 throughout, unlike the lanes' own 0.5.
      fx.PressBeamColor = Color(0.1f * static_cast<float>(i), 0.5f, 1, 1);
    }
    engine::GameObject* back = Object("LifeBack");
    hud_->LifeGaugeEraseBack = back->AddComponent<UIFrameAnimationGauge>();
    hud_->LifeGaugeEraseBackAction = back->AddComponent<UIGaugeNormalizedAction>();
    hud_->GaugeSiren.Rebuild(Object("Siren"), false);
    hud_->TopScore = Number("TopScore");
    hud_->TopScoreRaveBonus = Number("TopScoreRaveBonus");
    hud_->TopScoreRaveBonusBase.Rebuild(Object("TopScoreRaveBonusBase"), false);

    engine::GameObject* rave = Object("TopRaveBonusBase");
    auto* anim = rave->AddComponent<engine::Animation>();
    appear_ = std::make_shared<engine::AnimationClip>("Appear", 0.5f);
    disappear_ = std::make_shared<engine::AnimationClip>("Disappear", 0.5f);
    anim->AddClip(appear_);
    anim->AddClip(disappear_);
    hud_->TopRaveBonusBase.Rebuild(rave, false);
    hud_->TopRaveBonusAppear = appear_;
    hud_->TopRaveBonusDisappear = disappear_;
    hud_->TopRaveBonusAppearState = anim->GetState("Appear");
    hud_->TopRaveBonusDisappearState = anim->GetState("Disappear");

    for (int i = 0; i < 13; ++i) {
      engine::GameObject* lane = SpriteObject("Lane", "lane");
      auto* c = lane->AddComponent<UISpriteColor>();
      // Half alpha differs from the looks' alpha of 1, which makes it visible if a recolour
      // overwrites the lane's own alpha.
      c->Color = Color(1, 1, 1, 0.5f);
      hud_->TouchTrackColors[static_cast<size_t>(i)] = c;
    }
    // Comes last because it initialises the looks and focuses the starting one through the handles
    // wired above. Every test therefore begins at level 1 with look 0 full.
    hud_->ResetFeverLooks();
  }
  IngameRendererHud::FeverFx& Look(int i) { return hud_->FeverFxs[static_cast<size_t>(i)]; }
  bool BackdropOn(int i) { return Look(i).ColorBgs.gameObject->activeSelf(); }
  // Frames with the late pass's share of the display.
  void Frames(int n) {
    // Steps one frame at a time so that each fade update sees its own frame time. Only the fades
    // advance here; the score count-up moves when a test calls RenderTopScores itself.
    for (int i = 0; i < n; ++i) {
      RunFrames(1);
      hud_->FadeFeverLooks();
    }
  }

  IngameRendererHud* hud_ = nullptr;
  std::shared_ptr<engine::AnimationClip> appear_, disappear_;
};

TEST_F(IngameRendererHudTest, TheStartOfPlayLookFocusesBeginOverAFullLifeLook) {
  EXPECT_EQ(hud_->FeverLevel, 1);
  EXPECT_EQ(hud_->FeverFxSelected(), &Look(1));
  EXPECT_TRUE(Look(1).IsFocused);
  EXPECT_FALSE(Look(0).IsFocused);
  EXPECT_FLOAT_EQ(Look(0).Gauge->Value(), 1);
  for (int i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(Look(i).Gauge->Value(), 0) << i;
  EXPECT_FLOAT_EQ(hud_->FeverBg.widget->alpha(), 0.1f);
  EXPECT_EQ(hud_->FeverText.sprite->spriteName(), "fever_text_1");
  // A forced focus switches the backdrop on without raising its force alpha,
  // so after Init it stays invisible until a fade raises it.
  EXPECT_TRUE(BackdropOn(1));
  EXPECT_FALSE(Look(1).IsFade());
  // With no fade running, further late passes must leave the backdrop's alpha where Init put it.
  Frames(3);
  EXPECT_FLOAT_EQ(Look(1).ColorBgs.widget->alpha(), 0);
}

TEST_F(IngameRendererHudTest, BeginToFeverFadesTheNewLookInAndFillsTheOldOne) {
  hud_->RenderFeverAndLifeGauge(2, 0.25f, false);
  EXPECT_FALSE(Look(1).IsFocused);
  EXPECT_FALSE(BackdropOn(1));  // its force alpha was 0: off at once
  // Gauges stack: a look below the current one reads full, and only the current one shows the
  // passed value.
  EXPECT_FLOAT_EQ(Look(1).Gauge->Value(), 1);
  EXPECT_FALSE(Look(1).TopRaveBonusText->activeSelf());
  EXPECT_TRUE(Look(2).IsFocused);
  EXPECT_TRUE(BackdropOn(2));
  EXPECT_TRUE(Look(2).TopRaveBonusText->activeSelf());
  // The length is FeverFadeInTime, which the fixture leaves at its default of 1.5 seconds.
  EXPECT_FLOAT_EQ(Look(2).FadeTimeLength, 1.5f);
  EXPECT_FLOAT_EQ(Look(2).Gauge->Value(), 0.25f);
  EXPECT_TRUE(hud_->IsShowTopRaveBonus);
  EXPECT_EQ(hud_->TopRaveBonusBase.animation->clip(), appear_);
  EXPECT_TRUE(hud_->TopRaveBonusBase.gameObject->activeSelf());
  // The lanes take the look's colour and keep their own alpha.
  EXPECT_FLOAT_EQ(hud_->TouchTrackColors[4]->Color.r, 0.2f);
  EXPECT_FLOAT_EQ(hud_->TouchTrackColors[4]->Color.a, 0.5f);
  EXPECT_EQ(hud_->FeverText.sprite->spriteName(), "fever_text_2");

  Frames(45);  // half of the fade-in
  // 45 frames are 0.75 s of the 1.5 s fade. One frame moves the alpha by about 0.011, so the
  // tolerance allows for roughly one frame of offset.
  EXPECT_NEAR(Look(2).ColorBgsColor->ForceAlpha, 0.5f, 0.02f);
  EXPECT_NEAR(hud_->FeverBg.widget->alpha(), 0.15f, 0.01f);  // from 0.1 toward 0.2
  // Brings the total to 105 frames, or 1.75 s, past the end of the fade, so the final values must
  // be exact.
  Frames(60);
  EXPECT_FALSE(Look(2).IsFade());
  EXPECT_FLOAT_EQ(Look(2).ColorBgsColor->ForceAlpha, 1);
  EXPECT_FLOAT_EQ(hud_->FeverBg.widget->alpha(), 0.2f);

  // The same state again only moves the current gauge.
  hud_->RenderFeverAndLifeGauge(2, 0.75f, false);
  EXPECT_FLOAT_EQ(Look(2).Gauge->Value(), 0.75f);
  EXPECT_FALSE(Look(2).IsFade());
}

TEST_F(IngameRendererHudTest, DroppingFromFeverEx2ToBeginEmptiesTheLooksAbove) {
  // Jumps from level 1 straight to 4, so looks 2 and 3 are filled without ever having been
  // focused. The 100 frames that follow outlast the 1.5 s fade-in.
  hud_->RenderFeverAndLifeGauge(4, 0.5f, false);
  Frames(100);
  ASSERT_FLOAT_EQ(Look(4).ColorBgsColor->ForceAlpha, 1);
  for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(Look(i).Gauge->Value(), 1) << i;

  hud_->RenderFeverAndLifeGauge(1, 0.2f, false);
  for (int i = 2; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(Look(i).Gauge->Value(), 0) << i;
    EXPECT_FALSE(Look(i).IsFocused) << i;
  }
  EXPECT_TRUE(Look(4).IsFade());
  EXPECT_TRUE(Look(4).IsFadeOut);
  // Look 3 was skipped on the way up and its backdrop never showed, so it has nothing to fade out;
  // only look 4 does.
  EXPECT_FALSE(Look(3).IsFade());
  EXPECT_TRUE(Look(1).IsFocused);
  EXPECT_TRUE(Look(1).IsFade());
  EXPECT_FALSE(Look(1).IsFadeOut);
  EXPECT_FALSE(hud_->IsShowTopRaveBonus);
  EXPECT_EQ(hud_->TopRaveBonusBase.animation->clip(), disappear_);

  Frames(45);  // a look fully faded in fades out in the full time
  EXPECT_NEAR(Look(4).ColorBgsColor->ForceAlpha, 0.5f, 0.02f);
  Frames(60);
  // The end of a fade-out also switches the backdrop object off, rather than leaving it active at
  // zero alpha.
  EXPECT_FALSE(BackdropOn(4));
}

// The 0.3334 row guards the precision of the comparison. As a double it lies just under
// kSirenThreshold, so the siren is on; rounded to float it would equal the threshold exactly.
TEST_F(IngameRendererHudTest, TheSirenSoundsBelowTheSinglePrecisionThreshold) {
  struct Case {
    double life;
    bool siren;
  } cases[] = {{0.3334, true}, {0.33341, false}, {0.1, true}, {1, false}};
  for (const Case& c : cases) {
    // The life value is set as a double here and also passed below as a float gauge value. The two
    // differ slightly for 0.3334, so they are not interchangeable near the threshold.
    IngameView::CurrentLifeGaugeNormalized = c.life;
    hud_->RenderFeverAndLifeGauge(0, static_cast<float>(c.life), false);
    EXPECT_EQ(hud_->GaugeSiren.gameObject->activeSelf(), c.siren) << c.life;
    EXPECT_FLOAT_EQ(hud_->LifeGaugeEraseBack->Value(), static_cast<float>(c.life)) << c.life;
  }
  // Above the life look, the back bar stays full.
  hud_->RenderFeverAndLifeGauge(1, 0.4f, false);
  EXPECT_FLOAT_EQ(hud_->LifeGaugeEraseBack->Value(), 1);
}

TEST_F(IngameRendererHudTest, TheTopScoreCountsUpOverAQuarterSecond) {
  hud_->RenderTopView(999);
  Frames(6);  // 0.1 s of 0.25
  hud_->RenderTopScores();
  EXPECT_EQ(hud_->TopScore->Value(), 399u);  // 399.6 truncated
  // 18 frames in total make 0.3 s, past the 0.25 s delay, so the next render must land on the
  // target and clear the flag.
  Frames(12);
  hud_->RenderTopScores();
  EXPECT_EQ(hud_->TopScore->Value(), 999u);
  EXPECT_FALSE(hud_->TopScoreAnim);

  // The value already shown still runs a count-up, showing the same value.
  hud_->RenderTopView(999);
  Frames(6);
  hud_->RenderTopScores();
  // At 0.1 s the count-up is still running, but its origin and target are both 999, so every step
  // in between shows 999.
  EXPECT_TRUE(hud_->TopScoreAnim);
  EXPECT_EQ(hud_->TopScore->Value(), 999u);
}

// A negative bonus has to be clamped before display: the shown value is read as unsigned, where -5
// would appear as 4294967291. The panel is expected even when the bonus is zero.
TEST_F(IngameRendererHudTest, RaveCompletionShowsTheBonusOrZero) {
  struct Case {
    int bonus;
    uint32_t shown;
  } cases[] = {{1234, 1234}, {0, 0}, {-5, 0}, {1, 1}};
  for (const Case& c : cases) {
    hud_->PlayRaveComplete(c.bonus);
    EXPECT_EQ(hud_->TopScoreRaveBonus->Value(), c.shown) << c.bonus;
    EXPECT_TRUE(hud_->TopScoreRaveBonusBase.gameObject->activeSelf());
  }
}

TEST_F(IngameRendererHudTest, CountersShowTheirValues) {
  hud_->TopMissionBase.Rebuild(Object("MissionBase"), false);
  hud_->TopMission = Number("Mission");
  hud_->SetTopMission(12);
  EXPECT_TRUE(hud_->TopMissionBase.gameObject->activeSelf());
  EXPECT_EQ(hud_->TopMission->Value(), 12u);
  // Zero hides the whole mission panel instead of showing a 0.
  hud_->SetTopMission(0);
  EXPECT_FALSE(hud_->TopMissionBase.gameObject->activeSelf());

  hud_->RehearsalsPer = Number("sPer");
  hud_->RehearsalMiss = Number("Miss");
  // Each call adds one to the counter picked by the judgement type. Type 3 goes to RehearsalsPer
  // and type 0 to RehearsalMiss, so the three valid calls leave 2 and 1.
  hud_->SetComboCount(3);
  hud_->SetComboCount(3);
  hud_->SetComboCount(0);
  hud_->SetComboCount(4);  // no judgement: nothing
  EXPECT_EQ(hud_->RehearsalsPer->Value(), 2u);
  EXPECT_EQ(hud_->RehearsalMiss->Value(), 1u);
}

TEST_F(IngameRendererHudTest, TierColoursTintTheBarsSidesAndBalls) {
  hud_->CardTierColors[0] = Color(0.333f, 0.333f, 0.333f, 1);
  // Index 4 is tier 3. The effect and dark palettes get different colours there, so the last two
  // checks can tell which palette each side sprite took.
  hud_->CardTierColorsEff[4] = Color(1, 0, 0, 1);
  hud_->CardTierColorsDark[4] = Color(0, 0, 0.5f, 1);
  hud_->BottomBar.Rebuild(SpriteObject("BottomBar", "bg"), true);
  hud_->CardBottomGold.Rebuild(Object("Gold"), false);
  hud_->Sides.emplace_back().Rebuild(SpriteObject("Side", "bg"), true);
  hud_->SideEffs.emplace_back().Rebuild(SpriteObject("SideEff", "bg"), true);
  hud_->SideEffs[0].widget->SetAlpha(0.25f);
  hud_->SideBallLeft.Rebuild(SpriteObject("BallL", "bg"), true);
  hud_->SideBallRight.Rebuild(SpriteObject("BallR", "bg"), true);
  for (const char* n : kBallNames) hud_->SideBallSprites.Add(atlas_->GetSprite(n));

  struct Case {
    int tier;
    const char* ball;
    bool gold;
  } cases[] = {{-1, "Main_side light_EM", false}, {3, "Main_side light_S", true}, {4, "Main_side light_R", false},
               {7, "Main_side light_R", false}};  // past the palettes: clamped to the last entry
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tier);
    // Tier 7 would give index 8, which PaletteIndex clamps to 5, the same entry as tier 4. The
    // gold bar belongs to tier 3 alone, so it must go off again on the step from 3 to 4.
    hud_->SetCardTierColor(c.tier);
    EXPECT_EQ(hud_->SideBallLeft.sprite->spriteName(), c.ball);
    EXPECT_EQ(hud_->SideBallRight.sprite->spriteName(), c.ball);
    EXPECT_EQ(hud_->CardBottomGold.gameObject->activeSelf(), c.gold);
    const size_t i = IngameRendererHud::PaletteIndex(c.tier);
    EXPECT_EQ(hud_->BottomBar.widget->color(), hud_->CardTierColors[i]);
  }
  hud_->SetCardTierColor(-1);
  EXPECT_FLOAT_EQ(hud_->CurrentTierColor.r, 0.333f);
  hud_->SetCardTierColor(3);
  // The sides take the dark palette entry, whereas the side effects take the effect entry for red,
  // green and blue only.
  EXPECT_EQ(hud_->Sides[0].widget->color(), Color(0, 0, 0.5f, 1));
  EXPECT_EQ(hud_->SideEffs[0].widget->color(), Color(1, 0, 0, 0.25f));  // its own alpha kept
}

}  // namespace
}  // namespace gn
