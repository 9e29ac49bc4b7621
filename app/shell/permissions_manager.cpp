/*
 * Turns a permission kind into its platform name, asks the engine's permission service about it
 * and routes the answer. A waiting request maps the answer to one virtual operation of the
 * callback object, and that operation invokes the matching event. Add and Remove on an event
 * replace its list as a whole, so an invocation already running keeps the list it loaded. The
 * other form of request hands its callback straight to the service and touches no event.
 */
#include "app/shell/permissions_manager.h"

#include <array>
#include <utility>

namespace gn {

namespace {

// Indexed by the number of the AndroidPermission kind, so the order must follow the enum.
constexpr std::array<std::string_view, 3> kPermissionNames = {"READ_PHONE_STATE", "WRITE_EXTERNAL_STORAGE", "MAX"};

}  // namespace

// ---- PermissionEvent ----

PermissionsManager::PermissionEvent::Id PermissionsManager::PermissionEvent::Add(Callback callback) {
  if (!callback) return 0;
  // Ids start at 1, which leaves 0 free to mean "not added". The id is drawn once, before the
  // loop, so a retry keeps it.
  const Id id = nextId_.fetch_add(1);
  auto current = list_.load();
  std::shared_ptr<const List> next;
  // A failed exchange puts the list now in place into `current`, so the next pass copies that one
  // and no other thread's change is lost.
  do {
    auto copy = std::make_shared<List>(*current);
    // The callback is copied, not moved, because a retry needs it again.
    copy->push_back({id, callback});
    next = std::move(copy);
  } while (!list_.compare_exchange_weak(current, next));
  return id;
}

void PermissionsManager::PermissionEvent::Remove(Id id) {
  auto current = list_.load();
  std::shared_ptr<const List> next;
  do {
    auto copy = std::make_shared<List>();
    for (const Entry& e : *current)
      if (e.id != id) copy->push_back(e);
    // Equal sizes mean the id was not found (0, unknown or already removed), and the list stays as
    // it is.
    if (copy->size() == current->size()) return;
    next = std::move(copy);
  } while (!list_.compare_exchange_weak(current, next));
}

bool PermissionsManager::PermissionEvent::Empty() const { return list_.load()->empty(); }

void PermissionsManager::PermissionEvent::Invoke(const std::string& permissionName) const {
  // The local pointer keeps this list alive while the callbacks run; one that adds or removes
  // entries changes only later invocations.
  const auto list = list_.load();
  for (const Entry& e : *list) e.callback(permissionName);
}

// ---- PermissionCallback ----

PermissionsManager::PermissionCallback::PermissionCallback(Callback onGrantedCallback, Callback onDeniedCallback,
                                                           Callback onDeniedAndDontAskAgainCallback) {
  OnPermissionGrantedAction.Add(std::move(onGrantedCallback));
  OnPermissionDeniedAction.Add(std::move(onDeniedCallback));
  OnPermissionDeniedAndDontAskAgainAction.Add(std::move(onDeniedAndDontAskAgainCallback));
}

void PermissionsManager::PermissionCallback::OnPermissionGranted(const std::string& permissionName) {
  OnPermissionGrantedAction.Invoke(permissionName);
}

void PermissionsManager::PermissionCallback::OnPermissionDenied(const std::string& permissionName) {
  OnPermissionDeniedAction.Invoke(permissionName);
}

void PermissionsManager::PermissionCallback::OnPermissionDeniedAndDontAskAgain(const std::string& permissionName) {
  if (OnPermissionDeniedAndDontAskAgainAction.Empty())
    OnPermissionDeniedAction.Invoke(permissionName);
  else
    OnPermissionDeniedAndDontAskAgainAction.Invoke(permissionName);
}

// ---- PermissionsManager ----

std::string PermissionsManager::ToPermissionString(AndroidPermission _type) {
  const auto index = static_cast<size_t>(_type);
  // A value outside the table is written as its number: 7 gives "android.permission.7". A negative
  // value becomes a huge index and takes the same path.
  const std::string_view name = index < kPermissionNames.size() ? kPermissionNames[index] : std::string_view{};
  std::string text = "android.permission.";
  text += name.empty() ? std::to_string(static_cast<int32_t>(_type)) : std::string(name);
  return text;
}

bool PermissionsManager::IsPermissionGranted(std::string_view permission) {
  return engine::Permissions::IsGranted(permission);
}

void PermissionsManager::RequestPermission(AndroidPermission permissions,
                                           const std::shared_ptr<PermissionCallback>& callback) {
  const std::string name = ToPermissionString(permissions);
  const engine::PermissionAnswer answer = engine::Permissions::RequestAndWait(name);
  // Checked only after the request, so a null callback still asks and waits.
  if (!callback) return;
  switch (answer) {
    case engine::PermissionAnswer::Granted:
      callback->OnPermissionGranted(name);
      break;
    case engine::PermissionAnswer::Denied:
      callback->OnPermissionDenied(name);
      break;
    case engine::PermissionAnswer::DeniedAndDontAskAgain:
      callback->OnPermissionDeniedAndDontAskAgain(name);
      break;
    default:
      break;  // an answer outside the three is ignored
  }
}

void PermissionsManager::RequestPermission(AndroidPermission permissions, engine::Permissions::Callback callback) {
  engine::Permissions::Request(ToPermissionString(permissions), std::move(callback));
}

}  // namespace gn
