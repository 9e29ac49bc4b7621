// The login queue through the real start-up, headless on the manual clock
// against the stand-in server's queue: other players hold places in the
// queue (posted straight to the server), the game asks for its ticket at the
// title's main panel, and the wait the server computes from the places ahead
// decides what the player sees. Five places ahead: a wait of 5 s in the
// waiting popup counting down, then the place given back. A later run with
// two places ahead: a wait of 2 s under the loading indicator only, and then
// the player logs in as a new guest.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/shell/system_control.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "data/locale_control.h"
#include "features/account/login/login_control.h"
#include "features/account/login/sequential_login.h"
#include "features/account/scenes/title_scene.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class LoginQueueRoad : public integration::LobbyRoad {
 protected:
  // One second of waiting for every place ahead.
  LoginQueueRoad() : LobbyRoad("gn_queue") { serverFlags_ = {"--queue-interval-ms", "1000"}; }

  void SetUp() override {
    LobbyRoad::SetUp();
    if (HasFatalFailure()) return;
    setenv("GLINTNOVA_QUEUE_HOST", ("http://127.0.0.1:" + std::to_string(server_->port())).c_str(), 1);
  }
  void TearDown() override {
    LobbyRoad::TearDown();
    unsetenv("GLINTNOVA_QUEUE_HOST");
  }

  std::string QueueName() const { return std::string(SequentialLoginControl::ServerName(VersionControl::ServerType())); }

  // Another player takes a place in the game's queue; answers its id.
  int64_t OtherPlayerEnters() {
    httplib::Client http("127.0.0.1", server_->port());
    const auto answer = http.Post("/enter/" + QueueName(), "{}", "application/json");
    EXPECT_TRUE(answer && answer->status == 200);
    if (!answer) return 0;
    const auto at = answer->body.find("\"id\":");
    return at == std::string::npos ? 0 : std::atoll(answer->body.c_str() + at + 5);
  }
  void OtherPlayerLeaves(int64_t id) {
    httplib::Client http("127.0.0.1", server_->port());
    const auto answer = http.Post("/leave/" + QueueName(), "{\"id\":" + std::to_string(id) + "}", "application/json");
    EXPECT_TRUE(answer && answer->status == 200) << id;
  }
  int64_t PlacesInTheQueue() const {
    const std::string sql = "SELECT COUNT(*) FROM login_queue WHERE server = '" + QueueName() + "'";
    return ServerInt(sql.c_str()).value_or(-1);
  }
  // The game asks the queue for its ticket; true once the answer let it go on.
  bool Enter() {
    std::optional<bool> goOn;
    LoginControl::SequentialLogin([&goOn](bool value) { goOn = value; });
    return Until([&] { return goOn.has_value(); }) && *goOn;
  }
  static SequentialLoginPopup* QueuePopup() {
    for (Popup* popup : Popup::Opened())
      if (auto* queue = dynamic_cast<SequentialLoginPopup*>(popup)) return queue;
    return nullptr;
  }
  void ToTheMainPanel(const char* script) {
    Start(script);
    ASSERT_TRUE(Run()) << Where();
    auto* title = dynamic_cast<TitleScene*>(SceneControl::SceneInstance());
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->State(), TitleScene::STATE::Main);
  }
};

