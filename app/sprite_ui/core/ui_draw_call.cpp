/*
 * Builds a draw call's quads into a mesh and keeps the materials and the drawing path that show
 * it. Set() writes the buffers alternately into two meshes and hands the one just written to the
 * mesh filter. Changes to clipping, depth pass or render set only raise mReset;
 * OnWillRenderObject() then rebuilds the materials. After that it picks the path: the object's own
 * mesh renderer, or one collector shared by the clipped draw calls through Clipped().
 */
#include "app/sprite_ui/core/ui_draw_call.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/layers.h"
#include "engine/render/render_pipeline.h"
#include "foundation/debug_x.h"

namespace gn {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
// The clipping shaders and the depth shader the kit ships.
constexpr std::array<std::string_view, 16> kShaders = {
    "Unlit/Transparent Colored (HardClip)",
    "Unlit/Transparent Colored (AlphaClip)",
    "Unlit/Transparent Colored (SoftClip)",
    "Unlit/Transparent Colored (Packed) (HardClip)",
    "Unlit/Transparent Colored (Packed) (AlphaClip)",
    "Unlit/Transparent Colored (Packed) (SoftClip)",
    "Unlit/Transparent Colored (DynamicFont) (HardClip)",
    "Unlit/Transparent Colored (DynamicFont) (AlphaClip)",
    "Unlit/Transparent Colored (DynamicFont) (SoftClip)",
    "Unlit/Transparent SrcAlpha One (HardClip)",
    "Unlit/Transparent SrcAlpha One (AlphaClip)",
    "Unlit/Transparent SrcAlpha One (SoftClip)",
    "Unlit/Additive Colored (HardClip)",
    "Unlit/Additive Colored (AlphaClip)",
    "Unlit/Additive Colored (SoftClip)",
    "Unlit/Depth Cutout",
};

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// Draw calls with a clipping copy are drawn by the kit's own collector, which
// cuts them to their clip rectangle; their mesh renderer stays off meanwhile
// (the engine's mesh renderers draw without a clip rectangle).
struct ClippedState {
  // Plain pointers that own nothing: a draw call has to take itself out before it goes away, which
  // OnDestroy does.
  std::vector<UIDrawCall*> drawCalls;
  engine::RenderPipeline::CollectorId collector = 0;
};
ClippedState& Clipped() {
  static ClippedState state;
  return state;
}
}  // namespace

bool UIDrawCall::ShaderExists(std::string_view name) {
  return std::find(kShaders.begin(), kShaders.end(), name) != kShaders.end() || name == kUnlitTransparentColored;
}

// Only the shared material and the clipping mode are taken over. The meshes, derived materials and
// components start at their defaults, so the copy never writes into the other's meshes.
UIDrawCall::UIDrawCall(const UIDrawCall& other)
    : engine::ComponentOf<UIDrawCall>(other), mSharedMat(other.mSharedMat), mClipping(other.mClipping) {}

void UIDrawCall::SetRenderSet(const void* rs) {
  if (mRenderSet == rs) return;
  mRenderSet = rs;
  mReset = true;
}

void UIDrawCall::SetDepthPass(bool v) {
  if (mDepthPass == v) return;
  mDepthPass = v;
  mReset = true;
}

void UIDrawCall::SetClipping(Clipping c) {
  if (mClipping == c) return;
  mClipping = c;
  mReset = true;
}

// Four vertices make two triangles, hence half the vertex count: 8 vertices give 4.
int32_t UIDrawCall::triangles() const {
  const engine::Mesh* m = mEven ? mMesh0.get() : mMesh1.get();  // the mesh written last
  return m ? m->vertexCount() / 2 : 0;
}

const engine::Mesh* UIDrawCall::shownMesh() const {
  return mFilter ? mFilter->sharedMesh().get() : nullptr;
}

void UIDrawCall::ClearShownMesh() {
  if (mFilter && mFilter->sharedMesh()) mFilter->sharedMesh()->Clear();
}

