#include "services/tracking_control.h"

#include <map>

namespace gn {
namespace {
struct TrackingState {
  bool opened = false;
  std::string version;
  TrackingControl::Event last;
  int32_t events = 0;
  std::map<int32_t, std::string> cohorts;
  int32_t userLevel = 0;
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

void TrackingControl::TrackEvent(std::string_view category, std::string_view name, std::string_view parameter1,
                                 std::string_view parameter2, std::string_view value1Name, int64_t value1,
                                 std::string_view value2Name, int64_t value2, std::string_view value3Name,
                                 int64_t value3) {
  State().last = Event{std::string(category),   std::string(name),       std::string(parameter1),
                       std::string(parameter2), std::string(value1Name), value1,
                       std::string(value2Name), value2,                  std::string(value3Name),
                       value3};
  ++State().events;
}
const TrackingControl::Event& TrackingControl::LastEvent() { return State().last; }
int32_t TrackingControl::EventCount() { return State().events; }

void TrackingControl::SetCustomCohort(int32_t index, std::string_view value) {
  State().cohorts[index] = std::string(value);
}
std::string TrackingControl::CustomCohort(int32_t index) {
  auto it = State().cohorts.find(index);
  return it == State().cohorts.end() ? std::string() : it->second;
}
void TrackingControl::SetUserLevel(int32_t level) { State().userLevel = level; }
int32_t TrackingControl::UserLevel() { return State().userLevel; }

namespace {
int32_t& LastAdjust() {
  static int32_t last = 0;
  return last;
}
}  // namespace

void TrackingControl::TrackAdjustEvent(AdjustEvent event) { LastAdjust() = static_cast<int32_t>(event); }
int32_t TrackingControl::LastAdjustEvent() { return LastAdjust(); }

}  // namespace gn
