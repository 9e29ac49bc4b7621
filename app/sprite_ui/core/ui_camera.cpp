/*
 * Turns touches, scripted input and keys into messages such as OnPress, OnDrag, OnClick and OnKey
 * on scene objects. The cameras share one static state holding the pointer records, the selection
 * and the registered panels. In a frame, Update refreshes what the mouse hovers over, then handles
 * touches, keys and scripted input; Raycast finds the object under a pointer and ProcessTouch
 * turns the record's state into messages. LateUpdate then closes the frame's scripted input.
 */
#include "app/sprite_ui/core/ui_camera.h"

#include <algorithm>
#include <cmath>

#include "app/sprite_ui/core/krtx_position.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

namespace gn {

using engine::Vector2;
using engine::Vector3;
using MouseOrTouch = UICamera::MouseOrTouch;

namespace {
// Added to a panel's z to move it out of a ray's way. Floats of this size are 32 apart, so a z of
// 5 would be lost in the sum.
constexpr float kCullOffset = 500000000.0f;

// Held in one object so that ResetStatics can replace it as a whole. currentTouch points into the
// records stored here and is set only while one of them is being processed.
struct CameraState {
  Vector2 lastTouchPosition;
  KitRaycastHit lastHit;
  engine::Ref<UICamera> current;
  engine::Ref<engine::Camera> currentCamera;
  int32_t currentTouchID = -1;
  MouseOrTouch* currentTouch = nullptr;
  bool inputHasFocus = false;
  engine::Ref<engine::GameObject> genericEventHandler;
  engine::Ref<engine::GameObject> fallThrough;
  KitList<engine::Ref<UICamera>> mList{4};
  engine::Ref<engine::GameObject> mSel;
  std::array<MouseOrTouch, 3> mMouse;
  MouseOrTouch mController;
  float mNextEvent = 0;  // real time of the next axis repeat
  std::array<MouseOrTouch, UICamera::kMaxTouches> mTouches;
  // Where GetTouch starts looking for a free record.
  int32_t mTouchIdx = 0;
  bool mFirstTouch = true;
  bool mFirstCustomInput = true;
  MouseOrTouch mCustomInput;
  // The scripted press has yet to be sent; the next flag stays set until its release has gone out.
  bool mCustomInputPressed = false;
  bool mCustomInputPressing = false;
  bool mCustomInputUsingOneFrame = false;
  int32_t mCustomInputRemainFrameCount = 0;
  bool mCustomInputProcessed = false;
  KitList<UICamera::RaycastingPanelInfo> RaycastingPanelList{16};
  bool EnableProcessMouse = true;
  bool EnableProcessTouch = true;
  bool EnableProcessOthers = true;
};
CameraState& S() {
  static CameraState state;
  return state;
}

// The order is the collider's object, then fallThrough, then the generic handler. The result may
// be null.
engine::GameObject* HitOrFallback(bool hit, const KitRaycastHit& h) {
  if (hit && h.collider) return h.collider->gameObject();
  if (S().fallThrough) return S().fallThrough.get();
  return S().genericEventHandler.get();
}
}  // namespace

// ---- switches and static values ----

bool UICamera::EnableProcessMouse() { return S().EnableProcessMouse; }
void UICamera::SetEnableProcessMouse(bool v) { S().EnableProcessMouse = v; }
bool UICamera::EnableProcessTouch() { return S().EnableProcessTouch; }
void UICamera::SetEnableProcessTouch(bool v) { S().EnableProcessTouch = v; }
bool UICamera::EnableProcessOthers() { return S().EnableProcessOthers; }
void UICamera::SetEnableProcessOthers(bool v) { S().EnableProcessOthers = v; }
UICamera* UICamera::current() { return S().current.get(); }
engine::Camera* UICamera::currentCamera() { return S().currentCamera.get(); }
MouseOrTouch* UICamera::currentTouch() { return S().currentTouch; }
int32_t UICamera::currentTouchID() { return S().currentTouchID; }
Vector2 UICamera::lastTouchPosition() { return S().lastTouchPosition; }
const KitRaycastHit& UICamera::lastHit() { return S().lastHit; }
engine::GameObject* UICamera::hoveredObject() { return S().mMouse[0].current.get(); }
engine::GameObject* UICamera::selectedObject() { return S().mSel.get(); }
engine::GameObject* UICamera::genericEventHandler() { return S().genericEventHandler.get(); }
void UICamera::SetGenericEventHandler(engine::GameObject* go) { S().genericEventHandler = go; }
engine::GameObject* UICamera::fallThrough() { return S().fallThrough.get(); }
void UICamera::SetFallThrough(engine::GameObject* go) { S().fallThrough = go; }
bool UICamera::inputHasFocus() { return S().inputHasFocus; }
const KitList<UICamera::RaycastingPanelInfo>& UICamera::raycastingPanels() { return S().RaycastingPanelList; }

void UICamera::ResetStatics() {
  // Cameras register in Awake alone, so the list is carried over; otherwise living cameras would
  // drop out of event handling.
  KitList<engine::Ref<UICamera>> cameras = S().mList;
  S() = CameraState();
  S().mList = cameras;
}

engine::Camera* UICamera::cachedCamera() {
  if (!mCam) mCam = GetComponent<engine::Camera>();
  return mCam.get();
}

// The list is sorted by depth, so the first usable entry is the topmost camera.
UICamera* UICamera::eventHandler() {
  auto& list = S().mList;
  for (int32_t i = 0; i < list.size(); ++i)
    if (UICamera* c = list[i].get(); c && c->enabled() && c->gameObject()->activeInHierarchy()) return c;
  return nullptr;
}

// Disabled and inactive cameras count here too, unlike in eventHandler.
UICamera* UICamera::FindCameraForLayer(int32_t layer) {
  auto& list = S().mList;
  for (int32_t i = 0; i < list.size(); ++i)
    if (UICamera* c = list[i].get())
      if (engine::Camera* cam = c->cachedCamera(); cam && engine::Layers::Contains(cam->cullingMask(), layer))
        return c;
  return nullptr;
}

engine::Camera* UICamera::mainCamera() {
  UICamera* c = eventHandler();
  return c ? c->cachedCamera() : nullptr;
}

// The generic handler gets a copy of each message, even when go is null, but not a second one when
// it is the target itself.
void UICamera::Notify(engine::GameObject* go, std::string_view funcName, const UIMessageArg& arg) {
  if (go && go->IsAlive()) SendUIMessage(go, funcName, arg);
  engine::GameObject* generic = S().genericEventHandler.get();
  if (generic && generic != go) SendUIMessage(generic, funcName, arg);
}

void UICamera::SetSelectedObject(engine::GameObject* go) {
  auto& s = S();
  if (s.mSel.get() == go) return;
  if (engine::GameObject* old = s.mSel.get()) {
    // During the message current names a camera that draws the object's layer; afterwards it is
    // empty.
    s.current = FindCameraForLayer(old->layer());
    Notify(old, "OnSelect", UIMessageArg::Bool(false));
    s.current.Reset();
  }
  // The selection changes between the two messages: the old object hears OnSelect(false) while
  // still selected, the new one hears OnSelect(true) once it is.
  s.mSel = go;
  if (go) {
    s.current = FindCameraForLayer(go->layer());
    Notify(go, "OnSelect", UIMessageArg::Bool(true));
    s.current.Reset();
  }
}

// ---- touch records ----

MouseOrTouch* UICamera::GetTouch(int32_t id) {
  // Returns the record already tracking this id, or takes a free one. Clearing touchBegan on a
  // known record keeps its press from being sent again.
  auto& s = S();
  for (auto& t : s.mTouches)
    if (t.use && t.id == id) {
      t.touchBegan = false;
      return &t;
    }
  for (int k = 0; k < kMaxTouches; ++k) {
    // The search wraps round from the slot taken last. If no record is free the result is null,
    // and ProcessTouches skips that finger.
    int i = (s.mTouchIdx + k) % kMaxTouches;
    MouseOrTouch& t = s.mTouches[static_cast<size_t>(i)];
    if (t.use) continue;
    t = MouseOrTouch();
    t.id = id;
    t.use = true;
    t.touchBegan = true;
    s.mTouchIdx = i;
    return &t;
  }
  return nullptr;
}

// The references are dropped at once; the remaining fields are reset when GetTouch hands the slot
// out again.
void UICamera::RemoveTouch(int32_t id) {
  for (auto& t : S().mTouches)
    if (t.use && t.id == id) {
      t.use = false;
      t.pressed.Reset();
      t.current.Reset();
      return;
    }
}

// ---- raycasting panels ----

int32_t UICamera::FindRaycastingPanelIndex(const UIPanel* panel) {
  auto& list = S().RaycastingPanelList;
  for (int32_t i = 0; i < list.size(); ++i)
    if (list[i].panel.get() == panel) return i;
  return -1;
}

void UICamera::AddRaycastingPanel(UIPanel* panel) {
  // A panel is listed once; registering it again changes nothing.
  if (!panel || FindRaycastingPanelIndex(panel) >= 0) return;
  RaycastingPanelInfo info;
  info.panel = panel;
  info.panelTrans = panel->transform();
  S().RaycastingPanelList.Add(info);
}

void UICamera::RemoveRaycastingPanel(UIPanel* panel) {
  auto& list = S().RaycastingPanelList;
  int32_t i = FindRaycastingPanelIndex(panel);
  if (i >= 0) list.RemoveAt(i);
  // Entries whose panel no longer exists are cleared as well, back to front because removal shifts
  // the rest.
  for (int32_t k = list.size() - 1; k >= 0; --k)
    if (!list[k].panel) list.RemoveAt(k);
}

// ---- rays ----

bool UICamera::Raycast(Vector2 inPos, KitRaycastHit& hit) {
  // Tries the cameras from the topmost down until a ray hits. Clipped content must not catch the
  // pointer outside its panel's visible area, so panels the pointer misses are moved away in z for
  // the ray and put back afterwards.
  auto& s = S();
  for (int32_t c = 0; c < s.mList.size(); ++c) {
    UICamera* uc = s.mList[c].get();
    if (!uc || !uc->enabled() || !uc->gameObject()->activeInHierarchy()) continue;
    engine::Camera* cam = uc->cachedCamera();
    if (!cam) continue;
    // Stays set after the call, so callers can read which camera was tried last; after a hit it is
    // the one that hit.
    s.currentCamera = cam;
    Vector3 vp = cam->ScreenToViewportPoint({inPos.x, inPos.y, 0});
    if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) continue;

    // The pointer in the kit's world units, origin at the screen's bottom-left.
    Vector3 p = uc->transform()->localToWorldMatrix().MultiplyVector({inPos.x, inPos.y, 0});
    float k = 1.0f / cam->orthographicSize();
    float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    auto& panels = s.RaycastingPanelList;
    for (int32_t i = 0; i < panels.size(); ++i) {
      RaycastingPanelInfo& info = panels[i];
      UIPanel* panel = info.panel.get();
      if (!panel) continue;
      bool hitPanel;
      if (!panel->isActiveAndEnabled()) {
        // An inactive panel counts as missed, while an unclipped one counts as hit wherever the
        // pointer is.
        hitPanel = false;
      } else if (panel->clipping() == UIDrawCall::Clipping::None) {
        hitPanel = true;
      } else {
        engine::Transform* t = panel->transform();
        Vector3 ws = t->lossyScale();
        Vector3 wp = t->position();
        engine::Vector4 clip = panel->clipRange();
        // Adding aspect and 1 shifts the origin from the screen's centre to its bottom-left
        // corner. On an 1136 by 640 screen an unshifted panel at the world origin is centred at
        // (1.775, 1).
        Vector2 centre(wp.x * k + aspect + clip.x * k * ws.x, wp.y * k + clip.y * k * ws.y + 1);
        // The clip range holds full width and height in z and w, so both are halved.
        Vector2 half(clip.z * ws.x * k / 2, clip.w * ws.y * k / 2);
        // Undoing the panel's rotation turns the test for a rotated panel into a plain comparison
        // along its own axes.
        Vector3 local = t->rotation().Inverse() * Vector3(p.x - centre.x, p.y - centre.y, 0);
        hitPanel = std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
      }
      panel->SetIsHit(hitPanel);
      if (!hitPanel && info.panelTrans) {
        info.isCulled = true;
        Vector3 lp = info.panelTrans->localPosition();
        // The exact z must be saved before the offset is added.
        info.savedZ = lp.z;
        lp.z += kCullOffset;
        info.panelTrans->SetLocalPosition(lp);
      }
    }

    Vector3 origin = cam->ScreenToWorldPoint({inPos.x, inPos.y, cam->nearClipPlane()});
    Vector3 dir = (cam->transform()->rotation() * Vector3(0, 0, 1)).normalized();
    // Without a positive rangeDistance the ray runs from the near plane to the far plane.
    float range = uc->rangeDistance > 0 ? uc->rangeDistance : cam->farClipPlane() - cam->nearClipPlane();
    // An object has to be both drawn by the camera and accepted by the receiver mask.
    uint32_t mask = cam->cullingMask() & uc->eventReceiverMask;
    bool found = KitPhysics::Raycast(origin, dir, range, mask, hit);

    // Has to run before the return below, or missed panels would stay displaced after a hit.
    for (int32_t i = 0; i < panels.size(); ++i) {
      RaycastingPanelInfo& info = panels[i];
      if (!info.isCulled) continue;
      // The saved z comes back exactly (adding and taking away the offset
      // would round small values away).
      if (info.panelTrans) {
        Vector3 lp = info.panelTrans->localPosition();
        lp.z = info.savedZ;
        info.panelTrans->SetLocalPosition(lp);
      }
      info.isCulled = false;
    }
    if (found) return true;
  }
  return false;
}

