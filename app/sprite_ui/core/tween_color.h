#pragma once
// Fades the colour of the first widget on its object or below it, of extra
// widgets registered with it, of a renderer's material and of a light on the
// object, from `from` to `to`.

#include <optional>

#include "app/sprite_ui/core/ui_tweener.h"
#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/math.h"
#include "engine/render/light.h"
#include "foundation/fast_array.h"

namespace gn {

class TweenColor : public engine::ComponentOf<TweenColor, UITweener> {
 public:
  engine::Color from = engine::Color::white();
  engine::Color to = engine::Color::white();

  engine::Color color();
  void SetColor(engine::Color c);
  void AddWidget(UIWidget* w);
  void RemoveWidget(UIWidget* w);

  // Starts (or restarts) the object's colour tween from the colour shown now.
  static TweenColor* Begin(engine::GameObject* go, float duration, engine::Color color);

  void Awake() override { Cache(); }
  void VisitRefs(engine::RefVisitor& v) override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  void Cache();

  bool mCached = false;
  engine::Ref<engine::Transform> mTrans;
  engine::Ref<UIWidget> mWidget;
  std::optional<Ext::Collection::AntiGC::FastArray<engine::Ref<UIWidget>>> mAddWidgets;
  std::shared_ptr<engine::Material> mMat;
  engine::Ref<engine::Light> mLight;
};

}  // namespace gn
