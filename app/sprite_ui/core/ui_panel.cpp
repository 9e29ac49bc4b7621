/*
 * Groups widgets by material into render sets and turns a set that has vertices into a draw call
 * object showing its mesh. Registration files a widget under its material and raises the change
 * and depth flags. UpdatePass then refreshes the panel matrix, transforms changed widgets, sorts,
 * reserves and refills the marked sets, and finally hands clip and transform values to the draw
 * calls. Once updateState_ is Finished, further passes return at once until it is set back to
 * Ready. mCheckVisibility makes a pass test and rebuild everything, whatever the single flags say.
 */
#include "app/sprite_ui/core/ui_panel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/sprite_ui/core/kit_frame.h"
#include "app/sprite_ui/core/krtx_math.h"
#include "app/sprite_ui/core/spring_position.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_rect_culling.h"
#include "app/sprite_ui/core/ui_root.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "foundation/debug_x.h"

namespace gn {

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// ---- render sets ----

void UIPanel::RenderSet::Reserve(int32_t capacity, bool useNormal) {
  verts.Reserve(capacity);
  uvs.Reserve(capacity);
  cols.Reserve(capacity);
  if (useNormal) {
    norms.Reserve(capacity);
    tans.Reserve(capacity);
  }
}

// Runs after the widgets have appended, so verts.size() is this pass's real count. With 12
// vertices last time and 8 now, slots 8 to 11 are zeroed and 12 are written; fixed rendering
// writes the whole capacity instead.
void UIPanel::RenderSet::BeginUpdate(bool useNormal, bool fixedRenderMode) {
  currentVertexCount = verts.size();
  // Slots written last time and not this time become zero-size quads.
  if (prevVertexCount > verts.capacity()) verts.Reserve(prevVertexCount);
  // These slots lie past the list's size but within its capacity, which is why the reserve comes
  // first and the size is raised afterwards.
  for (int32_t i = currentVertexCount; i < prevVertexCount; ++i) verts.buffer()[static_cast<size_t>(i)] = Vector3();
  int32_t n = fixedRenderMode ? verts.capacity() : std::max(prevVertexCount, currentVertexCount);
  verts.SetSize(n);
  uvs.SetSize(n);
  cols.SetSize(n);
  if (useNormal) {
    norms.SetSize(n);
    tans.SetSize(n);
  }
  writtenVertexCount = n;
}

// Must come after UIDrawCall::Set, which reads the lists as spans. writtenVertexCount is left
// standing for UpdatePass to compare: after a drop from 12 to 8 it is 12 against a prevVertexCount
// of 8, so one more pass follows and writes 8.
void UIPanel::RenderSet::EndUpdate() {
  prevVertexCount = currentVertexCount;
  verts.Clear();
  uvs.Clear();
  cols.Clear();
  norms.Clear();
  tans.Clear();
}

// ---- panel ----

UIPanel::UIPanel(const UIPanel& other)
    : engine::ComponentOf<UIPanel>(other),
      fixedRendering(other.fixedRendering),
      generateNormals(other.generateNormals),
      depthPass(other.depthPass),
      showInPanelTool(other.showInPanelTool),
      mDebugInfo(other.mDebugInfo),
      mClipping(other.mClipping),
      mClipRange(other.mClipRange),
      mClipSoftness(other.mClipSoftness) {}

// Drops references to draw calls that are gone before handing out the list. Going backwards keeps
// the indexes still to be visited valid.
const KitList<engine::Ref<UIDrawCall>>& UIPanel::drawCalls() {
  for (int32_t i = mDrawCalls.size() - 1; i >= 0; --i)
    if (!mDrawCalls[i]) mDrawCalls.RemoveAt(i);
  return mDrawCalls;
}

void UIPanel::SetClipping(UIDrawCall::Clipping c) {
  if (mClipping == c) return;
  mClipping = c;
  mCheckVisibility = true;
  UpdateDrawcalls();
}

// The draw calls get the new range at once. mMin and mMax, which the visibility test reads, follow
// when UpdateTransformMatrix next recomputes them.
void UIPanel::SetClipRange(Vector4 r) {
  if (mClipRange == r) return;
  mClipRange = r;
  mCheckVisibility = true;
  UpdateDrawcalls();
}

// Softness plays no part in the visibility test, so no new check is requested.
void UIPanel::SetClipSoftness(Vector2 s) {
  if (mClipSoftness == s) return;
  mClipSoftness = s;
  UpdateDrawcalls();
}

void UIPanel::SetDebugInfo(DebugInfo d) {
  // The draw call display is an editor aid; outside an editor only the value is kept.
  mDebugInfo = d;
}

// The flag is raised before the search, so a missing root is remembered too and is not searched
// for again until ResetRoot.
UIRoot* UIPanel::root() {
  if (!mRootSet) {
    mRootSet = true;
    mRoot = GetComponentInParent<UIRoot>(true);
  }
  return mRoot.get();
}

void UIPanel::ResetRoot() {
  mRootSet = false;
  root();
}

// ---- registration ----

void UIPanel::AddWidget(UIWidget* w) {
  if (!w) return;
  MaterialPtr mat = w->material();
  if (!mat) return;
  // Adding a listed widget again leaves one entry but still registers its render set. OnEnable
  // relies on this to rebuild released sets from the widgets already listed.
  if (!mWidgets.Contains(WidgetRef(w))) mWidgets.Add(WidgetRef(w));
  RegistRenderSet(w, mat);
}

void UIPanel::ReserveForWidgetsBelow() {
  const auto widgets = gameObject()->GetComponentsInChildren<UIWidget>(true);
  const auto count = static_cast<int32_t>(widgets.size());
  mWidgets.Reserve(count);
  for (const RenderSetPtr& rs : mRenderSet.items()) rs->ReserveWidgets(count);
}

// A negative index means the position is unknown and is looked up here. Unregistering uses the
// material the widget has at this moment, so after a material change the old set has to be left
// through UnregistRenderSet with the old material.
void UIPanel::RemoveWidget(UIWidget* w, int32_t index, bool unregister) {
  if (w && w->IsAlive()) {
    if (index < 0) index = mWidgets.IndexOf(WidgetRef(w));
    if (index >= 0) mWidgets.RemoveAt(index);
    if (unregister) UnregistRenderSet(w, w->material());
    w->ClearPanel_Internal();
  } else if (w) {
    // A widget being destroyed: removed by identity, never touched again.
    if (index < 0) index = mWidgets.IndexOf(WidgetRef(w));
    if (index >= 0) mWidgets.RemoveAt(index);
    // The dying widget is not asked for its material, so the render sets are searched for it one
    // by one.
    for (int32_t i = 0; i < mRenderSet.size(); ++i)
      if (mRenderSet[i]->wds.Remove(WidgetRef(w))) {
        mRenderSet[i]->changed = true;
        mChangedLastFrame = true;
      }
  } else if (index >= 0 && index < mWidgets.size()) {
    Ext::DebugX::Log("!!! missing");
    mWidgets.RemoveAt(index);
  }
}

// Materials are matched by pointer: two separate material objects with equal settings form two
// sets and so two draw calls.
int32_t UIPanel::FindRenderSet(const MaterialPtr& mat) const {
  for (int32_t i = 0; i < mRenderSet.size(); ++i)
    if (mRenderSet[i]->mat == mat) return i;
  return -1;
}

UIPanel::RenderSet* UIPanel::GetRenderSet(const MaterialPtr& mat) const {
  int32_t i = FindRenderSet(mat);
  return i >= 0 ? mRenderSet[i].get() : nullptr;
}

void UIPanel::RemoveRenderSet(RenderSet* rs) {
  for (int32_t i = 0; i < mRenderSet.size(); ++i)
    if (mRenderSet[i].get() == rs) {
      mRenderSet.RemoveAt(i);
      return;
    }
}

void UIPanel::RegistRenderSet(UIWidget* w, const MaterialPtr& mat) {
  if (!mat) return;
  RenderSet* rs = GetRenderSet(mat);
  if (!rs) {
    auto created = std::make_shared<RenderSet>();
    created->mat = mat;
    created->ReserveWidgets(mWidgets.capacity());
    rs = created.get();
    // Draw calls keep the raw set pointer as their key. The set therefore lives on the heap, where
    // its address stays the same when this list grows or shifts.
    mRenderSet.Add(std::move(created));
  }
  if (!rs->wds.Contains(WidgetRef(w))) {
    rs->wds.Add(WidgetRef(w));
    // The widget was appended at the end of the set, whatever its depth, so the set has to be
    // sorted again before it is filled.
    rs->depthChanged = true;
    rs->changed = true;
    mDepthChanged = true;
    mChangedLastFrame = true;
  }
}

// An emptied set stays in the list. The changed mark makes the next pass call Fill on it, which
// removes the set and its draw call unless rendering is fixed.
void UIPanel::UnregistRenderSet(UIWidget* w, const MaterialPtr& mat) {
  if (!mat || mRenderSet.empty()) return;
  RenderSet* rs = GetRenderSet(mat);
  if (!rs) return;
  rs->wds.Remove(WidgetRef(w));
  rs->changed = true;
  mChangedLastFrame = true;
}

void UIPanel::MarkMaterialAsChanged(const MaterialPtr& mat, bool sort) {
  if (!mat) return;
  if (sort) {
    if (RenderSet* rs = GetRenderSet(mat)) rs->depthChanged = true;
    mDepthChanged = true;
  }
  // Fixed rendering refills its sets in each pass anyway, so it needs no mark.
  if (!fixedRendering) AddChanged(mat);
}

void UIPanel::AddChanged(const MaterialPtr& mat) {
  if (RenderSet* rs = GetRenderSet(mat)) {
    rs->changed = true;
    mChangedLastFrame = true;
  }
}

int32_t UIPanel::FindWidgetIndex(const UIWidget* w) const {
  if (!w) return -1;
  // Compares the stored id instead of resolving the reference, so w itself is not dereferenced.
  for (int32_t i = 0; i < mWidgets.size(); ++i)
    if (mWidgets[i].id == w) return i;
  return -1;
}

int32_t UIPanel::FindWidgetIndexByTrans(const engine::Transform* t) const {
  if (!t) return -1;
  for (int32_t i = 0; i < mWidgets.size(); ++i)
    if (UIWidget* w = mWidgets[i].get(); w && w->transform() == t) return i;
  return -1;
}

// ---- draw calls ----

UIDrawCall* UIPanel::GetDrawCall(RenderSet* rs, bool createIfMissing) {
  if (!rs) throw std::logic_error("ERROR: bad logic error = mat == null");
  for (int32_t i = 0; i < mDrawCalls.size(); ++i)
    if (UIDrawCall* dc = mDrawCalls[i].get(); dc && dc->renderSet() == rs) return dc;
  if (!createIfMissing) return nullptr;
  std::string name = "_UIDrawCall [";
  name += rs->mat ? rs->mat->name() : std::string();
  name += "]";
  engine::GameObject* go = engine::GameObject::Create(std::move(name));
  // The draw call is not created as a child of the panel and it survives scene loads, so
  // destroying the panel does not take it along. DestroyDrawCall has to remove it, as CleanUp does
  // for the whole list.
  engine::Object::DontDestroyOnLoad(go);
  go->SetLayer(gameObject()->layer());
  UIDrawCall* dc = go->AddComponent<UIDrawCall>();
  dc->SetRenderSet(rs);
  dc->SetMaterial(rs->mat);
  dc->CreateMesh();
  mDrawCalls.Add(engine::Ref<UIDrawCall>(dc));
  return dc;
}

UIDrawCall* UIPanel::FindDrawCallByMaterial(const MaterialPtr& m) {
  for (int32_t i = 0; i < mDrawCalls.size(); ++i)
    if (UIDrawCall* dc = mDrawCalls[i].get(); dc && dc->material() == m) return dc;
  return nullptr;
}

void UIPanel::UpdateTexture(const MaterialPtr& m) {
  if (UIDrawCall* dc = FindDrawCallByMaterial(m)) dc->UpdateTexture();
}

void UIPanel::DestroyDrawCall(int32_t index) {
  if (UIDrawCall* dc = mDrawCalls[index].get()) engine::Object::Destroy(dc->gameObject());
  mDrawCalls.RemoveAt(index);
}

// Without force, a fixed panel keeps its render sets, so their widget lists and reserved buffers
// outlive OnDisable and only the draw calls have to be created again. Other panels rebuild the
// sets in OnEnable.
void UIPanel::CleanUp(bool force) {
  for (int32_t i = mDrawCalls.size() - 1; i >= 0; --i) DestroyDrawCall(i);
  mDrawCalls.Release();
  if (force || !fixedRendering) mRenderSet.Release();
}

// ---- visibility ----

Vector2 UIPanel::ScreenSize() const {
  if (engine::Camera* cam = mCam.get()) return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

// Later calls return early until mMatrixUpdated is cleared. A difference in any matrix element
// requests a full check, because the stored panel-space vertices were computed with the old
// matrix.
void UIPanel::UpdateTransformMatrix() {
  if (mMatrixUpdated) return;
  Matrix4x4 now = cachedTransformMatrixInverse();
  for (int c = 0; c < 4 && !mCheckVisibility; ++c)
    for (int r = 0; r < 4; ++r)
      if (now.m[c][r] != mWorldToLocal.m[c][r]) {
        mCheckVisibility = true;
        break;
      }
  mWorldToLocal = now;
  if (mClipping != UIDrawCall::Clipping::None) {
    Vector2 screen = ScreenSize();
    Vector2 size(mClipRange.z, mClipRange.w);
    // A width or height of zero stands for that of the screen. A clip centre of (100, 50) with
    // size (200, 80) gives mMin (0, 10) and mMax (200, 90).
    if (size.x == 0) size.x = screen.x;
    if (size.y == 0) size.y = screen.y;
    Vector2 centre(mClipRange.x, mClipRange.y);
    mMin = centre - size * 0.5f;
    mMax = centre + size * 0.5f;
  }
  mMatrixUpdated = true;
}

bool UIPanel::IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  UpdateTransformMatrix();
  a = mWorldToLocal.MultiplyPoint3x4(a);
  b = mWorldToLocal.MultiplyPoint3x4(b);
  c = mWorldToLocal.MultiplyPoint3x4(c);
  d = mWorldToLocal.MultiplyPoint3x4(d);
  // The test uses the upright box around the four corners in panel space. A rotated widget just
  // outside a clip corner may thus still count as visible, and so does one that merely touches the
  // edge, since the comparisons are strict.
  float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
  float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
  if (maxX < mMin.x) return false;
  if (maxY < mMin.y) return false;
  if (minX > mMax.x) return false;
  if (minY > mMax.y) return false;
  return true;
}

bool UIPanel::CheckVisible(UIWidget* w) {
  // mMin and mMax are computed only while clipping is on, so this return has to come before the
  // box test.
  if (mClipping == UIDrawCall::Clipping::None) return true;
  Vector2 s = w->relativeSize();
  // The offset gives the corner from which x grows to the right and y falls. A relative size of
  // (1, 1) with a pivot offset of (-0.5, 0.5) gives corners from -0.5 to 0.5 on both axes.
  Vector2 o = Vector2::Scale(w->pivotOffset(), s);
  engine::Transform* t = w->cachedTransform();
  Vector3 a = t->TransformPoint({s.x + o.x, o.y - s.y, 0});
  Vector3 b = t->TransformPoint({s.x + o.x, o.y, 0});
  Vector3 c = t->TransformPoint({o.x, o.y - s.y, 0});
  Vector3 d = t->TransformPoint({o.x, o.y, 0});
  return IsVisible(a, b, c, d);
}

bool UIPanel::IsVisible(UIWidget* w) {
  if (!w->visible()) return false;
  return CheckVisible(w);
}

// ---- the update pass ----

void UIPanel::FrameStart() {
  if (updateState_ == UPDATE_STATE::Ready) mMatrixUpdated = false;
}

void UIPanel::UpdatePass() {
  if (updateState_ == UPDATE_STATE::Finished) return;
  if (!fixedRendering) {
    // Lowered outside fixed rendering, so switching back to it later runs the setup again.
    mSetupFixedRenderRefresh = false;
    for (int32_t i = mWidgets.size() - 1; i >= 0;) {
      UIWidget* w = mWidgets[i].get();
      if (w && (!w->material() || w->isDisabled())) {
        RemoveWidget(w, i, true);
        if (i >= mWidgets.size()) --i;  // examine the same index again while it exists
        continue;
      }
      --i;
    }
  } else if (!mSetupFixedRenderRefresh) {
    // The first fixed pass goes through Refresh, which raises the setup flag and calls UpdatePass
    // again. That inner call does the work, so nothing is left to do here.
    Refresh();
    return;
  }
  for (int32_t i = mRenderSet.size() - 1; i >= 0; --i)
    if (!mRenderSet[i]->mat) RemoveMissingRenderSet(i);

  // Comes before the widgets, because they are transformed with the matrix stored here and it may
  // raise mCheckVisibility for the rest of the pass.
  UpdateTransformMatrix();
  UpdateTransforms();
  // The state can turn Finished while the widgets update; the rest of the pass is then skipped.
  if (updateState_ == UPDATE_STATE::Finished) return;

  if (gameObject()->layer() != mLayer) {
    mLayer = gameObject()->layer();
    FindCamera();
    SetChildLayer(transform(), mLayer);
    // SetChildLayer walks the panel's children and does not reach the draw calls, so they are
    // moved to the new layer separately.
    for (int32_t i = 0; i < mDrawCalls.size(); ++i)
      if (UIDrawCall* dc = mDrawCalls[i].get()) dc->gameObject()->SetLayer(mLayer);
  }
  // Order and capacity are settled before the fill: vertices are appended in the order of the
  // sorted widget list, into buffers already enlarged.
  UpdateSort();
  UpdateCapacity();
  for (int32_t i = 0; i < mRenderSet.size();) {
    RenderSet* rs = mRenderSet[i].get();
    if (fixedRendering || rs->changed || mCheckVisibility) {
      rs->changed = false;
      if (!Fill(rs)) continue;  // removed: the next set moved to i
      // A shrink is written as zero-size quads first; the next pass writes
      // the smaller count.
      if (!fixedRendering && rs->writtenVertexCount > rs->prevVertexCount) rs->changed = true;
    }
    ++i;
  }
  // Placed after the fill so that draw calls created in this pass also receive their clip values
  // and transform.
  UpdateDrawcalls();
  updateState_ = UPDATE_STATE::Finished;
  // Cleared last, since the widget update, the sort and the fill loop above all read it.
  mCheckVisibility = false;
}

Matrix4x4 UIPanel::cachedTransformMatrixInverse() const { return transform()->worldToLocalMatrix(); }

void UIPanel::RemoveMissingRenderSet(int32_t idx) {
  RenderSet* rs = mRenderSet[idx].get();
  for (int32_t i = rs->wds.size() - 1; i >= 0; --i) {
    UIWidget* w = rs->wds[i].get();
    // A widget that has since received another material stays with the panel; one that is gone or
    // has no material is dropped from it.
    if (!w || !w->material()) {
      int32_t at = mWidgets.IndexOf(rs->wds[i]);
      if (at >= 0) mWidgets.RemoveAt(at);
      if (w) w->ClearPanel_Internal();
    }
  }
  // The draw calls go first: removing the set can free it, and the raw pointer they are matched by
  // would then point to nothing.
  for (int32_t i = mDrawCalls.size() - 1; i >= 0; --i)
    if (UIDrawCall* dc = mDrawCalls[i].get(); dc && dc->renderSet() == rs) DestroyDrawCall(i);
  mRenderSet.RemoveAt(idx);
}

void UIPanel::UpdateTransforms() {
  mChangedLastFrame = false;
  for (int32_t i = 0; i < mWidgets.size() && updateState_ != UPDATE_STATE::Finished; ++i) {
    UIWidget* w = mWidgets[i].get();
    if (!w) continue;
    int32_t prev = w->visibleFlag();
    w->UpdateChanged();
    int32_t vis = prev;
    if (w->isChanged() || mCheckVisibility) {
      vis = IsVisible(w) ? 1 : 0;
      w->SetVisibleFlag(vis);
    }
    // Catches a widget that was hidden without being reported as changed, for which the block
    // above did not run.
    if (vis == 1 && !w->visible()) {
      vis = 0;
      w->SetVisibleFlag(0);
    }
    // Skips a widget that stays hidden, or that stays visible and has not changed. One going from
    // 1 to 0 passes, so its set is marked and refilled without it.
    if (vis == prev && (prev == 0 || (!w->isChanged() && !mCheckVisibility))) continue;
    if (!fixedRendering) AddChanged(w->material());
    // After a full check the panel matrix may differ, so even a widget that did not change itself
    // has its geometry rebuilt by force.
    if (mCheckVisibility)
      w->UpdateGeometryForce(mWorldToLocal, generateNormals);
    else
      w->UpdateGeometry(mWorldToLocal, generateNormals);
  }
}

void UIPanel::UpdateSort() {
  // A full check sorts again even when no depth was reported as changed.
  if (!mDepthChanged && !mCheckVisibility) return;
  mDepthChanged = false;
  for (int32_t s = 0; s < mRenderSet.size(); ++s) {
    RenderSet* rs = mRenderSet[s].get();
    if (!rs->depthChanged && !mCheckVisibility) continue;
    // Adjacent swaps until a pass swaps nothing: stable, and no allocation.
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int32_t i = 0; i + 1 < rs->wds.size(); ++i) {
        UIWidget* a = rs->wds[i].get();
        UIWidget* b = rs->wds[i + 1].get();
        if (a && b && UIWidget::CompareFunc(a, b) > 0) {
          std::swap(rs->wds[i], rs->wds[i + 1]);
          swapped = true;
        }
      }
    }
    rs->depthChanged = false;
  }
}

