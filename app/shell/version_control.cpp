#include "app/shell/version_control.h"

namespace gn {
namespace {
struct VersionState {
  bool opened = false;
  std::string versionString = "1.0.0";
  int32_t versionBuiltIn = 0;
};
VersionState& State() {
  static VersionState state;
  return state;
}
}  // namespace

void VersionControl::Open() { State().opened = true; }
bool VersionControl::IsOpened() { return State().opened; }
const std::string& VersionControl::VersionString() { return State().versionString; }
int32_t VersionControl::VersionBuiltIn() { return State().versionBuiltIn; }

}  // namespace gn
