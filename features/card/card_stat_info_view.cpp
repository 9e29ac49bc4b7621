/*
 * Shows a card's score and energy as numbers and bars, and the theme steps of a deck. Refresh
 * writes the plain state and clears the rise texts, so RefreshRise has to come after it to add the
 * gains. For an R card RefreshAnimGauge sets the bar to its former value, Update counts down the
 * delay, and a Wait then moves the bar through the caller's functions. The delay and the wait
 * handle are the animation's whole running state, and Refresh, RefreshAnimGauge and OnDestroy
 * clear both.
 */
#include "features/card/card_stat_info_view.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "foundation/format.h"

namespace gn {
namespace {

// Writes only a text that differs, so repeated refreshes with equal values don't touch the widget.
void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text && text->text() != value) text->SetText(value);
}
void SetNumber(const engine::Ref<engine::Text>& text, int32_t value) {
  if (text) SetText(text, std::to_string(value));
}
void SetActive(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

}  // namespace

// ---- one bar

void CardStatGaugeView::SetRiseBar(float v) {
  if (!riseBar) return;
  // A NaN, such as 0 / 0 in float, is shown as an empty bar instead of reaching the image.
  riseBar->SetFillAmount(std::isnan(v) ? 0.0f : v);
}

void CardStatGaugeView::ApplyGauge(int32_t max, int32_t current, int32_t delta) {
  // Keeps the division away from a max of 0. The bar isn't emptied here; it stays where the caller
  // left it.
  if (max <= 0 || current <= 0) return;
  // Both sides are cast first, as 50 / 100 in integers would be 0.
  const float value = static_cast<float>(current) / static_cast<float>(max);
  // With max 1000, current 600 and delta 100 the rise bar stands at 0.6 and the bar in front at
  // 0.5, so the gain shows as the strip between them. A negative delta counts as no gain.
  if (delta > 0) {
    SetRiseBar(value);
    if (current - delta >= 1) SetValue(static_cast<float>(current - delta) / static_cast<float>(max));
    return;
  }
  SetValue(value);
}

void CardStatGaugeView::ApplyColor(engine::Color backColor, engine::Color riseColor, engine::Color barColor) {
  if (gaugeFrame && gaugeFrame->Background()) gaugeFrame->Background()->SetColor(backColor);
  if (riseBar) riseBar->SetColor(riseColor);
  if (gaugeFrame && gaugeFrame->Bar()) gaugeFrame->Bar()->SetColor(barColor);
}

void CardStatGaugeView::ShowTail() {
  if (gaugeFrame) gaugeFrame->SetIsActiveTail(true);
}
void CardStatGaugeView::HideTail() {
  if (gaugeFrame) gaugeFrame->SetIsActiveTail(false);
}
void CardStatGaugeView::PlayDecoration(bool isRewind) {
  if (!gaugeFrame) return;
  gaugeFrame->SetIsActiveDecoration(true);
  gaugeFrame->decorationCache.AnimationPlayAndShow(true, isRewind);
}
// Undoes PlayDecoration in the opposite order: the animation is ended first, then the decoration
// is switched off.
void CardStatGaugeView::StopDecoration() {
  if (!gaugeFrame) return;
  gaugeFrame->decorationCache.AnimationPlayAndShow(false, false);
  gaugeFrame->SetIsActiveDecoration(false);
}

void CardStatGaugeView::Clear() {
  SetValue(0);
  SetRiseBar(0);
  HideTail();
  StopDecoration();
}

// ---- score and energy

void CardStatInfoView::UpdateScoreBar(const Params& p, int32_t delta) {
  if (!scoreGauge) return;
  // ApplyGauge touches the rise bar only for a gain, so a rise from an earlier call would stay
  // visible without this reset.
  scoreGauge->SetRiseBar(0);
  scoreGauge->StopDecoration();
  scoreGauge->HideTail();
  // For an R card scoreAmount is already the fraction to draw; the maximum and the delta play no
  // part.
  if (p.isRCard)
    scoreGauge->SetValue(p.scoreAmount);
  else
    scoreGauge->ApplyGauge(p.maxCardScore, p.score, delta);
}

void CardStatInfoView::UpdateEnergyBar(const Params& p, int32_t delta) {
  if (!energyGauge) return;
  energyGauge->SetRiseBar(0);
  energyGauge->HideTail();
  energyGauge->StopDecoration();
  // An R card has no energy bar, though Refresh still writes its energy number.
  if (p.isRCard)
    energyGauge->SetValue(0);
  else
    energyGauge->ApplyGauge(p.maxCardEnergy, p.energy, delta);
}

void CardStatInfoView::Refresh(const Params* p, int32_t, int32_t) {
  // Comes first, because a wait still running would go on moving the bar after the new values are
  // drawn.
  StopAnimation();
  SetText(scoreRise, "");
  SetText(energyRise, "");
  if (!p) {
    SetText(score, "-");
    SetText(energy, "-");
    if (scoreGauge) scoreGauge->Clear();
    if (energyGauge) energyGauge->Clear();
    return;
  }
  // GetParam hands out param_ itself, so callers often pass that very object back; the test avoids
  // copying it onto itself.
  if (p != &param_) param_ = *p;
  SetNumber(score, p->score);
  SetNumber(energy, p->energy);
  UpdateScoreBar(*p, 0);
  UpdateEnergyBar(*p, 0);
}

void CardStatInfoView::RefreshRise(const Params* p, int32_t deltaScore, int32_t deltaEnergy) {
  if (!p) return;
  if (deltaScore > 0) SetText(scoreRise, Format("+{0}", deltaScore));
  if (deltaEnergy > 0) SetText(energyRise, Format("+{0}", deltaEnergy));
  // R cards get the rise texts only, and their bars stay as Refresh drew them.
  if (p->isRCard) return;
  UpdateScoreBar(*p, deltaScore);
  UpdateEnergyBar(*p, deltaEnergy);
}

