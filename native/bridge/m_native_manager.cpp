/*
 * Shows a native alert through a Java helper object: ShowAlert asks nativeBinder for the helper,
 * which is kept with the singleton in one static State, and does nothing when there is none.
 */
#include "native/bridge/m_native_manager.h"

#include <memory>

namespace gn {
namespace {

struct State {
  std::unique_ptr<MNativeManager> instance;
  engine::JavaObject binder;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

MNativeManager& MNativeManager::instance() {
  State& s = S();
  if (!s.instance) s.instance = std::make_unique<MNativeManager>();
  return *s.instance;
}

engine::JavaObject MNativeManager::nativeBinder() {
  State& s = S();
  // Only a missing helper is looked up again; one that was found stays for the process.
  if (s.binder.IsNull()) {
    try {
      s.binder = engine::AndroidBridge::GetStatic<engine::JavaObject>(kAlertHelperClass, "Instance");
    } catch (const engine::AndroidBridgeError&) {
      // No helper on this platform: tried again on the next use.
    }
  }
  return s.binder;
}

void MNativeManager::ShowAlert(const std::string& title, const std::string& message, const std::string& button) {
  engine::JavaObject binder = nativeBinder();
  if (!binder.IsNull()) engine::AndroidBridge::Call(binder, "showAlert", title, message, button);
}

}  // namespace gn
