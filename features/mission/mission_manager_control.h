#pragma once
// The condition vocabulary of missions and the client-side evaluator built
// on it. A condition object's keys are the ConditionType member names,
// matched case-sensitively. The evaluator matches a finished play or the
// completion of a mission against the stored missions and works out how far
// each would advance; the amounts go to CompletNotice, which ignores them:
// progress is counted by the server alone. No flow calls the evaluator's
// entry points; the vocabulary is what the tables, the server's states and
// the mission popup read.
//
// A key that is no member name makes its mission not advance.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "data/asset/records/asset_base.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_detail_control.h"

namespace gn {

class MissionManagerControl {
 public:
  enum class ConditionType : int32_t {
    play = 0,
    group = 1,
    music = 2,
    difficult = 3,
    sperfect = 4,
    perfect = 5,
    good = 6,
    miss = 7,
    score = 8,
    cardshop = 9,
    artist = 10,
    theme = 11,
    grade = 12,
    upgradeout = 13,
    unduplicate = 14,
    missiongroup = 15,
    success = 16,
  };
  enum class MusicClearType : int32_t { NONE = -1, CLEAR = 0, PLAY = 1 };
  enum class CardUpgradeoutType : int32_t { NONE = -1, INCLUDE = 0, EXCLUDE = 1 };
  enum class CardUnduplicateType : int32_t { NONE = -1, NO_CHECK = 0, CHECK = 1 };
  enum class CardIntensifySuccessType : int32_t { NONE = -1, TRY = 0, SUCCESS = 1 };
  enum class CardShopType : int32_t { NONE = 0, DRAW_CARD = 1, DIAMOND_DRAW_CARD = 2, STORE_BUY_CARD = 3 };

  struct ConditionKey {
    std::string_view name;
    ConditionType type;
  };
  // Every key in value order.
  static std::span<const ConditionKey> ConditionKeys();
  static std::optional<ConditionType> ParseConditionType(std::string_view key);

  // What a finished play offers the music matcher: the song, the difficulty
  // and the judgement counts with the long notes' added (s-perfect, perfect,
  // good, miss from LongNoteCombo 3, 2, 1, 0).
  struct PlayFacts {
    int32_t group = -1;
    int32_t music = -1;
    int32_t difficult = -1;
    int64_t sperfect = 0;
    int64_t perfect = 0;
    int64_t good = 0;
    int64_t miss = 0;
    int64_t score = 0;
  };
  // The last play's facts from the selected song and the play's results.
  static PlayFacts LastPlay();

  // Which period has ended: Weekly (and a reload asked) at or past the
  // weekly end, Daily (and a reload) at or past the daily end, else Max.
  static MissionControl::EVENT_TYPE GetRefreshType();

  // Filters, each reading one key of the conditions.
  static bool IsMusicCheck(const MissionConditions& c, MusicClearType clear);
  static bool IsCardShop(const MissionConditions& c, CardShopType cardshop);
  static bool IsSuccess(const MissionConditions& c, CardIntensifySuccessType success);
  static bool IsUnduplicate(const MissionConditions& c);
  static bool IsUpgradeout(const MissionConditions& c);
  static bool IsMissionGroupCheck(const MissionConditions& c, int32_t missiongroup);

  // Matchers: how far a mission advances.
  static int32_t Condition_Music(const MissionConditions& c, MusicClearType clear, const PlayFacts& play);
  static int32_t Condition_EventMissionAllClear(const MissionConditions& c, int32_t missiongroup);

  // Entry points over the stored daily and weekly missions.
  static void MusicCheck(MusicClearType clear);
  static void ADWatch();
  static void MissionAllClear(MissionType type, int16_t eventCode, int32_t missiongroup);
  // Queues an event-mission notice with the title.
  static void EventUnduplicateCardMission(const std::string& title);
};

}  // namespace gn
