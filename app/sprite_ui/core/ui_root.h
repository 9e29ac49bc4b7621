#pragma once
// The top of the sprite kit's object tree: scales the kit's world so that the
// active height spans 2 units, and marks its panels ready once a frame so that
// each runs its update pass once, after all updates.

#include <cstdint>
#include <string_view>

#include "app/sprite_ui/core/kit_list.h"
#include "app/sprite_ui/core/ui_message.h"
#include "engine/core/component.h"

namespace gn {

class UIPanel;

class UIRoot : public engine::ComponentOf<UIRoot> {
 public:
  bool automatic = true;
  int32_t manualHeight = 800;
  int32_t minimumHeight = 320;
  int32_t maximumHeight = 1080;

  // Every root that woke and was not destroyed, in wake order.
  static const KitList<engine::Ref<UIRoot>>& list();
  // Every enabled panel, in enable order.
  static const KitList<engine::Ref<UIPanel>>& Panels();

  int32_t activeHeight() const;
  float pixelSizeAdjustment() const;

  static void AddPanel(UIPanel* panel);
  static void RemovePanel(UIPanel* panel);
  static int32_t FindPanelIndex(const UIPanel* panel);
  // Sends a message, without requiring a receiver, to every root and all its children.
  static void Broadcast(std::string_view funcName);
  static void Broadcast(std::string_view funcName, const UIMessageArg& param);

  // The per-frame step (scale, panels ready). The kit runs it for every live
  // root at the start of each frame, before any update.
  void FrameStep();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Transform> mTrans;
};

}  // namespace gn