// Covers start up to but not including end, cut to the length of the span. Three widgets of this
// material with a capacity of 4 vertices each give 12; widgets of other materials add nothing.
int32_t UIPanel::CalcCapacity(const MaterialPtr& mat, std::span<const WidgetRef> widgets, int32_t start,
                              int32_t end) {
  int32_t n = 0;
  for (int32_t i = start; i < end && i < static_cast<int32_t>(widgets.size()); ++i) {
    UIWidget* w = widgets[static_cast<size_t>(i)].get();
    if (w && w->material() == mat) n += w->vertexCapacity();
  }
  return n;
}

void UIPanel::UpdateCapacity() {
  if (!mCapacityChanged) return;
  FireUpdateCapacity(mWidgets.items(), 0, mWidgets.size());
  mCapacityChanged = false;
}

// The range limits only the vertex sum. The widget lists are reserved for the whole span, so a set
// could take all of its widgets without growing.
void UIPanel::FireUpdateCapacity(std::span<const WidgetRef> widgets, int32_t start, int32_t end) {
  int32_t length = static_cast<int32_t>(widgets.size());
  for (int32_t i = 0; i < mRenderSet.size(); ++i) {
    RenderSet* rs = mRenderSet[i].get();
    rs->Reserve(CalcCapacity(rs->mat, widgets, start, end), generateNormals);
    rs->ReserveWidgets(length);
  }
  if (mWidgets.capacity() < length) mWidgets.Reserve(length);
}

