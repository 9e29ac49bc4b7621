#pragma once
// The play screen's gauges: a horizontal fill cut to a width proportional to
// its value, with an optional frame animation of the fill, a tail mark and a
// decoration; and a value animation between 0 and 1 that rises and falls at
// their own speeds with an easing exponent.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sprite_ui/sprites/ui_cache.h"
#include "app/sprite_ui/sprites/ui_dynamic_sprite.h"
#include "engine/core/component.h"
#include "foundation/fast_array.h"

namespace gn {

class UIFrameAnimationGauge : public engine::ComponentOf<UIFrameAnimationGauge> {
 public:
  using UICache = com::vintrebask::project::krtx::UICache;

  engine::Ref<UIDynamicSprite> Sprite;
  UICache SpriteCache;
  UICache Tail;
  std::string FramePrefex;
  std::vector<std::string> FrameNames;
  Ext::Collection::AntiGC::FastArray<UIAtlas::SpritePtr> Frames;
  Ext::Collection::AntiGC::FastArray<std::string> FrameNameCompletes;
  bool IsNameChange = false;
  float FrameSec = 0.016666668f;
  int32_t CurrentIndex = 0;
  bool IsAutoWidth = true;
  float WidthFull = 100;
  engine::Ref<UIDynamicSprite> Decoration;
  UICache DecorationCache;
  float DecorationPaddingStart = 0;
  float DecorationPaddingLast = 0;
  bool IsPlaying = false;
  float DeltaSum = 0;

  float Value() const { return mValue; }
  // Clamped to 0 to 1; NaN counts as 0.
  void SetValue(float value);
  float Width() const { return mWidth; }
  void SetWidth(float width) { SetValue(width / WidthFull); }

  void Init();
  void Play(int32_t startIdx);
  void Stop();
  void Animate();
  void SetFrame(int32_t idx, bool force);
  void UpdateGauge();

  void Awake() override { Init(); }
  void VisitRefs(engine::RefVisitor& v) override {
    v(Sprite);
    v(Decoration);
  }

 private:
  float mValue = 1;
  float mWidth = 100;
};

// The value animation's failure for a negative change.
class GaugeActionError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class UIGaugeNormalizedAction : public engine::ComponentOf<UIGaugeNormalizedAction> {
 public:
  enum class ACTION_STATE : int32_t { None = 0, Add = 1, Erase = 2 };

  float ActionSecTimeFullLengthAdd = 2;
  float ActionAccelAdd = 1.5f;
  float ActionSecTimeFullLengthErase = 4;
  float ActionAccelErase = 1.5f;
  float ActionSecTimeStart = 0;
  float ActionSecTimeLength = 0;
  float ActionSecTimeEnd = 0;
  float ValueSource = 0;
  float ValueDelta = 0;
  float ValueDestination = 0;
  float Value = 0;
  ACTION_STATE State = ACTION_STATE::None;

  bool IsAction() const { return State != ACTION_STATE::None; }
  float ActionSecTimeFullLength() const {
    return State == ACTION_STATE::Add ? ActionSecTimeFullLengthAdd : ActionSecTimeFullLengthErase;
  }
  float ActionAccel() const { return State == ACTION_STATE::Add ? ActionAccelAdd : ActionAccelErase; }

  void Set(float value);
  void Stop();
  // True when an animation now runs.
  bool Play(float value, float curSecTime);
  // Throws GaugeActionError("BAD DELTA") for a negative delta.
  bool SetAction(float value, float delta, float curSecTime);
  void Update_(float curSecTime);

 private:
  void JumpTo(float value);
};

}  // namespace gn
