#include "app/ui/gauge_frame.h"

#include <gtest/gtest.h>

#include <limits>

namespace gn {
namespace {

TEST(GaugeFrame, ClampsAndPlacesTheTail) {
  struct Row {
    float set, stored;
    bool tailOn;
  };
  const Row rows[] = {{1.5f, 1, false}, {-2, 0, false}, {std::numeric_limits<float>::quiet_NaN(), 0, false},
                      {0.25f, 0.25f, true}, {1, 1, false}};
  for (const Row& row : rows) {
    GaugeFrame gauge;
    gauge.bar = {.present = true, .filled = true, .x = 5};
    gauge.tail = {.present = true, .y = 3, .active = true};
    gauge.maxWidth = 200;
    gauge.SetIsActiveTail(true);
    gauge.SetValue(0.5f);
    gauge.SetValue(row.set);
    EXPECT_EQ(gauge.Value(), row.stored) << row.set;
    EXPECT_EQ(gauge.Width(), row.stored * 200);
    EXPECT_EQ(gauge.bar.fillAmount, row.stored);
    EXPECT_EQ(gauge.tail.active, row.tailOn) << row.set;
    if (row.tailOn) {
      EXPECT_EQ(gauge.tail.x, 5 + row.stored * 200);
    }
    EXPECT_EQ(gauge.tail.y, 3);
  }
}

TEST(GaugeFrame, DecorationSpansTheFilledWidth) {
  GaugeFrame gauge;
  gauge.decoration = {.present = true, .filled = true};
  gauge.decorationPaddingStart = 4;
  gauge.decorationPaddingLast = 6;
  gauge.SetIsActiveDecoration(true);
  EXPECT_EQ(gauge.decoration.width, 4 + 100 + 6) << "full: both paddings";
  gauge.SetValue(0.5f);
  EXPECT_EQ(gauge.decoration.width, 4 + 50);
  EXPECT_EQ(gauge.decoration.fillAmount, 0.5f);
  gauge.SetValue(0);
  EXPECT_FALSE(gauge.decoration.active);
}

}  // namespace
}  // namespace gn
