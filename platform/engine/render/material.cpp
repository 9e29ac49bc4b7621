#include "engine/render/material.h"

namespace engine {

Material::Material(std::string shaderName) { SetShaderName(std::move(shaderName)); }

void Material::SetShaderName(std::string name) {
  shaderName_ = std::move(name);
  blendMode_ = BlendModeForShader(shaderName_);
}

BlendMode Material::BlendModeForShader(const std::string& shaderName) {
  if (shaderName.find("Depth") != std::string::npos) return BlendMode::None;
  if (shaderName.find("Additive") != std::string::npos || shaderName.find("SrcAlpha One") != std::string::npos)
    return BlendMode::Additive;
  return BlendMode::Alpha;
}

}  // namespace engine
