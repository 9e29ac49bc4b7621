/*
 * Shows a loading overlay for two independent request channels kept beside one registered
 * instance. A request turns its channel on and starts the object if it is off; ending a channel
 * only asks for a hide, which LateUpdate carries out on its second pass if both channels are off.
 * LateUpdate also steps through waiting, fading in and full display, while Update turns the ring
 * and plays the emblems in turn. OnLoadEmblems fills named slots with pictures, from which
 * CollectEmblems rebuilds the emblem list.
 */
#include "app/ui/loading_indicator.h"

#include <algorithm>
#include <string>

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/time/time.h"
#include "engine/ui/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {
// The channels live outside the instance, so they can be set and read while no indicator exists;
// Awake clears both.
struct IndicatorState {
  engine::Ref<LoadingIndicator> instance;
  bool one = false;
  bool two = false;
};
IndicatorState& State() {
  static IndicatorState state;
  return state;
}

std::string SlotName(size_t i) { return "lic_" + std::to_string(i); }

// With no function set, quality counts as not low and the emblems play.
bool LowQuality() { return LoadingIndicator::IsLowQuality && LoadingIndicator::IsLowQuality(); }

}  // namespace

std::function<bool()> LoadingIndicator::IsLowQuality;

LoadingIndicator* LoadingIndicator::Instance() { return State().instance.get(); }

void LoadingIndicator::Request(bool& channel, bool smooth) {
  LoadingIndicator* li = Instance();
  if (!channel) {
    channel = true;
    // An indicator already showing for the other channel is not restarted, so its ring and fade
    // carry on.
    if (li && !li->gameObject()->activeSelf()) li->Start(smooth);
  }
  // Done even when the channel was already on, so a repeated request also cancels a pending hide.
  if (li) li->willHide = false;
}

void LoadingIndicator::End(bool& channel) {
  // Ending a channel that is off must not ask for a hide.
  if (!channel) return;
  channel = false;
  if (LoadingIndicator* li = Instance()) li->willHide = true;
}

void LoadingIndicator::Active() { Request(State().one, false); }
void LoadingIndicator::ActiveWithSmooth() { Request(State().one, true); }
void LoadingIndicator::ActiveTwo() { Request(State().two, true); }
void LoadingIndicator::Complete() { End(State().one); }
void LoadingIndicator::CompleteTwo() { End(State().two); }
bool LoadingIndicator::IsOne() { return State().one; }
bool LoadingIndicator::IsTwo() { return State().two; }

bool LoadingIndicator::IsActive() {
  if (LoadingIndicator* li = Instance()) return li->gameObject()->activeSelf();
  // With no instance to look at, an open request counts as active.
  return State().one || State().two;
}

// Drops only the reference; the channel flags keep their values.
void LoadingIndicator::Purge() { State().instance.Reset(); }

void LoadingIndicator::VisitRefs(engine::RefVisitor& v) {
  v(loading, circleCanvasGroup, shadowCanvasGroup, cacheBase);
  for (EmblemUnit& u : emblems) {
    Ext::Quarn3D::UI::VisitCacheRefs(v, u.e);
    v(u.c);
  }
}

void LoadingIndicator::Awake() {
  auto& s = State();
  s.instance = this;
  s.one = s.two = false;
  startFadeInCircleAlpha = fadeStartAplha;
  startFadeInShadowAlpha = fadeStartAplha * AlphaMax_Shadow;
  // Off until the indicator starts.
  Hide();
}

void LoadingIndicator::OnDestroy() {
  if (State().instance.get() == this) State().instance.Reset();
}

void LoadingIndicator::Show() { gameObject()->SetActive(true); }
void LoadingIndicator::Hide() { gameObject()->SetActive(false); }

float LoadingIndicator::CircleAlpha() const {
  engine::CanvasGroup* g = circleCanvasGroup.get();
  return g ? g->alpha() : 0;
}

