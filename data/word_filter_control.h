#pragma once
// The words masked in the gift messages that players write, in table order.
// Rebuilt from the word-filter table at each master-data opening.

#include <string>
#include <vector>

namespace gn {

class WordFilterControl {
 public:
  // Closes, then lists each record's keyword in table order (a closed table
  // leaves the list empty).
  static void Open();
  // When open: marks closed and drops the list.
  static void Close();
  static bool IsOpened();
  static const std::vector<std::string>& liWordFilter();
};

}  // namespace gn
