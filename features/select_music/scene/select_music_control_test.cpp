// The music list's rows by song and by group folder over a small catalogue,
// the folder tags and the song searches.

#include "features/select_music/scene/select_music_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/card/card_test_support.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

using SMC = SelectMusicControl;
using G = ScoreGrade;
constexpr int32_t kNormal = 1, kHard = 2;

// Sets up five groups, nine songs and their records, and leaves opening the list to each test, so
// a test can still add records before the rows are built.
class SlotListTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // Group 6 stops being displayed before the test's current time, so song 61 is cleared but
    // never gets a row by group.
    const std::string past = std::to_string(cardtest::kNow - 60'000);
    // Groups 1 and 2 plain, 3 and 4 gathered under major group 9, 6 no
    // longer shown.
    cardtest::Groups(
        R"([{"code":1,"equipableSlot":1,"orderIndex":1,"groupType":1},)"
        R"({"code":2,"equipableSlot":1,"orderIndex":2,"groupType":0},)"
        R"({"code":3,"equipableSlot":1,"orderIndex":3,"integrateCode":9,"groupType":1},)"
        R"({"code":4,"equipableSlot":1,"orderIndex":4,"integrateCode":9,"groupType":1},)"
        R"({"code":6,"equipableSlot":1,"orderIndex":6,"displayEndAt":)" + past + "}]");
    cardtest::MajorGroups(R"([{"code":9,"integrateLocale":0}])");
    std::string artists;
    for (int16_t g : {1, 2, 3, 4, 6}) artists += (artists.empty() ? "" : ",") + cardtest::ArtistsOf(g, 1);
    cardtest::Artists("[" + artists + "]");
    cardtest::Themes("[]");
    cardtest::Cards("[]");
    OpenCatalogue();
    std::string songs;
    // A song's group is its code divided by ten: 41 and 42 belong to group 4, 61 to group 6.
    for (int code : {11, 12, 13, 14, 21, 31, 41, 42, 61})
      songs += (songs.empty() ? "" : ",") + std::string(R"({"code":)") + std::to_string(code) + R"(,"groupData":)" +
               std::to_string(code / 10) + R"(,"isLocked":true})";
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage("[" + songs + "]", music));
    MusicControl::Open();
    GameControl::RecordTable::Open(nullptr, [](const Record& r) { return r.musicID; }, "Storage");
    // Cleared at NORMAL: every song with a grade at NORMAL or HARD; at HARD
    // only 13, 14 and 41. Songs 21 and 42 have no record.
    Put(11, G::NORMAL_THREE_STAR, {});
    Put(12, G::NORMAL_THREE_STAR, {});
    // A HARD grade alone clears the song at NORMAL but brings no NORMAL stars. Group 1 therefore
    // has four cleared songs and 3 + 3 + 0 + 0 = 6 of 12 stars.
    Put(13, {}, G::HARD_ONE_STAR);
    Put(14, {}, G::HARD_ONE_STAR);
    Put(31, G::NORMAL_ONE_STAR, {});
    Put(41, {}, G::HARD_TWO_STAR);
    Put(61, G::NORMAL_ONE_STAR, {});
    Put(77, G::NORMAL_THREE_STAR, G::HARD_THREE_STAR);  // a song no longer in the catalogue: counts nowhere
    InventoryControl::Open();
  }
  void TearDown() override {
    // The rows borrow song pointers from the catalogue, so the list is closed before the catalogue
    // and its storage.
    SMC::Close();
    GameControl::RecordTable::Close();
    // Keeps a mission set by one test from changing the folder tags in the next.
    GameControl::UnlockMission::Reset();
    MusicControl::Close();
    Storage<int16_t, MusicData>::Close();
    CardWorld::TearDown();
  }
  // An empty optional means no grade at that difficulty.
  static void Put(int16_t code, std::optional<G> normal, std::optional<G> hard) {
    auto r = std::make_shared<Record>();
    r->musicID = code;
    r->normalScoreGrade = normal;
    r->hardScoreGrade = hard;
    GameControl::RecordTable::Add(code, r);
  }
  // "H<tag>:<stars>/<max>" for a header ("+" when open), the code for a song.
  static std::string Rows() {
    std::string out;
    const SMC::Rows& rows = *SMC::DisplayList();
    for (int32_t i = 0; i < rows.Count(); ++i) {
      const SMC::Slot& slot = *rows[i];
      if (!out.empty()) out += ' ';
      if (const auto* f = slot.Foldable()) {
        out += "H" + std::to_string(f->FolderTag) + ":" + std::to_string(f->StarCurrent) + "/" +
               std::to_string(f->StarMax) + (f->IsOpened ? "+" : "");
        // Every header printed is also checked for three possible stars per song.
        EXPECT_EQ(f->SubSlotCount * 3, f->StarMax);
      } else {
        out += std::to_string(slot.Music()->Code());
        const auto& parent = slot.Data->Parent;
        // Flat rows must have no parent, and a row in a folder must have a header of its own
        // category.
        EXPECT_EQ(parent != nullptr, slot.Category != SMC::CATEGORY::Default);
        if (parent) {
          EXPECT_EQ(parent->Category, slot.Category);
        }
      }
    }
    return out;
  }
};

