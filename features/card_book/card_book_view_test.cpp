// The card book's widgets and popups: the grade badge's level and ring caps,
// the card slots' look and taps, the rows' slot grids and sizes, the theme
// marks' layout, the detail gauge's tail and the grade-up gate.

#include "features/card_book/card_book_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/feature_popups.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/card_book/card_book_popups.h"
#include "features/card_book/card_book_templates.h"
#include "features/settings/setting.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using ui::Place;
using engine::Color;
using engine::Color32;
using engine::Vector2;

// Works for UI objects placed by a RectTransform: the cast is used without a null test. The result
// is the position relative to the anchor, not a screen position.
Vector2 At(engine::Component* c) { return dynamic_cast<engine::RectTransform*>(c->transform())->anchoredPosition(); }
// Reads the object's own flag, so a child still counts as on when its parent is switched off.
bool On(engine::Component* c) { return c->gameObject()->activeSelf(); }

// Assembles each widget by hand under one 1000 x 800 root, without registered templates, so a test
// can swap a single part and call the widget's methods directly.
class CardBookWidgetTest : public ::testing::Test {
 protected:
  // The quality setting is static and one test sets it to 0. Setting it here after each test keeps
  // that value from reaching the next one.
  void TearDown() override { Setting::SetQuality(-1); }

  // A badge with every part; the gauge's sprite is the given texture.
  CardBookStatusView* Badge(std::shared_ptr<engine::Texture> gaugeTexture, Vector2 gaugeSize = {150, 150}) {
    engine::GameObject* go = ui::MakeChild(*root_, "Status", Place::Center({150, 150}));
    auto* v = go->AddComponent<CardBookStatusView>();
    auto* sprites = go->AddComponent<SpritesComponent>();
    // Without a given texture each sprite gets its own 4 x 4 one; with one, all six sprites share
    // it and cover it whole.
    for (int i = 0; i < 6; ++i) {
      auto t = gaugeTexture ? gaugeTexture : std::make_shared<engine::Texture>(4, 4);
      sprites->sprites.emplace_back(engine::Sprite::Create(t, {0, 0, float(t->width()), float(t->height())}));
    }
    v->gradeSprites = sprites;
    // Stays unset without a texture, so such a badge has grade pictures but no ring pictures.
    if (gaugeTexture) v->gaugeSprites = sprites;
    v->grade = ui::MakeImage(*go, "Grade", Place::Center({100, 100}), ui::Look::Of(Color::white()));
    v->gauge = ui::MakeImage(*go, "Gauge", Place::Center(gaugeSize), ui::Look::Of(Color::white()));
    v->gauge->SetType(engine::ImageType::Filled);
    v->gauge->SetFillMethod(engine::FillMethod::Radial360);
    v->tailStart = ui::MakeImage(*go, "TailStart", Place::Center({10, 10}), ui::Look::Of(Color::white()));
    v->tailEnd = ui::MakeImage(*go, "TailEnd", Place::Center({10, 10}), ui::Look::Of(Color::white()));
    v->maxLevel = ui::MakeImage(*go, "MaxLevel", Place::Center({40, 20}), ui::Look::Of(Color::white()));
    // Starts at (5, 5), which no case expects, so a matching position later proves that Refresh
    // moved the number.
    engine::GameObject* level = ui::MakeChild(*go, "Level", Place::Center({40, 20}, {5, 5}));
    v->level = level->AddComponent<NumberBox>();
    for (int i = 0; i < 3; ++i)
      v->level->elems.emplace_back(ui::MakeImage(*level, "D" + std::to_string(i), Place::Center({8, 8}),
                                                 ui::Look::Of(Color::white()))->gameObject());
    v->effectList.emplace_back(ui::MakeChild(*go, "Effect", Place::Center({10, 10})));
    return v;
  }

