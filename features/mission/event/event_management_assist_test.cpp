// The event list and its flow: the rows of the events showing now with
// their marks and count-downs, the cells' one refresh per change, the help
// text, a collect row opening the boxes or only refreshing, and one
// completion per caller.
#include "features/mission/event/event_management_assist.h"

#include <gmock/gmock.h>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_popup_control.h"
#include "engine/core/test_support.h"
#include "engine/device/test_support.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/ui/recycling_scroll_list.h"
#include "app/ui/flow_title.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/mission/event/collect_event_assist.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_test_support.h"
#include "features/mission/event/event_texts.h"

namespace gn::eventtest {
namespace {

// The columns are a marker, the code and one text per language. Only enUS is filled, so
// ",501,,Boxes" reads as code 501 with an empty koKR text; the fixture must therefore select enUS.
constexpr const char* kTexts =
    "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
    "#,,,,,,,,\n,40405001,,{0}d {1},,,,,\n,501,,Boxes,,,,,\n,502,,Box help,,,,,\n,503,,Moon,,,,,\n"
    ",504,,Moon help,,,,,\n,40405110,,Stars,,,,,\n";

// A registry row with its texts.
std::string Named(int code, int type, int eventCode, int name, int64_t start, int64_t end, int64_t itemEnd, int index) {
  // Swaps the two zero text codes that Row writes for real ones. The help text is the code after
  // the name, so name 503 (Moon) brings help 504 (Moon help). If Row wrote these fields in another
  // form, find would give npos and replace would throw out_of_range.
  std::string r = Row(code, type, eventCode, start, end, itemEnd, index);
  const std::string zero = "\"eventNameLocale\":0,\"helpDescLocale\":0";
  r.replace(r.find(zero), zero.size(),
            "\"eventNameLocale\":" + std::to_string(name) + ",\"helpDescLocale\":" + std::to_string(name + 1));
  return r;
}

class EventListTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    ASSERT_TRUE(LocaleControl::OpenFromTexts(kTexts, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    std::vector<std::shared_ptr<LocalePopupData>> records;
    // Codes 63 and 65 are the assist's kPopupMissionEvent and kPopupMissionEventDesc; the list's
    // title and icon and the help popup look their records up by these.
    for (int code : {63, 65, 71}) {
      auto r = std::make_shared<LocalePopupData>();
      r->code32 = code;
      r->messages = {9000 + code};
      r->buttons = {4};
      records.push_back(r);
    }
    Storage<int32_t, LocalePopupData>::Open(records, [](const LocalePopupData& v) { return v.code32; });
    LocalePopupControl::Open();
    // These hooks are static and outlive the test, so TearDown sets them back to null.
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
      if (!data) return std::nullopt;
      const LocalePopupData& m = data->model();
      return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
    };
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterCollectEventTemplates();
    RegisterMissionEventTemplates();
    // The clock stands still at 2026-12-26 10:00 until a test moves it, which is what makes the
    // expected count-downs exact.
    SetNow(WallMs(2026, 12, 26, 10));
    // Collect 21 runs to 2027-01-10; mission 31 runs without an end; collect
    // 22 has ended but its items run: the button stays on, no row lists it.
    OpenRegistry("[" + Named(1, 1, 21, 501, WallMs(2026, 12, 1, 0), WallMs(2027, 1, 10, 0), WallMs(2027, 1, 12, 0), 1) +
                 "," + Named(2, 2, 31, 503, WallMs(2026, 12, 1, 0), 0, 0, 2) + "," +
                 Named(3, 1, 22, 501, WallMs(2026, 11, 1, 0), WallMs(2026, 12, 20, 0), WallMs(2027, 1, 5, 0), 0) + "]");
    OpenCollectTable(kCollectRow);
    CollectEventControl::SetData(Info(0, 0, std::nullopt));  // the free premium box is ready
  }
  void TearDown() override {
    // Comes before CloseAll: the callback points at a results vector local to the test body, which
    // is gone by now. Close drops that callback, so popups closed below have no caller left to
    // report to. The help test, for one, ends with its list still open.
    EventManagementAssist::Close();
    CollectEventAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LocalePopupControl::Close();
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    EventTest::TearDown();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame();
  }
  // The callback writes through the pointer, so the vector must live as long as the flow. On a
  // second opening the wait cannot end on the earlier popup, because Open has already emptied
  // ShownPopup. EXPECT is used as ASSERT needs a void function; callers check the result for null
  // themselves.
  MissionEventPopup* OpenList(std::vector<bool>* results) {
    EventManagementAssist::Open([results](bool ok) { results->push_back(ok); }, false);
    EXPECT_TRUE(RunUntil([] {
      return EventManagementAssist::ShownPopup() != nullptr && Popup::Focused() == EventManagementAssist::ShownPopup();
    }));
    Frames(2);
    return EventManagementAssist::ShownPopup();
  }
};

TEST_F(EventListTest, ListsTheEventsShowingNowWithTheirMarksAndEnds) {
  EXPECT_TRUE(EventManagementControl::IsEvent());
  std::vector<bool> results;
  MissionEventPopup* list = OpenList(&results);
  ASSERT_NE(list, nullptr);
  // The row of event 22 has index 0 and would come first if it were listed, but its window closed
  // on 2026-12-20.
  ASSERT_EQ(list->Rows().size(), 2u);
  EXPECT_EQ(list->Rows()[0].title, "Boxes");
  EXPECT_TRUE(list->Rows()[0].isNew) << "the free premium box";
  EXPECT_EQ(list->Rows()[1].title, "Moon");
  EXPECT_FALSE(list->Rows()[1].isNew) << "no claimable mission";
  EXPECT_EQ(list->Rows()[1].endTime, DateTime::DateNone);
  // 2026-12-26 10:00 to 2027-01-10 00:00: 14 days and 14 hours.
  EXPECT_EQ(list->Cell(0)->remainText->text(), "14d 14:00:00");
  EXPECT_FALSE(list->Cell(1)->remainText->gameObject()->activeSelf()) << "no end, no count-down";
  {
    // The recorder lives only in this block, so the single warning counted is the one from asking
    // for cell 2.
    engine::devtest::LogRecorder log;
    EXPECT_EQ(list->Cell(2), nullptr) << "past the count";
    EXPECT_EQ(log.texts.size(), 1u) << "one warning";
    EXPECT_EQ(list->Rows().size(), 2u) << "the list as it was";
  }
  EXPECT_EQ(list->LeftPadding(), 180) << "two cells centred in the strip";
  for (int i = 0; i < 2; ++i) {  // each item in the middle of its cell, the cells side by side
    engine::Vector3 item[4], cell[4];
    engine::Transform* itemTransform = list->Cell(i)->transform();
    // Corners 0 and 2 lie diagonally opposite, so half the sum of their x values is the centre.
    // The cell is two levels above the item and is named after its index.
    static_cast<engine::RectTransform*>(itemTransform)->GetWorldCorners(item);
    static_cast<engine::RectTransform*>(itemTransform->parent()->parent())->GetWorldCorners(cell);
    EXPECT_NEAR((item[0].x + item[2].x) / 2, (cell[0].x + cell[2].x) / 2, 0.01f) << i;
    EXPECT_EQ(itemTransform->parent()->parent()->gameObject()->name(), std::to_string(i));
  }
  list->OnX();
  ASSERT_TRUE(RunUntil([] { return !EventManagementAssist::IsOpened(); }));
  EXPECT_EQ(results, std::vector<bool>{false});
}

// Opens the popup without the assist, so that calls for rows can be counted. The clock then moves
// in steps: within one second, to the next second, to the next date, and past an event's end.
TEST_F(EventListTest, ACellFormatsOncePerSecondAndAsksOncePerNewDate) {
  int asked = 0;
  auto params = std::make_shared<MissionEventPopup::Params>();
  params->callbackGetParams = [&asked] {
    ++asked;
    return EventManagementAssist::Rows();
  };
  // 23:59:58, two seconds before the date changes.
  SetNow(WallMs(2026, 12, 26, 23, 59) + 58'000);
  auto* list = dynamic_cast<MissionEventPopup*>(ViewControl::OpenPopup(MissionEventPopup::kResource, params));
  ASSERT_NE(list, nullptr);
  // Stands in for the binding the assist would make; without it a cell's request for new rows
  // would reach nobody.
  list->slotView->BindEvent(MissionEventItem::EVENT::Refresh, [list] { list->RefreshRows(); });
  Frames(3);
  ASSERT_EQ(asked, 1);
  MissionEventItem* cell = list->Cell(0);
  // Taken as a base, since opening has already formatted the text; the checks below look at the
  // difference.
  const int formats = cell->RemainFormats();
  Frames(100);
  EXPECT_EQ(cell->RemainFormats(), formats) << "the same second";
  SetNow(WallMs(2026, 12, 26, 23, 59) + 59'000);
  Frames(10);
  EXPECT_EQ(cell->RemainFormats(), formats + 1);
  EXPECT_EQ(asked, 1);
  SetNow(WallMs(2026, 12, 27, 0));  // a new calendar date
  Frames(30);
  EXPECT_EQ(asked, 2) << "one refresh, not one per frame";
  // This jump changes the date and ends event 21 in one go, yet a single refresh answers both. A
  // row is no longer listed at the exact moment of its end.
  SetNow(WallMs(2027, 1, 10, 0));  // collect 21 ends: its cell asks once, the list keeps mission 31
  Frames(30);
  EXPECT_EQ(asked, 3);
  ASSERT_EQ(list->Rows().size(), 1u);
  EXPECT_EQ(list->Rows()[0].title, "Moon");
  // Further frames show that the ended cell does not go on asking.
  Frames(30);
  EXPECT_EQ(asked, 3);
}

TEST_F(EventListTest, SixCountingCellsRunSixHundredFramesWithoutAllocatingAndFormatOnceASecond) {
  // Six mission events ending an hour apart, from 2027-01-01 on.
  std::string rows = "[";
  // Indexes 0 to 5 follow the end times, so cell i ends at hour i of 2027-01-01.
  for (int i = 0; i < 6; ++i)
    rows += (i ? "," : "") + Named(10 + i, 2, 40 + i, 503, WallMs(2026, 12, 1, 0), WallMs(2027, 1, 1, i), 0, i);
  OpenRegistry(rows + "]");
  const int64_t start = WallMs(2026, 12, 26, 10);
  int64_t frame = 0;
  // Moves the clock at 60 frames a second. The frame number is kept across calls and multiplied
  // before dividing, so rounding never adds up: frame 1 is at 16 ms, frame 60 at exactly 1000 ms.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i, ++frame) {
      SetNow(start + frame * 1000 / 60);
      Frames(1);
    }
  };
  std::vector<bool> results;
  MissionEventPopup* list = OpenList(&results);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Rows().size(), 6u);
  // A title has its room left of the new mark, never under it.
  {
    MissionEventItem* first = list->Cell(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->titleFlow.get(), nullptr);
    engine::Vector3 room[4], mark[4];
    first->titleFlow->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(room);
    first->newMark->rectTransform()->GetWorldCorners(mark);
    EXPECT_LE(room[2].x, mark[0].x);
  }
  // Three cells and part of a fourth fit the strip; the rest wait off it.
  engine::RecyclingScrollList& strip = *list->slotView->scroller;
  EXPECT_EQ(list->LeftPadding(), 20) << "an overflowing strip keeps its base paddings";
  ASSERT_EQ(strip.StartDataIndex(), 0);
  // The strip starts at index 0, so the last visible index plus one is the number of visible
  // cells.
  const int shown = strip.EndDataIndex() + 1;
  ASSERT_GE(shown, 3);
  ASSERT_LT(shown, 6);
  frames(660);  // warm-up: every digit drawn once, every text grown to its length
  // Filled before the counter starts, so the vector's own allocations stay out of the count.
  std::vector<int32_t> before;
  for (int i = 0; i < shown; ++i) before.push_back(list->Cell(i)->RemainFormats());
  {
    engine::test::AllocationCounter count;
    // 600 frames are ten seconds of clock time, hence about ten formats a cell below, with one to
    // spare for where the second boundaries fall.
    frames(600);
    EXPECT_EQ(count.Count(), 0);
  }
  for (int i = 0; i < shown; ++i)
    EXPECT_NEAR(list->Cell(i)->RemainFormats() - before[static_cast<size_t>(i)], 10, 1) << i;
  // Scrolled to its end, the strip shows the last cell, counting from its
  // row: 21 s after 10:00 on 2026-12-26 to 2027-01-01 05:00: 5 days, 18:59:39.
  strip.SetScrollPosition(strip.ScrollSize());
  // Frames 0 to 1259 have run (660 + 600), so this one is number 1260 and sets the clock to 21,000
  // ms after the start.
  frames(1);
  ASSERT_NE(list->Cell(5), nullptr);
  EXPECT_EQ(list->Cell(5)->remainText->text(), "5d 18:59:39");
  EXPECT_EQ(list->Cell(5)->title->text(), list->Rows()[5].title);
  EXPECT_EQ(list->Cell(0), nullptr) << "the first cell went back to the pool";
  // A drag glides on freely at first, then the strip eases its deceleration in.
  strip.onBeginDrag().Invoke();
  // The rate is exactly 1 right after the drag begins. Ten frames later it lies between minRate
  // and 1, so the ramp is caught on its way rather than at its end.
  EXPECT_FLOAT_EQ(strip.scrollRect()->decelerationRate(), 1);
  EXPECT_TRUE(list->slotView->IsRampRunning());
  frames(10);
  EXPECT_LT(strip.scrollRect()->decelerationRate(), 1);
  EXPECT_GT(strip.scrollRect()->decelerationRate(), list->slotView->minRate);

