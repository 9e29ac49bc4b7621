/*
 * Drives the card reveal through its public calls and checks which group opens, which slots are
 * used, what is heard and how the popup closes. A test opens the popup with generated parameters,
 * touches the sealed view open, runs frames until the group is dealt, then presses the group's
 * button. That order matters, since the reveal advances on time and a group's button is meaningful
 * only once the group is done. Sounds and close results are recorded in fixture vectors, which the
 * assertions read after a frame has run.
 */
#include "features/card_book/card_get_popup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "app/ui/layout_test_support.h"
#include "engine/time/time.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card/card_widget_templates.h"
#include "features/reward/card_reveal_opener.h"
#include "features/reward/reward_test_support.h"

namespace gn {
namespace {

using T = CardGetPopup::TYPE;
using S = CardGetPopup::STATE;
using One = OpenCardOneView::STATE;
using P = ProvideControl;
using rewardtest::CardsContext;
using rewardtest::Grant;

class CardGetPopupTest : public rewardtest::RewardWorld {
 protected:
  // The templates are registered after the base world is set up and before a popup is opened. The
  // sound hook captures the fixture, so TearDown has to drop it before the fixture goes away.
  void SetUp() override {
    RewardWorld::SetUp();
    RegisterCardWidgetTemplates();
    RegisterCardGetPopupTemplate();
    Popup::PlaySound = [this](std::string_view s) { sounds.emplace_back(s); };
  }
  void TearDown() override {
    Popup::PlaySound = nullptr;
    RewardWorld::TearDown();
  }
  // Builds default card entries, enough for tests that look at slots and not at pictures. The icon
  // names a picture that does not exist, so the pack view must get past a failed load. With icon
  // false the path stays null, which makes a pack type show as the single sealed card.
  static std::shared_ptr<CardGetPopup::Params> Of(int cards, T type = T::Normal, bool icon = true) {
    auto p = std::make_shared<CardGetPopup::Params>();
    p->itemParams.resize(static_cast<size_t>(cards));
    p->itemType = type;
    if (icon) p->iconPath = std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, "image/pack/missing");
    p->btnOkText = "OK";
    p->btnNextText = "NEXT";
    p->btnEquipText = "EQUIP";
    p->message = "got them";
    p->openNormalSound = "open";
    p->openPremiumSound = "openP";
    p->receiveWindSound = "wind";
    p->cardReceiveSound = "card";
    p->equipSound = "equip";
    return p;
  }
  // Clears the recorded closes first, so a test that opens several popups in a loop compares one
  // close at a time. Returns null if the popup is not among the opened ones after one frame.
  CardGetPopup* Open(std::shared_ptr<CardGetPopup::Params> p) {
    closes.clear();
    equips.clear();
    ViewControl::OpenPopup(CardGetPopup::kName, std::move(p), [this](Popup*, Popup::Result& r) {
      closes.push_back(r.isOk);
      // A result of another type gives null here and counts as no equip, so closes and equips stay
      // the same length.
      auto* c = dynamic_cast<CardGetPopup::Result*>(&r);
      equips.push_back(c && c->isEquip);
    });
    Frame();
    for (Popup* pop : Popup::Opened())
      if (auto* c = dynamic_cast<CardGetPopup*>(pop)) return c;
    return nullptr;
  }
  // Touches the sealed view open and waits for the first group to open.
  void Unseal(CardGetPopup* pop) {
    pop->OnNext();
    Frame(40);  // the flash (0.2 s) and the opening clip (0.4 s)
  }
  // Runs until the current group is done.
  void Deal(CardGetPopup* pop) {
    // The bound turns a stalled reveal into a failed assertion instead of an endless loop. There
    // may be no current group yet, and a closed group never counts as done, so this can be called
    // right after the button that moves to the next group.
    for (int i = 0; i < 240 && !(pop->CurrentGroup() && pop->CurrentGroup()->IsDone()); ++i) Frame();
    Frame();
  }
  // A true entry in offState means the slot is in use, despite the field's name.
  static std::vector<int> UsedSlots(const AppearCardGroupView& g) {
    std::vector<int> used;
    for (size_t i = 0; i < g.offState.size(); ++i)
      if (g.offState[i]) used.push_back(static_cast<int>(i));
    return used;
  }
  std::vector<std::string> sounds;
  std::vector<bool> closes, equips;
};

// Three cards remain after two groups of ten, and they go to the five-slot group.
TEST_F(CardGetPopupTest, TwentyThreeCardsComeInTwoGroupsOfTenAndOneOfFiveWithOKOnlyOnTheLast) {
  CardGetPopup* pop = Open(Of(23));
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->Type(), T::Normal);
  EXPECT_EQ(pop->State(), S::Back);
  EXPECT_EQ(pop->openCardPackNormal.state, OpenCardPackView::STATE::Loop);
  Unseal(pop);
  struct Want { S stage; int used; const char* button; bool equipShown; };
  const Want wants[] = {{S::Card10X, 10, "NEXT", false}, {S::Card10X, 10, "NEXT", false}, {S::Card5X, 3, "OK", true}};
  for (size_t i = 0; i < std::size(wants); ++i) {
    SCOPED_TRACE(i);
    Deal(pop);
    const AppearCardGroupView* g = pop->CurrentGroup();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(pop->State(), wants[i].stage);
    EXPECT_EQ(static_cast<int>(UsedSlots(*g).size()), wants[i].used);
    EXPECT_EQ(g->btnOk.label->text(), wants[i].button);
    EXPECT_EQ(g->btnEquip.gameObject->activeSelf(), wants[i].equipShown);
    EXPECT_TRUE(g->btnOk.Interactable());
    // Not pressed on the last group, where it would close the popup before the checks below.
    if (i + 1 < std::size(wants)) pop->OnAppearClick();
  }
  // The index advances by slots and not by cards: 10 + 10 + 5 = 25 for 23 cards.
  EXPECT_EQ(pop->CurrentIndex(), 25);
  EXPECT_FALSE(pop->IsNext());
  EXPECT_TRUE(closes.empty());
  pop->OnAppearClick();
  Frame();
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_EQ(equips, std::vector<bool>{false});
}

