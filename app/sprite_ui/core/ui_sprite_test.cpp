/*
 * Checks sprite widgets by the values they leave behind after frames run through a panel:
 * vertices, texture coordinates, draw order, change flags and snapped positions. The fixture gives
 * each of its tests a new root, panel and atlas, and the tests hang their sprites under the panel
 * so that geometry and render sets can be read from it. Rectangle conversions are also tested
 * without a scene, since they work on plain numbers. Several tests use one object through
 * successive steps, so their later expectations depend on the earlier calls.
 */
#include "app/sprite_ui/core/ui_sprite.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/core/krtx_math.h"
#include "engine/core/test_support.h"

namespace gn {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using kit_test::KitTest;
using Pivot = UIWidget::Pivot;

// The atlas is 64 × 64 and y counts down from its top edge: "note" fills the left half of the top
// quarter, "fever" the right half of the top half. "note" must stay first in the list, because the
// look-up with an empty name expects the first sprite.
class UISpriteTest : public KitTest {
 protected:
  // The base set-up runs first and the panel is made after the root; the tests then place their
  // sprites under panel_.
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    atlas_ = MakeAtlas("cards", 64, 64,
                       {{"note", Rect(0, 0, 32, 16), {255, 0, 0, 255}}, {"fever", Rect(32, 0, 32, 32), {0, 255, 0, 255}}});
  }
  // Plain pointers for the tests to reach the scene; the fixture itself deletes neither object.
  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
};

