// The intensify event's rates and the inventory's intensify state over a
// small catalogue: the chance and the price in single precision, the bands,
// the cards an upgrade or an R card at its maximum may take, choosing,
// recommending, and the scene's answer to each outcome of a try.

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "client/model/notice_records.h"
#include "foundation/time_extension.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/intensify_assist.h"
#include "features/card/intensify_event_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_templates.h"
#include "features/card/inventory_view.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using S = InventoryScene;

// Type 1 sets the success rate and type 2 the price rate, while other types are ignored. A rate
// that no entry sets stays 1.0, and even an empty feed leaves one event open under key 0.
TEST(IntensifyEventTest, TheFeedTakesTheLastValueOfEachTypeWhateverItsFlagOrTimes) {
  struct Case {
    std::vector<gmEventList> entries;
    double success, price;
  };
  // The term is one millisecond long and starts at zero. A feed that filtered by time would drop
  // these entries and fail the cases below.
  auto entry = [](int32_t type, int32_t value, bool enabled = true) {
    gmEventList e;
    e.type = type;
    e.value = value;
    e.isEnable = enabled;
    e.timeStartAt = 0;
    e.timeEndAt = 1;
    return e;
  };
  // In the last case 130 replaces 120 for type 1, although a type 2 entry stands between them, and
  // the single 20 sets the price rate.
  const Case cases[] = {
      {{}, 1.0, 1.0},
      {{entry(3, 7), entry(0, 9)}, 1.0, 1.0},
      {{entry(2, 20), entry(2, 30)}, 1.0, 30},
      {{entry(1, 150, false)}, 150, 1.0},
      {{entry(1, 120), entry(2, 20), entry(1, 130)}, 130, 20},
  };
  for (const Case& c : cases) {
    GameEventInfo info;
    info.gmEventList = c.entries;
    IntensifyEventControl::Feed(info);
    ASSERT_TRUE(IntensifyEventControl::IsOpened());
    const auto* event = IntensifyEventControl::Find(0);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->ProbabilityRate(), c.success);
    EXPECT_EQ(event->PriceRate(), c.price);
    EXPECT_EQ(IntensifyEventControl::Find(1), nullptr);
  }
  // The control is shared by the tests, so it is closed here and must then answer null for key 0
  // as well.
  IntensifyEventControl::Close();
  EXPECT_EQ(IntensifyEventControl::Find(0), nullptr);
}

// Both shifted ends belong to the term. With a term of 100 seconds the event is shown from second
// 5 to second 95, and a millisecond outside either end hides it.
TEST(IntensifyEventTest, TheDisplayTermOpensAndClosesFiveSecondsInside) {
  IntensifyEventControl::Data event;
  event.timeStartAt = 1'800'000'000'000;
  event.timeEndAt = 1'800'000'100'000;
  const Term term = event.DisplayTerm();
  const DateTime start = TimeExtension::MsToDateTime(*event.timeStartAt);
  const DateTime end = TimeExtension::MsToDateTime(*event.timeEndAt);
  EXPECT_FALSE(event.IsDisplayed(start.AddSeconds(4.999)));
  EXPECT_TRUE(event.IsDisplayed(start.AddSeconds(5)));
  EXPECT_TRUE(event.IsDisplayed(end.AddSeconds(-5)));
  EXPECT_FALSE(event.IsDisplayed(end.AddSeconds(-4.999)));
  event.timeEndAt.reset();
  EXPECT_TRUE(event.IsDisplayed(end.AddSeconds(1e6))) << "no end: open on that side";
  (void)term;
}

