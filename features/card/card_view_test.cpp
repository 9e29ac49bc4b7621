// The card widgets built from their templates: levels by grade, quality,
// the selection effect, the status marks, pictures loaded from the loopback
// CDN or missing, the background animation and the textures let go.

#include "features/card/card_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/cdn/cdn_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "features/card/card_widget_templates.h"
#include "features/settings/setting.h"

namespace gn {
namespace {

using N = CardWidgetTemplateNames;
using PathPtr = CardView::PathPtr;

// Builds the widgets from their registered templates and feeds them pictures from the CDN
// fixture's local server. Picture serves a real file; Path alone names one that may not exist.
class CardViewTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    // Make loads the templates by name, so they must be registered before a test body runs.
    RegisterCardWidgetTemplates();
  }
  void TearDown() override {
    // Quality is a global setting; putting it back keeps a low value from reaching the next test,
    // even when an assertion ended this one early.
    Setting::SetQuality(-1);
    CdnTest::TearDown();
  }
  template <class T>
  T* Make(const char* name) {
    // Instantiate gives each call its own copy, so a test can change the widget without touching
    // the template. The copy is switched on before use.
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(name));
    made->SetActive(true);
    return made->GetComponent<T>();
  }
  // A picture of a size in one colour, served under the name.
  PathPtr Picture(const std::string& name, int w, int h, engine::Color32 c = {200, 40, 40, 255}) {
    std::vector<engine::Color32> px(static_cast<size_t>(w * h), c);
    const std::vector<uint8_t> png = engine::Texture(w, h, px).EncodeToPNG();
    // Built from the iterators so the length is explicit; PNG data contains zero bytes, and a
    // plain C string would end at the first.
    Serve(name, std::string(png.begin(), png.end()));
    return Path(name);
  }
  // Serves nothing itself. A name that was never passed to Serve therefore stands for a missing
  // picture.
  PathPtr Path(const std::string& name) {
    return std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, Url(name));
  }
  // Frames enough for the loopback loads of the widget's pictures to end.
  void Settle() {
    // 400 frames with at least 200 microseconds between them make 80 ms or more. This is for
    // checks that something does not appear, where RunUntil has no event to wait for.
    for (int i = 0; i < 400; ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
};

TEST_F(CardViewTest, TheLevelShowsAsStarsByGradeOrAsTheRCardsNumber) {
  // One widget runs through all the rows, so each also checks that the last display is cleared:
  // after level 42 shows a number, the next row must hide it.
  auto* card = Make<CardSmallView>(N::kCardSmall);
  const PathPtr photo = Path("absent_s.png");
  struct Case {
    int32_t tier, level;
    bool isR;
    int star;  // -1: no stars
    bool number;
  };
  // The star sprites lie five to a grade, so the index is tier * 5 + level - 1: tier 2 at level 3
  // gives 12, tier 3 at level 5 gives 19, and tier 0 at level 1 gives 0. Level 0 shows neither
  // stars nor number.
  for (const Case& c : {Case{2, 3, false, 12, false}, Case{3, 5, false, 19, false}, Case{4, 42, true, -1, true},
                        Case{2, 0, false, -1, false}, Case{4, 0, true, -1, false}, Case{0, 1, false, 0, false},
                        Case{9, 3, false, -1, false}}) {  // a tier outside C to R: no stars
    SCOPED_TRACE(testing::Message() << "tier " << c.tier << " level " << c.level);
    // GetParam hands out the widget's own object, reset, so every row sets all the fields it
    // depends on.
    CardSmallView::Params& p = card->GetParam();
    p.photoPath = photo;
    p.tier = c.tier;
    p.level = c.level;
    p.isRCard = c.isR;
    p.maxLevel = c.isR ? 50 : 5;
    card->RefreshWithMark(&p);
    EXPECT_EQ(card->StarLevelVisible(), c.star >= 0);
    // The guard keeps -1 from being cast to a huge index into the sprites.
    if (c.star >= 0) {
      EXPECT_EQ(card->starLevel->sprite(), card->starSprites[static_cast<size_t>(c.star)]);
    }
    EXPECT_EQ(card->NumberLevelVisible(), c.number);
    if (c.number) {
      // The one row that expects a number has level 42.
      EXPECT_EQ(card->numberLevel->Value(), 42u);
    }
  }

  // A material card drops stars, frame, number and sparkle.
  CardSmallView::Params& m = card->GetParam();
  // These values belong to an R card with a reflection, which would otherwise show number, frame
  // and sparkle. Their absence below is thus due to isMaterialCard alone.
  m.photoPath = photo;
  m.tier = 4;
  m.isRCard = true;
  m.level = 3;
  m.useReflection = true;
  m.isMaterialCard = true;
  card->Refresh(&m);
  EXPECT_FALSE(card->NumberLevelVisible());
  EXPECT_FALSE(card->TierVisible());
  EXPECT_FALSE(card->EffectVisible());
  EXPECT_FALSE(card->UseReflection());
  EXPECT_EQ(card->photo->rectTransform()->sizeDelta(), CardSmallView::MaterialSize);
}

TEST_F(CardViewTest, LowQualityDropsTheSparkleAndTheReflection) {
  auto* card = Make<CardLargeView>(N::kCardLarge);
  // High quality runs first on the same widget, so the low pass must switch off what is already
  // showing.
  for (bool low : {false, true}) {
    SCOPED_TRACE(low ? "low" : "high");
    // 0 is the low setting and -1 the one the fixture restores.
    Setting::SetQuality(low ? 0 : -1);
    CardLargeView::Params& p = card->GetParam();
    p.photoPath = Path("absent_l.png");
    p.tier = 4;
    p.isRCard = true;
    p.useReflection = true;
    p.level = 10;
    card->Refresh(&p);
    EXPECT_EQ(card->EffectVisible(), !low);
    EXPECT_EQ(card->UseReflection(), !low);
    // Called in both passes: at low quality even a direct request must leave the reflection
    // hidden.
    card->ShowReflection();
    EXPECT_EQ(card->ReflectionVisible(), !low);
  }
}

TEST_F(CardViewTest, TheSelectionEffectFollowsTheTierAndTheHaloAlwaysShows) {
  auto* card = Make<CardLargeView>(N::kCardLarge);
  engine::GameObject* effect = card->selectEffect->gameObject();
  // The particle is a child of the effect, found by name, and has its own active state that the
  // rows check separately.
  engine::GameObject* particle = effect->transform()->Find(CardLargeView::kParticle)->gameObject();
  struct Case {
    int32_t tier;
    const char* state;  // none: the effect is off
    bool particle;
  };
  // Tiers 2, 3 and 4 each play their own state, and only 4 adds the particle. Tiers 1 and 5, on
  // either side, play nothing.
  for (const Case& c : {Case{1, nullptr, false}, Case{2, CardLargeView::kEffectA, false},
                        Case{3, CardLargeView::kEffectS, false}, Case{4, CardLargeView::kEffectR, true},
                        Case{5, nullptr, false}}) {
    SCOPED_TRACE(c.tier);
    // Switched off by hand so that finding it on below proves this pass turned it on, also for
    // tiers without an effect.
    card->halo->gameObject()->SetActive(false);
    CardLargeView::Params& p = card->GetParam();
    p.photoPath = Path("absent_l.png");
    p.tier = c.tier;
    card->Refresh(&p);
    // Takes no tier, so the Refresh before it has to supply the one to act on.
    card->ShowSelectEffect();
    EXPECT_EQ(effect->activeSelf(), c.state != nullptr);
    if (c.state) {
      EXPECT_TRUE(card->selectEffect->IsPlaying(c.state));
    }
    EXPECT_EQ(particle->activeSelf(), c.particle);
    EXPECT_TRUE(card->halo->gameObject()->activeSelf());
    card->HideSelectEffect();
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(particle->activeSelf());
    EXPECT_TRUE(card->halo->gameObject()->activeSelf()) << "hiding leaves the halo";
  }
}

TEST_F(CardViewTest, OneMarkByPriorityAndTheCellsLook) {
  auto* card = Make<CardSmallView>(N::kCardSmall);
  struct Case {
    bool equip, lock, material, isNew;
    int32_t mark;
  };
  // Rows with two flags show which one wins: equip over new, lock over material, material over
  // new.
  for (const Case& c : {Case{true, false, false, true, CardSmallView::Equip},
                        Case{false, true, true, false, CardSmallView::Lock},
                        Case{false, false, true, true, CardSmallView::Material},
                        Case{false, false, false, true, CardSmallView::New}, Case{false, false, false, false, -1}}) {
    SCOPED_TRACE(c.mark);
    CardSmallView::Params& p = card->GetParam();
    p.photoPath = Path("absent_s.png");
    p.isEquip = c.equip;
    p.isLock = c.lock;
    p.isMaterial = c.material;
    p.isNew = c.isNew;
    card->RefreshWithMark(&p);
    EXPECT_EQ(card->MarkVisible(), c.mark >= 0);
    // The mark's enum value is also its index in markSprites; -1 means no mark and must not be
    // used as one.
    if (c.mark >= 0) {
      EXPECT_EQ(card->mark->sprite(), card->markSprites[static_cast<size_t>(c.mark)]);
    }
  }

  // A lent object comes back dimmed and masked; the look follows both flags.
  CardSmallView::Params& p = card->GetParam();
  // The same object, not a copy: whatever is written to `p` is written to the widget's buffer.
  EXPECT_EQ(&p, &card->paramBuffer());
  // Both flags start out true, so a caller that wants a plain card must clear them, as the small
  // card builders do with isGray.
  EXPECT_TRUE(p.isStencil && p.isGray);
  EXPECT_FALSE(p.photoPath || p.isEquip || p.isNew);
  p.photoPath = Path("absent_s.png");
  card->Refresh(&p);
  EXPECT_EQ(card->photo->material(), card->materialGrayStencil);
  EXPECT_FLOAT_EQ(card->photo->color().a, 0.5f);
  EXPECT_EQ(card->ImageEfftect->material(), card->materialAddStencil);
  // GetParam is not called again, since that would reset the photo as well. Only the two flags
  // differ between the refreshes, so the change of material and alpha comes from them.
  p.isGray = false;
  p.isStencil = false;
  card->Refresh(&p);
  EXPECT_EQ(card->photo->material(), nullptr);
  EXPECT_FLOAT_EQ(card->photo->color().a, 1.0f);
  EXPECT_EQ(card->ImageEfftect->material(), card->materialAdd);
  EXPECT_EQ(card->photo->rectTransform()->sizeDelta(), CardSmallView::BasicSize);

  card->RefreshWithMark(nullptr);
  EXPECT_EQ(card->paramBuffer().photoPath, p.photoPath) << "none changes nothing";
}

TEST_F(CardViewTest, PicturesComeFromTheCdnAndMissingOnesLeaveTheFallbacks) {
  auto* card = Make<CardLargeView>(N::kCardLarge);
  CardLargeView::Params& p = card->GetParam();
  // Photo and frame differ in size and colour from each other, so the checks below can tell them
  // apart and show that only the frame takes its picture's size.
  p.photoPath = Picture("card_l.png", 226, 318, {30, 160, 90, 255});
  p.tierPath = Picture("frame_l.png", 230, 322, {240, 190, 40, 255});
  p.emblemPath = Picture("emblem.png", 60, 60);
  p.artistPath = Path("missing_artist.png");
  // Six of the eight bytes of a PNG signature: the download succeeds but nothing can be decoded, a
  // different failure from the missing artist file.
  Serve("cut_theme.png", "\x89PNG\r\n");  // cut short
  p.themePath = Path("cut_theme.png");
  p.tier = 3;
  p.level = 2;
  p.maxLevel = 5;
  card->Refresh(&p);
  // Waits for the pictures that should appear. The extra frames from Settle then give the two bad
  // ones time to show up wrongly before they are checked as hidden.
  ASSERT_TRUE(RunUntil([&] { return card->PhotoVisible() && card->TierVisible() && card->EmblemVisible(); }));
  Settle();
  ASSERT_NE(card->photo->texture(), nullptr);
  // 160 is the green value of the served photo.
  EXPECT_EQ(card->photo->texture()->GetPixel(10, 10).g, 160) << "the card's own picture, not the default";
  EXPECT_EQ(card->photo->rectTransform()->sizeDelta(), CardLargeView::BasicSize) << "not resized to the picture";
  EXPECT_TRUE(card->TierVisible());
  EXPECT_EQ(card->tier->rectTransform()->sizeDelta(), (engine::Vector2{230, 322})) << "the frame at its own size";
  EXPECT_TRUE(card->EmblemVisible());
  EXPECT_FALSE(card->ArtistNameVisible()) << "missing file: hidden";
  EXPECT_FALSE(card->ThemeNameVisible()) << "cut short: hidden";
  EXPECT_FALSE(card->BackgroundVisible()) << "no path: hidden";

  // A missing photo shows the default picture; no frame path the default frame.
  CardLargeView::Params& q = card->GetParam();
  q.photoPath = Path("missing_card.png");
  q.tier = 5;
  card->Refresh(&q);
  ASSERT_TRUE(RunUntil([&] { return card->PhotoVisible(); }));
  EXPECT_EQ(card->photo->texture(), card->photoTexture);
  EXPECT_TRUE(card->PhotoVisible());
  EXPECT_EQ(card->tier->texture(), card->tierTexture);
  EXPECT_FALSE(card->EmblemVisible());

  // Null puts the default photo back and hides the frame, unlike RefreshWithMark on the small
  // card, which ignores null.
  card->Refresh(nullptr);
  EXPECT_EQ(card->photo->texture(), card->photoTexture);
  EXPECT_FALSE(card->TierVisible());

  // A destroyed card lets its pictures go.
  auto texture = std::make_shared<engine::Texture>(4, 4);
  // The watch is taken before the move empties `texture`. A weak pointer owns nothing, so after
  // the move the card holds the texture, and expiry shows that the card released it.
  std::weak_ptr<engine::Texture> watch = texture;
  card->tier->SetTexture(std::move(texture));
  engine::Object::DestroyImmediate(card->gameObject());
  engine::Engine::RunFrame();
  EXPECT_TRUE(watch.expired());
}

TEST_F(CardViewTest, TheBackgroundChangesFrameEveryIntervalAndLoadsOnlyOnAChange) {
  auto* card = Make<CardLargeView>(N::kCardLarge);
  card->SetEnabled(false);  // stepped by hand below, not by the frame loop
  CardLargeView::Params& p = card->GetParam();
  p.photoPath = Path("absent_l.png");
  // Each frame has its own red value, so one pixel tells which frame is on screen.
  const engine::Color32 colors[4] = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}};
  for (int i = 0; i < 4; ++i)
    p.backgroundAnimPathList.push_back(Picture("bg_" + std::to_string(i) + ".png", 8, 8, colors[i]));
  // The time covers the whole cycle: 2.0 over four frames is 0.5 each, so steps of 0.25 change the
  // picture on every second step.
  p.backgroundAnimTime = 2.0;
  card->Refresh(&p);
  ASSERT_TRUE(RunUntil([&] { return card->BackgroundAnimVisible(); }));
  ASSERT_TRUE(card->IsBackgroundAnim());
  ASSERT_NE(card->backgroundAnim->texture(), nullptr);
  EXPECT_EQ(card->backgroundAnim->texture()->GetPixel(0, 0).r, 10) << "frame 0 at once";

  std::vector<int> indexes;
  std::vector<int> shown;
  for (int step = 1; step <= 10; ++step) {
    // Kept from before the step, because a new picture may arrive some frames later and is
    // recognised by differing from this one.
    const auto before = card->backgroundAnim->texture();
    card->StepBackground(0.25);
    const bool changed = step % 2 == 0;
    if (changed) {
      ASSERT_TRUE(RunUntil([&] { return card->backgroundAnim->texture() != before; })) << "step " << step;
    } else {
      // On an odd step nothing should change, so this gives an unwanted load time to arrive before
      // the comparison.
      Settle();
    }
    indexes.push_back(card->AnimCurrentIndex());
    shown.push_back(card->backgroundAnim->texture()->GetPixel(0, 0).r);
    EXPECT_EQ(card->backgroundAnim->texture() != before, changed) << "step " << step;
  }
  // The index after each step: it reaches 3 at step 6 and wraps to 0 at step 8.
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1}));
  EXPECT_EQ(shown, (std::vector<int>{10, 20, 20, 30, 30, 40, 40, 10, 10, 20}));
  // Frames 0 and 1 are each shown twice in this run, yet every file is fetched once.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Requests("bg_" + std::to_string(i) + ".png"), 1);

  // Without frames the animation never starts.
  CardLargeView::Params& still = card->GetParam();
  still.photoPath = Path("absent_l.png");
  still.backgroundAnimTime = 2.0;
  card->Refresh(&still);
  // Read after the refresh instead of assumed to be 0, since the earlier run had moved it.
  const int32_t at = card->AnimCurrentIndex();
  // Longer than two full cycles of 2.0, so a running animation would have had time to advance.
  card->StepBackground(5);
  EXPECT_FALSE(card->IsBackgroundAnim());
  EXPECT_EQ(card->AnimCurrentIndex(), at);
}

}  // namespace
}  // namespace gn
