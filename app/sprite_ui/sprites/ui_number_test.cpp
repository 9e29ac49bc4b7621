// Number sprites: digits, leading zeros, overflow to nines, alignment in the
// space of the digit objects, separators and signs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/sprites/ui_number.h"
#include "foundation/errors.h"

namespace gn {
namespace {

using engine::Rect;
using kit_test::KitTest;

// Supplies an atlas of ten 8 by 8 sprites, d0 to d9, which match the prefix "d" given to the
// numbers below.
class UINumberTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    std::vector<Block> blocks;
    for (int i = 0; i < 10; ++i)
      blocks.push_back({"d" + std::to_string(i), Rect(static_cast<float>(i) * 8, 0, 8, 8), {255, 255, 255, 255}});
    atlas_ = MakeAtlas("digits", 128, 8, blocks);
  }
  // A number whose digit objects (digit 0 rightmost, 20 apart, 16 wide) are
  // created out of order, so the set-up must sort them by name.
  template <class T = UINumber>
  T* MakeNumber(int digits, UINumber::PivotType pivot = UINumber::PivotType::Left, int fillZero = 0) {
    auto* go = engine::GameObject::Create("Number", panel_->transform());
    go->SetActive(false);
    for (int k = 0; k < digits; ++k) {
      // The highest place is created first. With five digits, place 4 stands at x 0 and place 0 at
      // x 80.
      const int place = digits - 1 - k;
      auto* child = engine::GameObject::Create(std::to_string(place), go->transform());
      child->transform()->SetLocalPosition({static_cast<float>((digits - 1 - place) * 20), 0, 0});
      child->transform()->SetLocalScale({16, 16, 1});
      // The child needs the widget its number class looks for, or the set-up would leave it out.
      if constexpr (std::is_same_v<T, UINumberTexture>) {
        child->AddComponent<UITexture>();
      } else {
        auto* s = child->AddComponent<UISprite>();
        s->SetAtlas(atlas_);
      }
    }
    T* number = go->AddComponent<T>();
    number->NumberSpriteNamePrefix = "d";
    number->Pivot = pivot;
    number->FillZero = fillZero;
    // Waking only fills the cached references. The full set-up waits for Start or the first use,
    // so a test can still change fields after this.
    go->SetActive(true);
    return number;
  }
  // What the digit objects show, most significant first: the digit or '-' when hidden.
  static std::string Shown(UINumber* n) {
    // The sprite name's last character is the digit, so "d7" reads as 7.
    std::string s;
    for (int i = n->NumberSprites.Count() - 1; i >= 0; --i) {
      auto& h = n->NumberSprites[i];
      s += h.gameObject->activeSelf() ? h.sprite->spriteName().back() : '-';
    }
    return s;
  }
  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
};

// Covers a plain value, zeros up to a total length of 4, zero itself, overflow to nines, a fill
// longer than the digit objects and an exact fit. In the zero case SetValue finds the value
// unchanged, so the digit shown comes from the set-up.
TEST_F(UINumberTest, DigitsZerosAndNines) {
  struct Case {
    int digits;
    int fillZero;
    uint32_t value;
    const char* shown;
    uint32_t readBack;
  } cases[] = {
      {5, 0, 42, "---42", 42},  {5, 4, 42, "-0042", 42},  {5, 0, 0, "----0", 0},
      {3, 0, 1234, "999", 999}, {3, 5, 7, "007", 7},       {5, 0, 98765, "98765", 98765},
  };
  for (const Case& c : cases) {
    UINumber* n = MakeNumber(c.digits, UINumber::PivotType::Left, c.fillZero);
    n->SetValue(c.value);
    EXPECT_EQ(Shown(n), c.shown) << c.value;
    EXPECT_EQ(n->Value(), c.readBack) << c.value;
  }
  // The count must step exactly at a power of ten.
  EXPECT_EQ(UINumber::CalcDigitCount(9999999), 7);
  EXPECT_EQ(UINumber::CalcDigitCount(10000000), 8);
}

TEST_F(UINumberTest, ReadingTheValueFirstRunsTheSetUp) {
  UINumber* n = MakeNumber(3);
  // No frame has run, so Start has not either, and the set-up triggered by Value() still picks
  // this up.
  n->InitValue = 5;
  EXPECT_FALSE(n->IsInit);
  EXPECT_EQ(n->Value(), 5u);
  EXPECT_TRUE(n->IsInit);
  EXPECT_EQ(Shown(n), "--5");
}