  // A slot template with a photo, a mark of three sprites and a button.
  CardCollectionView* SlotTemplate(engine::GameObject& parent) {
    // Anchored to the top middle of the parent, which fits grid positions that run left of centre
    // and downward, such as (-400, -50).
    engine::GameObject* go = ui::MakeChild(parent, "Slot", Place::Anchored({0.5f, 1}, {92, 130}));
    auto* slot = go->AddComponent<CardCollectionView>();
    slot->photo = ui::MakeRawImage(*go, "Photo", Place::Center({92, 130}), nullptr);
    slot->mark = ui::MakeImage(*go, "Mark", Place::Center({20, 20}), ui::Look::Of(Color::white()));
    // One sprite for each SPRITE_ value, in that order, because the enum values 0 to 2 serve as
    // indices.
    for (int i = 0; i < 3; ++i)
      slot->markSprites.push_back(engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2}));
    slot->materialGray = std::make_shared<engine::Material>("UI/Gray");
    slot->materialGrayStencil = std::make_shared<engine::Material>("UI/Gray Stencil");
    slot->button = ButtonCache(ui::MakeButton(*go, "Button", Place::Fill(), ui::Look::Of(Color::white()), {}, "")
                                   .button->gameObject());
    // A template stays hidden and is meant to be copied; a test that uses it directly has to
    // switch it on first.
    go->SetActive(false);
    return slot;
  }

  // Members are initialised in order of declaration, so the engine must stay above root_, whose
  // initialiser already creates a game object.
  engine::ManualEngine engine_{60};
  engine::GameObject* root_ = [] {
    engine::GameObject* root = engine::GameObject::Create("root");
    ui::SetPlace(*root, Place::Center({1000, 800}));
    return root;
  }();
};

// A one-digit level sits at unitsPlacePosition, (37, 18), and a two-digit one at the origin. The
// maximum hides the number and shows its picture, and a grade that is not R shows neither.
TEST_F(CardBookWidgetTest, TheRLevelSitsByItsDigitsAndTheMaximumShowsItsPictureInstead) {
  CardBookStatusView* badge = Badge(nullptr);
  struct Case {
    bool isR;
    int32_t level;
    bool isMax;
    bool levelOn, maxOn;
    Vector2 at;
  };
  // The order matters: level 9 follows level 12, so the number has to move back from the origin to
  // (37, 18) and not just keep its last place. Levels 9 and 12 lie on either side of the change in
  // digit count.
  for (const Case& c : {Case{true, 7, false, true, false, {37, 18}}, Case{true, 12, false, true, false, {0, 0}},
                        Case{true, 9, false, true, false, {37, 18}}, Case{true, 15, true, false, true, {}},
                        Case{false, 3, false, false, false, {}}}) {
    SCOPED_TRACE(c.level);
    // The record belongs to the badge and may still hold the previous case's values, so each field
    // that a case varies is written again.
    CardBookStatusView::Param& p = badge->GetParam();
    p.grade = c.isR ? 4 : 2;
    p.isRGrade = c.isR;
    p.level = c.level;
    p.isMaxLevel = c.isMax;
    p.useEffect = true;
    badge->Refresh(&p);
    EXPECT_EQ(On(badge->level.get()), c.levelOn);
    EXPECT_EQ(On(badge->maxLevel.get()), c.maxOn);
    EXPECT_EQ(badge->effectList[0]->activeSelf(), c.isR) << "effects only for an R grade";
    if (c.levelOn) {
      EXPECT_EQ(At(badge->level.get()), c.at);
      EXPECT_EQ(badge->level->Value(), static_cast<uint32_t>(c.level));
    }
  }
  // Grade and flags are the ones that switched the effects on in the loop, so the quality alone
  // accounts for their staying off here.
  Setting::SetQuality(0);
  CardBookStatusView::Param& p = badge->GetParam();
  p.grade = 4;
  p.isRGrade = p.useEffect = true;
  badge->Refresh(&p);
  EXPECT_FALSE(badge->effectList[0]->activeSelf()) << "no effects in low quality";
}