TEST_F(CardGetPopupTest, SevenCardsFillBothRowsAlternatelyOnePerIntervalAndTheMessageFollows) {
  CardGetPopup* pop = Open(Of(7));
  ASSERT_NE(pop, nullptr);
  // Drops anything heard while opening, so the touch must add exactly one sound.
  sounds.clear();
  pop->OnNext();
  EXPECT_EQ(sounds, std::vector<std::string>{"open"});
  // Up to the group's opening (flash, clip, then 0.2 s), nothing of the group is shown.
  for (int i = 0; i < 80 && !(pop->CurrentGroup() && pop->CurrentGroup()->isOpen); ++i) Frame();
  const AppearCardGroupView* g = pop->CurrentGroup();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(pop->State(), S::Card10X);
  EXPECT_EQ(UsedSlots(*g), (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
  EXPECT_EQ(sounds.back(), "wind");
  // Record, frame by frame, on which interval step each slot starts to appear.
  const double start = g->appearCheckTime;
  // Holds the interval step at which each slot left Ready, in the order seen.
  std::vector<int> steps;
  int messageStep = 0;
  std::vector<bool> seen(g->unitCards.size(), false);
  // The frames have to outlast eleven intervals, which is 1.65 s at the default 0.15 s.
  for (int f = 0; f < 150; ++f) {
    Frame();
    const double elapsed = engine::Time::unscaledTimeAsDouble() - start;
    // Rounds to the nearest step, because a frame lands slightly off the interval's end: 0.16 s /
    // 0.15 s is about 1.07, which gives step 1.
    const int step = static_cast<int>(elapsed / g->appearTimeInterval + 0.5);
    for (size_t s = 0; s < g->unitCards.size(); ++s)
      if (!seen[s] && g->unitCards[s].state != AppearCardUnitView::STATE::Ready) {
        seen[s] = true;
        steps.push_back(step);
      }
    if (!messageStep && pop->MessageShown()) messageStep = step;
  }
  // An unused slot still takes its interval. Slot 4 is empty, so step 5 is missing and slot 5
  // starts on step 6.
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 6, 7, 8}));
  // Ten slots use up ten steps, empty ones included, and the message follows one interval later.
  EXPECT_EQ(messageStep, 11);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "card"), 7);
  for (int s : UsedSlots(*g)) EXPECT_EQ(g->unitCards[static_cast<size_t>(s)].state, AppearCardUnitView::STATE::Loop);
  EXPECT_FALSE(g->unitCards[4].root->activeSelf());
}