// Holds a catalogue and, for the tests that need one, an open scene over it. A test calls Own
// first, since Card looks up owned cards, then OpenScene, then Target. Tests of the static
// calculations stop after Own.
class IntensifyModeTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    cardtest::Locales(R"([{"code":50703001,"enUS":"low"},{"code":50703002,"enUS":"fair"},)"
                      R"({"code":50703003,"enUS":"good"},{"code":50703004,"enUS":"high"},)"
                      R"({"code":50503005,"enUS":"perfect"}])");
    // The first three values are the band thresholds that the band test steps over: 10, 30 and 60.
    cardtest::Config(R"([{"code":19001,"integerValue":10},{"code":19002,"integerValue":30},)"
                     R"({"code":19003,"integerValue":60},{"code":19004,"integerValue":100}])");
    cardtest::GradeBonus(cardtest::kGradeRows);
    cardtest::ThemeTypes(R"([{"code":0}])");
    cardtest::Themes(R"([{"code":1,"themeTypeCode":0}])");
    cardtest::Artists(R"([{"code":11,"group":1},{"code":12,"group":1}])");
    cardtest::Groups(R"([{"code":1,"artists":[11,12]}])");
    // Codes 111 and 121 share a group but differ in artist, which lets the upgrade test tell them
    // apart. Of the two material cards, 9002 has no percentage and so counts as 0.
    cardtest::Cards(R"([{"code":111,"theme":1,"groupID":1,"artistID":11},)"
                    R"({"code":121,"theme":1,"groupID":1,"artistID":12},)"
                    R"({"code":9001,"material":1,"intensifyPercentage":40},{"code":9002,"material":1}])");
    // Target C1 (code 0): a C1 material 37.5 at 1000, a B1 material 10 at 999.
    cardtest::Intensify(R"([{"code":0,"C1":37.5,"C1Price":1000,"B1":10,"B1Price":999},)"
                        R"({"code":4,"C5":20,"C5Price":100}])");
    // The catalogue is opened once all its rows have been handed over, and the configured limits
    // are applied after that.
    OpenCatalogue();
    InventoryControl::ApplyConfig();
  }
  // Selects group 1 because both artists belong to it, so cards of either can appear in the
  // scene's list.
  void Own(std::vector<Card> cards) {
    OwnedCards(std::move(cards));
    InventoryControl::Open();
    InventoryControl::SetSelectedGroupCode(1);
  }
  InventoryControl::CardPtr Card(int64_t id) { return InventoryControl::FindToCardItem(id); }
  // Keeps the order of the ids and returns the inventory's own pointers. Comparing the result with
  // the material list therefore checks which cards are chosen and in what order.
  std::vector<InventoryControl::CardPtr> Cards(std::initializer_list<int64_t> ids) {
    std::vector<InventoryControl::CardPtr> out;
    for (int64_t id : ids) out.push_back(Card(id));
    return out;
  }
  // The order matters: the view can be found only after the scene root is built, and the scene is
  // opened on that view.
  void OpenScene() {
    engine::Screen::SetSize(1136, 640);
    RegisterCardWidgetTemplates();
    BuildInventorySceneRoot();
    view_ = engine::Object::FindObjectOfType<InventoryView>();
    scene_ = std::make_unique<InventoryScene>();
    scene_->Open(nullptr, view_);
    scene_->SetStateDefault(true);
  }
  void TearDown() override {
    // Tests that never opened a scene leave scene_ null. Where there is one, it is closed and
    // released before the root holding its view is destroyed.
    if (scene_) scene_->Close();
    scene_.reset();
    if (auto* root = engine::GameObject::Find("InventoryScene")) engine::Object::DestroyImmediate(root);
    engine::Screen::Reset();
    IntensifyEventControl::Close();
    CardWorld::TearDown();
  }
  std::vector<int64_t> Ids() const {
    std::vector<int64_t> ids;
    for (const auto& card : scene_->DisplayCardList()) ids.push_back(card->ObjectID());
    return ids;
  }
  // Selects the card in the default list and enters the intensify state.
  void Target(int64_t id) {
    scene_->SetStateDefault(true);
    const auto& list = scene_->DisplayCardList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->ObjectID() == id) {
        // The scene finds the tapped card by the cell's name, so a bare object named after the
        // list position stands in for a real cell.
        cells_.push_back(engine::GameObject::Create(std::to_string(i)));
        scene_->OnCardItem(cells_.back());
      }
    // A failed assertion leaves this helper but not the test that called it. It also catches a
    // target that was not in the default list.
    ASSERT_EQ(scene_->SelectedCard(), Card(id));
    scene_->OnIntensify();
    ASSERT_EQ(scene_->CurrentState(), S::STATE::Intensify);
  }
  // An id that is not listed taps nothing and reports nothing, so the caller has to check the
  // choice afterwards.
  void TapListed(int64_t id) {
    const auto& list = scene_->DisplayCardList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->ObjectID() == id) {
        cells_.push_back(engine::GameObject::Create(std::to_string(i)));
        return scene_->OnCardItem(cells_.back());
      }
  }

  InventoryView* view_ = nullptr;
  std::unique_ptr<InventoryScene> scene_;
  std::vector<engine::GameObject*> cells_;
};