// ---- frame ----

void UICamera::Awake() {
  auto& s = S();
  s.lastTouchPosition = engine::Input::MousePosition();
  s.mMouse[0].pos = s.lastTouchPosition;
  if (!s.mList.Contains(engine::Ref<UICamera>(this))) s.mList.Add(engine::Ref<UICamera>(this));
  // Highest depth first; stable for equal depths.
  for (int32_t i = s.mList.size() - 1; i > 0; --i) {
    engine::Camera* a = s.mList[i - 1] ? s.mList[i - 1]->cachedCamera() : nullptr;
    engine::Camera* b = s.mList[i] ? s.mList[i]->cachedCamera() : nullptr;
    // One pass is enough because only the last entry is new: adding depth 4 to 5, 3, 1 gives 5, 4,
    // 3, 1.
    if (a && b && b->depth() > a->depth()) std::swap(s.mList[i - 1], s.mList[i]);
  }
  // An untouched mask is narrowed to the layers the camera draws.
  if (eventReceiverMask == engine::Layers::Everything)
    if (engine::Camera* cam = cachedCamera()) eventReceiverMask = cam->cullingMask();
}

void UICamera::OnDestroy() {
  auto& list = S().mList;
  for (int32_t i = list.size() - 1; i >= 0; --i)
    if (!list[i] || list[i].get() == this) list.RemoveAt(i);
}