// Components already on the object are reused before new ones are added.
void UIDrawCall::EnsureRenderer() {
  if (!mFilter) mFilter = GetComponent<engine::MeshFilter>();
  if (!mFilter) mFilter = gameObject()->AddComponent<engine::MeshFilter>();
  if (!mRen) mRen = GetComponent<engine::MeshRenderer>();
  if (!mRen) {
    mRen = gameObject()->AddComponent<engine::MeshRenderer>();
    // UpdateMaterials stops short of the renderer while there is none, so a newly added one must
    // be given its materials here.
    UpdateMaterials();
  }
}

// The two meshes carry the material's name: "Mesh0 for ..." and "Mesh1 for ...".
std::shared_ptr<engine::Mesh> UIDrawCall::MakeMesh(int which) const {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->MarkDynamic();
  mesh->SetName((which == 0 ? "Mesh0 for " : "Mesh1 for ") + (mSharedMat ? mSharedMat->name() : std::string()));
  return mesh;
}

// Makes at most one mesh per call, the first and then the second, and none without a material.
void UIDrawCall::CreateMesh() {
  if (!mSharedMat) return;
  if (!mMesh0)
    mMesh0 = MakeMesh(0);
  else if (!mMesh1)
    mMesh1 = MakeMesh(1);
}

// Flips to the other mesh and reports through rebuild whether its indices must be written again.
// Each mesh remembers its own index count because the two lag behind each other: after Set() with
// 4, 8 and 8 vertices, the third call finds mIndices unchanged, yet its mesh still holds 6 indices
// instead of 12. The vertex count is compared too, since ClearShownMesh empties a mesh without
// touching the remembered count.
engine::Mesh* UIDrawCall::GetMesh(bool& rebuild, int32_t indexCount, int32_t vertexCount) {
  mEven = !mEven;
  std::shared_ptr<engine::Mesh>& mesh = mEven ? mMesh0 : mMesh1;
  int32_t& idxs = mEven ? mMesh0Idxs : mMesh1Idxs;
  if (!mesh) {
    mesh = MakeMesh(mEven ? 0 : 1);
    idxs = indexCount;
    rebuild = true;
  } else if (rebuild || idxs != indexCount || mesh->vertexCount() != vertexCount) {
    mesh->Clear();
    idxs = indexCount;
    rebuild = true;
  }
  return mesh.get();
}

