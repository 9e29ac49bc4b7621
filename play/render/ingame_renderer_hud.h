#pragma once
// The head-up display half of the play-field renderer: the fever looks (one
// per fever state, fading into each other), the fever and life gauges with the
// low-life siren, the top score counting up to each new score, the rave bonus,
// the mission and collect counters, and the card panel with its tier colours.
// The renderer derives from it; the render pass advances the gauges, the
// count-up and the fades once a frame, and none of that allocates.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/sprite_ui/controls/ui_sprite_color.h"
#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/sprites/ui_cache.h"
#include "app/sprite_ui/sprites/ui_gauge.h"
#include "app/sprite_ui/sprites/ui_number.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/animation.h"
#include "foundation/fast_array.h"
#include "play/render/ingame_card_object.h"
#include "play/render/perspective2d_particle.h"

namespace gn {

class IngameRendererHud : public engine::ComponentOf<IngameRendererHud> {
 public:
  using UICache = com::vintrebask::project::krtx::UICache;
  using SpriteList = Ext::Collection::AntiGC::FastArray<UIAtlas::SpritePtr>;

  static constexpr int32_t kLaneCount = 13;
  static constexpr int32_t kFeverLookCount = 6;  // LifeGauge 0 ... FeverFinal 5
  static constexpr int32_t kPaletteSize = 6;     // card tiers -1 ... 4
  static constexpr int32_t kTierCount = 5;       // card tiers 0 ... 4
  // The single-precision value of 0.3334, compared in double precision.
  static constexpr double kSirenThreshold = 0.33340001106262207;
  using Palette = std::array<engine::Color, kPaletteSize>;

  // One fever state's look: backdrop, gauge, fever text, lane colour and the
  // sprites of notes and lines.
  class FeverFx {
   public:
    engine::Color PressBeamColor = engine::Color::white();
    float BgAlpha = 0;
    engine::Ref<UIFrameAnimationGauge> Gauge;
    engine::Ref<UIGaugeNormalizedAction> GaugeAction;  // may be absent
    UICache ColorBgs;                                  // may have no object
    engine::Ref<Perspective2dParticle> Particle;        // the look's particle field; may be absent
    engine::Ref<UISpriteColor> ColorBgsColor;
    std::string TextSpriteName;
    UIAtlas::SpritePtr TextSprite;
    float TextAnimSpeed = 1;
    engine::Ref<engine::GameObject> TopRaveBonusText;  // may be absent
    int32_t NoteIndex = 0;
    int32_t LongStartIndex = 0;
    int32_t LongNoteIndex = 0;
    int32_t LongLineIndex = 0;

    bool IsFocused = false;
    float FadeAlphaStart = 0;
    float FadeAlphaLength = 0;
    float FadeTimeStart = 0;
    float FadeTimeLength = 0;
    bool IsFadeOut = false;
    float FadeDarkBgAlphaStart = 0;
    float FadeDarkBgAlphaEnd = 0;

    // A fade runs while it has a length (a start time of 0 is a valid frame
    // time, so it cannot mean "no fade").
    bool IsFade() const { return FadeTimeLength > 0; }

    void Init(IngameRendererHud& renderer, float firstGaugeValue);
    void SetFocus(IngameRendererHud& renderer, float fadeTime);
    void SetFadeIn(float fadeTime, IngameRendererHud& renderer);
    void Up(float fadeTime);
    void Hide(float fadeTime);
    void SetFadeOut(float fadeTime);
    void Fade(IngameRendererHud& renderer);

   private:
    void LoseFocus(float fadeTime);
  };

  // Shows a frame rate as its integer part and two decimals.
  struct FPSUtil {
    engine::Ref<UINumber> High;
    engine::Ref<UINumber> Low;
    void Set(float v);
  };

  // ---- fever looks and gauges ----
  std::array<FeverFx, kFeverLookCount> FeverFxs;
  int32_t FeverLevel = 0;
  UICache FeverBg;
  UICache FeverText;
  float FeverFadeOutTime = 1.5f;
  float FeverFadeInTime = 1.5f;
  engine::Ref<UIFrameAnimationGauge> LifeGaugeEraseBack;
  engine::Ref<UIGaugeNormalizedAction> LifeGaugeEraseBackAction;
  UICache GaugeSiren;

  // ---- top display ----
  UICache TopScoreBase;
  UICache TopScoreText;
  engine::Ref<UINumber> TopScore;
  float TopScoreAnimDelayTime = 0.25f;
  float TopScoreAnimStart = 0;
  int32_t TopScoreOrigin = 0;
  int32_t TopScoreTarget = 0;
  bool TopScoreAnim = false;
  UICache TopScoreRaveBonusBase;
  engine::Ref<UINumber> TopScoreRaveBonus;
  UICache RehearsalBase;
  engine::Ref<UINumber> RehearsalBPM, RehearsalsPer, RehearsalPer, RehearsalGood, RehearsalMiss;
  UICache TopMissionBase;
  engine::Ref<UINumber> TopMission;
  engine::Ref<engine::Animation> TopRaveTextLoopAnim;
  engine::AnimationState* TopRaveTextLoopAnimState = nullptr;
  UICache TopRaveBonusBase;
  engine::Ref<UINumber> TopRaveBonus;
  engine::Ref<engine::Animation> TopRaveBonusEffect;
  std::shared_ptr<engine::AnimationClip> TopRaveBonusAppear, TopRaveBonusDisappear;
  engine::AnimationState* TopRaveBonusAppearState = nullptr;
  engine::AnimationState* TopRaveBonusDisappearState = nullptr;
  bool IsShowTopRaveBonus = false;
  engine::Ref<engine::GameObject> CollectEventBase;
  engine::Ref<engine::Animation> CollectEventAnimation, CollectNumAnimation;
  engine::Ref<UINumber> CollectEventNumber;

