#pragma once
// The stand-in for the Android bridge: the game's calls into Java classes by
// class and member name (static methods and fields, methods of an object,
// constructors). Each call is answered by the handler registered for
// (class, member); a call nobody answers throws AndroidBridgeError ("not
// supported"), as a missing Java class or method fails the call on the phone.
// An answer of another type than the caller asked for throws too.
//
// Desktop answers registered at start (and by ResetToDesktopDefaults):
// - static field "currentActivity" of kPlayerClass: the activity object;
// - activity "getPackageName": kPackageName; activity "getAssets": an asset
//   manager object;
// - "com.vintre.utility.NetworkState" "NetworkConnectState"(activity): whether
//   Network::Reachability() is not NotReachable; "GetNetworkType"(activity):
//   0 not connected, 1 Wi-Fi (local network), 2 mobile (carrier network);
// - the native libraries' helper classes, accepted with no answer:
//   "com.linkport.env" "open"(activity) and "close"; "com.qsv.env" and
//   "com.tuneweave.env" "loadAssetManager"(assetManager) and "unloadAssetManager".
// Everything else, such as starting activities, is not supported on the desktop.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// A reference to a Java object: its class name and an identity. Copies refer
// to the same object; a default-made one is null.
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::string className);

  bool IsNull() const { return data_ == nullptr; }
  const std::string& ClassName() const;
  // Two references are equal when they refer to the same object.
  bool operator==(const JavaObject& other) const { return data_ == other.data_; }

 private:
  std::shared_ptr<const std::string> data_;
};

// Arguments and answers: nothing (void or null), bool, int, long, float,
// double, String or an object.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject>;

class AndroidBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class JavaMember { StaticMethod, StaticField, Method, Constructor };

class AndroidBridge {
 public:
  static constexpr const char* kPlayerClass = "com.vintrebask.engine.PlayerActivity";
  static constexpr const char* kActivityClass = "android.app.Activity";
  static constexpr const char* kPackageName = "com.vintrebask.glintnova";

  // self is the object for Method, null otherwise.
  using Handler = std::function<JavaValue(const JavaObject& self, std::span<const JavaValue> args)>;

  // A constructor's name is ignored ("<init>" is used).
  static void Register(JavaMember kind, std::string_view className, std::string_view name, Handler handler);
  static void Unregister(JavaMember kind, std::string_view className, std::string_view name);
  static void ResetToDesktopDefaults();

  template <typename T = void, typename... Args>
  static T CallStatic(std::string_view className, std::string_view method, const Args&... args) {
    const JavaValue values[] = {JavaValue(), JavaValue(args)...};
    return As<T>(Invoke(JavaMember::StaticMethod, nullptr, className, method, std::span(values).subspan(1)), className,
                 method);
  }

  template <typename T>
  static T GetStatic(std::string_view className, std::string_view field) {
    return As<T>(Invoke(JavaMember::StaticField, nullptr, className, field, {}), className, field);
  }

  // A method of the object, answered by the handler of the object's class.
  template <typename T = void, typename... Args>
  static T Call(const JavaObject& self, std::string_view method, const Args&... args) {
    const JavaValue values[] = {JavaValue(), JavaValue(args)...};
    return As<T>(Invoke(JavaMember::Method, &self, {}, method, std::span(values).subspan(1)), self.IsNull() ? "null" : self.ClassName(),
                 method);
  }

  template <typename... Args>
  static JavaObject NewObject(std::string_view className, const Args&... args) {
    const JavaValue values[] = {JavaValue(), JavaValue(args)...};
    return As<JavaObject>(Invoke(JavaMember::Constructor, nullptr, className, "<init>", std::span(values).subspan(1)),
                          className, "<init>");
  }

 private:
  static JavaValue Invoke(JavaMember kind, const JavaObject* self, std::string_view className, std::string_view name,
                          std::span<const JavaValue> args);
  [[noreturn]] static void WrongType(std::string_view className, std::string_view name);

  template <typename T>
  static T As(JavaValue&& value, std::string_view className, std::string_view name) {
    if constexpr (std::is_void_v<T>) {
      return;
    } else if constexpr (std::is_same_v<T, JavaValue>) {
      return std::move(value);
    } else {
      if (T* v = std::get_if<T>(&value)) return std::move(*v);
      if constexpr (std::is_same_v<T, int64_t>) {
        if (auto* i = std::get_if<int32_t>(&value)) return *i;
      }
      if constexpr (std::is_same_v<T, double>) {
        if (auto* f = std::get_if<float>(&value)) return *f;
      }
      if constexpr (std::is_same_v<T, JavaObject>) {
        if (std::holds_alternative<std::monostate>(value)) return JavaObject();  // null
      }
      WrongType(className, name);
    }
  }
};

}  // namespace engine
