/*
 * Replaces Java members in the engine's Android bridge with small handlers and checks what the
 * device hooks send to them and pass back. Tests that register nothing run on the bridge's desktop
 * defaults. The bridge and the network reachability are shared by the whole process, so the
 * fixture restores both after each test; the activity stored by Context is not reset and carries
 * over from one test to the next.
 */
#include "foundation/network_status_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/network.h"
#include "engine/core/test_support.h"

namespace gn {
namespace {

using engine::AndroidBridge;
using engine::JavaMember;
using engine::JavaObject;
using engine::JavaValue;
using Ext::NetworkStatusCheck;

class DeviceHooksTest : public ::testing::Test {
 protected:
  // Handlers registered in a test refer to its local variables, which are gone once the body ends,
  // so they must be removed before the next test can call them.
  void TearDown() override {
    AndroidBridge::ResetToDesktopDefaults();
    engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
};

TEST_F(DeviceHooksTest, TheDesktopAnswersFromTheNetworkReachability) {
  struct Case {
    engine::NetworkReachability reachability;
    bool connected;
    NetworkStatusCheck::NETWORK_STATUS_TYPE type;
  };
  // Both connected kinds answer true to CheckStatus; only GetNetworkType tells them apart.
  const Case cases[] = {
      {engine::NetworkReachability::NotReachable, false, NetworkStatusCheck::NETWORK_STATUS_TYPE::NOT_CONNECT},
      {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, NetworkStatusCheck::NETWORK_STATUS_TYPE::WIFI},
      {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true,
       NetworkStatusCheck::NETWORK_STATUS_TYPE::MOBILE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reachability));
    engine::Network::SetReachability(c.reachability);
    EXPECT_EQ(NetworkStatusCheck::CheckStatus(), c.connected);
    EXPECT_EQ(NetworkStatusCheck::GetNetworkType(), c.type);
  }
}

TEST_F(DeviceHooksTest, TheActivityIsLookedUpOnceAndTheJavaAnswerPassesThrough) {
  int lookups = 0;
  AndroidBridge::Register(JavaMember::StaticField, AndroidBridge::kPlayerClass, "currentActivity",
                          [&](const JavaObject&, std::span<const JavaValue>) -> JavaValue {
                            ++lookups;
                            return JavaObject(AndroidBridge::kActivityClass);  // a new object each time
                          });
  std::vector<JavaObject> passed;
  AndroidBridge::Register(JavaMember::StaticMethod, "com.vintre.utility.NetworkState", "GetNetworkType",
                          [&](const JavaObject&, std::span<const JavaValue> args) -> JavaValue {
                            // The activity is the first argument of the Java call. std::get throws
                            // if the bridge passes another kind of value there.
                            passed.push_back(std::get<JavaObject>(args[0]));
                            return int32_t{7};  // a kind this build does not name
                          });
  EXPECT_EQ(static_cast<int32_t>(NetworkStatusCheck::GetNetworkType()), 7);
  EXPECT_EQ(static_cast<int32_t>(NetworkStatusCheck::GetNetworkType()), 7);
  ASSERT_EQ(passed.size(), 2u);
  // Both calls must be given the one stored activity, although the handler above would make a new
  // object at each lookup.
  EXPECT_EQ(passed[0], passed[1]);
  EXPECT_EQ(passed[0], NetworkStatusCheck::Context());
  EXPECT_LE(lookups, 1);  // none when an earlier test already stored the activity
}

TEST_F(DeviceHooksTest, AMissingJavaMethodFailsTheCall) {
  // CheckStatus does not catch the bridge's error, so it arrives here unchanged. TearDown puts the
  // method back.
  AndroidBridge::Unregister(JavaMember::StaticMethod, "com.vintre.utility.NetworkState", "NetworkConnectState");
  EXPECT_THROW(NetworkStatusCheck::CheckStatus(), engine::AndroidBridgeError);
}

TEST_F(DeviceHooksTest, GotoMenuStartsTheAppDetailsSettings) {
  std::vector<std::string> calls;
  // Makes a handler that writes each call as one line of text and gives a fixed answer. The name
  // and the answer are captured by value because they end with this call; the list is captured by
  // reference so that all handlers add to the same one, in call order.
  auto record = [&](std::string name, JavaValue answer) {
    return [&calls, name, answer](const JavaObject&, std::span<const JavaValue> args) -> JavaValue {
      std::string line = name;
      // Each argument adds a space and its text: strings as they are, integers in decimal, objects
      // by class name or "null". The URI call thus ends in " null" for its empty fragment.
      for (const auto& arg : args) {
        line += ' ';
        if (auto* text = std::get_if<std::string>(&arg)) line += *text;
        if (auto* number = std::get_if<int32_t>(&arg)) line += std::to_string(*number);
        if (auto* object = std::get_if<JavaObject>(&arg)) line += object->IsNull() ? "null" : object->ClassName();
      }
      calls.push_back(line);
      return answer;
    };
  };
  // The answers carry the class names that later steps depend on: the Uri shows up as an argument
  // of the Intent, and the Intent's class selects the addCategory and setFlags handlers.
  AndroidBridge::Register(JavaMember::StaticMethod, "android.net.Uri", "fromParts",
                          record("fromParts", JavaObject("android.net.Uri")));
  AndroidBridge::Register(JavaMember::Constructor, "android.content.Intent", "",
                          record("Intent", JavaObject("android.content.Intent")));
  AndroidBridge::Register(JavaMember::Method, "android.content.Intent", "addCategory", record("addCategory", {}));
  AndroidBridge::Register(JavaMember::Method, "android.content.Intent", "setFlags", record("setFlags", {}));
  AndroidBridge::Register(JavaMember::Method, AndroidBridge::kActivityClass, "startActivity",
                          record("startActivity", {}));

  AndroidMenuMover::GotoMenu(AndroidMenuMover::MENU::APPLICATION_DETAILS_SETTINGS);
  // The lookups of the activity and of its package name are not recorded, so five lines remain.
  // The flag 0x10000000 appears in decimal as 268435456.
  const std::vector<std::string> expected = {
      std::string("fromParts package ") + AndroidBridge::kPackageName + " null",
      "Intent android.settings.APPLICATION_DETAILS_SETTINGS android.net.Uri",
      "addCategory android.intent.category.DEFAULT",
      "setFlags 268435456",
      "startActivity android.content.Intent",
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(DeviceHooksTest, GotoMenuWhereSettingsCannotOpenWritesOneWarning) {
  // The collector has to exist before GotoMenu runs in order to receive its warning.
  engine::test::LogCollector log;
  AndroidMenuMover::GotoMenu(AndroidMenuMover::MENU::APPLICATION_DETAILS_SETTINGS);  // the desktop opens nothing
  // Exactly one record shows that the failure was logged by a single catch branch and did not
  // leave GotoMenu.
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].type, engine::LogType::Warning);
  EXPECT_NE(log.records[0].text.find("AndroidBridgeError"), std::string::npos) << log.records[0].text;
}

}  // namespace
}  // namespace gn
