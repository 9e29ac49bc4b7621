/*
 * Answers permission questions from a table of set answers, where a missing entry counts as
 * granted. Checks and RequestAndWait read the table at once, while Request only queues its
 * callback for Update. Both ways end in AnswerFor, so they agree on the answer.
 */
#include "engine/device/permissions.h"

#include <vector>

#include "engine/device/catch_failure.h"
#include "engine/log/logger.h"

namespace engine {
namespace {

struct PendingRequest {
  std::string permission;
  Permissions::Callback callback;
};

struct PermissionState {
  std::map<std::string, PermissionAnswer, std::less<>> answers;  // absent: granted
  std::vector<PendingRequest> pending;
  std::vector<PendingRequest> answering;
};

PermissionState& State() {
  static PermissionState state;
  return state;
}

PermissionAnswer AnswerFor(std::string_view permission) {
  auto& answers = State().answers;
  auto it = answers.find(permission);
  return it == answers.end() ? PermissionAnswer::Granted : it->second;
}

}  // namespace

bool Permissions::IsGranted(std::string_view permission) { return AnswerFor(permission) == PermissionAnswer::Granted; }

PermissionAnswer Permissions::RequestAndWait(std::string_view permission) { return AnswerFor(permission); }

void Permissions::Request(std::string_view permission, Callback callback) {
  State().pending.push_back({std::string(permission), std::move(callback)});
}

size_t Permissions::PendingRequests() { return State().pending.size(); }

void Permissions::SetAnswer(std::string_view permission, PermissionAnswer answer) {
  State().answers.insert_or_assign(std::string(permission), answer);
}

void Permissions::Update() {
  auto& s = State();
  if (s.pending.empty()) return;
  // Callbacks append to pending while the loop walks answering, so a new request cannot invalidate
  // the iteration.
  s.answering.swap(s.pending);  // requests made by a callback wait for the next frame
  for (PendingRequest& request : s.answering) {
    if (!request.callback) continue;
    // The answer is looked up here, not when the request was made, so a SetAnswer in between
    // counts. A callback that throws is logged and the remaining ones still run.
    if (auto failure = CatchFailure([&] { request.callback(request.permission, AnswerFor(request.permission)); })) {
      Logger::Log(LogType::Exception, "Permissions", "callback failed: " + *failure);
    }
  }
  s.answering.clear();
}

void Permissions::Reset() {
  auto& s = State();
  s.answers.clear();
  s.pending.clear();
}

}  // namespace engine