TEST_F(LoginQueueRoad, TheServersQueueDecidesBetweenTheCountdownPopupAndTheIndicator) {
  std::vector<int64_t> others;
  for (int i = 0; i < 5; ++i) others.push_back(OtherPlayerEnters());
  ASSERT_EQ(PlacesInTheQueue(), 5);

  ASSERT_NO_FATAL_FAILURE(ToTheMainPanel("queue_title.txt"));
  ASSERT_TRUE(Enter());
  const auto& ticket = SequentialLoginControl::Data();
  ASSERT_TRUE(ticket && ticket->raw);
  EXPECT_EQ(ticket->Count(), 5) << "five places ahead";
  EXPECT_EQ(ticket->WaitMilliseconds(), 5000.0);
  EXPECT_EQ(ticket->Id(), static_cast<uint64_t>(others.back() + 1));
  EXPECT_EQ(LoginControl::SequentialLoginID(), ticket->Id()) << "the id is kept for a later leave";
  EXPECT_EQ(PlacesInTheQueue(), 6);

  // The wait of 5 s: the popup with its countdown, the back key locked and
  // the forced restart set while it shows, then the game goes on.
  const std::string minutes = LocaleControl::GetString(114004502);
  const std::string seconds = LocaleControl::GetString(114004503);
  std::vector<std::string> countdown;  // the remaining texts for 5 s down to 0 s
  for (int s = 5; s >= 0; --s) countdown.push_back(SequentialLoginAssist::RemainingText(s * 1000, minutes, seconds));
  std::optional<bool> waited;
  const int64_t openedAt = TimeControl::CurrentTimeMs();
  SequentialLoginAssist::Open([&waited](bool value) { waited = value; });
  ASSERT_TRUE(Until([] { return QueuePopup() != nullptr && QueuePopup()->remainingTime; }));
  EXPECT_TRUE(SystemControl::ForcedRestart());
  ASSERT_TRUE(Then("frames 20\nshot 01_queue_popup.png"));
  std::vector<size_t> seen;  // indexes into `countdown`, in the order shown
  auto watch = [&] {
    SequentialLoginPopup* popup = QueuePopup();
    if (popup == nullptr || !popup->remainingTime) return;
    const auto at = std::find(countdown.begin(), countdown.end(), popup->remainingTime->text());
    EXPECT_NE(at, countdown.end()) << popup->remainingTime->text();
    const auto index = static_cast<size_t>(at - countdown.begin());
    if (seen.empty() || seen.back() != index) seen.push_back(index);
  };
  ASSERT_TRUE(Run([&] {
    watch();
    return waited.has_value() || (!seen.empty() && seen.back() >= 3);
  })) << Where();
  ASSERT_FALSE(waited.has_value()) << "the popup still counts with 2 s left";
  ASSERT_TRUE(Then("shot 02_queue_countdown.png"));
  ASSERT_TRUE(Run([&] {
    watch();
    return waited.has_value();
  })) << Where();
  EXPECT_TRUE(*waited);
  EXPECT_GE(TimeControl::CurrentTimeMs() - openedAt, 4900) << "the game went on only after the wait";
  EXPECT_FALSE(SystemControl::ForcedRestart());
  EXPECT_TRUE(Until([] { return QueuePopup() == nullptr; })) << "the popup closes";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the countdown never goes back";
  EXPECT_GE(seen.size(), 4u) << "the countdown was seen second by second";

  // Leaving gives the game's own place back and no other.
  LoginControl::SequentialLoginCancel();
  ASSERT_TRUE(Until([&] { return PlacesInTheQueue() == 5; }));
  engine::Host::Stop();
  // A new run of the game starts with no ticket held.
  SequentialLoginControl::ResetForTests();

  // Three of the others are admitted meanwhile: two places ahead now.
  for (int i = 0; i < 3; ++i) OtherPlayerLeaves(others[static_cast<size_t>(i)]);
  ASSERT_EQ(PlacesInTheQueue(), 2);
  ASSERT_NO_FATAL_FAILURE(ToTheMainPanel("queue_title_again.txt"));
  ASSERT_TRUE(Enter());
  const auto& second = SequentialLoginControl::Data();
  ASSERT_TRUE(second && second->raw);
  EXPECT_EQ(second->Count(), 2);
  EXPECT_EQ(second->WaitMilliseconds(), 2000.0);

  // The wait of 2 s is below the popup's skip time: the indicator only.
  waited.reset();
  const int64_t startedAt = TimeControl::CurrentTimeMs();
  SequentialLoginAssist::Open([&waited](bool value) { waited = value; });
  ASSERT_TRUE(Until([] { return LoadingIndicator::IsActive(); }));
  ASSERT_TRUE(Then("frames 10\nshot 03_queue_indicator.png"));
  bool popupSeen = false;
  ASSERT_TRUE(Run([&] {
    popupSeen = popupSeen || QueuePopup() != nullptr;
    return waited.has_value();
  })) << Where();
  EXPECT_TRUE(*waited);
  EXPECT_FALSE(popupSeen);
  EXPECT_GE(TimeControl::CurrentTimeMs() - startedAt, 1900);
  EXPECT_TRUE(Until([] { return !LoadingIndicator::IsActive(); })) << "the indicator goes off";
  EXPECT_EQ(PlacesInTheQueue(), 3) << "the game's new place is held until it leaves";

  // Let through, the player logs in: the start button, Guest, the nickname,
  // the account made and logged in, on to the calibration play's loading.
  ASSERT_TRUE(Then("tap MainBase/BtnStart\n"
                   "wait Contents/ToggleGuest 600\n"
                   "frames 2\n"
                   "tap Contents/BtnOk\n"
                   "wait Contents/BtnOk 600\n"
                   "frames 2\n"
                   "tap Contents/BtnOk\n"
                   "wait InputBase/Input0 600\n"
                   "tap InputBase/Input0\n"
                   "type Queued\n"
                   "submit\n"
                   "tap Contents/BtnOk\n"
                   "wait Contents/BtnCancel 600\n"
                   "frames 2\n"
                   "tap Contents/BtnOk\n"
                   "wait IngameLoadingScene/Canvas 2400\n"
                   "frames 5\n"
                   "shot 04_logged_in.png"))
      << Where();
  EXPECT_TRUE(LoginControl::IsLogined());
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM player WHERE nickname = 'Queued'"), 1);
  for (const char* shot : {"01_queue_popup.png", "02_queue_countdown.png", "03_queue_indicator.png", "04_logged_in.png"})
    EXPECT_TRUE(std::filesystem::exists(shots_ / shot)) << shot;
}

}  // namespace
}  // namespace gn
