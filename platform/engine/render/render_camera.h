#pragma once
// What a camera is to the draw pass: its pose, projection, depth, culling mask,
// viewport and clearing. Screen points are in pixels of the frame with the
// origin at the bottom-left; z of a screen point is its distance from the
// camera in world units along the camera's view. The camera looks along its
// local +z, with +y up.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/layers.h"

namespace engine {

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class RenderCamera {
 public:
  bool enabled = true;
  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;             // cameras draw in ascending depth
  uint32_t cullingMask = Layers::Everything;
  Rect rect{0, 0, 1, 1};          // viewport, normalised, from the bottom-left
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 1.0f};

  // The camera's pose; scale is ignored.
  void SetPose(Vector3 position, Quaternion rotation);
  void SetCameraToWorld(const Matrix4x4& m) { cameraToWorld_ = m; }
  const Matrix4x4& cameraToWorldMatrix() const { return cameraToWorld_; }
  Vector3 position() const { return {cameraToWorld_.Get(0, 3), cameraToWorld_.Get(1, 3), cameraToWorld_.Get(2, 3)}; }

  // The size of the frame the camera draws into (the screen); the draw pass sets it.
  void SetTargetSize(int width, int height);
  int targetWidth() const { return targetWidth_; }
  int targetHeight() const { return targetHeight_; }
  // The viewport in pixels, from the bottom-left, clipped to the frame.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // Distance from the camera of a world point along the view (for sorting).
  float ViewDistance(Vector3 world) const;

 private:
  Matrix4x4 cameraToWorld_;
  int targetWidth_ = 1;
  int targetHeight_ = 1;
};

}  // namespace engine