void UICamera::ApplyScreenSize() {
  int32_t w = engine::Screen::Width(), h = engine::Screen::Height();
  // The remaining work is done only when the size differs from the one this camera saw last.
  if (w == lastW && h == lastH) return;
  lastW = w;
  lastH = h;
  // The larger ratio is used, as in KRTXPosition: a design of 1136 by 640 on 2340 by 1080 gives
  // 0.593. If either design size is zero the camera keeps its size.
  if (ManualWidth != 0 && ManualHeight != 0)
    if (engine::Camera* cam = cachedCamera())
      cam->SetOrthographicSize(std::max(static_cast<float>(ManualWidth) / static_cast<float>(w),
                                        static_cast<float>(ManualHeight) / static_cast<float>(h)));
  KRTXPosition::Update();
}

void UICamera::Update() {
  if (!handlesEvents()) return;
  auto& s = S();
  // Comes before the rays, which depend on the camera's orthographic size.
  ApplyScreenSize();
  s.current = this;
  // The engine has no physics step of its own: the ray of that step runs
  // first in the frame.
  FixedUpdate();
  if (allowUseTouch()) ProcessTouches();
  // With mouse input allowed, the cancel key empties the selection before the test for
  // ProcessOthers below.
  if (allowUseMouse() && engine::Input::GetKeyDown(cancelKey0)) SetSelectedObject(nullptr);
  if (EnableProcessOthers() && s.mSel)
    ProcessOthers();
  else
    s.inputHasFocus = false;
  if (allowUseMouse() || allowUseTouch()) ProcessCustomInput();
  s.current.Reset();
}

