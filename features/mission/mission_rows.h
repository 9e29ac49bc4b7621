#pragma once
// What one row of the mission popup shows and what its go button does,
// worked out from a stored mission: the described condition, the progress
// texts, and the go table by the mission's kind.

#include <cstdint>
#include <span>
#include <string>

#include "data/asset/records/asset_base.h"
#include "features/mission/mission_control.h"

namespace gn {

namespace MissionRows {

// The mission's description filled from the entry's own conditions: a song
// clear names the song's group, the song and the difficulty; a group clear
// the group and the difficulty; any other kind the target. A missing key
// reads -1.
std::string DescribeCondition(const MissionControl::Data& mission);

// "progress/target", each number with "," between groups of three digits.
std::string ProgressText(int64_t progress, int64_t target);

// What a go button does.
struct GoAction {
  enum class Kind { OpenUri, Notice, Nothing };
  Kind kind = Kind::Nothing;
  std::string uri;           // OpenUri: the app URI to open
  int32_t popupCode = 0;     // Notice: the popup text
  std::string message;       // Notice: its first message filled with the target
  bool closesPopup = false;  // the mission popup closes after it
};

// The kinds whose go button opens a notice, with its popup text.
struct NoticeRow {
  MissionType type;
  int32_t popupCode;
};
std::span<const NoticeRow> NoticeRows();

GoAction GoMission(const MissionControl::Data& mission);

}  // namespace MissionRows

}  // namespace gn
