/*
 * Draws a gauge by cutting a sprite to part of its width, and separately moves a value towards a
 * target over time. SetValue turns the value into a width, and UpdateGauge applies that to the
 * sprite, the tail and the decoration. Init has to load the frames first, since UpdateGauge does
 * nothing without them. Animate steps through the frames by way of SetFrame, which cuts each new
 * picture again. In the value animation, Play chooses direction and distance, SetAction fixes the
 * times, and Update_ moves Value using the time its caller passes in.
 */
#include "app/sprite_ui/sprites/ui_gauge.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"
#include "foundation/debug_x.h"

namespace gn {

using engine::Rect;
using engine::Vector3;

namespace {

// The sprite's shown part with another width, its object's x scale the same.
void CutTo(UIDynamicSprite* s, float width) {
  Rect r = s->OffsetRect();
  // The width goes into both the shown part and the scale, so the picture is cut off rather than
  // squeezed.
  r.width = width;
  s->SetOffsetRect(r);
  engine::Transform* t = s->transform();
  Vector3 scale = t->localScale();
  scale.x = width;
  t->SetLocalScale(scale);
}

const GaugeActionError& BadDelta() {
  static const GaugeActionError error("BAD DELTA");
  return error;
}

}  // namespace

// ---- the gauge ----

void UIFrameAnimationGauge::SetValue(float value) {
  // std::clamp would let NaN through, as every comparison with it is false.
  if (std::isnan(value)) value = 0;
  mValue = std::clamp(value, 0.0f, 1.0f);
  mWidth = mValue * WidthFull;
  UpdateGauge();
}

void UIFrameAnimationGauge::Init() {
  if (Sprite) SpriteCache = UICache(Sprite->gameObject());
  if (Decoration) DecorationCache = UICache(Decoration->gameObject());
  if (FrameNames.empty()) return;
  for (const std::string& name : FrameNames) {
    std::string full = FramePrefex + name;
    UIAtlas* atlas = Sprite ? Sprite->atlas() : nullptr;
    const int32_t idx = atlas ? atlas->FindSpriteIndex(full) : -1;
    if (idx < 0) {
      Ext::DebugX::LogError(std::string_view("error:" + full));
      // The first missing frame ends the loading; the frames before it stay usable, and names and
      // frames keep matching indexes.
      break;
    }
    FrameNameCompletes.Add(full);
    Frames.Add(atlas->spriteList()[static_cast<size_t>(idx)]);
  }
  if (IsAutoWidth && Frames.Count() > 0) WidthFull = Frames[0]->outer.width;
  mWidth = WidthFull * mValue;
  // Looks up the tail's transform, which UpdateGauge needs, and keeps its visibility.
  if (Tail.gameObject) Tail.Rebuild(Tail.gameObject.get(), Tail.gameObject->activeSelf());
  UpdateGauge();
}

void UIFrameAnimationGauge::UpdateGauge() {
  if (Frames.Count() == 0 || !Sprite) return;
  CutTo(Sprite.get(), mWidth);
  if (Tail.gameObject) {
    // The tail marks the moving edge, so an empty or a full gauge has none.
    const bool show = mValue > 0 && mValue < 1;
    if (show) {
      Vector3 p = Tail.transform->localPosition();
      p.x = Sprite->transform()->localPosition().x + mWidth;
      Tail.transform->SetLocalPosition(p);
    }
    SetActiveIfDifferent(Tail.gameObject.get(), show);
  }
  if (Decoration) {
    if (mValue > 0) {
      // With a start padding of 4, a width of 200 and a last padding of 6, a full gauge gives 210;
      // at half value it is 4 + 100 = 104.
      CutTo(Decoration.get(), DecorationPaddingStart + mWidth + (mValue == 1 ? DecorationPaddingLast : 0));
      SetActiveIfDifferent(Decoration->gameObject(), true);
    } else {
      SetActiveIfDifferent(Decoration->gameObject(), false);
    }
  }
}

void UIFrameAnimationGauge::Play(int32_t startIdx) {
  CurrentIndex = startIdx;
  IsPlaying = true;
  DeltaSum = 0;
}

void UIFrameAnimationGauge::Stop() {
  DeltaSum = 0;
  IsPlaying = false;
}

void UIFrameAnimationGauge::Animate() {
  if (!IsPlaying || Frames.Count() < 2) return;
  DeltaSum += engine::Time::deltaTime();
  if (DeltaSum < FrameSec) return;
  // Time beyond FrameSec is dropped, so a long frame still advances one step.
  DeltaSum = 0;
  SetFrame((CurrentIndex + 1) % Frames.Count(), false);
}

void UIFrameAnimationGauge::SetFrame(int32_t idx, bool force) {
  if (Frames.Count() == 0 || (idx == CurrentIndex && !force)) return;
  if (idx < 0 || idx >= Frames.Count() || !Sprite) return;
  CurrentIndex = idx;
  if (IsNameChange)
    Sprite->SetSpriteName(FrameNameCompletes[idx]);
  else if (Frames[idx])
    Sprite->SetSprite(Frames[idx]);
  // Goes back to the new sprite's whole rectangle before UpdateGauge cuts it; otherwise the old
  // frame's part of the atlas would remain.
  Sprite->ResetUV();
  UpdateGauge();
}

// ---- the value animation ----

void UIGaugeNormalizedAction::JumpTo(float value) {
  // ValueDestination is left alone here, which lets Stop jump to it; Set changes it as well.
  Value = value;
  ValueSource = value;
  ValueDelta = 0;
  ActionSecTimeStart = ActionSecTimeLength = ActionSecTimeEnd = 0;
  State = ACTION_STATE::None;
}

void UIGaugeNormalizedAction::Set(float value) {
  JumpTo(value);
  ValueDestination = value;
}

void UIGaugeNormalizedAction::Stop() { JumpTo(ValueDestination); }

bool UIGaugeNormalizedAction::Play(float value, float curSecTime) {
  const float d = ValueDestination, c = Value;
  if (d == value && c == value) {
    if (IsAction()) Stop();
    return false;
  }
  float size = 0;
  switch (State) {
    case ACTION_STATE::None:
      if (d < value) {
        State = ACTION_STATE::Add;
        size = value - d;
      } else {
        State = ACTION_STATE::Erase;
        size = d - value;
      }
      break;
    case ACTION_STATE::Add:
      // A rise turns round only when the new target is not above the old target or the current
      // value. Rising from 0.2 to 0.8 and now at 0.5, a target of 0.3 turns to Erase with size
      // 0.2, while 0.6 goes on rising with size 0.1.
      if (d >= value && c >= value) {
        State = ACTION_STATE::Erase;
        size = c - value;
      } else {
        size = value - c;
      }
      break;
    case ACTION_STATE::Erase:
      if (d <= value && c <= value) {
        State = ACTION_STATE::Add;
        size = value - c;
      } else {
        size = c - value;
      }
      break;
  }
  return SetAction(value, size, curSecTime);
}

bool UIGaugeNormalizedAction::SetAction(float value, float delta, float curSecTime) {
  ValueDelta = delta;
  ValueDestination = value;
  ValueSource = Value;
  // delta is a distance; the direction is held in State.
  if (delta < 0) throw BadDelta();
  const float length = ActionSecTimeFullLength(), accel = ActionAccel();
  if (delta == 0 || length == 0 || accel == 0) {
    JumpTo(value);
    return false;
  }
  ActionSecTimeStart = curSecTime;
  // The full length is the time for a change of 1, so 2 seconds and a delta of 0.25 take 0.5
  // seconds.
  ActionSecTimeLength = length * delta;
  ActionSecTimeEnd = ActionSecTimeStart + ActionSecTimeLength;
  return true;
}

void UIGaugeNormalizedAction::Update_(float curSecTime) {
  if (State == ACTION_STATE::None) return;
  const float e = curSecTime - ActionSecTimeStart;
  if (e >= ActionSecTimeLength) {
    Stop();
    return;
  }
  float t = e / ActionSecTimeLength;
  const float p = ActionAccel();
  // The exponent bends the path: halfway with p = 2, t becomes 0.25, so a rise from 0.2 by 0.6
  // stands at 0.35.
  if (p != 1) t = std::pow(t, p);
  Value = State == ACTION_STATE::Add ? ValueSource + t * ValueDelta : ValueSource - t * ValueDelta;
}

}  // namespace gn
