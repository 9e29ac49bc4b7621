/*
 * Keeps a widget registered with its nearest panel and its geometry up to date. Start and the late
 * frame step look for a panel while there is none; changes of material or parent take the widget
 * out and look again. Setters that alter the vertices only raise mChanged, and UpdateGeometry
 * later refills the geometry and clears the flag. Depth and z change the drawing order alone, so
 * they mark the material on the panel instead.
 */
#include "app/sprite_ui/core/ui_widget.h"

#include <cmath>
#include <string>

#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_root.h"
#include "foundation/debug_x.h"

namespace gn {

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

// Material and texture pointers are shared with the source, not cloned. The panel, the cached
// transform and object, the tags and the geometry start empty, since they belong to the source;
// mChanged starts true, so the copy fills its own geometry.
UIWidget::UIWidget(const UIWidget& other)
    : engine::ComponentOf<UIWidget>(other),
      mMat(other.mMat),
      mTex(other.mTex),
      mColor(other.mColor),
      mPivot(other.mPivot),
      mDepth(other.mDepth) {}

void UIWidget::VisitRefs(engine::RefVisitor& v) {
  for (auto& tag : uiTag_) v(tag);
}

// ---- registration ----

UIPanel* UIWidget::registeredPanel() const { return mPanel.get(); }

// Not a plain getter: it may register the widget, and it still returns null when registration is
// not possible yet.
UIPanel* UIWidget::panel() {
  if (!mPanel) CreatePanel();
  return mPanel.get();
}

// Does nothing while a panel is held, so callers that want a new search reset mPanel first.
// Outside fixed render mode the widget must be enabled, active and have a material; otherwise it
// stays unregistered until a later call.
void UIWidget::CreatePanel() {
  if (mPanel) return;
  if (!mFixedRenderMode) {
    if (!enabled() || !gameObject()->activeInHierarchy() || !material()) return;
  }
  UIPanel* found = UIPanel::Find(cachedTransform(), false);
  if (!found) return;
  // A widget in fixed mode got past the check above even when inactive. If the panel found is not
  // a fixed one, the widget leaves that mode and waits like an ordinary one.
  if (mFixedRenderMode && (!enabled() || !gameObject()->activeInHierarchy()) && !found->fixedRendering) {
    mFixedRenderMode = false;
    mPanel.Reset();
    return;
  }
  // mPanel is set before CheckLayer, which reads it and would otherwise return at once.
  mPanel = found;
  mFixedRenderMode = found->fixedRendering;
  CheckLayer();
  found->AddWidget(this);
  mChanged = true;
}

// Registers with the given panel without a search and without the enabled, active and material
// checks. A widget that already has a panel keeps it. Fixed mode also makes keepMaterial true, so
// CheckParent leaves the material alone.
void UIWidget::ForceSetFixedRenderPanel(UIPanel* p) {
  if (mPanel || !p) return;
  mFixedRenderMode = true;
  mPanel = p;
  CheckLayer();
  p->AddWidget(this);
  mChanged = true;
}

void UIWidget::ClearPanel_Internal() { mPanel.Reset(); }

// The panel's layer wins: the widget's object is moved to it after a warning.
void UIWidget::CheckLayer() {
  UIPanel* p = mPanel.get();
  if (!p) return;
  int32_t mine = gameObject()->layer(), theirs = p->gameObject()->layer();
  if (mine != theirs) {
    Ext::DebugX::LogWarning(std::string_view("You can't place widgets on a layer different than the UIPanel that "
                                             "manages them. Widget \"" +
                                             name() + "\" on layer " + std::to_string(mine) + ", panel \"" +
                                             p->name() + "\" on layer " + std::to_string(theirs)));
    gameObject()->SetLayer(theirs);
  }
}

// For a widget whose parents may have changed. SetMaterial(nullptr) runs while mPanel still holds
// the old panel, because that is how it withdraws the widget there. CreatePanel then asks
// material() again.
void UIWidget::CheckParent() {
  UIPanel* nearest = UIPanel::Find(cachedTransform(), false);
  if (nearest == mPanel.get()) return;
  if (!keepMaterial()) SetMaterial(nullptr);
  mPanel.Reset();
  CreatePanel();
}

// First half of a pair: withdraws the widget and returns the old panel, which the caller hands to
// ResetPanelEnd.
UIPanel* UIWidget::ResetPanelBegin() {
  UIPanel* old = mPanel.get();
  if (old) old->RemoveWidget(this, -1, true);
  mChanged = true;
  mPanel.Reset();
  return old;
}

// Goes straight back to a living panel without a search, and searches when it is null or gone. A
// disabled widget stays unregistered.
void UIWidget::ResetPanelEnd(UIPanel* p) {
  if (!enabled()) return;
  if (p && p->IsAlive()) {
    mPanel = p;
    p->AddWidget(this);
    mChanged = true;
  } else {
    CreatePanel();
  }
}

// ---- material and texture ----

UIWidget::MaterialPtr UIWidget::material() { return mMat; }

void UIWidget::SetMaterial(MaterialPtr value) {
  if (mMat == value) return;
  // Must come before mMat changes, since the panel files the widget under its material.
  if (mMat && mPanel) mPanel->RemoveWidget(this, -1, true);
  mMat = std::move(value);
  mPanel.Reset();
  // The remembered texture belonged to the old material; mainTexture reads it afresh from the new
  // one.
  mTex.reset();
  mChanged = true;
  if (mMat) CreatePanel();
}

// The material's texture wins and is remembered in mTex. If the material has lost a texture that
// was remembered, the widget is registered anew and null is returned, so this getter can change
// the panel. Without a material the remembered texture is returned.
UIWidget::TexturePtr UIWidget::mainTexture() {
  MaterialPtr mat = material();
  if (mat && mat->mainTexture()) {
    mTex = mat->mainTexture();
    return mTex;
  }
  if (mat && mTex) {
    if (mPanel) mPanel->RemoveWidget(this, -1, true);
    mPanel.Reset();
    mTex = mat->mainTexture();
    if (enabled()) CreatePanel();
  }
  return mTex;
}

void UIWidget::SetMainTexture(TexturePtr value) {
  MaterialPtr mat = material();
  if (!mat || mat->mainTexture() != value) {
    mChanged = true;
    // Copied before the move below empties value. The texture is written into the material itself,
    // so other widgets holding the same material see it too.
    mTex = value;
    if (mat) mat->SetMainTexture(std::move(value));
  }
}

// ---- properties ----

void UIWidget::SetColor(engine::Color c) {
  if (mColor == c) return;
  mColor = c;
  mChanged = true;
}

void UIWidget::SetAlpha(float a) {
  engine::Color c = mColor;
  c.a = a;
  SetColor(c);
}

void UIWidget::SetPivot(Pivot p) {
  if (mPivot == p) return;
  mPivot = p;
  mChanged = true;
}

void UIWidget::SetDepth(int32_t d) {
  if (mDepth == d) return;
  mDepth = d;
  // The vertices do not depend on depth, so mChanged stays as it is and only the order in the
  // render set is renewed.
  if (mPanel) mPanel->MarkMaterialAsChanged(material(), true);
}

void UIWidget::SetZ(float z) {
  if (mZ == z) return;
  mZ = z;
  // Without vertices there is nothing to reorder; the new z is still kept for later sorting.
  if (mPanel && mGeom.hasVertices()) mPanel->MarkMaterialAsChanged(material(), true);
}

engine::Transform* UIWidget::cachedTransform() {
  if (!mTrans) mTrans = transform();
  return mTrans.get();
}

engine::GameObject* UIWidget::cachedGameObject() {
  if (!mGo) mGo = gameObject();
  return mGo.get();
}

bool UIWidget::visible() const { return gameObject()->activeInHierarchy() && enabled(); }

// Works on the z stored by SetZ, not on the live transform. With equal z, depth 0 sorts before
// depth 3; z 5 sorts before z 1 whatever the depths.
int UIWidget::CompareFunc(const UIWidget* left, const UIWidget* right) {
  if (left->mZ > right->mZ) return -1;
  if (left->mZ < right->mZ) return 1;
  if (left->mDepth > right->mDepth) return 1;
  if (left->mDepth < right->mDepth) return -1;
  return 0;
}

// The result is cached even when no root is found, and looked up again only after the next
// OnEnable.
UIRoot* UIWidget::root() {
  if (!mRootSet) {
    mRootSet = true;
    mRoot = GetComponentInParent<UIRoot>(true);
  }
  return mRoot.get();
}

// ---- geometry ----

Vector2 UIWidget::pivotOffset() const { return BasePivotOffset(mPivot); }

void UIWidget::OnApplyTransform(const Matrix4x4& worldToPanel, bool generateNormals) {
  // A centred widget of size (1, 1) gets (-0.5, 0.5). The offset is applied in local space, before
  // the matrix scales and moves the vertices into the panel's space.
  Vector2 offset = Vector2::Scale(pivotOffset(), relativeSize());
  mGeom.ApplyOffset(Vector3(offset.x, offset.y, 0));
  mGeom.ApplyTransform(worldToPanel * cachedTransform()->localToWorldMatrix(), generateNormals);
}

void UIWidget::UpdateChanged() {
  // Scratch values shared by all widgets. They are written before they are read in a call and
  // carry nothing over to the next.
  static bool oldVisible = false;
  static Matrix4x4 oldMat2;
  oldVisible = lastVisible;
  lastVisible = visible();
  // While the widget stays hidden, its matrix is not tracked; becoming visible takes the other
  // branch, which stores the matrix and forces a refill.
  if (oldVisible == lastVisible) {
    if (!lastVisible) return;
    oldMat2 = lastMat;
    lastMat = cachedTransform()->localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        if (lastMat.m[c][r] != oldMat2.m[c][r]) {
          mChanged = true;
          return;
        }
  } else {
    lastMat = cachedTransform()->localToWorldMatrix();
    mChanged = true;
  }
}

void UIWidget::UpdateGeometry(const Matrix4x4& worldToPanel, bool generateNormals) {
  if (!material()) return;
  // OnUpdate comes first so that it runs even when mChanged is already set. The flag is cleared
  // before OnFill, so a change raised during the fill survives to the next call.
  if (OnUpdate() || mChanged) {
    mChanged = false;
    mGeom.Clear();
    OnFill(mGeom.verts, mGeom.uvs, mGeom.cols);
    if (mGeom.hasVertices()) OnApplyTransform(worldToPanel, generateNormals);
    // Runs after the fill, because SetZ looks at whether there are vertices.
    SetZ(cachedTransform()->position().z);
  }
}

void UIWidget::UpdateGeometryForce(const Matrix4x4& worldToPanel, bool generateNormals) {
  mChanged = true;
  UpdateGeometry(worldToPanel, generateNormals);
}

// Returns the larger of the need and the room already there, and never shrinks: a need of 8 with
// room for 4 reserves 8, with room for 16 it returns 16.
int32_t UIWidget::vertexCapacity() {
  int32_t n = CalcVertexCapacity();
  int32_t cap = mGeom.verts.capacity();
  if (cap > n)
    n = cap;
  else if (cap < n)
    mGeom.Reserve(n);
  return n;
}

// C#'s Math.Round: halves to even.
static float RoundHalfEven(float v) { return std::nearbyint(v); }

void UIWidget::SnapPosition(float width, float height) {
  engine::Transform* t = cachedTransform();
  Vector3 pos = t->localPosition();
  pos.z = RoundHalfEven(pos.z);
  bool oddW = static_cast<int64_t>(width) % 2 != 0;
  bool oddH = static_cast<int64_t>(height) % 2 != 0;
  bool midColumn = PivotColumn(mPivot) == 1;
  bool midRow = PivotRow(mPivot) == 1;
  // An odd size around a centred pivot needs a half-pixel centre for its edges to fall on whole
  // pixels: width 5 at x 10.3 goes to 10.5, with edges at 8 and 13. Width 4 goes to 10. For y,
  // ceil minus a half sends a whole 10 to 9.5, where x would go to 10.5.
  pos.x = (oddW && midColumn) ? std::floor(pos.x) + 0.5f : RoundHalfEven(pos.x);
  pos.y = (oddH && midRow) ? std::ceil(pos.y) - 0.5f : RoundHalfEven(pos.y);
  t->SetLocalPosition(pos);
}

void UIWidget::MakePixelPerfect() {
  engine::Transform* t = cachedTransform();
  Vector3 scale = t->localScale();
  scale.x = RoundHalfEven(scale.x);
  scale.y = RoundHalfEven(scale.y);
  scale.z = 1;
  t->SetLocalScale(scale);
  // The rounded scale serves as the size in pixels, so it has to be settled before its parity
  // picks the position.
  SnapPosition(scale.x, scale.y);
}

// ---- engine hooks ----

void UIWidget::Awake() {
  mGo = gameObject();
  mTrans = transform();
  mPlayMode = true;
  OnAwake();
}

void UIWidget::OnEnable() {
  isDisabled_ = false;
  mRootSet = false;
  mChanged = true;
}

// Only raises the flag; the widget is not withdrawn from its panel here.
void UIWidget::OnDisable() { isDisabled_ = true; }

void UIWidget::OnDestroy() {
  if (UIPanel* p = mPanel.get()) p->RemoveWidget(this, -1, true);
  mPanel.Reset();
  for (auto& tag : uiTag_) tag.Reset();
}

void UIWidget::Start() {
  // OnStart runs first, so a material set there already counts for the registration.
  OnStart();
  CreatePanel();
}

void UIWidget::FrameStep() {
  CheckLayer();
  // Repeated each frame, so a widget that lacked a panel or a material at Start registers once it
  // has both.
  if (!mPanel) CreatePanel();
  engine::Transform* t = cachedTransform();
  Vector3 s = t->localScale();
  if (s.z != 1) t->SetLocalScale({s.x, s.y, 1});
  OnLateUpdate();
}

void UIWidget::LateUpdate() { FrameStep(); }

}  // namespace gn