  // The kept-storage text reads as the allocating one, other fields included.
  for (std::string_view pattern : {"{0}d {1}", "残り {0}日 {1}時間", "{1}", "none", "{0:00} {1}", "{2} {0}", "{{0}}", "{0"}) {
    // Begins with old content to show that it is replaced, not added to. The time is 5 days
    // 07:08:09, or 457,689 seconds, and the patterns include a field past the two values, doubled
    // braces and an unclosed one.
    std::string out = "old";
    eventtext::RemainedInto(out, pattern, 5 * 86400 + 7 * 3600 + 8 * 60 + 9);
    EXPECT_EQ(out, eventtext::Remained(pattern, 5 * 86400 + 7 * 3600 + 8 * 60 + 9)) << pattern;
  }
}

TEST_F(EventListTest, AnEmptyListClosesAtOnceAndCompletesOnce) {
  // Event 21 ended on 2027-01-10 and has no item period, so nothing is left to list.
  SetNow(WallMs(2027, 2, 1, 0));
  OpenRegistry("[" + Named(1, 1, 21, 501, WallMs(2026, 12, 1, 0), WallMs(2027, 1, 10, 0), 0, 1) + "]");
  std::vector<bool> results;
  // OpenList would wait for a focused list that never stays, so the flow is opened directly. The
  // popup's result completes it inside OpenPopup, and Start then finds its generation stale and
  // does not complete again.
  EventManagementAssist::Open([&results](bool ok) { results.push_back(ok); }, false);
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  // Gives a second completion the time to show up in results.
  Frames(5);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(EventManagementAssist::IsOpened());
}

