#pragma once
// The payload of the pushed invocation "selectCardAvailable".

#include <cstdint>

#include "foundation/json/json.h"

namespace gn {

struct SelectCardItem {
  int32_t itemCode = 0;  // not read by the client
  int32_t code = 0;      // the card choice that becomes available

  GN_JSON_BIND(SelectCardItem) {
    GN_JSON_FIELD(itemCode);
    GN_JSON_FIELD(code);
  }
};

}  // namespace gn