// A corner's panel position is local × size + position: the first is 0.5 × 32 + 10 = 26 and 0.5 ×
// 16 + 20 = 28. In the atlas the sprite's lower edge lies at 1 - 16 / 64 = 0.75.
TEST_F(UISpriteTest, QuadVerticesAndTextureCoordinatesOfASprite) {
  UISprite* s = MakeSprite(panel_->transform(), atlas_, "note", {10, 20}, {32, 16});
  RunFrames(1);
  // Held by reference, so the checks after the second frame read the rebuilt lists and not a copy
  // of the first ones.
  const UIGeometry& g = s->geometry();
  // The sizes are asserted, not just expected, since the loop below indexes all four entries.
  ASSERT_EQ(g.verts.size(), 4);
  // The local quad (1,0) (1,-1) (0,-1) (0,0) moved by the centre pivot's offset.
  const Vector3 local[4] = {{0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
  // Scaled by the sprite's size and placed at its position in panel space.
  const Vector3 panelSpace[4] = {{26, 28, 0}, {26, 12, 0}, {-6, 12, 0}, {-6, 28, 0}};
  // The pixel rectangle (0, 0, 32, 16) of a 64 × 64 atlas, y flipped.
  const Vector2 uv[4] = {{0.5f, 1}, {0.5f, 0.75f}, {0, 0.75f}, {0, 1}};
  ASSERT_EQ(g.mRtpVerts.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.verts[i], local[i]) << i;
    // Panel positions have gone through transforms and are compared with a tolerance; local
    // corners and texture coordinates must match exactly.
    EXPECT_NEAR(g.mRtpVerts[i].x, panelSpace[i].x, 1e-4f) << i;
    EXPECT_NEAR(g.mRtpVerts[i].y, panelSpace[i].y, 1e-4f) << i;
    EXPECT_EQ(g.uvs[i], uv[i]) << i;
    EXPECT_EQ(g.cols[i], engine::Color32(255, 255, 255, 255));
  }
  // A rebuild rewrites the texture coordinates and colours instead of appending after the first ones.
  s->SetSpriteName("fever");
  s->SetColor(engine::Color(1, 0, 0, 1));
  RunFrames(1);
  EXPECT_EQ(g.uvs.size(), 4);
  EXPECT_EQ(g.cols.size(), 4);
  // "fever" covers x 32 to 64 and y 0 to 32, which becomes 0.5 to 1 on both axes after the flip.
  // Corner 0 holds the two maxima and corner 2 the two minima.
  EXPECT_EQ(g.uvs[0], Vector2(1, 1));
  EXPECT_EQ(g.uvs[2], Vector2(0.5f, 0.5f));
  EXPECT_EQ(g.cols[0], engine::Color32(255, 0, 0, 255));
}

// Left padding is added to x and right padding subtracted; top padding is subtracted from y and
// bottom padding added. A centred axis takes half the difference: x is -0.5 + (0.1 - 0.2) / 2 =
// -0.55 and y is 0.5 + (0.4 - 0.3) / 2 = 0.55.
TEST_F(UISpriteTest, PivotOffsetsOfTheNinePivotsWithAndWithoutPadding) {
  UISprite* s = MakeSprite(panel_->transform(), atlas_, "note", {0, 0}, {32, 16});
  // A bare widget with no sprite gives the unpadded reference; it is never put on a game object
  // here, as only its pivot is used.
  UIWidget plainWidget;
  struct Row {
    Pivot pivot;
    Vector2 plain;
    Vector2 padded;  // paddings left 0.1, right 0.2, top 0.3, bottom 0.4
  };
  const Row rows[] = {
      {Pivot::TopLeft, {0, 0}, {0.1f, -0.3f}},        {Pivot::Top, {-0.5f, 0}, {-0.55f, -0.3f}},
      {Pivot::TopRight, {-1, 0}, {-1.2f, -0.3f}},     {Pivot::Left, {0, 0.5f}, {0.1f, 0.55f}},
      {Pivot::Center, {-0.5f, 0.5f}, {-0.55f, 0.55f}}, {Pivot::Right, {-1, 0.5f}, {-1.2f, 0.55f}},
      {Pivot::BottomLeft, {0, 1}, {0.1f, 1.4f}},      {Pivot::Bottom, {-0.5f, 1}, {-0.55f, 1.4f}},
      {Pivot::BottomRight, {-1, 1}, {-1.2f, 1.4f}},
  };
  for (const Row& r : rows) {
    plainWidget.SetPivot(r.pivot);
    s->SetPivot(r.pivot);
    EXPECT_EQ(plainWidget.pivotOffset(), r.plain) << static_cast<int>(r.pivot);
    EXPECT_EQ(s->pivotOffset(), r.plain) << static_cast<int>(r.pivot);
  }
  // The atlas hands out a shared pointer, so paddings written here reach the widget that shows
  // this sprite. They are fractions of the sprite's size, in the same unit as the pivot offsets.
  UIAtlas::SpritePtr note = atlas_->GetSprite("note");
  note->paddingLeft = 0.1f;
  note->paddingRight = 0.2f;
  note->paddingTop = 0.3f;
  note->paddingBottom = 0.4f;
  EXPECT_TRUE(note->hasPadding());
  for (const Row& r : rows) {
    s->SetPivot(r.pivot);
    EXPECT_NEAR(s->pivotOffset().x, r.padded.x, 1e-6f) << static_cast<int>(r.pivot);
    EXPECT_NEAR(s->pivotOffset().y, r.padded.y, 1e-6f) << static_cast<int>(r.pivot);
  }
}

// A negative result puts the first widget earlier. Depth only decides between equal z: z 5 with
// depth 9 still comes before z 1 with depth 0.
TEST_F(UISpriteTest, CompareFuncDrawsLargerZFirstThenSmallerDepth) {
  UISprite* a = MakeSprite(panel_->transform(), atlas_, "note", {0, 0}, {8, 8}, "a");
  UISprite* b = MakeSprite(panel_->transform(), atlas_, "note", {0, 0}, {8, 8}, "b");
  struct Case {
    float za, zb;
    int da, db;
    int expected;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 0},   // equal in both keys
      {1, 1, 2, 1, 1},   // equal z: the larger depth goes after
      {1, 1, 1, 2, -1},  //
      {5, 1, 9, 0, -1},  // larger z first whatever the depth
      {1, 5, 0, 9, 1},
  };
  // Both keys of both widgets are set for every row, so no row depends on the one before it.
  for (const Case& c : cases) {
    a->SetZ(c.za);
    b->SetZ(c.zb);
    a->SetDepth(c.da);
    b->SetDepth(c.db);
    EXPECT_EQ(UIWidget::CompareFunc(a, b), c.expected) << c.za << " " << c.zb << " " << c.da << " " << c.db;
  }

  // In a panel: three widgets of one material end up sorted by depth (equal z).
  UISprite* c = MakeSprite(panel_->transform(), atlas_, "note", {0, 0}, {8, 8}, "c");
  // Depths 1, 2, 3 belong to b, c, a. That differs from the creation order a, b, c, so an unsorted
  // list would fail the checks below.
  a->SetDepth(3);
  b->SetDepth(1);
  c->SetDepth(2);
  RunFrames(2);
  // Render sets are found by material; the three sprites share the atlas's material and so stand
  // in one set.
  UIPanel::RenderSet* rs = panel_->GetRenderSet(atlas_->spriteMaterial());
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(rs->wds.size(), 3);
  EXPECT_EQ(rs->wds[0].get(), b);
  EXPECT_EQ(rs->wds[1].get(), c);
  EXPECT_EQ(rs->wds[2].get(), a);
}

