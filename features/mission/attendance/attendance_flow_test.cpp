// The monthly and comeback flows against served answers, drawn headless:
// the take already made elsewhere (-12009), failures ending at the error
// popup and the restart, a take reaching the 7-day milestone (both tags in
// order, the change animation, one marker effect, the consecutive popups and
// the touch lock until the last receipt), past and gift-box days, the first
// press after midnight and after the month's end, and the comeback strip
// (today's day from the grant's tag, taken days faded, only today touchable,
// the scroll shift, OK as today's touch, the rerun after midnight, unreadable
// tags). Screenshots go beside the test binary.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/tool/content_builder.h"
#include "app/shell/restart.h"
#include "app/ui/flow_title.h"
#include "engine/device/test_support.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "data/storage/storage.h"
#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "data/extra_resource_control.h"
#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/render/texture.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "foundation/coroutine_task_manager.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/mission/attendance/attendance_assist.h"
#include "features/mission/attendance/attendance_popup.h"
#include "features/mission/attendance/attendance_reward_popup.h"
#include "features/mission/attendance/attendance_system_control.h"
#include "features/mission/attendance/comeback_attendance_popup.h"
#include "features/mission/mission_test_support.h"
#include "features/reward/provide_control.h"
#include "features/reward/reward_popup.h"
#include "features/store/catalogue/catalogue_test_support.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

using missiontest::WallMs;
using MASK = AttendancePopup::MASK;

// Supplies the texts the flows look up. The tests recognise popups by these words, so changing one
// here means changing the expected lists too.
const std::map<int32_t, std::string>& Texts() {
  static const std::map<int32_t, std::string> texts = {
      {15, "Reward received"},
      {31012001, "ATTENDANCE"},
      {31014001, "OK"},
      {31012002, "Consecutive"},
      {31013002, "Days begin at 00:00 server time."},
      {31023003, "Rewards of this day"},
      {31023001, "Receipt"},
      {31033001, "Month changed"},
      {31033002, "Day changed"},
      {31034001, "OK"},
      {31033012, "Already taken"},
      {31034002, "OK"},
      {31052001, "Error"},
      {31053001, "Attendance error"},
      {31054001, "OK"},
      {31063002, "Happy birthday!"},
      {31063003, "Birthday reward"},
      {36012001, "WELCOME BACK"},
      {36013001, "Comeback attendance: day {0} of {1}"},
      {36024001, "TAKE"},
      {36013101, "DAY {0}"},
      {36015001, "{0} Diamonds"},
      {36015002, "{0} Rhythm points"},
      {36015003, "{0} Headphones"},
      {36015004, "{0} Card"},
      {36015005, "{0} Card pack"},
  };
  return texts;
}

// January's rows: one item a day, the 10th and the 31st gift boxes of three items.
std::string JanuaryRows() {
  // January codes are 100 plus the day and February codes 200 plus the day. Of the two gift boxes,
  // the 10th is past at the fixture's date and the 31st becomes today in a later step.
  std::string rows = "[";
  for (int day = 1; day <= 31; ++day) {
    if (day > 1) rows += ",";
    rows += R"({"code":)" + std::to_string(100 + day) + R"(,"years":2019,"months":1,"days":)" + std::to_string(day);
    if (day == 10 || day == 31)
      rows += R"(,"headerIconType":3,"iconType1":0,"icon1":211,"quantity1":1000,"iconType2":1,"icon2":214,)"
              R"("quantity2":1,"iconType3":2,"icon3":216,"quantity3":1})";
    else
      rows += R"(,"iconType1":0,"icon1":211,"quantity1":50})";
  }
  for (int day = 1; day <= 28; ++day)
    rows += R"(,{"code":)" + std::to_string(200 + day) + R"(,"years":2019,"months":2,"days":)" + std::to_string(day) +
            R"(,"iconType1":0,"icon1":212,"quantity1":500})";
  return rows + "]";
}

// Markers count from 0 in this order, so marker 0 is January's 7-day milestone. February has one
// of its own for the calendar after the month change.
constexpr const char* kMilestones = R"([
  {"code":1,"months":1,"consecutive":7,"iconType":0,"icon":211,"quantity":300},
  {"code":2,"months":1,"consecutive":14,"iconType":0,"icon":211,"quantity":500},
  {"code":3,"months":1,"consecutive":21,"iconType":0,"icon":211,"quantity":700},
  {"code":4,"months":1,"consecutive":28,"iconType":1,"icon":214,"quantity":1},
  {"code":5,"months":2,"consecutive":7,"iconType":0,"icon":211,"quantity":300}])";

// An answer of the month: the given days taken and the count.
std::string Info(std::initializer_list<int> taken, int count) {
  // Days not taken are left out instead of being sent as false: Info({28, 29}, 2) sets day28 and
  // day29 to true and consecutiveCount to 2.
  std::string json = "{";
  for (int day : taken) json += "\"day" + std::to_string(day) + "\":true,";
  return json + "\"consecutiveCount\":" + std::to_string(count) + ",\"replenishmentCount\":0}";
}

