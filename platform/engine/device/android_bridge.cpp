/*
 * Answers bridge calls from a table of handlers, looked up by class name, then kind of member,
 * then member name. Registering and invoking both go through Loaded, which fills in the desktop
 * answers on first use, so a later registration can replace a default. The header's call templates
 * end in Invoke, which runs the handler found or throws. The table is shared by the process and
 * has no lock.
 */
#include "engine/device/android_bridge.h"

#include <array>
#include <map>
#include <utility>

#include "engine/device/network.h"

namespace engine {
namespace {

using MembersByKind = std::array<std::map<std::string, AndroidBridge::Handler, std::less<>>, 4>;

// Each class has one map per JavaMember value, indexed by the enum's number, so a field and a
// method may share a name. std::less<> allows lookup by string_view without building a string.
struct BridgeState {
  std::map<std::string, MembersByKind, std::less<>> classes;
  bool defaultsLoaded = false;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

const char* KindName(JavaMember kind) {
  switch (kind) {
    case JavaMember::StaticMethod: return "static method";
    case JavaMember::StaticField: return "static field";
    case JavaMember::Method: return "method";
    case JavaMember::Constructor: return "constructor";
  }
  return "member";
}

// For example, Method, "android.app.Activity" and "finish" give "method
// android.app.Activity.finish".
std::string Describe(JavaMember kind, std::string_view className, std::string_view name) {
  return std::string(KindName(kind)) + " " + std::string(className) + "." + std::string(name);
}

// The network state class of the app's Android package answers from the
// device's reachability. Its type codes differ from the reachability's order.
int32_t NetworkTypeCode() {
  switch (Network::Reachability()) {
    case NetworkReachability::NotReachable: return 0;
    case NetworkReachability::ReachableViaLocalAreaNetwork: return 1;
    case NetworkReachability::ReachableViaCarrierDataNetwork: return 2;
  }
  // Reached only by a value outside the enum, which counts as not connected.
  return 0;
}

// Static methods of the native libraries' Android helper classes that the
// desktop accepts and answers with nothing.
constexpr std::pair<const char*, const char*> kNativeHelperCalls[] = {
    {"com.linkport.env", "open"},
    {"com.linkport.env", "close"},
    {"com.qsv.env", "loadAssetManager"},
    {"com.qsv.env", "unloadAssetManager"},
    {"com.tuneweave.env", "loadAssetManager"},
    {"com.tuneweave.env", "unloadAssetManager"},
};

void RegisterDefaults() {
  using B = AndroidBridge;
  // Made once and captured by the handler, so repeated reads of currentActivity give equal
  // references. A reset makes a new object that is not equal to the old one.
  JavaObject activity(B::kActivityClass);
  JavaObject assets("android.content.res.AssetManager");
  B::Register(JavaMember::StaticField, B::kPlayerClass, "currentActivity",
              [activity](const JavaObject&, std::span<const JavaValue>) { return JavaValue(activity); });
  B::Register(JavaMember::Method, B::kActivityClass, "getPackageName",
              [](const JavaObject&, std::span<const JavaValue>) { return JavaValue(std::string(B::kPackageName)); });
  B::Register(JavaMember::Method, B::kActivityClass, "getAssets",
              [assets](const JavaObject&, std::span<const JavaValue>) { return JavaValue(assets); });
  B::Register(JavaMember::StaticMethod, "com.vintre.utility.NetworkState", "NetworkConnectState",
              [](const JavaObject&, std::span<const JavaValue>) {
                return JavaValue(Network::Reachability() != NetworkReachability::NotReachable);
              });
  B::Register(JavaMember::StaticMethod, "com.vintre.utility.NetworkState", "GetNetworkType",
              [](const JavaObject&, std::span<const JavaValue>) { return JavaValue(NetworkTypeCode()); });
  // The native libraries' helper classes: nothing to hand over on the
  // desktop, where the libraries read the package folder directly.
  for (const auto& [className, method] : kNativeHelperCalls)
    B::Register(JavaMember::StaticMethod, className, method,
                [](const JavaObject&, std::span<const JavaValue>) { return JavaValue(); });
}

BridgeState& Loaded() {
  auto& s = State();
  if (!s.defaultsLoaded) {
    // Set before RegisterDefaults, because Register calls Loaded again and would otherwise recurse
    // without end.
    s.defaultsLoaded = true;
    RegisterDefaults();
  }
  return s;
}

}  // namespace

// Each construction makes a new identity: two objects built from the same class name are not
// equal, while copies of one are.
JavaObject::JavaObject(std::string className) : data_(std::make_shared<const std::string>(std::move(className))) {}

// A null object answers with an empty static string, so the returned reference stays valid.
const std::string& JavaObject::ClassName() const {
  static const std::string kNull;
  return data_ ? *data_ : kNull;
}

// A second registration for the same class, kind and name replaces the first.
void AndroidBridge::Register(JavaMember kind, std::string_view className, std::string_view name, Handler handler) {
  auto& s = Loaded();
  if (kind == JavaMember::Constructor) name = "<init>";
  auto it = s.classes.find(className);
  if (it == s.classes.end()) it = s.classes.emplace(std::string(className), MembersByKind{}).first;
  it->second[static_cast<size_t>(kind)].insert_or_assign(std::string(name), std::move(handler));
}

// Does nothing when the class or member is unknown. A removed default stays away until
// ResetToDesktopDefaults.
void AndroidBridge::Unregister(JavaMember kind, std::string_view className, std::string_view name) {
  auto& s = Loaded();
  if (kind == JavaMember::Constructor) name = "<init>";
  auto it = s.classes.find(className);
  if (it == s.classes.end()) return;
  auto& members = it->second[static_cast<size_t>(kind)];
  if (auto m = members.find(name); m != members.end()) members.erase(m);
}

void AndroidBridge::ResetToDesktopDefaults() {
  // Takes the raw state, since Loaded could fill in defaults only for them to be cleared.
  auto& s = State();
  s.classes.clear();
  s.defaultsLoaded = false;
  Loaded();
}

JavaValue AndroidBridge::Invoke(JavaMember kind, const JavaObject* self, std::string_view className,
                                std::string_view name, std::span<const JavaValue> args) {
  static const JavaObject kNoObject;
  if (kind == JavaMember::Method) {
    if (self == nullptr || self->IsNull()) throw AndroidBridgeError("AndroidBridge: method " + std::string(name) + " called on null");
    // Call passes an empty class name for methods; the object's own class decides which handlers
    // apply.
    className = self->ClassName();
  }
  auto& s = Loaded();
  auto it = s.classes.find(className);
  if (it != s.classes.end()) {
    const auto& members = it->second[static_cast<size_t>(kind)];
    if (auto m = members.find(name); m != members.end()) return m->second(self != nullptr ? *self : kNoObject, args);
  }
  // Reached both when the class is unknown and when it has no such member of this kind.
  throw AndroidBridgeError("AndroidBridge: " + Describe(kind, className, name) + " is not supported on this platform");
}

// As has already tried its widenings by now: an int32_t answer satisfies a request for int64_t,
// but an int64_t answer to a request for int32_t ends here.
void AndroidBridge::WrongType(std::string_view className, std::string_view name) {
  throw AndroidBridgeError("AndroidBridge: " + std::string(className) + "." + std::string(name) +
                           " answered another type than asked for");
}

}  // namespace engine
