// The card image's looks by tier and the two screen-fitting components on
// screens of several shapes.

#include "play/render/ingame_card_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/ui/kit/screen_helper_test_support.h"
#include "play/render/fever_image_position.h"
#include "play/render/ingame_background.h"
#include "play/render/ingame_renderer_hud.h"

namespace gn {
namespace {

using engine::Rect;
using engine::Vector3;

// Builds one complete card under a renderer whose atlas holds two cards, two tier frames and the
// star sprites. The tests call Refresh directly or through the renderer and then read back which
// parts are active.
class IngameCardObjectTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    // The two frames differ in size, 40x30 and 44x32, so a check of the pixel size also tells
    // which frame was used.
    atlas_ = MakeAtlas("cards", 256, 64,
                       {{"c0", Rect(0, 0, 8, 8), {255, 0, 0, 255}},
                        {"c1", Rect(8, 0, 8, 8), {0, 255, 0, 255}},
                        {"g0", Rect(0, 8, 40, 30), {0, 0, 255, 255}},
                        {"g1", Rect(40, 8, 44, 32), {0, 0, 128, 255}},
                        {"Small_C", Rect(100, 0, 4, 4), {1, 1, 1, 255}},
                        {"Small_B", Rect(104, 0, 4, 4), {2, 2, 2, 255}},
                        {"Small_A", Rect(108, 0, 4, 4), {3, 3, 3, 255}},
                        {"Small_S", Rect(112, 0, 4, 4), {4, 4, 4, 255}},
                        {"star_royal", Rect(116, 0, 4, 4), {5, 5, 5, 255}}});
    hud_ = engine::GameObject::Create("Renderer", panel_->transform())->AddComponent<IngameRendererHud>();
    hud_->CardAtlas = atlas_;
    // Two cards and two frames are loaded, so index 1 is the last valid one and finds c1 and g1.
    hud_->LoadCardSprites(2);
    hud_->LoadTierSprites(2);
    const char* stars[] = {"Small_C", "Small_B", "Small_A", "Small_S", "star_royal"};
    // The order is the tier order: tier 0 reads Small_C and tier 3 reads Small_S.
    for (size_t i = 0; i < 5; ++i) hud_->CardStarSprites[i] = atlas_->GetSprite(stars[i]);

    auto* root = engine::GameObject::Create("Card", panel_->transform());
    card_ = root->AddComponent<IngameCardObject>();
    card_->Parent.gameObject = root;
    card_->Fill.gameObject = Sprite(root, "Fill", "c0");
    card_->Tier.gameObject = Sprite(root, "Tier", "g0");
    card_->TierEmpty.gameObject = Sprite(root, "TierEmpty", "c0");
    // Differs on purpose from DefaultSize (85, 120, 1), so that the fill's scale shows which
    // branch of Refresh ran.
    card_->TierEmpty.gameObject->transform()->SetLocalScale({90, 130, 1});
    card_->StarBase.gameObject = engine::GameObject::Create("Stars", root->transform());
    for (int i = 0; i < 5; ++i)
      card_->Stars.emplace_back().gameObject = Sprite(card_->StarBase.gameObject.get(), "Star", "Small_C");
    card_->StarCount = engine::GameObject::Create("StarCount", root->transform())->AddComponent<UINumber>();
    for (int place = 0; place < 2; ++place) {
      auto* digit = engine::GameObject::Create(std::to_string(place), card_->StarCount->transform());
      digit->AddComponent<UISprite>()->SetAtlas(atlas_);
    }
    card_->StarCount->NumberSpriteNamePrefix = "Small_";
    card_->Glow.gameObject = engine::GameObject::Create("Glow", root->transform());
    // Comes last: it binds sprites and transforms from the game objects assigned above, and the
    // tests read those handles.
    card_->Rebuild();
  }
  engine::GameObject* Sprite(engine::GameObject* parent, const char* name, const char* sprite) {
    return MakeSprite(parent->transform(), atlas_, sprite, {0, 0}, {10, 10}, name)->gameObject();
  }
  // Reads the object's own flag, not its parents', so a star left on under a hidden StarBase would
  // still count as shown.
  static bool On(const IngameCardObject::UICache& c) { return c.gameObject->activeSelf(); }
  // The sprite names of the stars shown, in order.
  std::vector<std::string> ShownStars() const {
    std::vector<std::string> names;
    for (const auto& s : card_->Stars)
      if (On(s)) names.push_back(s.sprite->spriteName());
    return names;
  }

  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
  IngameRendererHud* hud_ = nullptr;
  IngameCardObject* card_ = nullptr;
};

