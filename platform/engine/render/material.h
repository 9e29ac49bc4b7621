#pragma once
// A material: a shader name, a main texture, a tint colour and a render queue.
// There are no real shaders: the name only chooses the blend mode (normal
// alpha blending, or additive for names with "Additive" or "SrcAlpha One"),
// and a depth-only shader (a name with "Depth") draws nothing visible.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class BlendMode : int32_t { Alpha = 0, Additive = 1, None = 2 };

// The shader names the engine knows (a look-up by name, as the sprite kit
// does before it makes a clipping copy of a material). The known names are
// the unlit transparent, additive and depth families with their clipping
// variants, and the UI and particle defaults; Register adds more.
class Shader {
 public:
  static bool Exists(const std::string& name);
  static void Register(const std::string& name);
};

class Material {
 public:
  explicit Material(std::string shaderName = "Unlit/Transparent Colored");
  Material(const Material& other);
  Material& operator=(const Material& other) = default;
  ~Material();

  // Every material that exists now, in use or not, in no fixed order.
  static std::vector<Material*> LoadedMaterials();

  const std::string& shaderName() const { return shaderName_; }
  void SetShaderName(std::string name);
  BlendMode blendMode() const { return blendMode_; }
  // The blend mode a shader name stands for.
  static BlendMode BlendModeForShader(const std::string& shaderName);

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // A clip rectangle in the local x/y of the meshes drawn with it (what a
  // clipping material cuts to); the draw pass intersects it with the item's own.
  bool hasClipRect() const { return hasClipRect_; }
  const Rect& clipRect() const { return clipRect_; }
  void SetClipRect(const Rect& r) {
    clipRect_ = r;
    hasClipRect_ = true;
  }
  void ClearClipRect() { hasClipRect_ = false; }

 private:
  std::string shaderName_;
  BlendMode blendMode_ = BlendMode::Alpha;
  std::shared_ptr<Texture> mainTexture_;
  Color color_ = Color::white();
  int renderQueue_ = 3000;
  std::string name_;
  bool hasClipRect_ = false;
  Rect clipRect_;
};

}  // namespace engine
