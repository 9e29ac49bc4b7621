#pragma once
// Helpers over kit widgets: filling a texture widget from a downloadable or
// built-in image, with a generation count so that the answer of an older
// request is never applied, and placing two widgets side by side centred on
// a point.
//
// Loads go through the loader the CDN layer registers (SetLoader); a load's
// answer always comes after the call that started it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/sprite_ui/core/ui_texture.h"
#include "app/texture_path.h"

namespace gn {

class UIWidgetExtension {
 public:
  using TexturePtr = std::shared_ptr<engine::Texture>;

  // One running load as the loader reports it.
  class LoadHandle {
   public:
    virtual ~LoadHandle() = default;
    virtual bool IsDone() const = 0;
    virtual void Cancel() = 0;
  };
  using LoadHandlePtr = std::shared_ptr<LoadHandle>;

  // The loader's options for texture loads: delete the downloaded file once loaded.
  static constexpr uint32_t kAutoDelete = 16;
  struct TextureRequest {
    std::string url;
    std::string filePath;
    std::string version;
    uint32_t options = kAutoDelete;
  };
  using LoadAnswer = std::function<void(bool ok, TexturePtr texture)>;
  using TextureLoader = std::function<LoadHandlePtr(const TextureRequest& request, LoadAnswer answer)>;
  // Registers the loader (none: every download fails at once as not loaded).
  static void SetLoader(TextureLoader loader);

  struct CenterPositionAB {
    float posA = 0;
    float posB = 0;
  };

  // The image of `path`: its download (memory key = url) when it has one,
  // with its texture as the built-in fallback.
  static LoadHandlePtr SetTexture(UITexture* tex, const TexturePath& path, bool isMakePixelPerfect,
                                  bool isAutoVisible, std::function<void(bool)> callback);
  static void ClearTexture(UITexture* tex);
  static void SetTextureFromBuiltIn(UITexture* tex, TexturePtr texture, bool isMakePixelPerfect, bool isAutoVisible);
  static CenterPositionAB CalculateCenterLeftRight(UIWidget* left, UIWidget* right, float leftPadding);
};

// The loader's state kept on a texture widget.
struct WWWGeneration {
  int32_t value = -1;
  bool isAutoVisible = false;
  UIWidgetExtension::LoadHandlePtr result;
};

}  // namespace gn