// Runs the whole flows frame by frame. Serve supplies the server's answers, posted requests are
// counted, and popups are pressed through their own handlers.
class AttendanceFlowTest : public missiontest::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(1136, 640);
    // The device has the size of the screen, so a screenshot holds the full picture.
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    // A code that is not listed gives an empty text. The hook is static and has to be cleared at
    // tear-down.
    ViewControl::LocaleText = [](int32_t code) {
      auto found = Texts().find(code);
      return found == Texts().end() ? std::string() : found->second;
    };
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterAttendanceTemplates();
    RegisterRewardPopupTemplate();
    ProvideControl::Open();
    UserControl::Open(test::PlayerInDisplayLanguage());  // opens the attendance state
    ASSERT_TRUE(storetest::OpenTable<AttendanceData>("AttendanceData", JanuaryRows()));
    ASSERT_TRUE(storetest::OpenTable<AttendanceConsecutiveData>("AttendanceConsecutiveData", kMilestones));
    // The content's comeback row.
    const std::string comeback = content::ReadSampleFile("data/ComebackAttendanceData.json");
    ASSERT_TRUE(storetest::OpenTable<ComebackAttendanceData>("ComebackAttendanceData", comeback));
    // The controls copy their rows when they open, so the tables have to be in place first.
    AttendanceControl::Open();
    AttendanceConsecutiveControl::Open();
    ComebackAttendanceControl::Open();
    // Ten minutes before midnight on the 30th. The month starts on a Friday, column 5, so the 30th
    // is cell 30 - 1 + 5 = 34, the index used throughout.
    SetNow(WallMs(2027, 1, 30, 23, 50));
  }
  // The flows close before the popups they drive, and the controls before their tables. The
  // comeback flag is static too and is put back for the next test.
  void TearDown() override {
    AttendanceAssist::Close();
    ComebackAttendanceAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    ProvideControl::Close();
    AttendanceControl::Close();
    AttendanceConsecutiveControl::Close();
    ComebackAttendanceControl::Close();
    Storage<int16_t, AttendanceData>::Close();
    Storage<int16_t, AttendanceConsecutiveData>::Close();
    Storage<int16_t, ComebackAttendanceData>::Close();
    UserControl::Close();
    Client::SetIsComebackAttendance(false);
    ViewControl::LocaleText = nullptr;
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    MissionTest::TearDown();
  }

  // Counts over the whole test, not since the last step: a calendar opened once and refreshed once
  // shows 2 for its state request.
  int Posts(const std::string& method) {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
  template <class P>
  static P* Find() {
    // Being listed is not enough; a popup that no longer reports itself open is passed over, so a
    // wait for null can end while it is still in the list.
    for (Popup* p : Popup::Opened())
      if (auto* found = dynamic_cast<P*>(p); found && found->IsOpened()) return found;
    return nullptr;
  }
  static AttendancePopup* Calendar() { return Find<AttendancePopup>(); }
  // The popup on top when it is neither the calendar nor the strip.
  static Popup* Other() {
    Popup* top = Popup::Focused();
    if (top == nullptr || dynamic_cast<AttendancePopup*>(top) || dynamic_cast<ComebackAttendancePopup*>(top))
      return nullptr;
    return top->IsOpened() ? top : nullptr;
  }
  // Presses OK on every other popup until `done`, noting each message (the
  // first line, or the title when it has none) with the calendar's touch lock.
  bool PressThrough(const std::function<bool()>& done, std::vector<std::string>* seen = nullptr) {
    // The end condition is checked before any press, so a popup that is up when it holds stays
    // untouched. Popups are pressed only once started, and one that is no longer open is not noted
    // again.
    return RunUntil([&] {
      if (done()) return true;
      if (Popup* top = Other(); top && top->IsStarted()) {
        if (seen) {
          std::string text = top->GetParam()->message;
          if (text.empty() && !top->GetParam()->messageList.empty()) text = top->GetParam()->messageList.front();
          if (text.empty()) text = top->GetParam()->title;
          // The suffix needs an open calendar. Texts noted in the strip's flow therefore come
          // without it, whatever is locked there.
          if (AttendancePopup* cal = Calendar()) text += cal->IsTouchLocked() ? " [locked]" : "";
          seen->push_back(text);
        }
        top->OnOk();
      }
      return false;
    });
  }
  // The month's answer must be served before this call. It returns null when no calendar opened,
  // which is why callers assert the result; an ASSERT can't be used inside a function that returns
  // a value.
  AttendancePopup* OpenCalendar() {
    AttendanceAssist::Open(false, [this](bool changed) { results.push_back(changed); });
    EXPECT_TRUE(RunUntil([] { return Calendar() != nullptr && Calendar()->IsStarted() && Popup::Focused() == Calendar(); }));
    Frames(3);
    return Calendar();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame();
  }
  // Checks only that the picture could be read and saved. Nothing compares its content, so a wrong
  // layout passes here.
  void Shot(const std::string& name) {
    Frames(5);
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    const auto path = engine::devtest::ScreenshotFolder() / name;
    EXPECT_TRUE(shot && shot->SavePNG(path.string())) << path;
  }
  // An empty tag gives an answer without any grant. The taken days go into the status only, so a
  // test can make status and tag disagree about today.
  void ServeComeback(const std::string& tag, std::initializer_list<int> taken) {
    std::string status = R"({"comebackAttendanceID":1,"endAt":)" + std::to_string(WallMs(2027, 2, 6, 0));
    for (int day : taken) status += ",\"isTakeReward" + std::to_string(day) + "\":true";
    status += "}";
    const std::string take = tag.empty() ? "[]" : R"([{"tag":")" + tag + R"(","item":9,"quantity":100}])";
    Serve("Attendance", "comebackAttendanceGetAndTake", 1000, R"({"status":)" + status + R"(,"take":)" + take + "}");
  }
  ComebackAttendancePopup* Strip() { return Find<ComebackAttendancePopup>(); }

  // The monthly flow's completions; the fixture outlives a flow closed at tear-down.
  std::vector<bool> results;
  // A count and not a flag, so that a callback made twice is noticed.
  int completed = 0;
};