// Each row first writes the value the widget already has, then another one. The rows change
// different properties and the colour row comes first, while the colour is still the initial
// white, so each "same" value really is the current one.
TEST_F(UISpriteTest, SettingAnEqualValueDoesNotMarkTheWidgetChanged) {
  UISprite* s = MakeSprite(panel_->transform(), atlas_, "note", {0, 0}, {32, 16});
  RunFrames(1);
  struct Setter {
    const char* what;
    void (*same)(UISprite*);
    void (*different)(UISprite*);
  };
  const Setter setters[] = {
      {"colour", [](UISprite* w) { w->SetColor(engine::Color::white()); },
       [](UISprite* w) { w->SetColor(engine::Color(1, 0, 0, 1)); }},
      {"alpha", [](UISprite* w) { w->SetAlpha(w->alpha()); }, [](UISprite* w) { w->SetAlpha(0.5f); }},
      {"pivot", [](UISprite* w) { w->SetPivot(Pivot::Center); }, [](UISprite* w) { w->SetPivot(Pivot::Left); }},
      {"sprite name", [](UISprite* w) { w->SetSpriteName("note"); }, [](UISprite* w) { w->SetSpriteName("fever"); }},
  };
  for (const Setter& s2 : setters) {
    // Clears the change flag left by the previous row's different value; without this frame the
    // assertion below would fail from the second row on.
    RunFrames(1);
    ASSERT_FALSE(s->isChanged()) << s2.what;
    s2.same(s);
    EXPECT_FALSE(s->isChanged()) << s2.what;
    s2.different(s);
    EXPECT_TRUE(s->isChanged()) << s2.what;
  }
  // Depth does not rebuild the geometry: an equal depth marks nothing for sorting either.
  RunFrames(1);
  UIPanel::RenderSet* rs = panel_->GetRenderSet(atlas_->spriteMaterial());
  // The sprite still has depth 0 here, so this is an equal value.
  s->SetDepth(0);
  EXPECT_FALSE(rs->depthChanged);
  EXPECT_FALSE(rs->changed);
  // A new depth marks the render set instead, as the widgets' order within it may now be
  // different.
  s->SetDepth(4);
  EXPECT_TRUE(rs->depthChanged);
  EXPECT_TRUE(rs->changed);
}

// The aim is that the quad's edges fall on whole pixels. With width 15 and centre 10.5 they lie at
// 3 and 18; with height 10 and centre 21 they lie at 16 and 26.
TEST_F(UISpriteTest, MakePixelPerfectPutsACentredOddWidthSpriteOnAHalfPixel) {
  // Added before the widget is made, so that the name "odd" can be found in the atlas.
  auto odd = atlas_->AddSprite({"odd", Rect(0, 32, 15, 10), Rect(0, 32, 15, 10)});
  UISprite* s = MakeSprite(panel_->transform(), atlas_, "odd", {10.3f, 20.6f}, {40, 40});
  s->transform()->SetLocalScale({40, 40, 3});
  s->MakePixelPerfect();
  // The size comes from the sprite's rectangle, so the earlier 40 × 40 is replaced, and the
  // scale's z becomes 1.
  EXPECT_EQ(s->transform()->localScale(), Vector3(15, 10, 1));
  EXPECT_FLOAT_EQ(s->transform()->localPosition().x, 10.5f);  // odd width, centre column: half pixel
  EXPECT_FLOAT_EQ(s->transform()->localPosition().y, 21.0f);  // even height: rounded
  // Left pivot: x is rounded; y is rounded too, the height 10 being even; z is rounded.
  s->SetPivot(Pivot::Left);
  // With a left pivot the x position is itself the left edge, so 10.4 goes to 10 although the
  // width is odd.
  s->transform()->SetLocalPosition({10.4f, 20.2f, 0.6f});
  s->MakePixelPerfect();
  EXPECT_EQ(s->transform()->localPosition(), Vector3(10, 20, 1));
  (void)odd;
}

