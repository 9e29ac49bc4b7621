/*
 * Checks the rect transform and graphic helpers on live engine objects under a 1000 by 1000
 * canvas. The tests compare offsets, local positions and colours with values worked out by hand,
 * mostly from tables that vary the pivot, because the pivot decides how a resize or a placement is
 * shared out.
 */
#include "app/ui/kit/canvas/ui_extension.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

class UIExtensionTest : public ::testing::Test {
 protected:
  engine::RectTransform* Rect(engine::Vector2 size, engine::Vector2 pivot) {
    auto* t = engine::GameObject::Create("r", parent)->AddComponent<engine::RectTransform>();
    // Both anchors sit on one point, so the rect's size equals the size delta and does not depend
    // on the canvas.
    t->SetAnchorMin({0.5f, 0.5f});
    t->SetAnchorMax({0.5f, 0.5f});
    t->SetPivot(pivot);
    t->SetSizeDelta(size);
    return t;
  }
  // Must stay above `parent`: members are initialised in the order they are declared, and the
  // initialiser of `parent` already creates objects.
  engine::ManualEngine engine;
  engine::Transform* parent = [] {
    auto* go = engine::GameObject::Create("canvas");
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({1000, 1000});
    return rect;
  }();
};

TEST_F(UIExtensionTest, SetWidthKeepsThePivotInPlace) {
  struct Row {
    float pivotX;
    float leftMoves, rightMoves;
  };
  // The width grows by 40 in each row: a middle pivot splits it into -20 and +20, and a pivot on
  // one edge sends it all to the other.
  for (const Row& row : {Row{0.5f, -20, 20}, Row{0, 0, 40}, Row{1, -40, 0}}) {
    engine::RectTransform* t = Rect({100, 50}, {row.pivotX, 0.5f});
    const engine::Vector2 min = t->offsetMin(), max = t->offsetMax();
    UIExtension::SetWidth(t, 140);
    EXPECT_FLOAT_EQ(t->offsetMin().x - min.x, row.leftMoves) << row.pivotX;
    EXPECT_FLOAT_EQ(t->offsetMax().x - max.x, row.rightMoves) << row.pivotX;
    EXPECT_FLOAT_EQ(UIExtension::GetWidth(t), 140);
    EXPECT_FLOAT_EQ(UIExtension::GetHeight(t), 50);
  }
  EXPECT_EQ(UIExtension::GetSize(nullptr), engine::Vector2(0, 0));
  // Passes if the call simply returns.
  UIExtension::SetWidth(nullptr, 3);
}

TEST_F(UIExtensionTest, PlacesCornersAndEdgesKeepingZ) {
  struct Row {
    void (*place)(engine::RectTransform*, engine::Vector2);
    engine::Vector2 pivot;
    engine::Vector2 expected;
  };
  // Each row places a 100 by 50 rect on (10, -20). For the first, x = 10 + 100 * (0.5 - 0) = 60
  // and y = -20 + 50 * (0.5 - 1) = -45.
  const Row rows[] = {
      {UIExtension::SetLeftTopPosition, {0.5f, 0.5f}, {60, -45}},
      {UIExtension::SetLeftBottomPosition, {0.5f, 0.5f}, {60, 5}},
      {UIExtension::SetRightTopPosition, {0, 0}, {-90, -70}},
      {UIExtension::SetPositionOfPivot, {0.2f, 0.7f}, {10, -20}},
      {UIExtension::SetLeftPosition, {0.5f, 1.2f}, {60, 5}},  // the y term counts the pivot as 1
      {UIExtension::SetBottomPosition, {0, 0}, {-40, -20}},
  };
  for (const Row& row : rows) {
    engine::RectTransform* t = Rect({100, 50}, row.pivot);
    t->SetLocalPosition({1, 2, 7});
    row.place(t, {10, -20});
    EXPECT_FLOAT_EQ(t->localPosition().x, row.expected.x);
    EXPECT_FLOAT_EQ(t->localPosition().y, row.expected.y);
    EXPECT_EQ(t->localPosition().z, 7);
  }
  engine::RectTransform* t = Rect({100, 50}, {0.5f, 0.5f});
  t->SetLocalPosition({1, 2, 0});
  // The one-axis overload keeps x at 1, and y becomes 100 + 50 * (0.5 - 1) = 75.
  UIExtension::SetTopPosition(t, 100.0f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  EXPECT_FLOAT_EQ(t->localPosition().y, 75);
}

TEST_F(UIExtensionTest, ChannelsPairsAndCreation) {
  engine::Image* image = engine::GameObject::Create("img", parent)->AddComponent<engine::Image>();
  image->SetColor({0.1f, 0.2f, 0.3f, 0.5f});
  UIExtension::SetRedGreen(image, 1, 1);
  EXPECT_EQ(image->color(), engine::Color(1, 1, 0.3f, 0.5f));
  UIExtension::SetRGB(image, 0, 0, 0);
  EXPECT_EQ(image->color(), engine::Color(0, 0, 0, 1));

  engine::RectTransform* left = Rect({40, 10}, {0.5f, 0.5f});
  engine::RectTransform* right = Rect({60, 10}, {0.5f, 0.5f});
  UIExtension::CenterPositionAB ab = UIExtension::CalculateCenterLeftRight(left, right, 10);
  EXPECT_FLOAT_EQ(ab.posA, -15);
  EXPECT_FLOAT_EQ(ab.posB, -5);
  left->SetLocalScale({0.5f, 1, 1});
  // At half scale the left item counts as 20 wide, so the pair spans 90 and half of that is 45.
  EXPECT_FLOAT_EQ(UIExtension::CalculateCenterLeftRight(left, right, 10).posA, 20 - 45);

  engine::Image* made = UIExtension::CreateUIObject<engine::Image>("made", parent);
  // The cast proves that the rect transform added before the image is the object's transform.
  auto* rect = dynamic_cast<engine::RectTransform*>(made->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->parent(), parent);
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->localScale(), engine::Vector3(1, 1, 1));
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
