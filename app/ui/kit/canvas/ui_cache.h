/*
 * Keeps an object and its parts together so that a screen can drive them without searching again.
 * The constructors hand their target to Assign, and Rebuild repeats that for the object already
 * held. ButtonCache extends Assign and ToString, so code holding a UICache pointer refreshes and
 * prints the button parts as well. Copies refer to the same scene objects, because the fields are
 * handles.
 */
#pragma once
// Handles on canvas objects that screens keep as fields: the object with its
// transform, animation, default animation state, graphic and rect transform,
// and (ButtonCache) the parts of a button made from the game's template.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/animation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn::Ext::Quarn3D::UI {

class UICache {
 public:
  UICache() = default;
  // Named with its class because a virtual call from this constructor could not reach
  // ButtonCache's version. The derived constructors run their own Assign.
  explicit UICache(engine::GameObject* gameObjectTarget) { UICache::Assign(gameObjectTarget); }
  // A null transform gives a cache with empty handles.
  explicit UICache(engine::Transform* transformTarget)
      : UICache(transformTarget ? transformTarget->gameObject() : nullptr) {}
  // Virtual so that a ButtonCache can be deleted through a UICache pointer. Declaring it also
  // means no move operations are generated, so moving a cache copies it.
  virtual ~UICache() = default;
  UICache(const UICache&) = default;
  UICache& operator=(const UICache&) = default;

  virtual std::string ToString() const;
  virtual void Assign(engine::GameObject* gameObjectTarget);

  engine::AnimationState* DefaultAnimState();
  // If the object is gone, this empties the other handles too.
  void Rebuild() { Assign(gameObject.get()); }
  void Rebuild(bool visible);
  void ChangeAnim(const std::string& name);
  void ChangeAnimByClip(const std::shared_ptr<engine::AnimationClip>& newClip);
  void ChangeAnimByClipAndState(const std::shared_ptr<engine::AnimationClip>& newClip,
                                engine::AnimationState* newState);
  // The type of the second argument picks the overload: a bool asks for a rewind, a float gives a
  // time. An int or a double fits both equally and does not compile.
  void AnimationPlayAndShow(bool play, bool isRewind);
  void AnimationPlayAndShow(bool play, float time);
  bool AnimationAutoHide();

  // Static, so a null cache can be passed without a check.
  static void Destroy(const UICache* target);
  static void Destroy(const UICache* target, float t);
  // Set and its object still exists.
  static bool IsValid(const UICache* cache) { return cache && cache->gameObject; }

  engine::Ref<engine::GameObject> gameObject;
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::Animation> animation;
  // Weak: the state belongs to `animation` and goes with its clip.
  std::weak_ptr<engine::AnimationState> defaultAnimState;
  // True once DefaultAnimState has used its one lookup since the last Assign.
  bool defaultAnimStateGet = false;
  engine::Ref<engine::Graphic> graphic;
  engine::Ref<engine::RectTransform> rectTransform;

 private:
  void SetShown(bool on);
};

class ButtonCache : public UICache {
 public:
  ButtonCache() = default;
  // Starts from the empty base, so the handles are filled in one pass: ButtonCache's Assign calls
  // the base's itself.
  explicit ButtonCache(engine::GameObject* gameObjectTarget) { ButtonCache::Assign(gameObjectTarget); }
  explicit ButtonCache(engine::Transform* transformTarget)
      : ButtonCache(transformTarget ? transformTarget->gameObject() : nullptr) {}

  std::string ToString() const override;
  void Assign(engine::GameObject* gameObjectTarget) override;

  // This and the getters below return null when the template lacks the part, so callers have to
  // check.
  engine::Button* Button() const { return button.get(); }
  engine::Image* Box() const { return box.get(); }
  engine::Image* Disabled() const { return disabled.get(); }
  engine::Text* Label() const { return label.get(); }
  engine::Image* PriceBox() const { return priceBox.get(); }
  engine::Text* PriceLabel() const { return priceLabel.get(); }
  // Empty both for a missing label and for a label without text.
  std::string Text() const;
  void SetText(std::string_view value);
  std::string Price() const;
  void SetPrice(std::string_view value);
  bool IsSweep() const;
  void SetIsSweep(bool value);
  bool Interactable() const;
  void SetInteractable(bool value);

  // Only the object counts. A cache whose object has no button component is still valid.
  static bool IsValid(const ButtonCache* cache) { return UICache::IsValid(cache); }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> box;
  engine::Ref<engine::Image> disabled;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> priceBox;
  engine::Ref<engine::Text> priceLabel;
  engine::Ref<engine::Animation> sweep;
};

}  // namespace gn::Ext::Quarn3D::UI
