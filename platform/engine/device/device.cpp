/*
 * Forwards the frame step and the shutdown to the device services; quit listeners run before the
 * preferences are closed.
 */
#include "engine/device/device.h"

#include "engine/device/application.h"
#include "engine/device/permissions.h"
#include "engine/device/preferences.h"

namespace engine {

void Device::Update() {
  Application::DeliverNativeMessages();
  Permissions::Update();
}

void Device::Shutdown() {
  Application::NotifyQuitting();
  Preferences::Close();
}

}  // namespace engine
