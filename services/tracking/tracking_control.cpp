/*
 * Forwards events, user properties and placement calls to the analytics service installed at the
 * time, and keeps in one shared state what callers can read back or still wait for. Open has to
 * run before placement answers can arrive, because it hooks the handlers. A request made while
 * connected records the placement's name and its callback; a show goes to the service just for a
 * recorded name; the handlers then find the waiting callback in the state and answer it.
 * Attribution events take a separate path, by token, to the attribution tracker.
 */
#include "services/tracking/tracking_control.h"

#include <map>
#include <set>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"
#include "foundation/project_info.h"
#include "native/audio/bgm_player.h"

namespace gn {
namespace {

struct TrackingState {
  bool opened = false;
  std::string version;
  TrackingControl::Event last;
  int32_t events = 0;
  int32_t lastAdjust = 0;
  std::map<int32_t, std::string> cohorts;
  int32_t userLevel = -1;
  // The placements made so far, by name (TJPlacements).
  std::set<std::string, std::less<>> placements;
  // One slot for each kind, not for each placement: a request for a second placement takes over
  // the slot of the first.
  std::function<void(bool)> requestCallback;
  std::function<void(bool)> showCallback;
};
TrackingState& State() {
  static TrackingState state;
  return state;
}

// Looked up at every call, so a service installed later is used from the next call on.
engine::Analytics& Service() { return engine::Analytics::Current(); }

}  // namespace

void TrackingControl::Open(std::string_view versionString) {
  State().opened = true;
  State().version = std::string(versionString);
  // The version and sender id go to the service installed now; one installed afterwards gets them
  // through another Open.
  Service().SetAppDataVersion(versionString);
  Service().SetPushSenderId(ProjectInfo::TapjoyInfo::TapjoySDKSenderID());
  engine::PlacementEvents hooks;
  hooks.requestSuccess = &OnRequestSuccess;
  hooks.requestFailure = &OnRequestFailure;
  hooks.contentReady = &OnContentReady;
  hooks.contentShow = &OnContentShow;
  hooks.contentDismiss = &OnContentDismiss;
  hooks.purchaseRequest = &OnPurchaseRequest;
  hooks.rewardRequest = &OnRewardRequest;
  engine::Analytics::Hook(std::move(hooks));
  // The device's service reports its connection at once; the desktop's never
  // connects.
  if (Service().IsConnected())
    OnConnectSuccess();
  else
    OnConnectFailure();
}
bool TrackingControl::IsOpened() { return State().opened; }
const std::string& TrackingControl::VersionString() { return State().version; }

const std::string& TrackingControl::GetSDKKey() { return ProjectInfo::TapjoyInfo::TapjoySDKKeyAndroid_Real(); }

void TrackingControl::OnConnectSuccess() { SetCustomCohort(1, "Android"); }

void TrackingControl::SetUserID(std::string_view id) { Service().SetUserId(id); }
void TrackingControl::SetUserLevel(int32_t level) {
  State().userLevel = level;
  Service().SetUserLevel(level);
}
int32_t TrackingControl::UserLevel() { return State().userLevel; }
void TrackingControl::SetUserFriendCount(int32_t count) { Service().SetUserFriendCount(count); }
void TrackingControl::SetCustomCohort(int32_t index, std::string_view value) {
  State().cohorts[index] = std::string(value);
  Service().SetUserCohortVariable(index, value);
}
// Searches with find, since operator[] would add an empty entry for an index merely asked about.
std::string TrackingControl::CustomCohort(int32_t index) {
  auto it = State().cohorts.find(index);
  return it == State().cohorts.end() ? std::string() : it->second;
}

void TrackingControl::TrackEvent(std::string_view name, int64_t value) { TrackEvent({}, name, {}, {}, {}, value); }
void TrackingControl::TrackEvent(std::string_view category, std::string_view name, int64_t value) {
  TrackEvent(category, name, {}, {}, {}, value);
}
void TrackingControl::TrackEvent(std::string_view category, std::string_view name, std::string_view parameter1,
                                 std::string_view parameter2, int64_t value) {
  TrackEvent(category, name, parameter1, parameter2, {}, value);
}

// The shorter forms end here too, so the last event and the count cover them all; their single
// value travels as value 1 with an empty name.
void TrackingControl::TrackEvent(std::string_view category, std::string_view name, std::string_view parameter1,
                                 std::string_view parameter2, std::string_view value1Name, int64_t value1,
                                 std::string_view value2Name, int64_t value2, std::string_view value3Name,
                                 int64_t value3) {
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
  ++State().events;
  Service().TrackEvent(e);
}
const TrackingControl::Event& TrackingControl::LastEvent() { return State().last; }
int32_t TrackingControl::EventCount() { return State().events; }

std::string TrackingControl::GetAdjustEventToken(AdjustEvent event, std::string_view /*sku*/) {
  switch (event) {
    case AdjustEvent::CompleteTutorial:
      return ProjectInfo::AdjustInfo::strEvent_CompleteTutorial();
    case AdjustEvent::Start:
      return ProjectInfo::AdjustInfo::Event_Id_Start();
    default:
      return {};
  }
}

// NONE returns before anything is recorded, while an event without a token is recorded and then
// not sent: CompleteTutorial leaves LastAdjustEvent at 1 even when nothing goes out.
void TrackingControl::TrackAdjustEvent(AdjustEvent event) {
  if (event == AdjustEvent::NONE) return;
  State().lastAdjust = static_cast<int32_t>(event);
  const std::string token = GetAdjustEventToken(event);
  if (token.empty()) return;
  // Two labels are enough because other events have no token and have returned already; a new
  // event with a token needs its own label here.
  engine::Attribution::Current().TrackEvent(token, event == AdjustEvent::Start ? "Start" : "CompleteTutorial");
}
int32_t TrackingControl::LastAdjustEvent() { return State().lastAdjust; }

bool TrackingControl::HasPlacementContent(std::string_view placement) {
  return State().placements.count(placement) > 0;
}

void TrackingControl::RequestPlacementContent(std::string_view placement, std::function<void(bool)> done) {
  if (!Service().IsConnected()) {
    if (done) done(false);
    return;
  }
  // Stored before the service is asked, so an answer delivered inside RequestContent finds the
  // callback.
  State().requestCallback = std::move(done);
  State().placements.emplace(placement);
  Service().RequestContent(std::string(placement));
}

void TrackingControl::ShowPlacementContent(std::string_view placement, std::function<void(bool)> dismissed) {
  State().showCallback = std::move(dismissed);
  if (HasPlacementContent(placement)) {
    Service().ShowContent(std::string(placement));
    return;
  }
  // Answered and dropped: a dismissal of some other content later must not
  // answer this caller a second time.
  auto callback = std::move(State().showCallback);
  // A moved-from std::function has no specified content, so the slot is emptied explicitly. This
  // comes before the call, so that a show started by the callback keeps its own.
  State().showCallback = nullptr;
  if (callback) callback(false);
}

void TrackingControl::OnRequestSuccess(const std::string&, bool hasContent) {
  auto callback = std::move(State().requestCallback);
  State().requestCallback = nullptr;
  if (callback) callback(hasContent);
}

// Runs a copy, so the callback may start a new request, which replaces the stored one, while it is
// running.
void TrackingControl::OnRequestFailure(const std::string&, const std::string&) {
  // The callback stays: the next request replaces it.
  if (auto callback = State().requestCallback) callback(false);
}

// Leaves the callback in place, so one show hears true here and false at the dismissal; a
// placement with Announcement in its name hears the dismissal alone.
void TrackingControl::OnContentReady(const std::string& placement) {
  if (placement.find("Announcement") != std::string::npos) return;
  if (auto callback = State().showCallback) callback(true);
}

void TrackingControl::OnContentShow(const std::string&) {}

// Music and indicator are dealt with even when no callback waits, and before a waiting one runs.
void TrackingControl::OnContentDismiss(const std::string&) {
  BgmPlayer::ResumeAll(false);
  LoadingIndicator::Complete();
  auto callback = std::move(State().showCallback);
  State().showCallback = nullptr;
  if (callback) callback(false);
}

void TrackingControl::OnPurchaseRequest(const std::string&, int64_t requestId) {
  // Nothing is granted in the game: the request is only marked completed.
  Service().CompleteActionRequest(requestId);
}
void TrackingControl::OnRewardRequest(const std::string&, int64_t requestId) {
  Service().CompleteActionRequest(requestId);
}

// Waiting callbacks are dropped without an answer; the event count, cohorts and user level stay as
// they are.
void TrackingControl::ResetPlacements() {
  State().placements.clear();
  State().requestCallback = nullptr;
  State().showCallback = nullptr;
}

}  // namespace gn