// Maps 0 to 1 onto the range from the starting alpha to the full one: with a start of 0.2, an
// input of 0.5 gives the circle 0.2 + 0.8 x 0.5 = 0.6. The shadow ends at AlphaMax_Shadow instead
// of 1.
void LoadingIndicator::SetAlpha(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  if (auto* g = circleCanvasGroup.get()) g->SetAlpha(startFadeInCircleAlpha + (1 - startFadeInCircleAlpha) * a);
  if (auto* g = shadowCanvasGroup.get())
    g->SetAlpha(startFadeInShadowAlpha + (AlphaMax_Shadow - startFadeInShadowAlpha) * a);
  for (EmblemUnit& u : emblems)
    if (auto* c = u.c.get()) c->SetAlpha(a);
}

// Unlike SetAlpha(0), which leaves the circle and shadow at their starting alphas, this makes them
// fully invisible for the wait.
void LoadingIndicator::SetTransparent() {
  if (auto* g = circleCanvasGroup.get()) g->SetAlpha(0);
  if (auto* g = shadowCanvasGroup.get()) g->SetAlpha(0);
  for (EmblemUnit& u : emblems)
    if (auto* c = u.c.get()) c->SetAlpha(0);
}

void LoadingIndicator::PlayEmblem(bool play) {
  if (emblems.empty()) return;
  EmblemUnit& u = emblems[static_cast<size_t>(emblemIndex) % emblems.size()];
  u.e.AnimationPlayAndShow(play, true);
}

// Without smooth the overlay is at full alpha at once; with it, the wait comes first and then the
// fade, and a phase whose time is not above 0 is skipped.
void LoadingIndicator::Start(bool smooth) {
  rotate = 0;
  if (auto* ring = loading.get()) ring->transform()->SetLocalEulerAngles({0, 0, 0});
  startTime = engine::Time::time();
  if (!smooth) {
    renderState = RENDER::Render;
    SetAlpha(1);
  } else if (waitTime > 0) {
    renderState = RENDER::Wait;
    SetTransparent();
  } else if (fadeInTime > 0) {
    renderState = RENDER::FadeIn;
    SetAlpha(0);
  } else {
    renderState = RENDER::Render;
    SetAlpha(1);
  }
  Show();
  if (!LowQuality()) PlayEmblem(true);
  if (auto* ring = loading.get()) ring->gameObject()->SetActive(true);
  // Paired with the false notice that LateUpdate sends when it hides the object.
  IntBoolTunnel::Notify(SCREEN_LOCK, true);
}

void LoadingIndicator::Update() {
  // The speed is added once per Update, so it counts degrees per frame; 358 plus 5 wraps to 3.
  rotate += rotateSpeed;
  if (rotate > 360) rotate -= 360;
  if (auto* ring = loading.get()) ring->transform()->SetLocalEulerAngles({0, 0, rotate});
  if (emblems.empty() || LowQuality()) return;
  EmblemUnit& u = emblems[static_cast<size_t>(emblemIndex) % emblems.size()];
  // The next emblem waits until the current animation has finished.
  if (engine::Animation* a = u.e.animation.get(); a && a->isPlaying()) return;
  PlayEmblem(false);
  emblemIndex = (emblemIndex + 1) % static_cast<int32_t>(emblems.size());
  PlayEmblem(true);
}

void LoadingIndicator::LateUpdate() {
  auto& s = State();
  if (willHide) {
    // Two passes bridge the gap between back-to-back loads: a request arriving before the second
    // pass clears willHide, and the overlay stays up without a flicker.
    if (++hideFrame >= 2) {
      // If the other channel is still on, this hide is dropped; ending that channel asks again.
      if (!s.one && !s.two) {
        Hide();
        PlayEmblem(false);
        // Moves on now so the next start opens with a different emblem when there are several.
        if (!emblems.empty()) emblemIndex = (emblemIndex + 1) % static_cast<int32_t>(emblems.size());
        IntBoolTunnel::Notify(SCREEN_LOCK, false);
      }
      hideFrame = 0;
      willHide = false;
    }
  } else {
    hideFrame = 0;
  }
  if (!gameObject()->activeSelf()) return;
  const float elapsed = engine::Time::time() - startTime;
  switch (renderState) {
    case RENDER::Wait:
      if (elapsed < waitTime) {
        SetTransparent();
        break;
      }
      // Restarts the clock so the fade is timed from its own beginning, not from the start of the
      // wait.
      startTime = engine::Time::time();
      if (fadeInTime > 0) {
        renderState = RENDER::FadeIn;
        SetAlpha(0);
      } else {
        renderState = RENDER::Render;
        SetAlpha(1);
      }
      break;
    case RENDER::FadeIn:
      if (elapsed < fadeInTime) {
        SetAlpha(elapsed / fadeInTime);
        break;
      }
      startTime = engine::Time::time();
      renderState = RENDER::Render;
      SetAlpha(1);
      break;
    case RENDER::Render:
      break;
  }
}

