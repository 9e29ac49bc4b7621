/*
 * Runs small scenes frame by frame and checks what the panel hands to the draw pass: render sets,
 * draw call objects, mesh sizes, materials and clip values. Each test starts from the fixture's
 * fresh root, panel and two atlases, places widgets below the panel, and steps the engine with
 * RunFrames, since meshes are rebuilt only during a frame. Results are then looked up through a
 * material, which is the key that ties a widget to its render set and draw call. Many checks
 * depend on how many frames have run, because a draw call writes two meshes in turn and buffers
 * shrink a frame late.
 */
#include "app/sprite_ui/core/ui_panel.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/core/test_support.h"

namespace gn {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using kit_test::KitTest;

// A widget that fills a chosen number of vertices with its own material.
class Filler : public engine::ComponentOf<Filler, UIWidget> {
 public:
  int32_t count = 4;
  void OnFill(KitList<Vector3>& v, KitList<Vector2>& u, KitList<engine::Color32>& c) override {
    // One entry goes into each list per vertex, so the three stay equally long. Since y is 1, no
    // filled vertex equals the zero vector. A count that is not a multiple of 4 is passed on as it
    // is, which the refusal test needs.
    for (int32_t i = 0; i < count; ++i) {
      v.Add({static_cast<float>(i % 4), 1, 0});
      u.Add({});
      c.Add({});
    }
  }
  // Must match what OnFill adds, so that reserved room and written content agree for whatever
  // count a test sets.
  int32_t CalcVertexCapacity() const override { return count; }
};

class UIPanelTest : public KitTest {
 protected:
  // The base set-up runs first, then the root, then the panel. The two atlases have different
  // materials, so sprites from both give two render sets.
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    cards_ = MakeAtlas("cards", 64, 64, {{"note", Rect(0, 0, 32, 16), {255, 0, 0, 255}}});
    other_ = MakeAtlas("other", 16, 16, {{"tier", Rect(0, 0, 8, 8), {0, 0, 255, 255}}});
  }
  UIDrawCall* DrawCallOf(UIAtlas* atlas) { return panel_->FindDrawCallByMaterial(atlas->spriteMaterial()); }
  // Returns -1 when there is no draw call or no shown mesh, which keeps that case apart from a
  // mesh with 0 vertices.
  int ShownVertices(UIAtlas* atlas) {
    UIDrawCall* dc = DrawCallOf(atlas);
    return dc && dc->shownMesh() ? dc->shownMesh()->vertexCount() : -1;
  }
  UIPanel* panel_ = nullptr;
  UIAtlas* cards_ = nullptr;
  UIAtlas* other_ = nullptr;
};

TEST_F(UIPanelTest, OneDrawCallObjectPerMaterialReachesTheDrawPass) {
  MakeSprite(panel_->transform(), cards_, "note", {0, 0}, {32, 16});
  MakeSprite(panel_->transform(), cards_, "note", {40, 0}, {32, 16});
  MakeSprite(panel_->transform(), other_, "tier", {0, 40}, {8, 8});
  panel_->gameObject()->SetLayer(5);
  RunFrames(1);
  ASSERT_EQ(panel_->drawCalls().size(), 2);
  ASSERT_NE(DrawCallOf(cards_), nullptr);
  EXPECT_EQ(DrawCallOf(cards_)->gameObject()->name(), "_UIDrawCall [cards]");
  EXPECT_EQ(DrawCallOf(other_)->gameObject()->name(), "_UIDrawCall [other]");
  EXPECT_EQ(DrawCallOf(cards_)->gameObject()->layer(), 5);
  EXPECT_EQ(ShownVertices(cards_), 8);
  EXPECT_EQ(ShownVertices(other_), 4);
  // The 8 vertices are 2 quads, each of 2 triangles with 3 indices: 2 * 2 * 3 = 12.
  EXPECT_EQ(DrawCallOf(cards_)->shownMesh()->triangles().size(), 12u);
  // Its two meshes, written in turn, carry the material's name.
  EXPECT_EQ(DrawCallOf(cards_)->mesh0()->name(), "Mesh0 for cards");
  RunFrames(1);
  ASSERT_NE(DrawCallOf(cards_)->mesh1(), nullptr);
  EXPECT_EQ(DrawCallOf(cards_)->mesh1()->name(), "Mesh1 for cards");
  int drawn = 0;
  // Only items carrying one of the two shown meshes are counted, so other entries in the draw list
  // do not disturb the sum.
  for (const auto& item : engine::RenderPipeline::lastDrawList().items())
    drawn += item.mesh == DrawCallOf(cards_)->shownMesh() || item.mesh == DrawCallOf(other_)->shownMesh();
  EXPECT_EQ(drawn, 2);
}

