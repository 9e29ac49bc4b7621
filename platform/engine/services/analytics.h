#pragma once
// The analytics and offerwall service of the device: events with up to three
// named 64-bit values, user properties (id, level, friend count, numbered
// cohort variables), and placements (named content such as an offerwall)
// that are requested, become ready, show and are dismissed. Placement events
// reach the handlers hooked with Hook, on the main thread, whichever provider
// is installed.
//
// Providers:
// - DesktopAnalytics: the desktop has no such service. It records every event
//   on the machine (a line in a file of the temporary folder, at most 1 MB
//   with one older file kept, and a log line), and the user properties in
//   the same file, and reports the service as not connected. Nothing leaves
//   the machine.
// - ScriptedAnalytics: stands in for a connected service in tests and
//   scripted runs; placements have content (or not, or fail) as scripted, and
//   shown content is dismissed on a later frame. Events are kept in memory and
//   also recorded in the local file.
// - RecordingAnalytics: keeps every call for unit tests; the test delivers the
//   placement events itself.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/event_file.h"

namespace engine {

struct AnalyticsEvent {
  std::string category, name, parameter1, parameter2;
  std::string value1Name;
  int64_t value1 = 0;
  std::string value2Name;
  int64_t value2 = 0;
  std::string value3Name;
  int64_t value3 = 0;
};

// The service's placement events. A purchase or reward request carries the
// id by which it is marked completed (CompleteActionRequest).
struct PlacementEvents {
  std::function<void(const std::string& placement, bool hasContent)> requestSuccess;
  std::function<void(const std::string& placement, const std::string& error)> requestFailure;
  std::function<void(const std::string& placement)> contentReady;
  std::function<void(const std::string& placement)> contentShow;
  std::function<void(const std::string& placement)> contentDismiss;
  std::function<void(const std::string& placement, int64_t requestId)> purchaseRequest;
  std::function<void(const std::string& placement, int64_t requestId)> rewardRequest;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void TrackEvent(const AnalyticsEvent& event) = 0;
  virtual bool IsConnected() const = 0;

  virtual void SetAppDataVersion(std::string_view version) = 0;
  // The push sender id is a setting: providers never record or log it.
  virtual void SetPushSenderId(std::string_view senderId) = 0;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetUserLevel(int32_t level) = 0;
  virtual void SetUserFriendCount(int32_t count) = 0;
  virtual void SetUserCohortVariable(int32_t index, std::string_view value) = 0;
  virtual void SetDebugEnabled(bool enabled) = 0;
  virtual void SetUserConsent(std::string_view consent) = 0;

  // Asks for a placement's content; the answer is a requestSuccess or
  // requestFailure event on a later frame.
  virtual void RequestContent(const std::string& placement) = 0;
  // Shows a placement's content: contentReady, contentShow and in the end
  // contentDismiss follow on later frames.
  virtual void ShowContent(const std::string& placement) = 0;
  virtual void CompleteActionRequest(int64_t requestId) = 0;

  // The installed provider; the desktop recorder until another is installed.
  static Analytics& Current();
  // Installs a provider (null: back to the desktop recorder).
  static void Install(std::unique_ptr<Analytics> provider);

  // The handlers of the placement events (replacing earlier ones; empty
  // members unhook). They stay when another provider is installed.
  static void Hook(PlacementEvents events);
  // Delivers a placement event to the hooked handler, if any (providers, and
  // tests standing in for a service).
  static void DeliverRequestSuccess(const std::string& placement, bool hasContent);
  static void DeliverRequestFailure(const std::string& placement, const std::string& error);
  static void DeliverContentReady(const std::string& placement);
  static void DeliverContentShow(const std::string& placement);
  static void DeliverContentDismiss(const std::string& placement);
  static void DeliverPurchaseRequest(const std::string& placement, int64_t requestId);
  static void DeliverRewardRequest(const std::string& placement, int64_t requestId);
};

class DesktopAnalytics : public Analytics {
 public:
  static constexpr size_t kFileLimit = EventFile::kDefaultLimit;
  static constexpr const char* kFileName = "analytics_events.log";

