/*
 * Runs a table of shader names through both the blend mode choice and the known-name look-up, then
 * checks registration, a later change of shader and the defaults.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MaterialTest, ShaderNamesChooseTheBlendModeAndKnownNamesAreFound) {
  struct Case {
    const char* shader;
    BlendMode blend;
    bool known;
  };
  // "Custom/Glow Additive" blends additively though it is not known, as the blend mode comes from
  // the text alone.
  const Case cases[] = {
      {"Unlit/Transparent Colored", BlendMode::Alpha, true},
      {"Unlit/Transparent Colored (Packed) (HardClip)", BlendMode::Alpha, true},
      {"Unlit/Additive Colored (SoftClip)", BlendMode::Additive, true},
      {"Unlit/Transparent SrcAlpha One", BlendMode::Additive, true},
      {"Unlit/Depth Cutout", BlendMode::None, true},
      {"UI/Default", BlendMode::Alpha, true},
      {"Custom/Glow Additive", BlendMode::Additive, false},
      {"Unlit/Transparent Colored (Sparkly)", BlendMode::Alpha, false},
  };
  for (const Case& c : cases) {
    Material m(c.shader);
    EXPECT_EQ(m.blendMode(), c.blend) << c.shader;
    EXPECT_EQ(Shader::Exists(c.shader), c.known) << c.shader;
  }
  // Comes after the loop, whose table expects this name to be unknown; a registered name stays in
  // the set.
  Shader::Register("Custom/Glow Additive");
  EXPECT_TRUE(Shader::Exists("Custom/Glow Additive"));
  Material m;
  m.SetShaderName("Particles/Additive");
  EXPECT_EQ(m.blendMode(), BlendMode::Additive);
  EXPECT_EQ(m.color(), Color::white());
  EXPECT_EQ(m.renderQueue(), 3000);
}

}  // namespace
}  // namespace engine