TEST_F(CardBookWidgetTest, TheRingsCapsCloseTheArcInTheRingsColourAndStayInsideTheTexture) {
  // Each pixel's red is its x, green its y: the sampled point can be read back.
  std::vector<Color32> px(100 * 100);
  // Alpha 30 is far from full, so a cap with alpha 1 shows that the pixel's own alpha is not taken
  // over.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) px[static_cast<size_t>(y * 100 + x)] = Color32{uint8_t(x), uint8_t(y), 7, 30};
  auto texture = std::make_shared<engine::Texture>(100, 100, px);
  // The gauge is as large as the texture, so one unit of layout is one pixel and the ring's centre
  // falls on pixel (50, 50).
  CardBookStatusView* badge = Badge(texture, {100, 100});
  // Set by hand because this test calls SetGauge alone and never Refresh.
  badge->gauge->SetSprite(engine::Sprite::Create(texture, {0, 0, 100, 100}));

  // An empty ring has no arc and a full one has no open ends, so neither needs caps.
  for (float edge : {0.0f, 1.0f}) {
    badge->SetGauge(edge);
    EXPECT_FALSE(On(badge->tailStart.get()));
    EXPECT_FALSE(On(badge->tailEnd.get()));
    EXPECT_FLOAT_EQ(badge->gauge->fillAmount(), edge);
  }

  badge->gauge->SetFillClockwise(true);
  // A quarter turn clockwise from the top ends at the right: (65 sin 90°, 65 cos 90°) = (65, 0),
  // with 65 being kRadius. The tolerance absorbs the rounding of the cosine.
  badge->SetGauge(0.25f);
  ASSERT_TRUE(On(badge->tailStart.get()) && On(badge->tailEnd.get()));
  const Vector2 end = At(badge->tailEnd.get());
  EXPECT_NEAR(end.x, 65, 1e-3);
  EXPECT_NEAR(end.y, 0, 1e-3);
  // The end cap reads (50 + 65, 50) and the start cap (50, 50 + 65), both
  // beyond this 100-pixel texture: the nearest edge pixel, at full alpha
  // (the point's coordinates are cut to whole pixels).
  const Color e = badge->tailEnd->color();
  // x = 115 is clamped to 99, so red is exact. y is 50 plus a cosine that may round to just below
  // zero; cut to a whole pixel that gives 49, hence a tolerance of slightly more than one colour
  // step on green.
  EXPECT_NEAR(e.r, 99 / 255.0f, 1e-4);
  EXPECT_NEAR(e.g, 50 / 255.0f, 1.01 / 255.0f);
  EXPECT_FLOAT_EQ(e.a, 1);
  const Color s = badge->tailStart->color();
  EXPECT_NEAR(s.r, 50 / 255.0f, 1e-4);
  EXPECT_NEAR(s.g, 99 / 255.0f, 1e-4);

  // Turning the other way mirrors the end cap to (-65, 0); the start cap's place at the top does
  // not depend on the direction.
  badge->gauge->SetFillClockwise(false);
  badge->SetGauge(0.25f);
  EXPECT_NEAR(At(badge->tailEnd.get()).x, -65, 1e-3);

  // A gauge without a readable picture leaves both caps white.
  badge->gauge->SetSprite(nullptr);
  // Half full, so both caps are drawn, and white must replace the colours sampled in the earlier
  // steps.
  badge->SetGauge(0.5f);
  EXPECT_EQ(badge->tailEnd->color(), Color::white());
  EXPECT_EQ(badge->tailStart->color(), Color::white());
}

TEST_F(CardBookWidgetTest, ASlotShowsOneMarkAndOnlyAMissingCardOfTheOwnBookCanBeTapped) {
  CardCollectionView* slot = SlotTemplate(*root_);
  slot->gameObject()->SetActive(true);
  CardCollectionView::Params& all = slot->GetParam();
  // With all three flags set, equip wins over material and new.
  all.isEquip = all.isMaterial = all.isNew = all.isValid = true;
  // GetParam returns a reference held by the slot; drawing from a copy keeps the source apart from
  // the slot's own record.
  CardCollectionView::Params copy = all;
  slot->RefreshWithMark(&copy);
  EXPECT_TRUE(slot->MarkVisible());
  EXPECT_EQ(slot->mark->sprite(), slot->markSprites[CardCollectionView::SPRITE_EQUIP]);

  struct Case {
    bool valid, interactable;
    bool tappable;
    float alpha;
  };
  // A tap needs a missing card and the interactable flag together. A missing card is drawn at half
  // alpha whether or not it can be tapped.
  for (const Case& c : {Case{true, false, false, 1.0f}, Case{false, false, false, 0.5f}, Case{false, true, true, 0.5f},
                        Case{true, true, false, 1.0f}}) {
    SCOPED_TRACE(c.valid * 2 + c.interactable);
    CardCollectionView::Params p;
    p.isValid = c.valid;
    p.interactable = c.interactable;
    p.isStencil = true;
    slot->Refresh(&p);
    EXPECT_EQ(slot->IsValid(), c.valid);
    EXPECT_EQ(slot->button.Interactable(), c.tappable);
    EXPECT_FLOAT_EQ(slot->photo->color().a, c.alpha);
    // With isStencil set, a missing card takes the stencil version of the grey material, while a
    // collected card has no special material at all.
    EXPECT_EQ(slot->photo->material(), c.valid ? nullptr : slot->materialGrayStencil);
  }
}