TEST_F(UIPanelTest, ARenderSetThatShrinksIsWrittenOnceWithZeroQuadsThenSmaller) {
  MakeSprite(panel_->transform(), cards_, "note", {0, 0}, {32, 16});
  UISprite* second = MakeSprite(panel_->transform(), cards_, "note", {40, 0}, {32, 16});
  RunFrames(2);
  ASSERT_EQ(ShownVertices(cards_), 8);
  second->gameObject()->SetActive(false);
  // In the first frame after hiding, the buffer keeps its 8 vertices: 0 to 3 hold the remaining
  // sprite and 4 to 7 are zeroed, so the old quad collapses to a point. The next frame cuts the
  // mesh to 4, and one more shows that it stays there.
  RunFrames(1);
  // Fetched again after the frame, because the shown mesh can be the other one of the pair by
  // then.
  const engine::Mesh* mesh = DrawCallOf(cards_)->shownMesh();
  ASSERT_EQ(mesh->vertexCount(), 8);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(mesh->vertices()[static_cast<size_t>(i)], Vector3()) << i;
  EXPECT_NE(mesh->vertices()[0], Vector3());
  RunFrames(1);
  EXPECT_EQ(ShownVertices(cards_), 4);
  RunFrames(1);
  EXPECT_EQ(ShownVertices(cards_), 4);
}

TEST_F(UIPanelTest, DisablingTheFirstWidgetRemovesItAndItsEmptyRenderSet) {
  UISprite* first = MakeSprite(panel_->transform(), cards_, "note", {0, 0}, {32, 16});
  MakeSprite(panel_->transform(), other_, "tier", {0, 40}, {8, 8});
  RunFrames(2);
  ASSERT_EQ(panel_->widgets().size(), 2);
  ASSERT_EQ(panel_->widgets()[0].get(), first);
  ASSERT_EQ(panel_->renderSets().size(), 2);
  // Disables the component while its object stays active; the test above deactivates the object
  // instead.
  first->SetEnabled(false);
  RunFrames(1);
  EXPECT_EQ(panel_->widgets().size(), 1);
  EXPECT_EQ(first->registeredPanel(), nullptr);
  EXPECT_EQ(panel_->GetRenderSet(cards_->spriteMaterial()), nullptr);
  EXPECT_EQ(panel_->renderSets().size(), 1);
  EXPECT_EQ(panel_->drawCalls().size(), 1);
  EXPECT_EQ(DrawCallOf(cards_), nullptr);
  // Enabled again, it comes back into a new set.
  first->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(panel_->widgets().size(), 2);
  EXPECT_EQ(ShownVertices(cards_), 4);
}

