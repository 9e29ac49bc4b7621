#pragma once
// A panel turns the widgets below it into meshes: one render set per material
// (the widgets of that material in drawing order and the buffers they are
// written into) and one draw call object per render set. Once per frame, after
// all updates, when its root has marked it ready, the panel checks which
// widgets changed or moved, lets them rebuild, and rewrites the buffers of the
// render sets that changed.
//
// Normal mode: a render set is rewritten only when one of its widgets changed;
// its buffers shrink one frame after the content does; empty sets and their
// draw calls are removed. Fixed mode (fixedRendering): every widget below the
// panel is registered once, active or not; every set is rewritten each frame at
// its full reserved capacity, so meshes never change size while the play runs.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/sprite_ui/core/kit_list.h"
#include "app/sprite_ui/core/ui_draw_call.h"
#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace gn {

class UIRoot;
class UIRectCulling;

class UIPanel : public engine::ComponentOf<UIPanel> {
 public:
  enum class UPDATE_STATE : int32_t { Ready = 0, Finished = 1 };
  enum class DebugInfo : int32_t { None = 0, Gizmos = 1, Geometry = 2 };
  using MaterialPtr = std::shared_ptr<engine::Material>;

  struct RenderSet {
    MaterialPtr mat;
    KitList<engine::Vector3> verts{4};
    KitList<engine::Vector2> uvs{4};
    KitList<engine::Color32> cols{4};
    KitList<engine::Vector3> norms{4};
    KitList<engine::Vector4> tans{4};
    KitList<WidgetRef> wds{16};
    bool depthChanged = false;
    bool changed = false;
    int32_t prevVertexCount = 0;
    int32_t currentVertexCount = 0;
    // The count the buffers were set to by the last BeginUpdate.
    int32_t writtenVertexCount = 0;

    void Reserve(int32_t capacity, bool useNormal);
    void ReserveWidgets(int32_t capacity) { wds.Reserve(capacity); }
    void BeginUpdate(bool useNormal, bool fixedRenderMode);
    void EndUpdate();
  };
  using RenderSetPtr = std::shared_ptr<RenderSet>;

  UIPanel() = default;
  // A copy keeps the settings; widgets, sets and draw calls are its own.
  UIPanel(const UIPanel& other);

  // ---- settings ----
  bool fixedRendering = false;
  bool generateNormals = false;
  bool depthPass = false;
  bool showInPanelTool = true;

  const KitList<WidgetRef>& widgets() const { return mWidgets; }
  const KitList<engine::Ref<UIDrawCall>>& drawCalls();
  const KitList<RenderSetPtr>& renderSets() const { return mRenderSet; }
  UIDrawCall::Clipping clipping() const { return mClipping; }
  void SetClipping(UIDrawCall::Clipping c);
  // Centre x, centre y, width, height in panel space; zero sizes mean the screen's.
  engine::Vector4 clipRange() const { return mClipRange; }
  void SetClipRange(engine::Vector4 r);
  engine::Vector2 clipSoftness() const { return mClipSoftness; }
  void SetClipSoftness(engine::Vector2 s);
  DebugInfo debugInfo() const { return mDebugInfo; }
  void SetDebugInfo(DebugInfo d);
  bool changedLastFrame() const { return fixedRendering || mChangedLastFrame; }
  UPDATE_STATE updateState() const { return updateState_; }
  void SetUpdateState(UPDATE_STATE s) { updateState_ = s; }
  bool isHit() const { return isHit_; }
  void SetIsHit(bool v) { isHit_ = v; }
  engine::Camera* camera() const { return mCam.get(); }

  // Rebuilds the panel at once; its own pass this frame then does nothing.
  void Refresh();

  void AddWidget(UIWidget* w);
  // Makes room in the panel's lists for every widget below it, shown or
  // not, so that a widget shown for the first time during a screen's frames
  // registers without growing them; a material's list made later gets room
  // for as many.
  void ReserveForWidgetsBelow();
  void RemoveWidget(UIWidget* w, int32_t index, bool unregister);
  void RegistRenderSet(UIWidget* w, const MaterialPtr& mat);
  void UnregistRenderSet(UIWidget* w, const MaterialPtr& mat);
  int32_t FindRenderSet(const MaterialPtr& mat) const;
  RenderSet* GetRenderSet(const MaterialPtr& mat) const;
  void RemoveRenderSet(RenderSet* rs);
  void MarkMaterialAsChanged(const MaterialPtr& mat, bool sort);
  void AddChanged(const MaterialPtr& mat);
  int32_t FindWidgetIndex(const UIWidget* w) const;
  int32_t FindWidgetIndexByTrans(const engine::Transform* t) const;
  // Throws for no render set.
  UIDrawCall* GetDrawCall(RenderSet* rs, bool createIfMissing);
  UIDrawCall* FindDrawCallByMaterial(const MaterialPtr& m);
  void UpdateTexture(const MaterialPtr& m);