TEST_F(CardBookWidgetTest, RowSlotsFollowTheGridAreMadeOnceAndSwitchedOffBeyondTheCount) {
  engine::GameObject* rowObject = ui::MakeChild(*root_, "Row", Place::Center({940, 500}));
  auto* row = rowObject->AddComponent<CardBookAllCellView>();
  row->itemPrefab = SlotTemplate(*rowObject);
  row->name = ui::MakeText(*rowObject, "Name", Place::Center({200, 30}), {}, "");
  row->count = ui::MakeText(*rowObject, "Count", Place::Center({200, 30}), {}, "");
  int32_t shown = 23;
  // SetItem draws at once: the texts and slots are checked below without a call to
  // RefreshCellView.
  row->SetItem(
      23,
      [&shown](CardBookAllCellView* cell, int32_t) {
        CardBookAllCellView::Param& p = cell->GetParam();
        p.groupName = "Group";
        p.cardCount = "3 / 23";
        // The handler only appends. The later draw with 20 entries can leave slot 20 off only if
        // the list is emptied between draws; otherwise it would hold 43.
        for (int32_t i = 0; i < shown; ++i) p.cardParam.emplace_back(CardCollectionView::Params{});
        return &p;
      },
      {});
  ASSERT_EQ(row->ItemList().size(), 23u);
  // Nine columns: 22 = 2 * 9 + 4, so x = -400 + 4 * 100 = 0 and y = -50 - 2 * 137 = -324. Index 9
  // starts the second line at (-400, -187).
  EXPECT_EQ(At(row->ItemList()[22].get()), (Vector2{0, -324}));
  EXPECT_EQ(At(row->ItemList()[9].get()), (Vector2{-400, -187}));
  EXPECT_EQ(row->name->text(), "Group");
  EXPECT_EQ(row->count->text(), "3 / 23");

  // Fewer parameters than slots: the rest go off; a smaller row reuses the slots.
  shown = 20;
  row->RefreshCellView();
  EXPECT_TRUE(On(row->ItemList()[19].get()));
  EXPECT_FALSE(On(row->ItemList()[20].get()));
  const CardCollectionView* first = row->ItemList()[0].get();
  // Without a handler there are no parameters, and the count alone decides which slots are on. The
  // surplus slots are kept, switched off, for a later larger row.
  row->SetItem(5, {}, {});
  EXPECT_EQ(row->ItemList().size(), 23u);
  EXPECT_EQ(row->ItemList()[0].get(), first);
  EXPECT_TRUE(On(row->ItemList()[4].get()));
  EXPECT_FALSE(On(row->ItemList()[5].get()));
}

TEST_F(CardBookWidgetTest, RowSizesCountWholeRowsOfSlots) {
  auto* all = root_->AddComponent<CardBookAllPopup>();
  // The first line of slots gives 198 and each further one adds 137, the grid's vertical step: 23
  // slots need three lines, 198 + 2 * 137 = 472. Zero slots still take one line's height.
  for (auto [slots, size] : {std::pair{9, 198.f}, {10, 335.f}, {23, 472.f}, {0, 198.f}, {1, 198.f}})
    EXPECT_FLOAT_EQ(all->RowSize(slots), size) << slots;
  auto* detail = root_->AddComponent<CardBookDetailPopup>();
  // The detail rows hold six slots a line with a step of 142, so the seventh slot raises 174 to
  // 316.
  EXPECT_FLOAT_EQ(detail->RowSize(7), 316);
  EXPECT_FLOAT_EQ(detail->RowSize(6), 174);
}

TEST_F(CardBookWidgetTest, TheDetailGaugesTailSitsAtTheFillsEnd) {
  auto* detail = root_->AddComponent<CardBookDetailPopup>();
  detail->gauge = ui::MakeImage(*root_, "Gauge", Place::Anchored({0, 0.5f}, {400, 16}), ui::Look::Of(Color::white()));
  // Starts at alpha 0.2, so the check for 1 below shows that SetGauge sets the alpha itself.
  detail->tail = ui::MakeImage(*detail->gauge->gameObject(), "Tail", Place::Anchored({0, 0.5f}, {20, 20}),
                               ui::Look::Of(Color(1, 1, 1, 0.2f)));
  struct Case {
    float gauge;
    bool on;
    float x;
  };
  // The tail is centred on the fill's end: 0.5 * 400 - 20 / 2 = 190. At 0.02 that would be 8 - 10
  // = -2, which is held at 0. An empty or full gauge has no tail.
  for (const Case& c : {Case{0.5f, true, 190}, Case{0.02f, true, 0}, Case{0, false, 0}, Case{1, false, 0}}) {
    SCOPED_TRACE(c.gauge);
    detail->SetGauge(c.gauge);
    EXPECT_EQ(On(detail->tail.get()), c.on);
    EXPECT_FLOAT_EQ(detail->gauge->fillAmount(), c.gauge);
    if (c.on) {
      EXPECT_FLOAT_EQ(At(detail->tail.get()).x, c.x);
      EXPECT_FLOAT_EQ(detail->tail->color().a, 1);
    }
  }
}

