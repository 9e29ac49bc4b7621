#pragma once
// The card shown beside a player's name in profiles and ranking rows.

#include <cstdint>

#include "client/model/protocol_enums.h"
#include "foundation/json/json.h"

namespace gn {

struct LeaderCard {
  int16_t cardID = 0;
  CardGrade grade{};
  int16_t level = 0;

  GN_JSON_BIND(LeaderCard) {
    GN_JSON_KEY(cardID, "c");
    GN_JSON_KEY(grade, "g");
    GN_JSON_KEY(level, "l");
  }
};

}  // namespace gn