// The five places lie at x 0 to 80. The digit 7 leaves four places empty, 80 units, so it stands
// at 80, 40 or 0. With 123 two are empty, and digit 2 stands two steps of 20 left of digit 0.
TEST_F(UINumberTest, ShownDigitsAlignInTheSpaceOfAllDigitObjects) {
  struct Case {
    UINumber::PivotType pivot;
    float digit0;      // the value 7
    float hundredsAt;  // digit 2 of the value 123
  } cases[] = {{UINumber::PivotType::Right, 0, 0},
               {UINumber::PivotType::Left, 80, 40},
               {UINumber::PivotType::Center, 40, 20}};
  for (const Case& c : cases) {
    UINumber* n = MakeNumber(5, c.pivot);
    n->Init();
    // Half a digit, 8, extends past the outer centres at 0 and 80. The remaining 96 - 5 * 16 = 16
    // is split over four gaps.
    EXPECT_FLOAT_EQ(n->Bounds.xMin(), -8);
    EXPECT_FLOAT_EQ(n->Bounds.xMax(), 88);
    EXPECT_FLOAT_EQ(n->PaddingWidth, 4);
    n->SetValue(7);
    EXPECT_FLOAT_EQ(n->NumberSprites[0].transform->localPosition().x, c.digit0);
    // Set after 7 on the same number, to show that positions are worked out from the bounds and do
    // not add up from one value to the next.
    n->SetValue(123);
    EXPECT_FLOAT_EQ(n->NumberSprites[2].transform->localPosition().x, c.hundredsAt);
  }
}

TEST_F(UINumberTest, FixedNumbersShowSeparatorsAndSignsWithoutMovingDigits) {
  UINumber* n = MakeNumber(7, UINumber::PivotType::Fixed);
  for (int i = 0; i < 2; ++i) {
    // The commas are children of the number but have no sprite widget, so the set-up does not take
    // them for digits or try to read their names.
    auto* comma = engine::GameObject::Create("Comma", n->transform());
    n->Commas.emplace_back(comma);
  }
  for (int i = 0; i < 2; ++i) {
    // The signs hang under the panel, not the number, and have a y of their own that placing them
    // must keep.
    auto* sign = engine::GameObject::Create("Sign", panel_->transform());
    sign->transform()->SetLocalPosition({0, 7, 0});
    n->Signs.emplace_back(sign);
  }
  // Digit objects: place 6 at x 0 ... place 0 at x 120 (the test's layout).
  n->Init();
  // Seven digits pass both limits, 3 and 6. The six digits set next pass only the first.
  n->SetValue(1234567);
  EXPECT_TRUE(n->Commas[0].gameObject->activeSelf());
  EXPECT_TRUE(n->Commas[1].gameObject->activeSelf());
  EXPECT_FLOAT_EQ(n->NumberSprites[0].transform->localPosition().x, 120);
  n->SetValue(123456);
  EXPECT_TRUE(n->Commas[0].gameObject->activeSelf());
  EXPECT_FALSE(n->Commas[1].gameObject->activeSelf());

  // SelectedSign is still -1, which hides both signs.
  EXPECT_FALSE(n->Signs[0].gameObject->activeSelf());
  EXPECT_FALSE(n->Signs[1].gameObject->activeSelf());
  n->SelectedSign = 1;
  n->SignPadding = 3;
  // The value differs from the last one, so SetValue redraws and picks up the new sign and
  // padding.
  n->SetValue(42);
  EXPECT_TRUE(n->Signs[1].gameObject->activeSelf());
  // Digit 1 (x 100, centre pivot, 16 wide): 100 - 3 - 8; its own y stays.
  EXPECT_FLOAT_EQ(n->Signs[1].transform->localPosition().x, 89);
  EXPECT_FLOAT_EQ(n->Signs[1].transform->localPosition().y, 7);
  n->SelectedSign = -1;
  // The value is the same as before, so SetValue would skip the redraw and leave the sign visible.
  n->ForceSetValue(42);
  EXPECT_FALSE(n->Signs[1].gameObject->activeSelf());
}

TEST_F(UINumberTest, DigitObjectsMustBeNamedByTheirPlace) {
  UINumber* n = MakeNumber(2);
  // The first child is renamed before anything has triggered the set-up, so the explicit Init is
  // the first to read it.
  n->transform()->GetChild(0)->gameObject()->SetName("tens");
  EXPECT_THROW(n->Init(), ArgumentError);
}

TEST_F(UINumberTest, TextureDigitsComeFromTheCache) {
  auto* n = MakeNumber<UINumberTexture>(2);
  Ext::Collection::AntiGC::FastArray<std::shared_ptr<engine::Texture>> cache(10);
  // The widths identify the textures: digit i is 4 + i wide, so 7 gives 11 and 3 gives 7.
  for (int i = 0; i < 10; ++i) cache.Add(std::make_shared<engine::Texture>(4 + i, 4));
  // Has to come before SetValue, because drawing a digit while the cache is empty sets no texture.
  n->SetCache(cache);
  n->SetValue(37);
  EXPECT_EQ(n->NumberSprites[0].texture->mainTexture()->width(), 11);
  EXPECT_EQ(n->NumberSprites[1].texture->mainTexture()->width(), 7);
}

}  // namespace
}  // namespace gn