TEST_F(AttendanceFlowTest, ATakeAlreadyMadeElsewhereShowsItsNoticeAndCompletesTrue) {
  // The 30th is untaken according to this answer; the refusal below is the first sign that it was
  // taken elsewhere.
  Serve("Attendance", "getAttendanceInfo", 1000, Info({28, 29}, 2));
  AttendancePopup* cal = OpenCalendar();
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->CellAt(34).mask, MASK::Today);
  Serve("Attendance", "checkAttendance", -12009);
  cal->OnClick(cal->BtnOK().gameObject.get());  // OK takes today's reward
  std::vector<std::string> seen;
  ASSERT_TRUE(PressThrough([&] { return !results.empty(); }, &seen));
  // No lock suffix: the notice does not come up over a locked calendar, unlike the reward popups
  // of a successful take.
  EXPECT_EQ(seen, (std::vector<std::string>{"Already taken"}));
  EXPECT_EQ(results, (std::vector<bool>{true}));
  ASSERT_TRUE(RunUntil([] { return Calendar() == nullptr; }));
  // The refused take must bring no reward into delivery.
  EXPECT_EQ(ProvideControl::Grants().size(), 0u);
}

TEST_F(AttendanceFlowTest, FailedCallsEndAtTheErrorPopupThenTheRestart) {
  // The first case fails before a calendar exists, the second only after OK was pressed on one.
  // Both must end the same way.
  const struct {
    const char* name;
    int32_t infoCode, checkCode;
  } cases[] = {{"the month's state", -1, 1000}, {"the take", 1000, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reopened so that the second case starts from a fresh attendance state and not from what the
    // first one left.
    AttendanceSystemControl::Close();
    AttendanceSystemControl::Open();
    Serve("Attendance", "getAttendanceInfo", c.infoCode, c.infoCode == 1000 ? Info({}, 0) : "null");
    Serve("Attendance", "checkAttendance", c.checkCode);
    results.clear();
    AttendanceAssist::Open(false, [this](bool changed) { results.push_back(changed); });
    // Waits for whichever comes first, since the failing state request shows the error without a
    // calendar.
    ASSERT_TRUE(RunUntil([] { return Other() != nullptr || Calendar() != nullptr; }));
    if (AttendancePopup* cal = Calendar(); cal && Other() == nullptr) {
      Frames(3);
      cal->OnClick(cal->BtnOK().gameObject.get());
    }
    std::vector<std::string> seen;
    ASSERT_TRUE(PressThrough([&] { return !results.empty(); }, &seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"Attendance error"}));
    // An error completes with false, whereas the already-taken notice completes with true.
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_TRUE(Restart::IsRestarting());
    // The result is ignored on purpose; the wait only gives the restart some time before the next
    // case.
    RunUntil([] { return !Restart::IsRestarting(); }, 300);  // it does not finish without a scene
  }
}

