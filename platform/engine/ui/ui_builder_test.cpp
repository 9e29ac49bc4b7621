/*
 * Builds one popup out of the builder's controls, instantiates it from a registered template and
 * checks the copy's layout, picture and response to touch. BuildPopup stores the controls the
 * tests need in BuilderPopup's references, and the fixture reaches the copy's controls through
 * that component. The expected numbers follow from the sizes and offsets in BuildPopup, so a
 * change there has to be carried into the rects, tap positions and reference picture. The Place
 * test stands apart, with its own engine and no canvas.
 */
#include "engine/ui/ui_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_test_util.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

// What a feature's popup component keeps of its template.
class BuilderPopup : public ComponentOf<BuilderPopup> {
 public:
  Ref<Text> title;
  Ref<Button> ok;
  Ref<ScrollRect> list;
  Ref<RectTransform> listContent;
  Ref<GridLayoutGroup> grid;
  std::vector<Ref<Toggle>> toggles;
  Ref<InputField> name;
  Ref<Slider> volume;
  // Every reference field goes to the visitor, so a Ref added to this class belongs in this list
  // too.
  void VisitRefs(RefVisitor& v) override { v(title, ok, list, listContent, grid, toggles, name, volume); }
};

// 24 × 24: an 8-pixel blue border around a light middle.
std::shared_ptr<Sprite> FrameSprite() {
  std::vector<Color32> px(576, Color32(225, 228, 235));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      if (x < 8 || y < 8 || x >= 16 || y >= 16) px[static_cast<size_t>(y * 24 + x)] = Color32(50, 70, 170);
  auto tex = std::make_shared<Texture>(24, 24, px);
  tex->SetFilterMode(FilterMode::Point);
  // The border of 8 on each side matches the blue edge, so slicing keeps the edge's width while
  // the light middle stretches over the 1080 × 600 frame.
  return Sprite::Create(tex, Rect(0, 0, 24, 24), {0.5f, 0.5f}, 100, Vector4(8, 8, 8, 8));
}

void BuildPopup(GameObject& root) {
  using ui::Look;
  using ui::Place;
  ui::SetPlace(root, Place::Fill());
  auto* popup = root.AddComponent<BuilderPopup>();
  ui::MakeImage(root, "Back", Place::Fill(), Look::Of(Color(0.12f, 0.12f, 0.16f, 1)));
  ui::MakeImage(root, "Frame", Place::Center({1080, 600}), Look::Sliced(FrameSprite()));
  popup->title = ui::MakeText(root, "Title", Place::Anchored({0.5f, 1}, {1000, 70}, {0, -30}),
                              {.size = 40, .color = Color(0.1f, 0.1f, 0.2f, 1)}, "Score 12345 / 점수 / スコア");

  // The view is 380 high and its content comes to 570, which leaves 190 units to scroll; the drag
  // in the touch test needs 100 of them.
  auto list = ui::MakeScrollView(root, "List", Place::Center({320, 380}, {-340, 0}), true, ui::ContentLayout::Vertical,
                                 Look::Of(Color(0.3f, 0.3f, 0.35f, 1)));
  list.layout->padding = {10, 10, 10, 10};
  list.layout->spacing = 10;
  // Rows are made with width 0 and get theirs from the layout: 320 less 10 of padding on either
  // side is 300.
  list.layout->childControlWidth = true;
  list.layout->childForceExpandWidth = true;
  for (int i = 0; i < 8; ++i) {
    Image* row = ui::MakeImage(*list.content->gameObject(), "Row", Place::Center({0, 60}),
                               Look::Of(i % 2 ? Color(0.9f, 0.6f, 0.2f, 1) : Color(0.2f, 0.6f, 0.9f, 1)));
    // Fill takes its insets as left, right, top, bottom, so only the left edge of the label moves
    // in, by 12.
    ui::MakeText(*row->gameObject(), "Label", Place::Fill(12, 0, 0, 0),
                 {.size = 28, .alignment = TextAnchor::MiddleLeft}, "Row " + std::to_string(i));
  }
  popup->list = list.scroll;
  popup->listContent = list.content;

  // Four columns fill the view's width exactly: 5 + 4 × 100 + 3 × 10 + 5 = 440.
  auto grid = ui::MakeScrollView(root, "Grid", Place::Center({440, 380}, {80, 0}), true, ui::ContentLayout::Grid,
                                 Look::Of(Color(0.25f, 0.25f, 0.3f, 1)));
  GridLayoutGroup* g = grid.grid();
  g->padding = {5, 5, 5, 5};
  g->cellSize = {100, 100};
  g->gridSpacing = {10, 10};
  g->constraint = GridConstraint::FixedColumnCount;
  g->constraintCount = 4;
  for (int i = 0; i < 10; ++i)
    ui::MakeImage(*grid.content->gameObject(), "Cell", Place::Center({50, 50}),
                  Look::Of(Color(0.1f * static_cast<float>(i), 0.8f, 1 - 0.1f * static_cast<float>(i), 1)));
  popup->grid = g;

  popup->ok = ui::MakeButton(root, "Ok", Place::Center({220, 80}, {430, -200}), Look::Of(Color(0.2f, 0.4f, 1, 1)),
                             {.size = 30}, "OK 확인 決定")
                  .button;
  GameObject* toggles = ui::MakeChild(root, "Toggles", Place::Center({220, 200}, {430, 40}));
  auto* group = toggles->AddComponent<ToggleGroup>();
  // The toggles sit 50 above and below their parent's centre at y 40, so at 90 and -10 on the
  // canvas. The first starts on, and the shared group switches it off when the second is turned
  // on.
  for (int i = 0; i < 2; ++i)
    popup->toggles.push_back(ui::MakeToggle(*toggles, "Toggle", Place::Center({200, 80}, {0, 50.0f - 100.0f * i}),
                                            Look::Of(Color(0.5f, 0.5f, 0.55f, 1)), Look::Of(Color(0.2f, 0.8f, 0.3f, 1)),
                                            {.size = 28}, i == 0 ? "On" : "Off", group, i == 0)
                                 .toggle);
  popup->name = ui::MakeInputField(root, "Name", Place::Center({220, 60}, {430, 180}), Look::Of(Color::white()),
                                   {.size = 28, .color = Color(0, 0, 0, 1)}, "Name", 8)
                    .field;
  popup->volume = ui::MakeSlider(root, "Volume", Place::Center({220, 30}, {430, -120}),
                                 Look::Of(Color(0.35f, 0.35f, 0.35f, 1)), Look::Of(Color(1, 0.6f, 0.1f, 1)),
                                 Look::Of(Color::white()), {30, 44}, 0, 1, 0.6f)
                      .slider;
}

