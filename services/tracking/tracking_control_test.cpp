// The facade over the analytics service and the attribution tracker, against
// the recording providers: events forwarded unchanged in each form, the
// attribution events by their tokens, user properties, and the placement
// callbacks of the offerwall and announcement.

#include "services/tracking/tracking_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"

namespace gn {
namespace {

// The settings are read once, at the first use of any: the test's start
// token is in place before that. The tutorial's token stays unset.
const bool kTestTokens = [] {
  // Runs while the file's globals are initialized, before the tests; the final 1 replaces a value
  // the environment already has.
  setenv("GN_ADJUST_EVENT_START", "t0k3n5", 1);
  return true;
}();

class TrackingControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto analytics = std::make_unique<engine::RecordingAnalytics>();
    // The raw pointers look into the recorders after ownership has moved on; they are meant to be
    // used until TearDown installs null in their place.
    analytics_ = analytics.get();
    engine::Analytics::Install(std::move(analytics));
    auto attribution = std::make_unique<engine::RecordingAttribution>();
    attribution_ = attribution.get();
    engine::Attribution::Install(std::move(attribution));
    TrackingControl::ResetPlacements();
    // Open comes after the installs because it gives the version to the current service. The
    // recorder is not connected yet, so Open takes the failure branch and sets no cohort.
    TrackingControl::Open("1.4.11");
  }
  void TearDown() override {
    // The state outlives a test and a waiting callback can refer to that test's locals, so it is
    // dropped before a later delivery could run it.
    TrackingControl::ResetPlacements();
    engine::Analytics::Install(nullptr);
    engine::Attribution::Install(nullptr);
  }
  engine::RecordingAnalytics* analytics_ = nullptr;
  engine::RecordingAttribution* attribution_ = nullptr;
};

// Prints an unnamed value when it is not zero, so the short forms show up as a bare =1; an empty
// name with 0 is an unused value and is left out.
std::string Line(const engine::AnalyticsEvent& e) {
  std::string line = e.category + "/" + e.name + "/" + e.parameter1 + "/" + e.parameter2;
  // The first entry spells out std::pair and so fixes the element type the two braced entries
  // convert to.
  for (const auto& [name, value] : {std::pair{e.value1Name, e.value1}, {e.value2Name, e.value2}, {e.value3Name, e.value3}})
    if (!name.empty() || value != 0) line += " " + name + "=" + std::to_string(value);
  return line;
}

TEST_F(TrackingControlTest, EveryEventFormReachesTheServiceUnchanged) {
  TrackingControl::TrackEvent("Popup_Exit", 1);
  TrackingControl::TrackEvent("p90_video_ads", "02_message", 1);
  TrackingControl::TrackEvent("07_url", "Popup_Exit", "Twitter_Click", {}, 1);
  // INT64_MIN would come out changed if a value were narrowed on the way.
  TrackingControl::TrackEvent("01_economy", "04_earnDiamond", "normal", "x", "quantity", 50, "PAID_message", 30,
                              "FREE_message", INT64_MIN);
  std::vector<std::string> lines;
  for (const auto& e : analytics_->events) lines.push_back(Line(e));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "/Popup_Exit// =1",
                       "p90_video_ads/02_message// =1",
                       "07_url/Popup_Exit/Twitter_Click/ =1",
                       "01_economy/04_earnDiamond/normal/x quantity=50 PAID_message=30 FREE_message=" +
                           std::to_string(INT64_MIN),
                   }));
  EXPECT_EQ(Line(TrackingControl::LastEvent()), lines.back());
}

TEST_F(TrackingControlTest, OpenGivesTheVersionAndUserPropertiesAreForwarded) {
  EXPECT_EQ(analytics_->appDataVersion, "1.4.11");
  // Called by hand since the unconnected recorder kept Open from doing it. This sets cohort 1 to
  // Android, and the failure call after it must not take that back.
  TrackingControl::OnConnectSuccess();
  TrackingControl::OnConnectFailure();
  TrackingControl::SetCustomCohort(2, "Member");
  TrackingControl::SetUserLevel(7);
  TrackingControl::SetUserFriendCount(3);
  TrackingControl::SetUserID("5f00aa");
  EXPECT_EQ(analytics_->cohorts, (std::map<int32_t, std::string>{{1, "Android"}, {2, "Member"}}));
  EXPECT_EQ(analytics_->userLevel, 7);
  EXPECT_EQ(analytics_->friendCount, 3);
  EXPECT_EQ(analytics_->userId, "5f00aa");
  EXPECT_TRUE(analytics_->events.empty());
}

