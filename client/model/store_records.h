#pragma once
// The store's counts: buys of recommended items, stock of limited items,
// purchase events, point rewards of card-pack buys and card choices.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/json/json.h"

namespace gn {

struct RecommendBuyCount {
  int16_t code = 0;
  int64_t buyCount = 0;

  GN_JSON_BIND(RecommendBuyCount) {
    GN_JSON_KEY(code, "recommendStoreCode");
    GN_JSON_KEY(buyCount, "buyCnt");
  }
};

struct LimitedBuyCount {
  int16_t code = 0;
  int64_t remainCount = 0;

  GN_JSON_BIND(LimitedBuyCount) {
    GN_JSON_KEY(code, "storeCode");
    GN_JSON_KEY(remainCount, "remainCount");
  }
};

struct PurchaseEventStatus {
  int16_t code = 0;
  int16_t count = 0;

  GN_JSON_BIND(PurchaseEventStatus) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(count);
  }
};

// One point reward of card-pack buys.
struct PointRewardInfo {
  int32_t pointDataCode = 0;
  int32_t point = 0;
  bool isAvailable = false;
  int16_t grade = 0;
  std::vector<std::string> themeList;
  int16_t category = 0;

  GN_JSON_BIND(PointRewardInfo) {
    GN_JSON_FIELD(pointDataCode);
    GN_JSON_FIELD(point);
    GN_JSON_FIELD(isAvailable);
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(themeList);
    GN_JSON_FIELD(category);
  }
};

// The payloads of the server's pushed invocations whose names the game's
// own classes also use: the card list's item component of the same name
// (features/card_book/ticket/select_card_item.h) is linked into the same
// program, so the payload keeps a scope of its own.
namespace pushed {

// A card choice that became available.
struct SelectCardItem {
  int32_t itemCode = 0;
  int32_t code = 0;

  GN_JSON_BIND(SelectCardItem) {
    GN_JSON_FIELD(itemCode);
    GN_JSON_FIELD(code);
  }
};

}  // namespace pushed

}  // namespace gn