// Pixel rectangles count y from the top and texture coordinates from the bottom: height 16 at the
// top of 64 becomes 0.75 to 1. Converting back must give the same pixel rectangle.
TEST(KRTXMathTest, TexCoordAndPixelConversions) {
  Rect uv = KRTXMath::ConvertToTexCoords(Rect(0, 0, 32, 16), 64, 64);
  EXPECT_FLOAT_EQ(uv.xMin(), 0);
  EXPECT_FLOAT_EQ(uv.xMax(), 0.5f);
  EXPECT_FLOAT_EQ(uv.yMin(), 0.75f);
  EXPECT_FLOAT_EQ(uv.yMax(), 1);
  EXPECT_EQ(KRTXMath::ConvertToPixels(uv, 64, 64, true), Rect(0, 0, 32, 16));
  EXPECT_EQ(KRTXMath::ConvertToTexCoords(Vector2(16, 16), 64, 32), Vector2(0.25f, 0.5f));
  // A zero size leaves the value unconverted.
  EXPECT_EQ(KRTXMath::ConvertToTexCoords(Rect(1, 2, 3, 4), 0, 64), Rect(1, 2, 3, 4));
  // One zero dimension is enough to leave both components as they were, which also avoids a
  // division by zero.
  EXPECT_EQ(KRTXMath::ConvertToTexCoords(Vector2(5, 6), 64, 0), Vector2(5, 6));
  // A rectangle wider than the area is centred on it; one outside is moved in.
  EXPECT_EQ(KRTXMath::ConstrainRect({110, 0}, {130, 10}, {0, 0}, {100, 100}), Vector2(-30, 0));
  // The result is the shift to add, not the new position: 10 and 5 bring the corner (-10, -5) to
  // (0, 0). In the call above, -30 brings the right edge from 130 to 100.
  EXPECT_EQ(KRTXMath::ConstrainRect({-10, -5}, {5, 5}, {0, 0}, {100, 100}), Vector2(10, 5));
}

// The steps build on each other: the proxy atlas first forwards to another atlas, then loses its
// replacement, and is last used alone to show the refusal.
TEST_F(UISpriteTest, SpriteResolutionAndAtlasLookUps) {
  // An empty name shows the atlas's first sprite and takes over its name.
  UISprite* s = MakeSprite(panel_->transform(), atlas_, "", {0, 0}, {8, 8});
  // sprite() does the look-up when needed, so it is called before the name it fills in is read.
  EXPECT_EQ(s->sprite()->name, "note");
  EXPECT_EQ(s->spriteName(), "note");
  EXPECT_EQ(s->material(), atlas_->spriteMaterial());

  // A replacement chain: reads, writes and look-ups go to its last atlas.
  UIAtlas* other = MakeAtlas("other", 16, 16, {{"Fever Big", Rect(0, 0, 8, 8), {0, 0, 255, 255}},
                                                {"fever small", Rect(8, 0, 8, 8), {0, 0, 255, 255}},
                                                {"note", Rect(0, 8, 8, 8), {0, 0, 255, 255}}});
  // The proxy gets no sprites or material of its own, so whatever it answers below must come from
  // its replacement.
  engine::GameObject* proxyGo = engine::GameObject::Create("Proxy");
  UIAtlas* proxy = proxyGo->AddComponent<UIAtlas>();
  proxy->SetReplacement(other);
  EXPECT_EQ(proxy->spriteMaterial(), other->spriteMaterial());
  // "note" is third in the other atlas, hence index 2; a name that is not found gives -1.
  EXPECT_EQ(proxy->FindSpriteIndex("note"), 2);
  EXPECT_EQ(proxy->FindSpriteIndex(""), -1);
  EXPECT_TRUE(proxy->References(other));
  // References follows replacements in one direction only, whereas CheckIfRelated accepts a link
  // from either side.
  EXPECT_FALSE(other->References(proxy));
  EXPECT_TRUE(UIAtlas::CheckIfRelated(other, proxy));
  EXPECT_FALSE(UIAtlas::CheckIfRelated(atlas_, proxy));
  EXPECT_EQ(proxy->GetListOfSprites(), (std::vector<std::string>{"Fever Big", "fever small", "note"}));
  // A full match ignoring case wins alone. Otherwise the text is split at spaces and a name must
  // contain every part: "Fever Big" has "fe" but not "sm".
  EXPECT_EQ(proxy->GetListOfSprites("FEVER BIG"), (std::vector<std::string>{"Fever Big"}));
  EXPECT_EQ(proxy->GetListOfSprites("fever"), (std::vector<std::string>{"Fever Big", "fever small"}));
  EXPECT_EQ(proxy->GetListOfSprites("sm fe"), (std::vector<std::string>{"fever small"}));
  // A replacement back to the atlas itself means none; a loop is broken.
  other->SetReplacement(proxy);
  // The new link stays and the older one, from proxy to other, is dropped; with both in place a
  // look-up would never reach a last atlas.
  EXPECT_EQ(proxy->replacement(), nullptr);
  EXPECT_EQ(other->replacement(), proxy);
  other->SetReplacement(nullptr);

  // Collecting starts here, so messages from the steps above do not count. Both failed look-ups
  // return null but only one message may appear, the one about the empty name.
  engine::test::LogCollector log;
  EXPECT_EQ(atlas_->GetSprite(""), nullptr);
  EXPECT_EQ(atlas_->GetSprite("missing"), nullptr);
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_NE(log.records[0].text.find("Expected a valid name, found nothing"), std::string::npos);

  // Changing the unit converts every rectangle; without a texture it is refused.
  atlas_->SetCoordinates(UIAtlas::Coordinates::TexCoords);
  // 32 / 64 and 16 / 64 give the size 0.5 × 0.25, and the flipped y starts at 0.75. Switching back
  // must restore the exact pixels.
  EXPECT_EQ(atlas_->GetSprite("note")->outer, Rect(0, 0.75f, 0.5f, 0.25f));
  atlas_->SetCoordinates(UIAtlas::Coordinates::Pixels);
  EXPECT_EQ(atlas_->GetSprite("note")->outer, Rect(0, 0, 32, 16));
  proxy->SetReplacement(nullptr);
  // With no replacement the call concerns the proxy itself, which has no material, so the unit
  // must stay as it was.
  proxy->SetCoordinates(UIAtlas::Coordinates::TexCoords);
  EXPECT_EQ(proxy->coordinates(), UIAtlas::Coordinates::Pixels);
  EXPECT_NE(log.records.back().text.find("Can't switch coordinates until the atlas material has a valid texture"),
            std::string::npos);
  // Values above the upper limit are clamped to 4.
  atlas_->SetPixelSize(10);
  EXPECT_EQ(atlas_->pixelSize(), 4);
}