TEST_F(SlotListTest, RowsByMusicAndByGroupFolder) {
  struct Case {
    const char* name;
    SMC::OPTION option;
    int32_t difficult;
    std::vector<int32_t> open;
    bool noFolders;
    const char* rows;
  };
  // Group 2 has no folder in these cases because its only song, 21, is not cleared. At HARD only
  // 13, 14 and 41 are: group 1 shows 1 + 1 = 2 of 6 stars, and the other six songs make the locked
  // folder 0 of 18.
  const Case cases[] = {
      {"by music", SMC::OPTION::Music, kNormal, {100001}, false, "11 12 13 14 21 31 41 42 61"},
      {"no folder list", SMC::OPTION::Group, kNormal, {}, true, "H100001:6/12 H100003:1/6 H200000:0/6"},
      {"no open folder", SMC::OPTION::Group, kNormal, {}, false, "H100001:6/12 H100003:1/6 H200000:0/6"},
      {"-1 opens nothing", SMC::OPTION::Group, kNormal, {-1}, false, "H100001:6/12 H100003:1/6 H200000:0/6"},
      {"a plain folder", SMC::OPTION::Group, kNormal, {100001}, false,
       "H100001:6/12+ 11 12 13 14 H100003:1/6 H200000:0/6"},
      {"a major group by its own tag", SMC::OPTION::Group, kNormal, {100003}, false,
       "H100001:6/12 H100003:1/6+ 31 41 H200000:0/6"},
      {"a major group by another sub-group", SMC::OPTION::Group, kNormal, {5, 100004}, false,
       "H100001:6/12 H100003:1/6+ 31 41 H200000:0/6"},
      {"the locked folder", SMC::OPTION::Group, kNormal, {200000}, false,
       "H100001:6/12 H100003:1/6 H200000:0/6+ 21 42"},
      {"harder: more locked songs", SMC::OPTION::Group, kHard, {100001, 200000}, false,
       "H100001:2/6+ 13 14 H100003:2/3 H200000:0/18+ 11 12 21 31 42 61"},
  };
  // The cases run without a Close between them, so each one also checks that Open leaves no rows
  // of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No list at all and an empty list are different arguments, and both must leave every folder
    // closed.
    if (c.noFolders)
      SMC::Open(c.option, c.difficult, std::nullopt);
    else
      SMC::Open(c.option, c.difficult, std::span<const int32_t>(c.open));
    ASSERT_TRUE(SMC::IsOpened());
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_GE(SMC::DisplayList()->Capacity(), 18) << "room for twice the songs";
  }
}

TEST_F(SlotListTest, NoLockedFolderWithoutLockedSongs) {
  // Songs 21 and 42 are the only ones without a record, so these two grades empty the locked
  // folder. They also give group 2 its folder, and the gathered one a third song: 1 + 0 + 1 = 2 of
  // 9 stars.
  Put(21, G::NORMAL_ONE_STAR, {});
  Put(42, G::NORMAL_ONE_STAR, {});
  SMC::Open(SMC::OPTION::Group, kNormal, std::nullopt);
  EXPECT_EQ(Rows(), "H100001:6/12 H100002:1/3 H100003:2/9");
}

