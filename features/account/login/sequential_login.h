#pragma once
// The login queue: a crowded server admits players one by one. Before
// logging in the game asks the queue service for a ticket ("/enter/{name}"),
// waits what the ticket says (the loading indicator for a short wait, the
// waiting popup with a countdown for a longer one), and a later run gives
// the place back ("/leave/{name}" with the stored number). No road of this
// build starts the queue on the way to the lobby.
//
// The queue host is a setting per server type: GLINTNOVA_QUEUE_HOST_{name}
// (e.g. GLINTNOVA_QUEUE_HOST_LIVE), else GLINTNOVA_QUEUE_HOST. Only https is
// sent, plain http only to a loopback development host.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/build_config.h"
#include "app/ui/popup.h"
#include "app/ui/kit/quarn_web_request_from_json.h"
#include "client/model/account_records.h"
#include "engine/tasks/task.h"
#include "engine/ui/text.h"
#include "foundation/date_time.h"

namespace gn {

// The ticket held by the game.
class SequentialLogin {
 public:
  // An empty ticket: no wait.
  SequentialLogin() = default;
  // A second ticket of a run is held empty (its id is stored all the same).
  explicit SequentialLogin(const SequentialLoginEntity& entity);
  uint64_t Id() const { return raw ? raw->id : 0; }
  double WaitMilliseconds() const { return raw ? static_cast<double>(raw->wait_milliseconds) : 0.0; }
  float WaitSeconds() const { return raw ? static_cast<float>(raw->wait_milliseconds) * 0.001f : 0.0f; }
  int64_t Count() const { return raw ? raw->count : 0; }
  std::optional<SequentialLoginEntity> raw;
};

class SequentialLoginControl {
 public:
  using Response = Ext::Quarn3D::QuarnJsonRequest::ResponseData;
  static constexpr int32_t kTimeOutSeconds = 7;

  static std::string_view ServerName(SERVER_TYPE type);
  // The queue host's address of a path ("enter" or "leave") for the server
  // type in use; empty when no host is set.
  static std::string Url(std::string_view path);
  static std::string Url(std::string_view path, SERVER_TYPE type);

  // The held ticket of this run; none at start.
  static const std::optional<SequentialLogin>& Data();
  static void InitSequentialLoginData();
  // Asks for a ticket; true to go on with the login, false when refused.
  static void Enter(std::function<void(bool)> callback);
  // Gives the stored ticket back; the answer is ignored.
  static void Leave();
  // The enter answer: a time-out or failure holds an empty ticket (true);
  // 200 holds the ticket read from the body (true); 500 to 509 changes
  // nothing (false); any other code holds an empty ticket (true). A 200
  // whose body is no ticket counts as a failure, with a warning.
  static bool OnEnterAnswer(const Response& response);
  static void ResetForTests();
};

// The waiting popup "Custom/Popup_Sequential_Login": the wait title and a
// countdown to the end time, refreshed at the end of every frame; when the
// time is up (and the game is not suspended) it tells its listener and closes.
class SequentialLoginPopup : public engine::ComponentOf<SequentialLoginPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Sequential_Login";
  struct Params : Popup::Params {
    std::string waitTitleText;
    std::string minutesSTR;
    std::string secondsSTR;
    std::function<DateTime()> getCurrentTimeFunc;
    DateTime endTime;
    std::function<void()> onWaitEndEventListener;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(waitTitle, remainingTime);
  }
  engine::Ref<engine::Text> waitTitle;
  engine::Ref<engine::Text> remainingTime;

 private:
  engine::TaskHandle countdown_;
};

void RegisterSequentialLoginTemplate();

// Waits out the held ticket, then calls back true (once).
class SequentialLoginAssist {
 public:
  static void Open(std::function<void(bool)> callback);
  static void Close();
  // A ticket is held and its wait is at least the popup's skip time.
  static bool IsSequentialLoginWait();
  // Opens the waiting popup for the ticket; `done` runs when it closes.
  static void OpenWaitPopup(const SequentialLogin& ticket, std::function<void()> done);
  // The countdown text: minutes from one minute up, seconds below.
  static std::string RemainingText(int64_t remainingMs, std::string_view minutesFormat, std::string_view secondsFormat);
};

}  // namespace gn