TEST_F(TrackingControlTest, AttributionEventsGoByTokenAndWithoutOneNothingIsSent) {
  using A = TrackingControl::AdjustEvent;
  // NONE stops before a token is looked up, CompleteTutorial at its empty token; both leave the
  // tracker untouched.
  TrackingControl::TrackAdjustEvent(A::NONE);
  TrackingControl::TrackAdjustEvent(A::CompleteTutorial);  // its token is not set
  EXPECT_TRUE(attribution_->tokens.empty());
  TrackingControl::TrackAdjustEvent(A::Start);
  EXPECT_EQ(attribution_->tokens, std::vector<std::string>{"t0k3n5"});
  EXPECT_EQ(attribution_->labels, std::vector<std::string>{"Start"});
  EXPECT_EQ(TrackingControl::GetAdjustEventToken(A::NONE), "");
  EXPECT_TRUE(analytics_->events.empty()) << "attribution events are not analytics events";
}

TEST_F(TrackingControlTest, PlacementsWithoutTheServiceAnswerFalseAtOnce) {
  std::vector<bool> answers;
  TrackingControl::RequestPlacementContent("GetFreeDiamond_real", [&](bool has) { answers.push_back(has); });
  TrackingControl::ShowPlacementContent("GetFreeDiamond_real", [&](bool shown) { answers.push_back(shown); });
  // The first false is the request's, the second the show's: the refused request did not record
  // the placement, so the show finds it unknown.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  engine::Analytics::DeliverContentDismiss("GetFreeDiamond_real");
  EXPECT_EQ(answers.size(), 2u) << "an answered show is not answered again";
  EXPECT_FALSE(TrackingControl::HasPlacementContent("GetFreeDiamond_real"));
  EXPECT_TRUE(analytics_->requested.empty());
  EXPECT_TRUE(analytics_->shown.empty()) << "a show of a placement never requested does not reach the service";
}

TEST_F(TrackingControlTest, ARequestIsAnsweredOnceOnSuccessAndKeptOnFailure) {
  // Set after Open, which is early enough because each request asks the service afresh whether it
  // is connected.
  analytics_->connected = true;
  std::vector<bool> answers;
  auto keep = [&](bool has) { answers.push_back(has); };
  TrackingControl::RequestPlacementContent("GetFreeDiamond_real", keep);
  TrackingControl::RequestPlacementContent("GetFreeDiamond_real", keep);
  EXPECT_EQ(analytics_->requested.size(), 2u);
  EXPECT_TRUE(TrackingControl::HasPlacementContent("GetFreeDiamond_real"));
  // The second request has replaced the first callback, so a single one is left. The failure
  // answers false and leaves it waiting, the first success answers true and clears it, and the
  // second success finds nothing.
  engine::Analytics::DeliverRequestFailure("GetFreeDiamond_real", "offline");
  engine::Analytics::DeliverRequestSuccess("GetFreeDiamond_real", true);
  engine::Analytics::DeliverRequestSuccess("GetFreeDiamond_real", true);  // nothing waits any more
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(TrackingControlTest, ShownContentIsReadyThenDismissedAndAnnouncementsNeverReachTheShowCallback) {
  analytics_->connected = true;
  for (const std::string placement : {"GetFreeDiamond_real", "Announcement_real"}) {
    SCOPED_TRACE(placement);
    // Without this request the show would not reach the service. A null callback is accepted, as
    // the handlers test it before calling.
    TrackingControl::RequestPlacementContent(placement, nullptr);
    // New for each placement. The show callback refers to it, and the dismissal below clears that
    // callback before the vector goes away.
    std::vector<bool> answers;
    TrackingControl::ShowPlacementContent(placement, [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(analytics_->shown.back(), placement);
    LoadingIndicator::Active();
    engine::Analytics::DeliverContentReady(placement);
    engine::Analytics::DeliverContentShow(placement);
    const bool announcement = placement.find("Announcement") != std::string::npos;
    // Ready has given the offerwall true and the announcement nothing. The first dismissal then
    // adds one false to each, which makes the counts 2 and 1.
    EXPECT_EQ(answers, announcement ? std::vector<bool>{} : std::vector<bool>{true});
    engine::Analytics::DeliverContentDismiss(placement);
    EXPECT_FALSE(LoadingIndicator::IsOne()) << "the dismissal ends the indicator";
    EXPECT_EQ(answers.back(), false);
    engine::Analytics::DeliverContentDismiss(placement);
    EXPECT_EQ(answers.size(), announcement ? 1u : 2u) << "the show callback is cleared by the dismissal";
  }
  // A dismissal with nothing waiting still ends the indicator.
  LoadingIndicator::Active();
  engine::Analytics::DeliverContentDismiss("GetFreeDiamond_real");
  EXPECT_FALSE(LoadingIndicator::IsOne());
}

TEST_F(TrackingControlTest, PurchaseAndRewardRequestsAreOnlyMarkedCompleted) {
  engine::Analytics::DeliverPurchaseRequest("GetFreeDiamond_real", 11);
  engine::Analytics::DeliverRewardRequest("GetFreeDiamond_real", 12);
  // Both kinds of request end up in one list, in the order delivered.
  EXPECT_EQ(analytics_->completedRequests, (std::vector<int64_t>{11, 12}));
  EXPECT_TRUE(analytics_->events.empty());
}

}  // namespace
}  // namespace gn
