/*
 * Drives a number box through SetValue and reads the result back from its child objects: which
 * places are on, which digit sprites they carry, and where the align base and the sign end up. A
 * case calls Make for a fresh box, sets the fields SetValue will read, writes a value and then
 * checks. Make overwrites the root and box pointers, so a test that builds several boxes destroys
 * the old root first.
 */
#include "app/ui/kit/canvas/number_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

// A number box 100 wide whose places are 20 wide, laid out right to left in
// the align base, with the ten digit sprites in its list.
class NumberBoxTest : public ::testing::Test {
 protected:
  NumberBox* Make(int places, bool active = true) {
    root = engine::GameObject::Create("number");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 30});
    root->SetActive(false);
    box = root->AddComponent<NumberBox>();
    auto* list = root->AddComponent<SpritesComponent>();
    for (int i = 0; i < 10; ++i) list->sprites.emplace_back(engine::Sprite::Create(texture, {i * 20.0f, 0, 20, 30}));
    box->sprites = list;
    box->alignBase = Element("base", root, 0, 0)->rectTransform.get();
    // Place i sits at x = -20 * i, so element 0, the ones place, is rightmost.
    for (int i = 0; i < places; ++i) box->elems.push_back(*Element("place", box->alignBase->gameObject(), -20.0f * i, 20));
    if (active) root->SetActive(true);
    return box;
  }
  std::unique_ptr<UICache> Element(const char* name, engine::GameObject* parent, float x, float width) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchoredPosition({x, 0});
    rt->SetSizeDelta({width, 30});
    go->AddComponent<engine::Image>();
    // Starts off, so the tests can tell what the box itself switched on. The checks read
    // activeSelf, which ignores parents, so the align base may stay off as well.
    go->SetActive(false);
    return std::make_unique<UICache>(go);
  }
  // The shown digits, leading place first; "-" for a place that is off.
  std::string Shown() const {
    std::string out;
    // Walks from the last element to the first because element 0 is the ones place.
    for (auto it = box->elems.rbegin(); it != box->elems.rend(); ++it) {
      if (!it->gameObject->activeSelf()) {
        out += '-';
        continue;
      }
      const auto& sprite = static_cast<engine::Image*>(it->graphic.get())->sprite();
      for (int d = 0; d < 10; ++d)
        if (box->sprites->sprites[static_cast<size_t>(d)].sprite == sprite) out += static_cast<char>('0' + d);
    }
    return out;
  }
  static bool On(const UICache& c) { return c.gameObject->activeSelf(); }
  float BaseX() const { return box->alignBase->anchoredPosition().x; }

  engine::ManualEngine engine_;
  std::shared_ptr<engine::Texture> texture = std::make_shared<engine::Texture>(200, 30);
  engine::GameObject* root = nullptr;
  NumberBox* box = nullptr;
};

TEST_F(NumberBoxTest, FillsPlacesFromTheOnes) {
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
      {3, 6, 5, "005", 3, 5},  // zero-filled to the places there are, no further
  };
  for (const Row& row : rows) {
    Make(row.places)->fillZero = row.fillZero;
    box->SetValue(row.value);
    EXPECT_EQ(Shown(), row.shown) << row.value;
    EXPECT_EQ(box->Count(), row.count);
    EXPECT_EQ(box->Value(), row.reads);
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(NumberBoxTest, SeparatorsAndSign) {
  Make(7);
  for (int i = 0; i < 3; ++i) box->commas.push_back(*Element("comma", root, 0, 6));
  // Separators belong after the 3rd and 6th digit from the right; a third one would need more than
  // nine places.
  box->SetValue(1234567);
  EXPECT_TRUE(On(box->commas[0]));
  EXPECT_TRUE(On(box->commas[1]));
  EXPECT_FALSE(On(box->commas[2]));
  // Six digits: the second separator would have nothing to its left.
  box->SetValue(123456);
  EXPECT_TRUE(On(box->commas[0]));
  EXPECT_FALSE(On(box->commas[1]));
  engine::Object::DestroyImmediate(root);

  Make(2);
  box->spacing = 4;
  box->SetValue(12);
  EXPECT_EQ(box->ActualWidth(), 44);
  box->signs = {*Element("minus", root, 0, 10), *Element("plus", root, 0, 30)};
  box->SetSelectedSign(0);
  box->signPadding = 2;
  box->SetValue(34);
  // The 44 from before plus the chosen sign's 10 and the padding of 2; the other sign is 30 wide,
  // so a mix-up would show.
  EXPECT_EQ(box->ActualWidth(), 56);
  EXPECT_TRUE(On(box->signs[0]));
  EXPECT_FALSE(On(box->signs[1]));
  EXPECT_EQ(box->signs[0].rectTransform->anchoredPosition().x, -20 - 2 - 20)
      << "one digit width plus the padding left of the leading place";
}

TEST_F(NumberBoxTest, AlignsItsContent) {
  struct Row {
    AlignedBox::ALIGN align;
    float x;
  };
  // Of the 40 free, Left shifts by all, Center by half and Right by none; Fixed keeps the 7 set
  // below, and y keeps its 3 in each case.
  const Row rows[] = {{AlignedBox::ALIGN::Left, -40}, {AlignedBox::ALIGN::Center, -20},
                      {AlignedBox::ALIGN::Right, 0}, {AlignedBox::ALIGN::Fixed, 7}};
  for (const Row& row : rows) {
    Make(3);  // 60 of content in a box 100 wide
    box->alignBase->SetAnchoredPosition({7, 3});
    box->SetAlign(row.align);
    box->SetValue(123);
    EXPECT_EQ(BaseX(), row.x) << static_cast<int>(row.align);
    EXPECT_EQ(box->alignBase->anchoredPosition().y, 3);
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(NumberBoxTest, InactiveBoxesAndUnchangedValues) {
  Make(4, false);
  box->SetValue(42);
  // The value and its digit count are stored though nothing is switched on, which is what lets
  // activation show two places.
  EXPECT_EQ(Shown(), "----");
  root->SetActive(true);
  EXPECT_EQ(Shown(), "--42") << "enabling shows exactly the used places";
  box->SetEnabled(false);
  EXPECT_EQ(Shown(), "----");
  box->SetEnabled(true);

  // Moves the base by hand, so a new layout would give itself away by overwriting the 5.
  box->alignBase->SetAnchoredPosition({5, 0});
  box->Value(42);
  EXPECT_EQ(BaseX(), 5) << "writing the stored value changes nothing";
  box->SetValue(42);
  // Two digits take 40 of the 100, and Left moves the base by the 60 left over.
  EXPECT_EQ(BaseX(), -60) << "SetValue lays the box out again";
  engine::Object::DestroyImmediate(root);

  Make(0);
  box->commas = {*Element("comma", root, 0, 6), *Element("comma", root, 0, 6)};
  // Switched on by hand, since Element leaves it off and the check below must see the box turn it
  // off.
  box->commas[0].gameObject->SetActive(true);
  box->signs = {*Element("minus", root, 3, 10)};
  box->SetSelectedSign(0);
  box->alignBase->SetAnchoredPosition({5, 0});
  box->SetValue(5);
  EXPECT_EQ(box->Count(), 0);
  EXPECT_EQ(box->Value(), 0u);
  EXPECT_FALSE(On(box->commas[0]));
  EXPECT_TRUE(On(box->signs[0]));
  // There is no leading place to measure from, so the sign is on but not moved.
  EXPECT_EQ(box->signs[0].rectTransform->anchoredPosition().x, 3);
  EXPECT_EQ(BaseX(), 5) << "no alignment without places";
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
