// The pop-up store catalogues: the package list and its daily close, and the
// special offers' action counting across calendar days.

#include "features/store/catalogue/popup_store_controls.h"

#include <gtest/gtest.h>

#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "features/account/player/user_control.h"
#include "features/store/catalogue/catalogue_test_support.h"

namespace gn {
namespace {

using storetest::OpenTable;
using storetest::ServerMs;
using storetest::SetNow;

// Opens only the record table and leaves both catalogues closed, so each test can first check what
// the closed state answers. Catalogues, preferences and the clock are static and outlive a test,
// which is why TearDown resets each of them.
class PopupStoreControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    AssetControl::SetTargetDevice(Channel::ANDROID);
    Player me;
    me.objectID = 77;
    UserControl::Open(me);
    // The last day of a year, so that the tests can step over midnight, a month and a year from
    // here.
    SetNow(ServerMs(DateTime(2025, 12, 31, 10, 0, 0)));
    // Row 0 is for another channel. The package list drops it through Keep, while
    // PopupStoreControl defines no Keep and so takes it.
    ASSERT_TRUE(OpenTable<PopupStoreData>(
        "PopupStoreData",
        R"([{"code":1,"targetDevice":2,"buyCount":1,"orderIndex":2,"productImage":["http://cdn.test/a.png?1","http://cdn.test/b.png?1"]},)"
        R"({"code":2,"targetDevice":2,"buyCount":0,"orderIndex":1,"productImage":["http://cdn.test/a.png?1","http://cdn.test/b.png?1"]},)"
        R"({"code":0,"targetDevice":1,"buyCount":1,"printSight":3,"actionType":2,"actionCount":2,"dayCount":1,)"
        R"("productImage":["http://cdn.test/a.png?1","http://cdn.test/b.png?1"]}])"));
  }
  void TearDown() override {
    PopupListStoreControl::Close();
    PopupStoreControl::Close();
    Storage<int16_t, PopupStoreData>::Close();
    UserControl::Close();
    // The daily close and the day counts are kept here and would otherwise carry over into the
    // next test.
    engine::Preferences::DeleteAll();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    TimeControl::Reset();
    engine::Clock::UseManual(false);
    engine::Folders::UseDefaultFolders();
  }
  engine::devtest::TempFolder folder_;
};

TEST_F(PopupStoreControlsTest, PackagesOfThisChannelWithALimitAndTheDailyClose) {
  EXPECT_TRUE(PopupListStoreControl::SameTodayCheck());  // closed
  EXPECT_EQ(PopupListStoreControl::GetDisplayList(), std::nullopt);
  PopupListStoreControl::Open();
  // Rows 1 and 2 have targetDevice 2. Row 2 comes first because its orderIndex is 1 and row 1 has
  // 2.
  ASSERT_EQ(PopupListStoreControl::datas().size(), 2u);
  EXPECT_EQ(PopupListStoreControl::datas()[0]->Code(), 2);  // by display order
  const auto list = PopupListStoreControl::GetDisplayList();
  ASSERT_TRUE(list);
  // Row 2 is in its term but has a buyCount of 0, so only row 1 passes the limit.
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]->Code(), 1);
  EXPECT_FALSE((*list)[0]->IsAvailable());  // no count from the server yet

  EXPECT_FALSE(PopupListStoreControl::SameTodayCheck());
  PopupListStoreControl::TodayCheckSave();
  EXPECT_TRUE(PopupListStoreControl::SameTodayCheck());
  // Only 14 hours after the save, yet the check is false again: the calendar day decides, not 24
  // elapsed hours.
  SetNow(ServerMs(DateTime(2026, 1, 1, 0, 0, 1)));
  EXPECT_FALSE(PopupListStoreControl::SameTodayCheck());
}

TEST_F(PopupStoreControlsTest, ActionsCountPerCalendarDay) {
  EXPECT_EQ(PopupStoreControl::GetDataList(), std::nullopt);
  PopupStoreControl::Increase(PrintSight::RESULT, ActionType::GAME_OVER);  // closed: nothing
  PopupStoreControl::Open();
  // The wrapper belongs to the catalogue, so this pointer is good only until the next Close or
  // Open.
  auto* offer = PopupStoreControl::Find(0);
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->IsAvailable());
  // 31 Dec, 31 Dec, then 31 Jan (same day number, another date), then 31 Jan again.
  const struct {
    DateTime at;
    int32_t count;
    bool valid;
  } steps[] = {{DateTime(2025, 12, 31, 10, 0, 0), 1, false},
               {DateTime(2025, 12, 31, 23, 0, 0), 2, true},
               {DateTime(2026, 1, 31, 9, 0, 0), 1, false},
               {DateTime(2026, 1, 31, 9, 30, 0), 2, true}};
  // The offer asks for 2 actions and allows 1 day. With no day counted yet, validity follows the
  // action count: 1 is too few, 2 is enough.
  for (const auto& s : steps) {
    SetNow(ServerMs(s.at));
    PopupStoreControl::Increase(PrintSight::RESULT, ActionType::GAME_OVER);
    PopupStoreControl::Increase(PrintSight::RESULT, ActionType::GAME_CLEAR);  // another action: not counted
    EXPECT_EQ(offer->ActionCount(), s.count) << s.at.Day();
    EXPECT_EQ(offer->IsValid(), s.valid);
  }
  ASSERT_EQ(PopupStoreControl::GetDataList()->size(), 1u);
  // The action count is still 2, but a day count of 1 is no longer below the limit of 1, so the
  // offer drops out.
  offer->SetDayCount(1);
  EXPECT_TRUE(PopupStoreControl::GetDataList()->empty());
  offer->SetIsAvailable(false);
  EXPECT_FALSE(offer->IsAvailable());
}

}  // namespace
}  // namespace gn