void UICamera::LateUpdate() {
  if (!handlesEvents()) return;
  auto& s = S();
  // The press flag falls only once ProcessCustomInput has run, so a request that was not processed
  // yet keeps its press for a later frame.
  if (s.mCustomInputProcessed && s.mCustomInputUsingOneFrame) {
    // No frames left means the release went out in this frame, which ends the request.
    if (s.mCustomInputPressing && s.mCustomInputRemainFrameCount < 1) {
      s.mCustomInputPressing = false;
      s.mCustomInputUsingOneFrame = false;
    }
    s.mCustomInputPressed = false;
  }
  s.mCustomInputProcessed = false;
  s.mFirstTouch = true;
  s.mFirstCustomInput = true;
}

void UICamera::FixedUpdate() {
  if (!allowUseMouse() || !handlesEvents()) return;
  auto& s = S();
  const Vector2 pos = engine::Input::MousePosition();
  // The delta needs the previous position, so it is taken before pos is overwritten.
  s.mMouse[0].delta = pos - s.mMouse[0].pos;
  s.mMouse[0].pos = pos;
  KitRaycastHit hit;
  const bool found = Raycast(pos, hit);
  engine::GameObject* current = HitOrFallback(found, hit);
  // The three button records share one position and one object under the pointer, so a single ray
  // serves them all.
  for (MouseOrTouch& m : s.mMouse) {
    m.pos = pos;
    m.current = current;
  }
}

