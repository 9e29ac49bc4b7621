/*
 * Checks the permission names, both forms of request and the callback events against the desktop
 * permission service, whose answers the tests set by permission name. The fixture's recorders
 * write each call as text into one list, so a test can compare which callbacks ran, in what order
 * and with what name.
 */
#include "app/shell/permissions_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/permissions.h"

namespace gn {
namespace {

using Kind = PermissionsManager::AndroidPermission;
using engine::PermissionAnswer;

// The service keeps its answers in static state, so they are reset on both sides of each test and
// a Denied set here cannot reach another test.
class PermissionsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Permissions::Reset(); }
  void TearDown() override { engine::Permissions::Reset(); }
  std::vector<std::string> calls;
  // The recorder holds a pointer to the fixture and must not be called after the test ends.
  // Note("granted") called with "p" records "granted p".
  PermissionsManager::PermissionCallback::Callback Note(std::string what) {
    return [this, what](const std::string& name) { calls.push_back(what + " " + name); };
  }
};

TEST_F(PermissionsManagerTest, NamesAndTheDesktopGrantsBoth) {
  EXPECT_EQ(PermissionsManager::ToPermissionString(Kind::READ_PHONE_STATE), "android.permission.READ_PHONE_STATE");
  EXPECT_EQ(PermissionsManager::ToPermissionString(Kind::WRITE_EXTERNAL_STORAGE),
            "android.permission.WRITE_EXTERNAL_STORAGE");
  EXPECT_TRUE(PermissionsManager::IsPermissionGranted(Kind::READ_PHONE_STATE));
  EXPECT_TRUE(PermissionsManager::IsPermissionGranted(Kind::WRITE_EXTERNAL_STORAGE));
  engine::Permissions::SetAnswer("android.permission.READ_PHONE_STATE", PermissionAnswer::Denied);
  // The same name answered true two lines above through the enum overload, so the set answer takes
  // effect at once.
  EXPECT_FALSE(PermissionsManager::IsPermissionGranted("android.permission.READ_PHONE_STATE"));
}

TEST_F(PermissionsManagerTest, TheWaitingRequestCallsTheOperationOfTheAnswer) {
  struct Case {
    PermissionAnswer answer;
    // False passes a null third callback, which leaves that event empty and makes the denied
    // callbacks take its place.
    bool withDontAsk;
    std::string expected;
  };
  const std::string name = "android.permission.WRITE_EXTERNAL_STORAGE";
  const Case cases[] = {
      {PermissionAnswer::Granted, true, "granted " + name},
      {PermissionAnswer::Denied, true, "denied " + name},
      {PermissionAnswer::DeniedAndDontAskAgain, true, "dont-ask " + name},
      // refused for good with only a denied callback: that one is called
      {PermissionAnswer::DeniedAndDontAskAgain, false, "denied " + name},
  };
  for (const Case& c : cases) {
    // The list is shared by all rows; without this a row would also see the calls of the rows
    // before it.
    calls.clear();
    engine::Permissions::SetAnswer(name, c.answer);
    auto callback = std::make_shared<PermissionsManager::PermissionCallback>(
        Note("granted"), Note("denied"), c.withDontAsk ? Note("dont-ask") : nullptr);
    PermissionsManager::RequestPermission(Kind::WRITE_EXTERNAL_STORAGE, callback);
    // Comparing the whole list also shows that no second operation ran for the same answer.
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << static_cast<int>(c.answer);
  }
  // A missing callback object is not an error.
  PermissionsManager::RequestPermission(Kind::WRITE_EXTERNAL_STORAGE,
                                        std::shared_ptr<PermissionsManager::PermissionCallback>());
}

TEST_F(PermissionsManagerTest, ThePlatformCallbackIsAnsweredOnALaterFrame) {
  std::vector<std::pair<std::string, PermissionAnswer>> answers;
  PermissionsManager::RequestPermission(
      Kind::READ_PHONE_STATE, [&](const std::string& name, PermissionAnswer a) { answers.emplace_back(name, a); });
  // The request itself must not call back; the answer arrives in the Update below.
  EXPECT_TRUE(answers.empty());
  engine::Permissions::Update();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, "android.permission.READ_PHONE_STATE");
  // No answer was set in this test, so this is the desktop's default.
  EXPECT_EQ(answers[0].second, PermissionAnswer::Granted);
}

TEST_F(PermissionsManagerTest, EventsAddAndRemoveCallbacks) {
  PermissionsManager::PermissionCallback callback;
  const auto first = callback.OnPermissionGrantedAction.Add(Note("first"));
  callback.OnPermissionGrantedAction.Add(Note("second"));
  EXPECT_EQ(callback.OnPermissionGrantedAction.Add(nullptr), 0u);
  callback.OnPermissionGranted("p");
  callback.OnPermissionGrantedAction.Remove(first);
  callback.OnPermissionGranted("q");
  // "p" reaches both callbacks in the order they were added; after the removal "q" reaches only
  // the second, and the refused null callback leaves no entry.
  EXPECT_EQ(calls, (std::vector<std::string>{"first p", "second p", "second q"}));
}

}  // namespace
}  // namespace gn
