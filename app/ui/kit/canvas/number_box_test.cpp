#include "app/ui/kit/canvas/number_box.h"

#include <gtest/gtest.h>

#include <string>

namespace gn::Ext::Quarn3D::UI {
namespace {

NumberBox Box(int places, float width = 20) {
  NumberBox box;
  for (int i = 0; i < places; ++i) box.elems.push_back(BoxElement{.width = width, .x = -width * static_cast<float>(i)});
  return box;
}

// The shown digits, leading place first; "-" for a place that is off.
std::string Shown(const NumberBox& box) {
  std::string out;
  for (auto it = box.elems.rbegin(); it != box.elems.rend(); ++it) out += it->active ? char('0' + it->sprite) : '-';
  return out;
}

TEST(NumberBox, FillsPlacesFromTheOnes) {
  struct Row {
    int places, fillZero;
    uint32_t value;
    std::string shown;
    int count;
    uint32_t reads;
  };
  const Row rows[] = {
      {5, 3, 7, "--007", 3, 7},
      {3, 0, 12345, "999", 3, 999},
      {4, 0, 0, "---0", 1, 0},
      {4, 2, 1234, "1234", 4, 1234},
  };
  for (const Row& row : rows) {
    NumberBox box = Box(row.places);
    box.fillZero = row.fillZero;
    box.SetValue(row.value);
    EXPECT_EQ(Shown(box), row.shown) << row.value;
    EXPECT_EQ(box.Count(), row.count);
    EXPECT_EQ(box.Value(), row.reads);
  }
}

TEST(NumberBox, SeparatorsAndSign) {
  NumberBox box = Box(7);
  box.commas.resize(3);
  box.SetValue(1234567);
  EXPECT_TRUE(box.commas[0].active);
  EXPECT_TRUE(box.commas[1].active);
  EXPECT_FALSE(box.commas[2].active);
  box.SetValue(123456);
  EXPECT_TRUE(box.commas[0].active);
  EXPECT_FALSE(box.commas[1].active);

  NumberBox two = Box(2);
  two.spacing = 4;
  two.SetValue(12);
  EXPECT_EQ(two.ActualWidth(), 44);
  two.signs = {BoxElement{.width = 10}, BoxElement{.width = 30}};
  two.selectedSign = 0;
  two.signPadding = 2;
  two.SetValue(34);
  EXPECT_EQ(two.ActualWidth(), 56);
  EXPECT_TRUE(two.signs[0].active);
  EXPECT_FALSE(two.signs[1].active);
  EXPECT_EQ(two.signs[0].x, -20 - 2 - 20) << "one digit width plus the padding left of the leading place";
}

TEST(NumberBox, AlignsItsContent) {
  struct Row {
    AlignedBox::ALIGN align;
    float x;
  };
  const Row rows[] = {{AlignedBox::ALIGN::Left, -40}, {AlignedBox::ALIGN::Center, -20},
                      {AlignedBox::ALIGN::Right, 0}, {AlignedBox::ALIGN::Fixed, 7}};
  for (const Row& row : rows) {
    NumberBox box = Box(3);  // 60 of content in a box 100 wide
    box.sizeAreaWidth = 100;
    box.alignBaseX = 7;
    box.SetAlign(row.align);
    box.SetValue(123);
    EXPECT_EQ(box.alignBaseX, row.x) << static_cast<int>(row.align);
  }
}

TEST(NumberBox, InactiveBoxesAndUnchangedValues) {
  NumberBox box = Box(4);
  box.activeAndEnabled = false;
  box.SetValue(42);
  EXPECT_EQ(Shown(box), "----");
  box.activeAndEnabled = true;
  box.OnEnable();
  EXPECT_EQ(Shown(box), "--42");

  box.sizeAreaWidth = 100;
  box.alignBaseX = 5;
  box.Value(42);
  EXPECT_EQ(box.alignBaseX, 5) << "writing the stored value changes nothing";
  box.SetValue(42);
  EXPECT_EQ(box.alignBaseX, -60) << "SetValue lays the box out again";

  NumberBox empty;
  empty.commas.resize(2);
  empty.commas[0].active = true;
  empty.signs = {BoxElement{.width = 10, .x = 3}};
  empty.selectedSign = 0;
  empty.SetValue(5);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.Value(), 0u);
  EXPECT_FALSE(empty.commas[0].active);
  EXPECT_TRUE(empty.signs[0].active);
  EXPECT_EQ(empty.signs[0].x, 3);
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
