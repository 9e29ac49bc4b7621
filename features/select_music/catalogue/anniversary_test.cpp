// The release and birthday windows, and a song's bonus state of the day.

#include "features/select_music/catalogue/anniversary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

using D = DateTime;

// Each row gives a date, a moment and the anniversary expected with a window of 3 days. Pairs one
// second apart pin both edges: the start is included, the end excluded. The rows around New Year
// need the candidates of last and next year, and the 29 February rows show that other years have
// no match.
TEST(AnniversaryTest, TheWindowsOfThisLastAndNextYear) {
  const struct {
    const char* name;
    DateTime date, now;
    std::optional<DateTime> matched;
  } cases[] = {
      {"10 May 18:00 opens 7 May 18:00", D(2019, 5, 10, 18, 0, 0), D(2025, 5, 7, 18, 0, 0), D(2025, 5, 10, 18, 0, 0)},
      {"a second earlier is outside", D(2019, 5, 10, 18, 0, 0), D(2025, 5, 7, 17, 59, 59), std::nullopt},
      {"14 May 17:59:58 is inside", D(2019, 5, 10, 18, 0, 0), D(2025, 5, 14, 17, 59, 58), D(2025, 5, 10, 18, 0, 0)},
      {"14 May 17:59:59 is outside", D(2019, 5, 10, 18, 0, 0), D(2025, 5, 14, 17, 59, 59), std::nullopt},
      {"30 December seen on 2 January", D(2019, 12, 30), D(2025, 1, 2, 12, 0, 0), D(2024, 12, 30)},
      {"2 January seen on 30 December", D(2019, 1, 2), D(2024, 12, 30), D(2025, 1, 2)},
      {"29 February in a leap year", D(2000, 2, 29), D(2024, 3, 2, 12, 0, 0), D(2024, 2, 29)},
      {"29 February in another year", D(2000, 2, 29), D(2025, 2, 28, 12, 0, 0), std::nullopt},
      {"29 February on 1 March of another year", D(2000, 2, 29), D(2025, 3, 1), std::nullopt},
      {"31 December seen on 3 January", D(1990, 12, 31), D(2025, 1, 3, 23, 59, 58), D(2024, 12, 31)},
      {"31 December: its end is excluded", D(1990, 12, 31), D(2025, 1, 3, 23, 59, 59), std::nullopt},
  };
  for (const auto& c : cases) {
    // Names the failing row, since all rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Anniversary::Match(c.now, c.date, 3), c.matched);
  }
  // The time of day is dropped: 10:00 on 1 March becomes midnight, four years on or back.
  EXPECT_EQ(Anniversary::NextLeapYear(D(2025, 3, 1, 10, 0, 0)), D(2029, 3, 1));
  EXPECT_EQ(Anniversary::LastLeapYear(D(2025, 3, 1, 10, 0, 0)), D(2021, 3, 1));
}

// 1996 is a leap year and 1997 is not, so the same day and month pass once and fail once. The
// other texts break the month range, the separators, the length or the leading position.
TEST(AnniversaryTest, ReadsOnlyRealDaysInTheFormYearMonthDay) {
  EXPECT_EQ(Anniversary::ParseDay("1996-02-29"), D(1996, 2, 29));
  for (const char* text : {"1997-02-29", "1999-13-01", "19990101", "1999.01.01", "1999-1-01", " 1999-01-01", ""})
    EXPECT_EQ(Anniversary::ParseDay(text), std::nullopt) << text;
}

// Turns a wall time into server milliseconds by measuring from the wall time that stands for 0 ms,
// so a fixed shift in that conversion cancels out.
int64_t ServerMs(DateTime wallTime) {
  return TimeExtension::DateTimeTickToMs(wallTime.Ticks() - TimeExtension::MsToDateTime(0).Ticks());
}