TEST_F(AttendanceFlowTest, ATakeReachingTheSevenDayMilestonePaysBothRewardsInOrderUnderTheTouchLock) {
  // Created before the flow opens, so that the check at the end covers the whole run.
  const vocabulary::Recorder recorded;
  // Six days in a row up to the 29th: taking the 30th makes seven and reaches the first milestone.
  Serve("Attendance", "getAttendanceInfo", 1000, Info({24, 25, 26, 27, 28, 29}, 6));
  AttendancePopup* cal = OpenCalendar();
  ASSERT_NE(cal, nullptr);
  Shot("attendance_calendar_before_take.png");
  // The consecutive grant is listed first in the answer. The checks below want the daily one
  // applied first, so the flow can't simply follow the answer's order.
  Serve("Attendance", "checkAttendance", 1000,
        R"([{"tag":"attendanceConsecutiveReward","item":9,"quantity":300},{"tag":"attendanceReward","item":9,"quantity":50}])");
  // A take is followed by a new request for the month's state; this answer has the 30th taken and
  // the count at 7.
  Serve("Attendance", "getAttendanceInfo", 1000, Info({24, 25, 26, 27, 28, 29, 30}, 7));
  cal->OnCellTap(34);
  std::vector<std::string> seen;
  // All three conditions are needed: the effect having started does not by itself mean that the
  // last receipt was pressed or that touch was released.
  ASSERT_TRUE(PressThrough([&] { return cal->MarkerEffectStarts(0) == 1 && !cal->IsTouchLocked() && Other() == nullptr; },
                           &seen));
  // The daily popup and its receipt, then, once the gauge passed the marker, the consecutive ones.
  EXPECT_EQ(seen, (std::vector<std::string>{"Reward received [locked]", "Receipt [locked]",
                                            "Reward received [locked]", "Receipt [locked]"}));
  const auto& grants = ProvideControl::Grants();
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[0].tag, "attendanceReward");  // the daily grant applied first
  EXPECT_EQ(grants[1].tag, "attendanceConsecutiveReward");
  // Cell 28 is the 24th, 24 - 1 + 5. All seven days of the run change, not just the one taken;
  // cell 27, the 23rd, was not taken and stays plain.
  for (int i = 28; i <= 34; ++i) EXPECT_EQ(cal->CellAt(i).mask, MASK::Changed) << i;  // the 24th to the 30th
  EXPECT_EQ(cal->CellAt(27).mask, MASK::None);
  EXPECT_TRUE(cal->IsReceive());
  EXPECT_EQ(cal->MarkerAt(0).state, AttendancePopup::MARKER_STATE::Checked);
  EXPECT_EQ(cal->MarkerEffectStarts(1), 0);
  // Many idle frames with the marker already passed would expose an effect that is started again
  // on each update.
  Frames(600);
  EXPECT_EQ(cal->MarkerEffectStarts(0), 1) << "the effect starts once";
  Shot("attendance_calendar_milestone.png");
  EXPECT_EQ(Posts("checkAttendance"), 1);
  // One request when the calendar opened and one after the take.
  EXPECT_EQ(Posts("getAttendanceInfo"), 2);
  // The take does not complete the flow. The caller hears back only when the calendar closes.
  EXPECT_TRUE(results.empty());
  cal->OnClick(cal->BtnOK().gameObject.get());  // taken: OK closes
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