// Returns false only when the set was removed; rs is then no longer to be used, and the caller
// must look at the same index again.
bool UIPanel::Fill(RenderSet* rs) {
  if (!rs) {
    Ext::DebugX::LogWarning("...");
    return true;
  }
  if (!fixedRendering && rs->wds.empty()) {
    // No widget uses the material any more: the set and its draw call go now.
    for (int32_t i = mDrawCalls.size() - 1; i >= 0; --i)
      if (UIDrawCall* dc = mDrawCalls[i].get(); dc && dc->renderSet() == rs) DestroyDrawCall(i);
    RemoveRenderSet(rs);
    return false;
  }
  // Only widgets flagged visible append. This has to precede BeginUpdate, which takes the list
  // size as the new vertex count.
  for (int32_t i = 0; i < rs->wds.size(); ++i) {
    UIWidget* w = rs->wds[i].get();
    if (w && w->visibleFlag() == 1)
      w->WriteToBuffers(rs->verts, rs->uvs, rs->cols, generateNormals ? &rs->norms : nullptr,
                        generateNormals ? &rs->tans : nullptr);
  }
  rs->BeginUpdate(generateNormals, fixedRendering);
  if (rs->verts.size() > 0) {
    UIDrawCall* dc = GetDrawCall(rs, true);
    if (dc->depthPass() != depthPass) dc->SetDepthPass(depthPass);
    dc->Set(rs->verts.items(), generateNormals ? rs->norms.items() : std::span<const Vector3>(),
            generateNormals ? rs->tans.items() : std::span<const Vector4>(), rs->uvs.items(), rs->cols.items(),
            rs->verts.capacity());
  } else if (!fixedRendering) {
    // Reached when nothing was written this time or last time. The draw call is dropped but the
    // set stays, since it still has widgets that may be shown again.
    for (int32_t i = mDrawCalls.size() - 1; i >= 0; --i)
      if (UIDrawCall* dc = mDrawCalls[i].get(); dc && dc->renderSet() == rs) DestroyDrawCall(i);
  }
  rs->EndUpdate();
  return true;
}

