#pragma once
// The condition vocabulary of missions and the client-side evaluator built
// on it. A condition object's keys are the ConditionType member names,
// matched case-sensitively. The evaluator matches a finished play, an
// advert, a card upgrade, cards gained or the completion of a mission
// against the stored daily, weekly and event missions and works out how far
// each would advance; the amounts go to CompletNotice, which ignores them:
// progress is counted by the server alone. No flow calls the evaluator's
// entry points; the vocabulary is what the tables, the server's states and
// the mission popup read. Each entry point answers the notices it handed
// out, in walking order.
//
// A key that is no member name makes its mission not advance.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "client/model/grant_records.h"
#include "data/asset/records/asset_base.h"
#include "features/card/inventory_control.h"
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
  // One mission's advance as handed to its CompletNotice.
  struct Notice {
    int16_t code = 0;
    int64_t amount = 0;
    bool operator==(const Notice&) const = default;
  };
  using Notices = std::vector<Notice>;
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
  // Upgrade tries on a card: `count` when every key holds (group, artist,
  // theme, grade exact, success equal to `success`), else 0.
  static int32_t Condition_CardIntensify(const MissionConditions& c, const InventoryControl::CardItem& item,
                                         int32_t count, CardIntensifySuccessType success);
  // An upgraded card: 1 when every key holds (grade at most the card's,
  // upgradeout only 0), else 0; 0 for a card outside the card table.
  static int32_t Condition_GetUpgradeCards(const MissionConditions& c, const InventoryControl::CardItem& item);
  // Cards gained by a purchase: how many of them are in the card table and
  // meet every key (grade at most the record's, cardshop the purchase kind).
  static int32_t Condition_GetCards(const MissionConditions& c, const std::vector<Card>& cards, CardShopType cardshop);
  static int32_t Condition_EventMissionAllClear(const MissionConditions& c, int32_t missiongroup);

  // Entry points. Daily missions are evaluated while no period has ended,
  // weekly ones unless the week has, event missions always.
  static Notices MusicCheck(MusicClearType clear);
  static Notices ADWatch();
  // `results` holds one result per try, 0 for a success.
  static Notices CardIntensify(const InventoryControl::CardItem& item, const std::vector<int32_t>& results);
  static Notices EventCardUpgrade(const InventoryControl::CardItem& item);
  static Notices GetCardPack(const std::vector<Card>& cards, CardShopType cardshop);
  static Notices EventGetCardPack(const std::vector<Card>& cards, CardShopType cardshop);
  static Notices MissionAllClear(MissionType type, int16_t eventCode, int32_t missiongroup);
  // Queues an event-mission notice with the title.
  static void EventUnduplicateCardMission(const std::string& title);
};

}  // namespace gn
