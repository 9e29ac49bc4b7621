/*
 * Checks the bridge that answers Java-style calls on the desktop: built-in answers, calls that
 * must fail, and handlers registered by a test. The tests name a class and a member as text, pass
 * C++ values and state the type they expect back, so they cover both the lookup and the conversion
 * of arguments and answers. The bridge and the network reachability are reached through static
 * calls and outlive a test, so the fixture puts them back around each one.
 */
#include "engine/device/android_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/network.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Reachability is restored as well because the network test ends its loop on carrier data, which
// later tests in the same process would otherwise inherit.
class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { AndroidBridge::ResetToDesktopDefaults(); }
  void TearDown() override {
    AndroidBridge::ResetToDesktopDefaults();
    Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  }
};

constexpr const char* kNetworkState = "com.vintre.utility.NetworkState";

// Reachability is changed between calls with no reset of the bridge, so an answer remembered from
// the previous case would fail the next one.
TEST_F(AndroidBridgeTest, TheNetworkStateClassAnswersFromReachabilityInItsOwnCodes) {
  struct Case {
    NetworkReachability reachability;
    bool connected;
    int32_t type;
  };
  // The expected type codes are 0 for no network, 1 for local area and 2 for carrier data; only
  // code 0 goes with "not connected".
  const Case cases[] = {
      {NetworkReachability::NotReachable, false, 0},
      {NetworkReachability::ReachableViaLocalAreaNetwork, true, 1},
      {NetworkReachability::ReachableViaCarrierDataNetwork, true, 2},
  };
  auto activity = AndroidBridge::GetStatic<JavaObject>(AndroidBridge::kPlayerClass, "currentActivity");
  ASSERT_FALSE(activity.IsNull());
  // Reading the field twice must give equal objects, so callers may fetch the activity anew
  // instead of keeping it.
  EXPECT_EQ(activity, AndroidBridge::GetStatic<JavaObject>(AndroidBridge::kPlayerClass, "currentActivity"));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reachability));
    Network::SetReachability(c.reachability);
    EXPECT_EQ(AndroidBridge::CallStatic<bool>(kNetworkState, "NetworkConnectState", activity), c.connected);
    EXPECT_EQ(AndroidBridge::CallStatic<int32_t>(kNetworkState, "GetNetworkType", activity), c.type);
  }
  EXPECT_EQ(AndroidBridge::Call<std::string>(activity, "getPackageName"), AndroidBridge::kPackageName);
}

TEST_F(AndroidBridgeTest, TheNativeLibrariesHelperClassesAcceptTheirCallsWithNoAnswer) {
  auto activity = AndroidBridge::GetStatic<JavaObject>(AndroidBridge::kPlayerClass, "currentActivity");
  auto assets = AndroidBridge::Call<JavaObject>(activity, "getAssets");
  ASSERT_FALSE(assets.IsNull());
  struct Case {
    const char* className;
    const char* method;
    JavaValue argument;
  };
  // An empty argument, {}, stands for a call without arguments; the open and load rows pass an
  // object and the close and unload rows pass none.
  const Case cases[] = {
      {"com.linkport.env", "open", activity},
      {"com.linkport.env", "close", {}},
      {"com.qsv.env", "loadAssetManager", assets},
      {"com.qsv.env", "unloadAssetManager", {}},
      {"com.tuneweave.env", "loadAssetManager", assets},
      {"com.tuneweave.env", "unloadAssetManager", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "." + c.method);
    // The two branches differ in argument count: passing the empty value along would make a call
    // with one argument instead of none.
    JavaValue answer = std::holds_alternative<std::monostate>(c.argument)
                           ? AndroidBridge::CallStatic<JavaValue>(c.className, c.method)
                           : AndroidBridge::CallStatic<JavaValue>(c.className, c.method, c.argument);
    // Asking for a JavaValue lets the test see the empty alternative itself, which is how a call
    // without an answer shows up.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(answer));
  }
  // Only those: another member of a helper class is still not supported.
  EXPECT_THROW(AndroidBridge::CallStatic("com.linkport.env", "reopen"), AndroidBridgeError);
  EXPECT_THROW(AndroidBridge::GetStatic<JavaObject>("com.qsv.env", "assetManager"), AndroidBridgeError);
}

