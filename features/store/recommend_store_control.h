#pragma once
// The recommended products of this channel, by code in table order, and the
// version of their table in the asset list. Rebuilt at each master-data
// opening; the version stays until it is set again. The display lists split
// the products into those shown now and those outside their display term.

#include <cstdint>
#include <vector>

#include "data/asset/table_control.h"
#include "features/store/channel_filter.h"

namespace gn {

class RecommendStoreControl : public TableControl<RecommendStoreControl, RecommendStoreData> {
 public:
  static bool Keep(const RecommendStoreData& row) { return IsOfferedOnThisChannel(row); }
  static int32_t Version() { return VersionValue(); }
  static void SetVersion(int32_t version) { VersionValue() = version; }

  // Rebuilds both lists, sorted by display order; nothing while closed.
  static void UpdateDisplayList();
  static const std::vector<int32_t>& DisplayList();
  static const std::vector<int32_t>& HiddenList();
  // Rebuilds so far (the store screens refresh when it changes).
  static int32_t UpdateCount();

 private:
  static int32_t& VersionValue() {
    static int32_t version = 0;
    return version;
  }
};

}  // namespace gn
