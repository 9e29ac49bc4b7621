/*
 * Holds the shared lists of roots and panels and the work done over them. Roots enter in Awake and
 * leave in OnDestroy; panels come and go through AddPanel and RemovePanel, which keep the camera's
 * raycasting list in step. FrameStep first sets a root's scale from its active height and then
 * marks that root's panels ready. An entry reads as null once its object is destroyed, so loops
 * test it before use.
 */
#include "app/sprite_ui/core/ui_root.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/sprite_ui/core/kit_frame.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {
struct RootState {
  KitList<engine::Ref<UIRoot>> roots{4};
  KitList<engine::Ref<UIPanel>> panels{16};
};
RootState& State() {
  static RootState state;
  return state;
}

// Depth first: a parent receives the message before its children, which follow in index order.
void BroadcastTree(engine::Transform* t, std::string_view name, const UIMessageArg& arg) {
  SendUIMessage(t->gameObject(), name, arg);
  for (int i = 0; i < t->childCount(); ++i) BroadcastTree(t->GetChild(i), name, arg);
}
}  // namespace

const KitList<engine::Ref<UIRoot>>& UIRoot::list() { return State().roots; }
const KitList<engine::Ref<UIPanel>>& UIRoot::Panels() { return State().panels; }

// The limits win over manualHeight: with automatic off and a manual height of 800, a 200 pixel
// screen gives 320 and a 720 pixel screen gives 800.
int32_t UIRoot::activeHeight() const {
  int32_t h = std::max(2, engine::Screen::Height());
  if (h < minimumHeight) return minimumHeight;
  if (h > maximumHeight) return maximumHeight;
  return automatic ? h : manualHeight;
}

// Active height per screen pixel: a 1440 pixel screen capped at 1080 gives 0.75.
float UIRoot::pixelSizeAdjustment() const {
  float h = static_cast<float>(engine::Screen::Height());
  if (h < minimumHeight) return static_cast<float>(minimumHeight) / h;
  if (h > maximumHeight) return static_cast<float>(maximumHeight) / h;
  return automatic ? 1.0f : static_cast<float>(manualHeight) / h;
}

void UIRoot::AddPanel(UIPanel* panel) {
  auto& panels = State().panels;
  if (FindPanelIndex(panel) < 0) panels.Add(engine::Ref<UIPanel>(panel));
  UICamera::AddRaycastingPanel(panel);
}

// The closing sweep runs from the end, so a removal moves only entries that were already checked.
void UIRoot::RemovePanel(UIPanel* panel) {
  UICamera::RemoveRaycastingPanel(panel);
  auto& panels = State().panels;
  int32_t i = FindPanelIndex(panel);
  if (i >= 0) panels.RemoveAt(i);
  // Entries of destroyed panels go too.
  for (int32_t k = panels.size() - 1; k >= 0; --k)
    if (!panels[k]) panels.RemoveAt(k);
}

int32_t UIRoot::FindPanelIndex(const UIPanel* panel) {
  auto& panels = State().panels;
  for (int32_t i = 0; i < panels.size(); ++i)
    if (panels[i].get() == panel) return i;
  return -1;
}

void UIRoot::Broadcast(std::string_view funcName) {
  auto& roots = State().roots;
  for (int32_t i = 0; i < roots.size(); ++i)
    if (UIRoot* r = roots[i].get()) BroadcastTree(r->transform(), funcName, UIMessageArg::None());
}

void UIRoot::Broadcast(std::string_view funcName, const UIMessageArg& param) {
  // A parameter of kind None is refused with an error and reaches nobody; the overload without a
  // parameter is the way to send one.
  if (param.kind == UIMessageArg::Kind::None) {
    Ext::DebugX::LogError(
        "SendMessage is bugged when you try to pass 'null' in the parameter field. It behaves as if no parameter "
        "was specified.");
    return;
  }
  auto& roots = State().roots;
  for (int32_t i = 0; i < roots.size(); ++i)
    if (UIRoot* r = roots[i].get()) BroadcastTree(r->transform(), funcName, param);
}

void UIRoot::FrameStep() {
  if (mTrans) {
    float s = 2.0f / static_cast<float>(activeHeight());
    // A manualHeight of 0 can make the scale infinite. The step then ends before the panels are
    // marked ready.
    if (std::isinf(s)) return;
    engine::Vector3 ls = mTrans->localScale();
    // The tolerance is the smallest float, so practically any difference is written; an equal
    // scale leaves the transform untouched.
    constexpr float kEps = std::numeric_limits<float>::denorm_min();
    if (std::fabs(ls.x - s) > kEps || std::fabs(ls.y - s) > kEps || std::fabs(ls.z - s) > kEps)
      mTrans->SetLocalScale({s, s, s});
  }
  auto& panels = State().panels;
  for (int32_t i = 0; i < panels.size(); ++i)
    if (UIPanel* p = panels[i].get(); p && p->root() == this) p->SetUpdateState(UIPanel::UPDATE_STATE::Ready);
}

void UIRoot::Awake() {
  mTrans = transform();
  KitFrame::Install();
  auto& roots = State().roots;
  if (!roots.Contains(engine::Ref<UIRoot>(this))) roots.Add(engine::Ref<UIRoot>(this));
}

void UIRoot::OnDestroy() {
  auto& roots = State().roots;
  for (int32_t i = roots.size() - 1; i >= 0; --i)
    if (!roots[i] || roots[i].get() == this) roots.RemoveAt(i);
}

}  // namespace gn