void CardStatInfoView::RefreshAnimGauge(const Params* p, const ParamsAnimGauge& anim) {
  if (!p || !p->isRCard) {
    Refresh(p);
    return;
  }
  StopAnimation();
  if (p != &param_) param_ = *p;
  SetText(scoreRise, "");
  SetText(energyRise, "");
  SetNumber(score, p->score);
  SetNumber(energy, p->energy);
  if (anim.deltaScore != 0) {
    // A negative number brings its own sign, so only a gain needs the plus: 5 gives "+5" and -3
    // gives "-3".
    SetText(scoreRise, anim.deltaScore > 0 ? Format("+{0}", anim.deltaScore) : std::to_string(anim.deltaScore));
    // Kept as a copy because the functions are called long after this method returns. Whatever
    // they capture by reference has to live until the animation ends or is stopped.
    anim_ = anim;
    if (scoreGauge) {
      scoreGauge->SetRiseBar(0);
      scoreGauge->ShowTail();
      scoreGauge->PlayDecoration(true);
      scoreGauge->SetValue(anim.barValuePrev);
    }
    delay_ = anim.timeDelay;
    // Without a delay it must start here, since Update returns at once when delay_ is 0 or less.
    if (delay_ <= 0) StartScoreAnimation();
  } else {
    UpdateScoreBar(*p, 0);
  }
  UpdateEnergyBar(*p, 0);
}

void CardStatInfoView::StartScoreAnimation() {
  delay_ = 0;
  auto step = [this](WaitData& d) {
    // ScoreFunc may bend the progress and even exceed 1; without it the movement is linear. The
    // end is judged by Progress, not by t.
    const float t = anim_.ScoreFunc ? anim_.ScoreFunc(d.Progress) : d.Progress;
    if (scoreGauge && anim_.barValueFunc) scoreGauge->SetValue(anim_.barValueFunc(t));
    if (anim_.scoreColorFunc) anim_.scoreColorFunc(t);
    // Dropping the handle at the end makes IsAnimating false again.
    if (d.Progress >= 1) wait_.reset();
  };
  wait_ = Wait::ActiveWithProgress(anim_.timeLength, false, step);
  if (wait_) return;
  // No wait service running: the bar goes straight to its end.
  WaitData end(anim_.timeLength, false, true, {});
  end.Progress = 1;
  step(end);
}

void CardStatInfoView::StopAnimation() {
  delay_ = 0;
  if (wait_) Wait::Stop(wait_);
  wait_.reset();
}

void CardStatInfoView::Update() {
  if (delay_ <= 0) return;
  // Unscaled time lets the delay run on at its normal pace when the game's time is slowed or
  // paused.
  delay_ -= engine::Time::unscaledDeltaTime();
  if (delay_ <= 0) StartScoreAnimation();
}

void CardStatInfoView::OnDestroy() {
  // The running step holds a plain pointer to this view, so it has to be stopped before the view
  // goes.
  StopAnimation();
  View::OnDestroy();
}

// ---- theme steps

void CardThemeInfoView::Slot::Select(bool on) {
  SetActive(unselected.get(), !on);
  SetActive(selected.get(), on);
}

int32_t CardThemeInfoView::NeededCards(int32_t memberCount, int32_t slot) {
  // Divides as double and rounds up once at the end. Five members give 1.67, 3.33 and 5, hence 2,
  // 4 and 5 cards; integer division would give 1, 2 and 3. The slot counts from 0.
  return static_cast<int32_t>(std::ceil(static_cast<double>(memberCount) / 3.0 * (slot + 1)));
}

void CardThemeInfoView::Refresh(const Params& p) {
  if (&p != &param_) param_ = p;
  if (p.isEmpty) {
    if (empty) {
      SetActive(empty->gameObject(), true);
      SetText(empty, p.empty);
    }
    SetActive(line.get(), false);
    SetActive(slotBase.get(), false);
    // The slots keep their old texts, which can't be seen while slotBase is off and are rewritten
    // by the next refresh that isn't empty.
    return;
  }
  if (empty) SetActive(empty->gameObject(), false);
  SetActive(line.get(), true);
  SetActive(slotBase.get(), true);
  for (size_t i = 0; i < slotList.size(); ++i) {
    Slot& slot = slotList[i];
    // All slots are cleared first, so at most the one chosen after the loop is selected.
    slot.Select(false);
    const std::string cards = std::to_string(NeededCards(p.memberCount, static_cast<int32_t>(i)));
    for (const auto& text : slot.cardTexts) SetText(text, cards);
    const std::string rave = i < p.themeValues.size() ? Format("lv {0}", p.themeValues[i]) : std::string("lv 0");
    for (const auto& text : slot.raveTexts) SetText(text, rave);
  }
  // Levels count from 1 and slots from 0, so level 2 selects slot 1. Level 0, or a level beyond
  // the list, selects none.
  if (p.themeLevel >= 1 && static_cast<size_t>(p.themeLevel - 1) < slotList.size())
    slotList[static_cast<size_t>(p.themeLevel - 1)].Select(true);
}

void CardThemeInfoView::VisitRefs(engine::RefVisitor& v) {
  v(empty, line, slotBase);
  // The refs inside the slots sit in nested lists, so each has to be visited by hand.
  for (Slot& slot : slotList) {
    v(slot.unselected, slot.selected);
    for (auto& t : slot.cardTexts) v(t);
    for (auto& t : slot.raveTexts) v(t);
  }
}

}  // namespace gn