void UIPanel::UpdateDrawcalls() {
  Vector4 range;
  if (mClipping != UIDrawCall::Clipping::None) {
    // Draw calls take half sizes: a clip size of (200, 80) is passed on as 100 and 40. A zero size
    // becomes half the screen's.
    range = Vector4(mClipRange.x, mClipRange.y, mClipRange.z * 0.5f, mClipRange.w * 0.5f);
    if (range.z == 0) range.z = static_cast<float>(engine::Screen::Width()) * 0.5f;
    if (range.w == 0) range.w = static_cast<float>(engine::Screen::Height()) * 0.5f;
  }
  engine::Transform* t = transform();
  // The draw call objects do not hang below the panel, so its world position, rotation and scale
  // are copied to them at each update.
  Vector3 pos = t->position();
  engine::Quaternion rot = t->rotation();
  Vector3 scale = t->lossyScale();
  for (int32_t i = 0; i < mDrawCalls.size(); ++i) {
    UIDrawCall* dc = mDrawCalls[i].get();
    if (!dc) continue;
    if (dc->clipping() != mClipping) dc->SetClipping(mClipping);
    dc->SetClipRange(range);
    dc->SetClipSoftness(mClipSoftness);
    if (dc->depthPass() != depthPass) dc->SetDepthPass(depthPass);
    engine::Transform* dt = dc->transform();
    dt->SetPosition(pos);
    dt->SetRotation(rot);
    dt->SetLocalScale(scale);
  }
}