// Every day with a row and every milestone shows its reward's picture, and
// all of them are in place when the calendar opens: the flow loads them
// (here from the CDN loader's file cache) before it opens the calendar.
TEST_F(AttendanceFlowTest, EveryDayAndMilestoneShowsItsRewardPictureFromTheStart) {
  // Holds just the codes January uses, as items, milestones or the gift box header. February's 212
  // isn't needed, because the month stays the same here.
  ASSERT_TRUE(storetest::OpenTable<ExtraResourceData>(
      "ExtraResourceData", R"([{"code":211,"url":"http://127.0.0.1:9/211.i.bytes?1"},)"
                           R"({"code":214,"url":"http://127.0.0.1:9/214.i.bytes?1"},)"
                           R"({"code":215,"url":"http://127.0.0.1:9/215.i.bytes?1"},)"
                           R"({"code":216,"url":"http://127.0.0.1:9/216.i.bytes?1"}])"));
  ExtraResourceControl::Open();
  const std::vector<uint8_t> png = engine::Texture(8, 8).EncodeToPNG();
  // The items' icons and the gift box's header icon (215).
  for (int16_t code : {211, 214, 215, 216}) {
    const auto path = ExtraResourceControl::FindPath(code);
    ASSERT_NE(path, nullptr);
    const std::string file = WWWFile::DownloadPath::GetFileInstalledUri(path.get(), true).value_or("").substr(7);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    engine::devtest::WriteFile(file, std::string(png.begin(), png.end()));
    // The picture and its version file together form the cache entry; the version is taken from
    // the same path object the loader will be given.
    engine::devtest::WriteFile(file + ".ver", WWWFile_DownloadPathExternalInterface::Version(path.get()).value_or(""));
  }
  // Drives the loader once a frame. It is removed at the end before Terminate, so that no later
  // frame updates a loader that was shut down.
  const int hook = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { WWWFile::Update(); });
  Serve("Attendance", "getAttendanceInfo", 1000, Info({1, 2}, 2));
  AttendanceAssist::Open(false, [this](bool changed) { results.push_back(changed); });
  // OpenCalendar isn't used here because its extra frames could hide a picture that arrives late.
  ASSERT_TRUE(RunUntil([] { return Calendar() != nullptr && Calendar()->IsStarted(); }));
  AttendancePopup* cal = Calendar();
  const int first = cal->FirstWeekday();
  for (int day = 1; day <= 31; ++day) {
    // The 1st sits in cell 5 and the 31st in cell 35. Both the texture and the enabled flag count,
    // since either one missing leaves the cell without a picture.
    const engine::RawImage* icon = cal->cellIcons[static_cast<size_t>(day - 1 + first)].get();
    EXPECT_TRUE(icon->texture() != nullptr && icon->enabled()) << "day " << day;
  }
  for (int m = 0; m < 4; ++m) {
    const engine::RawImage* icon = cal->markerIcons[static_cast<size_t>(m)].get();
    EXPECT_TRUE(icon->texture() != nullptr && icon->enabled()) << "milestone " << m;
  }
  // Plain items and cards show their amount; gift boxes their picture alone.
  EXPECT_EQ(cal->cellQuantities[static_cast<size_t>(first)]->text(), "50");
  EXPECT_EQ(cal->cellQuantities[static_cast<size_t>(first + 9)]->text(), "");
  EXPECT_EQ(cal->markerQuantities[0]->text(), "300");
  EXPECT_FALSE(cal->cellIcons[static_cast<size_t>(first - 1)]->enabled()) << "a cell outside the month";
  engine::Engine::RemoveFrameHook(hook);
  WWWFile::Terminate();
  ExtraResourceControl::Close();
  Storage<int16_t, ExtraResourceData>::Close();
}

TEST_F(AttendanceFlowTest, PastDaysDoNothingAndGiftBoxDaysShowTheirPreview) {
  Serve("Attendance", "getAttendanceInfo", 1000, Info({1, 2}, 2));
  AttendancePopup* cal = OpenCalendar();
  ASSERT_NE(cal, nullptr);
  const int first = cal->FirstWeekday();  // the 1st of January 2027 is a Friday
  cal->OnCellTap(first + 2);              // the 3rd: past, untaken, a normal day
  Frames(10);
  EXPECT_EQ(Other(), nullptr);
  EXPECT_EQ(Posts("checkAttendance"), 0);

  // Being past does not stop a gift box from opening its preview, but the request count below
  // shows that closing it takes nothing.
  cal->OnCellTap(first + 9);  // the 10th: a past gift box
  ASSERT_TRUE(RunUntil([] { return Find<AttendanceRewardPopup>() != nullptr && Find<AttendanceRewardPopup>()->IsStarted(); }));
  Frames(3);
  AttendanceRewardPopup* preview = Find<AttendanceRewardPopup>();
  AttendanceRewardView* view = preview->Shown();
  ASSERT_EQ(view, preview->normalRewardView.get());
  // Three items fill slots 0 to 2, and the plus signs stand between them, so there is one fewer.
  for (int i = 0; i < AttendanceRewardView::kSlots; ++i) EXPECT_EQ(view->SlotShown(i), i < 3) << i;
  for (int i = 0; i < AttendanceRewardView::kSlots - 1; ++i) EXPECT_EQ(view->PlusShown(i), i < 2) << i;
  EXPECT_EQ(view->SlotQuantity(0), "1,000");
  EXPECT_EQ(view->SlotQuantity(1), "1");  // a card shows its count
  EXPECT_EQ(view->SlotQuantity(2), "");   // a card pack none
  EXPECT_EQ(std::string(view->message->text()), "Rewards of this day");
  Shot("attendance_reward_preview.png");
  preview->OnOk();
  ASSERT_TRUE(RunUntil([&] { return Popup::Focused() == cal && Find<AttendanceRewardPopup>() == nullptr; }));
  EXPECT_EQ(Posts("checkAttendance"), 0);

  // Today a gift box: the preview first, the take when it closes.
  SetNow(WallMs(2027, 1, 31, 9));
  // Moved along with the clock. Otherwise the date would differ from the last opening, and the
  // press could be answered by the day-change notice instead of the preview.
  AttendanceSystemControl::SetLastOpenTime(TimeControl::CurrentTime());
  cal->Refresh(1, "JANUARY", "", true);
  Serve("Attendance", "checkAttendance", 1000, R"([{"tag":"attendanceReward","item":9,"quantity":1000}])");
  // The count is 1, below the 7-day milestone, so only the daily popups are expected.
  Serve("Attendance", "getAttendanceInfo", 1000, Info({1, 2, 31}, 1));
  cal->OnCellTap(first + 30);
  std::vector<std::string> seen;
  ASSERT_TRUE(PressThrough([&] { return Posts("getAttendanceInfo") == 2 && Other() == nullptr && !cal->IsTouchLocked(); },
                           &seen));
  // The preview comes without the lock, which shows that the lock belongs to the take and not to
  // the touch that opened the preview.
  EXPECT_EQ(seen, (std::vector<std::string>{"Rewards of this day", "Reward received [locked]", "Receipt [locked]"}));
  EXPECT_EQ(Posts("checkAttendance"), 1);
}

TEST_F(AttendanceFlowTest, TheFirstPressAfterMidnightShowsTheDayChangeThenTheMonthChange) {
  Serve("Attendance", "getAttendanceInfo", 1000, Info({29}, 1));
  AttendancePopup* cal = OpenCalendar();
  ASSERT_NE(cal, nullptr);
  // Only the clock moves. The open calendar still shows the 30th as today until the press makes it
  // look at the date.
  SetNow(WallMs(2027, 1, 31, 0, 1));
  cal->OnClick(cal->BtnOK().gameObject.get());
  std::vector<std::string> seen;
  // The calendar has the focus before the notice appears as well, so a noted popup is required
  // before the wait may end.
  ASSERT_TRUE(PressThrough([&] { return Popup::Focused() == cal && !seen.empty(); }, &seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"Day changed"}));
  EXPECT_EQ(Posts("checkAttendance"), 0) << "the press was replaced by the notice";
  EXPECT_TRUE(cal->IsOpened());
  // The 31st is cell 31 - 1 + 5 = 35. The 30th was not taken and falls back to a plain past day.
  EXPECT_EQ(cal->CellAt(35).mask, MASK::Today);  // the 31st
  EXPECT_EQ(cal->CellAt(34).mask, MASK::None);
  EXPECT_EQ(cal->SelectedIndex(), 35);
  Shot("attendance_calendar_after_midnight.png");

  SetNow(WallMs(2027, 2, 1, 0, 2));
  // A new month needs a new state from the server, whereas the day change above managed without
  // one.
  Serve("Attendance", "getAttendanceInfo", 1000, Info({}, 0));
  // The calendar still shows January, so this touches the 31st, although the clock is already in
  // February.
  cal->OnCellTap(35);
  seen.clear();
  ASSERT_TRUE(PressThrough([&] { return Posts("getAttendanceInfo") == 2 && Popup::Focused() == cal && !seen.empty(); },
                           &seen));
  Frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"Month changed"}));
  // With the first day in column 1, February's 28 days end in cell 28. Five rows of seven cover
  // cells 0 to 34, so cell 35 has to be hidden.
  EXPECT_EQ(cal->FirstWeekday(), 1);  // the 1st of February 2027 is a Monday
  EXPECT_EQ(cal->CellAt(1).mask, MASK::Today);
  EXPECT_EQ(cal->SelectedIndex(), 1);
  EXPECT_FALSE(cal->CellShown(35));  // four weeks and a day: five rows
  EXPECT_EQ(Posts("checkAttendance"), 0);
  // Neither change ends the run; the calendar stays open and its caller is still waiting.
  EXPECT_TRUE(results.empty());
}