TEST_F(UIPanelTest, FixedModeWritesItsReservedCapacityEveryFrame) {
  panel_->fixedRendering = true;
  MakeSprite(panel_->transform(), cards_, "note", {0, 0}, {32, 16});
  UISprite* hidden = MakeSprite(panel_->transform(), cards_, "note", {40, 0}, {32, 16});
  UISprite* third = MakeSprite(panel_->transform(), cards_, "note", {80, 0}, {32, 16});
  // Switched off before the first frame, so this sprite has never been shown when the panel
  // registers it.
  hidden->gameObject()->SetActive(false);
  RunFrames(1);
  // Every widget below the panel is registered, the inactive one too.
  EXPECT_EQ(panel_->widgets().size(), 3);
  const engine::Mesh* before = nullptr;
  for (int frame = 0; frame < 4; ++frame) {
    // Hiding a sprite midway must not alter the size: the mesh holds 3 sprites * 4 = 12 vertices
    // before and after.
    if (frame == 2) third->gameObject()->SetActive(false);
    RunFrames(1);
    const engine::Mesh* mesh = DrawCallOf(cards_)->shownMesh();
    EXPECT_EQ(mesh->vertexCount(), 12) << frame;
    // Compares with the previous frame only. In the first round before is null, so the check says
    // something from the second round on.
    EXPECT_NE(mesh, before) << "two meshes written in turn, frame " << frame;
    before = mesh;
  }
  const engine::Mesh* mesh = DrawCallOf(cards_)->shownMesh();
  // Only the first sprite is still active, so it fills 0 to 3, and the room of the other two, 4 to
  // 11, is zeroed.
  for (int i = 4; i < 12; ++i) EXPECT_EQ(mesh->vertices()[static_cast<size_t>(i)], Vector3()) << i;
  EXPECT_EQ(panel_->drawCalls().size(), 1);
}

// Rebuilds its panel in the update step of each frame, after a change.
class Refresher : public engine::ComponentOf<Refresher> {
 public:
  engine::Ref<UIPanel> panel;
  engine::Ref<UISprite> sprite;
  int frame = 0;
  void Update() override {
    // Alternates 0.5, 1.0, 0.5 and so on, so every call differs from the one before. It has to
    // come before Refresh, so that the rebuild picks the change up.
    sprite->SetAlpha(frame++ % 2 ? 1.0f : 0.5f);
    panel->Refresh();
  }
};

TEST_F(UIPanelTest, AnEarlierRefreshMakesThePanelsOwnPassDoNothing) {
  UISprite* s = MakeSprite(panel_->transform(), cards_, "note", {0, 0}, {32, 16});
  RunFrames(2);
  engine::GameObject* go = engine::GameObject::Create("Refresher");
  auto* r = go->AddComponent<Refresher>();
  r->panel = panel_;
  r->sprite = s;
  // Each frame changes the sprite, so each pass that runs writes the mesh:
  // one write a frame alternates the two meshes, two would not.
  RunFrames(1);
  const engine::Mesh* previous = DrawCallOf(cards_)->shownMesh();
  for (int frame = 0; frame < 3; ++frame) {
    RunFrames(1);
    EXPECT_EQ(panel_->updateState(), UIPanel::UPDATE_STATE::Finished);
    const engine::Mesh* now = DrawCallOf(cards_)->shownMesh();
    EXPECT_NE(now, previous) << frame;
    previous = now;
  }
}

