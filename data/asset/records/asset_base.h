#pragma once
// The key bases of the master-data records and the enumerations their fields
// carry. Every record type derives from one key base; its one field is the
// row's key and always travels under the JSON key "code", so the width of a
// table's key is the width of its record's base.

#include <cstdint>
#include <string>

#include "client/model/language.h"
#include "client/model/payment_category.h"
#include "client/model/protocol_enums.h"
#include "client/model/record_interfaces.h"
#include "foundation/json/json.h"

namespace gn {

struct IAsset {
  int16_t code = 0;
  GN_JSON_BIND(IAsset) { GN_JSON_FIELD(code); }
};

struct IAsset32 {
  int32_t code32 = 0;
  GN_JSON_BIND(IAsset32) { GN_JSON_KEY(code32, "code"); }
};

struct IAsset64 {
  int64_t code64 = 0;
  GN_JSON_BIND(IAsset64) { GN_JSON_KEY(code64, "code"); }
};

// A text key; no record type uses it.
struct IAssetStr {
  std::string codeStr;
  GN_JSON_BIND(IAssetStr) { GN_JSON_KEY(codeStr, "code"); }
};

// An artist's position in the group.
enum class PositionType : int32_t { VOCAL = 0, DANCE = 1, RHYTHM = 2 };

enum class Difficult : int32_t { EASY = 0, NORMAL = 1, HARD = 2 };

// Where a popup-store product is offered.
enum class PrintSight : int32_t { LOBBY = 0, SELECT_MUSIC = 1, INGAME = 2, RESULT = 3, INVENTORY = 4, CARD_BOOK = 5 };

// The player action that offers a popup-store product.
enum class ActionType : int32_t {
  ENTRY = 0,
  SHORTAGE_HEADPHONE = 1,
  GAME_OVER = 2,
  GAME_CLEAR = 3,
  UNLOCK_MISSION = 4,
  CHALLENGE_SUCCEED = 5,
  CHALLENGE_FAILED = 6,
  CARD_INTENSIFY = 7,
  CARD_UPGRADE = 8,
  CARDBOOK_REWARD = 9,
};

enum class EventManagementType : int32_t { NONE = 0, COLLECT = 1, MISSION = 2 };

// The kind of a mission's condition: daily, weekly and event kinds.
enum class MissionType : int32_t {
  ARTIST_CLEAR = 0,
  MUSIC_CLEAR = 1,
  CARD_INTENSIFY = 2,
  CARDPACK_BUY = 3,
  GLINT_NOVA_LEAGUE_PLAY = 4,
  DAILY_MISSION_CLEAR = 5,
  MUSIC_PLAY = 1000,
  CARD_INTENSIFY_FOR_WEEKLY = 1001,
  CARDPACK_BUY_FOR_WEEKLY = 1002,
  GLINT_NOVA_LEAGUE_PLAY_FOR_WEEKLY = 1003,
  AD_WATCH = 1004,
  DAILY_MISSION_CLEAR_FOR_WEEKLY = 1005,
  WEEKLY_MISSION_CLEAR = 1006,
  EVENT_NOVA_LEAGUE = 5000,
  EVENT_CLEAR_COUNT = 5001,
  EVENT_GATHER_CARD = 5002,
  EVENT_CARD_INTENSIFY_TRY = 5003,
  EVENT_MISSION_CLEAR = 5004,
  NONE = 5005,
};

}  // namespace gn