void UICamera::ProcessTouches() {
  auto& s = S();
  const int32_t count = engine::Input::TouchCount();
  for (int32_t i = 0; i < count; ++i) {
    const engine::Touch& touch = engine::Input::GetTouch(i);
    int32_t id = touch.fingerId;
    // Without multi-touch only finger 0 is followed, under the fixed id 1.
    if (!allowMultiTouch) {
      if (touch.fingerId != 0) continue;
      id = 1;
    }
    s.currentTouchID = id;
    s.currentTouch = GetTouch(id);
    if (!s.currentTouch) continue;  // all records taken: ignored until one is free
    MouseOrTouch& t = *s.currentTouch;
    // A new record counts as a press even if the finger's Began phase was never seen here.
    bool pressed = touch.phase == engine::TouchPhase::Began || t.touchBegan;
    bool unpressed = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    // Every finger's record follows its own device position each frame, so a
    // second finger is never tested at a stale position.
    t.delta = pressed ? Vector2() : touch.position - t.pos;
    t.pos = touch.position;
    s.mFirstTouch = false;
    KitRaycastHit hit;
    bool found = Raycast(t.pos, hit);
    // lastHit keeps the latest successful hit; a miss leaves it alone.
    if (found) s.lastHit = hit;
    t.current = HitOrFallback(found, hit);
    s.lastTouchPosition = t.pos;
    // The camera at the time of the press is remembered and restored on later frames, so a drag is
    // reported with the same camera even when the finger moves over another one.
    if (pressed)
      t.pressedCam = s.currentCamera;
    else if (t.pressed)
      s.currentCamera = t.pressedCam;
    ProcessTouch(pressed, unpressed);
    // Freed only after ProcessTouch, which still needs the pressed object for the release.
    if (unpressed) RemoveTouch(id);
    s.currentTouch = nullptr;
  }
}

void UICamera::ProcessCustomInput() {
  auto& s = S();
  if (!s.mCustomInputPressing) return;
  // Counts down once per frame, since the flag is set again only in LateUpdate.
  if (s.mFirstCustomInput) {
    s.mFirstCustomInput = false;
    s.mCustomInputRemainFrameCount = std::max(0, s.mCustomInputRemainFrameCount - 1);
  }
  s.currentTouch = &s.mCustomInput;
  s.currentTouchID = kCustomInputId;
  MouseOrTouch& t = s.mCustomInput;
  KitRaycastHit hit;
  bool found = Raycast(t.pos, hit);
  if (found) s.lastHit = hit;
  t.current = HitOrFallback(found, hit);
  bool pressed = s.mCustomInputPressed;
  if (pressed)
    t.pressedCam = s.currentCamera;
  else if (t.pressed)
    s.currentCamera = t.pressedCam;
  // With a frame count of 2 the first frame sends the press and leaves 1, and the second reaches 0
  // and sends the release. Counts of 1 and 0 send both in the same frame.
  ProcessTouch(pressed, s.mCustomInputRemainFrameCount == 0);
  s.mCustomInputProcessed = true;
  s.currentTouch = nullptr;
}

