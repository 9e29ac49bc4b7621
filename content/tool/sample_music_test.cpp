// The sample music catalogue: the committed tables are the formula's, and
// the set holds what the catalogue's runs need (300 shown songs over solo
// artists and groups, two parent groups, artists with birthdays, releases
// over the years, hidden songs and games, locked and linked songs, every
// music type), every row in the forms the game reads.

#include "content/tool/sample_music.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "content/tool/content_builder.h"
#include "devserver/master_data.h"
#include "engine/device/test_support.h"

namespace gn::content {
namespace {

// The tables WriteMusicTables rewrites. It reads each one before writing, so a folder needs all of
// them.
constexpr const char* kTables[] = {"MusicData", "ArtistData", "GroupData", "MajorGroupData", "HiddenGameData",
                                   "LocaleData"};

// Windows such as "now-10d" are resolved after parsing, because the test below reads displayEndAt
// as an integer.
rapidjson::Document Rows(const char* table) {
  rapidjson::Document doc;
  const std::string text = engine::devtest::ReadFile(DefaultSourceFolder() + "/" + table + ".json");
  doc.Parse(text.c_str());
  devserver::ResolveRelativeDays(doc);
  return doc;
}

// Compares byte for byte, so a changed formula fails until the committed tables are written again,
// and so does a hand-made row laid out differently from WriteTable's indentation.
TEST(SampleMusic, TheCommittedTablesAreTheFormulasAndWritingThemAgainChangesNothing) {
  engine::devtest::TempFolder again;
  // Works on copies, as the tables are rewritten in place and the committed ones are the
  // reference.
  for (const char* table : kTables)
    std::filesystem::copy_file(DefaultSourceFolder() + "/" + table + ".json", again.File(std::string(table) + ".json"));
  std::string error;
  ASSERT_TRUE(WriteMusicTables(again.Path(), &error)) << error;
  for (const char* table : kTables)
    EXPECT_EQ(engine::devtest::ReadFile(again.File(std::string(table) + ".json")),
              engine::devtest::ReadFile(DefaultSourceFolder() + "/" + table + ".json"))
        << table;
}

TEST(SampleMusic, HoldsTheCataloguesCasesInTheGamesForms) {
  const auto songs = Rows("MusicData"), artists = Rows("ArtistData"), groups = Rows("GroupData"),
             majors = Rows("MajorGroupData"), games = Rows("HiddenGameData"), locale = Rows("LocaleData");
  // Both maps point into the documents above, which therefore have to live, unmodified, until the
  // test ends.
  std::map<int64_t, const rapidjson::Value*> texts, groupOf;
  for (const auto& row : locale.GetArray()) texts[row["code"].GetInt64()] = &row;
  // Dereferencing the string gives its first character, which is zero for an empty text, so a
  // blank column fails just as a missing row does.
  auto hasTexts = [&](int64_t code) {
    const auto it = texts.find(code);
    return it != texts.end() && *(*it->second)["koKR"].GetString() && *(*it->second)["enUS"].GetString() &&
           *(*it->second)["esES"].GetString();
  };

  // Groups: both types, two parents, one of them gathering three groups.
  std::map<int64_t, int> gathered;
  std::set<int> types;
  for (const auto& g : groups.GetArray()) {
    groupOf[g["code"].GetInt64()] = &g;
    types.insert(g["groupType"].GetInt());
    // Only an integer names a parent; a group with another value there is not counted.
    if (g["integrateCode"].IsInt()) ++gathered[g["integrateCode"].GetInt()];
    EXPECT_TRUE(hasTexts(g["localeName"].GetInt64())) << g["code"].GetInt();
  }
  EXPECT_GE(groups.Size(), 8u);
  EXPECT_EQ(types, (std::set<int>{0, 1}));
  EXPECT_EQ(majors.Size(), 2u);
  // The formula supplies the three groups of parent 2, so the two of parent 1 have to be hand-made
  // rows.
  EXPECT_EQ(gathered, (std::map<int64_t, int>{{1, 2}, {2, 3}}));

  // Artists: every picture key filled, a birthday text "yyyy-MM-dd", among
  // them 29 February, 31 December and today.
  const std::regex day(R"(\d{4}-(\d{2}-\d{2}))");
  std::set<std::string> birthdays;
  for (const auto& a : artists.GetArray()) {
    for (const char* key : {"nameImage", "profileImage", "emptyImageSmall", "emptyImageLarge"})
      EXPECT_TRUE(std::string(a[key].GetString()).starts_with("cdn:image/artist/")) << a["code"].GetInt() << key;
    // An assertion rather than an expectation, because the lookup below would insert a null
    // pointer for a missing text and then dereference it.
    ASSERT_TRUE(hasTexts(a["birthday"].GetInt64())) << a["code"].GetInt();
    std::smatch m;
    const std::string text = (*texts[a["birthday"].GetInt64()])["koKR"].GetString();
    ASSERT_TRUE(std::regex_match(text, m, day)) << text;
    // The captured part is month and day, so the year of birth plays no role.
    birthdays.insert(m[1]);
    EXPECT_TRUE(hasTexts(a["localeName"].GetInt64()));
  }
  EXPECT_GE(artists.Size(), 40u);
  // Generated birthdays stop at day 28, so both dates depend on hand-made artists.
  EXPECT_TRUE(birthdays.count("02-29") && birthdays.count("12-31"));

  // Songs: 300 shown, 3 hidden, each naming its own media, in the forms read.
  const std::regex colour("[0-9A-F]{8}"), types_("\\d+(,\\d+)*"), codes(R"(\[\d+(,\d+)*\])");
  int shown = 0, hidden = 0, locked = 0, linked = 0, commas = 0;
  std::set<std::string> media, musicTypes;
  std::set<int> years;
  std::set<std::string> releaseDays;
  for (const auto& s : songs.GetArray()) {
    const int code = s["code"].GetInt();
    (s["isHidden"].GetBool() ? hidden : shown) += 1;
    locked += s["isLocked"].GetBool();
    // An unlinked song holds null here and adds nothing.
    linked += s["linkedMusic"].IsInt();
    EXPECT_TRUE(std::regex_match(std::string(s["albumBgColor"].GetString()), colour)) << code;
    EXPECT_TRUE(std::regex_match(std::string(s["albumFontColor"].GetString()), colour)) << code;
    EXPECT_TRUE(std::regex_match(std::string(s["musicType"].GetString()), types_)) << code;
    // Only the first type counts: "1,2" is taken as 1 and "3,0" as 3.
    musicTypes.insert(std::string(s["musicType"].GetString()).substr(0, 1));
    EXPECT_TRUE(hasTexts(s["localeName"].GetInt64())) << code;
    EXPECT_TRUE(groupOf.count(s["groupData"].GetInt64())) << code;
    commas += std::string(s["composer"].GetString()).find(',') != std::string::npos;
    // By now the song is counted and its texts, colours and group are checked; the skip also
    // passes over its artists, album and release date.
    if (code == 1004) continue;  // the timing calibration's song has no media of its own
    EXPECT_TRUE(std::regex_match(std::string(s["artistCode"].GetString()), codes)) << code;
    EXPECT_TRUE(hasTexts(s["albumName"].GetInt64())) << code;
    for (const char* key : {"album", "image", "sound", "previewSound", "qsvEasy", "qsvNormal", "qsvHard"}) {
      const std::string url = s[key].GetString();
      EXPECT_TRUE(url.starts_with("cdn:") && url.find(std::to_string(code)) != std::string::npos) << code << key;
      // The set spans all songs and keys, so a path used twice fails even within one song.
      EXPECT_TRUE(media.insert(url).second) << url;
    }
    // Reverses WallMs before dividing into days. Song 230 is stored as 1582902000000; nine hours
    // more make it day 18321, 29 February 2020. Without the shift it would count as the 28th.
    const int64_t ms = s["releaseDate"].GetInt64() + 9LL * 3'600'000;
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{ms / 86'400'000}}};
    years.insert(static_cast<int>(ymd.year()));
    char md[8];
    std::snprintf(md, sizeof md, "%02u-%02u", static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    releaseDays.insert(md);
  }
  // The formula gives 288 shown songs and two hidden ones; the remaining 12 shown and song 1004
  // are hand-made.
  EXPECT_EQ(shown, 300);
  EXPECT_EQ(hidden, 3);
  EXPECT_GE(locked, 3);
  EXPECT_GE(linked, 2);
  EXPECT_GT(commas, 0);
  EXPECT_EQ(musicTypes, (std::set<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_GE(years.size(), 5u);
  EXPECT_TRUE(releaseDays.count("02-29") && releaseDays.count("12-30"));

  // Hidden games: rates 1, 0.5 and 0, a forced difficulty, one window that
  // holds now and one that has ended.
  std::set<double> rates;
  int forced = 0, running = 0, ended = 0;
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  for (const auto& g : games.GetArray()) {
    rates.insert(g["rate"].GetDouble());
    forced += g.HasMember("forceDifficult");
    // Games 1 and 3 have no window and count in neither group; game 2 ends 30 days ahead and game
    // 4 ended 10 days ago.
    if (g.HasMember("displayEndAt")) (g["displayEndAt"].GetInt64() < now ? ended : running) += 1;
  }
  EXPECT_EQ(games.Size(), 4u);
  // Exact comparison works because 0, 0.5 and 1 have exact binary forms and survive being written
  // with one decimal.
  EXPECT_EQ(rates, (std::set<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(forced, 1);
  EXPECT_EQ(running, 1);
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace gn::content
