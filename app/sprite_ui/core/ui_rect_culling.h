#pragma once
// Rect culling: whole groups of a panel's content are switched off while they
// lie outside the panel's visible area and on again when they come back. Each
// group is a root object, the widgets below it and the rectangle they cover in
// panel space; each frame after all updates every rectangle is tested against
// the panel's area.

#include <vector>

#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "foundation/fast_array.h"

namespace gn {

class UIPanel;

class UIRectCulling : public engine::ComponentOf<UIRectCulling> {
 public:
  struct CullingInfo {
    CullingInfo(UIPanel* panel, engine::GameObject* parent, std::vector<UIWidget*> widgets);
    engine::Ref<engine::GameObject> parent;
    Ext::Collection::AntiGC::FastArray<engine::Ref<UIWidget>> widgets;
    engine::Ref<engine::Transform> trans;
    engine::Rect rect;

    bool IsActivate() const { return parent && parent->activeSelf(); }
    void UpdateRectangle(UIPanel* panel);
    void Update(const engine::Rect& area);
  };

  engine::Ref<UIPanel> Panel;
  std::vector<CullingInfo> List;
  engine::Vector2 Padding;
  bool IsDynamicLayout = false;

  void Add(engine::GameObject* go, bool includeInactive);
  void AddParents(engine::GameObject* go, bool includeInactive);
  void Clear() { List.clear(); }
  void UpdateRectangles();
  static void AutoActivation(UIPanel* panel, std::vector<CullingInfo>& list, engine::Vector2 padding);

  void LateUpdate() override;
};

}  // namespace gn