// One card goes through all the cases in turn, so each case also proves that the look of the one
// before was cleared. The royal case, for example, must drop the empty frame, and tier 3 after it
// must drop the star count and the glow.
TEST_F(IngameCardObjectTest, EachTierShowsItsFrameStarsAndGlow) {
  // A star count of 9 is more than the five star objects and must light just those five; the count
  // of -1 goes with the empty place, which shows no stars at all.
  struct Case {
    int tier;
    int stars;
    bool tierFrame, empty, starRow, starCount, glow;
    std::vector<std::string> shownStars;
    Vector3 fillScale;
  } cases[] = {
      {-1, -1, false, true, false, false, false, {}, {90, 130, 1}},
      {4, 7, true, false, false, true, true, {}, {85, 120, 1}},
      {3, 2, true, false, true, false, false, {"Small_S", "Small_S"}, {85, 120, 1}},
      {0, 9, true, false, true, false, false, {"Small_C", "Small_C", "Small_C", "Small_C", "Small_C"}, {85, 120, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tier);
    // Moved away from the origin so that the position check below fails unless Refresh puts the
    // picture back.
    card_->Fill.transform->SetLocalPosition({5, 5, 0});
    card_->Refresh(*hud_, 1, c.tier, c.stars);
    EXPECT_TRUE(On(card_->Fill));
    EXPECT_EQ(card_->Fill.sprite->spriteName(), "c1");
    EXPECT_EQ(card_->Fill.transform->localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(card_->Fill.transform->localScale(), c.fillScale);
    EXPECT_EQ(On(card_->Tier), c.tierFrame);
    EXPECT_EQ(On(card_->TierEmpty), c.empty);
    EXPECT_EQ(On(card_->StarBase), c.starRow);
    EXPECT_EQ(card_->StarCount->gameObject()->activeSelf(), c.starCount);
    EXPECT_EQ(On(card_->Glow), c.glow);
    EXPECT_EQ(ShownStars(), c.shownStars);
    if (c.starCount) {
      // Only the royal case shows the count, and its star count is 7.
      EXPECT_EQ(card_->StarCount->Value(), 7u);
    }
    if (c.tierFrame) {
      EXPECT_EQ(card_->Tier.sprite->spriteName(), "g1");
      EXPECT_EQ(card_->Tier.transform->localScale(), (Vector3{44, 32, 1}));  // the frame's pixel size
    }
  }
}

// Only the front card is bound, so the call also has to cope with the rear and spare cards being
// null. The first three numbers reach the front card: picture 0, tier 4 (hence the glow) and a
// count of 3.
TEST_F(IngameCardObjectTest, ResetCardImageRefreshesTheThreeCards) {
  hud_->CardFront = card_;
  hud_->ResetCardImage(0, 4, 3, 1, 2, 1, 0, -1, -1);
  EXPECT_EQ(card_->Fill.sprite->spriteName(), "c0");
  EXPECT_TRUE(On(card_->Glow));
  EXPECT_EQ(card_->StarCount->Value(), 3u);
}

// Base for the components that fit themselves to the screen; each case sets its own screen size
// before it creates them.
class ScreenFittingTest : public kit_test::KitTest {
 protected:
  void Resize(int w, int h) {
    engine::Screen::SetSize(w, h);
    // The helper keeps the screen ratio it worked out, so it must be dropped after a resize or the
    // new size would be judged by the old shape.
    Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
  }
  void TearDown() override {
    // Dropped here as well, so that the last size of this test does not reach the next one.
    Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
    KitTest::TearDown();
  }
};

TEST_F(ScreenFittingTest, TheFeverImageRisesOnScreensAtLeastAsTallAs16By10) {
  struct Case {
    int w, h;
    float anchorY, parentY;
    // The start position (7, 7, 0) doubles as the mark for "not moved": 1920x1080 has a ratio of
    // 0.5625, below the 0.625 of 16:10.
    Vector3 expected;
  } cases[] = {
      {1024, 768, -30, -12, {0, 42, 0}},   // 4:3 lifts by |sum|
      {1280, 800, 10, 5, {0, 15, 0}},      // 16:10 exactly (0.625)
      {1920, 1080, -30, -12, {7, 7, 0}},   // 16:9 leaves it
      {1024, 768, 20, -20, {7, 7, 0}},     // a sum of 0 leaves it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sum " << c.anchorY + c.parentY);
    Resize(c.w, c.h);
    auto* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({0, c.parentY, 0});
    auto* anchor = engine::GameObject::Create("Anchor", parent->transform());
    anchor->transform()->SetLocalPosition({0, c.anchorY, 0});
    auto* image = engine::GameObject::Create("FeverImage");
    // Kept inactive until both transforms are assigned, because OnEnable reads them once; enabled
    // earlier, it would see a sum of 0 and leave the image where it is.
    image->SetActive(false);
    image->transform()->SetLocalPosition({7, 7, 0});
    auto* fit = image->AddComponent<FeverImagePosition>();
    fit->anchorTransform = anchor->transform();
    fit->parentTransform = parent->transform();
    image->SetActive(true);
    EXPECT_EQ(image->transform()->localPosition(), c.expected);
  }
}

TEST_F(ScreenFittingTest, BackgroundsCoverTheScreenInDesignUnits) {
  using Type = IngameBackground::ScreenType;
  // The game-over picture keeps 16:9 and grows until it covers the screen. A 1024x768 screen is
  // 1136x852 in design units, so the height decides and the width becomes 852 * 16 / 9, about
  // 1514.7; at 2400x1200 the width of 1280 decides and gives a height of 720.
  struct Case {
    int w, h;
    Type type;
    Vector3 expected;
  } cases[] = {
      {2400, 1200, Type::GameOver, {1280, 720, 0}},
      {2400, 1200, Type::Background, {1280, 1280, 1}},
      {1920, 1080, Type::GameOver, {1136, 640, 0}},
      {1920, 1080, Type::Background, {1136, 1136, 1}},
      {1024, 768, Type::GameOver, {(852 * 16.0f / 9), 852, 0}},
      {1024, 768, Type::Background, {1136, 1136, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " type " << static_cast<int>(c.type));
    Resize(c.w, c.h);
    auto* picture = engine::GameObject::Create("Picture");
    auto* go = engine::GameObject::Create("Background");
    // Inactive while it is set up, since Awake scales just the pictures that are in the list at
    // that moment.
    go->SetActive(false);
    auto* bg = go->AddComponent<IngameBackground>();
    bg->screentype = c.type;
    bg->background.push_back(picture);
    go->SetActive(true);  // creation scales
    const Vector3 s = picture->transform()->localScale();
    // Width and height come out of float divisions and get a tolerance; z is a plain constant, 0
    // or 1 by type, and must match exactly.
    EXPECT_NEAR(s.x, c.expected.x, 1e-3);
    EXPECT_NEAR(s.y, c.expected.y, 1e-3);
    EXPECT_EQ(s.z, c.expected.z);
  }
}

}  // namespace
}  // namespace gn