// A frame sets the scale's z to 1 and leaves x and y alone. After the atlas swap one render set
// must remain: the widget joins the new material's set and the old set, now empty, goes away.
TEST_F(UISpriteTest, FrameStepResetsScaleZAndMaterialSwapsMoveTheWidget) {
  UISprite* s = MakeSprite(panel_->transform(), atlas_, "note", {0, 0}, {8, 8});
  s->transform()->SetLocalScale({8, 8, 5});
  RunFrames(1);
  EXPECT_EQ(s->transform()->localScale(), Vector3(8, 8, 1));
  ASSERT_EQ(panel_->renderSets().size(), 1);

  UIAtlas* other = MakeAtlas("other", 16, 16, {{"note", Rect(0, 0, 8, 8), {0, 0, 255, 255}}});
  // The other atlas also has a "note", so the sprite name still resolves after the swap.
  s->SetAtlas(other);
  RunFrames(2);
  ASSERT_EQ(panel_->renderSets().size(), 1);
  EXPECT_EQ(panel_->renderSets()[0]->mat, other->spriteMaterial());
  EXPECT_EQ(s->registeredPanel(), panel_);
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// The sprite spans x 8 to 12 and y -3 to 3 inside its group; the group's scale 2 makes that 16 to
// 24 and -6 to 6. Had the inactive sprite counted, the right edge would lie at 204.
TEST_F(UISpriteTest, WidgetBoundsAndAccumulatedScales) {
  engine::GameObject* group = engine::GameObject::Create("Group", panel_->transform());
  group->transform()->SetLocalScale({2, 2, 1});
  UISprite* a = MakeSprite(group->transform(), atlas_, "note", {10, 0}, {4, 6});
  UISprite* off = MakeSprite(group->transform(), atlas_, "note", {100, 0}, {4, 4});
  off->gameObject()->SetActive(false);  // objects not active themselves do not count
  engine::Bounds b = KRTXMath::CalculateRelativeWidgetBounds(panel_->transform(), group->transform());
  EXPECT_NEAR(b.min().x, 16, 1e-4f);
  EXPECT_NEAR(b.max().x, 24, 1e-4f);
  EXPECT_NEAR(b.min().y, -6, 1e-4f);
  EXPECT_NEAR(b.max().y, 6, 1e-4f);
  RunFrames(1);
  // The sprite's 4 × 6 times the group's 2 gives 8 × 12.
  EXPECT_EQ(KRTXExtension::LastWidgetScale(a), Vector3(8, 12, 1));  // up to, not including, the panel
  EXPECT_EQ(KRTXExtension::LastKRTXScale(a->transform()), Vector3(8, 12, 1));
  // The letters name the components in the order they are returned, so zx gives z first.
  EXPECT_EQ(KRTXExtension2D::zx(Vector3(1, 2, 3)), Vector2(3, 1));
  EXPECT_EQ(KRTXExtension2D::wy(engine::Vector4(1, 2, 3, 4)), Vector2(4, 2));
}

}  // namespace
}  // namespace gn
