// The mail box's views built from their templates: the list's empty and
// nothing-to-take states, refills within and beyond the new end, the arrows,
// the rows' countdowns and their turn to expired, and the contents popup's
// gift pictures, picture touch and scrolling body.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/lobby/mail/message_contents_popup.h"
#include "features/lobby/mail/message_list_popup.h"

namespace gn {
namespace {

// One tick is 100 ns, so a second is 10,000,000 ticks and kMinute is 600,000,000. Row adds these
// values to `now_.Ticks()`, so they must stay in DateTime's unit.
constexpr int64_t kDay = 24LL * 3600 * 10'000'000, kHour = 3600LL * 10'000'000, kMinute = 60LL * 10'000'000,
                  kSecond = 10'000'000;

// Time stands still in these tests until one assigns `now_`: the rows read the clock through
// `clock_`, whose lambda returns that member. The lambda holds `this`, so it must not be called
// once the fixture is gone.
class MessagePopupsTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterMailTemplates();
    clock_ = std::make_shared<std::function<DateTime()>>([this] { return now_; });
  }
  // Without `leftTicks` the mail has no limit and keeps the default expiry. With it, the expiry is
  // fixed from `now_` at the time of the call, so moving `now_` forward later shortens what is
  // left.
  MessageItem::Params Row(int64_t id, bool receipt, std::optional<int64_t> leftTicks = std::nullopt) {
    MessageItem::Params p;
    p.objectId = id;
    p.subject = "mail " + std::to_string(id);
    p.isReceipt = receipt;
    p.daysText = "d";
    p.hoursText = "h";
    p.minutesText = "m";
    p.secondsText = "s";
    p.expiredText = "expired";
    p.timeFunc = clock_;
    if (leftTicks) {
      p.isLimited = true;
      p.expiredTime = DateTime(now_.Ticks() + *leftTicks);
    }
    return p;
  }
  // The frames run before the list is handed back, so a test can look at its cells straight away.
  // The result is null when the opened popup is not a MessageListPopup.
  MessageListPopup* OpenList(std::vector<MessageItem::Params> rows, bool receipt) {
    auto p = std::make_shared<MessageListPopup::Params>();
    p->itemParamsArray = std::move(rows);
    p->isReceipt = receipt;
    p->emptyText = "empty";
    p->noticeText = "nothing to take";
    auto* list = dynamic_cast<MessageListPopup*>(ViewControl::OpenPopup(MessageListPopup::kName, p));
    Frame(2);
    return list;
  }
  // Ids start at 1 while data indexes start at 0, so the last of 20 rows is mail 20 at index 19.
  static std::vector<MessageItem::Params> Rows(int n, MessagePopupsTest& t) {
    std::vector<MessageItem::Params> rows;
    for (int i = 0; i < n; ++i) rows.push_back(t.Row(i + 1, true));
    return rows;
  }
  // Searches the cells in use, so null means that the row has no cell at the moment, as when it is
  // scrolled out of view. Cells are reused, so look a row up again after scrolling instead of
  // keeping the pointer.
  MessageItem* Shown(MessageListPopup* list, int index) {
    for (const auto& cell : list->scroller->activeCells())
      if (cell && cell->dataIndex == index) return dynamic_cast<MessageItem*>(cell.get());
    return nullptr;
  }
  // Reads the object's own flag, not its parents', and counts an empty reference as off. An
  // EXPECT_FALSE therefore also passes when the reference was not bound.
  static bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  static bool On(engine::Component* c) { return c && c->gameObject()->activeSelf(); }