// Replaces a request still under way; the old record is overwritten without a release message.
// Nothing is sent from here, since Update picks the request up.
void UICamera::SetCustomInput(Vector2 position, int32_t frameCount) {
  auto& s = S();
  s.mCustomInput = MouseOrTouch();
  s.mCustomInput.id = kCustomInputId;
  s.mCustomInput.use = true;
  s.mCustomInput.pos = position;
  s.mCustomInputPressed = true;
  s.mCustomInputPressing = true;
  s.mCustomInputUsingOneFrame = true;
  s.mCustomInputRemainFrameCount = frameCount;
}

void UICamera::SetCustomInput(engine::GameObject* object, int32_t frameCount) {
  if (!object) return;
  Vector3 wp = object->transform()->position();
  SetCustomInput(KRTXPosition::KRTXWorldPosToGamePos(wp.x, wp.y), frameCount);
}

// A held key as an axis: the default vertical and horizontal axes.
static float KeyAxis(engine::KeyCode plus0, engine::KeyCode plus1, engine::KeyCode minus0, engine::KeyCode minus1) {
  using engine::Input;
  // The plus keys win when both directions are held.
  if (Input::GetKey(plus0) || Input::GetKey(plus1)) return 1.0f;
  if (Input::GetKey(minus0) || Input::GetKey(minus1)) return -1.0f;
  return 0.0f;
}

void UICamera::ProcessOthers() {
  auto& s = S();
  using engine::KeyCode;
  // What was typed goes to the selected object; the engine reports no text
  // of its own here, so only the delete key's backspace is sent.
  if (useKeyboard && engine::Input::GetKeyDown(KeyCode::Delete))
    Notify(s.mSel.get(), "OnInput", UIMessageArg::Text("\b"));
  if (!s.mSel) return;  // the message may have deselected it
  // The submit key acts as a pointer resting on the selected object: key down presses it, key up
  // releases it. Since pressed and current then agree, the release leads to OnClick.
  s.currentTouch = &s.mController;
  s.currentTouchID = kControllerId;
  if (engine::Input::GetKeyDown(submitKey0)) {
    s.mController.current = s.mSel;
    ProcessTouch(true, false);
  }
  if (engine::Input::GetKeyUp(submitKey0)) {
    s.mController.current = s.mSel;
    ProcessTouch(false, true);
  }
  s.currentTouch = nullptr;
  int vertical = 0, horizontal = 0;
  if (useKeyboard) {
    // While a text input has the focus, letters belong to the text, so W, A, S and D do not steer.
    vertical = s.inputHasFocus ? GetDirection(KeyCode::UpArrow, KeyCode::DownArrow)
                               : GetDirection(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    horizontal = s.inputHasFocus ? GetDirection(KeyCode::RightArrow, KeyCode::LeftArrow)
                                 : GetDirection(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
  }
  if (useController) {
    // If both sources report the same direction the sum is 2; only the sign is used below, so one
    // message goes out.
    vertical += GetDirection(KeyAxis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S));
    horizontal += GetDirection(KeyAxis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A));
  }
  // Taken once, so the remaining key messages go to this object even if a handler changes the
  // selection.
  engine::GameObject* sel = s.mSel.get();
  if (vertical != 0) Notify(sel, "OnKey", UIMessageArg::Key(vertical > 0 ? KeyCode::UpArrow : KeyCode::DownArrow));
  if (horizontal != 0)
    Notify(sel, "OnKey", UIMessageArg::Key(horizontal > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow));
  if (engine::Input::GetKeyDown(KeyCode::Tab)) Notify(sel, "OnKey", UIMessageArg::Key(KeyCode::Tab));
  if (engine::Input::GetKeyDown(cancelKey0)) Notify(sel, "OnKey", UIMessageArg::Key(KeyCode::Escape));
}

// A held axis fires at once and then at most every 0.25 seconds of real time. Both axes share the
// timer, so when the vertical one fires, the horizontal one has to wait.
int UICamera::GetDirection(float axis) {
  auto& s = S();
  const float now = engine::Time::realtimeSinceStartup();
  if (now < s.mNextEvent) return 0;
  if (axis > 0.75f || axis < -0.75f) {
    s.mNextEvent = now + 0.25f;
    return axis > 0 ? 1 : -1;
  }
  return 0;
}