TEST_F(SlotListTest, SearchesAndFolderTags) {
  const std::vector<int32_t> open{100003};
  // The rows are now the header 100001 at 0, the open header 100003 at 1, songs 31 and 41 at 2 and
  // 3, and the locked header at 4.
  SMC::Open(SMC::OPTION::Group, kNormal, std::span<const int32_t>(open));
  EXPECT_EQ(SMC::FindFirstOpenedHeaderIndex(0, 100), 1);
  // From row 2 on, the only header left is the closed locked folder.
  EXPECT_EQ(SMC::FindFirstOpenedHeaderIndex(2, 100), -1);
  EXPECT_EQ(SMC::FindHeaderIndex(200000), 4);
  EXPECT_EQ(SMC::FindMusicIndex(41), 3);
  EXPECT_EQ(SMC::FindMusicIndex(11), -1) << "inside a closed folder";
  // The gathered folder goes by group code 3, one of its sub-groups, and not by the major code 9.
  EXPECT_EQ(SMC::DisplayList()->operator[](1)->GroupItem()->GroupCode(), 3);
  EXPECT_EQ(SMC::DisplayList()->operator[](1)->Music(), nullptr);

  // 42 becomes tag 100042 and comes back as 42.
  EXPECT_EQ(SMC::FolderTagToGroupCode(SMC::GroupCodeToFolderTag(42)), 42);
  EXPECT_FALSE(SMC::FolderTagIsTeam(200000));
  EXPECT_TRUE(SMC::FolderTagIsLocked(200000));
  // 199999 is the last tag of the team range; the locked tag 200000 lies just past it.
  EXPECT_TRUE(SMC::FolderTagIsTeam(199999));

  GameControl::SetSelectedDifficult(static_cast<Difficult>(kNormal));
  EXPECT_EQ(SMC::ToFolderTag(MusicControl::GetData(41)), 100003) << "a sub-group's song: the major group's folder";
  EXPECT_EQ(SMC::ToFolderTag(MusicControl::GetData(21)), 100002);
  EXPECT_EQ(SMC::ToFolderTag(MusicControl::GetData(61)), -1) << "its group is not displayed";
  // Selected song and mission song are both -1 here; if the two were simply compared, song 11
  // would get the locked tag.
  GameControl::SetSelectedMusicCode(-1);
  EXPECT_EQ(SMC::ToFolderTag(MusicControl::GetData(11)), 100001) << "no song selected and no mission";
  GameControl::SetSelectedMusicCode(42);
  // The mission is set for the selected difficulty and names the selected song 42, so even song 41
  // now answers with the locked folder.
  GameControl::UnlockMission::SetMusicCode(kNormal, 42);
  EXPECT_EQ(SMC::ToFolderTag(MusicControl::GetData(41)), 200000);

  SMC::Close();
  EXPECT_FALSE(SMC::IsOpened());
  EXPECT_EQ(SMC::DisplayList(), nullptr);
  EXPECT_EQ(SMC::FindMusicIndex(41), -1);
  EXPECT_TRUE(SMC::RehearsalCautionSameTodayCheck()) << "true while closed";
}

TEST_F(SlotListTest, RehearsalCautionDayStamp) {
  SMC::Open(SMC::OPTION::Music, kNormal, std::nullopt);
  // Nothing has been saved yet, so the list has to be open for this to be false; a closed list
  // would answer true.
  EXPECT_FALSE(SMC::RehearsalCautionSameTodayCheck());
  SMC::RehearsalCautionTodayCheckSave();
  EXPECT_TRUE(SMC::RehearsalCautionSameTodayCheck());
  // Replaces the saved stamp with one that does not count as today. The check itself empties it,
  // so the stored value is read only after the check has run.
  UserControl::Prefs::SetString(SMC::REHEARSAL_CAUTION_DAYCHECK_KEY, "12");
  EXPECT_FALSE(SMC::RehearsalCautionSameTodayCheck());
  EXPECT_EQ(UserControl::Prefs::GetString(SMC::REHEARSAL_CAUTION_DAYCHECK_KEY), "") << "a stale stamp is cleared";
}

}  // namespace
}  // namespace gn
