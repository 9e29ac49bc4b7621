#pragma once
// The build's version. For now: open, the three-part app version and the
// version of the data built into the app.

#include <cstdint>
#include <string>

namespace gn {

class VersionControl {
 public:
  static void Open();
  static bool IsOpened();
  static const std::string& VersionString();
  static int32_t VersionBuiltIn();
};

}  // namespace gn
