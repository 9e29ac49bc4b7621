/*
 * Sets the engine's screen to chosen pixel sizes and compares the ratio class, size type, design
 * size and extended sizes with worked values. The class is cached in a static after its first
 * measurement, so UseScreen changes the size and forgets the class in one step, and TearDown does
 * the same for the tests that follow. The last test runs the 2D camera system through the same
 * screen sizes, because its camera size depends on them too.
 */
#include "app/ui/kit/screen_helper.h"

#include <gtest/gtest.h>

#include "app/ui/kit/screen_helper_test_support.h"
#include "app/ui/kit/two_d_system.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D {
namespace {

using Type = ScreenHelper::ScreenType;
using Size = ScreenHelper::SizeType;

class ScreenHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    width_ = engine::Screen::Width();
    height_ = engine::Screen::Height();
  }
  void TearDown() override {
    engine::Screen::SetSize(width_, height_);
    ScreenHelperTestAccess::ForgetScreenRatio();
  }
  // Both steps are needed: with SetSize alone, GetScreenRatio would go on answering for the
  // earlier screen.
  static void UseScreen(int32_t w, int32_t h) {
    engine::Screen::SetSize(w, h);
    ScreenHelperTestAccess::ForgetScreenRatio();
  }
  int32_t width_ = 0, height_ = 0;
};

TEST_F(ScreenHelperTest, ClassesSizeTypesAndDesignSizes) {
  struct Row {
    int32_t w, h;
    Type type;
    Size size;
    engine::Vector2 design;
    bool enabled;
  };
  // The design size keeps one side of 1136 x 640 and rounds the other: 1500 x 1000 gives 1136 x
  // 1000 / 1500 = 757.33, so 757, and 2000 x 970 gives 640 x 2000 / 970 = 1319.6, so 1320.
  const Row rows[] = {
      {1920, 1080, Type::ratio_16v9, Size::Invalid, {1136, 640}, false},
      {2048, 1536, Type::ratio_4v3, Size::Vertical, {1136, 852}, true},
      {2340, 1080, Type::ratio_19_5v9, Size::Horizontal, {1387, 640}, true},
      {2000, 1100, Type::ratio_16v9, Size::Invalid, {1136, 640}, false},  // r 0.55: narrower, still 16:9
      {1500, 1000, Type::ratio_3v2, Size::Vertical, {1136, 757}, true},
      {1600, 1000, Type::ratio_16v10, Size::Vertical, {1136, 710}, true},
      {2000, 1000, Type::ratio_18v9, Size::Horizontal, {1280, 640}, true},
      {2000, 970, Type::ratio_18_5v9, Size::Horizontal, {1320, 640}, true},
      {2000, 945, Type::ratio_19v9, Size::Horizontal, {1354, 640}, true},
      {2000, 880, Type::Unkwoun, Size::Horizontal, {1455, 640}, false},
  };
  for (const Row& row : rows) {
    UseScreen(row.w, row.h);
    EXPECT_EQ(ScreenHelper::GetScreenRatio(), row.type) << row.w << "x" << row.h;
    EXPECT_EQ(ScreenHelper::GetSizeType(), row.size) << row.w << "x" << row.h;
    EXPECT_EQ(ScreenHelper::GetCurrentScreenSize(), row.design) << row.w << "x" << row.h;
    EXPECT_EQ(ScreenHelper::IsEnableResolution(), row.enabled) << row.w << "x" << row.h;
  }
}

TEST_F(ScreenHelperTest, TheClassIsMeasuredOnce) {
  UseScreen(1920, 1080);
  EXPECT_EQ(ScreenHelper::GetScreenRatio(), Type::ratio_16v9);
  // Changes the size without forgetting the class, so the 4:3 screen must still answer as 16:9.
  engine::Screen::SetSize(2048, 1536);
  EXPECT_EQ(ScreenHelper::GetScreenRatio(), Type::ratio_16v9);
}

TEST_F(ScreenHelperTest, ExtendedSizesKeepTheirShape) {
  UseScreen(2340, 1080);
  engine::Vector2 result;
  ScreenHelper::ConvertExtendSize({1136, 640}, result, Size::Invalid);
  EXPECT_FLOAT_EQ(result.x, 1387);
  // The extended width of 1387 keeps the 16:9 shape: 1387 x 9 / 16 = 780.1875.
  EXPECT_FLOAT_EQ(result.y, 780.1875f);
  ScreenHelper::ConvertExtendSize({1136, 640}, result, Size::Horizontal);
  EXPECT_EQ(result, engine::Vector2(1136, 640));
  // One unit more than the unrounded design width, 640 x 2340 / 1080 = 1386.67.
  EXPECT_NEAR(ScreenHelper::GetScreenPosition().x, 1387.67f, 0.01f);

  UseScreen(2048, 1536);
  ScreenHelper::ConvertExtendSize({1136, 640}, result, Size::Invalid);
  EXPECT_FLOAT_EQ(result.y, 852);
  EXPECT_FLOAT_EQ(result.x, 852.0f * 16 / 9);
  EXPECT_EQ(ScreenHelper::GetScreenPosition(), engine::Vector2(1136, 853));
}

TEST_F(ScreenHelperTest, TheTwoDCameraShowsTheManualWidth) {
  engine::ManualEngine engine;
  UseScreen(2048, 1536);
  EXPECT_EQ(_2DSystem::ManialWidth(), 0);
  _2DSystem::Resize(1, 1);  // no instance: nothing happens
  engine::GameObject* go = engine::GameObject::Create("2D");
  go->AddComponent<engine::Camera>();
  _2DSystem* system = go->AddComponent<_2DSystem>();
  // Half of the height that shows 1136 units across: 1136 x 1536 / 2048 / 2 = 426.
  EXPECT_FLOAT_EQ(_2DSystem::Camera()->orthographicSize(), 426);
  _2DSystem::Resize(0, 0);
  EXPECT_EQ(_2DSystem::ManialWidth(), 1136);
  EXPECT_EQ(_2DSystem::ManialHeight(), 640);
  // Twice the width doubles the camera size to 852; the 0 keeps the stored height.
  _2DSystem::Resize(2272, 0);
  EXPECT_FLOAT_EQ(_2DSystem::Camera()->orthographicSize(), 852);
  engine::Object::DestroyImmediate(system);
  EXPECT_EQ(_2DSystem::Camera(), nullptr);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D