// ---- refresh ----

void UIPanel::CollectWidgets() {
  refreshScratch_.Clear();
  collectScratch_.clear();
  // The walk's own list is reused: a steady Refresh allocates nothing once it has grown.
  struct Walker {
    static void Walk(engine::Transform* node, bool includeInactive, std::vector<UIWidget*>& out) {
      engine::GameObject* go = node->gameObject();
      // An inactive object is skipped together with everything below it, except in fixed
      // rendering, where hidden widgets are collected too so that room is reserved for them.
      if (!go->IsAlive() || (!includeInactive && !go->activeInHierarchy())) return;
      for (int i = 0; i < go->componentCount(); ++i)
        if (auto* w = engine::ComponentCast<UIWidget>(go->GetComponentAt(i)); w && w->IsAlive()) out.push_back(w);
      for (int i = 0; i < node->childCount(); ++i) Walk(node->GetChild(i), includeInactive, out);
    }
  };
  Walker::Walk(transform(), fixedRendering, collectScratch_);
  for (UIWidget* w : collectScratch_) refreshScratch_.Add(WidgetRef(w));
}

void UIPanel::Refresh() {
  CollectWidgets();
  for (int32_t i = 0; i < refreshScratch_.size(); ++i)
    if (UIWidget* w = refreshScratch_[i].get()) w->FrameStep();
  mCheckVisibility = true;
  if (fixedRendering) {
    RefreshFixedRenderMode(refreshScratch_.items());
  } else {
    mMatrixUpdated = false;
    // Setting the state back to Ready lets the pass run even if one has already finished.
    updateState_ = UPDATE_STATE::Ready;
    UpdatePass();
  }
  refreshScratch_.Release();
}

