/*
 * Runs the mission popup and its rows against a clock, tables and mission lists that the tests set
 * themselves. Time moves by SetNow, which makes countdown texts exact, while Frame lets the popup
 * take its updates. Some tests go through MissionAssist and the stored list; others open the popup
 * directly with their own parameters, to steer the end time and the callbacks. The last test
 * leaves the popup out and refreshes a single row against a served picture.
 */
#include "features/mission/mission_popup.h"

#include <gmock/gmock.h>

#include "app/shell/time_control.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/toast.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "data/cdn/cdn_test_support.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/core/test_support.h"
#include "engine/ui/text.h"
#include "features/mission/mission_assist.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_test_support.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

using E = MissionControl::EVENT_TYPE;

// Sets up texts, tables and a server time of 26 December 2026, 10:00, before MissionControl opens,
// so the expected countdowns below are counted from that moment. TearDown closes MissionAssist
// ahead of the controls that hold the missions and their tables, and resets the clock that SetNow
// changed.
class MissionPopupTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    RegisterMissionPopupTemplate();
    engine::Folders::SetFolders(folder_.File("data"));
    missiontest::OpenTexts();
    missiontest::OpenTables(missiontest::kDetails, missiontest::kMissions);
    SetNow(missiontest::WallMs(2026, 12, 26, 10));
    MissionControl::Open();
  }
  void TearDown() override {
    MissionAssist::Close();
    MissionControl::Close();
    MissionDataControl::Close();
    MissionDetailControl::Close();
    TimeControl::Reset();
    PersistentUiTest::TearDown();
  }
  // Takes milliseconds and runs the time update itself, so a test can move the clock without
  // waiting for a frame.
  static void SetNow(int64_t ms) {
    TimeControl::SetServerTime(ms);
    TimeControl::Update();
  }
  // The ASSERT leaves this helper, not the calling test: on unreadable JSON the test is marked
  // failed, but it goes on without the new list.
  static void SetList(const char* json) {
    std::vector<MissionInfo> list;
    ASSERT_TRUE(Json::TryRead(json, list)) << json;
    MissionControl::SetList(list);
  }
  static std::string TextOf(engine::GameObject* row, const char* path) {
    engine::Transform* t = row->transform()->Find(path);
    auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? std::string(text->text()) : "<none>";
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(MissionPopupTest, OpensOnTheDailyTabWithOneRowPerMission) {
  // Two daily missions and one weekly, with statuses 0 (by default), 2 and 1, so the tabs differ
  // in their number of rows and the three row states all occur.
  SetList(R"([{"code":11,"category":0,"progressId":1,"progress":7,"conditionScript":{"group":3,"difficult":1}},
              {"code":13,"category":0,"progressId":2,"status":2},
              {"code":14,"category":1,"progressId":3,"progress":10000,"status":1}])");
  // Both callbacks write here by reference, so the test ends both openings before this vector goes
  // out of scope.
  std::vector<bool> results;
  MissionAssist::Open([&](bool ok) { results.push_back(ok); });
  Frame(2);
  MissionPopup* popup = MissionAssist::ShownPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->Items().size(), 2u);
  engine::GameObject* first = popup->Items()[0].get();
  EXPECT_EQ(first->name(), "0");
  // Progress0 is the label for status 0. Progress 7 against a target of 1 stays "7/1", as the text
  // is not clamped.
  EXPECT_EQ(TextOf(first, "Progress0"), "7/1");
  EXPECT_TRUE(first->transform()->Find("Status0")->gameObject()->activeSelf());
  EXPECT_FALSE(first->transform()->Find("Complete")->gameObject()->activeSelf());
  EXPECT_TRUE(popup->Items()[1]->transform()->Find("Complete")->gameObject()->activeSelf()) << "received";
  // From 10:00 to 02:00 the next day is 16 hours.
  EXPECT_EQ(popup->remainTime->text(), "16:00:00");

  popup->SelectTab(1);
  Frame(1);
  ASSERT_EQ(popup->Items().size(), 1u);
  // The weekly mission has status 1, so its text stands in the second label, with separators in
  // both numbers.
  EXPECT_EQ(TextOf(popup->Items()[0].get(), "Progress1"), "10,000/10,000");
  EXPECT_EQ(popup->remainTime->text(), "40:00:00") << "the weekly end, Monday 02:00";

  // The event tab without event missions snaps back with the toast.
  popup->SelectTab(2);
  Frame(1);
  // Tab 1 was chosen before the event tab, so the popup returns there and not to the daily tab.
  EXPECT_EQ(popup->ToggleIndex(), 1);
  EXPECT_EQ(popup->Items().size(), 1u);
  EXPECT_TRUE(Toast::IsActive());

  // A second opening ends the first caller with false first.
  MissionAssist::Open([&](bool ok) { results.push_back(ok); });
  Frame(2);
  // One entry so far: the first caller has its answer while the second popup is still open.
  EXPECT_THAT(results, ::testing::ElementsAre(false));
  ASSERT_NE(MissionAssist::ShownPopup(), nullptr);
  MissionAssist::ShownPopup()->Close();
  Frame(2);
  EXPECT_THAT(results, ::testing::ElementsAre(false, false));
}

