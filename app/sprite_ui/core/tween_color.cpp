/*
 * Writes one interpolated colour to the targets found on an object. The lookup runs once, on first
 * use, and its results are shared by the reading and writing methods. Begin takes the current
 * colour as the start, and OnUpdate then drives SetColor with the tween's factor.
 */
#include "app/sprite_ui/core/tween_color.h"

#include "engine/render/mesh_renderer.h"

namespace gn {

void TweenColor::Cache() {
  // Components added after the first call are not picked up.
  if (mCached) return;
  mCached = true;
  mTrans = transform();
  mWidget = gameObject()->GetComponentInChildren<UIWidget>(true);
  if (auto* r = gameObject()->GetComponent<engine::MeshRenderer>()) mMat = r->sharedMaterial();
  mLight = gameObject()->GetComponent<engine::Light>();
}

engine::Color TweenColor::color() {
  Cache();
  // The first target present decides the colour read, although SetColor writes to each of them.
  if (mWidget) return mWidget->color();
  if (mLight) return mLight->color();
  if (mMat) return mMat->color();
  return engine::Color::black();
}

void TweenColor::SetColor(engine::Color c) {
  Cache();
  if (mWidget) mWidget->SetColor(c);
  if (mAddWidgets) {
    // Runs backwards because RemoveAt shifts the later entries; references that have become empty
    // are dropped on the way.
    for (int32_t i = mAddWidgets->Count() - 1; i >= 0; --i) {
      UIWidget* w = (*mAddWidgets)[i].get();
      if (!w) mAddWidgets->RemoveAt(i);
      else w->SetColor(c);
    }
  }
  if (mMat) mMat->SetColor(c);
  if (mLight) {
    // A light faded to black is switched off.
    mLight->SetColor(c);
    mLight->SetEnabled(c.r + c.g + c.b > 0.01f);
  }
}

// Adding a widget twice stores two entries, and RemoveWidget takes out one per call.
void TweenColor::AddWidget(UIWidget* w) {
  if (!w) return;
  if (!mAddWidgets) mAddWidgets.emplace(8);
  mAddWidgets->Add(engine::Ref<UIWidget>(w));
}

void TweenColor::RemoveWidget(UIWidget* w) {
  if (!mAddWidgets) return;
  for (int32_t i = 0; i < mAddWidgets->Count(); ++i)
    if ((*mAddWidgets)[i].get() == w) {
      mAddWidgets->RemoveAt(i);
      return;
    }
}

void TweenColor::OnUpdate(float factor, bool /*isFinished*/) { SetColor(from + (to - from) * factor); }

TweenColor* TweenColor::Begin(engine::GameObject* go, float duration, engine::Color c) {
  // The colour shown now is read before the restart, which may apply `to` at once.
  TweenColor* t = go->GetComponent<TweenColor>();
  if (!t) t = go->AddComponent<TweenColor>();
  t->from = t->color();
  t->to = c;
  t->Restart(duration);
  return t;
}

void TweenColor::VisitRefs(engine::RefVisitor& v) {
  UITweener::VisitRefs(v);
  v(mTrans);
  v(mWidget);
  v(mLight);
}

}  // namespace gn
