#pragma once
// The widget that draws one texture (or a rectangle of it) as a quad, for
// images outside an atlas. In batch rendering mode all texture widgets
// showing the same texture with the same shader share one reference-counted
// material, so they fall into one render set and one draw call; otherwise
// each widget owns a material of its own.

#include <cstdint>
#include <memory>
#include <string>

#include "app/sprite_ui/core/ui_widget.h"

namespace gn {

struct WWWGeneration;

class UITexture : public engine::ComponentOf<UITexture, UIWidget> {
 public:
  static constexpr const char* kDefaultShader = "Unlit/Texture";

  // One shared material for a (texture, shader) pair, with the count of the
  // widgets using it. Records are keyed by the texture's identity and the
  // shader itself, so two pairs never share a record by a hash collision.
  class TextureBatchData {
   public:
    struct MapKey {
      const engine::Texture* texture = nullptr;
      std::string shader;
      bool operator<(const MapKey& o) const {
        return texture != o.texture ? std::less<const engine::Texture*>()(texture, o.texture) : shader < o.shader;
      }
      bool operator==(const MapKey& o) const = default;
    };
    using Ptr = std::shared_ptr<TextureBatchData>;

    // A missing shader becomes "Unlit/Texture".
    static Ptr Open(const TexturePtr& texture, const std::string& shader);
    static void Close(const Ptr& record);
    // The live records (for checks).
    static int32_t LiveCount();

    const MapKey& Key() const { return _Key; }
    const TexturePtr& Texture() const { return _Texture; }
    const std::string& Shader() const { return _Shader; }
    const MaterialPtr& SharedMaterial() const { return _SharedMaterial; }
    int32_t RefCount() const { return _RefCount; }

   private:
    int32_t _RefCount = 0;
    MapKey _Key;
    TexturePtr _Texture;
    std::string _Shader;
    MaterialPtr _SharedMaterial;
  };

  UITexture() = default;
  // A copy takes the settings; materials and records are its own.
  UITexture(const UITexture& other);

  const engine::Rect& uvRect() const { return mRect; }
  void SetUvRect(const engine::Rect& r);
  bool isBatchRendering() const { return mBatchRendering; }
  void SetIsBatchRendering(bool v);
  void AutoOpenCloseBatchData(bool force);
  void UpdateBatchData();
  std::string shader();
  void SetShader(const std::string& s);
  bool hasDynamicMaterial() const { return static_cast<bool>(mDynamicMat); }
  const TextureBatchData::Ptr& batchData() const { return mBatchData; }

  MaterialPtr material() override;
  void SetMaterial(MaterialPtr value) override;
  TexturePtr mainTexture() override;
  void SetMainTexture(TexturePtr value) override;
  void MakePixelPerfect() override;
  void OnFill(KitList<engine::Vector3>& verts, KitList<engine::Vector2>& uvs,
              KitList<engine::Color32>& cols) override;
  void OnAwake() override;
  bool OnKeepMaterial() const override { return true; }
  void OnDestroy() override;

  // The image loader's generation (see UIWidgetExtension).
  std::shared_ptr<WWWGeneration> wwwGeneration;

 private:
  void DoAutoOpenCloseBatchData(bool force);
  void DoUpdateBatchData();
  void OpenBatchNode();
  void CloseBatchNode();
  const std::string& ShaderOrDefault();
  MaterialPtr MakeOwnMaterial(const std::string& shader, const TexturePtr& texture);

  engine::Rect mRect{0, 0, 1, 1};
  std::string mShader;
  TexturePtr mTexture;
  MaterialPtr mDynamicMat;
  bool mCreatingMat = false;
  bool mBatchRendering = false;
  TextureBatchData::Ptr mBatchData;
  bool mBatchUpdating1 = false;
  bool mBatchUpdating2 = false;
};

}  // namespace gn
