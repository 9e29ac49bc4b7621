#pragma once
// The camera component: draws the layers of its culling mask, in depth order
// with the other enabled cameras, from its object's pose (it looks along its
// local +z). Screen points are pixels from the bottom-left of the screen.

#include <vector>

#include "engine/core/change_count.h"
#include "engine/core/component.h"
#include "engine/render/render_camera.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
 public:
  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  bool orthographic() const { return camera_.orthographic; }
  void SetOrthographic(bool value) { ChangeCount::Assign(camera_.orthographic, value); }
  float orthographicSize() const { return camera_.orthographicSize; }
  void SetOrthographicSize(float value) { ChangeCount::Assign(camera_.orthographicSize, value); }
  float fieldOfView() const { return camera_.fieldOfView; }
  void SetFieldOfView(float value) { ChangeCount::Assign(camera_.fieldOfView, value); }
  float nearClipPlane() const { return camera_.nearClipPlane; }
  void SetNearClipPlane(float value) { ChangeCount::Assign(camera_.nearClipPlane, value); }
  float farClipPlane() const { return camera_.farClipPlane; }
  void SetFarClipPlane(float value) { ChangeCount::Assign(camera_.farClipPlane, value); }
  float depth() const { return camera_.depth; }
  void SetDepth(float value) { ChangeCount::Assign(camera_.depth, value); }
  uint32_t cullingMask() const { return camera_.cullingMask; }
  void SetCullingMask(uint32_t mask) { ChangeCount::Assign(camera_.cullingMask, mask); }
  Rect rect() const { return camera_.rect; }
  void SetRect(Rect r) { ChangeCount::Assign(camera_.rect, r); }
  CameraClearFlags clearFlags() const { return camera_.clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { ChangeCount::Assign(camera_.clearFlags, flags); }
  Color backgroundColor() const { return camera_.backgroundColor; }
  void SetBackgroundColor(Color c) { ChangeCount::Assign(camera_.backgroundColor, c); }

  Rect pixelRect() const { return Current().pixelRect(); }
  int pixelWidth() const { return Current().pixelWidth(); }
  int pixelHeight() const { return Current().pixelHeight(); }
  float aspect() const { return Current().aspect(); }
  Matrix4x4 worldToCameraMatrix() const { return Current().worldToCameraMatrix(); }
  Matrix4x4 projectionMatrix() const { return Current().projectionMatrix(); }

  Vector3 WorldToScreenPoint(Vector3 p) const { return Current().WorldToScreenPoint(p); }
  Vector3 ScreenToWorldPoint(Vector3 p) const { return Current().ScreenToWorldPoint(p); }
  Vector3 WorldToViewportPoint(Vector3 p) const { return Current().WorldToViewportPoint(p); }
  Vector3 ViewportToWorldPoint(Vector3 p) const { return Current().ViewportToWorldPoint(p); }
  Vector3 ScreenToViewportPoint(Vector3 p) const { return Current().ScreenToViewportPoint(p); }
  Vector3 ViewportToScreenPoint(Vector3 p) const { return Current().ViewportToScreenPoint(p); }
  Ray ScreenPointToRay(Vector2 p) const { return Current().ScreenPointToRay(p); }

  // The first enabled camera on an active object tagged "MainCamera"; none without one.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  // The draw pass's view of this camera: the settings with the current pose
  // and the screen's size.
  const RenderCamera& Current() const;

  // The camera's index in this frame's draw list (-1 when it is not in it);
  // the scene collector sets it.
  int drawListIndex() const { return drawListIndex_; }
  void SetDrawListIndex(int index) { drawListIndex_ = index; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable RenderCamera camera_;
  int drawListIndex_ = -1;
};

}  // namespace engine
