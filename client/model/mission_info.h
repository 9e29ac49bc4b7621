#pragma once
// The state of one mission.

#include <cstdint>

#include "foundation/json/json.h"

namespace gn {

struct MissionInfo {
  int16_t code = 0;
  int32_t category = 0;  // 0 daily, 1 weekly, 2 event
  int32_t status = 0;    // 0 running, 1 claimable, 2 reward received
  int32_t progress = 0;
  int32_t progressId = 0;
  int64_t createdAt = 0;  // Unix milliseconds
  Json::RawJson conditionScript;
  int16_t eventCode = 0;
  int16_t groupCode = 0;

  GN_JSON_BIND(MissionInfo) {
    GN_JSON_FIELD(code);
    GN_JSON_FIELD(category);
    GN_JSON_FIELD(status);
    GN_JSON_FIELD(progress);
    GN_JSON_FIELD(progressId);
    GN_JSON_FIELD(createdAt);
    GN_JSON_FIELD(conditionScript);
    GN_JSON_FIELD(eventCode);
    GN_JSON_FIELD(groupCode);
  }
};

}  // namespace gn