TEST_F(IntensifyModeTest, ChanceAndPriceFollowTheRatesInSinglePrecision) {
  // Card 5 is the one B grade, which selects the 10 and 999 columns of the target's row. The
  // others are C.
  Own({cardtest::Owned(1, 111, CardGrade::C, 1), cardtest::Owned(2, 121, CardGrade::C, 1),
       cardtest::Owned(3, 9001, CardGrade::C, 1), cardtest::Owned(4, 9002, CardGrade::C, 1),
       cardtest::Owned(5, 121, CardGrade::B, 1)});
  struct Case {
    std::vector<int64_t> materials;
    double probabilityRate, priceRate;
    float chance;
    int32_t price;
  };
  // The row with three cards adds 37.5, 40 and 10 to 87.5 and 1000, 0 and 999 to 1999. Card 4
  // alone gives 0 for both, because its catalogue entry has no percentage.
  const Case cases[] = {
      {{2}, 1.0, 1.0, 37.5f, 1000},
      {{2}, 150, 1.0, 50.58f, 1000},
      {{3}, 1.0, 1.0, 40, 0},
      {{4}, 1.0, 1.0, 0, 0},
      {{2}, 1.0, 20, 37.5f, 800},
      {{5}, 1.0, 20, 10, 799},  // 999 - 199.8, its integer part
      {{2, 3, 5}, 1.0, 1.0, 87.5f, 1999},
      {{}, 1.0, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<InventoryControl::CardPtr> materials;
    for (int64_t id : c.materials) materials.push_back(Card(id));
    // Quote takes all its input as arguments, so this test needs neither a scene nor a view.
    const auto q = S::Quote(Card(1), materials, c.probabilityRate, c.priceRate);
    EXPECT_FLOAT_EQ(q.chance, c.chance) << c.materials.size() << " at " << c.probabilityRate;
    EXPECT_EQ(q.price, c.price) << c.priceRate;
  }
  // A material card keeps the flag true even when its percentage is missing, as with card 4. One
  // ordinary card is enough to clear it.
  EXPECT_TRUE(S::Quote(Card(1), Cards({3, 4}), 1.0, 1.0).allMaterial);
  EXPECT_FALSE(S::Quote(Card(1), Cards({3, 2}), 1.0, 1.0).allMaterial);
}

TEST_F(IntensifyModeTest, TheBandsSplitTheAverageChanceAtTheThresholds) {
  struct Case {
    float chance;
    int32_t count;
    const char* text;
    bool low;
  };
  // The rows sit on and just past the thresholds: 10 is still low and 10.01 already fair. Fair
  // also counts as low for the flag, so the text and the flag change at different thresholds.
  const Case cases[] = {{0, 0, "low", true},     {10, 1, "low", true},   {10.01f, 1, "fair", true},
                        {30, 1, "fair", true},   {60, 1, "good", false}, {60.5f, 1, "high", false},
                        {120, 2, "good", false}, {130, 2, "high", false}};
  for (const Case& c : cases) {
    // Starts as false so that the rows expecting true fail if the flag is not written.
    bool low = false;
    EXPECT_EQ(S::ProbabilityPercent(c.chance, c.count, low), c.text) << c.chance << "/" << c.count;
    EXPECT_EQ(low, c.low) << c.chance;
  }
  EXPECT_TRUE(S::IsPerfectPercent(10000, 1));
  EXPECT_TRUE(S::IsPerfectPercent(20000, 2));
  EXPECT_FALSE(S::IsPerfectPercent(80, 1));
  EXPECT_FALSE(S::IsPerfectPercent(0, 0));
}

TEST_F(IntensifyModeTest, AnUpgradeListsOnlyItsTwinsAndTakesOneMaterial) {
  // Target 1 is C at the maximum level 5: only artist 11's C level-5 cards.
  Own({cardtest::Owned(1, 111, CardGrade::C, 5), cardtest::Owned(2, 111, CardGrade::C, 5),
       cardtest::Owned(3, 111, CardGrade::C, 4), cardtest::Owned(4, 121, CardGrade::C, 5),
       cardtest::Owned(5, 111, CardGrade::B, 5), cardtest::Owned(6, 111, CardGrade::C, 5),
       cardtest::Owned(7, 9001, CardGrade::C, 5)});
  OpenScene();
  Target(1);
  // Card 3 differs in level, 4 in artist and 5 in grade, so each comparison of the upgrade rule
  // refuses a card. Card 7 is a material card, and its catalogue row names no artist.
  EXPECT_EQ(Ids(), (std::vector<int64_t>{2, 6}));
  TapListed(2);
  // Card 6 is as good a match as card 2, so the number of chosen cards is all that can refuse this
  // tap.
  TapListed(6);
  ASSERT_EQ(scene_->MaterialCardItemList().size(), 1u) << "an upgrade takes one material";
  EXPECT_TRUE(Card(2)->isMaterial);
  EXPECT_FALSE(Card(6)->isMaterial);
  // The chance passed in is 0 and the text is still the perfect one, which shows that the upgrade
  // branch ignores the quote.
  const auto p = scene_->GetIntensifyViewData(Card(1), scene_->MaterialCardItemList(), 0, 0, false, false);
  ASSERT_EQ(p.materialParams.size(), 5u);
  EXPECT_TRUE(p.materialParams[0].isEnabled);
  EXPECT_FALSE(p.materialParams[1].isEnabled) << "only the first slot is usable";
  EXPECT_EQ(p.probability, "perfect");
  scene_->OnRecommend();
  EXPECT_EQ(scene_->MaterialCardItemList().size(), 1u) << "the recommend button picks one card";
}

TEST_F(IntensifyModeTest, ChoosingUnchoosingAndRecommendingKeepTheMarksWithTheList) {
  // Set to on before the state is entered, so finding it off later proves that OnIntensify reset
  // it.
  UserControl::Prefs::SetInt(S::kSortIntensifyKey, 1);
  Own({cardtest::Owned(1, 111, CardGrade::C, 1), cardtest::Owned(2, 121, CardGrade::B, 1),
       cardtest::Owned(3, 121, CardGrade::C, 1), cardtest::Owned(4, 9001, CardGrade::C, 1),
       cardtest::Owned(5, 121, CardGrade::C, 2, true), cardtest::Owned(6, 121, CardGrade::A, 1)});
  OpenScene();
  Target(1);
  EXPECT_FALSE(S::IsSortIntensify()) << "the state's group switch starts off";
  EXPECT_EQ(Ids().size(), 4u) << "not the target, not the equipped card";
  // Card 3 is tapped before card 2 on purpose: the list must keep the order of the taps, not that
  // of the ids.
  TapListed(3);
  TapListed(2);
  EXPECT_EQ(scene_->MaterialCardItemList(), Cards({3, 2}));
  // A chosen card stays in the displayed list, so tapping it again finds it and takes it back.
  TapListed(3);
  EXPECT_EQ(scene_->MaterialCardItemList(), Cards({2}));
  EXPECT_FALSE(Card(3)->isMaterial);
  // A slot past the chosen ones does nothing; slot 0 gives its card back.
  for (const char* name : {"1", "4", "x"}) scene_->OnMaterial(engine::GameObject::Create(name));
  EXPECT_EQ(scene_->MaterialCardItemList(), Cards({2}));
  scene_->OnMaterial(engine::GameObject::Create("0"));
  EXPECT_TRUE(scene_->MaterialCardItemList().empty());
  EXPECT_FALSE(Card(2)->isMaterial);

  // Low grades first among the others; the material cards after them with
  // the material switch off.
  scene_->OnRecommend();
  // All four candidates fit, so the order alone is tested: C, B and A cards, then material card 4.
  EXPECT_EQ(scene_->MaterialCardItemList(), Cards({3, 2, 6, 4}));
  // With the material switch on, card 4 moves to the front while the other three keep their order
  // among themselves.
  UserControl::Prefs::SetInt(S::kSortMaterialKey, 1);
  scene_->SetStateIntensify(true, true);
  scene_->OnRecommend();
  EXPECT_EQ(scene_->MaterialCardItemList(), Cards({4, 3, 2, 6}));
  // Back leaves the state and clears every mark.
  scene_->OnBack();
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Main);
  // Goes over every owned card, not just the last choice, so a mark left by an earlier step would
  // show up here.
  for (const auto& card : InventoryControl::Cards()) EXPECT_FALSE(card->isMaterial) << card->ObjectID();
}

