/*
 * Carries colours from plain fields to widgets and remembers in Last what was applied, so
 * unchanged frames write nothing. UISpriteColor also reads its widget back: a change of its own
 * field wins, otherwise a foreign change on the widget is adopted. UISpriteColorGroup never
 * adopts; it paints the widgets collected by Refresh when its own field differs from Last.
 */
#include "app/sprite_ui/controls/ui_sprite_color.h"

namespace gn {

bool KitColorEquals(engine::Color a, engine::Color b) {
  const engine::Color d = a - b;
  // A difference in a single channel counts from about 0.00001 upwards, far finer than one step of
  // an 8-bit channel.
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

engine::Color UISpriteColor::FinalColor() const {
  if (ForceAlpha == 1) return Color;
  return {Color.r, Color.g, Color.b, Color.a * ForceAlpha};
}

bool UISpriteColor::FindWidget() {
  // A widget assigned beforehand is kept; the lookup runs only while there is none.
  if (!Widget) Widget = gameObject()->GetComponent<UIWidget>();
  return static_cast<bool>(Widget);
}

void UISpriteColor::Init() {
  IsInited = true;
  FindWidget();
  Initial = Color;
}

// Paints from Last, not Color, so callers must update Last first.
void UISpriteColor::ApplyAdditionalWidgets() {
  for (auto& r : AdditionalWidgets) {
    UIWidget* w = r.get();
    if (!w) continue;
    if (IsAlphaOnly) {
      engine::Color c = w->color();
      w->SetColor({c.r, c.g, c.b, Last.a});
    } else {
      w->SetColor(Last);
    }
  }
}

void UISpriteColor::LateUpdate() {
  if (!Widget) return;
  UIWidget* w = Widget.get();
  const float t = ForceAlpha == 1 ? Color.a : Color.a * ForceAlpha;
  if (IsAlphaOnly) {
    if (t == Last.a) {
      // Example with ForceAlpha 1: the field and Last are 0.5 and something sets the widget to
      // 0.2. All three become 0.2, so the next frame finds nothing to do.
      if (w->alpha() == Last.a) return;
      // Changed by something else: taken over.
      Last.a = Color.a = w->alpha();
    } else {
      engine::Color c = w->color();
      w->SetColor({c.r, c.g, c.b, t});
      Last.a = t;
    }
    ApplyAdditionalWidgets();
    return;
  }
  const engine::Color target{Color.r, Color.g, Color.b, t};
  if (!KitColorEquals(Last, target)) {
    w->SetColor(target);
    Last = target;
  } else if (!KitColorEquals(w->color(), Last)) {
    Color = Last = w->color();
  } else {
    return;
  }
  ApplyAdditionalWidgets();
}

void UISpriteColor::ForceUpdate(engine::Color c) {
  // Without a widget the call has no effect at all; the colour is not stored for later.
  if (!FindWidget()) return;
  if (IsAlphaOnly) {
    ForceUpdateAlpha(c.a);
    return;
  }
  Color = c;
  Widget->SetColor(c);
  Last = c;
  ApplyAdditionalWidgets();
}

void UISpriteColor::ForceUpdateAlpha(float a) {
  if (!FindWidget()) return;
  Color.a = a;
  engine::Color c = Widget->color();
  Widget->SetColor({c.r, c.g, c.b, a});
  Last.a = a;
  ApplyAdditionalWidgets();
}

void UISpriteColor::VisitRefs(engine::RefVisitor& v) {
  v(Widget);
  for (auto& r : AdditionalWidgets) v(r);
}

void UISpriteColorGroup::Init() {
  IsInited = true;
  Refresh();
  // Makes the first LateUpdate find no change, so widgets keep their own alpha until the field
  // moves.
  if (AlphaHideAnim) Last = Color;
  Initial = Color;
}

void UISpriteColorGroup::Refresh() {
  if (Bases.empty()) Bases.emplace_back();
  // An empty first base means the group's own object. Widgets added below the bases later are not
  // painted until this runs again.
  if (!Bases[0]) Bases[0] = gameObject();
  Widgets.Clear();
  for (size_t i = 0; i < Bases.size(); ++i) {
    if (!Bases[i]) continue;
    std::vector<engine::Ref<UIWidget>> list;
    for (UIWidget* w : Bases[i]->GetComponentsInChildren<UIWidget>(true)) list.emplace_back(w);
    Widgets.Add(std::move(list));
  }
}

void UISpriteColorGroup::FireUpdate() {
  const bool alpha = AlphaOnly || AlphaHideAnim;
  for (int32_t i = 0; i < Widgets.Count(); ++i) {
    for (auto& r : Widgets[i]) {
      UIWidget* w = r.get();
      if (!w) continue;
      bool ignored = false;
      for (auto& ig : Ignores) ignored = ignored || ig.get() == w;
      if (ignored) continue;
      engine::Color c = Color;
      if (alpha) {
        const engine::Color own = w->color();
        // With Color.a 0.5, a widget at 0.8 drops to 0.5 and one at 0.3 stays.
        if (AlphaHideAnim && own.a <= Color.a) continue;  // the alpha only goes down
        c = {own.r, own.g, own.b, Color.a};
      }
      w->SetColor(c);
    }
  }
  Last = Color;
}

void UISpriteColorGroup::LateUpdate() {
  // In the alpha modes a change of red, green or blue alone triggers nothing.
  if (AlphaOnly || AlphaHideAnim) {
    if (Last.a != Color.a) FireUpdate();
  } else if (!KitColorEquals(Last, Color)) {
    FireUpdate();
  }
}

void UISpriteColorGroup::VisitRefs(engine::RefVisitor& v) {
  for (auto& r : Bases) v(r);
  for (auto& r : Ignores) v(r);
  for (int32_t i = 0; i < Widgets.Count(); ++i)
    for (auto& r : Widgets[i]) v(r);
}

}  // namespace gn
