#pragma once
// The remaining stock of one limited item; carried by the pushed invocation
// "limitedRecommendStore".

#include <cstdint>

#include "foundation/json/json.h"

namespace gn {

struct LimitedBuyCount {
  int16_t code = 0;
  int64_t remainCount = 0;

  GN_JSON_BIND(LimitedBuyCount) {
    GN_JSON_KEY(code, "storeCode");
    GN_JSON_FIELD(remainCount);
  }
};

}  // namespace gn
