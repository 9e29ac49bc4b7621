/*
 * Checks the event registry's queries against small tables whose start, end and item end times sit
 * on the edges of the rules. A test opens the registry from JSON with OpenRegistry, sets the clock
 * or the language, and then asks the static queries, so registry, clock and language are state
 * that the queries share. The display list is brought up to the clock with UpdateDisplayList
 * before it is read, while the other queries are asked directly.
 */
#include "features/mission/event/event_management_control.h"

#include <gtest/gtest.h>

#include "features/mission/event/event_test_support.h"
#include "engine/device/test_support.h"

namespace gn::eventtest {
namespace {

using EventRegistryTest = EventTest;

// Start 10:00, end 12:00, item end 14:00: running from just after 10:00 to
// just before 14:00, listed from 10:00 to 12:00 inclusive.
TEST_F(EventRegistryTest, RunsUntilTheItemEndButIsListedOnlyInItsWindow) {
  OpenRegistry("[" + Row(1, 2, 5, WallMs(2026, 12, 26, 10), WallMs(2026, 12, 26, 12), WallMs(2026, 12, 26, 14)) + "]");
  struct Case {
    int64_t now;
    bool running;
    bool listed;
  };
  const int64_t ten = WallMs(2026, 12, 26, 10), twelve = WallMs(2026, 12, 26, 12), two = WallMs(2026, 12, 26, 14);
  for (const Case& c : {Case{ten - 1, false, false}, Case{ten, false, true}, Case{ten + 1, true, true},
                        Case{twelve, true, true}, Case{twelve + 1, true, false}, Case{two - 1, true, false},
                        Case{two, false, false}}) {
    SetNow(c.now);
    EventManagementControl::UpdateDisplayList();
    // The offset from the start in milliseconds names the failing case: 7200001 is the one just
    // past 12:00.
    EXPECT_EQ(EventManagementControl::IsEvent(), c.running) << c.now - ten;
    EXPECT_EQ(EventManagementControl::DisplayList().size(), c.listed ? 1u : 0u) << c.now - ten;
  }
}

TEST_F(EventRegistryTest, ARowWithoutEndsNeverRunsYetIsListedFromItsStart) {
  OpenRegistry("[" + Row(1, 1, 21, WallMs(2026, 12, 1, 0), 0) + "]");
  // More than three years after the start a zero end still sets no limit for the list, while
  // IsEvent does not take the same zero as open-ended.
  SetNow(WallMs(2030, 1, 1, 0));
  EventManagementControl::UpdateDisplayList();
  EXPECT_FALSE(EventManagementControl::IsEvent());
  EXPECT_EQ(EventManagementControl::GetOpenCollect(), nullptr);
  ASSERT_EQ(EventManagementControl::DisplayList().size(), 1u);
  EXPECT_EQ(EventManagementControl::DisplayList()[0]->EndAt(), 0);
  EXPECT_EQ(EventManagementControl::DisplayList()[0]->GroupCode(), 0);
}

// A (end 10, item end 20) and B (end 15): B in the order A, B; A in the order B, A.
TEST_F(EventRegistryTest, TheLatestPickComparesThePicksEndWithTheRowsEndAndItemEnd) {
  const int64_t start = WallMs(2026, 12, 1, 0);
  SetNow(WallMs(2026, 12, 26, 9));
  const auto endAt = [](int h) { return WallMs(2026, 12, 26, h); };
  // Order A, B: the pick A counts with its end 10, and B's 15 beats it. Order B, A: the pick B
  // counts with 15, and A's item end 20 beats it. Comparing ends alone would give B both times,
  // and comparing the later of both times on either side would give A both times.
  const std::string a = Row(1, 2, 5, start, endAt(10), endAt(20));
  const std::string b = Row(2, 2, 6, start, endAt(15));
  OpenRegistry("[" + a + "," + b + "]");
  ASSERT_NE(EventManagementControl::GetLatestData(), nullptr);
  EXPECT_EQ(EventManagementControl::GetLatestData()->Code(), 2);
  OpenRegistry("[" + b + "," + a + "]");
  EXPECT_EQ(EventManagementControl::GetLatestData()->Code(), 1);
  // Ties keep the earlier row.
  OpenRegistry("[" + Row(3, 2, 5, start, endAt(15)) + "," + b + "]");
  EXPECT_EQ(EventManagementControl::GetLatestData()->Code(), 3);
}

TEST_F(EventRegistryTest, QueriesPickByKindAndTheListSortsByIndexKeepingTableOrder) {
  const int64_t start = WallMs(2026, 12, 1, 0), end = WallMs(2027, 1, 1, 0);
  // Rows 1 and 3 share index 3 to show that equal indexes keep the table's order. Row 4 ended in
  // 2020, so it is absent from the list below although FindMission still returns it.
  OpenRegistry("[" + Row(1, 2, 5, start, end, 0, 3) + "," + Row(2, 1, 21, start, end, 0, 1) + "," +
               Row(3, 1, 22, start, end, 0, 3) + "," + Row(4, 2, 6, WallMs(2020, 1, 1, 0), WallMs(2020, 2, 1, 0)) +
               "]");
  SetNow(WallMs(2026, 12, 26, 9));
  EXPECT_EQ(EventManagementControl::GetOpenCollect()->Code(), 2);
  EXPECT_EQ(EventManagementControl::FindMission(6)->Code(), 4) << "whatever its time";
  // Event code 21 is in the table, on row 2, so the null comes from the kind of the row and not
  // from an unknown code.
  EXPECT_EQ(EventManagementControl::FindMission(21), nullptr) << "a collect row is no mission";
  EventManagementControl::UpdateDisplayList();
  std::vector<int16_t> codes;
  for (const auto* d : EventManagementControl::DisplayList()) codes.push_back(d->Code());
  EXPECT_EQ(codes, (std::vector<int16_t>{2, 1, 3}));
}

TEST_F(EventRegistryTest, PicturesFollowTheLanguageAndOnlyPresentListsAreRegistered) {
  // Entry 1 of a list is the one expected under esES and entry 0 under the other two languages.
  // Row 8 has a main list alone.
  const std::string row =
      R"([{"code":7,"eventType":2,"eventCode":5,"eventImageMain":["cdn:m0.png?1","cdn:m1.png?1"],)"
      R"("eventImageHead":["cdn:h0.png?1","cdn:h1.png?1"],"eventImageTail":["cdn:t0.png?1","cdn:t1.png?1"],)"
      R"("eventImageTailbg":["cdn:b0.png?1","cdn:b1.png?1"]},)"
      R"({"code":8,"eventType":2,"eventCode":6,"eventImageMain":["cdn:m0.png?1","cdn:m1.png?1"]}])";
  struct Case {
    Language language;
    const char* main;
    const char* head;
    const char* tailBg;
  };
  for (const Case& c : {Case{Language::esES, "eventMission/7_zh.i.bytes", "eventMission/7_h_zh.i.bytes",
                             "eventMission/7_t_bg_zh.i.bytes"},
                        Case{Language::enUS, "eventMission/7_ja.i.bytes", "eventMission/7_h_ja.i.bytes",
                             "eventMission/7_t_bg_ja.i.bytes"},
                        Case{Language::koKR, "eventMission/7_ja.i.bytes", "eventMission/7_h_ja.i.bytes",
                             "eventMission/7_t_bg_ja.i.bytes"}}) {
    LocaleControl::SetLanguageCode(c.language);
    // Paths left from the round before would add to the count, so they are cleared before the
    // registry opens under the new language.
    MediaDownload::ClearDownloadPaths();
    OpenRegistry(row);
    EXPECT_EQ(MediaDownload::DownloadPathCount(), 5u) << "four of row 7 and the banner of row 8";
    const EventManagementControl::Data* d = EventManagementControl::Find(7);
    ASSERT_NE(d, nullptr);
    // A null path, or one without a file path, becomes an empty string. That is shorter than the
    // tails compared here and so fails the check instead of being dereferenced.
    const auto ends = [](const EventManagementControl::Data::PathPtr& p, const char* tail) {
      const std::string file = p && p->UnsafeAccess_FilePath() ? *p->UnsafeAccess_FilePath() : "";
      return file.size() >= std::string(tail).size() && file.ends_with(tail);
    };
    EXPECT_TRUE(ends(d->EventMainPath(), c.main));
    EXPECT_TRUE(ends(d->EventHeadPath(), c.head));
    EXPECT_TRUE(ends(d->EventTailBgPath(), c.tailBg));
    // Compares the path objects themselves: the getter hands out one of two stored paths, and koKR
    // shares the one used for enUS.
    EXPECT_EQ(c.language == Language::esES ? d->eventMainPathKo : d->eventMainPathEn, d->EventMainPath());
    EXPECT_NE(d->EventMainPath()->UnsafeAccess_Url().find(c.language == Language::esES ? "m1" : "m0"),
              std::string::npos);
    // A list missing from the row gives a null path, not a path with an empty address, so users of
    // these getters have to test for null.
    const EventManagementControl::Data* bare = EventManagementControl::Find(8);
    EXPECT_EQ(bare->EventHeadPath(), nullptr);
    EXPECT_EQ(bare->EventTailPath(), nullptr);
    EXPECT_EQ(bare->EventTailBgPath(), nullptr);
  }
}

TEST_F(EventRegistryTest, ABannerListWithOneEntryWarnsOnceAndHasNoPathForTheMissingOne) {
  // Created before the registry opens, so that warnings raised from then on are counted.
  engine::devtest::LogRecorder log;
  LocaleControl::SetLanguageCode(Language::esES);
  MediaDownload::ClearDownloadPaths();
  OpenRegistry(R"([{"code":9,"eventType":2,"eventCode":5,"eventImageMain":["cdn:m0.png?1"]},)"
               R"({"code":10,"eventType":2,"eventCode":6}])");
  EXPECT_EQ(EventManagementControl::Find(9)->EventMainPath(), nullptr);
  EXPECT_EQ(EventManagementControl::Find(10)->EventMainPath(), nullptr);
  EXPECT_EQ(MediaDownload::DownloadPathCount(), 0u);
  EXPECT_EQ(log.texts.size(), 2u) << "one warning per row";
  // The registry is not opened again: the same entry now answers with its entry 0, so the language
  // counts when the path is read.
  LocaleControl::SetLanguageCode(Language::enUS);
  EXPECT_NE(EventManagementControl::Find(9)->EventMainPath(), nullptr);
}

TEST_F(EventRegistryTest, EveryQueryAnswersNothingWhileClosed) {
  OpenRegistry("[" + Row(1, 1, 21, WallMs(2026, 12, 1, 0), WallMs(2027, 1, 1, 0)) + "]");
  EventManagementControl::Close();
  // Updating a closed registry has to leave the list empty rather than bring back the row that was
  // open before.
  EventManagementControl::UpdateDisplayList();
  EXPECT_FALSE(EventManagementControl::IsEvent());
  EXPECT_EQ(EventManagementControl::GetLatestData(), nullptr);
  EXPECT_EQ(EventManagementControl::GetOpenCollect(), nullptr);
  EXPECT_EQ(EventManagementControl::FindMission(21), nullptr);
  EXPECT_TRUE(EventManagementControl::DisplayList().empty());
}

}  // namespace
}  // namespace gn::eventtest