TEST_F(UIPanelTest, VertexCountsThatAreNotWholeQuadsOrTooManyAreRefused) {
  struct Case {
    int32_t count;
    const char* error;  // none: drawn
  };
  // 6 leaves a remainder of 2 when divided by 4. 65000 is a whole 16250 quads, so it is refused
  // for its size alone. 64996 is one quad fewer and is drawn, which pins the limit between the
  // two.
  const Case cases[] = {
      {6, "UIWidgets must fill the buffer with 4 vertices per quad. Found 6"},
      {65000, "Too many vertices on one panel: 65000"},
      {64996, nullptr},
  };
  // Shared by all the cases, so each looks up its draw call by the same key.
  auto mat = std::make_shared<engine::Material>();
  mat->SetName("filled");
  for (const Case& c : cases) {
    engine::GameObject* go = engine::GameObject::Create("Filler", panel_->transform());
    Filler* f = go->AddComponent<Filler>();
    f->count = c.count;
    f->SetMaterial(mat);
    // Created anew in each round, so the error count starts from zero for every case.
    engine::test::LogCollector log;
    RunFrames(1);
    UIDrawCall* dc = panel_->FindDrawCallByMaterial(mat);
    ASSERT_NE(dc, nullptr) << c.count;
    if (c.error) {
      ASSERT_EQ(log.Count(engine::LogType::Error), 1) << c.count;
      EXPECT_NE(log.records[0].text.find(c.error), std::string::npos) << log.records[0].text;
      EXPECT_TRUE(dc->shownMesh() == nullptr || dc->shownMesh()->vertexCount() == 0) << c.count;
    } else {
      EXPECT_EQ(log.Count(engine::LogType::Error), 0);
      EXPECT_EQ(dc->shownMesh()->vertexCount(), c.count);
    }
    engine::Object::Destroy(go);
    // Lets the destroyed widget leave the panel before the next case uses the same material.
    RunFrames(2);
  }
}

TEST_F(UIPanelTest, ClippingHidesWidgetsOutsideTheClipAreaAndPicksTheClipShader) {
  UISprite* inside = MakeSprite(panel_->transform(), cards_, "note", {0, 0}, {32, 16});
  UISprite* outside = MakeSprite(panel_->transform(), cards_, "note", {150, 0}, {32, 16});
  panel_->SetClipping(UIDrawCall::Clipping::HardClip);
  // Centred on 0, the area spans x -100 to 100 and y -50 to 50. The sprite at 150 covers 134 to
  // 166 and lies fully outside.
  panel_->SetClipRange({0, 0, 200, 100});
  panel_->SetClipSoftness({0, 20});
  RunFrames(2);
  EXPECT_EQ(inside->visibleFlag(), 1);
  EXPECT_EQ(outside->visibleFlag(), 0);
  EXPECT_EQ(ShownVertices(cards_), 4);
  UIDrawCall* dc = DrawCallOf(cards_);
  ASSERT_NE(dc->clippedMaterial(), nullptr);
  EXPECT_EQ(dc->clippedMaterial()->shaderName(), "Unlit/Transparent Colored (HardClip)");
  EXPECT_EQ(dc->clippedMaterial()->mainTexture(), cards_->spriteMaterial()->mainTexture());
  // The draw call holds half sizes: 200 by 100 becomes 100 by 50.
  EXPECT_EQ(dc->clipRange(), engine::Vector4(0, 0, 100, 50));
  // Sharpness is the half size divided by the softness, so y gives 50 / 20 = 2.5. A softness of 0
  // cannot be divided by and yields 1000. The texture scale below is one over the half size: 1 /
  // 100 and 1 / 50.
  EXPECT_EQ(dc->clipSharpness(), Vector2(1000, 2.5f));
  EXPECT_EQ(dc->clipTextureScale(), Vector2(0.01f, 0.02f));

  // A zero clip width takes the screen's (400): the sprite at 150 shows.
  panel_->SetClipRange({0, 0, 0, 100});
  RunFrames(1);
  EXPECT_EQ(outside->visibleFlag(), 1);
  // Only the zero width is replaced, giving 400 / 2 = 200; the height keeps its own 100 / 2 = 50.
  EXPECT_EQ(DrawCallOf(cards_)->clipRange(), engine::Vector4(0, 0, 200, 50));

  // Shader families by name; a material of no known family turns clipping off.
  struct Family {
    const char* shader;
    const char* clipped;  // none: clipping off
  };
  // Most clipped names are the shader's name plus a suffix, but Unlit/Additive also gains the word
  // Colored, so the name cannot be built by appending alone.
  const Family families[] = {
      {"Unlit/Transparent Colored (Packed)", "Unlit/Transparent Colored (Packed) (SoftClip)"},
      {"Unlit/Transparent Colored (DynamicFont)", "Unlit/Transparent Colored (DynamicFont) (SoftClip)"},
      {"Unlit/Transparent SrcAlpha One", "Unlit/Transparent SrcAlpha One (SoftClip)"},
      {"Unlit/Additive", "Unlit/Additive Colored (SoftClip)"},
      {"Unlit/Texture", nullptr},
  };
  for (const Family& f : families) {
    // The probe belongs to no panel, so UpdateMaterials is called by hand to make it choose its
    // material.
    engine::GameObject* go = engine::GameObject::Create("DrawCall");
    UIDrawCall* probe = go->AddComponent<UIDrawCall>();
    probe->SetMaterial(std::make_shared<engine::Material>(f.shader));
    probe->SetClipping(UIDrawCall::Clipping::SoftClip);
    probe->UpdateMaterials();
    if (f.clipped) {
      ASSERT_NE(probe->clippedMaterial(), nullptr) << f.shader;
      EXPECT_EQ(probe->clippedMaterial()->shaderName(), f.clipped);
    } else {
      EXPECT_EQ(probe->clippedMaterial(), nullptr);
      EXPECT_EQ(probe->clipping(), UIDrawCall::Clipping::None);
    }
  }
}

