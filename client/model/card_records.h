#pragma once
// The records of the card book and of card upgrades.

#include <cstdint>
#include <vector>

#include "client/model/grant_records.h"
#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"
#include "foundation/json/json.h"

namespace gn {

// One card registered in a card book.
struct CardBookInfo {
  int16_t cardID = 0;
  CardGrade grade{};
  int64_t createdAt = 0;

  GN_JSON_BIND(CardBookInfo) {
    GN_JSON_FIELD(cardID);
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(createdAt);
  }
};

// The answer of a card upgrade or intensify.
struct CardIntensify {
  std::vector<int32_t> intensifyResult;
  Card card;  // the target card after the operation
  RecentProvide provide;

  GN_JSON_BIND(CardIntensify) {
    GN_JSON_FIELD(intensifyResult);
    GN_JSON_FIELD(card);
    GN_JSON_FIELD(provide);
  }
};

}  // namespace gn
