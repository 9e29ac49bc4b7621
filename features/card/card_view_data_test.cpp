// The card widgets' parameters filled from the sample catalogue: the
// catalogues' own path objects, frames by grade, material cards and empty
// slots.

#include "features/card/card_view_data.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_test_support.h"

namespace gn {
namespace {

using cardtest::CardWorld;
using TYPE = ThemeTypeControl::TYPE;

// Runs the builders against the sample catalogue, with the inventory settings applied, so expected
// values can be read from the same controls the builders use.
class CardViewDataTest : public CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // The catalogue is open before ApplyConfig runs, and both follow the base fixture's own setup.
    cardtest::OpenContentCatalogue();
    InventoryControl::ApplyConfig();
  }
  // Nothing checks the code, grade or level, so the tests can also build cards the catalogue does
  // not know. The score of 300 and energy of 200 are read back in StatsAndThemeSteps.
  static InventoryControl::CardItem Owned(int16_t code, CardGrade grade, int16_t level) {
    Card record;
    record.objectID = 5;
    record.cardID = code;
    record.grade = grade;
    record.level = level;
    record.score = 300;
    record.energy = 200;
    return InventoryControl::CardItem(record);
  }
};

TEST_F(CardViewDataTest, AnOwnedCardDrawsFromTheCataloguesOwnPaths) {
  InventoryControl::CardItem card = Owned(111, CardGrade::A, 3);
  // Set on the item, not in the record, to see the mark travel through to the widget's parameters.
  card.isNew = true;
  // The lines below dereference the definition and its theme type, so the test stops here if
  // either is absent.
  ASSERT_TRUE(card.Card());
  const auto& type = card.Card()->ThemeType();
  ASSERT_TRUE(type);

  CardSmallView::Params small;
  CardViewData::GetSmallCardViewData(&card, nullptr, true, small);
  // Comparing the pointers checks identity: a new path object with the same address text would
  // fail.
  EXPECT_EQ(small.photoPath, card.Card()->SmallImagePath()) << "the very path object, made once";
  // Grade A is 2, which serves both as the frame's index and as the tier.
  EXPECT_EQ(small.tierPath, type->GetGradeImagePath(2, TYPE::Small));
  EXPECT_EQ(small.tier, 2);
  EXPECT_EQ(small.level, 3);
  EXPECT_EQ(small.maxLevel, InventoryControl::MaxCardLevel());
  EXPECT_TRUE(small.isNew && small.isStencil);
  EXPECT_FALSE(small.isGray || small.isEquip);

  CardLargeView::Params large;
  CardViewData::GetLargeCardViewData(&card, nullptr, large);
  EXPECT_EQ(large.photoPath, card.Card()->LargeImagePath());
  EXPECT_EQ(large.tierPath, type->GetGradeImagePath(2, TYPE::Large));
  EXPECT_EQ(large.themePath, card.Card()->Theme()->SmallNameImagePath());
  EXPECT_EQ(large.artistPath, card.Card()->Artist()->ArtistNameImagePath());
  // Checked first because two null paths would also compare equal on the next line.
  ASSERT_TRUE(large.emblemPath);
  EXPECT_EQ(large.emblemPath, card.Card()->Group()->EmblemImagePath);
  ASSERT_TRUE(type->BackgroundAnimImagePath());
  // Compares element by element, so both the order of the frames and the path objects themselves
  // must match.
  EXPECT_EQ(large.backgroundAnimPathList, *type->BackgroundAnimImagePath());
  EXPECT_EQ(large.backgroundAnimTime, type->AnimationTime());

  // A second fill makes no new path.
  CardLargeView::Params again;
  CardViewData::GetLargeCardViewData(&card, nullptr, again);
  EXPECT_EQ(again.photoPath, large.photoPath);
  EXPECT_EQ(again.backgroundAnimPathList, large.backgroundAnimPathList);
}

