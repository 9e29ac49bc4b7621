/*
 * Opens the popups through ViewControl under a clock the tests set themselves, steps frames, and
 * checks what is drawn and which events are raised. The fixture registers the templates, starts
 * each test at ten o'clock on 26 December and counts the events in its members. Moving the clock
 * by hand past a cool-down, a date or an event's end stands in for waiting, and the frames that
 * follow show whether a request is raised once or repeated.
 */
#include "features/mission/event/collect_event_popup.h"

#include <gtest/gtest.h>

#include "app/shell/time_control.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/core/test_support.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/mission/mission_test_support.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

using missiontest::WallMs;
using State = CollectEventPopup::PremiumState;
using EV = CollectEventPopup::EVENT;

class CollectEventPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterCollectEventTemplates();
    SetNow(WallMs(2026, 12, 26, 10));
  }
  // Popups are closed and the clock is reset before the base fixture is torn down, so neither
  // carries over into the next test.
  void TearDown() override {
    Popup::CloseAll(true);
    TimeControl::Reset();
    PersistentUiTest::TearDown();
  }
  // The server time is set first and Update called after it, so the popups read the new time in
  // the next frame.
  static void SetNow(int64_t ms) {
    TimeControl::SetServerTime(ms);
    TimeControl::Update();
  }
  // Gives times in the same month as the clock in SetUp; the day defaults to the starting one, so
  // At(13, 30) lies three and a half hours ahead.
  static DateTime At(int h, int mi = 0, int d = 26) { return TimeExtension::MsToDateTime(WallMs(2026, 12, d, h, mi)); }

  // Holds neither remainedText nor doneText, so a test that adds nothing gets the free state.
  std::shared_ptr<CollectEventPopup::Params> Params() {
    auto p = std::make_shared<CollectEventPopup::Params>();
    p->TicketText = "held";
    p->openText1 = "open one";
    p->openText2 = "open";
    p->premiumText = "premium 1/3";
    p->totalTicket = 12345;
    p->normalTicket = 100;
    p->premiumTicket = 1300;
    p->premiumDiamond = 50;
    p->endTime = At(23);
    return p;
  }
  CollectEventPopup* Open(std::shared_ptr<CollectEventPopup::Params> p) {
    ViewControl::OpenPopup(CollectEventPopup::kResource, p);
    // The frames let the popup open before it is looked up as the focused one; the cast gives null
    // if another popup has the focus.
    Frame(2);
    auto* popup = dynamic_cast<CollectEventPopup*>(Popup::Focused());
    if (popup) {
      for (EV e : {EV::Reset, EV::Refresh, EV::Open}) popup->RemoveEvent(e);  // a recycled popup
      popup->BindEvent(EV::Reset, [this] { ++resets_; });
      popup->BindEvent(EV::Refresh, [this] { ++refreshes_; });
      // The button's index arrives in a std::any and must be read as exactly int32_t;
      // std::any_cast throws for any other type.
      popup->BindEvent(EV::Open, [this](int32_t, std::any v) { opened_.push_back(std::any_cast<int32_t>(v)); });
    }
    return popup;
  }
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }

  int resets_ = 0, refreshes_ = 0;
  std::vector<int32_t> opened_;
};

TEST_F(CollectEventPopupTest, ThePremiumBoxIsDrawnInItsThreeStates) {
  struct Case {
    std::optional<std::string> remained, done;
    State state;
    bool free, paid, pressable;
  };
  // One row for each combination the popup tells apart: no text, a remaining time, a done text.
  // The paid buttons are visible in the last two rows but pressable only in the cooling one.
  for (const Case& c : {Case{std::nullopt, std::nullopt, State::Free, true, false, false},
                        Case{"left {0}", std::nullopt, State::Cooling, false, true, true},
                        Case{std::nullopt, "all {0}", State::Capped, false, true, false}}) {
    auto p = Params();
    p->remainedText = c.remained;
    p->doneText = c.done;
    // Set in all three rows, though only the cooling one reads it: 13:30 less 10:00 gives the
    // "left 03:30:00" expected below.
    p->nextTime = At(13, 30);
    CollectEventPopup* popup = Open(p);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), c.state);
    EXPECT_EQ(popup->totalTicket->text(), "12,345");
    // The normal box's price is drawn: its line fits its box.
    EXPECT_EQ(popup->normalPrice->text(), "100");
    EXPECT_LE(popup->normalPrice->preferredHeight(), popup->normalPrice->rectTransform()->rect().height);
    ASSERT_NE(popup->normalIcon.get(), nullptr) << "the ticket's picture beside it";
    EXPECT_TRUE(popup->normalIcon->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Shown(popup->openButtons[0].get())) << "the normal box always stays";
    EXPECT_EQ(Shown(popup->openButtons[1].get()), c.free);
    for (size_t b = 2; b < 4; ++b) {
      EXPECT_EQ(Shown(popup->openButtons[b].get()), c.paid);
      if (c.paid) {
        EXPECT_EQ(popup->openButtons[b]->interactable(), c.pressable);
      }
    }
    EXPECT_EQ(Shown(popup->coolOverlay.get()), c.state == State::Cooling);
    EXPECT_EQ(Shown(popup->doneOverlay.get()), c.state == State::Capped);
    if (c.paid) {
      EXPECT_EQ(popup->ticketPrice->text(), "1,300");
      ASSERT_NE(popup->ticketIcon.get(), nullptr);
      EXPECT_TRUE(popup->ticketIcon->gameObject()->activeInHierarchy()) << "the tickets beside the ticket's picture";
      EXPECT_EQ(popup->premiumOpenTexts[1]->text(), "open");
      const engine::Color tint = c.state == State::Cooling ? popup->coolOverlay->color() : popup->doneOverlay->color();
      EXPECT_NEAR(tint.a, 160.0f / 255.0f, 1e-4);
    }
    if (c.state == State::Cooling) {
      EXPECT_EQ(popup->remainText->text(), "left 03:30:00");
    }
    // Closed and given its frames, so that the next row looks up its own popup and not this one.
    popup->Close();
    Frame(2);
  }
}

