#pragma once
// The offerwall and analytics service. For now: open with the app version.

#include <string>
#include <string_view>

namespace gn {

class TrackingControl {
 public:
  static void Open(std::string_view versionString);
  static bool IsOpened();
  static const std::string& VersionString();
};

}  // namespace gn
