#pragma once
// The device's runtime permissions for the two permissions the game knows,
// over the platform's permission service (check; request and wait; request
// with a callback answered on a later frame). On the desktop every
// permission is granted. The popup facade's permission notice is opened with
// the kinds of AndroidPermission.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/permissions.h"

namespace gn {

class PermissionsManager {
 public:
  enum class AndroidPermission : int32_t {
    READ_PHONE_STATE = 0,
    WRITE_EXTERNAL_STORAGE = 1,
    MAX = 2,  // the count, not a permission
  };

  // Callbacks that take the permission name. Adding and removing are safe
  // from any thread: the list is replaced by compare-and-exchange, and an
  // invocation runs over the list it found.
  class PermissionEvent {
   public:
    using Callback = std::function<void(const std::string& permissionName)>;
    using Id = uint64_t;

    // A null callback is not added (answers 0).
    Id Add(Callback callback);
    void Remove(Id id);
    bool Empty() const;
    void Invoke(const std::string& permissionName) const;

   private:
    struct Entry {
      Id id;
      Callback callback;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<Id> nextId_{1};
  };

  // The answer object of the waiting request.
  class PermissionCallback {
   public:
    using Callback = PermissionEvent::Callback;

    PermissionCallback() = default;
    // Registers each given (non-null) callback on its event.
    PermissionCallback(Callback onGrantedCallback, Callback onDeniedCallback, Callback onDeniedAndDontAskAgainCallback);
    virtual ~PermissionCallback() = default;
    PermissionCallback(const PermissionCallback&) = delete;
    PermissionCallback& operator=(const PermissionCallback&) = delete;

    virtual void OnPermissionGranted(const std::string& permissionName);
    virtual void OnPermissionDenied(const std::string& permissionName);
    // The denied-for-good callbacks; when there are none, the denied ones.
    virtual void OnPermissionDeniedAndDontAskAgain(const std::string& permissionName);

    PermissionEvent OnPermissionGrantedAction;
    PermissionEvent OnPermissionDeniedAction;
    PermissionEvent OnPermissionDeniedAndDontAskAgainAction;
  };

  // "android.permission." and the kind's name.
  static std::string ToPermissionString(AndroidPermission _type);
  static bool IsPermissionGranted(std::string_view permission);
  static bool IsPermissionGranted(AndroidPermission permission) {
    return IsPermissionGranted(ToPermissionString(permission));
  }

  // Asks and waits; then, when `callback` is there, calls its operation for
  // the answer (granted, denied, denied for good) with the permission name.
  static void RequestPermission(AndroidPermission permissions, const std::shared_ptr<PermissionCallback>& callback);
  // Hands the request to the platform, which calls back on a later frame
  // with the name and its answer.
  static void RequestPermission(AndroidPermission permissions, engine::Permissions::Callback callback);
};

}  // namespace gn
