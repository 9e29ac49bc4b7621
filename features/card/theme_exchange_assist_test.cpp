// The theme exchange's checks and their order over a small catalogue: no
// changer first whatever the card, then no other theme, no theme that can be
// drawn, no group; the confirmation only for a special theme type, and a
// run that always completes with the unchanged card when it stops. The
// reveal's faces follow the holder's turn.

#include <gtest/gtest.h>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_popup_control.h"
#include "engine/device/screen.h"
#include "engine/ui/text.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/theme_exchange_assist.h"
#include "features/card/theme_exchange_popup.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"

namespace gn {
namespace {

using A = ThemeExchangeAssist;

// The fixture keeps one assist and the last answer of its callback: completed_ counts the
// completions of the latest Start and done_ holds the card handed over. Because SetUp gives each
// refusal its own owned card, a test picks a path through the checks merely by choosing an id from
// 1 to 5.
class ThemeExchangeTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // Artist 11: themes 1 and 2 (2 can be drawn); 12: theme 1 only; 13:
    // other themes none of which can be drawn; 99 belongs to no group.
    cardtest::Locales(R"([{"code":1,"enUS":"one"},{"code":2,"enUS":"two"},{"code":3,"enUS":"three"},)"
                      R"({"code":4,"enUS":"four"},{"code":8,"enUS":"eight"},{"code":5,"enUS":"ok"},)"
                      R"({"code":6,"enUS":"cancel"}])");
    // Each record's title code equals its own code, so the title text alone tells which popup is
    // open: "one" is kNoOtherTheme, "two" kNoChanger, "three" kNoGroup, "four" kConfirm and
    // "eight" kNoDrawableTheme. Only the confirmation has two buttons.
    cardtest::OpenTable<int32_t, LocalePopupData>(
        R"([{"code":1,"title":1,"msgs":[1],"btns":[5]},{"code":2,"title":2,"msgs":[2],"btns":[5]},)"
        R"({"code":3,"title":3,"msgs":[3],"btns":[5]},{"code":4,"title":4,"msgs":[4],"btns":[6,5]},)"
        R"({"code":8,"title":8,"msgs":[8],"btns":[5]}])",
        +[](const LocalePopupData& v) { return v.code32; }, "LocalePopupData");
    LocalePopupControl::Open();
    // Theme 3 is the one theme of type 7, so a card of theme 3 reaches the confirmation, while
    // themes 1 and 2 of type 0 skip it.
    cardtest::ThemeTypes(R"([{"code":0},{"code":7}])");
    cardtest::Themes(R"([{"code":1,"themeTypeCode":0},{"code":2,"themeTypeCode":0},{"code":3,"themeTypeCode":7}])");
    cardtest::Artists(R"([{"code":11,"group":1},{"code":12,"group":1},{"code":13,"group":1},{"code":99,"group":9999}])");
    cardtest::Groups(R"([{"code":1},{"code":9999}])");
    // Artist 99 also has a second theme with a percentage of 5, so its cards pass both theme
    // checks and only the group check can stop them. For artist 13 the other themes have no
    // percentage or 0, which leaves nothing to draw.
    cardtest::Cards(
        R"([{"code":111,"theme":1,"groupID":1,"artistID":11},{"code":112,"theme":2,"groupID":1,"artistID":11,"themePercentage":10},)"
        R"({"code":113,"theme":3,"groupID":1,"artistID":11,"themePercentage":10},)"
        R"({"code":121,"theme":1,"groupID":1,"artistID":12},)"
        R"({"code":131,"theme":1,"groupID":1,"artistID":13},{"code":132,"theme":2,"groupID":1,"artistID":13},)"
        R"({"code":133,"theme":3,"groupID":1,"artistID":13,"themePercentage":0},)"
        R"({"code":991,"theme":1,"groupID":9999,"artistID":99},{"code":992,"theme":2,"groupID":9999,"artistID":99,"themePercentage":5}])");
    OpenCatalogue();
    // These two hooks are static and outlive the fixture, so TearDown has to set them back to
    // null.
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
      if (!data) return std::nullopt;
      const LocalePopupData& m = data->model();
      return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
    };
    engine::Screen::SetSize(1136, 640);
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterCardWidgetTemplates();
    RegisterThemeExchangePopupTemplate();
    // Owned id 1 passes every check, 2 has no other theme, 3 has no theme to draw, 4 has no group,
    // and 5 is the card of the special theme type.
    OwnedCards({cardtest::Owned(1, 111, CardGrade::C, 1), cardtest::Owned(2, 121, CardGrade::C, 1),
                cardtest::Owned(3, 131, CardGrade::C, 1), cardtest::Owned(4, 991, CardGrade::C, 1),
                cardtest::Owned(5, 113, CardGrade::C, 1)});
    InventoryControl::Open();
    // With three changers in hand the no-changer notice stays away until a test sets the number to
    // 0.
    UserControl::SetThemeChanger(3);
  }
  void TearDown() override {
    // The assist goes first, since its end completes a pending run and the callback writes into
    // this fixture. The popups, hooks and tables are still there at that point.
    assist_.reset();
    Popup::CloseAll(true);
    Popup::Purge();
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    engine::Screen::Reset();
    CardWorld::TearDown();
  }
  // Runs three frames before looking, so that a popup opened or closed by the previous step has
  // settled. The answer can be null when no popup is left.
  Popup* Shown() {
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
    return Popup::Focused();
  }
  std::string ShownTitle() {
    Popup* pop = Shown();
    return pop && pop->title ? pop->title->text() : "(none)";
  }
  InventoryControl::CardPtr Card(int64_t id) { return InventoryControl::FindToCardItem(id); }
  // Opens the flow and answers what it showed first.
  std::string Start(int64_t id) {
    // The counters are reset before Open. Open completes a pending run first, so a run left over
    // from an earlier Start would be counted as a completion of the new one.
    completed_ = 0;
    done_.reset();
    assist_->Open(Card(id), [this](const InventoryControl::CardPtr& card) {
      ++completed_;
      done_ = card;
    });
    return ShownTitle();
  }

  std::unique_ptr<A> assist_ = std::make_unique<A>();
  int completed_ = 0;
  InventoryControl::CardPtr done_;
};

