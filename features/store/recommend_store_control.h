#pragma once
// The recommended products of this channel, by code in table order, and the
// version of their table in the asset list. Rebuilt at each master-data
// opening; the version stays until it is set again.

#include <cstdint>

#include "data/asset/table_control.h"
#include "features/store/channel_filter.h"

namespace gn {

class RecommendStoreControl : public TableControl<RecommendStoreControl, RecommendStoreData> {
 public:
  static bool Keep(const RecommendStoreData& row) { return IsOfferedOnThisChannel(row); }
  static int32_t Version() { return VersionValue(); }
  static void SetVersion(int32_t version) { VersionValue() = version; }

 private:
  static int32_t& VersionValue() {
    static int32_t version = 0;
    return version;
  }
};

}  // namespace gn
