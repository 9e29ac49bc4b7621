/*
 * Checks through Device what one frame and the shutdown do to Application, Permissions and
 * Preferences together. That state is process-wide, so the tests begin by resetting Application
 * and put the defaults back at their end.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include "engine/device/application.h"
#include "engine/device/folders.h"
#include "engine/device/permissions.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"

namespace engine {
namespace {

TEST(DeviceTest, UpdateDeliversMessagesAndAnswersRequestsOfEarlierFrames) {
  Application::Reset();
  Permissions::Reset();
  int messages = 0;
  int answers = 0;
  Application::SetMessageSink([&](const NativeMessage&) { ++messages; });
  Application::SendNativeMessage("Startup", "OnMessage", "x?onPause=true");
  Permissions::Request("android.permission.READ_PHONE_STATE", [&](const std::string&, PermissionAnswer) { ++answers; });
  EXPECT_EQ(messages + answers, 0);
  Device::Update();
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(answers, 1);
  // Nothing new was queued, so the sum stays at 1 + 1 = 2; a message or answer delivered twice
  // would raise it.
  Device::Update();
  EXPECT_EQ(messages + answers, 2);
  Application::Reset();
}

TEST(DeviceTest, ShutdownTellsTheQuitListenersAndSavesThePreferences) {
  Application::Reset();
  devtest::TempFolder dir;
  Folders::SetFolders(dir.Path());
  bool quitting = false;
  Application::AddQuitListener([&] { quitting = true; });
  Preferences::SetString("k", "kept");
  Device::Shutdown();
  EXPECT_TRUE(quitting);
  // A second store reads the file itself, so the value must have reached the disk.
  PreferenceStore reopened(dir.File(Preferences::kFileName));
  EXPECT_EQ(reopened.GetString("k"), "kept");
  Folders::UseDefaultFolders();
  Application::Reset();
}

}  // namespace
}  // namespace engine