TEST_F(AndroidBridgeTest, CallsNobodyAnswersFailWithNotSupported) {
  auto activity = AndroidBridge::GetStatic<JavaObject>(AndroidBridge::kPlayerClass, "currentActivity");
  // The steps of opening the app's settings page: none is supported here.
  try {
    AndroidBridge::CallStatic<JavaObject>("android.net.Uri", "fromParts", "package", "com.x", JavaObject());
    // FAIL() returns from the test body, so a call that wrongly succeeds cannot slip past the
    // check of the message below.
    FAIL() << "no error";
  } catch (const AndroidBridgeError& e) {
    EXPECT_THAT(e.what(), HasSubstr("static method android.net.Uri.fromParts is not supported"));
  }
  EXPECT_THROW(AndroidBridge::NewObject("android.content.Intent", "android.settings.X"), AndroidBridgeError);
  EXPECT_THROW(AndroidBridge::Call(activity, "startActivity", JavaObject()), AndroidBridgeError);
  // The same method answers on the activity, so here it is the null object that makes the call
  // fail.
  EXPECT_THROW(AndroidBridge::Call(JavaObject(), "getPackageName"), AndroidBridgeError);
  EXPECT_THROW(AndroidBridge::GetStatic<int32_t>("com.example.Missing", "FIELD"), AndroidBridgeError);
  // A known static method is not a field, and vice versa.
  EXPECT_THROW(AndroidBridge::GetStatic<bool>(kNetworkState, "NetworkConnectState"), AndroidBridgeError);
}

TEST_F(AndroidBridgeTest, RegisteredHandlersGetTheArgumentsAndTheAnswerTypeIsChecked) {
  std::vector<JavaValue> got;
  // The handler refers to the local vector got, so it may only be called while this test body
  // runs.
  AndroidBridge::Register(JavaMember::StaticMethod, "com.example.Tools", "mix",
                          [&](const JavaObject& self, std::span<const JavaValue> args) {
                            EXPECT_TRUE(self.IsNull());
                            // The span only views the arguments, so they are copied for the checks
                            // that follow the call.
                            got.assign(args.begin(), args.end());
                            return JavaValue(int32_t{7});
                          });
  // The handler answers with an int32_t 7 while the caller asks for int64_t, so the integer must
  // be widened and not refused. The four arguments must arrive in call order, each as its own
  // alternative: int32_t, string, double and bool.
  EXPECT_EQ(AndroidBridge::CallStatic<int64_t>("com.example.Tools", "mix", 1, std::string("two"), 3.5, true), 7);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(std::get<int32_t>(got[0]), 1);
  EXPECT_EQ(std::get<std::string>(got[1]), "two");
  EXPECT_EQ(std::get<double>(got[2]), 3.5);
  EXPECT_EQ(std::get<bool>(got[3]), true);

  try {
    // The same integer answer cannot become a string. The checks on got come before this call
    // because it passes no arguments, and the handler overwrites got whenever it runs.
    AndroidBridge::CallStatic<std::string>("com.example.Tools", "mix");
    FAIL() << "no error";
  } catch (const AndroidBridgeError& e) {
    EXPECT_THAT(e.what(), HasSubstr("another type"));
  }

  // Unlike the static handler above, a method handler receives the object in self; answering with
  // its class name proves that the right object came through.
  AndroidBridge::Register(JavaMember::Method, "com.example.Thing", "name",
                          [](const JavaObject& self, std::span<const JavaValue>) { return JavaValue(self.ClassName()); });
  // The constructor handler builds the object itself and hands it back as the answer, which
  // NewObject then returns.
  AndroidBridge::Register(JavaMember::Constructor, "com.example.Thing", "",
                          [](const JavaObject&, std::span<const JavaValue>) { return JavaValue(JavaObject("com.example.Thing")); });
  JavaObject thing = AndroidBridge::NewObject("com.example.Thing");
  EXPECT_EQ(AndroidBridge::Call<std::string>(thing, "name"), "com.example.Thing");
  // The object outlives the registration, so the next call fails for lack of a handler and not for
  // lack of an object.
  AndroidBridge::Unregister(JavaMember::Method, "com.example.Thing", "name");
  EXPECT_THROW(AndroidBridge::Call<std::string>(thing, "name"), AndroidBridgeError);
}

}  // namespace
}  // namespace engine