  DateTime now_{638'000'000'000'000'000};
  std::shared_ptr<std::function<DateTime()>> clock_;
};

TEST_F(MessagePopupsTest, AnEmptyListShowsOnlyItsTextAndAListWithoutAttachmentsShowsTheNotice) {
  MessageListPopup* list = OpenList({}, false);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(On(list->textEmpty.get()));
  EXPECT_FALSE(On(list->scroller.get()));
  EXPECT_EQ(list->scroller->ScrollPosition(), 0);
  EXPECT_FALSE(On(list->objUpArrow) || On(list->objDownArrow));
  list->Close();
  Frame(2);

  // Neither mail has an attachment and the list is told so, which puts the notice in the take-all
  // button's place and gives the rows a delete button instead of a take button.
  list = OpenList({Row(1, false), Row(2, false)}, false);
  EXPECT_FALSE(On(list->textEmpty.get()));
  EXPECT_TRUE(On(list->textNotice.get()));
  EXPECT_FALSE(On(list->objReceiptBtn));
  ASSERT_NE(Shown(list, 1), nullptr);
  // Index 1 holds the mail with id 2, so the name "1" shows that cells are named by their place in
  // the list and not by the mail.
  EXPECT_EQ(Shown(list, 1)->gameObject()->name(), "1");
  EXPECT_TRUE(On(Shown(list, 1)->objDelete));
  EXPECT_FALSE(On(Shown(list, 1)->objReceipt));
}

TEST_F(MessagePopupsTest, ARefillGoesToTheTopWithinTheNewRangeAndToTheEndBeyondIt) {
  MessageListPopup* list = OpenList(Rows(20, *this), true);
  ASSERT_GT(list->ScrollSize(), 0);
  struct Case {
    float scrolled;  // share of the old scrollable length
    int newRows;
    bool atEnd;
  };
  // The first case scrolls a tenth of the way and refills with as many rows: the old position
  // still exists, yet the list returns to 0. The second stands at the very end of 20 rows and
  // refills with 6, whose scrollable length is shorter, so the list lands on its new end.
  for (const Case& c : {Case{0.1f, 20, false}, Case{1.0f, 6, true}}) {
    list->SetData(*dynamic_cast<MessageListPopup::Params*>(list->GetParam()));  // back to 20 rows
    list->scroller->SetScrollPosition(list->ScrollSize() * c.scrolled);
    // A copy, so swapping its rows leaves the popup's own parameters at 20 rows for the next pass
    // to start from.
    auto p = *dynamic_cast<MessageListPopup::Params*>(list->GetParam());
    p.itemParamsArray = Rows(c.newRows, *this);
    list->SetData(p);
    Frame();
    // ScrollSize is read again here because the refill changed it; the value used for scrolling
    // above belonged to the 20 rows.
    EXPECT_FLOAT_EQ(list->scroller->ScrollPosition(), c.atEnd ? list->ScrollSize() : 0) << c.newRows;
  }
}

TEST_F(MessagePopupsTest, TheArrowsShowWhereTheListCanStillScroll) {
  MessageListPopup* list = OpenList(Rows(12, *this), true);
  const float size = list->ScrollSize();
  // With more than two row heights (220) to scroll, the middle position lies over 110 from both
  // ends, so it cannot be mistaken for either end.
  ASSERT_GT(size, list->itemHeight * 2);
  struct Case {
    float position;
    bool up, down;
  };
  for (const Case& c : {Case{0, false, true}, Case{size / 2, true, true}, Case{size, true, false}}) {
    list->scroller->SetScrollPosition(c.position);
    // Called directly because no frame runs between setting the position and reading the arrows.
    list->UpdateArrow();
    EXPECT_EQ(On(list->objUpArrow), c.up) << c.position;
    EXPECT_EQ(On(list->objDownArrow), c.down) << c.position;
  }
}

TEST_F(MessagePopupsTest, TheCountdownShowsTheLargestUnitsAndTurnsExpiredTheFrameAfterReachingTheEnd) {
  MessageListPopup* list = OpenList({Row(1, true, kDay + 3 * kHour), Row(2, true, 2 * kHour + 5 * kMinute),
                                     Row(3, true, 4 * kMinute + 9 * kSecond), Row(4, true, 2 * kSecond)},
                                    true);
  // A day and 3 hours shows as "1d", dropping the hours; below a day two units are shown. The last
  // row keeps its zero minutes: "0m 2s".
  const char* expected[] = {"1d", "2h 5m", "4m 9s", "0m 2s"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(list, i)->RemainingText(), expected[i]) << i;

  MessageItem* row = Shown(list, 3);
  // Exactly the 2 seconds that row 4 had left, so the clock stands on its expiry and not past it.
  now_ = DateTime(now_.Ticks() + 2 * kSecond);
  Frame();  // the step that reaches the expiry
  EXPECT_TRUE(On(row->remainingTime.get()));
  EXPECT_TRUE(On(row->objReceipt));
  Frame();  // the next one turns the row
  EXPECT_FALSE(On(row->remainingTime.get()));
  EXPECT_TRUE(On(row->expiredTime.get()));
  EXPECT_FALSE(On(row->objReceipt) || On(row->objDelete));
  EXPECT_FALSE(row->btnDetail->interactable());
  // The first mail still has more than a day, so one row's expiry must leave the others' buttons
  // alone.
  EXPECT_TRUE(On(Shown(list, 0)->objReceipt));
}

// A row taken back from the list's pool for a limited mail runs its
// countdown as a freshly made one does.
TEST_F(MessagePopupsTest, ARecycledRowCountsDownItsLimitedMail) {
  std::vector<MessageItem::Params> rows = Rows(20, *this);
  // The other 19 mails have no limit, so a cell reused for this one last showed a row without a
  // countdown. The countdown has to start when the data is set, not just when the cell is made.
  rows.back() = Row(20, true, 2 * kHour + 5 * kMinute);
  MessageListPopup* list = OpenList(rows, true);
  ASSERT_EQ(Shown(list, 19), nullptr) << "the last row starts off screen";
  list->scroller->SetScrollPosition(list->ScrollSize());
  Frame(2);
  MessageItem* row = Shown(list, 19);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->RemainingText(), "2h 5m");
  EXPECT_TRUE(On(row->remainingTime.get()));
}