// The popup template drawn on a 568 × 320 screen: the canvas's 1136 × 640 reference at half scale.
class UiBuilderTest : public ui_test::UiTest {
 protected:
  static constexpr int kW = 568;
  static constexpr int kH = 320;
  // The base SetUp resets the screen and the pipeline and sets its own 320 × 180 size, so it has
  // to run before the size and device chosen here.
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetSize(kW, kH);
    RenderPipeline::SetDevice(RenderDevice::CreateHeadless(kW, kH));
    Resources::RegisterTemplate("Test/Popup_Builder", BuildPopup);
    GameObject* root = GameObject::Create("Root");
    ui::MakeCanvasRoot(*root);
    GameObject* copy = Object::Instantiate(Resources::Load("Test/Popup_Builder"), root->transform());
    popup_ = copy->GetComponent<BuilderPopup>();
    // One frame lets layout and drawing happen before a test reads rects or pixels.
    Frame();
  }
  // Maps canvas units from the centre to pixels at half scale: (430, -200) becomes (284 + 215, 160
  // - 100) = (499, 60). The base's At works from the base's screen size and would miss here.
  static Vector2 Px(Vector2 units) { return {kW / 2 + units.x / 2, kH / 2 + units.y / 2}; }
  // Down and up are injected in separate frames, so the event system sees a press and then a
  // release.
  void Tap(Vector2 units) {
    Input::InjectTouchDown(0, Px(units));
    Frame();
    Input::InjectTouchUp(0, Px(units));
    Frame();
  }
  BuilderPopup* popup_ = nullptr;
};

TEST_F(UiBuilderTest, ATemplateMadeWithTheBuilderLaysOutAndDrawsLikeItsReference) {
  ASSERT_NE(popup_, nullptr);
  // The copy's references lead into the copy, not into the template.
  EXPECT_EQ(popup_->ok->transform()->parent(), popup_->transform());
  EXPECT_TRUE(popup_->ok->gameObject()->activeInHierarchy());
  EXPECT_EQ(popup_->ok->targetGraphic(), popup_->ok->gameObject()->GetComponent<Image>());

  // Anchors and pivots: the title hangs 30 units below the top of the 640-high popup.
  auto* title = ui::RectOf(*popup_->title->gameObject());
  // Positions are measured from the popup's centre, with the top edge at 320. The title's pivot is
  // on its own top edge, so its rect runs from -70 up to 0.
  EXPECT_FLOAT_EQ(title->localPosition().y, 320 - 30);
  EXPECT_EQ(title->rect(), Rect(-500, -70, 1000, 70));
  auto* popupRect = ui::RectOf(*popup_->gameObject());
  EXPECT_EQ(popupRect->rect().size(), Vector2(1136, 640));

  // The list's content: eight 60-high rows, 10 apart inside 10 of padding, as wide as the view.
  RectTransform* content = popup_->listContent.get();
  EXPECT_EQ(content->rect().size(), Vector2(320, 10 + 8 * 60 + 7 * 10 + 10));
  auto* row1 = dynamic_cast<RectTransform*>(content->GetChild(1));
  // Measured from the content's top-left corner to the row's centre: the y is the padding, then
  // row 0 with its gap (60 + 10), then half of 60.
  EXPECT_EQ(row1->anchoredPosition(), Vector2(10 + 150, -(10 + 70 + 30)));
  EXPECT_EQ(row1->rect().size(), Vector2(300, 60));
  // The grid: four columns of 100 × 100 cells, 10 apart; ten cells make three rows.
  auto* gridContent = ui::RectOf(*popup_->grid->gameObject());
  EXPECT_FLOAT_EQ(gridContent->rect().height, 5 + 3 * 100 + 2 * 10 + 5);
  auto* cell5 = dynamic_cast<RectTransform*>(gridContent->GetChild(5));
  // Index 5 in four columns is column 1, row 1, so one cell with its gap (110) comes before it on
  // both axes: (165, -165).
  EXPECT_EQ(cell5->anchoredPosition(), Vector2(5 + 110 + 50, -(5 + 110 + 50)));
  EXPECT_EQ(cell5->rect().size(), Vector2(100, 100));
  // The slider's handle sits at its value.
  EXPECT_FLOAT_EQ(popup_->volume->handleRect()->anchorMin().x, 0.6f);
  // The button's label fits its text in one line.
  Text* label = popup_->ok->GetComponentInChildren<Text>();
  EXPECT_GT(label->preferredWidth(), 60);
  EXPECT_LT(label->preferredWidth(), 220);

  auto shot = RenderPipeline::device()->ReadPixels();
  render_test::ExpectMatchesReference(*shot, render_test::ReferencePath(__FILE__, "builder_popup.png"));
}

