#pragma once
// The kit's checkbox: a check mark, show/hide and enable lists, radio groups,
// and a change notification carrying the new state and whether code (rather
// than the user) made it; and a component that shows an object while a
// checkbox is checked.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_message.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/animation.h"

namespace gn {

class UICheckbox : public engine::ComponentOf<UICheckbox>, public UIMessageReceiver {
 public:
  // Bit 0: checked; bit Auto: the change was made by code.
  enum class FLAG : int32_t { Unchecked = 0, Checked = 1, Auto = 2 };
  using StateChange = std::function<void(FLAG)>;

  // The checkbox whose change message is being sent.
  static UICheckbox* current();

  engine::Ref<UIWidget> checkSprite;
  std::vector<engine::Ref<engine::GameObject>> checkVisibles;
  std::vector<engine::Ref<engine::GameObject>> uncheckVisibles;
  std::vector<engine::Ref<engine::Component>> checkEnables;
  std::vector<engine::Ref<engine::Component>> uncheckEnables;
  engine::Ref<engine::Animation> checkAnimation;
  bool startsChecked = true;
  engine::Ref<engine::Transform> radioButtonRoot;
  bool optionCanBeNone = false;
  engine::Ref<engine::GameObject> eventReceiver;
  std::string functionName = "OnActivate";
  // Every entry is called, in order, on each announced change.
  std::vector<StateChange> onStateChange;
  float time = 0.2f;
  bool option = false;
  bool IsUserAction = false;

  bool isChecked() const { return mChecked; }
  void SetIsChecked(bool value);
  void OnUserToggle();
  void Set(bool state);
  void UpdateState();
  bool started() const { return mStarted; }

  void Awake() override;
  void Start() override;
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void ShowCheckSprite(bool state, bool fade);

  engine::Ref<engine::Transform> mTrans;
  bool mChecked = true;
  bool mStarted = false;
};

class UICheckboxControlledObject : public engine::ComponentOf<UICheckboxControlledObject>, public UIMessageReceiver {
 public:
  engine::Ref<engine::GameObject> target;
  bool inverse = false;

  void Awake() override;
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void VisitRefs(engine::RefVisitor& v) override { v(target); }

 private:
  void Apply(bool checked);
  bool mUsingDelegates = false;
};

}  // namespace gn