TEST_F(MessagePopupsTest, TheRowButtonsCallTheListsHandlersWithTheMailsId) {
  std::vector<std::string> calls;
  auto p = std::make_shared<MessageListPopup::Params>();
  // One mail with an attachment and one without, because a row offers either the take or the
  // delete button. The ids 7 and 8 differ from the indexes 0 and 1, so a handler given an index
  // would fail the test.
  p->itemParamsArray = {Row(7, true), Row(8, false)};
  p->isReceipt = true;
  p->onClickedItemReceiptHandler = [&](int64_t id, MessageListPopup*) { calls.push_back("take " + std::to_string(id)); };
  p->onClickedItemDeleteHandler = [&](int64_t id, MessageListPopup*) { calls.push_back("delete " + std::to_string(id)); };
  p->onClickedItemDetailHandler = [&](int64_t id, MessageListPopup*) { calls.push_back("open " + std::to_string(id)); };
  p->onClickedAllReceiptHandler = [&](MessageListPopup*) { calls.push_back("all"); };
  auto* list = dynamic_cast<MessageListPopup*>(ViewControl::OpenPopup(MessageListPopup::kName, p));
  Frame(2);
  Shown(list, 0)->objReceipt->GetComponent<engine::Button>()->onClick().Invoke();
  Shown(list, 1)->objDelete->GetComponent<engine::Button>()->onClick().Invoke();
  // The row is still there after its delete button was pressed: the handlers here just record the
  // call, and removing a mail is their job, not the list's.
  Shown(list, 1)->btnDetail->onClick().Invoke();
  list->objReceiptBtn->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"take 7", "delete 8", "open 8", "all"}));
}

class MessageContentsTest : public MessagePopupsTest {
 protected:
  MessageContentsPopup* Open(std::shared_ptr<MessageContentsPopup::Params> p) {
    auto* pop = dynamic_cast<MessageContentsPopup*>(ViewControl::OpenPopup(MessageContentsPopup::kName, p));
    Frame(3);
    return pop;
  }
};

