#pragma once
// A handle on one object of a kit scene: the object, its transform, its
// animation with the state of the default clip, and its sprite or texture
// widget, looked up once so that per-frame code never searches the object
// again. Showing starts the animation; AnimationAutoHide hides the object once
// the animation has played through. The handle owns none of these.

#include <string>

#include "app/sprite_ui/core/ui_sprite.h"
#include "app/sprite_ui/core/ui_texture.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/animation.h"

namespace gn::com::vintrebask::project::krtx {

class UICache {
 public:
  engine::Ref<engine::GameObject> gameObject;
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::Animation> animation;
  // The state of the default clip, owned by the animation; none without one.
  engine::AnimationState* defaultAnimState = nullptr;
  engine::Ref<UISprite> sprite;
  engine::Ref<UITexture> texture;
  engine::Ref<UIWidget> widget;

  // A handle declared in a scene: only gameObject set, the rest by Rebuild.
  UICache() = default;
  // Binds with the visibility the object already has (hidden when absent).
  explicit UICache(engine::GameObject* go);
  explicit UICache(engine::Transform* t);

  void Assign(engine::GameObject* go);
  void Rebuild(engine::GameObject* go, bool visible);
  void Rebuild(bool visible) { Rebuild(gameObject.get(), visible); }

  void ChangeAnim(const std::string& name);
  void ChangeAnimByClip(const std::shared_ptr<engine::AnimationClip>& clip);
  void ChangeAnimByClipAndState(const std::shared_ptr<engine::AnimationClip>& clip, engine::AnimationState* state);

  void AnimationPlayAndShow(bool play, bool isRewind);
  void AnimationPlayAndShow(bool play, float time);
  void PlayAnimation(const std::string& name);
  bool AnimationAutoHide();

  // True when the handle exists and its object is alive.
  static bool IsValid(const UICache* handle) { return handle && handle->gameObject; }
  // Destroys the handle's object, at once or after t seconds of game time.
  static void Destroy(const UICache* handle);
  static void Destroy(const UICache* handle, float t);

 private:
  void SetActive(bool active);
};

}  // namespace gn::com::vintrebask::project::krtx

namespace gn {

// Switches an object only when its own active flag differs (nothing for none).
inline void SetActiveIfDifferent(engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

}  // namespace gn
