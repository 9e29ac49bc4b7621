/*
 * Checks the depth, parent and atlas sprite of a widget added beside existing ones.
 */
#include "app/sprite_ui/core/kit_widget_factory.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"

namespace gn {
namespace {

using KitWidgetFactoryTest = kit_test::KitPanelTest;

TEST_F(KitWidgetFactoryTest, AnAddedSpriteGoesAboveEveryWidgetBelowItsParent) {
  Sprite("A")->SetDepth(4);
  UISprite* hidden = Sprite("B");
  // The hidden sprite has the largest depth, so the 8 expected below shows that inactive widgets
  // count; without it the result would be 5.
  hidden->SetDepth(7);
  hidden->gameObject()->SetActive(false);
  EXPECT_EQ(KitWidgetFactory::CalculateNextDepth(engine::GameObject::Create("Empty")), 0);
  UISprite* s = KitWidgetFactory::AddSprite(panel_->gameObject(), atlas_, "white");
  EXPECT_EQ(s->depth(), 8);
  EXPECT_EQ(s->transform()->parent(), panel_->transform());
  EXPECT_EQ(s->spriteName(), "white");
  EXPECT_EQ(s->atlas(), atlas_);
}

}  // namespace
}  // namespace gn
