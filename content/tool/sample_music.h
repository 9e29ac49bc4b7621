#pragma once
// The sample's music catalogue beyond its hand-made first songs, made by a
// formula (content/README.md, "Music catalogue") so that a test can predict
// any row: songs 201 to 490 over the groups 1 to 27, the solo artists of
// groups 7 to 24 and the three groups 25 to 27 of the parent group 2, the
// hidden games, and the locale texts of their names, albums and birthdays.

#include <cstdint>
#include <string>

namespace gn::content {

constexpr int32_t kFirstGeneratedSong = 201;
constexpr int32_t kLastGeneratedSong = 490;
// The generated songs that are full songs (40 beats with full charts); the
// others are short (8 beats with a note each beat).
constexpr int32_t kLastFullGeneratedSong = 212;
// Two generated songs are hidden; with the hand-made 1004 they are the three.
constexpr int32_t kHiddenSongs[] = {489, 490};
// The songs released on 29 February and on 30 December.
constexpr int32_t kLeapDaySong = 230;
constexpr int32_t kYearEndSong = 240;

// Whether a song code is one the formula makes.
bool IsGeneratedSong(int32_t code);

// Rewrites MusicData, ArtistData, GroupData, MajorGroupData, HiddenGameData
// and LocaleData of a source folder: the hand-made rows stay as they are
// (indented, in their order), the formula's rows follow, one compact row a
// line, replacing the rows of the formula's codes the files held before.
bool WriteMusicTables(const std::string& sourceFolder, std::string* error);

}  // namespace gn::content
