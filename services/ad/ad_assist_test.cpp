// The ad flows from the touch to the answer: the confirmation starting the
// cool-down, the birth-date check, the video's outcomes with the scripted
// and the desktop providers (failures show popup 18 and reach the crash
// reporter), the offerwall answering once, the announcement, and the reward
// claim that always ends.

#include "services/ad/ad_assist.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/command/command_test_support.h"
#include "engine/log/logger.h"
#include "engine/services/offerwall.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/selectable.h"
#include "features/account/player/user_control.h"
#include "features/reward/provide_control.h"
#include "services/ad/ad_control.h"
#include "services/ad/vamp_control.h"

namespace gn {
namespace {

using F = ViewControl::Features;
// Milliseconds. A cool-down of 2 hours is 7,200,000 ms, so one counted from zero is long over at
// this time and the lobby's video starts out enabled.
constexpr int64_t kNow = 1'800'000'000'000;

// The lobby's video on, with a cool-down of 2 hours counted from the epoch.
std::vector<ADInfo> LobbySettings() {
  // The time of the last opening is left at its default. Passing this list to ADControl::SetData
  // again therefore clears a cool-down that an earlier case started.
  ADInfo lobby;
  lobby.code = static_cast<int16_t>(ADType::Lobby);
  lobby.isEnable = true;
  lobby.coolTimeHour = 2;
  return {lobby};
}

// Drives the flows frame by frame through the real popups, with the providers, popup texts and
// crash reporter replaced. These hooks are static and outlive a test, so what SetUp installs has
// to be taken out again in TearDown.
class ADAssistTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    // Popup text records 16 (two buttons, the hours in its message) and 18.
    ViewControl::LocaleText = [](int32_t code) {
      // Codes other than 1602 read as "#" and their number. The confirmation can thus be found by
      // its title "#1601" and the error popup by "#1801".
      return code == 1602 ? std::string("Watch? Next in {0} hours") : "#" + std::to_string(code);
    };
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      if (code == 16) return PopupTextRecord{0, 1601, {1602}, {1603, 1604}};
      if (code == 18) return PopupTextRecord{0, 1801, {1802}, {1803}};
      return std::nullopt;
    };
    // The birth-date check passes without asking; tests of the check replace this hook.
    F::IsDateOfBirth = [] { return true; };
    Player me;
    me.objectID = 7;
    UserControl::Open(me);
    UserControl::SetIsAgeLimit(1);
    TimeControl::SetServerTime(kNow);
    ADControl::SetData(LobbySettings());
    // Both lambdas capture the fixture, so TearDown must replace the reporter before the fixture
    // is destroyed.
    ADControl::SetCrashReporter({[this](std::string_view line) { reportLines.emplace_back(line); },
                                 [this](const AdException& e) { reports.push_back({e.what(), e.StackTrace()}); }});
  }
  void TearDown() override {
    // Popups go first, while the text hooks and providers they were opened with are still in
    // place.
    Popup::CloseAll(true);
    Popup::Purge();
    engine::RewardedVideo::Install(nullptr);
    engine::Offerwall::Install(nullptr);
    ADControl::SetPlacements({});
    ADControl::SetCrashReporter({});
    ADControl::SetData({});
    TimeControl::Reset();
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    F::IsDateOfBirth = nullptr;
    F::OpenDateOfBirth = nullptr;
    CommandTest::TearDown();
  }

  engine::ScriptedRewardedVideo& Scripted() {
    // The reference is taken before ownership moves to Install. It is good only until another
    // provider is installed, so a test should not keep it past the next call.
    auto owned = std::make_unique<engine::ScriptedRewardedVideo>();
    engine::ScriptedRewardedVideo& video = *owned;
    engine::RewardedVideo::Install(std::move(owned));
    return video;
  }
  // The open popup with the title, not yet answered.
  static Popup* Titled(const std::string& title) {
    // The list can still hold popups that are no longer open, or that carry no parameters; both
    // are passed over.
    for (Popup* p : Popup::Opened())
      if (p->IsOpened() && p->GetParam() && p->GetParam()->title == title) return p;
    return nullptr;
  }
  // Waits for the popup with the title, presses OK or the other button and
  // waits until it has gone.
  bool Press(const std::string& title, bool ok) {
    if (!RunUntil([&title] { return Titled(title) != nullptr; }, 200)) return false;
    // Held as a reference, not a raw pointer, because the popup may be destroyed while the wait
    // below runs. An empty reference counts as gone.
    engine::Ref<Popup> p(Titled(title));
    if (ok) {
      p->OnOk();
    } else {
      p->btnCancel.button->onClick().Invoke();
    }
    return RunUntil([&p] { return !p.get() || !p->IsOpened(); }, 200);
  }
  // The condition is never met, so RunUntil uses up all n frames.
  void Frame(int n = 1) { RunUntil([] { return false; }, n); }
  void OpenLobbyAd() {
    // Shared with the callback, which may run long after this function has returned, and kept in
    // answers_ so that Answer can read the latest opening.
    auto answer = std::make_shared<std::optional<bool>>();
    ADAssist::Open(ADType::Lobby, 16, [answer](bool v) {
      EXPECT_FALSE(answer->has_value()) << "answered twice";
      *answer = v;
    });
    answers_.push_back(answer);
  }
  // Empty both when nothing was opened and when the latest flow has not answered yet.
  std::optional<bool> Answer() const { return answers_.empty() ? std::nullopt : *answers_.back(); }

  struct Report {
    std::string message, stack;
  };
  std::vector<std::string> reportLines;
  std::vector<Report> reports;

 private:
  std::vector<std::shared_ptr<std::optional<bool>>> answers_;
};