  // `folder` empty: the engine's temporary folder.
  explicit DesktopAnalytics(std::string folder = {});
  void TrackEvent(const AnalyticsEvent& event) override;
  bool IsConnected() const override { return false; }
  void SetAppDataVersion(std::string_view version) override;
  void SetPushSenderId(std::string_view) override {}
  void SetUserId(std::string_view id) override;
  void SetUserLevel(int32_t level) override;
  void SetUserFriendCount(int32_t count) override;
  void SetUserCohortVariable(int32_t index, std::string_view value) override;
  void SetDebugEnabled(bool) override {}
  void SetUserConsent(std::string_view) override {}
  // Not connected: a request fails and shown content is dismissed at once,
  // each on the next frame, so that a caller is always answered.
  void RequestContent(const std::string& placement) override;
  void ShowContent(const std::string& placement) override;
  void CompleteActionRequest(int64_t) override {}

  // Writes what is buffered to the file.
  void Flush() { file_.Flush(); }
  std::string FilePath() const { return file_.Path(); }

 private:
  void Record(std::string_view kind, std::string_view name, std::string_view value);
  EventFile file_;
  std::string line_, logLine_;
};

class ScriptedAnalytics : public Analytics {
 public:
  // `folder` empty: the engine's temporary folder.
  explicit ScriptedAnalytics(std::string folder = {});

  bool connected = true;
  // Placements without content answer a request with no content; every
  // other placement has content. Empty by default: everything has content.
  std::set<std::string> withoutContent;
  // Requests of these placements fail.
  std::set<std::string> failing;
  // Shown content is dismissed by the service on the frame after it shows;
  // false: it stays until Dismiss.
  bool dismissOnNextFrame = true;
  // Shown content asks for a reward (an id counted from 1) before dismissal.
  bool rewardRequestOnShow = false;

  std::vector<AnalyticsEvent> events;
  std::vector<std::string> requested, shown;
  std::vector<int64_t> completedRequests;

  void Dismiss(const std::string& placement);

  void TrackEvent(const AnalyticsEvent& event) override;
  bool IsConnected() const override { return connected; }
  void SetAppDataVersion(std::string_view) override {}
  void SetPushSenderId(std::string_view) override {}
  void SetUserId(std::string_view) override {}
  void SetUserLevel(int32_t) override {}
  void SetUserFriendCount(int32_t) override {}
  void SetUserCohortVariable(int32_t, std::string_view) override {}
  void SetDebugEnabled(bool) override {}
  void SetUserConsent(std::string_view) override {}
  void RequestContent(const std::string& placement) override;
  void ShowContent(const std::string& placement) override;
  void CompleteActionRequest(int64_t requestId) override { completedRequests.push_back(requestId); }

 private:
  DesktopAnalytics file_;
  int64_t nextRequestId_ = 1;
};

class RecordingAnalytics : public Analytics {
 public:
  void TrackEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  bool IsConnected() const override { return connected; }
  void SetAppDataVersion(std::string_view version) override { appDataVersion.assign(version); }
  void SetPushSenderId(std::string_view senderId) override { pushSenderId.assign(senderId); }
  void SetUserId(std::string_view id) override { userId.assign(id); }
  void SetUserLevel(int32_t level) override { userLevel = level; }
  void SetUserFriendCount(int32_t count) override { friendCount = count; }
  void SetUserCohortVariable(int32_t index, std::string_view value) override { cohorts[index].assign(value); }
  void SetDebugEnabled(bool enabled) override { debug = enabled; }
  void SetUserConsent(std::string_view value) override { consent.assign(value); }
  void RequestContent(const std::string& placement) override { requested.push_back(placement); }
  void ShowContent(const std::string& placement) override { shown.push_back(placement); }
  void CompleteActionRequest(int64_t requestId) override { completedRequests.push_back(requestId); }

  std::vector<AnalyticsEvent> events;
  bool connected = false;
  std::string appDataVersion, pushSenderId, userId, consent;
  int32_t userLevel = -1, friendCount = -1;
  std::map<int32_t, std::string> cohorts;
  bool debug = true;
  std::vector<std::string> requested, shown;
  std::vector<int64_t> completedRequests;
};

}  // namespace engine