  bool IsVisible(UIWidget* w);
  bool IsVisible(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d);
  bool CheckVisible(UIWidget* w);

  engine::Vector3 CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max);
  // Moves the target so that the bounds lie inside the panel's area: at once,
  // or by a spring movement of strength 13. False when already inside.
  bool ConstrainTargetToBounds(engine::Transform* target, engine::Bounds& bounds, bool immediate);
  // The same with the bounds of the target's widgets relative to the panel.
  bool ConstrainTargetToBounds(engine::Transform* target, bool immediate);

  // The panel of an object: the first one walking up from trans; with
  // createIfMissing one is added to the top object (unless that is trans).
  static UIPanel* Find(engine::Transform* trans, bool createIfMissing);
  static UIPanel* Find(engine::Transform* trans) { return Find(trans, true); }
  static void SetChildLayer(engine::Transform* t, int32_t layer);
  static int32_t CalcCapacity(const MaterialPtr& mat, std::span<const WidgetRef> widgets, int32_t start,
                              int32_t end);
  void UpdateCapacity();
  void FireUpdateCapacity(std::span<const WidgetRef> widgets, int32_t start, int32_t end);
  void RefreshFixedRenderMode(std::span<const WidgetRef> widgets);

  UIRoot* root();
  void ResetRoot();

  // Rect culling (UIRectCulling on the panel's object).
  UIRectCulling* rectCulling();
  void SetRectCulling(UIRectCulling* c);
  UIRectCulling* OpenRectCulling();
  void CloseRectCulling();
  UIRectCulling* ResetRectCulling();
  void AddCullingObject(engine::GameObject* go, bool includeInactive);
  void AddCullingObjects(std::span<engine::GameObject* const> gos, bool includeInactive);

  // The update pass: at most once a frame (see updateState).
  void UpdatePass();
  // The panel's step in the update phase: a ready panel takes its matrix and
  // clip bounds afresh in this frame.
  void FrameStart();
  const engine::Matrix4x4& worldToLocal() const { return mWorldToLocal; }

  // ---- engine hooks ----
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;

 private:
  void CleanUp(bool force);
  engine::Matrix4x4 cachedTransformMatrixInverse() const;
  void RemoveMissingRenderSet(int32_t idx);
  void UpdateTransformMatrix();
  void UpdateTransforms();
  void UpdateSort();
  // Writes one set; false when the set was removed.
  bool Fill(RenderSet* rs);
  void UpdateDrawcalls();
  void FindCamera();
  void DestroyDrawCall(int32_t index);
  engine::Vector2 ScreenSize() const;
  // Widgets below the panel for Refresh (inactive ones too in fixed mode).
  void CollectWidgets();

  bool mSetupFixedRenderRefresh = false;
  DebugInfo mDebugInfo = DebugInfo::Gizmos;
  UIDrawCall::Clipping mClipping = UIDrawCall::Clipping::None;
  engine::Vector4 mClipRange;
  engine::Vector2 mClipSoftness{40, 40};
  bool isHit_ = false;
  KitList<WidgetRef> mWidgets{16};
  KitList<engine::Ref<UIDrawCall>> mDrawCalls{4};
  KitList<RenderSetPtr> mRenderSet{4};
  engine::Ref<engine::Transform> mTrans;
  engine::Ref<engine::Camera> mCam;
  int32_t mLayer = -1;
  bool mDepthChanged = false;
  bool mChangedLastFrame = false;
  bool mMatrixUpdated = false;
  engine::Matrix4x4 mWorldToLocal;
  engine::Vector2 mMin;
  engine::Vector2 mMax;
  bool mCheckVisibility = false;
  UPDATE_STATE updateState_ = UPDATE_STATE::Ready;
  bool mCapacityChanged = true;
  engine::Ref<UIRoot> mRoot;
  bool mRootSet = false;
  engine::Ref<UIRectCulling> mRectCulling;
  KitList<WidgetRef> refreshScratch_{16};
  std::vector<UIWidget*> collectScratch_;
};

}  // namespace gn
