/*
 * Keeps the last reported event and a running count in one process-wide state, then passes the
 * event on to the current analytics provider. The same state holds the app version, cohort values
 * and user level, which are stored and read back. Opening only records the version and a flag;
 * TrackEvent does not look at that flag. Adjust events are kept apart and do not touch the event
 * count.
 */
#include "services/tracking_control.h"

#include <map>

#include "engine/services/analytics.h"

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

// A second call replaces the version and leaves the event count, cohorts and level as they were.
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
  // The one stored event is overwritten in place. Every field is assigned, so omitted arguments
  // clear their slots and nothing of the previous event remains. Do not pass views into
  // LastEvent(), since its strings change one after another here.
  Event& e = State().last;
  e.category.assign(category);
  e.name.assign(name);
  e.parameter1.assign(parameter1);
  e.parameter2.assign(parameter2);
  e.value1Name.assign(value1Name);
  e.value1 = value1;
  e.value2Name.assign(value2Name);
  e.value2 = value2;
  e.value3Name.assign(value3Name);
  e.value3 = value3;
  // The event and the count are complete before the provider is called, so it can already read
  // both.
  ++State().events;
  // Forwarded unchanged to the device's analytics service.
  engine::Analytics::Current().TrackEvent(e);
}
// The reference follows the stored event and shows the next one after another TrackEvent; before
// the first it is empty.
const TrackingControl::Event& TrackingControl::LastEvent() { return State().last; }
int32_t TrackingControl::EventCount() { return State().events; }

void TrackingControl::SetCustomCohort(int32_t index, std::string_view value) {
  State().cohorts[index] = std::string(value);
}
std::string TrackingControl::CustomCohort(int32_t index) {
  // Looks up without inserting. An index that was not set reads as empty text, the same as one set
  // to empty text.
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

void TrackingControl::TrackAdjustEvent(AdjustEvent event) {
  // NONE also keeps the earlier record: after Start, NONE leaves LastAdjustEvent at 6. A result of
  // 0 means that no event has been recorded.
  if (event == AdjustEvent::NONE) return;
  LastAdjust() = static_cast<int32_t>(event);
}
int32_t TrackingControl::LastAdjustEvent() { return LastAdjust(); }

}  // namespace gn