TEST_F(MissionPopupTest, ThePeriodEndAsksOneResetAndAFailedOneWaitsForTheNextChange) {
  auto p = std::make_shared<MissionPopup::Params>();
  // The end lies 5 seconds ahead, so the first frames run inside the period and ask for no reset.
  p->endTime = TimeControl::CurrentTime().AddSeconds(5);
  int resets = 0;
  std::shared_ptr<MissionPopup::Params> shown = p;
  // The callback holds shown by reference. A shared pointer captured by value here would make the
  // parameters own themselves and never be freed. It also calls Refresh from within the popup's
  // own reset request, which the popup must bear.
  p->resetCallback = [&](MissionPopup* popup) {
    ++resets;
    popup->Refresh(shown);  // a failed reload keeps the shown end
  };
  ViewControl::OpenPopup(MissionPopup::kResource, p);
  Frame(2);
  auto* popup = dynamic_cast<MissionPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  // 600 frames on one second format the countdown once and allocate nothing.
  const int32_t before = popup->CountdownFormats();
  {
    // The counter lives in this block alone, after the popup has opened and formatted its first
    // countdown, so that work is not counted.
    engine::test::AllocationCounter count;
    Frame(600);
    EXPECT_EQ(count.Count(), 0);
  }
  EXPECT_EQ(popup->CountdownFormats(), before);
  // 6000 ms after the start is one second past the end. The 120 frames that follow would give 120
  // resets if the popup asked on every frame.
  SetNow(missiontest::WallMs(2026, 12, 26, 10) + 6000);
  Frame(120);
  EXPECT_EQ(resets, 1) << "once per end, not once per frame after the failure";
  // The copy keeps resetCallback, so resets asked for under the new parameters are counted in the
  // same variable.
  auto next = std::make_shared<MissionPopup::Params>(*p);
  next->endTime = TimeControl::CurrentTime().AddSeconds(-1);
  shown = next;
  popup->Refresh(next);
  Frame(5);
  EXPECT_EQ(resets, 2) << "a new end asks again";
}