TEST_F(AttendanceFlowTest, TheStripMakesTheTagsDayTodayAndOnlyItTouchable) {
  // Set by hand in place of the server's announcement, and cleared by the flow when it completes.
  Client::SetIsComebackAttendance(true);
  // The server takes the day while answering, so the status already marks day 3 as taken. The
  // strip must still show it as today, which it can only learn from the tag.
  ServeComeback("comebackAttendance-3", {1, 2, 3});
  ComebackAttendanceAssist::Open([&] { ++completed; });
  ASSERT_TRUE(RunUntil([&] { return Strip() != nullptr && Strip()->IsStarted(); }));
  Frames(3);
  ComebackAttendancePopup* strip = Strip();
  EXPECT_EQ(strip->GetParam()->message, "Comeback attendance: day 3 of 7");
  EXPECT_TRUE(strip->GetParam()->backBtnLock);
  // Indexes are days minus one. The rows cover a faded taken day, today, and days to come,
  // together with the five name formats.
  const struct {
    int index;
    ComebackItemView::MASK mask;
    bool touchable;
    float alpha;
    const char* name;
  } days[] = {{0, ComebackItemView::MASK::Check, false, 0.5f, "100 Diamonds"},
              {1, ComebackItemView::MASK::Check, false, 0.5f, "1,000 Rhythm points"},
              {2, ComebackItemView::MASK::Today, true, 1, "3 Headphones"},
              {3, ComebackItemView::MASK::None, false, 1, "1 Card"},
              {5, ComebackItemView::MASK::None, false, 1, "1 Card pack"}};
  for (const auto& d : days) {
    ComebackItemView* view = strip->ItemView(d.index);
    EXPECT_EQ(view->Mask(), d.mask) << d.index;
    EXPECT_EQ(view->Interactable(), d.touchable) << d.index;
    EXPECT_FLOAT_EQ(view->NameAlpha(), d.alpha) << d.index;
    EXPECT_EQ(std::string(view->name->text()), d.name) << d.index;
  }
  EXPECT_EQ(std::string(strip->ItemView(2)->day->text()), "DAY 3");
  // Cards and card packs show no quantity under the icon.
  EXPECT_TRUE(strip->ItemView(0)->rewardQuantity->gameObject()->activeSelf());
  EXPECT_FALSE(strip->ItemView(3)->rewardQuantity->gameObject()->activeSelf());
  EXPECT_FALSE(strip->ItemView(5)->rewardQuantity->gameObject()->activeSelf());
  // Two days stand before day 3, each 255 wide, so the content moves by 2 times -255.
  EXPECT_FLOAT_EQ(strip->ContentX(), -510);  // day 3 first in view
  Shot("comeback_strip_day3.png");

  strip->OnBack();  // the back key is locked
  Frames(3);
  EXPECT_TRUE(strip->IsOpened());
  // Uses the button's own click event, so the wiring from the day to the flow is tested as well.
  strip->ItemView(2)->button->onClick().Invoke();
  std::vector<std::string> seen;
  ASSERT_TRUE(PressThrough([&] { return completed > 0; }, &seen));
  // A single popup, without the separate receipt that the monthly flow shows after its reward
  // popup.
  EXPECT_EQ(seen, (std::vector<std::string>{"Reward received"}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Client::isComebackAttendance());
  EXPECT_FALSE(AttendanceSystemControl::ComebackItem().has_value());
  EXPECT_EQ(Strip(), nullptr);
  ASSERT_EQ(ProvideControl::Grants().size(), 1u);
  EXPECT_EQ(ProvideControl::Grants()[0].tag, "comebackAttendance-3");
  // The touch delivers the grant that came with the first answer; it does not ask the server a
  // second time.
  EXPECT_EQ(Posts("comebackAttendanceGetAndTake"), 1);
}

TEST_F(AttendanceFlowTest, TheStripScrollsNoFurtherThanItsLastDay) {
  // About four days of width 255 fit into 1136, so the shift stops at three days, 3 times -255 =
  // -765. Day 4 reaches that exactly, while day 7 would want six days and is held there.
  const std::pair<int, float> cases[] = {{1, 0}, {2, -255}, {4, -765}, {7, -765}};
  for (const auto& [day, x] : cases) EXPECT_FLOAT_EQ(-255.0f * ComebackAttendancePopup::FocusShift(1136, -255, 7, day), x) << day;
  for (int day : {1, 7}) {
    SCOPED_TRACE(day);
    // Needed in each round, because a completed run clears the flag.
    Client::SetIsComebackAttendance(true);
    ServeComeback("comebackAttendance-" + std::to_string(day), {});
    completed = 0;
    ComebackAttendanceAssist::Open([&] { ++completed; });
    ASSERT_TRUE(RunUntil([&] { return Strip() != nullptr && Strip()->IsStarted(); }));
    Frames(3);
    // The opened strip must agree with the FocusShift values checked above, at both ends of the
    // range.
    EXPECT_FLOAT_EQ(Strip()->ContentX(), day == 1 ? 0 : -765);
    if (day == 7) Shot("comeback_strip_day7.png");
    // OK is today's touch: the flow goes on to the rewards and completes.
    Strip()->OnClick(Strip()->BtnOK().gameObject.get());
    ASSERT_TRUE(PressThrough([&] { return completed > 0; }));
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(AttendanceFlowTest, RewardPopupsClosedAfterMidnightRunTheFlowAgainAcrossTheMonthsEnd) {
  // One minute before the month ends, so the same step crosses both a day and a month.
  SetNow(WallMs(2027, 1, 31, 23, 59));
  Client::SetIsComebackAttendance(true);
  ServeComeback("comebackAttendance-3", {1, 2, 3});
  ComebackAttendanceAssist::Open([&] { ++completed; });
  ASSERT_TRUE(RunUntil([&] { return Strip() != nullptr && Strip()->IsStarted(); }));
  Frames(3);
  Strip()->ItemView(2)->button->onClick().Invoke();
  // Stops with the reward popup open and unpressed, so that midnight passes while it is on screen.
  ASSERT_TRUE(RunUntil([] { return Other() != nullptr && Other()->IsStarted(); }));
  SetNow(WallMs(2027, 2, 1, 0, 1));
  // Served before the press, since closing the popup sends the new request.
  ServeComeback("comebackAttendance-4", {1, 2, 3, 4});
  Other()->OnOk();
  ASSERT_TRUE(RunUntil([&] { return Posts("comebackAttendanceGetAndTake") == 2 && Strip() && Strip()->IsStarted(); }));
  Frames(3);
  EXPECT_EQ(Strip()->ItemView(3)->Mask(), ComebackItemView::MASK::Today);
  // The first run's rewards are done, but the caller must wait for the second run too and then be
  // called once.
  EXPECT_EQ(completed, 0);
  Strip()->ItemView(3)->button->onClick().Invoke();
  ASSERT_TRUE(PressThrough([&] { return completed > 0; }));
  EXPECT_EQ(completed, 1);
  // The clock did not move during the second run, so there is no third request.
  EXPECT_EQ(Posts("comebackAttendanceGetAndTake"), 2);
}

TEST_F(AttendanceFlowTest, AnswersWithoutAReadableDayCompleteWithoutAStrip) {
  // In turn: no grant at all, a tag without a second field, a second field that is no number, and
  // a number above 7.
  for (const char* tag : {"", "comeback", "comeback-x", "comebackAttendance-8"}) {
    SCOPED_TRACE(tag);
    Client::SetIsComebackAttendance(true);
    ServeComeback(tag, {});
    completed = 0;
    ComebackAttendanceAssist::Open([&] { ++completed; });
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }));
    Frames(3);
    EXPECT_EQ(completed, 1);
    // Without a day there is nothing to show, but the caller must still get its callback and the
    // flag must still be cleared, or the lobby would be left waiting.
    EXPECT_EQ(Strip(), nullptr);
    EXPECT_FALSE(Client::isComebackAttendance());
  }
}

