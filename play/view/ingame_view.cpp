/*
 * Defines the play view's static settings and running gauge values, sets up and tears down a view,
 * and passes gauge, score and rave output to the renderer. The statics are shared by all views and
 * outlive each of them. The constructor copies the judgement settings into the rate tables, so a
 * changed setting reaches those tables only when another view is made. The render methods note
 * each call in outbox first and draw only if a renderer is set, so their effect can be read
 * without one.
 */
#include "play/view/ingame_view.h"

#include "play/render/ingame_renderer.h"

namespace gn {

// Single-precision defaults of the configuration table, widened where the
// field is a double.
double IngameView::JudgementScoreMiss = 0.0;
double IngameView::JudgementScoreGood = 0.5;
double IngameView::JudgementScorePerfect = 1.0;
double IngameView::JudgementScoreSuperPerfect = 2.0;
double IngameView::FeverLevel_1_Score = static_cast<double>(0.1f);
double IngameView::FeverLevel_2_Score = static_cast<double>(0.2f);
double IngameView::FeverLevel_3_Score = static_cast<double>(0.3f);
double IngameView::FeverLevel_4_Score = static_cast<double>(0.4f);
int32_t IngameView::FeverLevelEnterCount = 10;
float IngameView::FeverLevel_1_Enter = 10;
float IngameView::FeverLevel_2_Enter = 12;
float IngameView::FeverLevel_3_Enter = 14;
float IngameView::FeverLevel_4_Enter = 16;
float IngameView::FeverLevel_5_Enter = 16;
float IngameView::BaseFeverNoteCount = 100;
float IngameView::LifeGaugeMax = 100;
float IngameView::LifeGaugeEasyPenalty = 10;
float IngameView::LifeGaugeEasyRecover = 1;
float IngameView::LifeGaugeEasyCardPenalty = 0.05f;
float IngameView::LifeGaugeEasyCardRecover = 0.05f;
float IngameView::LifeGaugeNormalPenalty = 20;
float IngameView::LifeGaugeNormalRecover = 0.5f;
float IngameView::LifeGaugeNormalCardPenalty = 0.05f;
float IngameView::LifeGaugeNormalCardRecover = 0.05f;
float IngameView::LifeGaugeHardPenalty = 30;
float IngameView::LifeGaugeHardRecover = 0.3334f;
float IngameView::LifeGaugeHardCardPenalty = 0.05f;
float IngameView::LifeGaugeHardCardRecover = 0.05f;
float IngameView::JudgementLifeGood = 0;
float IngameView::JudgementLifePerfect = 1;
float IngameView::JudgementLifeSuperPerfect = 1;
// Indexed by judgement: Miss, Good, Perfect, SuperPerfect. These values match the three settings
// above and are replaced from them whenever a view is constructed.
std::array<float, 4> IngameView::JudgementLifeRate = {0, 0, 1, 1};
int32_t IngameView::CardRotation = 4;

// A switch set for one play stays set for later ones until something changes it.
// EnableCollectEvent is the only Enable switch that starts off.
bool IngameView::EnableHud = true, IngameView::EnableLeftHud = true, IngameView::EnableRightHud = true,
     IngameView::EnableMiss = true, IngameView::EnableJudgement = true, IngameView::EnableCoolbomb = true,
     IngameView::EnableCoolbombLong = true, IngameView::EnableNoteGuide = true, IngameView::EnableCardData = true,
     IngameView::EnableCardBonus = true, IngameView::EnableCardAction = true, IngameView::EnableCardChange = true,
     IngameView::EnableTopScore = true, IngameView::EnableMission = true, IngameView::EnableRaveAndGauge = true,
     IngameView::EnableRaveFx = true, IngameView::EnableRaveParticle = true, IngameView::EnableThemeBonus = true,
     IngameView::EnableNetwork = true, IngameView::EnableCollectEvent = false, IngameView::EnableAnalytics = true,
     IngameView::IsCustomMode = false,
     IngameView::IsTutorialPlay = false, IngameView::IsSyncMode = false, IngameView::IsLogin = false,
     IngameView::IsInvincible = false, IngameView::IsTutorialNext = false;

float IngameView::CurrentLifeGauge = 0;
double IngameView::CurrentLifeGaugeNormalized = 0;
int32_t IngameView::CurrentLifeGaugeCardPoint = 0;
IngameView::FEVER IngameView::CurrentFeverState = IngameView::FEVER::LifeGauge;
double IngameView::CurrentFeverGauge = 0;
double IngameView::CurrentFeverGaugeNormalized = 0;
int32_t IngameView::CurrentFeverCount = 0;
double IngameView::CurrentRaveBonusRate = 0;
int32_t IngameView::CurrentCardTier = -1;

// LifeGauge takes LifeGaugeMax as it stands at construction, so the maximum has to be configured
// before the view is made.
IngameView::IngameView()
    : Touches(TOUCH_MAX_NUM, TOUCH_MAX_NUM,
              [](Ext::Collection::AntiGC::FixedPool<IngameTouch>&) { return std::make_shared<IngameTouch>(); }),
      LifeGauge(LifeGaugeMax) {
  RenderNoteBuffer.reserve(RENDER_NOTE_BUFFER_NUM);
  AutoL.Id = AUTO_TOUCH_ID_L;
  AutoR.Id = AUTO_TOUCH_ID_R;
  AutoL.Phase = AutoR.Phase = IngameTouch::PHASE::Ended;
  // Configured values apply from the next play on.
  ScoreData::JudgementScoreRate = {JudgementScoreMiss, JudgementScoreGood, JudgementScorePerfect,
                                   JudgementScoreSuperPerfect};
  // Miss has no setting of its own here and stays 0. The defaults give {0, 0, 1, 1}.
  JudgementLifeRate = {0, JudgementLifeGood, JudgementLifePerfect, JudgementLifeSuperPerfect};
}

// Unload runs while Instance may still point to this view. Instance is cleared only if it does, so
// destroying an old view leaves a newer one in place.
IngameView::~IngameView() {
  Unload();
  if (Instance == this) Instance = nullptr;
}

void IngameView::RenderFeverAndLifeGauge() {
  ++outbox.gaugeRenders;
  outbox.gaugeState = CurrentFeverState;
  // The outbox gets the gauge value before it is narrowed to float for the renderer.
  outbox.gaugeValue = CurrentGaugeNormalized();
  if (Renderer)
    Renderer->RenderFeverAndLifeGauge(static_cast<int32_t>(CurrentFeverState),
                                      static_cast<float>(CurrentGaugeNormalized()), false);
}

void IngameView::RenderTopScore() {
  // Counted even when there is no Score yet, in which case nothing is drawn.
  ++outbox.topScoreRenders;
  if (Renderer && Score) Renderer->RenderTopView(Score->CurrentScore());
}

void IngameView::PlayRaveComplete(int32_t bonus) {
  ++outbox.raveCompletes;
  outbox.raveCompleteBonus = bonus;
  if (Renderer) Renderer->PlayRaveComplete(bonus);
}


}  // namespace gn