engine::Task LoadingIndicator::OnLoadEmblems(std::shared_ptr<CancellableSignal> /*signal*/,
                                             std::vector<const WWWFile::DownloadPath*> orderList) {
  // Held as a Ref because the indicator may be destroyed while this task is suspended; the raw
  // pointer is used only before the first await.
  engine::Ref<LoadingIndicator> self(Instance());
  LoadingIndicator* li = self.get();
  if (!li) co_return;
  engine::GameObject* base = li->cacheBase.get();
  if (base) base->SetActive(false);
  std::vector<WWWFile::ResultPtr> loads;
  // The loader holds its targets weakly: they live while the loads run.
  std::vector<std::shared_ptr<RawImageTextureTarget>> targets;
  for (size_t i = 0; i < orderList.size(); ++i) {
    const std::string name = SlotName(i);
    engine::Transform* slot = li->transform()->Find(name);
    engine::GameObject* go = slot ? slot->gameObject() : nullptr;
    // A slot left from an earlier load is reused by name; only a missing one is cloned from the
    // base.
    if (!go && base) go = engine::Object::Instantiate(base, li->transform());
    if (!go) continue;
    go->SetName(name);
    go->transform()->SetParent(li->transform(), false);
    if (base) {
      // Puts reused slots back on the base's placement as well as new clones.
      go->transform()->SetLocalPosition(base->transform()->localPosition());
      go->transform()->SetLocalScale(base->transform()->localScale());
      go->transform()->SetLocalRotation(base->transform()->localRotation());
    }
    engine::Transform* picture = go->transform()->Find("Image");
    engine::RawImage* raw = picture ? picture->gameObject()->GetComponent<engine::RawImage>() : nullptr;
    if (!raw || !orderList[i]) continue;
    targets.push_back(std::make_shared<RawImageTextureTarget>(raw));
    auto load = URLsControl::SetCdnTexture(targets.back(),
                                           const_cast<WWWFile::DownloadPath*>(orderList[i]), nullptr, nullptr, false,
                                           false, nullptr);
    if (load) loads.push_back(std::move(load));
  }
  co_await engine::EndOfFrame{};
  while (!loads.empty()) {
    // A load without data counts as finished, so it cannot keep the loop waiting.
    std::erase_if(loads, [](const WWWFile::ResultPtr& r) { return !r->data() || r->data()->IsDone; });
    co_await engine::EndOfFrame{};
  }
  co_await engine::EndOfFrame{};
  if (LoadingIndicator* live = self.get()) live->CollectEmblems();
  co_await engine::EndOfFrame{};
}

void LoadingIndicator::CollectEmblems() {
  emblems.clear();
  // Slots are read from lic_0 up to the first missing number: lic_0, lic_1 and lic_3 would give
  // two emblems.
  for (size_t i = 0;; ++i) {
    engine::Transform* slot = transform()->Find(SlotName(i));
    if (!slot) break;
    EmblemUnit unit;
    unit.e.Assign(slot->gameObject());
    if (engine::Transform* picture = slot->Find("Image"))
      unit.c = picture->gameObject()->GetComponent<engine::CanvasGroup>();
    emblems.push_back(unit);
  }
  // The old index may lie beyond the new list, so playback begins again at the first emblem.
  emblemIndex = 0;
}

}  // namespace gn
