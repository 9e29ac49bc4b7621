#include "services/tracking_control.h"

namespace gn {
namespace {
struct TrackingState {
  bool opened = false;
  std::string version;
};
TrackingState& State() {
  static TrackingState state;
  return state;
}
}  // namespace

void TrackingControl::Open(std::string_view versionString) {
  State().opened = true;
  State().version = std::string(versionString);
}
bool TrackingControl::IsOpened() { return State().opened; }
const std::string& TrackingControl::VersionString() { return State().version; }

}  // namespace gn
