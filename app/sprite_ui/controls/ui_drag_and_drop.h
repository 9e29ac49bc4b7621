#pragma once
// Drags one kit object with a touch, on one or both axes, inside a bounding
// rectangle (world units of the kit's 2D plane), and maps its position to a
// normalised 0 .. 1 position within the bounds and back.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/ui_message.h"
#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gn {

class UIDragAndDrop : public engine::ComponentOf<UIDragAndDrop>, public UIMessageReceiver {
 public:
  static constexpr int32_t kNoDrag = -11;

  engine::Ref<engine::Transform> Target;
  UIWidget::Pivot TargetPivot = UIWidget::Pivot::Center;
  engine::Ref<engine::Transform> Bounds;
  UIWidget::Pivot BoundsPivot = UIWidget::Pivot::Center;
  bool UseX = true;
  bool UseY = true;
  std::vector<engine::Ref<KitCollider>> TargetColliders;
  float DragHoldDistance = 0;
  bool IsPressed = false;
  bool IsDragStart = false;
  bool IsDragHold = false;
  std::function<void(UIDragAndDrop*)> OnEventDragStart;
  std::function<void(UIDragAndDrop*)> OnEventDragging;
  std::function<void(UIDragAndDrop*)> OnEventDrop;
  int32_t DragId = kNoDrag;
  engine::Vector2 CurrrntTouchPos;

  engine::Vector2 NormalizedPos();
  void SetNormalizedPos(engine::Vector2 v);
  void SetWorldPosition(engine::Vector2 worldPos);
  // A position in game coordinates (design pixels from the bottom-left).
  void SetPosition(engine::Vector2 pos);
  engine::Rect TargetRect();
  engine::Rect BoundsRect();
  engine::Rect CalcTargetRect(engine::Vector2 worldPos);
  static engine::Rect MakeCenterRect(engine::Vector2 pos, engine::Vector2 size, UIWidget::Pivot pivot);
  static engine::Vector2 PivotPosToCenterPos(engine::Vector2 pos, engine::Vector2 size, UIWidget::Pivot pivot);
  static engine::Vector2 CenterPosToPivotPos(engine::Vector2 cenPos, engine::Vector2 size, UIWidget::Pivot pivot);
  bool IsEnabled() const { return enabled(); }
  void SetIsEnabled(bool v);
  // Turns by −theta.
  static engine::Vector2 VectorRotation2D(engine::Vector2 v, float theta);
  // Turns by the angle whose cosine and sine are given.
  static engine::Vector2 VectorRotation2D(engine::Vector2 v, float cosT, float sinT);

  void OnPress(bool pressed);
  void OnDrag(engine::Vector2 delta);
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;

  void Start() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  engine::Transform* target() { return Target ? Target.get() : transform(); }
};

// Hands the touches of a child object to the UIDragAndDrop above it.
class UIDragAndDropContents : public engine::ComponentOf<UIDragAndDropContents>, public UIMessageReceiver {
 public:
  engine::Ref<UIDragAndDrop> DragAndDropObject;
  void Start() override;
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override;
  void VisitRefs(engine::RefVisitor& v) override { v(DragAndDropObject); }
};

}  // namespace gn