TEST_F(ADAssistTest, TheVideoOutcomesWithTheScriptedProvider) {
  using O = engine::ScriptedRewardedVideo::Outcome;
  // A null error expects no report. Otherwise it is the start of the message, and the empty text
  // of CloseEarly accepts any message but still requires a report.
  struct Case {
    O outcome;
    bool watched;
    const char* error;  // the crash report's message; none: no report
  } cases[] = {
      {O::Complete, true, nullptr},
      {O::CloseEarly, false, ""},
      {O::LoadFail, false, "LoadFailed:no fill"},
      {O::ShowFail, false, "ShowFailed:show failed "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    reports.clear();
    reportLines.clear();
    ADControl::SetData(LobbySettings());  // a fresh cool-down
    Scripted().outcome = c.outcome;
    OpenLobbyAd();
    ASSERT_TRUE(RunUntil([] { return Titled("#1601") != nullptr; }, 100));
    EXPECT_EQ(Titled("#1601")->GetParam()->message, "Watch? Next in 2 hours");
    // Read before the button is pressed, so the cool-down's start can be neither earlier than this
    // nor, by the check at the end of the loop, a second or more later.
    const int64_t pressed = TimeControl::CurrentTimeMs();
    ASSERT_TRUE(Press("#1601", true));
    if (!c.watched) {
      // Popup 18 first; the flow answers when it closes.
      ASSERT_TRUE(RunUntil([] { return Titled("#1801") != nullptr; }, 100));
      // The failure must wait for the player: no answer may arrive while the error popup is still
      // open.
      EXPECT_FALSE(Answer().has_value());
      ASSERT_TRUE(Press("#1801", true));
    }
    ASSERT_TRUE(RunUntil([this] { return Answer().has_value(); }, 100));
    EXPECT_EQ(*Answer(), c.watched);
    ASSERT_EQ(reports.size(), c.error ? 1u : 0u);
    if (c.error) {
      // rfind from position 0 can match only at the very start, which makes this a test of the
      // prefix.
      EXPECT_EQ(reports[0].message.rfind(c.error, 0), 0u) << reports[0].message;
      EXPECT_FALSE(reports[0].stack.empty());
      ASSERT_EQ(reportLines.size(), 1u);
      EXPECT_NE(reportLines[0].find("LoadResult"), std::string::npos) << reportLines[0];
    }
    EXPECT_GE(ADControl::LastOpenTimeMs(ADType::Lobby), pressed);
    EXPECT_LT(ADControl::LastOpenTimeMs(ADType::Lobby), pressed + 1000);
  }
}

TEST_F(ADAssistTest, TheDesktopVideoShowsPopup18AndAnswersFalse) {
  // Installing null takes out a scripted provider and leaves the platform's own, which fails at
  // the load. The confirmation still comes first, so two popups have to be pressed.
  engine::RewardedVideo::Install(nullptr);
  OpenLobbyAd();
  ASSERT_TRUE(Press("#1601", true));
  ASSERT_TRUE(Press("#1801", true));
  ASSERT_TRUE(RunUntil([this] { return Answer().has_value(); }, 100));
  EXPECT_FALSE(*Answer());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].message, "LoadFailed:not available on this platform");
}

