/*
 * Holds the set of known shader names and ties each material's blend mode to its shader name. The
 * two are independent: a name outside the set still gets a blend mode from its text. Constructors
 * and the destructor keep the live set in step with the materials that exist, which is what
 * LoadedMaterials reads.
 */
#include "engine/render/material.h"

#include <set>

#include "engine/render/live_set.h"

namespace engine {

namespace {
struct ShaderNames {
  std::set<std::string, std::less<>> names;
  ShaderNames() {
    const char* families[] = {"Unlit/Transparent Colored", "Unlit/Transparent Colored (Packed)",
                              "Unlit/Transparent Colored (DynamicFont)", "Unlit/Transparent SrcAlpha One",
                              "Unlit/Additive Colored"};
    for (const char* f : families) {
      names.insert(f);
      // Each family gives four names, the plain one and three clipping variants.
      for (const char* clip : {" (HardClip)", " (AlphaClip)", " (SoftClip)"}) names.insert(std::string(f) + clip);
    }
    for (const char* n : {"Unlit/Depth Cutout", "Unlit/Transparent", "UI/Default", "Particles/Additive",
                          "Particles/Alpha Blended"})
      names.insert(n);
  }
};
ShaderNames& Names() {
  static ShaderNames names;
  return names;
}
}  // namespace

bool Shader::Exists(const std::string& name) { return Names().names.count(name) != 0; }
void Shader::Register(const std::string& name) { Names().names.insert(name); }

Material::Material(std::string shaderName) {
  // Going through the setter makes the blend mode match the name from the start.
  SetShaderName(std::move(shaderName));
  LiveSetOf<Material>().Add(this);
}

// Written out because a copy has its own address and must enter the live set itself. A new field
// has to be added to this list too, or copies lose it. The texture is shared, not duplicated.
Material::Material(const Material& other)
    : shaderName_(other.shaderName_),
      blendMode_(other.blendMode_),
      mainTexture_(other.mainTexture_),
      color_(other.color_),
      renderQueue_(other.renderQueue_),
      name_(other.name_),
      hasClipRect_(other.hasClipRect_),
      clipRect_(other.clipRect_) {
  LiveSetOf<Material>().Add(this);
}

Material::~Material() { LiveSetOf<Material>().Remove(this); }

std::vector<Material*> Material::LoadedMaterials() { return LiveSetOf<Material>().Snapshot(); }

void Material::SetShaderName(std::string name) {
  shaderName_ = std::move(name);
  // Reads the member, since the parameter has just been moved from.
  blendMode_ = BlendModeForShader(shaderName_);
}

BlendMode Material::BlendModeForShader(const std::string& shaderName) {
  // Tested first, so a name with both "Depth" and "Additive" gives None.
  if (shaderName.find("Depth") != std::string::npos) return BlendMode::None;
  if (shaderName.find("Additive") != std::string::npos || shaderName.find("SrcAlpha One") != std::string::npos)
    return BlendMode::Additive;
  return BlendMode::Alpha;
}

}  // namespace engine
