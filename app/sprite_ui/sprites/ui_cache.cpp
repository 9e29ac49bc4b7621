/*
 * Fills a handle by looking its object up once, then shows, animates, hides and destroys the
 * object through the stored references. Assign does the lookup and Rebuild adds the visibility.
 * defaultAnimState must match the animation's clip, so the methods that set a clip replace the
 * state in the same step. The showing methods switch the object on before they touch its
 * animation. Destruction, at once or from a coroutine, turns a standard exception into a logged
 * warning.
 */
#include "app/sprite_ui/sprites/ui_cache.h"

#include <exception>

#include "engine/log/logger.h"
#include "engine/tasks/task.h"

namespace gn::com::vintrebask::project::krtx {

namespace {

// The state is found by the clip's name. Null means there is no state to set a time on or to test
// for its end.
engine::AnimationState* DefaultState(engine::Animation* anim) {
  if (!anim || !anim->clip()) return nullptr;
  return anim->GetState(anim->clip()->name());
}

// The animation enabled, rewound, its first frame applied and played.
void ForcePlayRewound(engine::Animation* anim) {
  anim->SetEnabled(true);
  anim->Rewind();
  anim->Play();
  anim->Sample();
}

void DestroyLogged(engine::Object* object) {
  try {
    engine::Object::Destroy(object);
  } catch (const std::exception& e) {
    engine::Logger::Log(engine::LogType::Warning, e.what());
  }
}

engine::Task DestroyLater(engine::Ref<engine::GameObject> target, float seconds) {
  // The reference is a by-value parameter, so it lives in the coroutine during the wait. It is
  // tested afterwards because the object may have gone in the meantime.
  co_await engine::WaitForSeconds(seconds);
  if (target) DestroyLogged(target.get());
}

}  // namespace

UICache::UICache(engine::GameObject* go) {
  // Read before Rebuild, which applies it again; an absent or dead object counts as hidden.
  const bool visible = go && go->IsAlive() && go->activeSelf();
  Rebuild(go, visible);
}

UICache::UICache(engine::Transform* t) : UICache(t && t->IsAlive() ? t->gameObject() : nullptr) {}

void UICache::Assign(engine::GameObject* go) {
  *this = UICache();
  // The handle has just been cleared, so nothing of an earlier object survives, even when there is
  // no new one.
  if (!go || !go->IsAlive()) return;
  gameObject = go;
  transform = go->transform();
  animation = go->GetComponent<engine::Animation>();
  defaultAnimState = DefaultState(animation.get());
  sprite = go->GetComponent<UISprite>();
  // A sprite wins over a texture: with both present, texture stays empty and widget points at the
  // sprite.
  if (sprite) {
    widget = sprite.get();
  } else {
    texture = go->GetComponent<UITexture>();
    if (texture) widget = texture.get();
  }
}

void UICache::Rebuild(engine::GameObject* go, bool visible) {
  Assign(go);
  if (gameObject) gameObject->SetActive(visible);
}

void UICache::SetActive(bool active) { SetActiveIfDifferent(gameObject.get(), active); }

void UICache::ChangeAnim(const std::string& name) {
  if (!animation) return;
  engine::AnimationState* state = animation->GetState(name);
  if (state) ChangeAnimByClip(state->clip());
}

void UICache::ChangeAnimByClip(const std::shared_ptr<engine::AnimationClip>& clip) {
  if (!animation || !clip || clip == animation->clip()) return;
  animation->SetClip(clip);
  defaultAnimState = DefaultState(animation.get());
}

void UICache::ChangeAnimByClipAndState(const std::shared_ptr<engine::AnimationClip>& clip,
                                       engine::AnimationState* state) {
  // With the clip already set, the given state is ignored too.
  if (!animation || !clip || clip == animation->clip()) return;
  animation->SetClip(clip);
  defaultAnimState = state;
}

void UICache::AnimationPlayAndShow(bool play, bool isRewind) {
  if (!play) {
    SetActive(false);
    return;
  }
  SetActive(true);
  // Without isRewind a running animation goes on undisturbed, while a stopped one starts from its
  // beginning.
  if (animation && (isRewind || !animation->isPlaying())) ForcePlayRewound(animation.get());
}

void UICache::AnimationPlayAndShow(bool play, float time) {
  if (!play) {
    SetActive(false);
    return;
  }
  SetActive(true);
  if (!animation) return;
  animation->SetEnabled(true);
  animation->Play();
  // The time is set after Play and before Sample, so the pose shown at once is the one at that
  // time.
  if (defaultAnimState) defaultAnimState->SetTime(time);
  animation->Sample();
}

void UICache::PlayAnimation(const std::string& name) {
  SetActive(true);
  if (!animation) return;
  animation->Rewind();
  // defaultAnimState is left as it was, so AnimationAutoHide goes on testing the default clip's
  // state.
  animation->Play(name);
}

bool UICache::AnimationAutoHide() {
  if (!gameObject || !gameObject->activeSelf()) return false;
  // Either sign of the end is enough. An object without an animation does not count as finished
  // and stays shown.
  const bool finished = (animation && !animation->isPlaying()) ||
                        (defaultAnimState && defaultAnimState->normalizedTime() >= 1);
  if (!finished) return false;
  gameObject->SetActive(false);
  return true;
}

void UICache::Destroy(const UICache* handle) {
  if (IsValid(handle)) DestroyLogged(handle->gameObject.get());
}

void UICache::Destroy(const UICache* handle, float t) {
  if (!IsValid(handle)) return;
  if (t <= 0) {
    DestroyLogged(handle->gameObject.get());
    return;
  }
  // The wait runs on the object itself, so it ends with the object.
  engine::GameObject* go = handle->gameObject.get();
  go->transform()->StartCoroutine(DestroyLater(go, t));
}

}  // namespace gn::com::vintrebask::project::krtx