TEST(UiBuilderPlaceTest, PlacesGiveTheRectsTheirNamesSay) {
  ManualEngine engine;
  GameObject* parent = GameObject::Create("Parent");
  ui::SetPlace(*parent, ui::Place::Center({400, 200}));
  struct Case {
    ui::Place place;
    Rect inParent;  // the child's rect in the parent's space (origin at its centre)
  };
  // The parent spans -200 to 200 by -100 to 100. In the third case its top edge at 100 less the
  // offset of 10 puts the child's top at 90, and the height of 50 puts its bottom at 40. In the
  // last, the width is 400 - 10 - 20 = 370 and the height 200 - 30 - 40 = 130.
  const Case cases[] = {
      {ui::Place::Center({100, 50}), Rect(-50, -25, 100, 50)},
      {ui::Place::Center({100, 50}, {10, -20}), Rect(-40, -45, 100, 50)},
      {ui::Place::Anchored({0.5f, 1}, {100, 50}, {0, -10}), Rect(-50, 40, 100, 50)},
      {ui::Place::Anchored({0, 0}, {100, 50}, {5, 5}), Rect(-195, -95, 100, 50)},
      {ui::Place::Fill(), Rect(-200, -100, 400, 200)},
      {ui::Place::Fill(10, 20, 30, 40), Rect(-190, -60, 370, 130)},
  };
  for (const Case& c : cases) {
    RectTransform* rt = ui::RectOf(*ui::MakeChild(*parent, "Child", c.place));
    const Rect r = rt->rect();
    const Vector3 at = rt->localPosition();
    // The child's rect is relative to its own pivot, so adding the local position brings it into
    // the parent's space.
    EXPECT_EQ(Rect(at.x + r.x, at.y + r.y, r.width, r.height), c.inParent)
        << c.inParent.x << "," << c.inParent.y << " " << c.inParent.width << "x" << c.inParent.height;
  }
}

TEST_F(UiBuilderTest, TheBuiltControlsTakeTouchesThroughTheirLabels) {
  int clicks = 0;
  popup_->ok->onClick().AddListener([&] { ++clicks; });
  Tap({430, -200});  // on the label
  EXPECT_EQ(clicks, 1);

  Tap({430, -10});  // the second toggle: the group turns the first off
  EXPECT_TRUE(popup_->toggles[1]->isOn());
  EXPECT_FALSE(popup_->toggles[0]->isOn());

  Tap({430, 180});
  ASSERT_EQ(InputField::focused(), popup_->name.get());
  InputField::TypeIntoFocused("Player 1234");
  EXPECT_EQ(popup_->name->text(), "Player 1");  // the limit of 8

  // The slider's left edge is at 430 - 110 = 320, and 22 of its 220 units is 0.1.
  Tap({430 - 110 + 22, -120});  // a tenth along the slider
  EXPECT_NEAR(popup_->volume->value(), 0.1f, 1e-4f);

  // Dragging the list up past the threshold scrolls its content.
  Input::InjectTouchDown(0, Px({-340, 0}));
  Frame();
  // The first 40 units (20 pixels) only start the drag; the content follows from there, so the
  // further 100 units give the 100 checked below, not 140.
  Input::InjectTouchMove(0, Px({-340, 40}));
  Frame();
  Input::InjectTouchMove(0, Px({-340, 140}));
  Frame();
  EXPECT_TRUE(popup_->list->isDragging());
  EXPECT_NEAR(popup_->listContent->anchoredPosition().y, 100, 0.5f);
  Input::InjectTouchUp(0, Px({-340, 140}));
  Frame();
}

}  // namespace
}  // namespace engine