// Reacts to the frame in which a key goes down, so holding it does not repeat.
int UICamera::GetDirection(engine::KeyCode up, engine::KeyCode down) {
  if (engine::Input::GetKeyDown(up)) return 1;
  if (engine::Input::GetKeyDown(down)) return -1;
  return 0;
}

int UICamera::GetDirection(engine::KeyCode up0, engine::KeyCode up1, engine::KeyCode down0, engine::KeyCode down1) {
  if (engine::Input::GetKeyDown(up0) || engine::Input::GetKeyDown(up1)) return 1;
  if (engine::Input::GetKeyDown(down0) || engine::Input::GetKeyDown(down1)) return -1;
  return 0;
}

// Advances one pointer record and sends its messages. currentTouch must be set beforehand. Press
// and release may both be true in one call; the press is then handled first.
void UICamera::ProcessTouch(bool pressed, bool unpressed) {
  auto& s = S();
  MouseOrTouch& t = *s.currentTouch;
  const bool isMouse = &t == &s.mMouse[0];
  const float drag = isMouse ? mouseDragThreshold : touchDragThreshold;
  const float click =
      isMouse ? mouseClickThreshold
              : std::max(touchClickThreshold, static_cast<float>(engine::Screen::Height()) * 0.1f);

  if (pressed) {
    // The pressed object is fixed here and receives the drag and release messages wherever the
    // pointer goes.
    t.pressed = t.current;
    t.clickNotification = ClickNotification::Always;
    t.totalDelta = Vector2();
    t.dragStarted = false;
    Notify(t.pressed.get(), "OnPress", UIMessageArg::Bool(true));
    // Pressing anything but the selected object drops the selection, after OnPress has been sent.
    if (t.pressed.get() != s.mSel.get()) SetSelectedObject(nullptr);
  } else if (t.pressed && t.delta != Vector2()) {
    // This is the net displacement, not the path length: 50 pixels out and 50 back add up to zero.
    t.totalDelta += t.delta;
    if (!t.dragStarted && t.totalDelta.magnitude() > drag) {
      t.dragStarted = true;
      // The first drag message makes up for the movement held back so far. With a threshold of 40,
      // moves of 30 and 20 in one direction are reported as 50.
      t.delta = t.totalDelta;
    }
    if (t.dragStarted) {
      Notify(t.pressed.get(), "OnDrag", UIMessageArg::Vector(t.delta));
      // A press sets Always, so this applies only if the mode was changed since, for example by a
      // handler through currentTouch(). It is tested after OnDrag, so a change made there counts
      // at once.
      if (t.clickNotification == ClickNotification::BasedOnDelta && t.totalDelta.magnitude() > click)
        t.clickNotification = ClickNotification::None;
    }
  }

  if (unpressed) {
    if (engine::GameObject* go = t.pressed.get()) {
      // An object switched off while held is switched on for this one message, so it still learns
      // that the press is over.
      bool wasInactive = !go->activeSelf();
      if (wasInactive) go->SetActive(true);
      Notify(go, "OnPress", UIMessageArg::Bool(false));
      if (wasInactive) go->SetActive(false);
      // Letting go over the pressed object counts, and so does slipping off it if the net movement
      // stayed below the drag threshold. Anything else is a drop.
      if (t.pressed.get() == t.current.get() ||
          (t.clickNotification != ClickNotification::None && t.totalDelta.magnitude() < drag)) {
        if (s.mSel.get() != go) SetSelectedObject(go);
        if (t.clickNotification != ClickNotification::None) {
          Notify(go, "OnClick", UIMessageArg::None());
          // Written after the message, so during OnClick the record still holds its earlier click
          // time.
          t.clickTime = engine::Time::realtimeSinceStartup();
        }
      } else {
        // The object under the pointer gets the message, with the dragged object as its argument.
        Notify(t.current.get(), "OnDrop", UIMessageArg::Object(go));
      }
    }
    t.dragStarted = false;
    // Cleared last, because the messages above and their handlers still use it.
    t.pressed.Reset();
  }
}

}  // namespace gn