// Cards 2 and 3 are neither equipped nor locked, and a lower R target would accept both. An empty
// list can therefore come only from the target's level.
TEST_F(IntensifyModeTest, AnRTargetAtItsMaximumListsNothing) {
  Own({cardtest::Owned(1, 111, CardGrade::R, 99), cardtest::Owned(2, 111, CardGrade::C, 1),
       cardtest::Owned(3, 9001, CardGrade::C, 1)});
  OpenScene();
  Target(1);
  EXPECT_TRUE(Ids().empty());
}

TEST_F(IntensifyModeTest, TheOutcomeOfATryMovesTheSceneByItsResult) {
  using R = IntensifyAssist::RESULT;
  Own({cardtest::Owned(1, 111, CardGrade::C, 1), cardtest::Owned(2, 121, CardGrade::C, 1)});
  OpenScene();
  struct Case {
    R result;
    bool wasMaxLevel;
    S::STATE state;
    bool materialsKept;
  };
  const Case cases[] = {
      {R::None, false, S::STATE::Intensify, true},      {R::Refresh, false, S::STATE::Intensify, false},
      {R::Refresh, true, S::STATE::Main, false},        {R::MaxLevel, false, S::STATE::Main, false},
      {R::MissMatchPrice, false, S::STATE::Intensify, false},
  };
  // Each row selects the target and a material again, because several outcomes leave the intensify
  // state or empty the choice.
  for (const Case& c : cases) {
    Target(1);
    TapListed(2);
    ASSERT_EQ(scene_->MaterialCardItemList().size(), 1u);
    // The outcome is handed straight to the scene, without the try itself. This also allows
    // wasMaxLevel to be true for a target that is really at level 1.
    scene_->OnIntensifyComplete(static_cast<int32_t>(c.result), c.wasMaxLevel);
    EXPECT_EQ(scene_->CurrentState(), c.state) << static_cast<int>(c.result);
    EXPECT_EQ(!scene_->MaterialCardItemList().empty(), c.materialsKept) << static_cast<int>(c.result);
    EXPECT_EQ(Card(2)->isMaterial, c.materialsKept);
    scene_->OnBack();
  }
  // Too few rhythm points: the shortage is reported and the store opens on
  // its rhythm-point tab, the state and the chosen material kept.
  engine::GameObject* popups = CreatePersistentUI();
  Target(1);
  TapListed(2);
  scene_->OnIntensifyComplete(static_cast<int32_t>(R::NotEnough), false);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Intensify);
  EXPECT_EQ(scene_->MaterialCardItemList(), Cards({2}));
  EXPECT_TRUE(Card(2)->isMaterial);
  // The last event sent is what is read, so the check would fail if opening the store sent another
  // one after the shortage report.
  const auto& sent = TrackingControl::LastEvent();
  EXPECT_EQ(sent.category, "04_flow");
  EXPECT_EQ(sent.name, "shopRhythmPoint");
  EXPECT_EQ(sent.parameter1, "lackRhythmPoint");
  ASSERT_NE(StoreAssist::Instance(), nullptr);
  EXPECT_EQ(StoreAssist::Instance()->Tab(), static_cast<int32_t>(StorePopup::TYPE::RhythmPoint));
  StoreAssist::Close();
  Popup::Purge();
  engine::Object::DestroyImmediate(popups);
}

}  // namespace
}  // namespace gn
