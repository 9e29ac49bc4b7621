/*
 * Runs the head-up display: the rave gauges and the looks behind them, the life siren, the rolling
 * score, the bonus texts, and the cards with their tier colours. A change of level, score or card
 * stores a target or starts a clip; RenderGauges, FadeFeverLooks and RenderTopScores then have to
 * be called repeatedly to move gauges, fades and score on by the clock. ResetFeverLooks sets up
 * the looks at the start of a play, and RenderFeverAndLifeGauge then keeps FeverLevel, selected_
 * and the focused look in step. Many widgets are optional and are tested before use.
 */
#include "play/render/ingame_renderer_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"
#include "foundation/format.h"
#include "play/render/ui_cache_refs.h"
#include "play/view/ingame_view.h"

namespace gn {

namespace {

// Rewinds first, so a clip that is still running starts over. A missing animation is ignored.
void Restart(engine::Animation* anim) {
  if (!anim) return;
  anim->Rewind();
  anim->Play();
}

void SetActive(engine::GameObject* go, bool on) { SetActiveIfDifferent(go, on); }

// The colour's red, green and blue with another alpha.
engine::Color WithAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

// Fades, gauge moves and the score roll store their start in this clock and are compared with it
// later, so a time from another source must not be mixed in.
float IngameRendererHud::Now() { return engine::Time::time(); }

// ---------------------------------------------------------------- looks

void IngameRendererHud::FeverFx::Init(IngameRendererHud& renderer, float firstGaugeValue) {
  IsFocused = false;
  // Zero in both times is the state that Fade leaves behind when a fade has finished.
  FadeTimeStart = 0;
  FadeTimeLength = 0;
  if (ColorBgs.gameObject) {
    ColorBgs.gameObject->SetActive(false);
    // Invisible at once; the colour component keeps its colour and carries
    // the fades in its force alpha.
    if (ColorBgsColor) ColorBgsColor->ForceAlpha = 0;
    if (ColorBgs.widget) ColorBgs.widget->SetAlpha(0);
  }
  // Looked up once here, so a change of look only swaps a sprite. If the text, the name or the
  // atlas is missing, TextSprite is left alone, and SetFocus skips the text when it is null.
  if (renderer.FeverText.sprite && !TextSpriteName.empty() && renderer.FeverText.sprite->atlas())
    TextSprite = renderer.FeverText.sprite->atlas()->GetSprite(TextSpriteName);
  SetGauge(Gauge.get(), GaugeAction.get(), firstGaugeValue, true);
}

// May be called again on a look that already has the focus: the fade-in and the bonus text start
// only on gaining it, while the text sprite, lane colours, gauge and text speed are applied every
// time.
void IngameRendererHud::FeverFx::SetFocus(IngameRendererHud& renderer, float fadeTime) {
  if (!IsFocused) {
    IsFocused = true;
    SetFadeIn(fadeTime, renderer);
    if (TopRaveBonusText) SetActive(TopRaveBonusText.get(), true);
  }
  // Has to come after SetFadeIn: a fade started there brings the background to BgAlpha gradually,
  // and setting it here as well would make it jump.
  if (!IsFade() && renderer.FeverBg.widget) renderer.FeverBg.widget->SetAlpha(BgAlpha);
  if (renderer.FeverText.sprite && TextSprite) {
    renderer.FeverText.sprite->SetSprite(TextSprite);
    renderer.FeverText.sprite->SetIsChanged(true);
  }
  // Takes over the look's colour but keeps the alpha each lane colour already has.
  for (auto& colour : renderer.TouchTrackColors)
    if (colour) colour->ForceUpdate(WithAlpha(PressBeamColor, colour->Color.a));
  if (Gauge) Gauge->Play(0);
  if (engine::AnimationState* loop = renderer.TopRaveTextLoopAnimState) {
    loop->SetTime(loop->length() * 0.5f);
    loop->SetSpeed(TextAnimSpeed);
  }
}

void IngameRendererHud::FeverFx::SetFadeIn(float fadeTime, IngameRendererHud& renderer) {
  if (!ColorBgs.gameObject) return;
  ColorBgs.gameObject->SetActive(true);
  // The look's particles start with a burst of particles already in flight.
  if (IngameView::EnableRaveParticle && Particle) {
    Particle->Clear();
    Particle->GenerateParticles(Now(), 100, 100, true);
  }
  // A look without a colour component counts as fully visible, so no fade-in is started for it.
  const float a = ColorBgsColor ? ColorBgsColor->ForceAlpha : 1;
  if (fadeTime > 0 && a < 1) {
    FadeAlphaStart = a;
    FadeAlphaLength = 1 - a;
    FadeTimeStart = Now();
    // The time shrinks with the distance left, so an interrupted fade keeps its speed: from alpha
    // 0.4 with a fade time of 0.5 s, the rest takes 0.6 * 0.5 = 0.3 s.
    FadeTimeLength = (1 - a) * fadeTime;
    IsFadeOut = false;
    // Starts from the background's present alpha, because the looks share this one widget and the
    // look before may have left it at another value.
    FadeDarkBgAlphaStart = renderer.FeverBg.widget ? renderer.FeverBg.widget->alpha() : 0;
    FadeDarkBgAlphaEnd = BgAlpha;
  }
}

// Does nothing for a look without focus, so calling Hide or Up again can't restart a fade-out that
// is already running.
void IngameRendererHud::FeverFx::LoseFocus(float fadeTime) {
  if (!IsFocused) return;
  IsFocused = false;
  SetFadeOut(fadeTime);
  if (TopRaveBonusText) SetActive(TopRaveBonusText.get(), false);
}

// Leaves the look for a higher one: its gauge stays full, while Hide, used on the way down,
// empties and stops it.
void IngameRendererHud::FeverFx::Up(float fadeTime) {
  LoseFocus(fadeTime);
  SetGauge(Gauge.get(), GaugeAction.get(), 1, true);
}

void IngameRendererHud::FeverFx::Hide(float fadeTime) {
  LoseFocus(fadeTime);
  SetGauge(Gauge.get(), GaugeAction.get(), 0, true);
  if (Gauge) Gauge->Stop();
}

// Fades from the present alpha to 0 at an even speed: from 0.5 with a fade time of 1 s it takes
// 0.5 s. With no time or nothing left to fade, the object is switched off at once.
void IngameRendererHud::FeverFx::SetFadeOut(float fadeTime) {
  if (!ColorBgs.gameObject) return;
  const float a = ColorBgsColor ? ColorBgsColor->ForceAlpha : 1;
  if (fadeTime > 0 && a > 0) {
    FadeAlphaStart = a;
    FadeAlphaLength = a;
    FadeTimeStart = Now();
    FadeTimeLength = a * fadeTime;
    IsFadeOut = true;
  } else {
    ColorBgs.gameObject->SetActive(false);
  }
}

void IngameRendererHud::FeverFx::Fade(IngameRendererHud& renderer) {
  if (!IsFade()) return;
  // The length can't be zero for a started fade: both setters store it only when the fade time and
  // the alpha distance are above 0.
  float t = (Now() - FadeTimeStart) / FadeTimeLength;
  if (t >= 1) {
    FadeTimeStart = 0;
    FadeTimeLength = 0;
    // Makes the last step land on the end value, and makes the exact comparison with 1 below hold
    // once the time is over.
    t = 1;
  }
  // When fading out from 0.5, start and length are both 0.5, so t = 0.4 gives 0.5 - 0.2 = 0.3.
  const float alpha = IsFadeOut ? FadeAlphaStart - t * FadeAlphaLength : FadeAlphaStart + t * FadeAlphaLength;
  if (ColorBgsColor) ColorBgsColor->ForceAlpha = alpha;
  if (IngameView::EnableRaveParticle && Particle) Particle->ForceAlpha = alpha;
  // Only the look coming in moves the shared dark background. The look going out may fade at the
  // same time, and the two would otherwise overwrite each other's alpha.
  if (!IsFadeOut) {
    if (renderer.FeverBg.widget)
      renderer.FeverBg.widget->SetAlpha(FadeDarkBgAlphaStart + (FadeDarkBgAlphaEnd - FadeDarkBgAlphaStart) * t);
  } else if (t == 1 && ColorBgs.gameObject) {
    ColorBgs.gameObject->SetActive(false);
  }
}

// Splits the rate over two number widgets, cutting off instead of rounding: 59.5 shows 59 and 50.
// The value must not be negative, since both parts are converted to unsigned.
void IngameRendererHud::FPSUtil::Set(float v) {
  const float whole = std::trunc(v);
  if (High) High->SetValue(static_cast<uint32_t>(whole));
  if (Low) Low->SetValue(static_cast<uint32_t>((v - whole) * 100));
}

// ---------------------------------------------------------------- gauges

void IngameRendererHud::SetGauge(UIFrameAnimationGauge* gauge, UIGaugeNormalizedAction* action, float value,
                                 bool force) {
  // Without force, the action takes the new value as its target. If Play returns true, the gauge
  // is left for UpdateGauge to move; otherwise it takes the action's value now.
  if (!force && action) {
    if (action->Play(value, Now())) return;
    if (gauge) gauge->SetValue(action->Value);
    return;
  }
  if (gauge) gauge->SetValue(value);
  // The action gets the same value as the gauge, so that a later move doesn't start from an old
  // one.
  if (action) action->Set(value);
}

void IngameRendererHud::UpdateGauge(UIFrameAnimationGauge* gauge, UIGaugeNormalizedAction* action) {
  if (action && action->IsAction()) {
    action->Update_(Now());
    if (gauge) gauge->SetValue(action->Value);
  }
  // Runs even when the value is at rest, because the gauge's own frame animation goes on without
  // an action.
  if (gauge) gauge->Animate();
}

void IngameRendererHud::RenderGauges() {
  const int32_t top = std::clamp(FeverLevel, 0, kFeverLookCount - 1);
  // Looks above the current level are left out; Hide has already emptied and stopped them.
  for (int32_t i = 0; i <= top; ++i) {
    FeverFx& fx = FeverFxs[static_cast<size_t>(i)];
    UpdateGauge(fx.Gauge.get(), fx.GaugeAction.get());
  }
  UpdateGauge(LifeGaugeEraseBack.get(), LifeGaugeEraseBackAction.get());
}

void IngameRendererHud::RenderFeverAndLifeGauge(int32_t level, float value, bool force) {
  level = std::clamp(level, 0, kFeverLookCount - 1);
  // A negative selected_ means that no look has been chosen yet, so the first call goes through
  // the change even if the level is the same.
  if (level != FeverLevel || selected_ < 0) {
    // At most one of these two loops runs. From level 3 to 1, looks 3 and 2 are hidden; from 1 to
    // 3, looks 1 and 2 are left full. The target look itself is in neither loop and gets the focus
    // below.
    for (int32_t i = FeverLevel; i > level; --i) FeverFxs[static_cast<size_t>(i)].Hide(force ? 0 : FeverFadeOutTime);
    for (int32_t i = FeverLevel; i < level; ++i) {
      FeverFx& fx = FeverFxs[static_cast<size_t>(i)];
      // Gives a look that was jumped over the focus first, because Up fades out only a look that
      // has it.
      if (!fx.IsFocused) fx.SetFocus(*this, 0);
      fx.Up(force ? 0 : FeverFadeOutTime);
    }
    if (level > 1)
      ShowTopRaveBonus();
    else
      HideTopRaveBonus(false);
    FeverLevel = level;
    selected_ = level;
    FeverFxs[static_cast<size_t>(level)].SetFocus(*this, force ? 0 : FeverFadeInTime);
  }
  FeverFx& current = FeverFxs[static_cast<size_t>(selected_)];
  SetGauge(current.Gauge.get(), current.GaugeAction.get(), value, true);
  // At level 0 the value drives the erase-back gauge too. Above that the gauge is kept at 1, and
  // it is written only if the gauge or its action is still lower.
  if (level == 0) {
    SetGauge(LifeGaugeEraseBack.get(), LifeGaugeEraseBackAction.get(), value, true);
  } else if ((LifeGaugeEraseBack && LifeGaugeEraseBack->Value() < 1) ||
             (LifeGaugeEraseBackAction && LifeGaugeEraseBackAction->Value < 1)) {
    SetGauge(LifeGaugeEraseBack.get(), LifeGaugeEraseBackAction.get(), 1, true);
  }
  // Depends on the view's life value, not on the value passed in, so the siren can sound at any
  // level.
  RenderGaugeSiren(IngameView::CurrentLifeGaugeNormalized < kSirenThreshold);
}

void IngameRendererHud::RenderFeverAndLifeGaugeFirst() {
  for (int32_t i = 1; i < kFeverLookCount; ++i) FeverFxs[static_cast<size_t>(i)].Hide(0);
  RenderFeverAndLifeGauge(1, 0, true);
  SetGauge(FeverFxs[0].Gauge.get(), FeverFxs[0].GaugeAction.get(), 1, true);
  // Needed although the level was just set to 1: the loop above took the focus from look 1, and if
  // FeverLevel was 1 already, the call above changes no look and gives no focus back.
  FeverFxs[1].SetFocus(*this, 0);
  HideTopRaveBonus(true);
  if (CollectEventBase) SetActive(CollectEventBase.get(), IngameView::EnableCollectEvent);
}

// Acts only when the wish differs from what is playing, so repeated calls don't restart a running
// clip. A clip that has ended counts as not playing and starts again while life is low; without an
// animation, an active object counts as playing.
void IngameRendererHud::RenderGaugeSiren(bool on) {
  const bool playing = GaugeSiren.gameObject && GaugeSiren.gameObject->activeSelf() &&
                       (!GaugeSiren.animation || GaugeSiren.animation->isPlaying());
  if (on != playing) GaugeSiren.AnimationPlayAndShow(on, true);
}

void IngameRendererHud::ResetFeverLooks() {
  // All looks are reset before the first one is chosen, so none keeps an old focus that would make
  // SetFocus skip its fade and bonus text. Look 0 starts full, the others empty.
  for (int32_t i = 0; i < kFeverLookCount; ++i) FeverFxs[static_cast<size_t>(i)].Init(*this, i == 0 ? 1.0f : 0.0f);
  RenderFeverAndLifeGaugeFirst();
}

void IngameRendererHud::FadeFeverLooks() {
  for (FeverFx& fx : FeverFxs)
    if (fx.IsFade()) fx.Fade(*this);
}

// ---------------------------------------------------------------- top display

void IngameRendererHud::RenderTopView(int32_t score) {
  if (!TopScore) return;
  TopScoreAnimStart = Now();
  // Starts from the number now shown, not from the last target, so a score that arrives during a
  // roll carries on without a jump.
  TopScoreOrigin = static_cast<int32_t>(TopScore->Value());
  TopScoreTarget = score;
  TopScoreAnim = true;
}

void IngameRendererHud::RenderTopScores() {
  if (!TopScoreAnim || !TopScore) return;
  const float t = std::clamp((Now() - TopScoreAnimStart) / TopScoreAnimDelayTime, 0.0f, 1.0f);
  // Even steps from origin to target: from 1000 to 2000, half the delay time shows 1500.
  const float shown = static_cast<float>(TopScoreOrigin) + t * static_cast<float>(TopScoreTarget - TopScoreOrigin);
  TopScore->SetValue(static_cast<uint32_t>(std::max(0.0f, shown)));
  if (t >= 1) TopScoreAnim = false;
}

void IngameRendererHud::ShowTopRaveBonus() {
  // The flag keeps the appear clip from starting over when the level changes between two values
  // above 1.
  if (!TopRaveBonusBase.gameObject || IsShowTopRaveBonus) return;
  TopRaveBonusBase.ChangeAnimByClipAndState(TopRaveBonusAppear, TopRaveBonusAppearState);
  TopRaveBonusBase.AnimationPlayAndShow(true, true);
  IsShowTopRaveBonus = true;
}

void IngameRendererHud::HideTopRaveBonus(bool force) {
  // Force gets past the flag, so a reset hides the object even if it was never marked as shown.
  if (!TopRaveBonusBase.gameObject || (!IsShowTopRaveBonus && !force)) return;
  IsShowTopRaveBonus = false;
  if (force) {
    TopRaveBonusBase.gameObject->SetActive(false);
    return;
  }
  TopRaveBonusBase.ChangeAnimByClipAndState(TopRaveBonusDisappear, TopRaveBonusDisappearState);
  // Played with the object shown, since the disappear clip has to be seen running on it.
  TopRaveBonusBase.AnimationPlayAndShow(true, true);
}

void IngameRendererHud::SetTopRaveBonus(uint32_t bonus) {
  if (!TopRaveBonus) return;
  TopRaveBonus->SetValue(bonus);
  Restart(TopRaveBonusEffect.get());
}

void IngameRendererHud::PlayRaveComplete(int32_t raveBonus) {
  if (TopScoreBase.gameObject) TopScoreBase.AnimationPlayAndShow(true, true);
  if (TopScoreRaveBonusBase.gameObject) TopScoreRaveBonusBase.AnimationPlayAndShow(true, true);
  // Anything below 1 shows as 0; a negative bonus would turn into a huge number when made
  // unsigned.
  if (TopScoreRaveBonus) TopScoreRaveBonus->SetValue(raveBonus < 1 ? 0u : static_cast<uint32_t>(raveBonus));
}

void IngameRendererHud::SetTopMission(uint32_t value) {
  if (!TopMissionBase.gameObject) return;
  // The score text is switched on whatever the value; a mission value of 0 hides only the mission
  // display.
  SetActive(TopScoreText.gameObject.get(), true);
  if (value == 0) {
    TopMissionBase.gameObject->SetActive(false);
    return;
  }
  TopMissionBase.gameObject->SetActive(true);
  if (TopMission) TopMission->SetValue(value);
}

void IngameRendererHud::SetCollectCount(int32_t count) {
  if (CollectEventNumber) CollectEventNumber->SetValue(static_cast<uint32_t>(std::max(0, count)));
  Restart(CollectNumAnimation.get());
}

// Adds one to the counter chosen by type, from 0 for miss to 3 for the best judgement. Other types
// are ignored.
void IngameRendererHud::SetComboCount(int32_t type) {
  UINumber* counters[] = {RehearsalMiss.get(), RehearsalGood.get(), RehearsalPer.get(), RehearsalsPer.get()};
  if (type < 0 || type >= 4) return;
  if (UINumber* n = counters[type]) n->SetValue(n->Value() + 1);
}

// ---------------------------------------------------------------- cards

namespace {
IngameRendererHud::SpriteList LoadNumbered(const UIAtlas* atlas, char letter, int32_t count) {
  IngameRendererHud::SpriteList list(std::max(1, count));
  // Names run from the letter with 0 upwards, so 'c' and a count of 3 ask for c0, c1 and c2. An
  // entry is added even without an atlas, so a list position always equals the number in the name.
  for (int32_t i = 0; i < count; ++i)
    list.Add(atlas ? atlas->GetSprite(std::string(1, letter) + std::to_string(i)) : nullptr);
  return list;
}
}  // namespace

void IngameRendererHud::LoadCardSprites(int32_t cardCount) {
  CardAtlasSprites = LoadNumbered(CardAtlas.get(), 'c', cardCount);
}

void IngameRendererHud::LoadTierSprites(int32_t cardCount) {
  TierAtlasSprites = LoadNumbered(CardAtlas.get(), 'g', cardCount);
}

void IngameRendererHud::ResetCardImage(int32_t front, int32_t frontTier, int32_t frontStar, int32_t rear,
                                       int32_t rearTier, int32_t rearStar, int32_t temp, int32_t tempTier,
                                       int32_t tempStar) {
  // Returns the cards to their resting pose first, so the new pictures don't appear halfway
  // through a change.
  StopCardChange();
  if (CardFront) CardFront->Refresh(*this, front, frontTier, frontStar);
  if (CardRear) CardRear->Refresh(*this, rear, rearTier, rearStar);
  if (CardTemp) CardTemp->Refresh(*this, temp, tempTier, tempStar);
}

void IngameRendererHud::PlayCardChange() {
  if (CardBase.animation) CardBase.animation->Play();
}

void IngameRendererHud::StopCardChange() {
  engine::Animation* anim = CardBase.animation.get();
  if (!anim) return;
  anim->Rewind();
  // Rewind only moves the clip's time; Sample writes that first pose to the objects before Stop.
  // Without it the cards would stay where the clip left them.
  anim->Sample();
  anim->Stop();
}

// Without an animation the change counts as ended, so a caller waiting for it isn't held up.
bool IngameRendererHud::IsPlayCardChangeEnd() const { return !CardBase.animation || !CardBase.animation->isPlaying(); }

// Shifts the tier by one to make room for tier -1 at index 0; tier 3 gives 4. Tiers outside the
// palette take its first or last entry.
size_t IngameRendererHud::PaletteIndex(int32_t tier) {
  return static_cast<size_t>(std::clamp(tier + 1, 0, kPaletteSize - 1));
}

IngameRendererHud::Palette IngameRendererHud::DefaultPalette() {
  // Placeholders until the layout sets the real palettes: grey, blue, green,
  // red, magenta, and yellow for the royal tier.
  return {engine::Color(0.333f, 0.333f, 0.333f, 1), engine::Color(0, 0, 1, 1), engine::Color(0, 1, 0, 1),
          engine::Color(1, 0, 0, 1),           engine::Color(1, 0, 1, 1), engine::Color(1, 1, 0, 1)};
}

void IngameRendererHud::SetCardTierColor(int32_t frontTier) {
  const size_t i = PaletteIndex(frontTier);
  CurrentTierColor = CardTierColors[i];
  CurrentTierColorEff = CardTierColorsEff[i];
  CurrentTierColorDark = CardTierColorsDark[i];
  CurrentTierColorFont = CardTierColorsFont[i];
  CurrentTierColorGlow = CardTierColorsGlow[i];

  if (BottomBar.widget) BottomBar.widget->SetColor(CurrentTierColor);
  if (TrackGlowL.widget) TrackGlowL.widget->SetColor(CurrentTierColorGlow);
  if (TrackGlowR.widget) TrackGlowR.widget->SetColor(CurrentTierColorGlow);
  // Recolours the effect and its colour component together, keeping the alpha of each so that a
  // pulse in progress isn't cut off.
  auto tint = [this](UICache& effect, UISpriteColor* colour) {
    if (effect.widget) effect.widget->SetColor(WithAlpha(CurrentTierColorEff, effect.widget->alpha()));
    if (colour) colour->Color = WithAlpha(CurrentTierColorEff, colour->Color.a);
  };
  tint(BottomBarEff, BottomBarEffColor.get());
  for (size_t k = 0; k < Sides.size(); ++k) {
    if (Sides[k].widget) Sides[k].widget->SetColor(CurrentTierColorDark);
    // The three side lists may differ in length, so each index is checked before use.
    if (k < SideEffs.size()) tint(SideEffs[k], k < SideEffsColor.size() ? SideEffsColor[k].get() : nullptr);
  }
  // Compares the tier itself, not the palette index, which is 4 for this tier.
  SetActive(CardBottomGold.gameObject.get(), frontTier == 3);
  // A sprite list too short for this tier leaves the side balls with the sprites they have.
  if (static_cast<int32_t>(i) < SideBallSprites.Count()) {
    const UIAtlas::SpritePtr& ball = SideBallSprites[static_cast<int32_t>(i)];
    if (SideBallLeft.sprite) SideBallLeft.sprite->SetSprite(ball);
    if (SideBallRight.sprite) SideBallRight.sprite->SetSprite(ball);
  }
}

// A reference or UICache added to the class or to a look has to be added here too, or the visitor
// won't see it.
void IngameRendererHud::VisitRefs(engine::RefVisitor& v) {
  for (FeverFx& fx : FeverFxs) {
    v(fx.Gauge, fx.GaugeAction, fx.ColorBgsColor, fx.TopRaveBonusText, fx.Particle);
    VisitCache(v, fx.ColorBgs);
  }
  for (UICache* c : {&FeverBg, &FeverText, &GaugeSiren, &TopScoreBase, &TopScoreText, &TopScoreRaveBonusBase,
                     &RehearsalBase, &TopMissionBase, &TopRaveBonusBase, &CardBase, &CardBottomGold,
                     &CardBottomPlatinum, &BottomBar, &BottomBarEff, &TrackGlowL, &TrackGlowR, &SideBallLeft,
                     &SideBallRight, &FpsBase})
    VisitCache(v, *c);
  VisitCaches(v, Sides);
  VisitCaches(v, SideEffs);
  v(SideEffsColor);
  for (auto& c : TouchTrackColors) v(c);
  v(LifeGaugeEraseBack, LifeGaugeEraseBackAction, TopScore, TopScoreRaveBonus, RehearsalBPM, RehearsalsPer,
    RehearsalPer, RehearsalGood, RehearsalMiss, TopMission, TopRaveTextLoopAnim, TopRaveBonus, TopRaveBonusEffect);
  v(CollectEventBase, CollectEventAnimation, CollectNumAnimation, CollectEventNumber, CardFront, CardRear, CardTemp,
    CardAtlas, BottomBarEffColor);
  for (FPSUtil* f : {&Fps, &FpsMax, &FpsMin, &FpsAve}) v(f->High, f->Low);
}

}  // namespace gn
