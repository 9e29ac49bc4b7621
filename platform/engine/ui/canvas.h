#pragma once
// The canvas: the root of a tree of UI objects (rect transforms with graphics)
// drawn as one group. A root canvas in screen space fills the screen: its
// rect is the screen size divided by its scale factor. It is drawn either on
// top of every camera (overlay) or through a camera at a plane distance in
// front of it (camera); a world-space canvas is placed by its own transform.
// Graphics are drawn in tree order (parents before children, siblings in
// order); canvases by sorting layer and sorting order. A nested canvas with
// override sorting draws its subtree with its own sorting order.

#include <string>
#include <vector>

#include "engine/core/change_count.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {

class RectTransform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public ComponentOf<Canvas> {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { ChangeCount::Assign(renderMode_, mode); }
  // The camera of a camera-space canvas; without one it draws as an overlay.
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* camera) { ChangeCount::Assign(worldCamera_, camera); }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { ChangeCount::Assign(planeDistance_, d); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { ChangeCount::Assign(sortingOrder_, order); }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { ChangeCount::Assign(sortingLayerName_, std::move(name)); }
  // Graphics of a pixel-perfect root canvas in screen space are drawn with
  // their rects snapped to whole screen pixels (Graphic::GetPixelAdjustedRect);
  // nested canvases follow their root.
  bool pixelPerfect() const { return pixelPerfect_; }
  void SetPixelPerfect(bool v) { ChangeCount::Assign(pixelPerfect_, v); }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { ChangeCount::Assign(overrideSorting_, value); }
  // Canvas units to screen pixels (set by a canvas scaler, or by hand).
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { ChangeCount::Assign(scaleFactor_, s > 0 ? s : 1.0f); }
  // Sprite pixels per canvas unit at a sprite's own pixels per unit.
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { ChangeCount::Assign(referencePixelsPerUnit_, v > 0 ? v : 100.0f); }

  // No canvas above it (or it is the top one).
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;

  // Enabled canvases on active objects, in the order they were enabled.
  static const std::vector<Canvas*>& all();

  void OnEnable() override;
  void OnDisable() override;
  void VisitRefs(RefVisitor& v) override { v(worldCamera_); }

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  bool overrideSorting_ = false;
  bool pixelPerfect_ = false;
  float scaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;
};

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Sets its canvas's scale factor each frame from the screen size.
class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { ChangeCount::Assign(mode_, mode); }
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 r) { ChangeCount::Assign(reference_, r); }
  ScreenMatchMode screenMatchMode() const { return match_; }
  void SetScreenMatchMode(ScreenMatchMode m) { ChangeCount::Assign(match_, m); }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float v) { ChangeCount::Assign(matchWidthOrHeight_, Mathf::Clamp01(v)); }
  // The factor of ConstantPixelSize.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { ChangeCount::Assign(scaleFactor_, s > 0 ? s : 1.0f); }

  // The canvas scale for a screen of this size:
  //   Expand  the smaller of width / reference width and height / reference height
  //           (the whole reference area stays visible);
  //   Shrink  the larger of the two;
  //   Match   2 ^ lerp(log2 of the width ratio, log2 of the height ratio, match).
  float ComputeScaleFactor(Vector2 screen) const;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  Vector2 reference_{800, 600};
  ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float scaleFactor_ = 1.0f;
};

// Fades and blocks a subtree: its alpha multiplies the alpha of every graphic
// below it (and of nested groups unless they ignore their parents);
// blocksRaycasts false lets touches pass through its graphics; interactable
// false makes its selectables (buttons, toggles) ignore touches.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { ChangeCount::Assign(alpha_, Mathf::Clamp01(a)); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { ChangeCount::Assign(interactable_, v); }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { ChangeCount::Assign(blocksRaycasts_, v); }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ChangeCount::Assign(ignoreParentGroups_, v); }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

class GameObject;
class Graphic;

// One graphic the last frame drew (the screen check reads them): the alpha
// of the canvas groups above it, whether it took touches, the clip of the
// masks above it (in its root canvas's space) and its place in the drawing
// order (sorting layer, then order, then sequence: later is above).
struct DrawnGraphic {
  Ref<Graphic> graphic;
  bool visible = false;  // it gave geometry to the draw (an empty text, a hidden mask graphic did not)
  float alpha = 1;
  bool takesTouches = false;
  bool clipped = false;
  Rect clip;
  int view = -1;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int sequence = 0;
};
// Every active graphic the last frame walked (drawn or not), in the order
// the canvases were walked.
const std::vector<DrawnGraphic>& LastFrameDrawnGraphics();
// A drawn graphic's clip rect in screen pixels (empty when not clipped).
Rect DrawnClipOnScreen(const DrawnGraphic& drawn);
// The screen-pixel bounds of a rect transform's rect (or of a rect in its
// local space); false when it is on no canvas.
bool ScreenRectOf(const RectTransform* rect, Rect& out);
bool ScreenRectOf(const RectTransform* rect, const Rect& local, Rect& out);

// The camera a root canvas is seen through: its camera in camera space (when
// that camera is on), the main camera in world space, else the pixel camera of
// the overlay.
RenderCamera CanvasViewCamera(const Canvas& canvas);
// A screen point (pixels) on the plane of a rect transform, in its local
// space; false when the rect is on no canvas.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& local);

// Whether the canvas groups at and above an object allow interaction (a group
// that ignores its parents ends the walk up).
bool CanvasGroupsAllowInteraction(const GameObject* object);

}  // namespace engine
