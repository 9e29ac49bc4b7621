#pragma once
// A card's stat widgets: one bar (`CardStatGaugeView`: the gauge with a rise
// bar behind it) and the score and energy pair (`CardStatInfoView`) with the
// numbers, the rise texts and the R card's animated score bar; and the
// theme-bonus steps of a deck (`CardThemeInfoView`).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/gauge_frame.h"
#include "app/ui/view.h"
#include "app/ui/wait.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {

class CardStatGaugeView : public engine::ComponentOf<CardStatGaugeView, View> {
 public:
  float Value() const { return gaugeFrame ? gaugeFrame->Value() : 0.0f; }
  void SetValue(float v) {
    if (gaugeFrame) gaugeFrame->SetValue(v);
  }
  float RiseBar() const { return riseBar ? riseBar->fillAmount() : 0.0f; }
  void SetRiseBar(float v);
  // Nothing when max or current is 0 or less; with a delta the rise bar
  // takes current / max and the bar (current - delta) / max, unless
  // current - delta is below 1, where the bar stays as it was.
  void ApplyGauge(int32_t max, int32_t current, int32_t delta);
  void ApplyColor(engine::Color backColor, engine::Color riseColor, engine::Color barColor);
  void ShowTail();
  void HideTail();
  void PlayDecoration(bool isRewind);
  void StopDecoration();
  // Bar 0, rise 0, tail hidden, decoration stopped.
  void Clear();

  void VisitRefs(engine::RefVisitor& v) override { v(gaugeFrame, riseBar); }
  engine::Ref<GaugeFrame> gaugeFrame;
  engine::Ref<engine::Image> riseBar;
};

class CardStatInfoView : public engine::ComponentOf<CardStatInfoView, View> {
 public:
  struct Params {
    bool isRCard = false;
    int32_t score = 0, energy = 0, maxCardScore = 0, maxCardEnergy = 0;
    float scoreAmount = 0;
    int32_t scoreColor = 0;
    void Dispose() { *this = Params{}; }
  };
  struct ParamsAnimGauge {
    int32_t deltaScore = 0;
    float barValuePrev = 0;
    int32_t scoreColorPrev = 0;
    float timeDelay = 0, timeLength = 0;
    std::function<float(float)> ScoreFunc;
    std::function<float(float)> barValueFunc;
    std::function<void(float)> scoreColorFunc;
  };

  Params& GetParam() {
    param_.Dispose();
    return param_;
  }
  // The compare values are accepted for the callers' form and not used.
  void Refresh(const Params* p, int32_t compareScore = 0, int32_t compareEnergy = 0);
  void RefreshRise(const Params* p, int32_t deltaScore, int32_t deltaEnergy);
  void RefreshAnimGauge(const Params* p, const ParamsAnimGauge& anim);
  // Whether the score bar's animation is running or waiting for its delay.
  bool IsAnimating() const { return wait_ != nullptr || delay_ > 0; }

  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(scoreIcon, scoreGauge, score, scoreRise, energyIcon, energyGauge, energy, energyRise);
  }

  engine::Ref<engine::Image> scoreIcon;
  engine::Ref<CardStatGaugeView> scoreGauge;
  engine::Ref<engine::Text> score, scoreRise;
  engine::Ref<engine::Image> energyIcon;
  engine::Ref<CardStatGaugeView> energyGauge;
  engine::Ref<engine::Text> energy, energyRise;

 private:
  void UpdateScoreBar(const Params& p, int32_t delta);
  void UpdateEnergyBar(const Params& p, int32_t delta);
  void StartScoreAnimation();
  void StopAnimation();

  Params param_;
  ParamsAnimGauge anim_;
  float delay_ = 0;
  Wait::Handle wait_;
};

class CardThemeInfoView : public engine::ComponentOf<CardThemeInfoView, View> {
 public:
  struct Slot {
    engine::Ref<engine::GameObject> unselected, selected;
    std::vector<engine::Ref<engine::Text>> cardTexts, raveTexts;
    bool IsSelected() const { return selected && selected->activeSelf(); }
    void Select(bool on);
  };
  struct Params {
    bool isEmpty = false;
    std::string empty;
    int32_t memberCount = 0;
    std::vector<int32_t> themeValues;
    int32_t themeLevel = 0;
    bool isRCard = false;
    void Dispose() {
      isEmpty = isRCard = false;
      empty.clear();
      memberCount = themeLevel = 0;
      themeValues.clear();
    }
  };

  Params& GetParam() {
    param_.Dispose();
    return param_;
  }
  void Refresh(const Params& p);
  // Cards of one theme the slot's level needs: ceil(members / 3 x (slot + 1)).
  static int32_t NeededCards(int32_t memberCount, int32_t slot);

  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<engine::Text> empty;
  engine::Ref<engine::GameObject> line;
  engine::Ref<engine::GameObject> slotBase;
  std::vector<Slot> slotList;

 private:
  Params param_;
};

}  // namespace gn
