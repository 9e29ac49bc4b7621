#pragma once
// The kit's touch camera: turns touches into messages ("OnPress", "OnClick",
// "OnDrag", "OnDrop", "OnSelect", "OnInput", "OnKey") to the object under the finger,
// found by a ray against the kit's colliders. Clipped panels cannot be touched
// outside their visible area: a panel the ray misses is moved out of the ray's
// range while the ray is cast. Only the first enabled touch camera (highest
// depth) handles input. At most 10 touches are followed at a time.
//
// The desktop's left button reaches the kit as finger 0 of the engine's
// touches, so presses go the touch way; the mouse records follow the pointer
// (the object under it is the hovered object). The keyboard and the
// controller axes (from the arrow and W, A, S, D keys, repeating every 0.25 s
// while held) steer the selected object.

#include <array>
#include <cstdint>
#include <string_view>

#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/kit_list.h"
#include "app/sprite_ui/core/ui_message.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"

namespace gn {

class UIPanel;

class UICamera : public engine::ComponentOf<UICamera> {
 public:
  enum class ClickNotification : int32_t { None = 0, Always = 1, BasedOnDelta = 2 };
  static constexpr int kMaxTouches = 10;
  static constexpr int32_t kCustomInputId = -200;
  static constexpr int32_t kControllerId = -100;

  struct MouseOrTouch {
    int32_t id = -1;
    bool use = false;
    engine::Vector2 pos;
    engine::Vector2 delta;
    engine::Vector2 totalDelta;
    engine::Ref<engine::Camera> pressedCam;
    engine::Ref<engine::GameObject> current;
    engine::Ref<engine::GameObject> pressed;
    float clickTime = 0;
    ClickNotification clickNotification = ClickNotification::Always;
    bool touchBegan = true;
    bool dragStarted = false;
  };

  struct RaycastingPanelInfo {
    engine::Ref<UIPanel> panel;
    engine::Ref<engine::Transform> panelTrans;
    bool isCulled = false;
    float savedZ = 0;
  };

  // ---- settings ----
  bool useMouse = true;
  bool useTouch = true;
  bool allowMultiTouch = true;
  bool useKeyboard = true;
  bool useController = true;
  uint32_t eventReceiverMask = engine::Layers::Everything;
  float mouseDragThreshold = 4;
  float mouseClickThreshold = 10;
  float touchDragThreshold = 40;
  float touchClickThreshold = 40;
  float rangeDistance = -1;
  engine::KeyCode submitKey0 = engine::KeyCode::Return;
  engine::KeyCode cancelKey0 = engine::KeyCode::Escape;
  int32_t ManualWidth = 0;
  int32_t ManualHeight = 0;

  engine::Camera* cachedCamera();
  bool handlesEvents() const { return eventHandler() == this; }

  // ---- static state ----
  static bool EnableProcessMouse();
  static void SetEnableProcessMouse(bool v);
  static bool EnableProcessTouch();
  static void SetEnableProcessTouch(bool v);
  static bool EnableProcessOthers();
  static void SetEnableProcessOthers(bool v);
  bool allowUseMouse() const { return EnableProcessMouse() && useMouse; }
  bool allowUseTouch() const { return EnableProcessTouch() && useTouch; }
  static bool allowUseOthers() { return EnableProcessOthers(); }

  static UICamera* eventHandler();
  static UICamera* FindCameraForLayer(int32_t layer);
  static engine::Camera* mainCamera();
  static UICamera* current();
  static engine::Camera* currentCamera();
  static MouseOrTouch* currentTouch();
  static int32_t currentTouchID();
  static engine::Vector2 lastTouchPosition();
  static const KitRaycastHit& lastHit();
  static engine::GameObject* hoveredObject();
  static engine::GameObject* selectedObject();
  static void SetSelectedObject(engine::GameObject* go);
  static engine::GameObject* genericEventHandler();
  static void SetGenericEventHandler(engine::GameObject* go);
  static engine::GameObject* fallThrough();
  static void SetFallThrough(engine::GameObject* go);
  static bool inputHasFocus();

  static void Notify(engine::GameObject* go, std::string_view funcName, const UIMessageArg& arg);
  static bool Raycast(engine::Vector2 inPos, KitRaycastHit& hit);
  static MouseOrTouch* GetTouch(int32_t id);
  static void RemoveTouch(int32_t id);
  static void AddRaycastingPanel(UIPanel* panel);
  static void RemoveRaycastingPanel(UIPanel* panel);
  static int32_t FindRaycastingPanelIndex(const UIPanel* panel);
  static const KitList<RaycastingPanelInfo>& raycastingPanels();
  static void SetCustomInput(engine::Vector2 position, int32_t frameCount);
  static void SetCustomInput(engine::GameObject* object, int32_t frameCount);
  static int GetDirection(engine::KeyCode up, engine::KeyCode down);
  static int GetDirection(engine::KeyCode up0, engine::KeyCode up1, engine::KeyCode down0, engine::KeyCode down1);
  // An axis value: 0 until the next repeat time; then 1 above 0.75, -1 below
  // -0.75 (and the next repeat is 0.25 s of real time later), else 0.
  static int GetDirection(float axis);
  // Every static value back to its start (tests).
  static void ResetStatics();

  void Awake() override;
  void Update() override;
  // The physics step's part: the object under the mouse pointer.
  void FixedUpdate();
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ProcessTouches();
  void ProcessOthers();
  void ProcessCustomInput();
  void ProcessTouch(bool pressed, bool unpressed);
  void ApplyScreenSize();

  engine::Ref<engine::Camera> mCam;
  int32_t lastW = 0;
  int32_t lastH = 0;
};

}  // namespace gn