TEST_F(CardBookWidgetTest, TheDetailGradesShowTheLevelByItsDigitsOrTheMaximum) {
  auto* detail = root_->AddComponent<CardBookDetailPopup>();
  CardBookDetailPopup::GradeInfo info;
  info.image = ui::MakeImage(*root_, "Grade", Place::Center({64, 64}), ui::Look::Of(Color::white()));
  info.maxLevel = ui::MakeImage(*root_, "Max", Place::Center({64, 20}), ui::Look::Of(Color::white()));
  info.level = ui::MakeChild(*root_, "Level", Place::Center({40, 20}))->AddComponent<NumberBox>();
  // The arguments after info are the R flag, the grade, the maximum flag and the level. One digit
  // sits at (45, 26) here, not at the badge's (37, 18); level 10 is the first to use the origin.
  detail->SetGrade(info, true, 4, false, 5);
  EXPECT_TRUE(On(info.level.get()));
  EXPECT_EQ(At(info.level.get()), (Vector2{45, 26}));
  detail->SetGrade(info, true, 4, false, 10);
  EXPECT_EQ(At(info.level.get()), (Vector2{0, 0}));
  detail->SetGrade(info, true, 4, true, 6);
  EXPECT_TRUE(On(info.maxLevel.get()));
  EXPECT_FALSE(On(info.level.get()));
  // The call before left the maximum picture on, so a grade that is not R has to switch it off as
  // well.
  detail->SetGrade(info, false, 2, false, 6);
  EXPECT_FALSE(On(info.maxLevel.get()) || On(info.level.get()));
}

TEST_F(CardBookWidgetTest, GradeUpItemsAreCentredWhileTheyFitAndScrollBeyond) {
  auto* pop = root_->AddComponent<GradeUpPopup>();
  pop->itemInterval = {200, 150};
  pop->defaultContentsWidth = 300;
  pop->scrollWidth = 1000;
  pop->defaultItemBasePosX = -40;
  // Width is 300 + 2 * 200 = 700, which fits in 1000. The spare 300 is halved to centre the items,
  // and the base offset of -40 is added.
  const GradeUpPopup::Placement three = pop->PlaceItems(3);
  EXPECT_FLOAT_EQ(three.contentsWidth, 700);
  EXPECT_FLOAT_EQ(three.itemBaseX, 150 - 40);
  EXPECT_FALSE(three.scrolls);
  // 300 + 5 * 200 = 1300 exceeds 1000, so nothing is centred: the base offset stands alone and the
  // list scrolls.
  const GradeUpPopup::Placement six = pop->PlaceItems(6);
  EXPECT_FLOAT_EQ(six.contentsWidth, 1300);
  EXPECT_FLOAT_EQ(six.itemBaseX, -40);
  EXPECT_TRUE(six.scrolls);
  EXPECT_EQ(pop->ItemPosition(5), (Vector2{1000, 0})) << "no row count: one row";
  pop->itemRowCount = 2;
  // With two rows, item 3 lies one interval to the right and one down; y falls as rows go down.
  EXPECT_EQ(pop->ItemPosition(3), (Vector2{200, -150}));
  EXPECT_FLOAT_EQ(pop->PlaceItems(6).contentsWidth, 1300) << "the width follows the count even in rows";
}

class CardBookPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    // OpenPopup looks a popup up by name, so the templates must be registered before a test opens
    // one.
    RegisterCardBookTemplates();
  }
};

