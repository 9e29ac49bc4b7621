/*
 * Checks the fitting arithmetic on a wide and a narrow screen, then the one-time capture, the
 * printed form and the case without a 2D layer. The fixture builds the layer that supplies the
 * design size, and each test sets a screen size before calling ScreenEx::Init().
 */
#include "app/shell/screen_ex.h"

#include <gtest/gtest.h>

#include "app/shell/shell_hooks.h"
#include "app/ui/kit/two_d_system.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"

namespace gn {
namespace {

class ScreenExTest : public ::testing::Test {
 protected:
  // The design size comes from the live 2D layer (1136 x 640 as authored).
  void SetUp() override {
    // The captured size is static and outlives a test, so it is cleared here as well as in
    // TearDown().
    shell_hooks::ResetScreenEx();
    twoD_ = engine::GameObject::Create("2DSystem");
    twoD_->AddComponent<engine::Camera>();
    twoD_->AddComponent<_2DSystem>();
  }
  void TearDown() override {
    shell_hooks::ResetScreenEx();
    engine::Screen::Reset();
  }
  // As a member it is constructed before SetUp() runs, so the engine exists when the game object
  // is created.
  engine::ManualEngine engine_;
  engine::GameObject* twoD_ = nullptr;
};

TEST_F(ScreenExTest, FitsTheDesignIntoTheScreen) {
  struct Case {
    int32_t w, h;
    bool addHorizontal;
    float ratio;
    engine::Vector2 unreal;
  };
  // In the second case the ratios are 2048 / 1136, about 1.80, and 1536 / 640 = 2.4. The width
  // ratio is the smaller, so the height becomes 1536 x 1136 / 2048 = 852.
  const Case cases[] = {
      {2560, 1280, true, 2.0f, {1280, 640}},
      {2048, 1536, false, 2048.0f / 1136, {1136, 852}},
  };
  for (const Case& c : cases) {
    // Without this, Init() would keep the first case's size for the second.
    shell_hooks::ResetScreenEx();
    engine::Screen::SetSize(c.w, c.h);
    ScreenEx::Init();
    EXPECT_EQ(ScreenEx::IsAddHorizontal(), c.addHorizontal) << c.w;
    EXPECT_FLOAT_EQ(ScreenEx::Ratio(), c.ratio) << c.w;
    EXPECT_FLOAT_EQ(ScreenEx::Unreal().x, c.unreal.x) << c.w;
    EXPECT_FLOAT_EQ(ScreenEx::Unreal().y, c.unreal.y) << c.w;
  }
}

TEST_F(ScreenExTest, TheRealSizeIsCapturedOnceAndPrinted) {
  engine::Screen::SetSize(2560, 1280);
  ScreenEx::Init();
  engine::Screen::SetSize(800, 600);
  ScreenEx::Init();
  EXPECT_EQ(ScreenEx::Real(), engine::Vector2(2560, 1280));
  EXPECT_EQ(ScreenEx::ToString(),
            "[ScreenEx] real : (2560.0, 1280.0), unreal : (1280.0, 640.0), ratio : 2\n"
            "manual : (1136.0, 640.0), xRatio : 2.253521, yRatio : 2");

  engine::Object::DestroyImmediate(twoD_);  // no 2D layer
  EXPECT_EQ(ScreenEx::Manual(), engine::Vector2(0, 0));
}

}  // namespace
}  // namespace gn
