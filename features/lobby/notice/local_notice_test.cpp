// The in-game notice banner and its queue: five completions within a second
// make a banner of three lines and then one of two; notices queued where no
// banner may start wait for an allowed scene after the tutorial; the notice
// setting drops new notices and keeps the queued; a kind without a title.

#include "features/lobby/notice/local_notice.h"

#include <gtest/gtest.h>

#include "app/ui/popup_test_support.h"
#include "engine/core/game_object.h"
#include "engine/device/preferences.h"
#include "engine/ui/text.h"
#include "features/card/card_test_support.h"
#include "features/lobby/local_notice_control.h"
#include "features/settings/setting.h"

namespace gn {
namespace {

class LocalNoticeTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    cardtest::Locales(R"([{"code":70005107,"enUS":"Daily"},{"code":70005108,"enUS":"Weekly"},)"
                      R"({"code":70005109,"enUS":"Event"}])");
    Setting::SetLocalNotice(true);
    LocalNoticeControl::Open();
    banner_ = LocalNotice::Build(*engine::GameObject::Create("Game"));
    Frame();
  }
  void TearDown() override {
    LocalNoticeControl::Close();
    Storage<int32_t, LocaleData>::Close();
    engine::Preferences::DeleteAll();
    PersistentUiTest::TearDown();
  }
  // Frames with the scene and tutorial state given, for `seconds` (60 a second).
  void Run(float seconds, SCENE_TYPE scene = SCENE_TYPE::Lobby, bool tutorial = true) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      banner_->Step(scene, tutorial);
      Frame();
    }
  }
  std::string Line(int i) const { return banner_->items[static_cast<size_t>(i)]->subTitle->text(); }

  LocalNotice* banner_ = nullptr;
};

TEST_F(LocalNoticeTest, FiveCompletionsWithinASecondShowThreeLinesThenTwo) {
  for (int i = 0; i < 3; ++i) LocalNoticeControl::AddLocalNotice(0, "m" + std::to_string(i));
  Run(0.5f);
  EXPECT_TRUE(banner_->IsAnimPlaying());  // gathering
  for (int i = 3; i < 5; ++i) LocalNoticeControl::AddLocalNotice(1, "m" + std::to_string(i));
  Run(0.6f);
  EXPECT_EQ(banner_->PlayedClip(), 2);
  EXPECT_EQ(Line(0), "m0");
  EXPECT_EQ(Line(2), "m2");
  EXPECT_EQ(banner_->items[0]->title->text(), "Daily");
  EXPECT_EQ(LocalNoticeControl::GetLocalNoticeCount(), 2);
  EXPECT_TRUE(banner_->noticeObj->activeSelf());

  Run(3.2f);  // the first banner ends, the next gathers and starts
  Run(1.2f);
  EXPECT_EQ(banner_->PlayedClip(), 1);
  EXPECT_EQ(Line(0), "m3");
  EXPECT_EQ(banner_->items[0]->title->text(), "Weekly");
  EXPECT_EQ(LocalNoticeControl::GetLocalNoticeCount(), 0);
  Run(3.5f);
  EXPECT_FALSE(banner_->IsAnimPlaying());
  EXPECT_FALSE(banner_->noticeObj->activeSelf());
}

TEST_F(LocalNoticeTest, ANoticeWaitsOutsideTheAllowedScenesAndBeforeTheTutorialEnds) {
  LocalNoticeControl::AddLocalNotice(2, "event");
  struct Case {
    SCENE_TYPE scene;
    bool tutorial;
    bool starts;
  } cases[] = {{SCENE_TYPE::Title, true, false},
               {SCENE_TYPE::Ingame, true, false},
               {SCENE_TYPE::Lobby, false, false},
               {SCENE_TYPE::IngameLoading, true, true}};
  for (const Case& c : cases) {
    Run(0.2f, c.scene, c.tutorial);
    EXPECT_EQ(banner_->IsAnimPlaying(), c.starts) << static_cast<int>(c.scene);
  }
}

TEST_F(LocalNoticeTest, TheSettingOffDropsNewNoticesAndKeepsTheQueuedOnes) {
  LocalNoticeControl::AddLocalNotice(0, "kept");
  Setting::SetLocalNotice(false);
  LocalNoticeControl::AddLocalNotice(0, "dropped");
  EXPECT_EQ(LocalNoticeControl::GetLocalNoticeCount(), 1);
  EXPECT_FALSE(banner_->IsSetNotice());
  Run(0.5f);
  EXPECT_FALSE(banner_->IsAnimPlaying());

  Setting::SetLocalNotice(true);
  LocalNotice::SwitchNotice();
  Run(1.2f);
  EXPECT_EQ(Line(0), "kept");
  EXPECT_EQ(banner_->PlayedClip(), 0);
}

TEST_F(LocalNoticeTest, AKindWithoutATitleShowsAnEmptyTitle) {
  LocalNoticeControl::AddLocalNotice(7, "odd");
  LocalNoticeControl::AddLocalNotice(2, "event");
  EXPECT_EQ(LocalNoticeControl::GetLocalNotice(0).title, "");
  EXPECT_EQ(LocalNoticeControl::GetLocalNotice(0).content, "odd");
  EXPECT_EQ(LocalNoticeControl::GetLocalNotice(1).title, "Event");
}

}  // namespace
}  // namespace gn