TEST_F(CardGetPopupTest, TouchesAndTheBackKeyOnlyMoveOnAndASecondTouchSkipsTheOpening) {
  CardGetPopup* pop = Open(Of(3, T::Premium));
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->Type(), T::Premium);
  EXPECT_TRUE(pop->openCardPackPremium.reflection->activeSelf());
  pop->OnBack();  // the first touch opens the pack
  // Thirteen frames get past the 0.2 s flash, since the view enters Open only when the flash ends,
  // but stay within the opening clip.
  Frame(13);
  EXPECT_EQ(pop->openCardPackPremium.state, OpenCardPackView::STATE::Open);
  pop->OnBack();  // the second skips the rest of the opening
  // Checked without running a frame: the second touch must switch to the card group at once.
  EXPECT_EQ(pop->State(), S::Card5X);
  EXPECT_FALSE(pop->openCardPackPremium.root->activeSelf());
  // Lets the 0.2 s opening delay pass, so the next inputs meet a group that is open but still
  // dealing.
  Frame(16);
  // While the cards come in, neither touches nor the back key close anything.
  pop->OnBack();
  pop->OnClick(pop->CurrentGroup()->btnOk.gameObject.get());
  Frame();
  EXPECT_TRUE(closes.empty());
  Deal(pop);
  pop->OnBack();  // done and last: the back key moves on, which closes as OK
  Frame();
  EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(CardGetPopupTest, TheOpeningFollowsTypeAndIconAndASealedSelectLoopsWithTheEffect) {
  struct Row { T type; bool icon; One start; T shown; };
  // The first two rows ask for a pack without an icon. They must fall back to the sealed card and
  // wait in Loop, even though Select was requested.
  const Row rows[] = {{T::Normal, false, One::Select, T::One}, {T::Premium, false, One::Select, T::One},
                      {T::One, true, One::Loop, T::One}, {T::Normal, true, One::Loop, T::Normal}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.type) * 10 + r.icon);
    auto p = Of(1, r.type, r.icon);
    p->state = r.start;
    CardGetPopup* pop = Open(p);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Type(), r.shown);
    // A pack without its picture is shown as the sealed card waiting for a touch.
    if (r.shown == T::One) {
      EXPECT_EQ(pop->openCardOne.state, One::Loop);
    }
    // Closes this popup and lets it go before the next row, because Open returns the first reveal
    // it finds among the opened popups.
    pop->OnOk();
    Frame(10);
  }
  auto p = Of(1, T::One, false);
  p->state = One::Select;
  CardGetPopup* pop = Open(p);
  ASSERT_NE(pop, nullptr);
  // Select with the single card type needs no touch: the group is already current after the one
  // frame that Open runs.
  EXPECT_EQ(pop->State(), S::Card1X);  // straight to the one-card group
  Deal(pop);
  const AppearCardUnitView& unit = pop->CurrentGroup()->unitCards[0];
  EXPECT_EQ(unit.state, AppearCardUnitView::STATE::Loop);
  EXPECT_FALSE(unit.card->ReflectionVisible());
}

TEST_F(CardGetPopupTest, TheEquipChoice) {
  struct Row { bool preEquip; bool material; int equipTaps; bool equipShown; bool want; };
  // With preEquip the button is hidden, yet the result still reports an equip. For material cards
  // the button is hidden and the result reports none.
  const Row rows[] = {{true, false, 0, false, true},  // reported with a plain OK
                      {false, false, 0, true, false},
                      {false, false, 2, true, true},  // the button answers once
                      {false, true, 1, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.preEquip * 100 + r.material * 10 + r.equipTaps);
    auto p = Of(2);
    p->preEquip = r.preEquip;
    p->isMaterialCard = r.material;
    CardGetPopup* pop = Open(p);
    ASSERT_NE(pop, nullptr);
    Unseal(pop);
    Deal(pop);
    const AppearCardGroupView* g = pop->CurrentGroup();
    EXPECT_EQ(g->btnEquip.gameObject->activeSelf(), r.equipShown);
    sounds.clear();
    // Calls the handler directly even where the button is hidden, so the handler itself must
    // refuse. Two taps on a shown button give one sound.
    for (int i = 0; i < r.equipTaps; ++i) pop->OnAppearEquip();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "equip"), r.equipShown ? std::min(r.equipTaps, 1) : 0);
    pop->OnAppearClick();
    Frame();
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(equips, std::vector<bool>{r.want});
    Frame(10);
  }
}

using ui_test::BoxOf;
using Box = ui_test::WorldBox;