void UIPanel::RefreshFixedRenderMode(std::span<const WidgetRef> widgets) {
  // Has to be raised before the closing UpdatePass, which would otherwise call Refresh again and
  // recurse without end.
  mSetupFixedRenderRefresh = true;
  for (const WidgetRef& w : widgets)
    if (UIWidget* p = w.get()) p->ForceSetFixedRenderPanel(this);
  FireUpdateCapacity(widgets, 0, static_cast<int32_t>(widgets.size()));
  for (int32_t i = 0; i < mRenderSet.size(); ++i) {
    RenderSet* rs = mRenderSet[i].get();
    GetDrawCall(rs, true);
    // Gives even an empty set room for one quad. With a capacity of 0, BeginUpdate sees a previous
    // count of 4, reserves 4 slots, zeroes them and so still has something to write.
    if (rs->prevVertexCount <= 3) rs->prevVertexCount = 4;
  }
  updateState_ = UPDATE_STATE::Ready;
  // Capacity was just computed from the collected widgets, so the pass must not compute it again
  // from mWidgets.
  mCapacityChanged = false;
  mMatrixUpdated = false;
  UpdatePass();
}

// ---- lookups ----

UIPanel* UIPanel::Find(engine::Transform* trans, bool createIfMissing) {
  if (!trans) return nullptr;
  engine::Transform* t = trans;
  engine::Transform* top = trans;
  // The search starts at the object itself, so the nearest panel wins. When none is found, top
  // ends as the outermost ancestor.
  for (; t; t = t->parent()) {
    if (auto* p = t->gameObject()->GetComponent<UIPanel>()) return p;
    top = t;
  }
  // An object without a parent gets no panel even on request, because its topmost ancestor is the
  // object itself.
  if (createIfMissing && top != trans) {
    UIPanel* p = top->gameObject()->AddComponent<UIPanel>();
    SetChildLayer(p->transform(), p->gameObject()->layer());
    return p;
  }
  return nullptr;
}

