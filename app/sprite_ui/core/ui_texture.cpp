/*
 * Gives a texture widget its material in one of two ways: a record shared by all batch widgets
 * with the same texture and shader, or a material of the widget's own. Setters store the wanted
 * texture or shader first and then compare it with the record held, moving to another record when
 * they differ. Each record counts its users, so every Open must be paired with one Close. Changes
 * of material run between ResetPanelBegin and ResetPanelEnd, and flags stop these steps from
 * entering themselves again.
 */
#include "app/sprite_ui/core/ui_texture.h"

#include <cmath>
#include <map>

#include "app/sprite_ui/core/unit_quad.h"
#include "engine/core/transform.h"

namespace gn {

using engine::Rect;
using engine::Vector3;
using Record = UITexture::TextureBatchData;

namespace {

// Built on first use and shared by the whole process. The key holds a bare texture pointer, but
// the record itself owns the texture, so the address cannot be reused while the entry exists.
std::map<Record::MapKey, Record::Ptr>& Map() {
  static std::map<Record::MapKey, Record::Ptr> map;
  return map;
}

// A guard flag set for the lifetime of a scope.
class Guard {
 public:
  // The flag ends as false whatever it was before, so callers test it first and return if it is
  // already set.
  explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
  ~Guard() { flag_ = false; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- shared records ----

Record::Ptr Record::Open(const TexturePtr& texture, const std::string& shader) {
  const std::string name = shader.empty() ? UITexture::kDefaultShader : shader;
  MapKey key{texture.get(), name};
  // Indexing inserts an empty slot for an unknown key, which is then filled. The count starts at
  // 0, so the increment below makes it 1 for the first user.
  Ptr& slot = Map()[key];
  if (!slot) {
    slot = std::make_shared<TextureBatchData>();
    slot->_Key = key;
    slot->_Texture = texture;
    slot->_Shader = name;
    slot->_SharedMaterial = std::make_shared<engine::Material>(name);
    slot->_SharedMaterial->SetMainTexture(texture);
  }
  ++slot->_RefCount;
  return slot;
}

// From 2 users the count drops to 1 and nothing else happens; from 1 the record leaves the map and
// loses its material. The caller's pointer is not cleared, so the caller must reset or replace it.
void Record::Close(const Ptr& record) {
  if (!record) return;
  const int32_t before = record->_RefCount--;
  if (before > 1) return;
  auto it = Map().find(record->_Key);
  // Only this very record is erased, not another one that may stand under an equal key.
  if (it != Map().end() && it->second == record) Map().erase(it);
  // The material goes with the record; widgets still pointing at it let go when they switch.
  record->_SharedMaterial.reset();
}

int32_t Record::LiveCount() { return static_cast<int32_t>(Map().size()); }

// ---- the widget ----

UITexture::UITexture(const UITexture& other)
    : engine::ComponentOf<UITexture, UIWidget>(other),
      mRect(other.mRect),
      mShader(other.mShader),
      mTexture(other.mTexture),
      mBatchRendering(other.mBatchRendering) {
  // The copy must not go on using the source's material; material() makes one when asked. No
  // record is copied either, so the user count stays right.
  mMat.reset();
}

const std::string& UITexture::ShaderOrDefault() {
  if (mShader.empty()) mShader = kDefaultShader;
  return mShader;
}

UIWidget::MaterialPtr UITexture::MakeOwnMaterial(const std::string& shader, const TexturePtr& texture) {
  auto m = std::make_shared<engine::Material>(shader);
  m->SetMainTexture(texture);
  return m;
}

void UITexture::SetUvRect(const Rect& r) {
  if (mRect == r) return;
  mRect = r;
  MarkAsChanged();
}

void UITexture::SetIsBatchRendering(bool v) {
  mBatchRendering = v;
  // Forced, so the state is rebuilt even if the mode is the same as before.
  DoAutoOpenCloseBatchData(true);
}

void UITexture::AutoOpenCloseBatchData(bool force) { DoAutoOpenCloseBatchData(force); }

// Without force it acts only when the mode and the record held disagree.
void UITexture::DoAutoOpenCloseBatchData(bool force) {
  if (mBatchUpdating1) return;
  Guard guard(mBatchUpdating1);
  if (mBatchRendering) {
    if (!mBatchData || force) OpenBatchNode();
  } else if (mBatchData || force) {
    CloseBatchNode();
  }
}

void UITexture::OpenBatchNode() {
  UIPanel* p = ResetPanelBegin();
  const std::string shaderName = ShaderOrDefault();
  // The new record is opened before the old one is closed. If both are the same and this is its
  // only user, the count goes 1, 2, 1; closing first would reach 0 and destroy the material.
  TextureBatchData::Ptr next = TextureBatchData::Open(mTexture, shaderName);
  TextureBatchData::Close(mBatchData);
  mBatchData = next;
  // Set directly: the bracket moves the widget to the new render set.
  mMat = next->SharedMaterial();
  if (mTexture != next->Texture() || mTex != next->Texture()) {
    mTexture = next->Texture();
    mTex = next->Texture();
  }
  if (mShader != next->Shader()) mShader = next->Shader();
  mDynamicMat.reset();
  ResetPanelEnd(p);
}

void UITexture::CloseBatchNode() {
  UIPanel* p = ResetPanelBegin();
  TextureBatchData::Close(mBatchData);
  mBatchData.reset();
  mDynamicMat = MakeOwnMaterial(ShaderOrDefault(), mTexture);
  mMat = mDynamicMat;
  mTex = mTexture;
  ResetPanelEnd(p);
}

void UITexture::UpdateBatchData() { DoUpdateBatchData(); }

// Does nothing outside batch mode. A widget with no record yet opens one; otherwise it moves only
// if its texture or shader differs from the record's.
void UITexture::DoUpdateBatchData() {
  if (mBatchUpdating2 || !mBatchRendering) return;
  Guard guard(mBatchUpdating2);
  if (mBatchData) {
    if (mTexture != mBatchData->Texture() || mShader != mBatchData->Shader()) OpenBatchNode();
  } else {
    DoAutoOpenCloseBatchData(true);
  }
}

UIWidget::MaterialPtr UITexture::material() {
  if (mBatchRendering && mBatchData) return mBatchData->SharedMaterial();
  if (!mMat && !mCreatingMat) {
    // The flag keeps a nested call from creating a second material while this one is being set up.
    Guard guard(mCreatingMat);
    mDynamicMat = MakeOwnMaterial(ShaderOrDefault(), nullptr);
    TexturePtr tex = mainTexture();
    if (mDynamicMat->mainTexture() != tex) mDynamicMat->SetMainTexture(tex);
    // The base setter is called directly, as the override ignores materials in batch mode while no
    // record is held.
    UIWidget::SetMaterial(mDynamicMat);
  }
  return mMat;
}

void UITexture::SetMaterial(MaterialPtr value) {
  if (!mBatchRendering) {
    if (mDynamicMat && mDynamicMat != value) mDynamicMat.reset();
    UIWidget::SetMaterial(std::move(value));
    return;
  }
  // Before a record is held there is nothing to share into: the call is ignored.
  if (!mBatchData || value == mBatchData->SharedMaterial()) return;
  // In batch mode only the texture and shader are taken from the given material; the widget then
  // uses the shared material for that pair, not the object passed in.
  mTex = value ? value->mainTexture() : nullptr;
  mTexture = mTex;
  mShader = value ? value->shaderName() : kDefaultShader;
  DoUpdateBatchData();
}

UIWidget::TexturePtr UITexture::mainTexture() {
  if (mBatchRendering && mBatchData) return mBatchData->Texture();
  if (mTexture) return mTexture;
  return mMat ? mMat->mainTexture() : nullptr;
}

void UITexture::SetMainTexture(TexturePtr value) {
  mTexture = value;
  if (mBatchRendering) {
    DoUpdateBatchData();
    return;
  }
  // A material set from outside is replaced by an own one first, so the new texture does not go
  // into a material others may be using.
  if (!mMat || mMat != mDynamicMat) {
    mDynamicMat = MakeOwnMaterial(ShaderOrDefault(), mTexture);
    UIWidget::SetMaterial(mDynamicMat);
  }
  UIWidget::SetMainTexture(std::move(value));
}

std::string UITexture::shader() {
  if (mBatchRendering && mBatchData) return mBatchData->Shader();
  // The name found is stored, so a later material of the widget's own uses the same shader.
  if (mShader.empty()) mShader = mMat ? mMat->shaderName() : kDefaultShader;
  if (mShader.empty()) mShader = kDefaultShader;
  return mShader;
}

void UITexture::SetShader(const std::string& s) {
  if (mShader == s) return;
  mShader = s;
  if (mBatchRendering)
    DoUpdateBatchData();
  else if (MaterialPtr m = material())
    m->SetShaderName(s);
}

void UITexture::MakePixelPerfect() {
  if (TexturePtr tex = mainTexture())
    cachedTransform()->SetLocalScale({mRect.width * static_cast<float>(tex->width()),
                                      mRect.height * static_cast<float>(tex->height()), 1});
  UIWidget::MakePixelPerfect();
}

void UITexture::OnFill(KitList<Vector3>& verts, KitList<engine::Vector2>& uvs, KitList<engine::Color32>& cols) {
  FillUnitQuad(verts, uvs, cols, mRect, mColor.ToColor32());
}

// A copied widget may have batch mode on but no record; this opens it. With the mode off nothing
// happens, and the material is made on demand.
void UITexture::OnAwake() { DoAutoOpenCloseBatchData(false); }

void UITexture::OnDestroy() {
  UIWidget::OnDestroy();
  mDynamicMat.reset();
  // Without this the record's count would never reach 0 and its material would stay alive.
  TextureBatchData::Close(mBatchData);
  mBatchData.reset();
  wwwGeneration.reset();
}

}  // namespace gn