// While cooling: 600 frames on one second allocate nothing and format once;
// the cool-down's end raises one refresh, a new date one reset.
TEST_F(CollectEventPopupTest, TheOpenedPopupsInfoButtonsAskForTheirBoxesInformation) {
  CollectEventPopup* popup = Open(Params());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->infoButtons.size(), 2u);
  std::vector<int32_t> asked;
  // Open does not bind Info, so the test does it here, after dropping a handler that a reused
  // popup might still hold.
  popup->RemoveEvent(EV::Info);
  popup->BindEvent(EV::Info, [&](int32_t, std::any v) { asked.push_back(std::any_cast<int32_t>(v)); });
  // Pressed in reverse order, so that the expected list shows each button sending its own index
  // and not just a running count.
  popup->infoButtons[1]->onClick().Invoke();
  popup->infoButtons[0]->onClick().Invoke();
  EXPECT_EQ(asked, (std::vector<int32_t>{1, 0}));
}

TEST_F(CollectEventPopupTest, TheFramesFormatOnceAndAskOncePerChange) {
  auto p = Params();
  p->remainedText = "left {0}";
  p->nextTime = At(13, 30);
  // Two days ahead, so that passing midnight below changes the date without also ending the event.
  p->endTime = At(23, 0, 28);
  CollectEventPopup* popup = Open(p);
  ASSERT_NE(popup, nullptr);
  // Taken after Open has run its frames, so the first drawing of the remaining time is already
  // counted.
  const int32_t before = popup->RemainFormats();
  {
    // The counter lives in its own block, so it covers only these 600 frames and not the checks
    // that follow.
    engine::test::AllocationCounter count;
    Frame(600);
    EXPECT_EQ(count.Count(), 0);
  }
  EXPECT_EQ(popup->RemainFormats(), before);
  // One millisecond past the cool-down's end. None of the 30 frames gets a redraw, so only the
  // popup's own mark holds the count at one.
  SetNow(WallMs(2026, 12, 26, 13, 30) + 1);
  Frame(30);
  EXPECT_EQ(refreshes_, 1);
  SetNow(WallMs(2026, 12, 27, 0, 0) + 1);
  Frame(30);
  EXPECT_EQ(resets_, 1) << "a failed reset is not asked again in later frames";
  // Opening clears the reset mark while the popup still holds the old date, so the next frames
  // raise one more reset.
  popup->OnClickedOpen(2);
  Frame(2);
  EXPECT_EQ(resets_, 2) << "a player's action may ask again";
  EXPECT_EQ(opened_, std::vector<int32_t>{2});
  // A redraw notes the new date: no more resets.
  popup->OnRefresh(p);
  Frame(30);
  EXPECT_EQ(resets_, 2);
  // The event's end closes the popup.
  SetNow(WallMs(2026, 12, 27, 0, 0) + 1);
  auto later = Params();
  // The new end is a minute ahead of the clock at this redraw, so the popup stays open until the
  // clock is moved past it.
  later->endTime = At(0, 1, 27);
  popup->OnRefresh(later);
  SetNow(WallMs(2026, 12, 27, 0, 1) + 1);
  Frame(3);
  EXPECT_FALSE(popup->IsOpened()) << "closed at the end";
}

TEST_F(CollectEventPopupTest, ANormalBoxOpensAtOnceAPremiumOneAfterATouch) {
  for (auto box : {CollectEventOpenPopup::BoxType::Normal, CollectEventOpenPopup::BoxType::Premium}) {
    auto p = std::make_shared<CollectEventOpenPopup::Param>();
    p->boxType = box;
    p->touchText = "touch";
    bool closed = false;
    ViewControl::OpenPopup(CollectEventOpenPopup::kResource, p, [&](Popup*, Popup::Result&) { closed = true; });
    Frame(2);
    auto* popup = dynamic_cast<CollectEventOpenPopup*>(Popup::Focused());
    ASSERT_NE(popup, nullptr);
    const bool premium = box == CollectEventOpenPopup::BoxType::Premium;
    EXPECT_EQ(popup->CurrentAnim(),
              premium ? CollectEventOpenPopup::AnimType::Idle : CollectEventOpenPopup::AnimType::Open);
    EXPECT_EQ(popup->touchLabel->text(), premium ? "touch" : "");
    if (premium) {
      // The idle clip loops and the finish watch has not started, so no number of frames closes
      // the popup here.
      Frame(120);
      EXPECT_FALSE(closed) << "a premium box waits for a touch";
      popup->OnBack();  // the back key acts as a touch while idle
      EXPECT_EQ(popup->CurrentAnim(), CollectEventOpenPopup::AnimType::Open);
      popup->OnBack();  // ignored while the opening plays
      EXPECT_FALSE(closed);
    }
    // Bounded, so a popup that fails to close makes the check below fail and does not hang the
    // test.
    for (int i = 0; i < 200 && !closed; ++i) Frame(1);
    EXPECT_TRUE(closed) << "the finish watch closes it once the opening stopped";
  }
}

}  // namespace
}  // namespace gn