TEST_F(ADAssistTest, ADeclinedConfirmationStartsTheCoolDownAndACancelledBirthDateAsksAgain) {
  Scripted();
  EXPECT_TRUE(ADControl::IsEnabled(ADType::Lobby));
  OpenLobbyAd();
  ASSERT_TRUE(Press("#1601", false));
  ASSERT_TRUE(RunUntil([this] { return Answer().has_value(); }, 100));
  EXPECT_FALSE(*Answer());
  EXPECT_FALSE(ADControl::IsEnabled(ADType::Lobby));
  // Moves the time on by the whole cool-down set in LobbySettings, after which the lobby's video
  // must be enabled again.
  TimeControl::SetServerTime(TimeControl::CurrentTimeMs() + 2 * ADControl::kHourMs);
  TimeControl::Update();
  EXPECT_TRUE(ADControl::IsEnabled(ADType::Lobby));

  int asked = 0;
  F::IsDateOfBirth = [] { return false; };
  // The first call makes asked 1, and 1 > 1 answers false, a cancel; the second makes it 2 and
  // answers true. The flow therefore passes the confirmation twice before the video loads.
  F::OpenDateOfBirth = [&asked](std::function<void(bool)> done) { done(++asked > 1); };
  OpenLobbyAd();
  ASSERT_TRUE(Press("#1601", true));  // the birth date is cancelled: the confirmation again
  ASSERT_TRUE(Press("#1601", true));
  ASSERT_TRUE(RunUntil([this] { return Answer().has_value(); }, 100));
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(*Answer());
}

TEST_F(ADAssistTest, TheOfferwallAnswersOnceWhenDismissedAndFalseWhenItCannotShow) {
  auto owned = std::make_unique<engine::RecordingOfferwall>();
  engine::RecordingOfferwall& wall = *owned;
  engine::Offerwall::Install(std::move(owned));
  ADControl::CreateOfferwallPlacement();
  const std::string placement = ADControl::OfferwallPlacementName();
  std::vector<bool> heard;
  ADAssist::Open(ADType::Offerwall, 0, [&heard](bool v) { heard.push_back(v); });
  // The recorder keeps one callback for each request or show, in order: answers[0] belongs to this
  // request, answers[1] to the show that follows and answers[2] to the next opening's request.
  ASSERT_TRUE(RunUntil([&wall] { return wall.answers.size() == 1; }, 100));
  wall.answers[0](true);  // content there: shown
  ASSERT_EQ(wall.calls, (std::vector<std::string>{"request " + placement, "show " + placement}));
  wall.answers[1](true);  // content ready
  EXPECT_TRUE(heard.empty());  // the ready answer only ends the indicator
  wall.answers[1](false);  // dismissed
  // Heard straight from the dismissal, with no frame run in between, and true although the
  // dismissal itself reports false.
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_FALSE(ADControl::ShowingAd());

  // No content, and a cancelled birth date: false, once each.
  heard.clear();
  ADAssist::Open(ADType::Offerwall, 0, [&heard](bool v) { heard.push_back(v); });
  ASSERT_TRUE(RunUntil([&wall] { return wall.answers.size() == 3; }, 100));
  wall.answers[2](false);
  F::IsDateOfBirth = [] { return false; };
  // Cancels at once. This third opening never reaches the request, which is why the recorder still
  // holds 3 callbacks at the end.
  F::OpenDateOfBirth = [](std::function<void(bool)> done) { done(false); };
  ADAssist::Open(ADType::Offerwall, 0, [&heard](bool v) { heard.push_back(v); });
  Frame(3);
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  EXPECT_EQ(wall.answers.size(), 3u);
}

