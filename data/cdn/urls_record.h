#pragma once
// The record of the URL table: one CDN file of the master data, keyed by its
// 64-bit code (travelling as "code"). It stands here until the master-data
// record types (with their key bases) land; they declare the same fields.

#include <cstdint>
#include <string>

#include "foundation/json/json.h"

namespace gn {

struct URLs {
  int64_t code64 = 0;
  std::string url;
  std::string version;
  int64_t size = 0;
  std::string modifiedAt;
  bool isExist = false;

  GN_JSON_BIND(URLs) {
    GN_JSON_KEY(code64, "code");
    GN_JSON_FIELD(url);
    GN_JSON_FIELD(version);
    GN_JSON_FIELD(size);
    GN_JSON_FIELD(modifiedAt);
    GN_JSON_FIELD(isExist);
  }
};

}  // namespace gn