TEST_F(EventListTest, HelpShowsTheEventsTextAndReturnsToTheList) {
  std::vector<bool> results;
  MissionEventPopup* list = OpenList(&results);
  ASSERT_NE(list, nullptr);
  // Row 1 is the mission event with name 503, so the help expected below is text 504.
  list->Cell(1)->btnHelp->onClick().Invoke();  // the help button of the second cell
  ASSERT_TRUE(RunUntil([&] { return Popup::Focused() != nullptr && Popup::Focused() != list; }));
  EXPECT_EQ(Popup::Focused()->GetParam()->message, "Moon help");
  Popup::Focused()->OnOk();
  ASSERT_TRUE(RunUntil([&] { return Popup::Focused() == list; }));
  // The payload has to be an int32_t, or IndexOf would give -1 and the bound check for index 5
  // would not be tested.
  list->slotView->DoEvent(MissionEventItem::EVENT::Detail, int32_t{5});  // past the list: nothing
  Frames(5);
  EXPECT_EQ(Popup::Focused(), list);
  // Neither the help popup's OK nor the bad index ends the flow.
  EXPECT_TRUE(results.empty());
}

TEST_F(EventListTest, ACollectRowOpensTheBoxesAndLeavingThemWithXClosesTheList) {
  std::vector<bool> results;
  MissionEventPopup* list = OpenList(&results);
  ASSERT_NE(list, nullptr);
  list->Cell(0)->btnGo->onClick().Invoke();
  ASSERT_TRUE(RunUntil([] { return CollectEventAssist::ShownPopup() != nullptr; }));
  Frames(3);
  // The boxes answer false, the list is shown and refreshed, and the assist then presses X on it,
  // which gives the caller its false.
  CollectEventAssist::ShownPopup()->OnX();
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(EventManagementAssist::IsOpened());
}

