/*
 * Runs small per-object behaviours from the engine's lifecycle and input callbacks. The screen
 * ones turn screen figures into a scale or anchors, and the caret one acts on select and deselect.
 * The two animation ones work in LateUpdate: an animated field is compared with what was applied
 * last, and a difference is pushed to the main graphic and its followers.
 */
#include "app/ui/kit/canvas/small_behaviours.h"

#include <algorithm>

#include "app/ui/kit/canvas/ui_extension.h"
#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "foundation/format.h"

namespace gn::Ext::Quarn3D::UI {

// ---- AutoResizer ----

void AutoResizer::UpdateScreenSize() {
  if (!target) return;
  if (type == TYPE::Expand) {
    const engine::Vector2 s = QuarnExtension::CalcExpandAspectScale(target->sizeDelta());
    target->SetLocalScale({s.x, s.y, 0});
  }
}

// ---- CanvasPadding ----

engine::Rect CanvasPadding::GetSafeArea() {
  const engine::Rect s = engine::Screen::SafeArea();
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  // The width lost to the inset. On a 2000 wide screen with a 100 notch on the left, the safe area
  // is x 100, width 1900; the result is x 100, width 1800, leaving 100 on both sides. In
  // LandscapeRight with the notch on the right, x moves from 0 to 100 for the same result.
  const float gap = w - s.width;
  const float x = engine::Screen::Orientation() == engine::ScreenOrientation::LandscapeRight ? s.x + gap : s.x;
  return {x, 0, s.width - gap, h};
}

void CanvasPadding::Check() {
  engine::RectTransform* rt = mRectTransform.get();
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  if (!rt || w <= 0 || h <= 0) return;
  const engine::Rect r = GetSafeArea();
  // Anchors are fractions of the parent, so 100 to 1900 of 2000 becomes 0.05 to 0.95; the early
  // return above keeps a zero size out of the division.
  rt->SetAnchorMin({r.x / w, r.y / h});
  rt->SetAnchorMax({(r.x + r.width) / w, (r.y + r.height) / h});
}

void CanvasPadding::OrientationCheck() {
  const engine::ScreenOrientation now = engine::Screen::Orientation();
  if (now == lastOrientation) return;
  lastOrientation = now;
  Check();
}

void CanvasPadding::Awake() {
  mRectTransform = dynamic_cast<engine::RectTransform*>(transform());
  // Start does the first layout, so OrientationCheck has to react just to later changes.
  lastOrientation = engine::Screen::Orientation();
}

// ---- CaretStick ----

void CaretStick::OnSelect() {
  engine::InputField* field = input.get();
  if (!field) return;
  if (engine::Graphic* placeholder = field->placeholder()) placeholder->gameObject()->SetActive(false);
  if (alreadyFixed) return;
  // The shift adds to the caret's current position, so repeating it on each selection would push
  // the caret further every time.
  alreadyFixed = true;
  const std::string name = Format("{0} Input Caret", field->gameObject()->name());
  if (engine::Transform* caret = field->transform()->Find(name))
    if (auto* rt = dynamic_cast<engine::RectTransform*>(caret))
      rt->SetAnchoredPosition(rt->anchoredPosition() + padding);
}

void CaretStick::OnDeselect() {
  engine::InputField* field = input.get();
  if (!field || !field->text().empty()) return;
  if (engine::Graphic* placeholder = field->placeholder()) placeholder->gameObject()->SetActive(true);
}

// ---- ColorAnimation ----

engine::Color ColorAnimation::Color() const { return graphic ? graphic->color() : engine::Color::black(); }

void ColorAnimation::ForceSetColor(engine::Color color) {
  // UpdateColor reads the graphic's colour back for the followers, so the graphic has to be set
  // first.
  SetColor(graphic.get(), color);
  UpdateColor();
}

void ColorAnimation::SetColor(engine::Graphic* g, engine::Color color) const {
  if (!g) return;
  if (alphaOnly) {
    engine::Color own = g->color();
    // Keeps the graphic's own red, green and blue: an opaque red given black at alpha 0.5 becomes
    // red at 0.5.
    own.a = color.a;
    g->SetColor(own);
  } else {
    g->SetColor(color);
  }
}

void ColorAnimation::UpdateColor() {
  engine::Graphic* g = graphic.get();
  if (!g) return;
  // Recorded so that LateUpdate sees no difference until the colour changes again.
  prevColor = g->color();
  g->SetVerticesDirty();
  UpdateColorFollowers(colorFollowers, g->color());
  // These are redrawn but keep their own colour.
  UpdateVertexFollowers(updateFollowers);
}

void ColorAnimation::UpdateColorFollowers(const Graphics& graphicArray, engine::Color color) {
  for (const auto& follower : graphicArray) {
    if (!follower) continue;
    SetColor(follower.get(), color);
    follower->SetVerticesDirty();
  }
}

void ColorAnimation::UpdateVertexFollowers(const Graphics& graphicArray) {
  for (const auto& follower : graphicArray)
    if (follower) follower->SetVerticesDirty();
}

void ColorAnimation::OnEnable() {
  if (graphic) prevColor = graphic->color();
  UpdateColor();
}

void ColorAnimation::LateUpdate() {
  if (!isAutoUpdate) return;
  if (graphic && graphic->color() == prevColor) return;
  if (engine::Animation* anim = dependAnimation.get()) {
    if (anim->isPlaying()) {
      isDependAnimLastFrame = true;
    } else if (isDependAnimLastFrame) {
      // The frame in which the animation stopped is left to it.
      isDependAnimLastFrame = false;
      // prevColor still holds the old colour, so the next LateUpdate finds the difference again
      // and pushes it.
      return;
    }
  }
  UpdateColor();
}

// ---- SpriteAnimation ----

int SpriteAnimation::CurrentSpriteIndex() const {
  SpritesComponent* list = sprites.get();
  if (!list) return -1;
  const int count = list->SpriteCount();
  if (count <= 0) return -1;
  const int index = CurrentIndex();
  if (isCircular) {
    // The remainder keeps the sign of index in C++: with 3 sprites, 4 gives 1, and -1 gives -1,
    // which becomes 2.
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
  }
  return std::clamp(index, 0, list->SpriteLast());
}

void SpriteAnimation::SetCurrentIndex(float value) {
  SpritesComponent* list = sprites.get();
  if (!list) {
    currentIndex = value;
    return;
  }
  if (!isCircular) value = std::clamp(value, 0.0f, static_cast<float>(list->SpriteLast()));
  // Compares whole frames, so going from 1.2 to 1.8 returns here and the stored index stays 1.2.
  if (static_cast<int>(value) == CurrentIndex()) return;
  currentIndex = value;
  LateUpdate();
}

void SpriteAnimation::SetSprite(engine::Graphic* g, const SpriteCache* sc) const {
  if (!g) return;
  UIExtension::TrySetSprite(g, sc);
  if (!isAutoNativeSize) return;
  if (auto* image = dynamic_cast<engine::Image*>(g)) {
    image->SetNativeSize();
  } else if (SpriteCache::IsValid(sc)) {
    // A graphic that is no Image takes its size from the sprite's rect, which is why this branch
    // needs a valid entry.
    if (engine::RectTransform* rt = g->rectTransform()) rt->SetSizeDelta(sc->sprite->rect().size());
  }
}

void SpriteAnimation::LateUpdate() {
  SpritesComponent* list = sprites.get();
  if (!list) return;
  const int index = CurrentSpriteIndex();
  // prevIndex starts at -1, so frame 0 counts as a change the first time, while a list empty from
  // the start, also -1, does not.
  if (index == prevIndex) return;
  const SpriteCache* entry = list->GetSpriteCache(index);
  if (SpriteCache::IsValid(entry)) {
    SetSprite(target.get(), entry);
    for (const auto& follower : followers) SetSprite(follower.get(), entry);
  }
  prevIndex = index;  // also when the entry had no sprite: not retried until the index changes
}

}  // namespace gn::Ext::Quarn3D::UI
