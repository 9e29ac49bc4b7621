/*
 * Lays out a thumb along a background from a scroll value and a size, and turns touches back into
 * a scroll value. A new value or size marks the layout dirty, and Update then lays it out once
 * however many changes came before. Touches arrive through the hooks that Start puts on the
 * sprites; a press on the background or a drag goes through Reposition, ScreenToLocal and
 * CenterOnPos to SetScrollValue. Positions are in the local space of the bar.
 */
#include "app/sprite_ui/core/ui_scroll_bar.h"

#include <algorithm>
#include <utility>

#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/ui_camera.h"

namespace gn {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void UIScrollBar::SetBackground(UISprite* s) {
  if (mBG.get() != s) {
    mBG = s;
    mIsDirty = true;
  }
}
void UIScrollBar::SetForeground(UISprite* s) {
  if (mFG.get() != s) {
    mFG = s;
    mIsDirty = true;
  }
}
void UIScrollBar::SetInverted(bool v) {
  if (mInverted != v) {
    mInverted = v;
    mIsDirty = true;
  }
}

// Swaps the background's scales when its long side lies across the new direction: a 200 by 20 bar
// turned vertical becomes 20 by 200. Otherwise the layout waits for Update.
void UIScrollBar::SetDirection(Direction d) {
  if (mDir == d) return;
  mDir = d;
  mIsDirty = true;
  if (!mBG) return;
  engine::Transform* t = mBG->cachedTransform();
  engine::Vector3 s = t->localScale();
  if ((mDir == Direction::Horizontal && s.y > s.x) || (mDir == Direction::Vertical && s.x > s.y)) {
    t->SetLocalScale({s.y, s.x, s.z});
    ForceUpdate();
    FitCollider(mBG.get());
    FitCollider(mFG.get());
  }
}

void UIScrollBar::FitCollider(UISprite* s) {
  if (!s) return;
  // Widgets are sized by scale, so a collider on one spans its unit square.
  if (auto* c = s->gameObject()->GetComponent<KitCollider>()) c->size = {1, 1, c->size.z};
}

// Clamping comes before the comparison, so 1.5 on a value already at 1 announces nothing. The
// field is stored before onChange runs, so the callback reads the new value, while the thumb may
// still be at its old place.
void UIScrollBar::SetAndAnnounce(float& field, float v) {
  v = Clamp01(v);
  if (field == v) return;
  field = v;
  mIsDirty = true;
  if (onChange) onChange(this);
}

void UIScrollBar::SetScrollValue(float v) { SetAndAnnounce(mScroll, v); }
void UIScrollBar::SetBarSize(float v) { SetAndAnnounce(mSize, v); }

float UIScrollBar::alpha() const {
  if (mFG) return mFG->alpha();
  if (mBG) return mBG->alpha();
  return 0;
}

// Acts on the thumb, or on the background when there is no thumb. At 0.001 or less the collider is
// switched off, so a sprite that can't be seen takes no touches.
void UIScrollBar::SetAlpha(float a) {
  UISprite* s = mFG ? mFG.get() : mBG.get();
  if (!s) return;
  s->SetAlpha(a);
  if (auto* c = s->gameObject()->GetComponent<KitCollider>()) c->SetEnabled(a > 0.001f);
}

// The flag is cleared even when a sprite is missing; setting that sprite later marks the layout
// again.
void UIScrollBar::ForceUpdate() {
  mIsDirty = false;
  if (!mBG || !mFG) return;
  mSize = Clamp01(mSize);
  mScroll = Clamp01(mScroll);
  engine::Vector4 bb = mBG->border();
  engine::Transform* bt = mBG->cachedTransform();
  engine::Transform* ft = mFG->cachedTransform();
  engine::Vector3 bs = bt->localScale();
  engine::Vector3 bp = bt->localPosition();
  engine::Vector3 fs = ft->localScale();
  float v = mInverted ? 1 - mScroll : mScroll;
  // Both sprites are taken as centred on their position (pivot Center).
  if (mDir == Direction::Horizontal) {
    float avail = bs.x - (bb.x + bb.z);
    // With a borderless background 200 wide at 0 and size 0.25, the thumb is 50 long and has 150
    // of travel. Value 1 puts its left edge at -100 + 150 = 50 and its centre at 75.
    float len = avail * mSize;
    float start = bp.x - bs.x * 0.5f + bb.x;
    float x = start + v * (avail - len);
    ft->SetLocalScale({len, fs.y, fs.z});
    ft->SetLocalPosition({x + len * 0.5f, ft->localPosition().y, ft->localPosition().z});
  } else {
    float avail = bs.y - (bb.y + bb.w);
    float len = avail * mSize;
    // Vertical bars are measured from the top down, so value 0 is at the top unless inverted.
    float top = bp.y + bs.y * 0.5f - bb.w;
    float y = top - v * (avail - len);
    ft->SetLocalScale({fs.x, len, fs.z});
    ft->SetLocalPosition({ft->localPosition().x, y - len * 0.5f, ft->localPosition().z});
  }
}

void UIScrollBar::Start() {
  mTrans = transform();
  for (auto [s, fg] : {std::pair{mBG.get(), false}, std::pair{mFG.get(), true}}) {
    // A sprite that already has a hook keeps it. Sprites have to be set before Start to get one
    // here.
    if (!s || s->gameObject()->GetComponent<UIScrollBarHook>()) continue;
    auto* hook = s->gameObject()->AddComponent<UIScrollBarHook>();
    hook->bar = this;
    hook->isForeground = fg;
  }
  ForceUpdate();
}

void UIScrollBar::Update() {
  if (mIsDirty) ForceUpdate();
}

bool UIScrollBar::ScreenToLocal(engine::Vector2 screenPos, engine::Vector2& local) {
  engine::Camera* cam = UICamera::currentCamera();
  // Outside touch handling there may be no current camera, so the main one stands in.
  if (!cam) cam = UICamera::mainCamera();
  if (!cam) return false;
  engine::Transform* t = transform();
  KitPlane plane(t->rotation() * engine::Vector3(0, 0, -1), t->position());
  engine::Ray ray = cam->ScreenPointToRay(screenPos);
  float dist = 0;
  if (!plane.Raycast(ray, dist)) return false;
  engine::Vector3 p = t->InverseTransformPoint(ray.GetPoint(dist));
  local = {p.x, p.y};
  return true;
}

// The inverse of the layout, using the thumb's present scale, so a layout must have run after a
// size change. With 150 of travel around 0, x -75 gives 0 and x 0 gives 0.5; positions past the
// ends are clamped by SetScrollValue. A thumb with no travel gives 0 before inversion.
void UIScrollBar::CenterOnPos(engine::Vector2 localPos) {
  if (!mBG || !mFG) return;
  engine::Vector3 bp = mBG->cachedTransform()->localPosition();
  engine::Vector3 bs = mBG->cachedTransform()->localScale();
  engine::Vector3 fs = mFG->cachedTransform()->localScale();
  float v = 0;
  if (mDir == Direction::Horizontal) {
    float free = bs.x - fs.x;
    v = free > 0 ? (localPos.x - (bp.x - free * 0.5f)) / free : 0;
  } else {
    float free = bs.y - fs.y;
    v = free > 0 ? 1 - (localPos.y - (bp.y - free * 0.5f)) / free : 0;
  }
  SetScrollValue(mInverted ? 1 - v : v);
}

void UIScrollBar::Reposition(engine::Vector2 screenPos) {
  engine::Vector2 local;
  if (ScreenToLocal(screenPos, local)) CenterOnPos(local);
}

void UIScrollBar::OnPressBackground(bool pressed) {
  if (pressed) Reposition(UICamera::lastTouchPosition());
  else if (onEnd) onEnd(this);
}
void UIScrollBar::OnDragBackground(engine::Vector2 /*delta*/) { Reposition(UICamera::lastTouchPosition()); }

void UIScrollBar::OnPressForeground(bool pressed) {
  if (pressed) {
    engine::Camera* cam = UICamera::currentCamera();
    if (cam && mFG) {
      // The thumb's centre on screen is kept from the press. Drags add the touch's total movement
      // to it, so a thumb grabbed off centre does not jump to the finger.
      engine::Vector3 sp = cam->WorldToScreenPoint(mFG->cachedTransform()->position());
      mScreenPos = {sp.x, sp.y};
    }
  } else if (onEnd) {
    onEnd(this);
  }
}

void UIScrollBar::OnDragForeground(engine::Vector2 /*delta*/) {
  UICamera::MouseOrTouch* touch = UICamera::currentTouch();
  if (!touch) return;
  Reposition(mScreenPos + touch->totalDelta);
}

void UIScrollBarHook::OnUIMessage(std::string_view name, const UIMessageArg& arg) {
  if (!bar) return;
  if (name == "OnPress") {
    isForeground ? bar->OnPressForeground(arg.boolValue) : bar->OnPressBackground(arg.boolValue);
  } else if (name == "OnDrag") {
    isForeground ? bar->OnDragForeground(arg.vector) : bar->OnDragBackground(arg.vector);
  }
}

}  // namespace gn
