#pragma once
// The records that a grant's context names: owned cards, ticket counts,
// profile images and pending card choices.

#include <cstdint>
#include <string>
#include <vector>

#include "client/model/payment_category.h"
#include "client/model/protocol_enums.h"
#include "foundation/json/json.h"

namespace gn {

// One owned card; the account's card table keys them by objectID.
struct Card {
  int64_t objectID = 0;
  int16_t energy = 0;
  int16_t score = 0;
  int16_t level = 0;
  int16_t cardID = 0;
  CardGrade grade{};
  bool isEquip = false;
  bool isLock = false;

  GN_JSON_BIND(Card) {
    GN_JSON_FIELD(objectID);
    GN_JSON_FIELD(energy);
    GN_JSON_FIELD(score);
    GN_JSON_FIELD(level);
    GN_JSON_FIELD(cardID);
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(isEquip);
    GN_JSON_FIELD(isLock);
  }
};

// A count of consumable tickets of one kind (SELECT_CARD, SELECT_ARTIST,
// SELECT_GROUP or JUMPUP_TICKET) and code.
struct ConsumableItemCount {
  PaymentCategory paymentCategory{};
  int32_t code = 0;
  int64_t count = 0;

  ConsumableItemCount() = default;
  ConsumableItemCount(PaymentCategory kind, int32_t itemCode, int64_t itemCount)
      : paymentCategory(kind), code(itemCode), count(itemCount) {}

  GN_JSON_BIND(ConsumableItemCount) {
    GN_JSON_KEY(paymentCategory, "category");
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(count);
  }
};

// One profile image granted.
struct ProfileContext {
  int64_t objectID = 0;
  int64_t owner = 0;
  int32_t profileCode = 0;
  int64_t createdAt = 0;

  GN_JSON_BIND(ProfileContext) {
    GN_JSON_FIELD(objectID);
    GN_JSON_FIELD(owner);
    GN_JSON_FIELD(profileCode);
    GN_JSON_FIELD(createdAt);
  }
};

// One pending card choice: the grade and the themes to choose a card from.
struct PointRewardSelectContext {
  int32_t grade = 0;
  std::vector<std::string> themeList;
  bool isLimited = false;

  GN_JSON_BIND(PointRewardSelectContext) {
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(themeList);
    GN_JSON_FIELD(isLimited);
  }
};

}  // namespace gn
