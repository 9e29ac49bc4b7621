/*
 * Forwards the device questions to Java through the engine's Android bridge. The two network calls
 * hand over the activity stored by Context and let bridge errors reach the caller. GotoMenu looks
 * the activity up itself, builds a settings intent step by step and turns a failure into a logged
 * warning.
 */
#include "foundation/network_status_check.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn::Ext {
namespace {

constexpr const char* kNetworkStateClass = "com.vintre.utility.NetworkState";

struct DeviceHooksState {
  // Empty until the first successful lookup.
  std::optional<engine::JavaObject> m_context;
};

DeviceHooksState& State() {
  static DeviceHooksState state;
  return state;
}

}  // namespace

const engine::JavaObject& NetworkStatusCheck::Context() {
  // If the lookup throws, the optional stays empty and the next call tries again.
  auto& state = State();
  if (!state.m_context) {
    state.m_context = engine::AndroidBridge::GetStatic<engine::JavaObject>(engine::AndroidBridge::kPlayerClass,
                                                                          "currentActivity");
  }
  return *state.m_context;
}

bool NetworkStatusCheck::CheckStatus() {
  return engine::AndroidBridge::CallStatic<bool>(kNetworkStateClass, "NetworkConnectState", Context());
}

NetworkStatusCheck::NETWORK_STATUS_TYPE NetworkStatusCheck::GetNetworkType() {
  // The cast does not check the range: an answer of 7 becomes an enum value without a name, so
  // callers that switch on it need a default case.
  return static_cast<NETWORK_STATUS_TYPE>(
      engine::AndroidBridge::CallStatic<int32_t>(kNetworkStateClass, "GetNetworkType", Context()));
}

}  // namespace gn::Ext

namespace gn {
namespace {

struct MenuName {
  AndroidMenuMover::MENU menu;
  std::string_view name;
};

// Each MENU member needs a row here, since the action string is built from this name.
constexpr MenuName kMenuNames[] = {
    {AndroidMenuMover::MENU::APPLICATION_DETAILS_SETTINGS, "APPLICATION_DETAILS_SETTINGS"},
};

// A menu without a row gives an empty view. The views point at string literals, so they stay valid
// after the call.
std::string_view NameOf(AndroidMenuMover::MENU menu) {
  for (const auto& entry : kMenuNames) {
    if (entry.menu == menu) return entry.name;
  }
  return {};
}

constexpr int32_t kFlagActivityNewTask = 0x10000000;

}  // namespace

void AndroidMenuMover::GotoMenu(MENU menu) {
  using engine::AndroidBridge;
  using engine::JavaObject;
  // The steps build on each other, so a failure at any of them skips the rest and startActivity is
  // not reached.
  try {
    // Each Java reference is released when its holder goes out of scope, also on failure.
    const JavaObject activity =
        AndroidBridge::GetStatic<JavaObject>(AndroidBridge::kPlayerClass, "currentActivity");
    const std::string packageName = AndroidBridge::Call<std::string>(activity, "getPackageName");
    // Gives the URI "package:" plus the package name, with a null fragment; it tells the settings
    // page which app to show.
    const JavaObject uri =
        AndroidBridge::CallStatic<JavaObject>("android.net.Uri", "fromParts", std::string("package"), packageName,
                                              JavaObject());
    const JavaObject intent = AndroidBridge::NewObject(
        "android.content.Intent", Format("android.settings.{0}", std::string(NameOf(menu))), uri);
    AndroidBridge::Call<engine::JavaValue>(intent, "addCategory", std::string("android.intent.category.DEFAULT"));
    AndroidBridge::Call<engine::JavaValue>(intent, "setFlags", kFlagActivityNewTask);
    AndroidBridge::Call(activity, "startActivity", intent);
  } catch (const engine::AndroidBridgeError& e) {
    Ext::DebugX::LogWarning("AndroidBridgeError: {0}", std::string(e.what()));
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning("{0}", std::string(e.what()));
  }
}

}  // namespace gn
