// The routing with the real request client: while a routing popup is up the
// client holds its queue; after OK the failed request and the queued one go out.
#include <gtest/gtest.h>

#include "app/shell/api_except_actions.h"
#include "app/shell/api_except_control.h"
#include "app/ui/loading_indicator.h"
#include "client/network_handler.h"
#include "client/test_support.h"

namespace gn {
namespace {

class ApiExceptClientTest : public test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    auto actions = DefaultApiExceptActions();
    actions.reset = [] { ADD_FAILURE() << "no restart expected"; };
    SetApiExceptActions(actions);
    ApiExceptControl::Open();
  }
  void TearDown() override {
    SystemPopups::CloseAll();
    ApiExceptControl::Close();
    SetApiExceptActions(DefaultApiExceptActions());
    LoadingIndicator::Complete();
    ClientTest::TearDown();
  }
};

TEST_F(ApiExceptClientTest, QueuedRequestWaitsForTheNetworkFailedPopup) {
  useFake_ = true;
  int answered = 0;
  client().request([&answered](const Client::Handle&) { ++answered; }, true, "Platform", "getTimestamp", MakeParams());
  ASSERT_EQ(fakes_.size(), 1u);
  fakes_[0]->Finish(false, true, 0, "Connection refused", "");
  ASSERT_TRUE(RunUntil([] { return SystemPopups::IsOpen(SystemPopup::NetworkFailed); }));
  EXPECT_TRUE(client().isPaused());

  useFake_ = false;
  client().request([&answered](const Client::Handle&) { ++answered; }, true, "Platform", "getTimestamp", MakeParams());
  engine_->RunFrames(20);
  EXPECT_EQ(posted_.size(), 1u);  // held while the popup is up

  ASSERT_TRUE(SystemPopups::Answer(true));
  EXPECT_FALSE(client().isPaused());
  ASSERT_TRUE(RunUntil([&answered] { return answered == 2; }));
  EXPECT_EQ(posted_.size(), 3u);  // the retried request and the queued one
}

}  // namespace
}  // namespace gn