TEST_F(CardViewDataTest, MaterialCardsEmptySlotsAndDefinitions) {
  // Code 9001 is a material card. It carries a real grade, C, so the missing frame below comes
  // from its kind and not from the grade.
  InventoryControl::CardItem material = Owned(9001, CardGrade::C, 1);
  CardLargeView::Params large;
  CardViewData::GetLargeCardViewData(&material, nullptr, large);
  EXPECT_TRUE(large.isMaterialCard);
  EXPECT_TRUE(large.photoPath);
  // One path that is set is enough to fail this. The emblem, theme, artist and background are
  // absent because FillLargeExtras returns at once for a material card.
  EXPECT_FALSE(large.tierPath || large.emblemPath || large.themePath || large.artistPath || large.backgroundPath);

  const ArtistControl::Data* artist = ArtistControl::Find(11);
  ASSERT_NE(artist, nullptr);
  CardSmallView::Params empty;
  // With no card at all the artist's placeholder is used, and its tier is NON, number 5.
  CardViewData::GetSmallCardViewData(nullptr, artist, false, empty);
  EXPECT_EQ(empty.photoPath, artist->SmallEmptyImagePath());
  EXPECT_EQ(empty.tier, 5);
  EXPECT_FALSE(empty.tierPath);

  const auto definition = CardControl::FindShared(112);
  ASSERT_TRUE(definition);
  struct Case {
    CardGrade grade;
    bool frame, reflection;
  };
  // The rows walk the grade rules of SetCardLarge: EMPTY gets neither frame nor reflection, B gets
  // a frame only, and R gets both.
  for (const Case& c : {Case{CardGrade::EMPTY, false, false}, Case{CardGrade::B, true, false},
                        Case{CardGrade::R, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.grade));
    CardLargeView::Params p;
    CardViewData::SetCardLarge(*definition, c.grade, 4, p);
    EXPECT_EQ(static_cast<bool>(p.tierPath), c.frame);
    EXPECT_EQ(p.useReflection, c.reflection);
    EXPECT_EQ(p.isRCard, c.grade == CardGrade::R);
    CardSmallView::Params s;
    CardViewData::SetCardSmall(*definition, c.grade, 4, true, s);
    // Holds for R as well: the small builder never derives a reflection from the grade, though the
    // large one just did for the same card.
    EXPECT_FALSE(s.useReflection || s.isEquip || s.isNew || s.isGray);
  }
}

// Cards the server sends that the catalogue cannot draw: an unknown code, a
// grade outside C to R, a level of 0. Each fills its widgets without a
// frame; the small view then shows no stars.
TEST_F(CardViewDataTest, JunkCardsFillTheirWidgetsWithoutAFrame) {
  struct Case {
    int16_t code;
    CardGrade grade;
    int16_t level;
    bool photo, frame;
  };
  // Code 777 has no definition and no artist is passed, so nothing is filled. Grade 9 still finds
  // the photo but no frame image. Level 0 plays no part in choosing pictures, so both remain.
  const Case cases[] = {{777, CardGrade::A, 3, false, false},
                        {111, static_cast<CardGrade>(9), 3, true, false},
                        {111, CardGrade::B, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << static_cast<int>(c.grade) << " " << c.level);
    InventoryControl::CardItem card = Owned(c.code, c.grade, c.level);
    CardSmallView::Params small;
    CardViewData::GetSmallCardViewData(&card, nullptr, false, small);
    EXPECT_EQ(static_cast<bool>(small.photoPath), c.photo);
    EXPECT_EQ(static_cast<bool>(small.tierPath), c.frame);
    CardLargeView::Params large;
    CardViewData::GetLargeCardViewData(&card, nullptr, large);
    EXPECT_EQ(static_cast<bool>(large.tierPath), c.frame);
  }
}

