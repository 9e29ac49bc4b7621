// The calendar's arithmetic (weeks, background, gauge and markers), its
// layout of a month with taken, today's and past days, the gauge passing a
// milestone (its effect starts once, the flow is called once), relayouts and
// gauge frames without allocation, the comeback day read from a tag, and a
// screenshot of the calendar drawn headless at the reference size.

#include "features/mission/attendance/attendance_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/ui/popup_test_support.h"
#include "app/ui/view_control.h"
#include "engine/core/test_support.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "features/mission/attendance/attendance_assist.h"
#include "features/store/catalogue/catalogue_test_support.h"

namespace gn {
namespace {

TEST(AttendanceLayoutTest, WeeksBackgroundGaugeAndMarkers) {
  const struct {
    // A month needs the rows that hold first + days cells. {5, 31} comes to 36 cells, one more
    // than five rows hold, so it takes 6, while {0, 28} fills 4 rows exactly.
    int first, days, weeks;
  } months[] = {{0, 28, 4}, {6, 31, 6}, {0, 31, 5}, {3, 30, 5}, {5, 31, 6}, {6, 30, 6}, {1, 28, 5}};
  for (const auto& m : months) EXPECT_EQ(AttendancePopup::Weeks(m.first, m.days), m.weeks) << m.first << " " << m.days;
  AttendancePopup defaults;
  // Four weeks give the bare base height and each further week adds 150, so six weeks stand 300
  // taller.
  EXPECT_FLOAT_EQ(defaults.BackgroundHeight(4), 1216);
  EXPECT_FLOAT_EQ(defaults.BackgroundHeight(6) - defaults.BackgroundHeight(4), 300);

  const float lo = -434.25f, hi = 368.0f;
  // The fill is the count's share of the largest milestone plus 0.01, so 7 of 28 gives 0.25 + 0.01
  // = 0.26. The ends differ: a count of 0 stays at 0 without the extra, 40 of 28 stops at 1, and a
  // largest milestone of 0 gives a full bar.
  const struct {
    int last, count;
    float fill;
  } gauges[] = {{28, 0, 0}, {28, 28, 1}, {28, 40, 1}, {0, 0, 1}, {0, 3, 1}, {28, 7, 0.26f}};
  for (const auto& g : gauges)
    EXPECT_NEAR(AttendancePopup::DestFillAmount(lo, hi, g.last, g.count, 802.25f), g.fill, 1e-5)
        << g.last << " " << g.count;
  // Day 7 of 28 lies a quarter of the way along the 802.25 wide bar: -434.25 + 200.5625 =
  // -233.6875. The last marker takes the bar's end as it is.
  EXPECT_FLOAT_EQ(AttendancePopup::MarkerPosition(lo, hi, 28, 7, false), -233.69f);  // -233.6875 rounded down
  EXPECT_FLOAT_EQ(AttendancePopup::MarkerPosition(lo, hi, 28, 28, true), hi);
}

TEST(ComebackDayTest, OnlyAPlainDecimalOneToSevenInTheSecondFieldCounts) {
  // The day must be the whole second field, so a sign or a space before the digit is refused
  // although common number parsers accept both. 4294967299 is 2^32 + 3, which would pass as day 3
  // if it were cut to 32 bits.
  const std::pair<const char*, std::optional<int32_t>> tags[] = {
      {"comebackAttendance-3", 3}, {"comebackAttendance-7", 7}, {"a-1-b", 1}, {"comeback", std::nullopt},
      {"comeback-x", std::nullopt}, {"comeback-0", std::nullopt}, {"comeback-8", std::nullopt},
      {"comeback-", std::nullopt}, {"comeback-+3", std::nullopt}, {"comeback- 3", std::nullopt},
      {"comeback-4294967299", std::nullopt}, {"", std::nullopt}};
  for (const auto& [tag, day] : tags) EXPECT_EQ(ComebackAttendanceAssist::DayOfTag(tag), day) << tag;
}

// The calendar opened headless with hand-made days: 1 to 29 taken, today
// the 30th of January 2027 (the 1st a Friday), milestones 7, 14, 21 and 28.
class AttendancePopupTest : public ::testing::Test {
 protected:
  // The templates are registered before Open asks for the popup by name, and the clock is set
  // before it too, because the calendar takes today from the time function.
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(1136, 640);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    RegisterAttendanceTemplates();
    CreatePersistentUI();
    storetest::SetNow(storetest::ServerMs(DateTime(2027, 1, 30, 23, 50)));
  }
  void TearDown() override {
    Popup::Purge();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    TimeControl::Reset();
  }
  // The callbacks capture the fixture, not copies of its values, so a test can change count or
  // takenBelow while the calendar is open and the next refresh sees the change.
  AttendancePopup* Open() {
    auto p = std::make_shared<AttendancePopup::Params>();
    p->title = "ATTENDANCE";
    p->btnOkText = "OK";
    p->useBtnX = false;
    p->consecutiveBonusText = "Consecutive bonus";
    p->infoText = "Days begin at 00:00 server time.";
    p->monthValue = 1;
    p->monthText = "JANUARY";
    p->timeFunc = [] { return TimeControl::CurrentTime(); };
    p->consecutiveCount = [this] { return count; };
    p->lastConsecutive = [] { return 28; };
    p->markerCount = [] { return 4; };
    p->consecutiveFunc = [](AttendancePopup::MarkerParams& m, int i) { m.day = static_cast<int16_t>(7 * (i + 1)); };
    p->calendarFunc = [this](AttendancePopup::CellParams& c, int day) {
      // A day outside January leaves the cell as it was reset, which is how the cells before the
      // 1st and after the 31st end up as Disable.
      if (day < 1 || day > 31) return;
      c.isReward = day < takenBelow;
      c.hasIcon = true;
      c.iconType = day == 15 ? 3 : 0;
      c.iconQuantity = day == 15 ? 0 : 50;
    };
    p->onAutoReceive = [this](AttendancePopup&) { ++autoReceives; };
    // The tap is just recorded and nothing is marked as taken, so after it the calendar still sees
    // today's reward as open.
    p->onClickedItemHandler = [this](AttendancePopup&, int index, int day) { clicks.push_back({index, day}); };
    auto* pop = static_cast<AttendancePopup*>(ViewControl::OpenPopup(AttendancePopup::kName, p));
    engine_.RunFrames(3);
    return pop;
  }

