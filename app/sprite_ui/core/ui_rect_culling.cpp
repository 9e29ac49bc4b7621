/*
 * Keeps one rectangle per group in the panel's space and switches the group's object by whether
 * that rectangle overlaps the panel's area. A rectangle is measured when the group is added and
 * again through UpdateRectangles, which LateUpdate runs before the test when the layout is
 * dynamic. With a static layout, content that has moved is still tested at its old place.
 */
#include "app/sprite_ui/core/ui_rect_culling.h"

#include <algorithm>

#include "app/sprite_ui/core/krtx_math.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "engine/device/screen.h"

namespace gn {

using engine::Rect;

namespace {
// Turns a negative size into the same span from its other edge: x 10 with width -4 becomes x 6
// with width 4.
Rect Normalised(Rect r) {
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}
}  // namespace

UIRectCulling::CullingInfo::CullingInfo(UIPanel* panel, engine::GameObject* go, std::vector<UIWidget*> ws)
    : parent(go), widgets(static_cast<int32_t>(std::max<size_t>(1, ws.size()))), trans(go ? go->transform() : nullptr) {
  for (UIWidget* w : ws) widgets.Add(engine::Ref<UIWidget>(w));
  UpdateRectangle(panel);
}

void UIRectCulling::CullingInfo::UpdateRectangle(UIPanel* panel) {
  if (!panel) return;
  // The walk reads raw widgets; the array holds them weakly.
  UIWidget* scratch[64];
  std::vector<UIWidget*> large;
  std::span<UIWidget*> ws;
  int32_t n = widgets.Count();
  // Up to 64 widgets fit the stack buffer, which spares a vector for each group when a dynamic
  // layout measures every frame.
  if (n <= 64) {
    for (int32_t i = 0; i < n; ++i) scratch[i] = widgets[i].get();
    ws = std::span<UIWidget*>(scratch, static_cast<size_t>(n));
  } else {
    for (int32_t i = 0; i < n; ++i) large.push_back(widgets[i].get());
    ws = large;
  }
  engine::Bounds b = KRTXMath::CalculateRelativeWidgetBounds(panel->transform(), ws, 0, n);
  engine::Vector3 mn = b.min(), mx = b.max();
  rect = Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

void UIRectCulling::CullingInfo::Update(const Rect& area) {
  engine::GameObject* go = parent.get();
  if (!go) return;
  bool visible = Normalised(area).Overlaps(Normalised(rect));
  if (visible && !go->activeSelf())
    go->SetActive(true);
  else if (!visible && go->activeSelf())
    go->SetActive(false);
}

void UIRectCulling::Add(engine::GameObject* go, bool includeInactive) {
  if (!go) return;
  List.emplace_back(Panel.get(), go, go->GetComponentsInChildren<UIWidget>(includeInactive));
}

// Measures the widgets on go and on its ancestors, not those below it, yet go is the object
// switched. An inactive level is skipped while the walk goes on upward.
void UIRectCulling::AddParents(engine::GameObject* go, bool includeInactive) {
  if (!go) return;
  std::vector<UIWidget*> ws;
  for (engine::Transform* t = go->transform(); t; t = t->parent()) {
    if (!includeInactive && !t->gameObject()->activeInHierarchy()) continue;
    for (UIWidget* w : t->gameObject()->GetComponents<UIWidget>()) ws.push_back(w);
  }
  List.emplace_back(Panel.get(), go, std::move(ws));
}

void UIRectCulling::UpdateRectangles() {
  for (auto& info : List) info.UpdateRectangle(Panel.get());
}

void UIRectCulling::AutoActivation(UIPanel* panel, std::vector<CullingInfo>& list, engine::Vector2 padding) {
  if (list.empty() || !panel) return;
  Rect area;
  if (panel->clipping() != UIDrawCall::Clipping::None) {
    engine::Vector4 clip = panel->clipRange();
    // A clip size of 0 on an axis means the whole screen on that axis, centred on 0.
    float w = clip.z == 0 ? static_cast<float>(engine::Screen::Width()) : clip.z;
    float h = clip.w == 0 ? static_cast<float>(engine::Screen::Height()) : clip.w;
    float cx = clip.z == 0 ? 0 : clip.x;
    float cy = clip.w == 0 ? 0 : clip.y;
    // Padding is a total shared by both sides: width 400 with padding 100 reaches from -250 to
    // 250.
    w += padding.x;
    h += padding.y;
    area = Rect(cx - w / 2, cy - h / 2, w, h);
  } else {
    float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    area = Rect(-w / 2, -h / 2, w, h);
  }
  for (auto& info : list) info.Update(area);
}

void UIRectCulling::LateUpdate() {
  if (IsDynamicLayout) UpdateRectangles();
  AutoActivation(Panel.get(), List, Padding);
}

}  // namespace gn
