/*
 * Turns a stored mission into the texts of its row and the action of its go button. The mission's
 * type picks the branch, its own conditions supply the values, and the table data supplies the
 * patterns and the URI. The functions keep no state between calls; they look up songs, groups and
 * localized texts as needed and hand back plain values, leaving it to the caller to carry out an
 * action.
 */
#include "features/mission/mission_rows.h"

#include "data/locale_codes.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"

namespace gn::MissionRows {

namespace {

// Difficulty 1 reads text 70003005 and 2 reads 70003006, so the three texts must keep consecutive
// codes.
constexpr int32_t kDifficultEasy = 70003004;  // + the difficulty: easy, normal, hard

// GoMission takes the first row that matches, so a type should stand here once. A type listed here
// never reaches the URI branches.
constexpr NoticeRow kNoticeRows[] = {
    {MissionType::DAILY_MISSION_CLEAR, 34},
    {MissionType::AD_WATCH, 36},
    {MissionType::DAILY_MISSION_CLEAR_FOR_WEEKLY, 35},
    {MissionType::WEEKLY_MISSION_CLEAR, 37},
};

// An unknown code gives an empty name, so a description can still be formatted without the group.
std::string GroupName(int32_t code) {
  const GroupControl::Data* group = GroupControl::Find(static_cast<int16_t>(code));
  return group != nullptr ? group->Name() : std::string();
}

std::string DifficultText(int32_t difficult) { return LocaleControl::GetString(kDifficultEasy + difficult); }

std::string Separated(int64_t value) { return Ext::String::StringExtension::ToSeparatedString(value, ',', 3, false, 0); }

}  // namespace

// The span stays valid for the whole run, as the table is static.
std::span<const NoticeRow> NoticeRows() { return kNoticeRows; }

// The order of the arguments is fixed by the patterns: group, song, difficulty for a song clear,
// and group, difficulty for a group clear.
std::string DescribeCondition(const MissionControl::Data& mission) {
  const MissionConditions& c = mission.Conditions();
  const std::string pattern = mission.assetData.Description();
  switch (mission.Type()) {
    case MissionType::MUSIC_CLEAR: {
      // The group comes from the song found, not from a "group" condition. Without a song both
      // names are empty, but the difficulty is still filled in.
      const int32_t code = c.ValueOr("music", -1);
      const MusicControl::Data* song = MusicControl::GetData(static_cast<int16_t>(code));
      return Format(pattern, song ? GroupName(song->GroupCode()) : std::string(),
                    song ? song->MusicName() : std::string(), DifficultText(c.ValueOr("difficult", -1)));
    }
    case MissionType::ARTIST_CLEAR:
      return Format(pattern, GroupName(c.ValueOr("group", -1)), DifficultText(c.ValueOr("difficult", -1)));
    // The target goes in as a bare number, so 10000 reads "10000" here but "10,000" in the
    // progress text.
    default: return Format(pattern, mission.assetData.CompleteCount());
  }
}

std::string ProgressText(int64_t progress, int64_t target) { return Separated(progress) + "/" + Separated(target); }

// The order of the checks matters: the notice table first, then the two clear types, then the
// plain URI. A mission that fits none of them keeps the default action, Nothing, and the popup
// stays open.
GoAction GoMission(const MissionControl::Data& mission) {
  GoAction go;
  const MissionConditions& c = mission.Conditions();
  const std::string& uri = mission.assetData.UriString();
  const MissionType type = mission.Type();
  for (const NoticeRow& row : kNoticeRows) {
    if (row.type != type) continue;
    go.kind = GoAction::Kind::Notice;
    go.popupCode = row.popupCode;
    const std::string first = LocalePopupControl::GetString(row.popupCode, LocaleType::Message, 0);
    go.message = Format(first, mission.assetData.CompleteCount());
    return go;
  }
  // Stands before the empty check on purpose of the result: these types give OpenUri even when the
  // table has no URI.
  if (type == MissionType::ARTIST_CLEAR || type == MissionType::MUSIC_CLEAR) {
    const char* key = type == MissionType::ARTIST_CLEAR ? "group" : "music";
    go.kind = GoAction::Kind::OpenUri;
    go.uri = Format(uri, c.ValueOr(key, -1), c.ValueOr("difficult", -1));
    go.closesPopup = true;
    return go;
  }
  if (uri.empty()) return go;
  go.kind = GoAction::Kind::OpenUri;
  go.uri = uri;
  go.closesPopup = true;
  return go;
}

}  // namespace gn::MissionRows
