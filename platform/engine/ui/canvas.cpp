/*
 * Turns the enabled canvases into draw items each frame and answers touch and screen-rectangle
 * queries from what that pass recorded. Enabling a canvas adds it to one shared state and ensures
 * that the collector is registered. The collector scales and places the root canvases, lays out
 * their trees, then walks each tree, passing alpha, clip and sorting down to the children. The
 * walk leaves hit and drawn records that index the views of the same frame, so records and views
 * are cleared and refilled together. Raycasts build a touch's rays through those views before
 * testing any record.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/render/enabled_set.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"

namespace engine {

namespace {

// A clip rectangle in the canvas's local space.
struct Clip {
  // While this is false the rect means nothing and no clipping applies.
  bool on = false;
  Rect rect;
};

// A clip that is off yields r itself. Rectangles that do not meet give an empty one rather than a
// negative size: x ranges 0..10 and 20..30 give x0 = 20 and x1 = 10, and x1 is raised to 20. Visit
// takes a clip of zero width as nothing to draw.
Clip Intersect(const Clip& a, const Rect& r) {
  if (!a.on) return {true, r};
  float x0 = std::max(a.rect.xMin(), r.xMin()), y0 = std::max(a.rect.yMin(), r.yMin());
  float x1 = std::min(a.rect.xMax(), r.xMax()), y1 = std::min(a.rect.yMax(), r.yMax());
  return {true, Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1))};
}

// Bounds of a rect's corners taken through a matrix.
Rect Through(const Matrix4x4& m, const Rect& r) {
  // All four corners are needed because the matrix may rotate: a 4 by 2 rect turned by 90 degrees
  // comes out 2 by 4. The result is the upright box around them.
  const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                              {r.xMax(), r.yMin(), 0}};
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vector3& c : corners) {
    Vector3 p = m.MultiplyPoint3x4(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// The ray through a screen point, by its world points on the camera's near
// and far planes.
struct WorldRay {
  Vector3 nearPoint, farPoint;
};

// Two points describe the ray for both perspective and orthographic cameras, and they can be taken
// into any local space by transforming each point.
WorldRay RayThrough(Vector2 screen, const RenderCamera& camera) {
  return {camera.ScreenToWorldPoint({screen.x, screen.y, camera.nearClipPlane}),
          camera.ScreenToWorldPoint({screen.x, screen.y, camera.farClipPlane})};
}

// Where a ray meets the z = 0 plane of a local space.
Vector2 RayToPlane(const WorldRay& ray, const Matrix4x4& worldToLocal) {
  Vector3 a = worldToLocal.MultiplyPoint3x4(ray.nearPoint);
  Vector3 b = worldToLocal.MultiplyPoint3x4(ray.farPoint);
  // A ray parallel to the plane has no single meeting point, and the division below would blow up;
  // the near point's x and y stand in.
  if (std::fabs(a.z - b.z) < 1e-12f) return {a.x, a.y};
  // The fraction of the way from a to b at which z reaches 0. With a.z = -10 and b.z = 30 it is
  // -10 / -40 = 0.25. It is not limited to 0..1, so a plane beyond either end still gives a point.
  float t = a.z / (a.z - b.z);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 ScreenToPlane(Vector2 screen, const RenderCamera& camera, const Matrix4x4& worldToLocal) {
  return RayToPlane(RayThrough(screen, camera), worldToLocal);
}

// One graphic drawn in the last frame, for touches.
struct HitRecord {
  // Records outlive the walk, and the graphic may be destroyed before a touch arrives; HitTest
  // checks the reference for null.
  Ref<Graphic> graphic;
  int view;  // index into the frame's views
  int sortingLayer;
  int sortingOrder;
  int sequence;
  Clip clip;  // in the canvas's space
  Matrix4x4 canvasWorldToLocal;
};

// The one state shared by the canvases, the collector and the queries. Entry i of views,
// viewCanvasToWorld and rays belongs to the same root canvas, and the view number in a record is
// that index.
struct CanvasState {
  EnabledSet<Canvas> enabled;
  RenderPipeline::CollectorId collector = 0;
  std::vector<HitRecord> hits;
  std::vector<RenderCamera> views;  // the camera of each root canvas drawn
  std::vector<Matrix4x4> viewCanvasToWorld;  // each root canvas's local-to-world matrix
  std::vector<DrawnGraphic> drawn;  // every graphic drawn, in visit order
  std::vector<WorldRay> rays;  // a touch's ray through each view, while it is tested
  std::vector<Canvas*> roots;  // this frame's root canvases, in enabled order
  // Runs on across all root canvases of a frame, so a canvas walked later gets higher numbers.
  // Drawn and hit records each take one, so the two records of one graphic carry different
  // numbers.
  int sequence = 0;
  // What the last collection saw: the change count, and the screen size.
  // While neither moved and no layout setting changed, the layout stands
  // as it was and the walk's touch and drawn records still hold.
  bool seen = false;
  uint64_t seenChanges = 0;
  float seenWidth = 0, seenHeight = 0;
};

// Built on first use, so a canvas can register whatever the order in which other static objects
// are initialised.
CanvasState& State() {
  static CanvasState state;
  return state;
}

// What stays the same for one root canvas during its walk. Values that change on the way down are
// separate parameters of Visit.
struct Walk {
  DrawList* list;
  Canvas* root;
  float scale;
  float referencePixelsPerUnit;
  int camera;  // index in the draw list, -1 for world space
  int view;
  bool hasSortDistance;
  float sortDistance;
  Matrix4x4 canvasLocalToWorld;
  Matrix4x4 canvasWorldToLocal;
};

// Draws and records one object, then its children. Alpha, blocking, clip and sorting are passed by
// value, so a change made here reaches the subtree but not the siblings.
void Visit(Transform* t, const Walk& w, float alpha, bool blocks, Clip clip, int sortingLayer, int sortingOrder) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // The root's own sorting was already passed in by the collector. A nested canvas without
  // override sorting keeps what it inherited.
  if (t != w.root->transform()) {
    Canvas* nested = go->GetComponent<Canvas>();
    if (nested && !nested->enabled()) return;  // a switched-off canvas hides its subtree
    if (nested && nested->overrideSorting()) {
      sortingOrder = nested->sortingOrder();
      sortingLayer = SortingLayers::ValueOf(nested->sortingLayerName());
    }
  }
  // A group acts on the graphic of its own object as well as on those below. Two nested groups of
  // 0.5 give 0.25; if the inner one ignores its parents, the result is 0.5 again and blocking also
  // starts afresh.
  if (CanvasGroup* group = go->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
    if (group->ignoreParentGroups()) {
      alpha = group->alpha();
      blocks = group->blocksRaycasts();
    } else {
      alpha *= group->alpha();
      blocks = blocks && group->blocksRaycasts();
    }
  }
  Mask* mask = go->GetComponent<Mask>();
  // A mask that is switched off counts as none: it neither hides its graphic nor clips.
  if (mask && !mask->isActiveAndEnabled()) mask = nullptr;
  Graphic* graphic = go->GetComponent<Graphic>();
  if (graphic && graphic->isActiveAndEnabled()) {
    // Must come before the mesh is looked at, since the vertex count below decides whether there
    // is anything to draw.
    graphic->UpdateGeometry(w.scale, w.referencePixelsPerUnit);
    const bool drawn = !(mask && !mask->showMaskGraphic());
    const int materials = graphic->PrepareMaterials(alpha);
    const bool visible =
        drawn && materials > 0 && graphic->mesh().vertexCount() > 0 && !(clip.on && clip.rect.width <= 0);
    // A list may want no items. The walk still goes on then, because touches and the drawn records
    // depend on it.
    if (visible && w.list->wantsItems()) {
      const Matrix4x4 localToWorld = t->localToWorldMatrix();
      DrawItem item;
      // The item points at the graphic's own mesh, so the graphic has to stay alive while the list
      // is in use.
      item.mesh = &graphic->mesh();
      for (int i = 0; i < materials; ++i) item.AddMaterial(graphic->drawMaterial(i));
      item.localToWorld = localToWorld;
      item.sortingLayer = sortingLayer;
      item.sortingOrder = sortingOrder;
      item.layer = go->layer();
      item.camera = w.camera;
      item.hasSortDistance = w.hasSortDistance;
      item.sortDistance = w.sortDistance;
      if (clip.on) {
        item.hasClipRect = true;
        // The clip is kept in canvas space but the item takes it in the graphic's local space, so
        // it goes from canvas to world and then through the inverse of the graphic's matrix.
        item.clipRect = Through(localToWorld.inverse() * w.canvasLocalToWorld, clip.rect);
      }
      w.list->Add(item);
    }
    // Made for graphics that gave no geometry too, with visible set to false.
    DrawnGraphic record;
    record.graphic = graphic;
    record.visible = visible;
    record.alpha = alpha;
    record.takesTouches = blocks && graphic->raycastTarget();
    record.clipped = clip.on;
    record.clip = clip.rect;
    record.view = w.view;
    record.sortingLayer = sortingLayer;
    record.sortingOrder = sortingOrder;
    record.sequence = State().sequence++;
    State().drawn.push_back(std::move(record));
    // Visibility is not asked here: an active raycast target with an empty mesh or zero alpha
    // still takes touches.
    if (blocks && graphic->raycastTarget())
      State().hits.push_back({Ref<Graphic>(graphic), w.view, sortingLayer, sortingOrder, State().sequence++, clip,
                              w.canvasWorldToLocal});
  }
  // Done after the graphic above was handled, so a mask limits its children and not its own
  // graphic. Nested masks narrow the clip further; without a rect transform it passes on
  // unchanged.
  if (mask || go->GetComponent<RectMask2D>()) {
    if (auto* rt = ComponentCast<RectTransform>(t)) {
      const Matrix4x4 toCanvas = w.canvasWorldToLocal * rt->localToWorldMatrix();
      clip = Intersect(clip, Through(toCanvas, rt->rect()));
    }
  }
  // Children come after their parent and in sibling order, which gives later ones higher sequence
  // numbers and so puts them on top.
  for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i), w, alpha, blocks, clip, sortingLayer, sortingOrder);
}

// Places a screen-space root canvas in front of its camera (or in pixel space
// for the overlay) and sizes it to the screen.
void Fit(Canvas& canvas, const RenderCamera* camera, float screenW, float screenH) {
  // The scale factor has to be final before this call, since both the size and the scale use it.
  // At 1920 by 1080 with a factor of 2 the rect becomes 960 by 540, and the scale of 2 makes it
  // fill the screen again.
  RectTransform* rt = canvas.rectTransform();
  const float s = canvas.scaleFactor();
  if (rt) {
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({screenW / s, screenH / s});
  }
  Transform* t = canvas.transform();
  // Without a camera one world unit is one pixel, and the centred pivot goes to the middle of the
  // screen.
  if (!camera) {
    t->SetRotation(Quaternion::identity());
    t->SetPosition({screenW / 2, screenH / 2, 0});
    t->SetLocalScale({s, s, s});
    return;
  }
  const Matrix4x4& pose = camera->cameraToWorldMatrix();
  const Vector3 forward = pose.MultiplyVector({0, 0, 1}).normalized();
  const float d = canvas.planeDistance();
  // World units per screen pixel at the plane distance.
  float perPixel = camera->orthographic
                       ? 2 * camera->orthographicSize / screenH
                       : 2 * d * std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f) / screenH;
  Quaternion rotation = Quaternion::identity();
  if (Transform* camT = canvas.worldCamera() ? canvas.worldCamera()->transform() : nullptr) rotation = camT->rotation();
  t->SetRotation(rotation);
  t->SetPosition(camera->position() + forward * d);
  // Canvas units to world units. An orthographic size of 5 on a screen 1000 pixels high gives 10 /
  // 1000 = 0.01 per pixel; with a factor of 2, k is 0.02, and the rect's height of 500 covers the
  // 10 units the camera sees.
  const float k = perPixel * s;
  t->SetLocalScale({k, k, k});
}

RenderCamera OverlayCamera();

// The camera a screen-space camera canvas is drawn through this frame; null
// for the others, and for one whose camera does not draw (it falls back to
// the overlay).
Camera* DrawingCameraOf(const Canvas& canvas) {
  Camera* cam = canvas.renderMode() == RenderMode::ScreenSpaceCamera ? canvas.worldCamera() : nullptr;
  if (cam && (!cam->isActiveAndEnabled() || cam->drawListIndex() < 0)) cam = nullptr;
  return cam;
}

// The order matters: scale, place, lay out, then walk. Each step reads what the one before it
// wrote.
void CollectCanvases(DrawList& list) {
  auto& st = State();
  const float screenW = static_cast<float>(Screen::Width()), screenH = static_cast<float>(Screen::Height());
  const uint64_t changes = ChangeCount::Now();
  // Called on its own line, so it runs each time and is not skipped when another of the
  // comparisons below already fails.
  const bool settingsChanged = LayoutSettingsChanged();
  const bool unchanged =
      st.seen && !settingsChanged && changes == st.seenChanges && screenW == st.seenWidth && screenH == st.seenHeight;
  // The count is taken before this frame's layout, so a layout that moved
  // something is run again next frame, until it settles.
  st.seen = true;
  st.seenChanges = changes;
  st.seenWidth = screenW;
  st.seenHeight = screenH;
  // Nothing moved and no items are wanted, so last time's records stay valid. If items are wanted,
  // the walk is repeated but the layout is not.
  if (unchanged && !list.wantsItems()) return;
  st.hits.clear();
  st.views.clear();
  st.viewCanvasToWorld.clear();
  st.drawn.clear();
  st.sequence = 0;
  // Stays -1 until the first overlay canvas adds the camera; later overlay canvases share it.
  int overlayCamera = -1;
  // Each root canvas scaled and placed on the screen, then their trees laid
  // out, then walked.
  st.roots.clear();
  for (Canvas* canvas : st.enabled.items())
    if (canvas->isRootCanvas()) st.roots.push_back(canvas);
  for (Canvas* canvas : st.roots) {
    // A scaler also sets the factor of a world-space canvas, which is why the test for world space
    // comes after it.
    if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
      canvas->SetScaleFactor(scaler->ComputeScaleFactor({screenW, screenH}));
    if (canvas->renderMode() == RenderMode::WorldSpace) continue;
    Camera* cam = DrawingCameraOf(*canvas);
    Fit(*canvas, cam ? &cam->Current() : nullptr, screenW, screenH);
  }
  // Runs once for all trees, after every root has its size and before Visit reads any rect.
  if (!unchanged) LayOutCanvasTrees();
  for (Canvas* canvas : st.roots) {
    Walk w{};
    w.list = &list;
    w.root = canvas;
    w.scale = canvas->scaleFactor();
    w.referencePixelsPerUnit = canvas->referencePixelsPerUnit();
    Camera* cam = DrawingCameraOf(*canvas);
    if (canvas->renderMode() == RenderMode::WorldSpace) {
      w.camera = -1;
      w.hasSortDistance = false;
      // Nothing is drawn through this view; it serves touches and screen rectangles. Each of the
      // three branches adds exactly one view, which the index taken below relies on.
      st.views.push_back(Camera::main() ? Camera::main()->Current() : RenderCamera());
    } else if (cam) {
      w.camera = cam->drawListIndex();
      w.hasSortDistance = true;
      w.sortDistance = canvas->planeDistance();
      st.views.push_back(cam->Current());
    } else {
      // Overlay: pixel space, drawn after every camera by a camera of its own.
      const RenderCamera overlay = OverlayCamera();
      if (overlayCamera < 0) overlayCamera = list.AddCamera(overlay);
      w.camera = overlayCamera;
      w.hasSortDistance = true;
      w.sortDistance = 0;
      st.views.push_back(overlay);
    }
    w.view = static_cast<int>(st.views.size()) - 1;
    // Read only now, because Fit and the layout may have moved the canvas.
    w.canvasLocalToWorld = canvas->transform()->localToWorldMatrix();
    w.canvasWorldToLocal = w.canvasLocalToWorld.inverse();
    st.viewCanvasToWorld.push_back(w.canvasLocalToWorld);
    // Each root starts opaque, open to touches and unclipped, with its own sorting.
    Visit(canvas->transform(), w, 1.0f, true, Clip{}, SortingLayers::ValueOf(canvas->sortingLayerName()),
          canvas->sortingOrder());
  }
}

RenderCamera OverlayCamera() {
  const float screenW = static_cast<float>(Screen::Width()), screenH = static_cast<float>(Screen::Height());
  RenderCamera overlay;
  overlay.orthographic = true;
  // Half the height above and below the centre makes one world unit equal one pixel.
  overlay.orthographicSize = screenH / 2;
  overlay.nearClipPlane = 0.0f;
  overlay.farClipPlane = 2000.0f;
  overlay.depth = std::numeric_limits<float>::max();
  overlay.clearFlags = CameraClearFlags::Nothing;
  overlay.cullingMask = Layers::Nothing;
  // Standing at z -1000 with planes at 0 and 2000, it sees z from -1000 to 1000, with the canvas
  // plane at 0 in the middle.
  overlay.SetPose({screenW / 2, screenH / 2, -1000}, Quaternion::identity());
  overlay.SetTargetSize(Screen::Width(), Screen::Height());
  return overlay;
}

// The rays of a touch through every view, once for all its hit tests.
void RaysThrough(Vector2 screen) {
  auto& st = State();
  // HitTest looks rays up by view index, so this has to run for each new touch before any record
  // is tested.
  st.rays.resize(st.views.size());
  for (size_t i = 0; i < st.views.size(); ++i) st.rays[i] = RayThrough(screen, st.views[i]);
}

bool HitTest(const HitRecord& h) {
  // The record describes the last walk, so the graphic's present state is asked again: it may have
  // been destroyed, disabled or closed to touches since.
  Graphic* g = h.graphic.get();
  if (!g || !g->isActiveAndEnabled() || !g->raycastTarget()) return false;
  const WorldRay& ray = State().rays[static_cast<size_t>(h.view)];
  if (!g->ContainsWorldRay(ray.nearPoint, ray.farPoint)) return false;
  if (h.clip.on) {
    // The clip is held in canvas space, so the ray is met with the canvas plane and not with the
    // graphic's. A point outside means the graphic is masked away there.
    Vector2 p = RayToPlane(ray, h.canvasWorldToLocal);
    if (!h.clip.rect.Contains(p)) return false;
  }
  return true;
}

// Topmost first: later sorting layer, then higher order, then drawn later.
bool Above(const HitRecord& a, const HitRecord& b) {
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Hit records have distinct sequence numbers, so no two of them tie and the sort has one
  // possible result.
  return a.sequence > b.sequence;
}

}  // namespace

// Copies the settings only. A copy is not put into the enabled set here; its own OnEnable does
// that.
Canvas::Canvas(const Canvas& other)
    : ComponentOf<Canvas>(other),
      renderMode_(other.renderMode_),
      worldCamera_(other.worldCamera_),
      planeDistance_(other.planeDistance_),
      sortingOrder_(other.sortingOrder_),
      sortingLayerName_(other.sortingLayerName_),
      overrideSorting_(other.overrideSorting_),
      pixelPerfect_(other.pixelPerfect_),
      scaleFactor_(other.scaleFactor_),
      referencePixelsPerUnit_(other.referencePixelsPerUnit_) {}

// Keeps the shared set from holding a pointer to a destroyed canvas.
Canvas::~Canvas() { State().enabled.Remove(this); }

void Canvas::OnEnable() {
  InstallSceneRenderCollector();
  EventSystem::AttachToEngine();
  // The id lives in the shared state, so every canvas passes the same one.
  RenderPipeline::EnsureCollector(State().collector, 100, CollectCanvases);
  State().enabled.Add(this);
}

void Canvas::OnDisable() { State().enabled.Remove(this); }

const std::vector<Canvas*>& Canvas::all() { return State().enabled.items(); }

// Only active, enabled canvases above count. A canvas under one of those is drawn by the root's
// walk, so leaving it out of the roots keeps it from being drawn twice.
bool Canvas::isRootCanvas() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  for (; p; p = p->parent())
    if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
  return true;
}

// The walk does not stop at the first canvas found: each one higher up replaces it, so the topmost
// remains, or this one if there is none.
Canvas* Canvas::rootCanvas() const {
  const Canvas* top = this;
  for (Transform* p = transform() ? transform()->parent() : nullptr; p; p = p->parent())
    if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) top = c;
  return const_cast<Canvas*>(top);
}

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  // Guards the divisions and logarithms below against sizes of zero or less.
  if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // A 1600 by 900 screen with a reference of 800 by 600 gives ratios of 2 and 1.5. Expand takes
  // 1.5, Shrink 2, and a match of 0.5 about 1.73.
  const float rx = screen.x / reference_.x, ry = screen.y / reference_.y;
  switch (match_) {
    case ScreenMatchMode::Expand:
      return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
      return std::max(rx, ry);
    case ScreenMatchMode::MatchWidthOrHeight:
    default:
      // Blending logarithms treats doubling and halving as equal and opposite: ratios of 2 and 0.5
      // at a match of 0.5 give 1, where a plain average would give 1.25.
      return std::pow(2.0f, Mathf::LerpUnclamped(std::log2(rx), std::log2(ry), matchWidthOrHeight_));
  }
}

RenderCamera CanvasViewCamera(const Canvas& canvas) {
  if (canvas.renderMode() == RenderMode::ScreenSpaceCamera) {
    Camera* cam = canvas.worldCamera();
    if (cam && cam->isActiveAndEnabled()) return cam->Current();
  } else if (canvas.renderMode() == RenderMode::WorldSpace) {
    if (Camera* cam = Camera::main()) return cam->Current();
  }
  // Also reached when a camera canvas has no active camera, or a world-space one has no main
  // camera.
  return OverlayCamera();
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& local) {
  if (!rect) return false;
  Canvas* canvas = nullptr;
  // Runs to the top of the tree, so the last canvas found, the root, decides the camera. On false,
  // local is left untouched.
  for (Transform* t = const_cast<RectTransform*>(rect); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) canvas = c;
  if (!canvas) return false;
  local = ScreenToPlane(screenPoint, CanvasViewCamera(*canvas), rect->worldToLocalMatrix());
  return true;
}

bool CanvasGroupsAllowInteraction(const GameObject* object) {
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->isActiveAndEnabled()) continue;
    // Asked before the parents are cut off, so a group that is not interactable refuses even when
    // it ignores its parents. A null object skips the loop and is allowed.
    if (!g->interactable()) return false;
    if (g->ignoreParentGroups()) return true;
  }
  return true;
}

// Refers to the shared list, which a later collection clears and refills; copy what must outlast
// the frame.
const std::vector<DrawnGraphic>& LastFrameDrawnGraphics() { return State().drawn; }

namespace {
// Like Through, but each corner is also projected to the screen before the bounds are taken, as
// perspective can move every corner differently.
Rect ScreenBounds(const RenderCamera& camera, const Matrix4x4& toWorld, const Rect& r) {
  const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                              {r.xMax(), r.yMin(), 0}};
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vector3& c : corners) {
    const Vector3 p = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(c));
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}
}  // namespace

Rect DrawnClipOnScreen(const DrawnGraphic& drawn) {
  const auto& st = State();
  // The view index is only meaningful together with the views of the frame that made the record;
  // one out of range gives an empty rect.
  if (!drawn.clipped || drawn.view < 0 || static_cast<size_t>(drawn.view) >= st.views.size()) return {};
  return ScreenBounds(st.views[static_cast<size_t>(drawn.view)], st.viewCanvasToWorld[static_cast<size_t>(drawn.view)],
                      drawn.clip);
}

// A null rect gets an empty local rect here, and the overload then returns false for it.
bool ScreenRectOf(const RectTransform* rect, Rect& out) { return ScreenRectOf(rect, rect ? rect->rect() : Rect(), out); }

bool ScreenRectOf(const RectTransform* rect, const Rect& local, Rect& out) {
  if (!rect) return false;
  Canvas* canvas = nullptr;
  for (Transform* t = const_cast<RectTransform*>(rect); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) canvas = c;
  if (!canvas) return false;
  out = ScreenBounds(CanvasViewCamera(*canvas), rect->localToWorldMatrix(), local);
  return true;
}

Graphic* GraphicRaycaster::RaycastTop(Vector2 screenPoint) {
  const HitRecord* best = nullptr;
  // Needed first, since HitTest reads these rays.
  RaysThrough(screenPoint);
  // One pass without sorting. The cheap order comparison comes first, so a record below the best
  // hit so far is never hit-tested.
  for (const HitRecord& h : State().hits)
    if ((!best || Above(h, *best)) && HitTest(h)) best = &h;
  return best ? best->graphic.get() : nullptr;
}

void GraphicRaycaster::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out) {
  out.clear();
  std::vector<const HitRecord*> found;
  RaysThrough(screenPoint);
  for (const HitRecord& h : State().hits)
    if (HitTest(h)) found.push_back(&h);
  // The pointers lead into the shared hit list, which does not change before they are read.
  // Sorting them leaves the records themselves in walk order.
  std::sort(found.begin(), found.end(), [](const HitRecord* a, const HitRecord* b) { return Above(*a, *b); });
  for (const HitRecord* h : found) out.push_back(h->graphic.get());
}

}  // namespace engine