// The desktop has no offerwall: an opening ends false on a later frame, with
// the platform's warning, and nothing is shown.
TEST_F(ADAssistTest, TheDesktopOfferwallAnswersNotAvailableOnALaterFrame) {
  engine::Offerwall::Install(nullptr);
  EXPECT_FALSE(engine::Offerwall::Current().IsAvailable());
  ADControl::CreateOfferwallPlacement();
  int warnings = 0;
  // The listener refers to a local counter, so it must be removed before the test returns.
  const auto listener = engine::Logger::AddListener([&warnings](const std::string& text, const std::string&,
                                                               engine::LogType type) {
    if (type == engine::LogType::Warning && text.find("not available on this platform") != std::string::npos) ++warnings;
  });
  std::vector<bool> heard;
  ADAssist::Open(ADType::Offerwall, 0, [&heard](bool v) { heard.push_back(v); });
  // Open itself must not answer: the flow only begins on the next frame, and a caller may rely on
  // its own call returning first.
  EXPECT_TRUE(heard.empty());
  Frame(3);
  engine::Logger::RemoveListener(listener);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(ADControl::ShowingAd());
}

TEST_F(ADAssistTest, TheAnnouncementIsShownThroughItsPlacementAndAnswersNoneWithoutContent) {
  std::vector<bool> heard;
  ADControl::SetAnnouncementPlacement();
  ADAssist::Open(ADType::Announcement, 0, [&heard](bool v) { heard.push_back(v); });
  // With no content behind the placement, the flow must end with false and not leave the caller
  // waiting.
  Frame(2);
  EXPECT_EQ(heard, std::vector<bool>{false});

  std::vector<std::string> asked;
  AdPlacements placements;
  // Answers inside the request, so the show follows in the same frame and the flow runs through
  // without waiting.
  placements.request = [&asked](std::string_view name, std::function<void(bool)> cb) {
    asked.emplace_back(name);
    cb(true);
  };
  // Reports false, yet the flow must still answer true, because content had arrived.
  placements.show = [](std::string_view, std::function<void(bool)> cb) { cb(false); };  // dismissed
  ADControl::SetPlacements(placements);
  ADAssist::Open(ADType::Announcement, 0, [&heard](bool v) { heard.push_back(v); });
  Frame(2);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(asked, std::vector<std::string>{"Announcement_real"});
}

// The lobby's claim and the result's claim of the play's reward once more.
TEST_F(ADAssistTest, AFailedOrMalformedRewardClaimStillEndsWithoutAReward) {
  // Each claim is tried with an error code and with the success code 1000 over a result that has a
  // tag but no rewards. The second kind gets past a check of the code alone.
  struct Case {
    const char* method;
    int32_t code;
    const char* result;
  } cases[] = {{"provideAdminReward", -1000, "null"},
               {"provideAdminReward", 1000, R"({"tag":"adminReward"})"},
               {"provideRewardAgain", -11003, "null"},
               {"provideRewardAgain", 1000, R"({"tag":"clearReward"})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The method's name decides both which service is served and which of the two claims is
    // called.
    const bool again = std::string(c.method) == "provideRewardAgain";
    Serve(again ? "Game" : "Promotion", c.method, c.code, c.result);
    int ended = 0;
    if (again)
      ADAssist::GetAdRewardResult([&ended] { ++ended; });
    else
      ADAssist::GetAdReward(ADType::Lobby, [&ended] { ++ended; });
    EXPECT_TRUE(RunUntil([&ended] { return ended > 0; }, 200)) << c.code;
    EXPECT_FALSE(LoadingIndicator::IsOne()) << "the indicator is released";
    // Gives a second call of the callback, or a late popup, five more frames to appear before the
    // checks below.
    Frame(5);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(Popup::Opened().empty());
    EXPECT_TRUE(ProvideControl::Grants().empty());
  }
}

TEST_F(ADAssistTest, TheOfferwallPlacementFollowsTheServerCodeAndThePlayersAge) {
  VersionControl::SetServerType(SERVER_TYPE::Real);
  UserControl::SetIsAgeLimit(0);
  // The name is worked out here from the current server and age, so it has to be called again
  // after either changes.
  ADControl::SetPlacement();
  EXPECT_EQ(ADControl::OfferwallPlacementName(), std::string("GetFreeDiamond_") +
                                                     std::string(VersionControl::ServerCode()) + "_child");
  // Spelled out in full beside the composed name above, so a change of the server code's text does
  // not pass unnoticed.
  EXPECT_EQ(ADControl::OfferwallPlacementName(), "GetFreeDiamond_real_child");
  // With the age limit at 1 the "_child" ending is gone; at 0 it was there.
  UserControl::SetIsAgeLimit(1);
  ADControl::SetPlacement();
  EXPECT_EQ(ADControl::OfferwallPlacementName(), "GetFreeDiamond_real");
}

}  // namespace
}  // namespace gn
