#pragma once
// The kit's pressable buttons: a colour that follows presses (UIButtonColor),
// a button that also tints while disabled (UIButton), a hit rectangle for code
// that tests touches itself (UIButtonCode) and a button that sends a message
// to other objects (UIButtonMessage).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/ui_message.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace gn {

class UIButtonColor : public engine::ComponentOf<UIButtonColor>, public UIMessageReceiver {
 public:
  engine::Ref<engine::GameObject> tweenTarget;
  std::vector<engine::Ref<engine::GameObject>> includeHierarchy;
  engine::Color defaultColor = engine::Color::white();
  engine::Color pressed{0.5f, 0.5f, 0.5f, 1};
  float duration = 0.2f;
  engine::Ref<KitCollider> buttonCollider;
  bool animLock = false;
  bool isPressed = false;

  void Init();
  void PressColor(bool isPressed);
  void UpdateColor(bool immediate);
  virtual void OnPress(bool isPressed);
  bool initDone() const { return mInitDone; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override { mStarted = true; }
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void VisitRefs(engine::RefVisitor& v) override;

 protected:
  virtual void OnEnableVirtual() {}
  // Tweens the target to a colour; with immediate, shows it at once and stops.
  void TweenTo(engine::Color c, bool immediate);
  engine::GameObject* CachedGameObject() { return gameObject(); }

  bool mInitDone = false;
  bool mStarted = false;
};

class UIButton : public engine::ComponentOf<UIButton, UIButtonColor> {
 public:
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};

  bool isEnabled();
  void SetIsEnabled(bool value);
  void SetEnabledImmediate(bool value);
  void UpdateColor(bool shouldBeEnabled, bool immediate);
  void OnPress(bool isPressed) override;

 protected:
  void OnEnableVirtual() override { UpdateColor(isEnabled(), true); }
};

class UIButtonCode : public engine::ComponentOf<UIButtonCode> {
 public:
  bool isDynamic = false;
  // The hit rectangle in the parent's coordinates (x, y is the bottom-left corner).
  engine::Rect rect;

  KitCollider* buttonCollider();
  void SetButtonCollider(KitCollider* c);
  // Puts the rectangle's top-left corner at (x, y).
  void SetRect(float x, float y);

  void Awake() override { cachedTrans = transform(); }
  void OnEnable() override;
  void VisitRefs(engine::RefVisitor& v) override { v(cachedTrans), v(mCollider); }

  engine::Ref<engine::Transform> cachedTrans;

 private:
  engine::Ref<KitCollider> mCollider;
};

class UIButtonMessage : public engine::ComponentOf<UIButtonMessage>, public UIMessageReceiver {
 public:
  enum class Trigger : int32_t { OnClick = 0, OnPress = 1, OnRelease = 2 };

  engine::Ref<engine::GameObject> target;
  std::string functionName;
  std::function<void(engine::GameObject*)> onClick;
  Trigger trigger = Trigger::OnClick;
  bool includeChildren = false;

  void Send();
  void Start() override { mStarted = true; }
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void VisitRefs(engine::RefVisitor& v) override { v(target); }

 private:
  bool mStarted = false;
};

}  // namespace gn
