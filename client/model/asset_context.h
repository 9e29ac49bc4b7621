#pragma once
// The server's asset list of the master data: the asset version of the whole
// list and, per record type's class name, where its table file lies and its
// version. The members keep the server's order: the tables load in it and the
// asset context file is written in it.

#include <cstdint>
#include <string>

#include "foundation/json/json.h"

namespace gn {

struct AssetContext {
  struct Context {
    std::string file;  // a full address, or the decimal code of a URL-table entry
    int32_t version = 0;

    GN_JSON_BIND(Context) {
      GN_JSON_FIELD(file);
      GN_JSON_FIELD(version);
    }
  };

  int32_t version = 0;
  Json::OrderedMap<Context> context;

  // The list as indented JSON, for logs.
  std::string ToString() const { return Json::WriteIndented(*this); }

  GN_JSON_BIND(AssetContext) {
    GN_JSON_FIELD(version);
    GN_JSON_FIELD(context);
  }
};

}  // namespace gn