void UIDrawCall::Set(std::span<const Vector3> verts, std::span<const Vector3> norms, std::span<const Vector4> tans,
                     std::span<const Vector2> uvs, std::span<const Color32> cols, int32_t capacity) {
  const int32_t n = static_cast<int32_t>(verts.size());
  // Normals and tangents are optional, but positions, UVs and colours must match in number and
  // form whole quads. A refused buffer empties the shown mesh, so no old picture stays up.
  if (!(n > 0 && n % 4 == 0 && static_cast<int32_t>(uvs.size()) == n && static_cast<int32_t>(cols.size()) == n)) {
    ClearShownMesh();
    Ext::DebugX::LogError(std::string_view("UIWidgets must fill the buffer with 4 vertices per quad. Found " +
                                           std::to_string(n)));
    return;
  }
  EnsureRenderer();
  if (n >= 65000) {
    ClearShownMesh();
    Ext::DebugX::LogError(std::string_view("Too many vertices on one panel: " + std::to_string(n)));
    return;
  }
  bool rebuild = false;
  const int32_t indexCount = (n / 2) * 3;
  // Room is rounded down to whole quads and capped at the largest one below the 65000 limit. With
  // 4 vertices and a capacity of 10 it is 8 vertices, or 12 indices.
  const int32_t roomFor = std::min(std::max(capacity, n) / 4 * 4, 64996);
  // The index pattern depends on nothing but the vertex count, so it is kept until that changes.
  // The first quad is 0, 1, 2 and 2, 3, 0; the next starts at 4.
  if (!mHasIndices || static_cast<int32_t>(mIndices.size()) != indexCount) {
    mIndices.reserve(static_cast<size_t>((roomFor / 2) * 3));
    mIndices.resize(static_cast<size_t>(indexCount));
    size_t k = 0;
    for (int32_t i = 0; i < n; i += 4) {
      mIndices[k++] = i;
      mIndices[k++] = i + 1;
      mIndices[k++] = i + 2;
      mIndices[k++] = i + 2;
      mIndices[k++] = i + 3;
      mIndices[k++] = i;
    }
    mHasIndices = true;
    rebuild = true;
  }
  engine::Mesh* mesh = GetMesh(rebuild, indexCount, n);
  if (rebuild) {
    mesh->MutableVertices().reserve(static_cast<size_t>(roomFor));
    mesh->MutableUVs().reserve(static_cast<size_t>(roomFor));
    mesh->MutableColors32().reserve(static_cast<size_t>(roomFor));
    mesh->MutableTriangles(0).reserve(static_cast<size_t>((roomFor / 2) * 3));
  }
  mesh->SetVertices(verts);
  if (!norms.empty()) mesh->SetNormals(norms);
  if (!tans.empty()) mesh->SetTangents(tans);
  mesh->SetUVs(uvs);
  mesh->SetColors32(cols);
  if (rebuild) mesh->SetTriangles(mIndices);
  mesh->RecalculateBounds();
  const std::shared_ptr<engine::Mesh>& shown = mEven ? mMesh0 : mMesh1;
  if (mFilter->sharedMesh() != shown) mFilter->SetSharedMesh(shown);
}

// The clipped material is a copy, so changing its shader leaves other users of the shared material
// alone.
void UIDrawCall::UpdateMaterials() {
  if (mClipping == Clipping::None) {
    mClippedMat.reset();
  } else if (mSharedMat) {
    const std::string& shader = mSharedMat->shaderName();
    std::string family;
    if (Contains(shader, kTransparentColored)) {
      family = kUnlitTransparentColored;
      if (Contains(shader, kPacked))
        family += kPacked;
      else if (Contains(shader, kDynamicFont))
        family += kDynamicFont;
    } else if (Contains(shader, kSrcAlphaOne)) {
      family = kUnlitSrcAlphaOne;
    } else if (Contains(shader, kAdditive)) {
      family = kUnlitAdditiveColored;
    }
    std::string_view suffix = mClipping == Clipping::HardClip    ? kHardClip
                              : mClipping == Clipping::AlphaClip ? kAlphaClip
                                                                 : kSoftClip;
    std::string name = family.empty() ? std::string() : family + std::string(suffix);
    // The assembled name must match a known shader, such as "Unlit/Transparent Colored (Packed)
    // (SoftClip)". Otherwise the mode falls back to None and the shared material is drawn
    // unclipped; asking for the same mode later counts as a change and tries again.
    if (name.empty() || !ShaderExists(name)) {
      mClipping = Clipping::None;
      mClippedMat.reset();
    } else {
      mClippedMat = std::make_shared<engine::Material>(*mSharedMat);
      mClippedMat->SetShaderName(name);
    }
  }
  if (mDepthPass) {
    if (!mDepthMat) {
      mDepthMat = std::make_shared<engine::Material>(std::string(kDepthCutout));
      if (mSharedMat) mDepthMat->SetMainTexture(mSharedMat->mainTexture());
    }
  } else {
    mDepthMat.reset();
  }
  const std::shared_ptr<engine::Material>& drawn = mClippedMat ? mClippedMat : mSharedMat;
  if (!mRen) return;
  // The depth material comes first, the order the collector uses as well. The list is set only
  // when it differs.
  if (mDepthMat) {
    const auto& current = mRen->sharedMaterials();
    if (!(current.size() == 2 && current[0] == mDepthMat && current[1] == drawn))
      mRen->SetSharedMaterials({mDepthMat, drawn});
  } else if (mRen->sharedMaterials().size() != 1 || mRen->sharedMaterial() != drawn) {
    mRen->SetSharedMaterials({drawn});
  }
}