TEST_F(CardBookPopupTest, ThreeMarksFillTwoColumnsTheFourthIsOffAndAFalseFlagShowsWithoutTap) {
  auto p = std::make_shared<CardBookDetailPopup::Params>();
  p->themeCount = 2;
  p->memberCount = 3;
  int32_t clicked = -1;
  bool withMarks = true;
  // The handler captures the test's locals by reference and runs again at each redraw, which lets
  // withMarks change the row's content later on.
  p->eventCallback = [&](CardBookDetailCellView* cell, int32_t) {
    CardBookDetailCellView::Param& row = cell->GetParam();
    if (withMarks) {
      row.badgeList = std::vector<std::shared_ptr<WWWFile::DownloadPath>>(3);
      row.badgeGoList = std::vector<bool>{true, false, true};
      row.callbackClickBadge = [&clicked](int32_t i) { clicked = i; };
    }
    return &row;
  };
  auto* pop = dynamic_cast<CardBookDetailPopup*>(ViewControl::OpenPopup(CardBookDetailPopup::kName, p));
  ASSERT_NE(pop, nullptr);
  // Gives the popup time to open, the list to make its cells and the mark loads to answer before
  // anything is checked.
  Frame(30);
  ASSERT_FALSE(pop->list->activeCells().empty());
  auto* cell = dynamic_cast<CardBookDetailCellView*>(pop->list->activeCells()[0].get());
  ASSERT_NE(cell, nullptr);
  auto pos = [&](size_t k) { return At(cell->badgeButton[k].get()); };
  // The marks failed to load (no pictures): they still count for the layout.
  auto* first = dynamic_cast<engine::RectTransform*>(cell->badge[0]->transform());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(On(cell->badge[0].get()) && On(cell->badge[1].get()) && On(cell->badge[2].get()));
  EXPECT_FALSE(On(cell->badge[3].get()));
  // Read from the cell, so the checks follow the template's layout. Mark 1 stands one width to the
  // right of mark 0, and mark 2 wraps to one height below it.
  const Vector2 base = cell->basePos, size = cell->baseSize;
  EXPECT_EQ(At(cell->badge[1].get()), (Vector2{base.x + size.x, base.y}));
  EXPECT_EQ(At(cell->badge[2].get()), (Vector2{base.x, base.y - size.y}));
  (void)pos;
  EXPECT_TRUE(cell->badgeButton[0]->interactable());
  EXPECT_FALSE(cell->badgeButton[1]->interactable());
  // The callback gets the mark's index, found from the button object handed in.
  cell->OnClickBadge(cell->badgeButton[2]->gameObject());
  EXPECT_EQ(clicked, 2);

  // The handler now leaves the lists alone, so the marks go off only if the previous draw's lists
  // do not survive in the row's record.
  withMarks = false;
  cell->RefreshCellView();
  for (size_t k = 0; k < 4; ++k) EXPECT_FALSE(On(cell->badge[k].get())) << k;
}

TEST_F(CardBookPopupTest, EachGradeUpWaitsForItsAnimationAndTheLastOkCloses) {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + "Custom/Test_CardBook_Gradeup",
                                      [](engine::GameObject& root) {
                                        auto* pop = root.AddComponent<CardBookGradeupPopup>();
                                        BuildPopupFrame(root, *pop, false);
                                        pop->anim = root.AddComponent<engine::Animation>();
                                        pop->anim->SetPlayAutomatically(false);
                                        // The checks depend on this length: half a second must
                                        // outlast the 2 frames before the locked checks and end
                                        // within the 40 that follow.
                                        auto clip = std::make_shared<engine::AnimationClip>("rise", 0.5f);
                                        pop->anim->AddClip(clip, "rise");
                                        pop->anim->SetClip(clip);
                                      });
  auto p = std::make_shared<CardBookGradeupPopup::Params>();
  // The two lists run in parallel, one entry for each grade-up; a null path stands for an emblem
  // without a picture.
  p->emblemPathList = {nullptr, nullptr};
  p->gradeList = {2, 3};
  bool closed = false;
  auto* pop = dynamic_cast<CardBookGradeupPopup*>(
      ViewControl::OpenPopup("Custom/Test_CardBook_Gradeup", p, [&](Popup*, Popup::Result&) { closed = true; }));
  ASSERT_NE(pop, nullptr);
  Frame(2);
  EXPECT_FALSE(pop->BtnOkEnable());
  pop->OnBack();
  EXPECT_FALSE(closed) << "the back key is locked while the animation plays";
  Frame(40);
  EXPECT_TRUE(pop->BtnOkEnable());
  // OK moves on to the next entry while one is left, and the new animation locks the button again.
  pop->OnClick(pop->btnOk.gameObject.get());
  EXPECT_FALSE(closed) << "the first OK shows the second grade-up";
  EXPECT_EQ(pop->Index(), 1);
  Frame(2);
  EXPECT_FALSE(pop->BtnOkEnable());
  Frame(40);
  EXPECT_TRUE(pop->BtnOkEnable());
  pop->OnClick(pop->btnOk.gameObject.get());
  // The close callback gets two frames to arrive, since closing need not finish within the click.
  Frame(2);
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace gn