  engine::ManualEngine engine_;
  // Six days in a row is one short of the first milestone at 7, and takenBelow 30 marks days 1 to
  // 29 as taken, leaving the 30th open.
  int16_t count = 6;
  int takenBelow = 30;
  int autoReceives = 0;
  std::vector<std::pair<int, int>> clicks;
};

TEST_F(AttendancePopupTest, TheMonthIsLaidOutWithTodayToTakeAndTheTouchAreaOn) {
  AttendancePopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->FirstWeekday(), 5);
  // With the 1st on a Friday the month ends in cell 5 + 31 - 1 = 35, the first cell of the sixth
  // row, so that row and its blank cells are shown as well.
  for (int i = 0; i < AttendancePopup::kCellCount; ++i) EXPECT_TRUE(pop->CellShown(i)) << i;  // 6 weeks
  EXPECT_FLOAT_EQ(pop->BackgroundHeightShown(), 1516);
  // A day sits in cell FirstWeekday() + day - 1, so the 30th is 5 + 30 - 1 = 34.
  const struct {
    int index;
    AttendancePopup::STATE state;
    AttendancePopup::MASK mask;
  } cells[] = {
      {4, AttendancePopup::STATE::Disable, AttendancePopup::MASK::None},  // before the 1st
      {5, AttendancePopup::STATE::Enable, AttendancePopup::MASK::Check},  // the 1st, taken
      {34, AttendancePopup::STATE::Enable, AttendancePopup::MASK::Today},  // the 30th
      {35, AttendancePopup::STATE::Enable, AttendancePopup::MASK::None},  // the 31st
      {36, AttendancePopup::STATE::Disable, AttendancePopup::MASK::None},  // after the month
  };
  for (const auto& c : cells) {
    EXPECT_EQ(pop->CellAt(c.index).state, c.state) << c.index;
    EXPECT_EQ(pop->CellAt(c.index).mask, c.mask) << c.index;
  }
  EXPECT_EQ(pop->SelectedIndex(), 34);
  EXPECT_FALSE(pop->IsReceive());
  // OK takes today's reward instead of closing.
  pop->OnClick(pop->BtnOK().gameObject.get());
  EXPECT_TRUE(pop->IsOpened());
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{34, 30}}));

  // The pixels are read after the OK tap, with the calendar still open, so the reference picture
  // shows the 30th as not yet taken.
  auto shot = engine::RenderPipeline::device()->ReadPixels();
  engine::render_test::ExpectMatchesReference(*shot, engine::render_test::ReferencePath(__FILE__, "calendar_today.png"));
}

TEST_F(AttendancePopupTest, TheGaugePassingANewMilestoneStartsItsEffectOnceWithoutAllocating) {
  AttendancePopup* pop = Open();
  ASSERT_NE(pop, nullptr);
  // On opening, the gauge already stands at its destination for six days, about 0.224, so the
  // climb checked below starts from there.
  EXPECT_NEAR(pop->GaugeFill(), 0.01f + 6.0f / 28.0f, 1e-4);
  count = 7;  // today's take reached the 7-day milestone
  takenBelow = 31;
  {
    engine::test::AllocationCounter counter;
    // The calls leave the gauge where it is and set a new destination of 0.26; the climb itself
    // happens in Update.
    pop->RefreshConsecutive(true, true);
    pop->RefreshCalendar(false);
    EXPECT_EQ(counter.Count(), 0);
  }
  // Cells 5 to 34 are days 1 to 30. Once today is taken, the days taken earlier move from Check to
  // Changed too, not just today's cell.
  for (int i = 5; i < 35; ++i) EXPECT_EQ(pop->CellAt(i).mask, AttendancePopup::MASK::Changed) << i;
  EXPECT_TRUE(pop->IsReceive());
  engine_.RunFrames(1);
  {
    engine::test::AllocationCounter counter;
    // The gauge has 1/28, about 0.036, to climb, which takes under 0.2 s, so the remaining frames
    // check that arriving does not start the effect or call the flow again. Update is called
    // directly to keep the rest of the engine's frame out of the allocation count.
    for (int frame = 0; frame < 60; ++frame) pop->Update();  // 1 s of gauge at 0.2 per second
    EXPECT_EQ(counter.Count(), 0);
  }
  // The comparison is exact, so the gauge has to land on its destination rather than stop close to
  // it.
  EXPECT_EQ(pop->GaugeFill(), pop->DestFill());
  EXPECT_EQ(pop->MarkerEffectStarts(0), 1);
  EXPECT_EQ(pop->MarkerEffectStarts(1), 0);
  EXPECT_EQ(autoReceives, 1);
  EXPECT_EQ(pop->MarkerAt(0).state, AttendancePopup::MARKER_STATE::Checked);
  // OK now closes the calendar.
  pop->OnClick(pop->BtnOK().gameObject.get());
  EXPECT_FALSE(pop->IsOpened());
}

}  // namespace
}  // namespace gn