TEST_F(ThemeExchangeTest, TheChecksReadTheCatalogue) {
  struct Case {
    int64_t id;
    bool valid, exchanged, member;
  };
  // Card 2 has no other theme and so fails both theme checks; card 3 has other themes but none
  // with a chance, so it is valid yet not exchangeable; card 4 passes both and fails only on its
  // group code 9999.
  for (const Case& c : {Case{1, true, true, true}, Case{2, false, false, true}, Case{3, true, false, true},
                        Case{4, true, true, false}}) {
    EXPECT_EQ(A::IsValidTheme(*Card(c.id)), c.valid) << c.id;
    EXPECT_EQ(A::IsExchangedTheme(*Card(c.id)), c.exchanged) << c.id;
    EXPECT_EQ(A::IsGroupMember(*Card(c.id)), c.member) << c.id;
  }
}

TEST_F(ThemeExchangeTest, EachRefusalShowsItsNoticeInOrderAndCompletesWithTheUnchangedCard) {
  struct Case {
    int64_t id;
    const char* notice;
  };
  // Card 2 would fail the drawable check as well, so seeing "one" for it also proves that the
  // other-theme check comes before that one.
  for (const Case& c : {Case{2, "one"}, Case{3, "eight"}, Case{4, "three"}}) {
    EXPECT_EQ(Start(c.id), c.notice) << c.id;
    EXPECT_EQ(completed_, 0) << "the notice first";
    Popup::Focused()->OnOk();
    Shown();
    EXPECT_EQ(completed_, 1) << c.id;
    EXPECT_EQ(done_, Card(c.id));
  }
  UserControl::SetThemeChanger(0);
  // Card 1 would pass every other check and still gets "two", which shows that the changer count
  // is looked at before the card. CloseAll ends each round without pressing OK, because OK would
  // open the store.
  for (int64_t id : {1, 2, 3, 4}) {
    EXPECT_EQ(Start(id), "two") << "no changer comes first, card " << id;
    Popup::CloseAll(true);
  }
  // The no-changer notice's OK opens the store on its special tab, where
  // changers are sold.
  EXPECT_EQ(Start(1), "two");
  Popup::Focused()->OnOk();
  Shown();
  ASSERT_NE(StoreAssist::Instance(), nullptr);
  EXPECT_EQ(StoreAssist::Instance()->Tab(), static_cast<int32_t>(StorePopup::TYPE::Special));
  StoreAssist::Close();
  Popup::Purge();
}

