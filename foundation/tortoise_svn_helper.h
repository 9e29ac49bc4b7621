#pragma once
// The authoring tools' version-control command runner. On the device it runs
// nothing and reports success.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace gn::Ext::VersionControl {

class TortoiseSVNHelper {
 public:
  enum class SVN_COMMAND : int32_t { COMMIT = 0, UPDATE = 1, LOG = 2 };
  static constexpr std::array<std::string_view, 3> commands = {"commit", "update", "log"};

  // Calls onFinished(true) at once when it is given.
  static void SVNCommand(SVN_COMMAND command, std::string_view path, const std::function<void(bool)>& onFinished);
};

}  // namespace gn::Ext::VersionControl