TEST_F(UIPanelTest, DepthPassDrawsTheDepthMaterialFirstAndNoRenderSetThrows) {
  panel_->depthPass = true;
  MakeSprite(panel_->transform(), cards_, "note", {0, 0}, {32, 16});
  RunFrames(2);
  UIDrawCall* dc = DrawCallOf(cards_);
  ASSERT_NE(dc->depthMaterial(), nullptr);
  const auto& mats = dc->GetComponent<engine::MeshRenderer>()->sharedMaterials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[0]->shaderName(), "Unlit/Depth Cutout");
  // The same material object as the atlas's, not a copy: with clipping off, the draw call uses the
  // source material directly.
  EXPECT_EQ(mats[1], cards_->spriteMaterial());
  EXPECT_THROW(panel_->GetDrawCall(nullptr, true), std::logic_error);
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

TEST_F(UIPanelTest, ConstrainingMovesContentBackInsideTheClipArea) {
  panel_->SetClipping(UIDrawCall::Clipping::HardClip);
  panel_->SetClipRange({0, 0, 200, 100});
  engine::GameObject* content = engine::GameObject::Create("Content", panel_->transform());
  MakeSprite(content->transform(), cards_, "note", {110, 0}, {20, 20});  // x 100 .. 120: 20 past the edge
  EXPECT_TRUE(panel_->ConstrainTargetToBounds(content->transform(), true));
  EXPECT_EQ(content->transform()->localPosition(), Vector3(-20, 0, 0));
  // The content now spans x 80 to 100. Touching the edge counts as inside, so a second call moves
  // nothing.
  EXPECT_FALSE(panel_->ConstrainTargetToBounds(content->transform(), true));

  content->transform()->SetLocalPosition({-50, 0, 0});  // x 50 .. 70: inside
  EXPECT_FALSE(panel_->ConstrainTargetToBounds(content->transform(), false));
  content->transform()->SetLocalPosition({-50, 60, 0});  // y 50 .. 70: 20 above
  // Not immediate, so a spring carries the content from y 60 towards 40. After one frame it must
  // lie strictly between the two.
  EXPECT_TRUE(panel_->ConstrainTargetToBounds(content->transform(), false));
  RunFrames(1);
  float y = content->transform()->localPosition().y;
  EXPECT_LT(y, 60);
  EXPECT_GT(y, 40);
  RunFrames(120);
  // Compared exactly: the spring must end on the target itself, not merely near it. x stays at
  // -50, since that axis was already inside.
  EXPECT_EQ(content->transform()->localPosition(), Vector3(-50, 40, 0));
}

}  // namespace
}  // namespace gn
