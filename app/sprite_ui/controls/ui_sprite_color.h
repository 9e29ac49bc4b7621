#pragma once
// Components that keep widgets on a colour written into a plain field, once a
// frame after all updates: UISpriteColor drives one widget (and extra ones)
// and adopts changes made on the widget by anything else; UISpriteColorGroup
// applies one colour, or only its alpha, to every widget under its bases.
// Both compare with the colour they last applied before touching a widget.

#include <vector>

#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "foundation/fast_array.h"

namespace gn {

// Two colours are the same when the squares of their differences sum below 1e-10.
bool KitColorEquals(engine::Color a, engine::Color b);

class UISpriteColor : public engine::ComponentOf<UISpriteColor> {
 public:
  engine::Color Color = engine::Color::white();
  float ForceAlpha = 1;
  bool IsAlphaOnly = false;
  engine::Color Last = engine::Color::white();
  engine::Color Initial = engine::Color::white();
  std::vector<engine::Ref<UIWidget>> AdditionalWidgets;
  engine::Ref<UIWidget> Widget;
  bool IsInited = false;

  float Alpha() const { return Color.a; }
  void SetAlpha(float a) { Color.a = a; }
  engine::Color FinalColor() const;

  void Init();
  void ForceUpdate(engine::Color c);
  void ForceUpdateAlpha(float a);
  void ApplyAdditionalWidgets();

  void Start() override {
    if (!IsInited) Init();
  }
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  bool FindWidget();
};

class UISpriteColorGroup : public engine::ComponentOf<UISpriteColorGroup> {
 public:
  std::vector<engine::Ref<engine::GameObject>> Bases;
  std::vector<engine::Ref<UIWidget>> Ignores;
  Ext::Collection::AntiGC::FastArray<std::vector<engine::Ref<UIWidget>>> Widgets{4};
  engine::Color Color = engine::Color::white();
  bool AlphaOnly = false;
  bool AlphaHideAnim = false;
  engine::Color Last = engine::Color::white();
  engine::Color Initial = engine::Color::white();
  bool IsInited = false;

  void Init();
  void Refresh();
  void FireUpdate();
  void ForceUpdate(engine::Color c) {
    Color = c;
    FireUpdate();
  }

  void Start() override {
    if (!IsInited) Init();
  }
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override;
};

}  // namespace gn
