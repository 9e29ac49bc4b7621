/*
 * The fixture builds a gauge by hand from child images, and the tests drive it through its setters
 * and read the results back from the parts. They cover clamping and the tail's place, the strip's
 * width with its paddings, and a copied gauge that must move its own children. The numbers are
 * chosen to be exact in floating point, which is why plain equality is enough.
 */
#include "app/ui/gauge_frame.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace gn {
namespace {

// A gauge 200 wide with a filled bar at x 5, a tail and a filled decoration strip.
class GaugeFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine::GameObject::Create("gauge");
    root->AddComponent<engine::RectTransform>();
    gauge = root->AddComponent<GaugeFrame>();
    // Child parents the new object to the gauge, so the gauge component has to exist before this
    // call.
    gauge->bar = Child("bar");
    gauge->bar->SetType(engine::ImageType::Filled);
    gauge->bar->rectTransform()->SetAnchoredPosition({5, 0});
    engine::Image* tail = Child("tail");
    // The y of 3 lets the tests see that moving the tail along the bar leaves its height alone.
    tail->rectTransform()->SetAnchoredPosition({0, 3});
    gauge->tail.Assign(tail->gameObject());
    engine::Image* deco = Child("deco");
    deco->SetType(engine::ImageType::Filled);
    gauge->decoration = deco;
    gauge->decorationCache.Assign(deco->gameObject());
    gauge->maxWidth = 200;
    // The value starts at 1, so the width is set to the full 200 to agree with it.
    gauge->width = 200;
  }
  engine::Image* Child(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, gauge->transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Image>();
  }
  engine::ManualEngine engine_;
  GaugeFrame* gauge = nullptr;
};

TEST_F(GaugeFrameTest, ClampsAndPlacesTheTail) {
  struct Row {
    float set, stored;
    bool tailOn;
  };
  const Row rows[] = {{1.5f, 1, false}, {-2, 0, false}, {std::numeric_limits<float>::quiet_NaN(), 0, false},
                      {0.25f, 0.25f, true}, {1, 1, false}};
  gauge->SetIsActiveTail(true);
  for (const Row& row : rows) {
    // Moves the gauge off the previous row's result, so that each row is a real change. Without it
    // 1.5 would clamp to the starting value of 1 and SetValue would return before drawing, and
    // not-a-number would meet the 0 left by the row before.
    gauge->SetValue(0.5f);
    gauge->SetValue(row.set);
    EXPECT_EQ(gauge->Value(), row.stored) << row.set;
    EXPECT_EQ(gauge->Width(), row.stored * 200);
    EXPECT_EQ(gauge->bar->fillAmount(), row.stored);
    EXPECT_EQ(gauge->tail.gameObject->activeSelf(), row.tailOn) << row.set;
    if (row.tailOn) {
      EXPECT_EQ(gauge->tail.transform->localPosition().x, 5 + row.stored * 200);
    }
    EXPECT_EQ(gauge->tail.transform->localPosition().y, 3);
  }
}

TEST_F(GaugeFrameTest, DecorationSpansTheFilledWidth) {
  gauge->decorationPaddingStart = 4;
  gauge->decorationPaddingLast = 6;
  // Switching the decoration on sizes the strip at once, at the starting value of 1, without a
  // call to SetValue.
  gauge->SetIsActiveDecoration(true);
  auto* strip = gauge->decorationCache.rectTransform.get();
  EXPECT_EQ(strip->rect().width, 4 + 200 + 6) << "full: both paddings";
  gauge->SetValue(0.5f);
  EXPECT_EQ(strip->rect().width, 4 + 100);
  EXPECT_EQ(static_cast<engine::Image*>(gauge->Decoration())->fillAmount(), 0.5f);
  gauge->SetValue(0);
  EXPECT_FALSE(gauge->decorationCache.gameObject->activeSelf());
  // 150 of 200 derives 0.75, yet the strip stays hidden from the value of 0 because SetWidth does
  // not redraw.
  gauge->SetWidth(150);
  EXPECT_EQ(gauge->Value(), 0.75f);
  EXPECT_FALSE(gauge->decorationCache.gameObject->activeSelf()) << "a width alone redraws nothing";
}

TEST_F(GaugeFrameTest, ACopyDrivesItsOwnParts) {
  engine::GameObject* copyRoot = engine::Object::Instantiate(gauge->gameObject());
  auto* copy = copyRoot->GetComponent<GaugeFrame>();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->tail.gameObject->transform()->IsChildOf(copyRoot->transform()));
  EXPECT_TRUE(copy->Bar()->transform()->IsChildOf(copyRoot->transform()));
  copy->SetIsActiveTail(true);
  copy->SetValue(0.5f);
  EXPECT_EQ(copy->Bar()->fillAmount(), 0.5f);
  // Nothing has set a value on the original here, so its bar still has the fill it was created
  // with.
  EXPECT_EQ(gauge->bar->fillAmount(), 1) << "the original is left alone";
}

}  // namespace
}  // namespace gn