TEST_F(EventListTest, AStoppedCollectEventsRowOnlyRefreshes) {
  std::vector<bool> results;
  MissionEventPopup* list = OpenList(&results);
  ASSERT_NE(list, nullptr);
  // The registry row keeps its time window and so stays listed; only the collect event's own data
  // is gone, which sends the tap to the refresh branch.
  CollectEventDataControl::Close();  // no open collect event any more
  list->Cell(0)->btnGo->onClick().Invoke();
  Frames(10);
  EXPECT_FALSE(CollectEventAssist::IsOpened());
  EXPECT_EQ(Popup::Focused(), list);
  EXPECT_TRUE(results.empty());
}

TEST_F(EventListTest, OpeningAgainCompletesTheEarlierCallerFirst) {
  std::vector<bool> first, second;
  // The returned popup is not kept, as the next opening closes it.
  OpenList(&first);
  MissionEventPopup* again = OpenList(&second);
  EXPECT_EQ(first, std::vector<bool>{false});
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(second.empty());
  again->OnOk();
  ASSERT_TRUE(RunUntil([&] { return !second.empty(); }));
  EXPECT_EQ(second, std::vector<bool>{true});
  // The first popup's closing also delivers a result, but with an old generation, so the first
  // caller still has one answer.
  EXPECT_EQ(first.size(), 1u);
}

}  // namespace
}  // namespace gn::eventtest