// Catalogue rows the widgets cannot fully draw: a theme type without
// animation keys (no frames, no count, no time) and a card whose theme is
// not in the catalogue. The large card fills what it has and never animates.
TEST_F(CardViewDataTest, AThemeTypeWithoutAnimationAndACardWithoutThemeDrawWhatTheyHave) {
  const auto sample = CardControl::FindShared(111);
  ASSERT_TRUE(sample);
  struct Case {
    const char* name;
    int16_t theme;
  };
  // Theme 11's type 12 has the four frames; theme 999 is in no catalogue.
  auto withTheme = [&](int16_t theme) {
    // Works on a copy of the record, so the shared catalogue entry keeps its own theme for the
    // other tests.
    auto record = std::make_shared<CardData>(*sample->model);
    record->theme = theme;
    return CardControlData(record);
  };
  // A theme whose type carries no animation keys.
  int16_t still = -1;
  for (const auto& theme : ThemeControl::List()) {
    const auto* type = ThemeTypeControl::Find(theme->ThemeTypeCode());
    // A missing list and an empty one both count as no animation. If several themes qualify, the
    // last one is used.
    if (type && (!type->BackgroundAnimImagePath() || type->BackgroundAnimImagePath()->empty()))
      still = theme->model->code;
  }
  ASSERT_NE(still, -1) << "the sample holds a theme type without animation";
  for (const Case& c : {Case{"still type", still}, Case{"no theme", 999}}) {
    SCOPED_TRACE(c.name);
    const CardControlData card = withTheme(c.theme);
    CardLargeView::Params large;
    CardViewData::SetCardLarge(card, CardGrade::A, 3, large);
    EXPECT_TRUE(large.photoPath);
    // Empty for two reasons: the still type has no frames to copy, and theme 999 gives no theme
    // type, so the fill ends before the background.
    EXPECT_TRUE(large.backgroundAnimPathList.empty());
    // The frame is looked up through the theme type, so an unknown theme costs the card its frame
    // as well as its theme name.
    if (c.theme == 999) {
      EXPECT_FALSE(large.themePath || large.tierPath);
    }

    // Built by hand with just the animation image attached, since the animation is all that is
    // checked here.
    auto* view = engine::GameObject::Create("Large")->AddComponent<CardLargeView>();
    view->backgroundAnim = engine::ui::MakeRawImage(*view->gameObject(), "Anim", engine::ui::Place::Fill(), nullptr);
    view->Refresh(&large);
    // A step this long would give a running animation time to move, so index 0 afterwards shows
    // that it never started.
    view->StepBackground(5);
    EXPECT_FALSE(view->IsBackgroundAnim());
    EXPECT_EQ(view->AnimCurrentIndex(), 0);
  }
}

TEST_F(CardViewDataTest, StatsAndThemeSteps) {
  InventoryControl::CardItem card = Owned(111, CardGrade::B, 2);
  CardStatInfoView::Params stats;
  // No card gives false; the same object is then filled from a real card.
  EXPECT_FALSE(CardViewData::GetCardStatInfoViewData(nullptr, stats));
  ASSERT_TRUE(CardViewData::GetCardStatInfoViewData(&card, stats));
  EXPECT_EQ(stats.score, 300);
  EXPECT_EQ(stats.energy, 200);
  EXPECT_EQ(stats.maxCardScore, InventoryControl::MaxCardScore());

  CardThemeInfoView::Params theme;
  CardViewData::GetCardThemeInfoViewData(&card, theme);
  EXPECT_FALSE(theme.isEmpty);
  EXPECT_EQ(theme.memberCount, card.Card()->Group()->MemberCount());
  EXPECT_EQ(theme.themeValues, InventoryControl::ThemeAbilityValues());
  // Reuses the object filled above, so the empty state must also take hold on parameters that held
  // a card.
  CardViewData::GetCardThemeInfoViewData(nullptr, theme);
  EXPECT_TRUE(theme.isEmpty);
  // Checks that some text was found, not its wording, which depends on the locale data.
  EXPECT_FALSE(theme.empty.empty()) << "the locale text 50303002";
}

}  // namespace
}  // namespace gn
