#pragma once
// A scroll bar of a background sprite and a thumb sprite: a value 0 .. 1 and a
// thumb size 0 .. 1, laid out when something changed, driven by presses and
// drags on either sprite.

#include <cstdint>
#include <functional>

#include "app/sprite_ui/core/kit_plane.h"
#include "app/sprite_ui/core/ui_message.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gn {

class UIScrollBar : public engine::ComponentOf<UIScrollBar> {
 public:
  enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };

  std::function<void(UIScrollBar*)> onChange;
  std::function<void(UIScrollBar*)> onEnd;

  UISprite* background() const { return mBG.get(); }
  void SetBackground(UISprite* s);
  UISprite* foreground() const { return mFG.get(); }
  void SetForeground(UISprite* s);
  Direction direction() const { return mDir; }
  void SetDirection(Direction d);
  bool inverted() const { return mInverted; }
  void SetInverted(bool v);
  float scrollValue() const { return mScroll; }
  void SetScrollValue(float v);
  float barSize() const { return mSize; }
  void SetBarSize(float v);
  float alpha() const;
  void SetAlpha(float a);

  void ForceUpdate();
  void CenterOnPos(engine::Vector2 localPos);
  void Reposition(engine::Vector2 screenPos);

  // The touch messages of the two sprites, forwarded by their hooks.
  void OnPressBackground(bool pressed);
  void OnDragBackground(engine::Vector2 delta);
  void OnPressForeground(bool pressed);
  void OnDragForeground(engine::Vector2 delta);

  void Start() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(mBG), v(mFG), v(mTrans); }

 private:
  // Where the touch ray meets the bar's plane, in the bar's local space.
  bool ScreenToLocal(engine::Vector2 screenPos, engine::Vector2& local);
  static void FitCollider(UISprite* s);
  // Clamps to 0 .. 1; a new value is stored, marks the layout and is announced.
  void SetAndAnnounce(float& field, float v);

  engine::Ref<UISprite> mBG;
  engine::Ref<UISprite> mFG;
  Direction mDir = Direction::Horizontal;
  bool mInverted = false;
  float mScroll = 0;
  float mSize = 1;
  engine::Ref<engine::Transform> mTrans;
  bool mIsDirty = false;
  engine::Vector2 mScreenPos;
};

// Put on a scroll bar's sprite: hands that sprite's touches to the bar.
class UIScrollBarHook : public engine::ComponentOf<UIScrollBarHook>, public UIMessageReceiver {
 public:
  engine::Ref<UIScrollBar> bar;
  bool isForeground = false;
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void VisitRefs(engine::RefVisitor& v) override { v(bar); }
};

}  // namespace gn
