/*
 * Runs the screen fitting over tables of screen sizes and change types. Each row sets the screen,
 * builds an object, adds the component and reads back the rectangle's size or the transform's
 * scale. The component does its work while it is being added, so everything it reads has to be in
 * place before that. A last test calls the screen-change handler by hand.
 */
#include "app/shell/resolution_checker.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"

namespace gn {
namespace {

using Type = ResolutionInspection::ChangeType;
using engine::Vector2;
using engine::Vector3;

// The screen size is static state, so it is reset after each test to keep one test's screen out of
// the next.
class ResolutionInspectionTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Screen::Reset(); }
  engine::ManualEngine engine_;
};

TEST_F(ResolutionInspectionTest, ScreenPositionStretchesTheLongerSide) {
  struct Case {
    int32_t w, h;
    Vector2 expected;
  };
  const Case cases[] = {
      {2560, 1280, {1281, 640}},                    // 2:1, wider than 16:9
      {2048, 1536, {1136, 853}},                    // 4:3
      {1920, 1080, {1136, 640}},                    // 16:9 reads as taller than 0.54
      {1000, 540, {1000.0f * 640 / 540 + 1, 640}},  // exactly 0.54 stretches the width
  };
  // The third row shows the strict comparison: 1080 / 1920 = 0.5625 exceeds 0.54, so the height is
  // computed, 1080 x 1136 / 1920 + 1 = 640. The fourth row equals the limit and takes the other
  // branch.
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    const Vector2 p = ResolutionInspection::ScreenPosition();
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.w << "x" << c.h;
  }
}

TEST_F(ResolutionInspectionTest, SizesARectOrScalesATransformWhenTheObjectWakes) {
  struct Case {
    const char* name;
    int32_t w, h;
    Type type;
    bool rect;
    Vector3 s0;
    // For a rectangle z is not compared and stands as 0.
    Vector3 expected;  // the rect's size (x, y) or the transform's scale
  };
  // About 1186.19, the stretched width of a 1000 x 540 screen.
  const float at054 = 1000.0f * 640 / 540 + 1;
  // A 100 in an expected rectangle size is the size a new rectangle starts with, so those rows
  // show a side that was left alone. The transform rows use scales such as {2, 3, 4}, so that a
  // side written by mistake would show.
  const Case cases[] = {
      {"Fixed_All rect, 2:1", 2560, 1280, Type::Fixed_All, true, {1, 1, 1}, {1281, 640, 0}},
      {"Fixed_All rect, 4:3", 2048, 1536, Type::Fixed_All, true, {1, 1, 1}, {1136, 853, 0}},
      {"Fixed_Width rect keeps the height", 2560, 1280, Type::Fixed_Width, true, {1, 1, 1}, {1281, 100, 0}},
      {"Fixed_Height transform keeps x and z", 2048, 1536, Type::Fixed_Height, false, {2, 3, 4}, {2, 853, 4}},
      {"Auto rect on a wide screen", 2560, 1280, Type::Auto, true, {1, 1, 1}, {1136, 640, 0}},
      {"Auto rect on a narrow screen", 2048, 1536, Type::Auto, true, {1, 1, 1}, {1136, 640, 0}},
      {"Auto rect at exactly 0.54 takes both", 1000, 540, Type::Auto, true, {1, 1, 1}, {at054, 640, 0}},
      {"Auto transform on a wide screen", 2560, 1280, Type::Auto, false, {2, 3, 4}, {2, 640, 4}},
      {"Auto transform at exactly 0.54: only the second", 1000, 540, Type::Auto, false, {2, 3, 4}, {at054, 3, 4}},
      {"HalfSize_Auto keeps a mirrored x", 2048, 1536, Type::HalfSize_Auto, false, {-1, 1, 1}, {-568, 1, 1}},
      {"HalfSize_Fixed keeps a mirrored y", 2560, 1280, Type::HalfSize_Fixed, false, {1, -1, 1}, {640.5f, -320, 1}},
      {"HalfSize_Fixed leaves a rect alone", 2560, 1280, Type::HalfSize_Fixed, true, {1, 1, 1}, {100, 100, 0}},
      {"MaxSize rect", 2048, 1536, Type::MaxSize, true, {1, 1, 1}, {1514, 852, 0}},
      {"MaxSize transform", 2048, 1536, Type::MaxSize, false, {1, 1, 5}, {1514, 852, 5}},
      {"Invalid does nothing", 2560, 1280, Type::Invalid, false, {2, 3, 4}, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    engine::GameObject* object = engine::GameObject::Create(c.name);
    // Added before the inspection, which otherwise would find no rectangle and scale the
    // transform.
    if (c.rect) object->AddComponent<engine::RectTransform>();
    object->transform()->SetLocalScale(c.s0);
    // The type goes to the constructor, so it is already set when the component wakes. Set
    // afterwards, it would still be Invalid during the inspection and nothing would change.
    object->AddComponent<ResolutionInspection>(c.type);
    if (c.rect) {
      const Vector2 size = object->GetComponent<engine::RectTransform>()->sizeDelta();
      EXPECT_FLOAT_EQ(size.x, c.expected.x) << c.name;
      EXPECT_FLOAT_EQ(size.y, c.expected.y) << c.name;
      // Sizing a rectangle must leave the object's scale as it was.
      EXPECT_EQ(object->transform()->localScale(), c.s0) << c.name;
    } else {
      const Vector3 scale = object->transform()->localScale();
      EXPECT_FLOAT_EQ(scale.x, c.expected.x) << c.name;
      EXPECT_FLOAT_EQ(scale.y, c.expected.y) << c.name;
      EXPECT_FLOAT_EQ(scale.z, c.expected.z) << c.name;
    }
  }
}

TEST_F(ResolutionInspectionTest, ScreenChangeRunsTheInspectionAgain) {
  engine::Screen::SetSize(2560, 1280);
  engine::GameObject* object = engine::GameObject::Create("bg");
  auto* rect = object->AddComponent<engine::RectTransform>();
  auto* inspection = object->AddComponent<ResolutionInspection>(Type::Fixed_All);
  engine::Screen::SetSize(2048, 1536);
  // Called through the base type, whose own handler does nothing, so the virtual call has to reach
  // the inspection.
  static_cast<EditorResolutionChecker*>(inspection)->OnScreenChanged();
  // The 1281 x 640 from the first screen is replaced, not scaled further.
  EXPECT_EQ(rect->sizeDelta(), Vector2(1136, 853));
}

}  // namespace
}  // namespace gn