  // ---- cards ----
  UICache CardBase;
  engine::Ref<IngameCardObject> CardFront, CardRear, CardTemp;
  std::array<UIAtlas::SpritePtr, kTierCount> CardStarSprites;
  engine::Ref<UIAtlas> CardAtlas;
  std::shared_ptr<engine::Texture> CardAtlasTexture;
  SpriteList CardAtlasSprites;
  SpriteList TierAtlasSprites;
  // Six entries each (tiers -1 to 4); the layout sets the real colours.
  Palette CardTierColors = DefaultPalette();
  Palette CardTierColorsEff = DefaultPalette();
  Palette CardTierColorsDark = DefaultPalette();
  Palette CardTierColorsFont = DefaultPalette();
  Palette CardTierColorsGlow = DefaultPalette();
  engine::Color CurrentTierColor = engine::Color::white();
  engine::Color CurrentTierColorEff = engine::Color::white();
  engine::Color CurrentTierColorDark = engine::Color::white();
  engine::Color CurrentTierColorFont = engine::Color::white();
  engine::Color CurrentTierColorGlow = engine::Color::white();
  UICache CardBottomGold, CardBottomPlatinum;
  UICache BottomBar, BottomBarEff;
  engine::Ref<UISpriteColor> BottomBarEffColor;
  UICache TrackGlowL, TrackGlowR;
  SpriteList SideBallSprites;

  // ---- play-field handles the looks and tier colours recolour ----
  std::array<engine::Ref<UISpriteColor>, kLaneCount> TouchTrackColors;
  std::vector<UICache> Sides;
  std::vector<UICache> SideEffs;
  std::vector<engine::Ref<UISpriteColor>> SideEffsColor;
  UICache SideBallLeft, SideBallRight;

  FPSUtil Fps, FpsMax, FpsMin, FpsAve;
  UICache FpsBase;

  // The current look, none before the first gauge render.
  FeverFx* FeverFxSelected() { return selected_ < 0 ? nullptr : &FeverFxs[static_cast<size_t>(selected_)]; }
  const FeverFx* FeverFxSelected() const {
    return selected_ < 0 ? nullptr : &FeverFxs[static_cast<size_t>(selected_)];
  }

  // ---- gauges and fever ----
  static void SetGauge(UIFrameAnimationGauge* gauge, UIGaugeNormalizedAction* action, float value, bool force);
  static void UpdateGauge(UIFrameAnimationGauge* gauge, UIGaugeNormalizedAction* action);
  void RenderGauges();
  void RenderFeverAndLifeGauge(int32_t feverLevel, float gaugeValue, bool force);
  void RenderFeverAndLifeGaugeFirst();
  void RenderGaugeSiren(bool on);
  // Every look initialised (look 0 full, the others empty), then the
  // start-of-play look; the HUD's share of the renderer's Clear.
  void ResetFeverLooks();
  // Advances the running fades; the HUD's share of the late pass.
  void FadeFeverLooks();

  // ---- top display ----
  void RenderTopView(int32_t score);
  void RenderTopScores();
  void ShowTopRaveBonus();
  void HideTopRaveBonus(bool force);
  void SetTopRaveBonus(uint32_t bonus);
  void PlayRaveComplete(int32_t raveBonus);
  void SetTopMission(uint32_t value);
  void SetCollectCount(int32_t count);
  // Rehearsal counter of a judgement (Miss 0 ... SuperPerfect 3); others do nothing.
  void SetComboCount(int32_t type);

  // ---- cards ----
  void LoadCardSprites(int32_t cardCount);
  void LoadTierSprites(int32_t cardCount);
  void LoadCardSprites_FromLoadedData(const SpriteList& list) { CardAtlasSprites = list.Clone(); }
  void LoadTierSprites_FromLoadedData(const SpriteList& list) { TierAtlasSprites = list.Clone(); }
  void ResetCardImage(int32_t front, int32_t frontTier, int32_t frontStar, int32_t rear, int32_t rearTier,
                      int32_t rearStar, int32_t temp, int32_t tempTier, int32_t tempStar);
  void PlayCardChange();
  void StopCardChange();
  bool IsPlayCardChangeEnd() const;
  void SetCardTierColor(int32_t frontTier);
  // Palette index of a tier, clamped to the palette (tier + 1).
  static size_t PaletteIndex(int32_t tier);
  static Palette DefaultPalette();

  void VisitRefs(engine::RefVisitor& v) override;

 protected:
  // The looks' fades need the frame time; tests and the late pass read it here.
  static float Now();

 private:
  int32_t selected_ = -1;
};

}  // namespace gn