TEST_F(AttendanceFlowTest, TheBirthdayPreviewShowsTheDateNamesAndCelebration) {
  // Opened directly with parameters, because the rows of this fixture contain no birthday.
  auto p = std::make_shared<AttendanceRewardPopup::Params>();
  p->title = "ATTENDANCE";
  p->btnOkText = "OK";
  p->useBtnX = false;
  p->message = "Rewards of this day";
  p->type = IconType::BIRTH_DAY;
  // The full eight slots, which leave seven gaps for plus signs.
  p->itemCount = 8;
  p->plusCount = 7;
  p->celebrationTxt = "Happy birthday!";
  p->dayTxt = "3月 14日";
  p->nameTxt = "Aoi, Rin";
  p->rewardNameTxt = "Birthday reward";
  // Called with a slot number to fill that slot. Types cycle through 0, 1 and 2, so slot 3 is a
  // plain item again with 1000 times 4, shown as "4,000".
  p->calendarFunc = [](AttendancePopup::CellParams& c, int32_t i) {
    c.state = AttendancePopup::STATE::Reward;
    c.iconType = static_cast<int16_t>(i % 3);
    c.iconQuantity = 1000 * (i + 1);
  };
  auto* pop = static_cast<AttendanceRewardPopup*>(ViewControl::OpenPopup(AttendanceRewardPopup::kName, p));
  ASSERT_NE(pop, nullptr);
  ASSERT_TRUE(RunUntil([&] { return pop->IsStarted(); }));
  Frames(3);
  // The popup holds both views and picks one by its type; the other must be inactive or the two
  // would overlap.
  ASSERT_EQ(pop->Shown(), pop->birthDayRewardView.get());
  EXPECT_FALSE(pop->normalRewardView->gameObject()->activeSelf());
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(pop->Shown()->SlotShown(i)) << i;
  EXPECT_EQ(pop->Shown()->SlotQuantity(3), "4,000");
  EXPECT_EQ(std::string(pop->birthDayRewardView->nameMsg->text()), "Aoi, Rin");
  Shot("attendance_birthday_preview.png");

  // Names longer than their room stay on one line within the popup and
  // scroll there, instead of running past its edge.
  pop->Close();
  ASSERT_TRUE(RunUntil([&] { return Find<AttendanceRewardPopup>() == nullptr; }));
  // A new object, so that the longer names do not alter the parameters handed to the popup that
  // was just closed.
  p = std::make_shared<AttendanceRewardPopup::Params>(*p);
  p->nameTxt = "Starlight Girls Member One, Starlight Girls Member Two, Starlight Girls Member Three";
  pop = static_cast<AttendanceRewardPopup*>(ViewControl::OpenPopup(AttendanceRewardPopup::kName, p));
  ASSERT_TRUE(RunUntil([&] { return pop->IsStarted(); }));
  FlowTitle* names = pop->birthDayRewardView->nameFlow.get();
  ASSERT_NE(names, nullptr);
  engine::Vector3 room[4], frame[4];
  names->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(room);
  pop->contentsBase->GetComponent<engine::RectTransform>()->GetWorldCorners(frame);
  // Corner 0 gives the left edge and corner 2 the right one. The room for the names must lie
  // between those of the popup's frame.
  EXPECT_GE(room[0].x, frame[0].x);
  EXPECT_LE(room[2].x, frame[2].x);
  // Scrolling need not begin with the first frame, so the wait allows time for it to start.
  ASSERT_TRUE(RunUntil([&] { return names->IsAnimating(); }, 600)) << "a long line of names scrolls";
}

}  // namespace
}  // namespace gn
