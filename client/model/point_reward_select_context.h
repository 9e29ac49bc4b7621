#pragma once
// One pending card choice: the grade and themes to choose a card from.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/json/json.h"

namespace gn {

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