// The clipped copy does not follow the shared material, so a texture swapped there is carried over
// before each drawing.
void UIDrawCall::UpdateTexture() {
  if (mClippedMat && mSharedMat && mClippedMat->mainTexture() != mSharedMat->mainTexture())
    mClippedMat->SetMainTexture(mSharedMat->mainTexture());
}

void UIDrawCall::OnWillRenderObject() {
  if (mReset) {
    mReset = false;
    UpdateMaterials();
  }
  UpdateTexture();
  // Must follow UpdateMaterials, which decides whether a clipped material exists.
  SetClippedDrawing(mClippedMat != nullptr);
  if (mClippedMat) {
    float hw = mClipRange.z, hh = mClipRange.w;
    // The range holds the centre in x, y and half the size in z, w. Position * scale + offset then
    // runs from -1 to 1 across it: with centre 10 and half width 50, scale is 0.02 and offset
    // -0.2, so x = 60 gives 1.
    mClipOffset = Vector2(-mClipRange.x / hw, -mClipRange.y / hh);
    mClipScale = Vector2(1 / hw, 1 / hh);
    mClipSharpnessValue = Vector2(mClipSoft.x > 0 ? hw / mClipSoft.x : 1000.0f, mClipSoft.y > 0 ? hh / mClipSoft.y : 1000.0f);
  }
}

// Can be called repeatedly with the same value: the draw call is listed once, and its renderer is
// off while the collector draws it, so it is not drawn twice.
void UIDrawCall::SetClippedDrawing(bool on) {
  auto& st = Clipped();
  auto at = std::find(st.drawCalls.begin(), st.drawCalls.end(), this);
  if (!on) {
    if (at != st.drawCalls.end()) st.drawCalls.erase(at);
    if (mRen && !mRen->enabled()) mRen->SetEnabled(true);
    return;
  }
  if (at == st.drawCalls.end()) st.drawCalls.push_back(this);
  if (mRen && mRen->enabled()) mRen->SetEnabled(false);
  // One collector serves the whole list and is added again only if the pipeline no longer has it.
  if (st.collector && engine::RenderPipeline::HasCollector(st.collector)) return;
  engine::RenderPipeline::AttachToEngine();
  st.collector = engine::RenderPipeline::AddCollector(10, [](engine::DrawList& list) {
    if (!list.wantsItems()) return;
    for (UIDrawCall* dc : Clipped().drawCalls) {
      // Entries stay listed while their object is inactive, so that is checked at each collection.
      if (!dc->IsAlive() || !dc->gameObject()->activeInHierarchy() || !dc->mClippedMat || !dc->mFilter) continue;
      const engine::Mesh* mesh = dc->mFilter->sharedMesh().get();
      if (!mesh || mesh->vertexCount() == 0) continue;
      engine::DrawItem item;
      item.mesh = mesh;
      if (dc->mDepthMat) item.AddMaterial(dc->mDepthMat.get());
      item.AddMaterial(dc->mClippedMat.get());
      item.localToWorld = dc->transform()->localToWorldMatrix();
      item.layer = dc->gameObject()->layer();
      item.hasClipRect = true;
      const engine::Vector4& r = dc->mClipRange;
      // From centre and half size to corner and full size: (0, 0, 50, 30) becomes (-50, -30, 100,
      // 60).
      item.clipRect = engine::Rect(r.x - r.z, r.y - r.w, 2 * r.z, 2 * r.w);
      list.Add(item);
    }
  });
}

void UIDrawCall::OnDestroy() {
  // Leaves the shared list first, so the collector cannot reach this object once its meshes and
  // materials are dropped.
  SetClippedDrawing(false);
  mMesh0.reset();
  mMesh1.reset();
  mClippedMat.reset();
  mDepthMat.reset();
}

}  // namespace gn
