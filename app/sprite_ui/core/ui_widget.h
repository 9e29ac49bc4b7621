#pragma once
// The sprite kit's widget base: a component with a material, a colour, a pivot,
// a depth and a small geometry in its own local space that it refills only when
// something about it changed. The nearest panel among its parents collects it
// into the render set of its material (see UIPanel).

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "app/sprite_ui/core/ui_geometry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/animation.h"

namespace gn {

class UIPanel;
class UIRoot;

class UIWidget : public engine::ComponentOf<UIWidget>, public engine::ColorAnimationTarget {
 public:
  enum class Pivot : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
  };
  static constexpr int TAG_CAPACITY = 4;
  using MaterialPtr = std::shared_ptr<engine::Material>;
  using TexturePtr = std::shared_ptr<engine::Texture>;

  UIWidget() = default;
  // A copy is a new, unregistered widget with the same settings.
  UIWidget(const UIWidget& other);

  // ---- virtual operations ----
  virtual MaterialPtr material();
  virtual void SetMaterial(MaterialPtr value);
  virtual TexturePtr mainTexture();
  virtual void SetMainTexture(TexturePtr value);
  virtual void MarkAsChanged() { mChanged = true; }
  virtual void OnAwake() {}
  virtual void OnApplyTransform(const engine::Matrix4x4& worldToPanel, bool generateNormals);
  virtual void UpdateChanged();
  virtual void MakePixelPerfect();
  virtual engine::Vector2 pivotOffset() const;
  // The pivots form a 3 × 3 grid: column 0 left, 1 centre, 2 right; row 0
  // top, 1 middle, 2 bottom. Every pivot rule of the kit reads it from here.
  static constexpr int PivotColumn(Pivot p) { return static_cast<int>(p) % 3; }
  static constexpr int PivotRow(Pivot p) { return static_cast<int>(p) / 3; }
  // The offset of the pivot's corner from the widget's origin, in sizes
  // (x 0, -0.5, -1 by column; y 0, 0.5, 1 by row); (0, 0) for a pivot
  // outside the nine.
  // Inline: the batch sprites ask for it for every item of every frame.
  static engine::Vector2 BasePivotOffset(Pivot p) {
    const int i = static_cast<int>(p);
    if (i < 0 || i > 8) return {0, 0};
    return {-0.5f * static_cast<float>(PivotColumn(p)), 0.5f * static_cast<float>(PivotRow(p))};
  }
  virtual engine::Vector2 relativeSize() const { return {1, 1}; }
  virtual bool OnKeepMaterial() const { return false; }
  virtual void OnStart() {}
  // True when the widget has a reason of its own to rebuild this frame.
  virtual bool OnUpdate() { return false; }
  virtual void OnFill(KitList<engine::Vector3>& /*verts*/, KitList<engine::Vector2>& /*uvs*/,
                      KitList<engine::Color32>& /*cols*/) {}
  virtual int32_t CalcVertexCapacity() const { return 4; }
  virtual void OnLateUpdate() {}

  // ---- properties ----
  engine::Color color() const { return mColor; }
  void SetColor(engine::Color c);
  float alpha() const { return mColor.a; }
  // Colour curves of the object's animation clips drive the widget's colour.
  engine::Color AnimatedColor() const override { return mColor; }
  void SetAnimatedColor(engine::Color c) override { SetColor(c); }
  void SetAlpha(float a);
  Pivot pivot() const { return mPivot; }
  void SetPivot(Pivot p);
  int32_t depth() const { return mDepth; }
  void SetDepth(int32_t d);
  float z() const { return mZ; }
  void SetZ(float z);
  engine::Transform* cachedTransform();
  engine::GameObject* cachedGameObject();
  bool visible() const;
  bool isChanged() const { return mChanged; }
  void SetIsChanged(bool v) { mChanged = v; }
  int32_t visibleFlag() const { return mVisibleFlag; }
  void SetVisibleFlag(int32_t v) { mVisibleFlag = v; }
  bool isDisabled() const { return isDisabled_; }
  bool fixedRenderMode() const { return mFixedRenderMode; }
  // The panel, looked up (registration) first when none.
  UIPanel* panel();
  // The panel without a look-up.
  UIPanel* registeredPanel() const;
  const UIGeometry& geometry() const { return mGeom; }
  UIGeometry& geometry() { return mGeom; }
  std::array<engine::Ref<engine::Object>, TAG_CAPACITY>& uiTag() { return uiTag_; }

  // The drawing order inside a render set: larger z first, then smaller depth.
  static int CompareFunc(const UIWidget* left, const UIWidget* right);

  UIPanel* ResetPanelBegin();
  void ResetPanelEnd(UIPanel* panel);
  void ForceSetFixedRenderPanel(UIPanel* panel);
  // Forgets the panel without unregistering (the panel itself calls it).
  void ClearPanel_Internal();
  // Registers with the nearest panel among the parents when possible.
  void CreatePanel();

  void UpdateGeometry(const engine::Matrix4x4& worldToPanel, bool generateNormals);
  void UpdateGeometryForce(const engine::Matrix4x4& worldToPanel, bool generateNormals);
  void WriteToBuffers(KitList<engine::Vector3>& v, KitList<engine::Vector2>& u, KitList<engine::Color32>& c,
                      KitList<engine::Vector3>* n, KitList<engine::Vector4>* t) const {
    mGeom.WriteToBuffers(v, u, c, n, t);
  }
  int32_t vertexCapacity();
  bool keepMaterial() const { return OnKeepMaterial() || mFixedRenderMode; }
  UIRoot* root();
  void CheckLayer();
  void CheckParent();
  // The frame step after all updates: layer check, registration, z scale 1,
  // then OnLateUpdate. Panels also run it for their widgets in Refresh.
  void FrameStep();

  // ---- engine hooks ----
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override;

 protected:
  // Snaps the local position for a pixel-perfect look given the rounded sizes.
  void SnapPosition(float width, float height);

  MaterialPtr mMat;
  TexturePtr mTex;
  engine::Color mColor = engine::Color::white();
  Pivot mPivot = Pivot::Center;
  int32_t mDepth = 0;
  float mZ = std::numeric_limits<float>::max();
  engine::Ref<engine::Transform> mTrans;
  engine::Ref<UIPanel> mPanel;
  std::array<engine::Ref<engine::Object>, TAG_CAPACITY> uiTag_;
  bool mChanged = true;
  bool mPlayMode = true;
  int32_t mVisibleFlag = -1;
  engine::Ref<engine::GameObject> mGo;
  bool isDisabled_ = false;
  UIGeometry mGeom;
  bool mFixedRenderMode = false;
  bool lastVisible = false;
  engine::Matrix4x4 lastMat = ZeroMatrix();
  engine::Ref<UIRoot> mRoot;
  bool mRootSet = false;

 private:
  static engine::Matrix4x4 ZeroMatrix() {
    engine::Matrix4x4 m;
    for (auto& col : m.m)
      for (float& f : col) f = 0;
    return m;
  }
};

// A widget held by a panel: a weak reference plus the widget's identity, so
// that a widget that is being destroyed (its reference already reads as
// absent) can still be found and removed. The identity is never dereferenced.
struct WidgetRef {
  engine::Ref<UIWidget> ref;
  const UIWidget* id = nullptr;
  WidgetRef() = default;
  WidgetRef(UIWidget* w) : ref(w), id(w) {}
  UIWidget* get() const { return ref.get(); }
  UIWidget* operator->() const { return ref.get(); }
  explicit operator bool() const { return static_cast<bool>(ref); }
  bool operator==(const WidgetRef& o) const { return id == o.id; }
};

}  // namespace gn
