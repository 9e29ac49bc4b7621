/*
 * Keeps one process-wide analytics provider and one set of placement handlers, and implements the
 * desktop and scripted providers. Events and user properties become tab-separated lines in a
 * bounded file. A content request or show never answers inside the call: the provider posts a job
 * to MainThreadQueue, and that job calls a Deliver function, which looks up the handler hooked at
 * that moment. The shared state has no lock, so Install, Hook and the deliveries belong on the
 * main thread.
 */
#include "engine/services/analytics.h"

#include <charconv>
#include <utility>

#include "engine/device/folders.h"
#include "engine/log/logger.h"
#include "engine/services/main_thread_queue.h"

namespace engine {

namespace {
struct State {
  std::unique_ptr<Analytics> provider;
  PlacementEvents hooks;
};
State& S() {
  static State state;
  return state;
}

std::string FolderOr(std::string folder) { return folder.empty() ? Folders::TemporaryPath() : folder; }
}  // namespace

Analytics& Analytics::Current() {
  if (!S().provider) S().provider = std::make_unique<DesktopAnalytics>();
  return *S().provider;
}
// Destroys the provider installed before, so a reference from Current must not be kept across this
// call.
void Analytics::Install(std::unique_ptr<Analytics> provider) { S().provider = std::move(provider); }
void Analytics::Hook(PlacementEvents events) { S().hooks = std::move(events); }

// The handler is called in place, not from a copy, so it must not call Hook while it runs; an
// unset one drops the event.
void Analytics::DeliverRequestSuccess(const std::string& placement, bool hasContent) {
  if (auto& f = S().hooks.requestSuccess) f(placement, hasContent);
}
void Analytics::DeliverRequestFailure(const std::string& placement, const std::string& error) {
  if (auto& f = S().hooks.requestFailure) f(placement, error);
}
void Analytics::DeliverContentReady(const std::string& placement) {
  if (auto& f = S().hooks.contentReady) f(placement);
}
void Analytics::DeliverContentShow(const std::string& placement) {
  if (auto& f = S().hooks.contentShow) f(placement);
}
void Analytics::DeliverContentDismiss(const std::string& placement) {
  if (auto& f = S().hooks.contentDismiss) f(placement);
}
void Analytics::DeliverPurchaseRequest(const std::string& placement, int64_t requestId) {
  if (auto& f = S().hooks.purchaseRequest) f(placement, requestId);
}
void Analytics::DeliverRewardRequest(const std::string& placement, int64_t requestId) {
  if (auto& f = S().hooks.rewardRequest) f(placement, requestId);
}

// Desktop ---------------------------------------------------------------

DesktopAnalytics::DesktopAnalytics(std::string folder) : file_(FolderOr(std::move(folder)), kFileName, kFileLimit) {
  // TrackEvent and Record rebuild their line in this one string, whose kept capacity spares most
  // events an allocation.
  line_.reserve(256);
}

// Name and both parameters keep their columns even when empty, so a reader can count tabs; the
// values follow as name=value.
void DesktopAnalytics::TrackEvent(const AnalyticsEvent& e) {
  line_.assign(e.category);
  AppendEventField(line_, e.name);
  AppendEventField(line_, e.parameter1);
  AppendEventField(line_, e.parameter2);
  const std::pair<const std::string*, int64_t> values[] = {
      {&e.value1Name, e.value1}, {&e.value2Name, e.value2}, {&e.value3Name, e.value3}};
  for (const auto& [name, value] : values) {
    // An unnamed value (the short event forms) is kept unless it is 0.
    if (name->empty() && value == 0) continue;
    AppendEventField(line_, *name);
    line_ += '=';
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room;
    // it writes no terminator, hence the append up to end.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line_.append(digits, end);
  }
  if (!file_.Append(line_)) return;
  // No stack is taken for an event's line: it says what was sent, not where.
  logLine_.assign("analytics (kept on this machine): ").append(line_);
  Logger::LogWithTrace(LogType::Log, logLine_, {});
}

void DesktopAnalytics::Record(std::string_view kind, std::string_view name, std::string_view value) {
  line_.assign(kind);
  AppendEventField(line_, name);
  AppendEventField(line_, value);
  // Properties go to the file only: the log line is the events'.
  file_.Append(line_);
}

void DesktopAnalytics::SetAppDataVersion(std::string_view version) { Record("#app", "version", version); }
void DesktopAnalytics::SetUserId(std::string_view id) { Record("#user", "id", id); }
void DesktopAnalytics::SetUserLevel(int32_t level) { Record("#user", "level", std::to_string(level)); }
void DesktopAnalytics::SetUserFriendCount(int32_t count) { Record("#user", "friendCount", std::to_string(count)); }
void DesktopAnalytics::SetUserCohortVariable(int32_t index, std::string_view value) {
  Record("#user", "cohort" + std::to_string(index), value);
}

void DesktopAnalytics::RequestContent(const std::string& placement) {
  // The job owns a copy of the name and calls a static function, so it needs neither the caller's
  // string nor this provider when it runs.
  MainThreadQueue::Post([placement] { DeliverRequestFailure(placement, "not connected"); });
}
void DesktopAnalytics::ShowContent(const std::string& placement) {
  Logger::Log(LogType::Warning, "Analytics", "no placement content can be shown on this device");
  MainThreadQueue::Post([placement] { DeliverContentDismiss(placement); });
}

// Scripted ----------------------------------------------------------------

ScriptedAnalytics::ScriptedAnalytics(std::string folder) : file_(std::move(folder)) {}

void ScriptedAnalytics::TrackEvent(const AnalyticsEvent& event) {
  events.push_back(event);
  file_.TrackEvent(event);
}

void ScriptedAnalytics::RequestContent(const std::string& placement) {
  requested.push_back(placement);
  // Both answers are settled now, so changing the sets before the job runs has no effect; a
  // placement in both sets fails.
  const bool fails = failing.count(placement) > 0;
  const bool content = withoutContent.count(placement) == 0;
  MainThreadQueue::Post([placement, fails, content] {
    if (fails)
      DeliverRequestFailure(placement, "scripted failure");
    else
      DeliverRequestSuccess(placement, content);
  });
}

void ScriptedAnalytics::ShowContent(const std::string& placement) {
  shown.push_back(placement);
  // Ids start at 1, which leaves 0 free to mean that no reward is asked for.
  const int64_t reward = rewardRequestOnShow ? nextRequestId_++ : 0;
  const bool dismiss = dismissOnNextFrame;
  MainThreadQueue::Post([placement, reward, dismiss] {
    DeliverContentReady(placement);
    DeliverContentShow(placement);
    if (reward) DeliverRewardRequest(placement, reward);
    // Posted from inside the job, so the dismissal waits for the next drain and does not share a
    // frame with the show.
    if (dismiss) MainThreadQueue::Post([placement] { DeliverContentDismiss(placement); });
  });
}

// Delivered inside the call, unlike the posted dismissal.
void ScriptedAnalytics::Dismiss(const std::string& placement) { DeliverContentDismiss(placement); }

}  // namespace engine