TEST_F(ThemeExchangeTest, OnlyASpecialThemeTypeAsksFirstAndACancelledQuestionStillCompletes) {
  // Card 1 is of theme type 0: the exchange popup opens at once.
  Start(1);
  EXPECT_NE(dynamic_cast<ThemeExchangePopup*>(Popup::Focused()), nullptr);
  // Closing with X is no exchange, so the run ends with the card it was opened with.
  Popup::Focused()->OnX();
  Shown();
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(done_, Card(1));

  // Card 5 is of theme type 7: the question first; closing it completes.
  EXPECT_EQ(Start(5), "four");
  Popup::Focused()->OnX();
  Shown();
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(done_, Card(5));
}

TEST_F(ThemeExchangeTest, ARunOpenedAgainCompletesTheEarlierCallerFirst) {
  int earlier = 0;
  // Card 2 stops at its notice, which nobody answers here, so the run is still pending when Start
  // opens the next one. The separate counter keeps the two callers apart.
  assist_->Open(Card(2), [&](const InventoryControl::CardPtr&) { ++earlier; });
  Start(3);
  EXPECT_EQ(earlier, 1);
  assist_.reset();
  EXPECT_EQ(completed_, 1) << "the assist going completes the pending run";
}

TEST(ThemeExchangePopupTest, TheRearFaceShowsExactlyWhileTheHolderFacesAway) {
  struct Case {
    float y;
    bool rear;
  };
  // The pairs around 90 and 270 pin the half-open range: 90 is rear, 270 is not. The last two
  // check the wrapping: 450 becomes 90 and shows the rear, -90 becomes 270 and shows the front.
  for (const Case& c : {Case{0, false}, Case{89.9f, false}, Case{90, true}, Case{180, true}, Case{269.9f, true},
                        Case{270, false}, Case{359, false}, Case{450, true}, Case{-90, false}}) {
    EXPECT_EQ(ThemeExchangePopup::ShowsRear(c.y), c.rear) << c.y;
  }
}

TEST_F(ThemeExchangeTest, TheRevealTurnsTheCardAndOnlyThenMakesOkPressable) {
  Start(1);
  auto* popup = dynamic_cast<ThemeExchangePopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->btnOk.Interactable());
  EXPECT_TRUE(popup->ready->activeSelf());
  bool revealed = false;
  // An empty parameter set is enough, as this test looks at the layouts and the turn and not at
  // the card's content.
  CardLargeView::Params param;
  popup->RefreshCard(param, [&] { revealed = true; });
  EXPECT_TRUE(popup->result->activeSelf());
  EXPECT_FALSE(popup->ready->activeSelf());
  bool sawRear = false, rearOutsideTurn = false;
  // The limit of 200 frames makes a reveal that never ends fail the expectations below instead of
  // hanging the test.
  for (int frame = 0; frame < 200 && popup->IsRevealing(); ++frame) {
    engine::Engine::RunFrame();
    const float y = popup->resultCardBase->transform()->localEulerAngles().y;
    // The frame that ends the reveal has already turned the holder back to 0 and enabled OK, so
    // the checks for a running turn no longer apply to it.
    if (!popup->IsRevealing()) break;
    EXPECT_FALSE(popup->btnOk.Interactable());
    if (popup->resultCardRear->activeSelf()) sawRear = true;
    // The face is compared with the angle read after the same frame, so this fails if the popup
    // picked its face before the animation moved the holder.
    if (popup->resultCardRear->activeSelf() != ThemeExchangePopup::ShowsRear(y)) rearOutsideTurn = true;
  }
  EXPECT_TRUE(revealed);
  EXPECT_TRUE(sawRear);
  EXPECT_FALSE(rearOutsideTurn);
  EXPECT_TRUE(popup->btnOk.Interactable());
  EXPECT_FLOAT_EQ(popup->resultCardBase->transform()->localEulerAngles().y, 0);

  // Closed mid-turn: the reveal still ends and calls back.
  Popup::CloseAll(true);
  Start(1);
  popup = dynamic_cast<ThemeExchangePopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  revealed = false;
  popup->RefreshCard(param, [&] { revealed = true; });
  for (int frame = 0; frame < 20; ++frame) engine::Engine::RunFrame();
  popup->OnX();
  Shown();
  EXPECT_TRUE(revealed);
  EXPECT_FALSE(popup->IsRevealing());
}

}  // namespace
}  // namespace gn