TEST_F(MessageContentsTest, AGiftShowsTheSpriteOfItsKindAndPackSize) {
  using G = MessageContentsPopup::GiftType;
  struct Case {
    // The premium pack's picture depends on the quantity (30, 10 and 5 give sprites 4, 3 and 2),
    // while the headphone with the same quantity of 5 has sprite 1.
    G type;
    int32_t quantity;
    int32_t sprite;
  } cases[] = {{G::CardPackPremium, 30, 4}, {G::CardPackPremium, 10, 3}, {G::CardPackPremium, 5, 2},
               {G::Headphone, 5, 1},        {G::RhythmPoint, 1500, 0}};
  for (const Case& c : cases) {
    auto p = std::make_shared<MessageContentsPopup::Params>();
    p->isGift = true;
    p->giftType = c.type;
    p->quantity = c.quantity;
    MessageContentsPopup* pop = Open(p);
    EXPECT_EQ(pop->ShownGiftSprite(), c.sprite) << c.quantity;
    EXPECT_TRUE(On(pop->imageGiftParent));
    // ShownGiftSprite gives an index; this checks that the image really holds the sprite at that
    // index.
    EXPECT_EQ(pop->imageGift->sprite(), pop->giftSprites[static_cast<size_t>(c.sprite)]);
    pop->Close();
    Frame(2);
  }
}

TEST_F(MessageContentsTest, APictureWithoutALinkIgnoresItsTouchAndOneWithALinkHandsItOn) {
  int touches = 0;
  auto p = std::make_shared<MessageContentsPopup::Params>();
  p->OnClickedImageHandler = [&](const AbsoluteUri&, MessageContentsPopup*) { ++touches; };
  MessageContentsPopup* pop = Open(p);
  pop->OnClickedImage();
  EXPECT_EQ(touches, 0);
  pop->Close();
  Frame(2);
  // The same parameters and counter serve both openings, so the link is the one difference and
  // `touches` goes from 0 to 1.
  p->imageURI = AbsoluteUri::TryParse("gn://postbox");
  ASSERT_TRUE(p->imageURI);
  pop = Open(p);
  pop->OnClickedImage();
  EXPECT_EQ(touches, 1);
}

TEST_F(MessageContentsTest, ABodyTallerThanTheAreaScrollsAndAShortOneDoesNot) {
  for (bool tall : {false, true}) {
    auto p = std::make_shared<MessageContentsPopup::Params>();
    std::string text = "line";
    // The tall body has 61 lines, the short one a single line.
    if (tall)
      for (int i = 0; i < 60; ++i) text += "\nline";
    p->message = text;
    MessageContentsPopup* pop = Open(p);
    EXPECT_EQ(pop->IsActiveScroll(), tall);
    EXPECT_EQ(pop->bodyScroll->vertical(), tall);
    pop->Close();
    Frame(2);
  }
}

TEST_F(MessageContentsTest, ReceiptCompleteGreysTheTakeButtonAndShowKeepsTheResult) {
  auto p = std::make_shared<MessageContentsPopup::Params>();
  p->isReceipt = true;
  p->receiptText = "Take";
  MessageContentsPopup* pop = Open(p);
  EXPECT_TRUE(On(pop->objReceiptBtn));
  EXPECT_EQ(pop->textReceipt->text(), "Take");
  pop->ReceiptComplete();
  EXPECT_FALSE(On(pop->objReceiptBtnArea));
  EXPECT_EQ(pop->textReceipt->color().ToColor32(), engine::Color32(90, 90, 90, 255));
  // The result has to outlive a Hide and Show, because the follow-ups of a take set it and then
  // hide the popup while the next choice is open.
  pop->SetIsOK(true);
  pop->Hide();
  pop->Show();
  EXPECT_TRUE(pop->IsOK());
}

}  // namespace
}  // namespace gn
