#include "app/ui/expand_button.h"

#include <gtest/gtest.h>

namespace gn {
namespace {

using C = ExpandButton::Color32;

TEST(ExpandButton, DisabledCoverGreysTheContentOfItsLayout) {
  struct Row {
    ExpandButton::LayoutType layout;
    C icon, label;
  };
  const C white{255, 255, 255, 255}, grey{119, 119, 119, 255};
  const Row rows[] = {{ExpandButton::LayoutType::Both, grey, grey},
                      {ExpandButton::LayoutType::Text, white, grey},
                      {ExpandButton::LayoutType::Icon, white, white}};
  for (const Row& row : rows) {
    ExpandButton button;
    button.disabledType = ExpandButton::DisabledType::Cover;
    button.layoutType = row.layout;
    button.labelNormalColor = {10, 20, 30, 255};
    button.body = {.present = true, .active = true};
    button.disabled = {.present = true};
    button.icon = {.present = true, .active = true};
    button.label = {.present = true, .active = true};
    button.priceType = ExpandButton::PriceType::Diamond;
    button.priceBase = {.present = true};
    button.priceLabel = {.present = true, .active = true};
    button.CheckInteractable(false);
    EXPECT_EQ(button.icon.color, (C{255, 255, 255, 255})) << "no earlier state: nothing applied yet";
    button.isEnabled = true;
    button.CheckInteractable(false);
    EXPECT_EQ(button.icon.color, row.icon) << static_cast<int>(row.layout);
    EXPECT_EQ(button.label.color, row.label);
    EXPECT_FALSE(button.body.active);
    EXPECT_TRUE(button.disabled.active);
    EXPECT_EQ(button.priceBase.alpha, 0.3f);
    EXPECT_FALSE(button.priceLabel.active);
    button.CheckInteractable(true);
    EXPECT_TRUE(button.body.active);
    EXPECT_FALSE(button.disabled.active);
    if (row.layout != ExpandButton::LayoutType::Icon) {
      EXPECT_EQ(button.label.color, (C{10, 20, 30, 255}));
    }
  }
}

TEST(ExpandButton, DisabledNormalDimsBodyAndFollowers) {
  ExpandButton button;
  button.body = {.present = true, .active = true};
  button.followers = {{.present = true}, {.present = false}};
  button.CheckInteractable(true);
  button.CheckInteractable(false);
  EXPECT_EQ(button.body.alpha, 0.3f);
  EXPECT_EQ(button.followers[0].alpha, 0.3f);
  EXPECT_EQ(button.followers[1].alpha, 1);
  EXPECT_TRUE(button.body.active);
}

}  // namespace
}  // namespace gn