// Opens small locale, artist and song tables for each test and moves the server clock by hand. The
// clock starts unset, which the first test relies on.
class SongAnniversaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    // Locale texts 1 to 4 are the artists' birthdays.
    std::string locale = "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n#,,,,,,,,\n";
    // Each text goes into the enUS column, the fourth, and the others stay empty, so birthdays can
    // be read only in the language chosen below. Text 3 carries a time and is therefore not a
    // plain day.
    for (auto [code, text] : {std::pair{1, "2000-01-02"}, {2, "1995-01-03"}, {3, "1999-01-02 00:00"}, {4, "1990-06-01"}})
      locale += "," + std::to_string(code) + ",," + text + ",,,,,\n";
    ASSERT_TRUE(LocaleControl::OpenFromTexts(locale, "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
                                             "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    TableType<int16_t, ArtistData> artists("ArtistData", [](const ArtistData& v) { return v.code; });
    // Artists 5 to 8 take birthday texts 1 to 4 in turn: 2 January, 3 January, the unusable form
    // and 1 June.
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":5,"birthday":1},{"code":6,"birthday":2},{"code":7,"birthday":3},{"code":8,"birthday":4}])", artists));
    ArtistControl::Open();
    // Song 1: released 2 January, sung by 8, 6, 7 (a birthday in another
    // form), 99 (unknown) and 5; song 2: an artist text that is no array.
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    // Release dates go through ServerMs, the same conversion as the clock, so both are wall times
    // on one scale.
    ASSERT_TRUE(AssetControl::OpenStorage(
        R"([{"code":1,"releaseDate":)" + std::to_string(ServerMs(D(2020, 1, 2, 10, 0, 0))) +
            R"(,"artistCode":"[8,6,7,99,5]"},{"code":2,"releaseDate":)" + std::to_string(ServerMs(D(2020, 6, 1))) +
            R"(,"artistCode":"5,6"}])",
        music));
    MusicControl::Open();
  }
  void TearDown() override {
    // Tables and clock are shared by the whole process. Without the reset the next test would
    // begin with a synchronised clock.
    TimeControl::Reset();
    MusicControl::Close();
    ArtistControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Storage<int16_t, MusicData>::Close();
    Storage<int16_t, ArtistData>::Close();
    LocaleControl::Close();
    engine::Folders::UseDefaultFolders();
  }
  // Setting the server time is followed by an update, so the checks after it see the new moment.
  static void SetNow(DateTime wallTime) {
    TimeControl::SetServerTime(ServerMs(wallTime));
    TimeControl::Update();
  }
  // Dereferences the lookup at once, so the code must be one of the two songs of SetUp.
  static const MusicControl::Data& Song(int code) { return *MusicControl::GetData(static_cast<int16_t>(code)); }

  engine::devtest::TempFolder folder_;
};

// At noon on 2 January the release of 2 January and the birthdays of artists 5 and 6 are all
// within their windows. Artist 8 is months away, 7 has an unreadable birthday and 99 does not
// exist, and these three are passed over without spoiling the rest.
TEST_F(SongAnniversaryTest, AddsTheReleaseAndOneShareForEachArtistWithABirthday) {
  EXPECT_FALSE(Song(1).IsAnniversary()) << "no bonus before the clock is synchronised";
  SetNow(D(2025, 1, 2, 12, 0, 0));
  const auto& song = Song(1);
  EXPECT_TRUE(song.IsReleaseBonus());
  // The anniversary keeps the release's own time, 10:00, and changes only the year.
  EXPECT_EQ(song.AnniversaryReleaseDate(), D(2025, 1, 2, 10, 0, 0));
  // The order is that of the song's artist text, not of the codes or the birthdays.
  EXPECT_EQ(song.BirthdayArtists(), (std::vector<int16_t>{6, 5}));
  EXPECT_DOUBLE_EQ(song.BirthdayBonusValue(), 1.0);
  // The two birthdays make 1.0 together, and the release adds another 1.0.
  EXPECT_DOUBLE_EQ(song.AnniversaryBonusValue(), 2.0);
  // A day still to come counts as well: 3 January is matched on 2 January.
  EXPECT_EQ(ArtistControl::Find(6)->AnniversaryBirthdayDate(), D(2025, 1, 3));
  // Artist 8 was looked at without a match and so holds the default date.
  EXPECT_EQ(ArtistControl::Find(8)->AnniversaryBirthdayDate(), DateTime());
}

// The bonus state belongs to a calendar date. A comparison of day numbers alone would take 2
// February for 2 January and keep the old bonus, which the last step rules out.
TEST_F(SongAnniversaryTest, IsWorkedOutAgainWhenTheCalendarDateChanges) {
  SetNow(D(2025, 1, 2, 12, 0, 0));
  EXPECT_TRUE(Song(1).IsAnniversary());
  SetNow(D(2025, 1, 2, 23, 59, 0));  // the same day keeps the day's state
  EXPECT_TRUE(Song(1).IsAnniversary());
  SetNow(D(2025, 2, 2, 12, 0, 0));  // the same day of the next month
  EXPECT_FALSE(Song(1).IsAnniversary());
  EXPECT_TRUE(Song(1).BirthdayArtists().empty());
}

// The text "5,6" has no brackets, so it is not read as artists 5 and 6, although both have
// birthdays near this date.
TEST_F(SongAnniversaryTest, AnArtistTextThatIsNoArrayGivesNoBirthdayAndOneWarning) {
  SetNow(D(2025, 1, 2, 12, 0, 0));
  // Starts recording before the song is first queried, so a warning from that query is caught.
  engine::devtest::LogRecorder log;
  EXPECT_FALSE(Song(2).IsBirthdayBonus());
  // Moves to another date, where the state is worked out afresh, yet the log must still hold a
  // single warning.
  SetNow(D(2025, 1, 3, 12, 0, 0));
  EXPECT_FALSE(Song(2).IsBirthdayBonus());
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_NE(log.texts[0].find("song 2"), std::string::npos) << log.texts[0];
}

}  // namespace
}  // namespace gn