// Ten seconds of frames on the open popup: the countdown is written once a
// shown second, and the frames allocate nothing (after a warm-up that puts
// every digit into the font's glyph cache).
TEST_F(MissionPopupTest, TheCountdownChangesOnceASecondWithoutAllocating) {
  const int64_t start = missiontest::WallMs(2026, 12, 26, 10);
  auto p = std::make_shared<MissionPopup::Params>();
  p->endTime = TimeControl::CurrentTime().AddHours(1);
  ViewControl::OpenPopup(MissionPopup::kResource, p);
  int64_t frame = 0;
  // The frame number runs on across calls, so the clock never jumps back between the warm-up and
  // the measured part. Dividing the running total keeps 60 frames at exactly 1000 ms; adding a
  // rounded 16 ms per frame would give 960.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i, ++frame) {
      SetNow(start + frame * 1000 / 60);
      Frame();
    }
  };
  // 660 frames are 11 seconds, enough for the last digit of the countdown to pass through 0 to 9.
  frames(660);
  auto* popup = dynamic_cast<MissionPopup*>(Popup::Focused());
  ASSERT_NE(popup, nullptr);
  const int32_t before = popup->CountdownFormats();
  {
    engine::test::AllocationCounter count;
    frames(600);
    EXPECT_EQ(count.Count(), 0);
  }
  // 600 frames cover 10 seconds; the tolerance of one allows for where the second boundaries fall.
  EXPECT_NEAR(popup->CountdownFormats() - before, 10, 1);
  // The last of the 1260 frames has number 1259, which is 20983 ms after the start. That leaves
  // 3579.017 seconds of the hour, shown without the fraction as 59:39.
  EXPECT_EQ(popup->remainTime->text(), "00:59:39");
}

// The server's date reads "yyyy. MM. dd." in a box its line fits at the
// game's window sizes (a line that does not fit wholly is not drawn).
TEST_F(MissionPopupTest, TheServerDateShowsWhole) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1136, 640}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetSize(w, h);
    auto p = std::make_shared<MissionPopup::Params>();
    p->endTime = TimeControl::CurrentTime().AddHours(5);
    ViewControl::OpenPopup(MissionPopup::kResource, p);
    Frame(2);
    auto* popup = dynamic_cast<MissionPopup*>(Popup::Focused());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentDate->text(), "2026. 12. 26.");
    EXPECT_LE(popup->currentDate->preferredHeight(), popup->currentDate->rectTransform()->rect().height);
    // Closed before the next size is set, so Popup::Focused finds the popup laid out for that size
    // and not this one.
    popup->Close();
    Frame(2);
  }
  engine::Screen::Reset();
}

// A row shows its reward's icon once the picture arrives (none without a
// path) and lets the picture go when it is destroyed.
class MissionRowIconTest : public cdntest::CdnTest {};

TEST_F(MissionRowIconTest, ARowShowsItsRewardIconAndLetsItGo) {
  const std::vector<uint8_t> png = engine::Texture(24, 24).EncodeToPNG();
  Serve("image/extra/401.i.bytes", std::string(png.begin(), png.end()));
  engine::GameObject* list = engine::GameObject::Create("List");
  // The row is anchored to its parent's top centre, so the parent needs a rect of its own.
  list->AddComponent<engine::RectTransform>();
  engine::GameObject* row = BuildMissionItemRow(*list, "0", {930, 86});
  // Rows are built hidden, so this one is switched on before use.
  row->SetActive(true);
  MissionItem* item = row->GetComponent<MissionItem>();
  MissionItem::Params p;
  item->Refresh(p);
  EXPECT_FALSE(item->itemIcon->enabled()) << "no icon: none shown";
  p.iconPath = std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, Url("image/extra/401.i.bytes"));
  item->Refresh(p);
  // The picture comes through a download, so the test runs until it is set instead of checking
  // straight after Refresh.
  ASSERT_TRUE(RunUntil([&] { return item->itemIcon->texture() != nullptr; }));
  EXPECT_TRUE(item->itemIcon->enabled());
  // The picture on an image of its own, which outlives the row.
  engine::RawImage* picture = engine::GameObject::Create("Picture")->AddComponent<engine::RawImage>();
  picture->SetTexture(item->itemIcon->texture());
  // Destroying the row takes its own image with it, which leaves nothing to look at. With the
  // reference pointed at an outside image, the row's OnDestroy clears that one, and the check
  // below can still read it.
  item->itemIcon = picture;
  engine::Object::DestroyImmediate(row);
  EXPECT_EQ(picture->texture(), nullptr);
}

}  // namespace
}  // namespace gn
