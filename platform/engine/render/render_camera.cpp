/*
 * Converts points between world, camera, viewport and screen space for one camera. The matrices
 * and pixel sizes are computed from the public fields, the pose and the target size on each call,
 * so a changed field takes effect at once. SetTargetSize has to run before pixel results mean
 * anything, as the target starts at 1 x 1.
 */
#include "engine/render/render_camera.h"

namespace engine {

namespace {
Matrix4x4 FlipZ() {
  Matrix4x4 m;
  m.Set(2, 2, -1);
  return m;
}
}  // namespace

void RenderCamera::SetPose(Vector3 position, Quaternion rotation) {
  cameraToWorld_ = Matrix4x4::TRS(position, rotation, Vector3::one());
}

void RenderCamera::SetTargetSize(int width, int height) {
  targetWidth_ = width > 0 ? width : 1;
  targetHeight_ = height > 0 ? height : 1;
}

// The edges are clamped, not the size: x from -0.5 to 0.5 on a 200-pixel frame gives 0 to 100, and
// the aspect follows this cut width.
Rect RenderCamera::pixelRect() const {
  float w = static_cast<float>(targetWidth_), h = static_cast<float>(targetHeight_);
  float x0 = Mathf::Clamp01(rect.xMin()) * w, x1 = Mathf::Clamp01(rect.xMax()) * w;
  float y0 = Mathf::Clamp01(rect.yMin()) * h, y1 = Mathf::Clamp01(rect.yMax()) * h;
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Adding 0.5 rounds to the nearest pixel where a bare cast would turn 99.9 into 99.
int RenderCamera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int RenderCamera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float RenderCamera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 RenderCamera::worldToCameraMatrix() const {
  // Camera space looks along -z, so the camera's +z view is flipped.
  return FlipZ() * cameraToWorld_.inverse();
}

Matrix4x4 RenderCamera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    float s = orthographicSize;
    return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 RenderCamera::WorldToViewportPoint(Vector3 world) const {
  Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector3 ndc = projectionMatrix().MultiplyPoint(cam);
  // Depth is taken from camera space, not from the projection, so ViewportToWorldPoint can use it
  // as a distance in world units.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -cam.z};
}

Vector3 RenderCamera::ViewportToWorldPoint(Vector3 viewport) const {
  float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, d = viewport.z;
  Vector3 cam;
  if (orthographic) {
    cam = {nx * orthographicSize * aspect(), ny * orthographicSize, -d};
  } else {
    // Half the view's height at distance d is d * t: with 90 degrees t is 1, so at distance 2 the
    // top edge is 2 units up.
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    cam = {nx * d * t * aspect(), ny * d * t, -d};
  }
  return worldToCameraMatrix().inverse().MultiplyPoint3x4(cam);
}

Vector3 RenderCamera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 RenderCamera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  // An empty viewport gives 0 in place of a division by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 RenderCamera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 RenderCamera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

float RenderCamera::ViewDistance(Vector3 world) const {
  return -worldToCameraMatrix().MultiplyPoint3x4(world).z;
}

}  // namespace engine
