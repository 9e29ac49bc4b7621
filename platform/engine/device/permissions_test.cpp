/*
 * Checks that set answers reach both checks and requests, and that a queued request gets its
 * callback in a later Update, once. The permission state is process-wide, so the fixture resets it
 * before and after each test to keep one test's answers and requests out of the next.
 */
#include "engine/device/permissions.h"

#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

class PermissionsTest : public ::testing::Test {
 protected:
  void SetUp() override { Permissions::Reset(); }
  void TearDown() override { Permissions::Reset(); }
};

constexpr const char* kPhone = "android.permission.READ_PHONE_STATE";
constexpr const char* kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

TEST_F(PermissionsTest, TheDesktopGrantsAndSetAnswersAreWhatChecksAndRequestsGet) {
  const PermissionAnswer answers[] = {PermissionAnswer::Granted, PermissionAnswer::Denied,
                                      PermissionAnswer::DeniedAndDontAskAgain};
  EXPECT_TRUE(Permissions::IsGranted(kPhone));
  for (PermissionAnswer answer : answers) {
    SCOPED_TRACE(static_cast<int>(answer));
    Permissions::SetAnswer(kStorage, answer);
    EXPECT_EQ(Permissions::IsGranted(kStorage), answer == PermissionAnswer::Granted);
    EXPECT_EQ(Permissions::RequestAndWait(kStorage), answer);
    EXPECT_TRUE(Permissions::IsGranted(kPhone));  // others unaffected
  }
}

TEST_F(PermissionsTest, ARequestIsAnsweredOnceAtALaterUpdateNeverInsideTheCall) {
  Permissions::SetAnswer(kStorage, PermissionAnswer::Denied);
  std::vector<std::pair<std::string, PermissionAnswer>> answers;
  // Both callbacks write to the local vector by reference, which holds because they run inside the
  // Update calls below.
  Permissions::Request(kStorage, [&](const std::string& name, PermissionAnswer answer) {
    answers.emplace_back(name, answer);
    // A request made from a callback waits for the next frame.
    Permissions::Request(kPhone, [&](const std::string& n, PermissionAnswer a) { answers.emplace_back(n, a); });
  });
  EXPECT_TRUE(answers.empty());
  Permissions::Update();
  // An assertion that stops the test, since the next line indexes the vector.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(std::string(kStorage), PermissionAnswer::Denied));
  Permissions::Update();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::make_pair(std::string(kPhone), PermissionAnswer::Granted));
  // Both requests are used up by now, so a third update must leave the count at 2.
  Permissions::Update();
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(Permissions::PendingRequests(), 0u);
}

}  // namespace
}  // namespace engine