// Every card, the message and the buttons lie inside the popup's frame and
// below its title; the cards of a group that is not full are centred on
// their rows at the full row's spacing.
TEST_F(CardGetPopupTest, TheCardsMessageAndButtonsLieInsideTheFrameAndFewerCardsAreCentred) {
  struct Row {
    int cards;
    T type;
    std::vector<std::vector<int>> rows;  // the slots in use, row by row
  };
  const Row rows[] = {{1, T::One, {{0}}}, {3, T::Normal, {{0, 1, 2}}}, {5, T::Normal, {{0, 1, 2, 3, 4}}},
                      {7, T::Normal, {{0, 1, 2, 3}, {5, 6, 7}}}, {10, T::Normal, {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cards);
    CardGetPopup* pop = Open(Of(r.cards, r.type, r.type != T::One));
    ASSERT_NE(pop, nullptr);
    pop->title->SetText("cards");
    Unseal(pop);
    Deal(pop);
    const AppearCardGroupView* g = pop->CurrentGroup();
    ASSERT_NE(g, nullptr);
    // The message comes after the last card, so a finished deal alone is not enough for the check
    // below.
    Frame(30);
    ASSERT_TRUE(pop->MessageShown());
    const Box frame = BoxOf(*pop->contentsBase.get()), title = BoxOf(*pop->title->gameObject());
    const Box middle = BoxOf(*g->root.get());
    const float centre = (middle.l + middle.r) / 2;
    for (const auto& row : r.rows) {
      std::vector<float> xs;
      for (int slot : row) {
        const Box card = BoxOf(*g->unitCards[static_cast<size_t>(slot)].root.get());
        EXPECT_TRUE(card.Inside(frame)) << "slot " << slot;
        // World y grows upward, so a card lies under the title when its top is less than the
        // title's bottom.
        EXPECT_LT(card.t, title.b) << "slot " << slot << " under the title";
        xs.push_back((card.l + card.r) / 2);
      }
      float sum = 0;
      for (float x : xs) sum += x - centre;
      // The offsets from the group's middle must cancel out: three cards at -d, 0 and d average to
      // zero.
      EXPECT_NEAR(sum / static_cast<float>(xs.size()), 0, 0.5f) << "row of slot " << row.front();
      // Compares each later gap with the first one, so it starts at the third card and does
      // nothing for a single-card row.
      for (size_t k = 2; k < xs.size(); ++k) EXPECT_NEAR(xs[k] - xs[k - 1], xs[1] - xs[0], 0.5f);
    }
    for (const engine::GameObject* part :
         {g->messageText->gameObject(), g->btnOk.gameObject.get(), g->btnEquip.gameObject.get()}) {
      EXPECT_TRUE(BoxOf(*part).Inside(frame)) << part->name();
      for (const auto& row : r.rows)
        for (int slot : row) EXPECT_LT(BoxOf(*part).t, BoxOf(*g->unitCards[static_cast<size_t>(slot)].root.get()).b) << part->name();
    }
    pop->OnAppearClick();
    Frame(10);
  }
}

// With nothing to show, even preEquip must not report an equip. The pointer from Open is ignored
// because the popup may already be gone.
TEST_F(CardGetPopupTest, NoEntriesCloseAtOnceAsOKWithoutEquip) {
  for (T type : {T::One, T::Normal}) {
    auto p = Of(0, type);
    p->preEquip = true;
    p->state = One::Select;
    Open(p);
    Frame();
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(equips, std::vector<bool>{false});
    Frame(10);
  }
}

TEST_F(CardGetPopupTest, StartUpsOpenerRevealsDeliveredCardsAndAnswersTheEquipChoice) {
  InstallCardRevealOpener();
  Extras({801});
  Gather({Grant("", 0, 10, CardsContext(1, 111, 10))});
  P::Param param;
  param.type = P::TYPE::Card;
  param.title = "cards";
  // The chain may still wait on the equip request (no server here) when the
  // test ends; delivery's close then completes it, after this body's locals.
  P::Open(param, [](bool) {}, "");
  // The pack's pictures load first, under the loading indicator.
  CardGetPopup* pop = nullptr;
  // Waits for the opener's loading to finish, with a bound so that a popup that never appears
  // fails the assertion below.
  for (int i = 0; i < 600 && !pop; ++i) {
    Frame();
    for (Popup* o : Popup::Opened())
      if (auto* c = dynamic_cast<CardGetPopup*>(o)) pop = c;
  }
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(LoadingIndicator::IsOne());
  // The cast relies on the opener having passed this popup's own parameter type.
  const auto* p = static_cast<const CardGetPopup::Params*>(pop->GetParam());
  EXPECT_EQ(p->itemParams.size(), 10u);
  EXPECT_EQ(p->itemType, T::Normal);
  EXPECT_EQ(p->iconPath, ExtraResourceControl::FindPath(801));
  EXPECT_EQ(p->title, "cards");
  EXPECT_EQ(p->equipSound, AssetControl::SOUND_EQUIP);
  EXPECT_NE(p->itemParams[0].photoPath, nullptr);  // drawn from the owned card
  // The pack waits to be touched once its picture has loaded.
  for (int i = 0; i < 600 && !pop->openCardPackNormal.anim->isPlaying(); ++i) Frame();
  Unseal(pop);
  Deal(pop);
  pop->OnAppearEquip();
  pop->OnAppearClick();
  // The popup must be gone after OK even though the equip request gets no answer.
  Frame(30);
  EXPECT_TRUE(std::none_of(Popup::Opened().begin(), Popup::Opened().end(),
                           [](Popup* o) { return dynamic_cast<CardGetPopup*>(o) != nullptr; }));
}

}  // namespace
}  // namespace gn