// The layer of t itself is left alone. A child with its own panel is skipped with all its
// children, as that panel looks after its own layer.
void UIPanel::SetChildLayer(engine::Transform* t, int32_t layer) {
  for (int i = 0; i < t->childCount(); ++i) {
    engine::Transform* child = t->GetChild(i);
    if (child->gameObject()->GetComponent<UIPanel>()) continue;
    child->gameObject()->SetLayer(layer);
    SetChildLayer(child, layer);
  }
}

// Prefers the touch camera of the layer and otherwise takes the first camera whose culling mask
// contains it. With neither, mCam stays empty and ScreenSize falls back to the screen.
void UIPanel::FindCamera() {
  UICamera* touchCamera = UICamera::FindCameraForLayer(mLayer);
  mCam = touchCamera ? touchCamera->cachedCamera() : nullptr;
  if (!mCam) {
    for (engine::Camera* cam : engine::Camera::allCameras())
      if (engine::Layers::Contains(cam->cullingMask(), mLayer)) {
        mCam = cam;
        break;
      }
  }
}

// min and max are in the panel's space, like the clip range they are held against. Zero clip sizes
// again stand for the screen's, and z is left untouched.
Vector3 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max) {
  Vector2 size(mClipRange.z, mClipRange.w);
  if (size.x == 0) size.x = static_cast<float>(engine::Screen::Width());
  if (size.y == 0) size.y = static_cast<float>(engine::Screen::Height());
  Vector2 centre(mClipRange.x, mClipRange.y);
  Vector2 off = KRTXMath::ConstrainRect(min, max, centre - size * 0.5f, centre + size * 0.5f);
  return {off.x, off.y, 0};
}

