#pragma once
// The drawing of one render set of a panel: a component on its own object
// ("_UIDrawCall [material]") with a mesh holder and a mesh renderer, so the
// engine's draw pass draws it (cut to its clip rectangle when its panel clips).
// Two meshes are written in turn; the index list and the meshes are rebuilt
// only when the vertex count changes.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace gn {

class UIDrawCall : public engine::ComponentOf<UIDrawCall> {
 public:
  enum class Clipping : int32_t { None = 0, HardClip = 1, AlphaClip = 2, SoftClip = 3 };
  using MaterialPtr = std::shared_ptr<engine::Material>;

  // Shader names.
  static constexpr std::string_view kTransparentColored = "Transparent Colored";
  static constexpr std::string_view kPacked = " (Packed)";
  static constexpr std::string_view kDynamicFont = " (DynamicFont)";
  static constexpr std::string_view kSrcAlphaOne = "SrcAlpha One";
  static constexpr std::string_view kAdditive = "Additive";
  static constexpr std::string_view kHardClip = " (HardClip)";
  static constexpr std::string_view kAlphaClip = " (AlphaClip)";
  static constexpr std::string_view kSoftClip = " (SoftClip)";
  static constexpr std::string_view kUnlitTransparentColored = "Unlit/Transparent Colored";
  static constexpr std::string_view kUnlitSrcAlphaOne = "Unlit/Transparent SrcAlpha One";
  static constexpr std::string_view kUnlitAdditiveColored = "Unlit/Additive Colored";
  static constexpr std::string_view kDepthCutout = "Unlit/Depth Cutout";
  static constexpr std::string_view kClipSharpness = "_ClipSharpness";
  // True for the shaders the kit knows (the clipping and depth shaders).
  static bool ShaderExists(std::string_view name);

  UIDrawCall() = default;
  UIDrawCall(const UIDrawCall& other);

  // The set it draws (an opaque key: the panel's render set).
  const void* renderSet() const { return mRenderSet; }
  void SetRenderSet(const void* rs);
  const MaterialPtr& material() const { return mSharedMat; }
  void SetMaterial(MaterialPtr m) { mSharedMat = std::move(m); }
  bool depthPass() const { return mDepthPass; }
  void SetDepthPass(bool v);
  Clipping clipping() const { return mClipping; }
  void SetClipping(Clipping c);
  // Centre x, centre y, half width, half height.
  engine::Vector4 clipRange() const { return mClipRange; }
  void SetClipRange(engine::Vector4 r) { mClipRange = r; }
  engine::Vector2 clipSoftness() const { return mClipSoft; }
  void SetClipSoftness(engine::Vector2 s) { mClipSoft = s; }
  int32_t triangles() const;
  bool needsReset() const { return mReset; }
  void MarkReset() { mReset = true; }

  // Writes the buffers (the first count items of each) into the next mesh.
  // norms and tans may be empty. capacity, the most vertices the buffers can
  // hold, lets the meshes and the index list take their largest size at once,
  // so that a count that goes up and down never allocates again.
  void Set(std::span<const engine::Vector3> verts, std::span<const engine::Vector3> norms,
           std::span<const engine::Vector4> tans, std::span<const engine::Vector2> uvs,
           std::span<const engine::Color32> cols, int32_t capacity = 0);
  void CreateMesh();
  void UpdateTexture();
  void UpdateMaterials();
  // Before the draw pass: rebuilt materials and the clipping copy's values.
  void OnWillRenderObject();

  const MaterialPtr& clippedMaterial() const { return mClippedMat; }
  const MaterialPtr& depthMaterial() const { return mDepthMat; }
  // What the clipping shader would read: texture offset and scale of the
  // clipping copy, and "_ClipSharpness".
  engine::Vector2 clipTextureOffset() const { return mClipOffset; }
  engine::Vector2 clipTextureScale() const { return mClipScale; }
  engine::Vector2 clipSharpness() const { return mClipSharpnessValue; }
  const std::shared_ptr<engine::Mesh>& mesh0() const { return mMesh0; }
  const std::shared_ptr<engine::Mesh>& mesh1() const { return mMesh1; }
  // The mesh shown by the mesh holder (none when cleared).
  const engine::Mesh* shownMesh() const;

  void OnDestroy() override;

 private:
  engine::Mesh* GetMesh(bool& rebuild, int32_t indexCount, int32_t vertexCount);
  void ClearShownMesh();
  std::shared_ptr<engine::Mesh> MakeMesh(int which) const;
  // Drawn by the kit's clipping collector instead of the mesh renderer.
  void SetClippedDrawing(bool on);
  void EnsureRenderer();

  const void* mRenderSet = nullptr;
  MaterialPtr mSharedMat;
  std::shared_ptr<engine::Mesh> mMesh0;
  std::shared_ptr<engine::Mesh> mMesh1;
  int32_t mMesh0Idxs = 0;
  int32_t mMesh1Idxs = 0;
  engine::Ref<engine::MeshFilter> mFilter;
  engine::Ref<engine::MeshRenderer> mRen;
  Clipping mClipping = Clipping::None;
  engine::Vector4 mClipRange;
  engine::Vector2 mClipSoft;
  MaterialPtr mClippedMat;
  MaterialPtr mDepthMat;
  std::vector<int32_t> mIndices;
  bool mHasIndices = false;
  bool mDepthPass = false;
  bool mReset = true;
  bool mEven = true;
  engine::Vector2 mClipOffset;
  engine::Vector2 mClipScale{1, 1};
  engine::Vector2 mClipSharpnessValue;
  std::vector<std::shared_ptr<engine::Material>> materialScratch_;
};

}  // namespace gn
