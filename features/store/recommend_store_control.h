#pragma once
// The recommended store's display lists, as far as the membership follow-ups
// use them: the codes shown now and those outside their display term, in the
// table's order. The store screens build on it.

#include <cstdint>
#include <vector>

namespace gn {

class RecommendStoreControl {
 public:
  // Rebuilds both lists from the recommended store's table; nothing while
  // the table is closed.
  static void UpdateDisplayList();
  static const std::vector<int32_t>& DisplayList();
  static const std::vector<int32_t>& HiddenList();
  // Rebuilds so far (the store screens refresh when it changes).
  static int32_t UpdateCount();
};

}  // namespace gn