bool UIPanel::ConstrainTargetToBounds(engine::Transform* target, engine::Bounds& bounds, bool immediate) {
  Vector3 mn = bounds.min(), mx = bounds.max();
  Vector3 offset = CalculateConstrainOffset({mn.x, mn.y}, {mx.x, mx.y});
  if (offset.magnitude() == 0) return false;
  if (immediate) {
    target->SetLocalPosition(target->localPosition() + offset);
    // The caller's bounds move along with the target, so a further call with them starts from the
    // new place. The spring is switched off because a running one would keep moving the target.
    bounds.center += offset;
    if (auto* sp = target->gameObject()->GetComponent<SpringPosition>()) sp->SetEnabled(false);
  } else {
    // The bounds are not changed here, since the target has yet to travel to its new place.
    SpringPosition::Begin(target->gameObject(), target->localPosition() + offset, 13);
  }
  return true;
}

bool UIPanel::ConstrainTargetToBounds(engine::Transform* target, bool immediate) {
  // The bounds are measured relative to the panel, the space in which the offset is calculated.
  // They are local, so their shift is dropped on return.
  engine::Bounds bounds = KRTXMath::CalculateRelativeWidgetBounds(transform(), target);
  return ConstrainTargetToBounds(target, bounds, immediate);
}

// ---- rect culling ----

UIRectCulling* UIPanel::rectCulling() {
  // The component is looked up on first use and kept. While there is none, each call searches
  // again, so one added later is still found.
  if (!mRectCulling) mRectCulling = GetComponent<UIRectCulling>();
  return mRectCulling.get();
}

void UIPanel::SetRectCulling(UIRectCulling* c) { mRectCulling = c; }

UIRectCulling* UIPanel::OpenRectCulling() {
  UIRectCulling* c = rectCulling();
  if (!c) {
    c = gameObject()->AddComponent<UIRectCulling>();
    mRectCulling = c;
  }
  // Set on each opening, so a culling component that was already on the object is tied to this
  // panel as well.
  c->Panel = this;
  return c;
}

void UIPanel::CloseRectCulling() {
  if (UIRectCulling* c = rectCulling()) engine::Object::Destroy(c);
  // The reference is dropped at once, so the panel does not hold on to a component already given
  // up for destruction.
  mRectCulling.Reset();
}

UIRectCulling* UIPanel::ResetRectCulling() {
  UIRectCulling* c = OpenRectCulling();
  c->Clear();
  return c;
}

void UIPanel::AddCullingObject(engine::GameObject* go, bool includeInactive) {
  OpenRectCulling()->Add(go, includeInactive);
}

void UIPanel::AddCullingObjects(std::span<engine::GameObject* const> gos, bool includeInactive) {
  UIRectCulling* c = OpenRectCulling();
  for (engine::GameObject* go : gos) c->Add(go, includeInactive);
}

// ---- engine hooks ----

void UIPanel::Awake() {
  mTrans = transform();
  KitFrame::Install();
}

void UIPanel::Start() {
  mLayer = gameObject()->layer();
  FindCamera();
}

void UIPanel::OnEnable() {
  // Pairs with RemovePanel in OnDisable and OnDestroy, so the root lists the panel only while it
  // is enabled.
  UIRoot::AddPanel(this);
  for (int32_t i = 0; i < mWidgets.size(); ++i)
    if (UIWidget* w = mWidgets[i].get()) AddWidget(w);
  // The draw calls were destroyed when the panel was disabled, so the next pass has to rebuild
  // everything, even for widgets that did not change.
  mCheckVisibility = true;
}

void UIPanel::OnDisable() {
  UIRoot::RemovePanel(this);
  // mWidgets is kept, which lets OnEnable register the same widgets again.
  CleanUp(false);
}

void UIPanel::OnDestroy() {
  UIRoot::RemovePanel(this);
  // Forced, so a fixed panel gives up its render sets here too.
  CleanUp(true);
}

}  // namespace gn
