/*
 * Drives the waiting popup, the short-wait indicator and the equipment popup frame by frame
 * through the UI test fixture. The countdown test feeds its own clock into the popup, while the
 * two indicator tests first hold a ticket by way of OnEnterAnswer, then open the wait and let
 * frames run it down. Those two also change process-wide state (the folders, the preferences and
 * the held ticket) and put it back at their end.
 */
#include <gtest/gtest.h>

#include "app/shell/system_control.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "features/account/login/sequential_login.h"
#include "features/account/player/profile_equipment_popup.h"
#include "features/account/scenes/title_scene.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

class AccountPopupTest : public ui_test::PersistentUiTest {
 public:
  engine::devtest::TempFolder folder_;

 protected:
  // Popups are opened by resource name, so both templates are registered before a test body runs.
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterSequentialLoginTemplate();
    RegisterProfileEquipmentTemplate();
  }
};

TEST_F(AccountPopupTest, TheQueuePopupCountsDownInMinutesThenSecondsAndClosesOnce) {
  // The popup reads this variable through a reference, so assigning to it moves the countdown;
  // running frames alone does not.
  DateTime now = TimeExtension::MsToDateTime(1'750'000'000'000);
  auto p = std::make_shared<SequentialLoginPopup::Params>();
  p->waitTitleText = "Waiting";
  p->minutesSTR = "{0} min";
  p->secondsSTR = "{0} s";
  p->getCurrentTimeFunc = [&now] { return now; };
  p->endTime = now.AddMilliseconds(90000);
  int ended = 0, closed = 0;
  p->onWaitEndEventListener = [&ended] { ++ended; };
  p->backBtnLock = true;
  ViewControl::OpenPopup(SequentialLoginPopup::kResource, p, [&closed](Popup*, Popup::Result&) { ++closed; });
  Frame(2);
  auto* popup = dynamic_cast<SequentialLoginPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->waitTitle->text(), "Waiting");
  // 90000 ms is a minute and a half, and the minutes are cut down, not rounded.
  EXPECT_EQ(popup->remainingTime->text(), "1 min");
  now = now.AddMilliseconds(31000);  // 59 s left
  Frame(1);
  EXPECT_EQ(popup->remainingTime->text(), "59 s");
  // Takes off the last 59 of the 90 seconds; the extra frames would show a second call of the
  // listener or a second close.
  now = now.AddMilliseconds(59000);
  Frame(3);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(AccountPopupTest, AShortWaitShowsTheIndicatorForItsLengthThenGoesOn) {
  engine::Folders::SetFolders(folder_.Path());
  SequentialLoginControl::ResetForTests();
  // 2500 ms is 150 frames at 60 a second: after 2 + 120 frames the wait still runs, after 60 more
  // (182) it is over.
  const std::string body = R"({"id":5,"wait_milliseconds":2500,"count":1})";
  ASSERT_TRUE(SequentialLoginControl::OnEnterAnswer(
      SequentialLoginControl::Response(200, true, false, std::vector<uint8_t>(body.begin(), body.end()))));
  std::vector<bool> answers;
  SequentialLoginAssist::Open([&answers](bool goOn) { answers.push_back(goOn); });
  Frame(2);
  EXPECT_TRUE(LoadingIndicator::IsActive());
  EXPECT_EQ(Popup::Focused(), nullptr) << "no popup below the skip time";
  Frame(120);  // two seconds at 60 frames a second
  EXPECT_TRUE(answers.empty());
  Frame(60);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(LoadingIndicator::IsActive());
  SequentialLoginAssist::Close();
  SequentialLoginControl::ResetForTests();
  engine::Preferences::Close();
  engine::Folders::UseDefaultFolders();
}

// The title's close ends the waiting flow: a wait under way when the title
// leaves calls nobody back afterwards.
TEST_F(AccountPopupTest, TheTitlesCloseEndsAWaitUnderWay) {
  engine::Folders::SetFolders(folder_.Path());
  SequentialLoginControl::ResetForTests();
  const std::string body = R"({"id":6,"wait_milliseconds":1000,"count":1})";
  ASSERT_TRUE(SequentialLoginControl::OnEnterAnswer(
      SequentialLoginControl::Response(200, true, false, std::vector<uint8_t>(body.begin(), body.end()))));
  std::vector<bool> answers;
  SequentialLoginAssist::Open([&answers](bool goOn) { answers.push_back(goOn); });
  Frame(2);
  TitleScene title;
  title.Close();
  // 120 frames are two seconds, twice the ticket's 1000 ms, so a wait still alive would have
  // called back by now.
  Frame(120);
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(LoadingIndicator::IsActive());
  SequentialLoginControl::ResetForTests();
  engine::Preferences::Close();
  engine::Folders::UseDefaultFolders();
}

TEST_F(AccountPopupTest, TheEquipmentPopupNamesTheArtist) {
  auto p = std::make_shared<ProfileEquipmentPopup::Params>();
  p->artistName = "Mina";
  ViewControl::OpenPopup(ProfileEquipmentPopup::kResource, p);
  Frame(2);
  auto* popup = dynamic_cast<ProfileEquipmentPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  // The name is read from the Profile component's own text, so the check covers the way from the
  // parameter to the shown label.
  engine::Transform* holder = popup->transform()->Find("Contents/Profile");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->gameObject()->GetComponent<Profile>()->profileName->text(), "Mina");
}

}  // namespace
}  // namespace gn
