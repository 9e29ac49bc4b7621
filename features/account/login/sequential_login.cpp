#include "features/account/login/sequential_login.h"

#include <utility>

#include "app/shell/system_control.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/wait.h"
#include "features/account/login/login_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/json/json.h"
#include "foundation/local_settings.h"

namespace gn {
namespace {

using Q = Ext::Quarn3D::QuarnJsonRequest;

struct QueueState {
  std::optional<SequentialLogin> data;
  std::function<void(bool)> waitCallback;  // the waiting flow's, called once
  engine::TaskHandle waitTask;
};
QueueState& S() {
  static QueueState state;
  return state;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void Post(std::string_view path, const std::string& body, std::function<void(const Q::ResponseData&)> done) {
  Q::RequestData request(SequentialLoginControl::Url(path), Bytes(body), std::move(done),
                         SequentialLoginControl::kTimeOutSeconds);
  CoroutineTaskManager::AddTask(Q::QuarnWebRequestFromJson(std::move(request), Q::HeaderType::SequentialLogin));
}

}  // namespace

SequentialLogin::SequentialLogin(const SequentialLoginEntity& entity) {
  raw = SequentialLoginControl::Data() ? SequentialLoginEntity{} : entity;
}

std::string_view SequentialLoginControl::ServerName(SERVER_TYPE type) {
  switch (type) {
    case SERVER_TYPE::Dev: return "DEV";
    case SERVER_TYPE::DevBeta: return "DEVBETA";
    case SERVER_TYPE::Qa: return "QA";
    case SERVER_TYPE::QaBeta: return "QABETA";
    case SERVER_TYPE::Review: return "REVIEW";
    case SERVER_TYPE::Real: return "LIVE";
  }
  return "DEV";
}

std::string SequentialLoginControl::Url(std::string_view path) { return Url(path, VersionControl::ServerType()); }

std::string SequentialLoginControl::Url(std::string_view path, SERVER_TYPE type) {
  const std::string name(ServerName(type));
  std::string host = ReadLocalSetting(("GLINTNOVA_QUEUE_HOST_" + name).c_str());
  if (host.empty()) host = ReadLocalSetting("GLINTNOVA_QUEUE_HOST");
  if (host.empty()) return {};
  while (host.ends_with('/')) host.pop_back();
  return host + "/" + std::string(path) + "/" + name;
}

const std::optional<SequentialLogin>& SequentialLoginControl::Data() { return S().data; }

void SequentialLoginControl::InitSequentialLoginData() {
  S().data = SequentialLogin();
  LoginControl::SetSequentialLoginID(0);
}

bool SequentialLoginControl::OnEnterAnswer(const Response& response) {
  if (response.isTimeOut || !response.isSuccess) {
    InitSequentialLoginData();
    return true;
  }
  if (response.responseCode == 200) {
    SequentialLoginEntity entity;
    const std::string body(response.response_byte.begin(), response.response_byte.end());
    std::string error;
    if (!Json::TryRead(body, entity, &error)) {
      Ext::DebugX::LogWarning("SequentialLogin: the queue's answer is no ticket (" + error + ")");
      InitSequentialLoginData();
      return true;
    }
    SequentialLogin ticket(entity);
    S().data = ticket;
    LoginControl::SetSequentialLoginID(entity.id);
    return true;
  }
  if (response.responseCode >= 500 && response.responseCode <= 509) return false;
  InitSequentialLoginData();
  return true;
}

void SequentialLoginControl::Enter(std::function<void(bool)> callback) {
  Post("enter", "{}", [callback = std::move(callback)](const Response& response) {
    const bool goOn = OnEnterAnswer(response);
    if (callback) callback(goOn);
  });
}

void SequentialLoginControl::Leave() {
  Post("leave", "{\"id\":" + std::to_string(LoginControl::SequentialLoginID()) + "}", [](const Response&) {});
}

void LoginControl::SequentialLogin(std::function<void(bool)> callback) {
  SequentialLoginControl::Enter(std::move(callback));
}
void LoginControl::SequentialLoginCancel() { SequentialLoginControl::Leave(); }
void LoginControl::InitSequentialLoginData() { SequentialLoginControl::InitSequentialLoginData(); }

void SequentialLoginControl::ResetForTests() { S().data.reset(); }

// The waiting flow --------------------------------------------------------

namespace {
void CallBackOnce(bool value) {
  auto callback = std::move(S().waitCallback);
  S().waitCallback = nullptr;
  if (callback) callback(value);
}

engine::Task WaitOut() {
  co_await engine::NextFrame{};
  const auto& data = SequentialLoginControl::Data();
  if (!data) {
    CallBackOnce(true);
    co_return;
  }
  if (SequentialLoginAssist::IsSequentialLoginWait()) {
    SequentialLoginAssist::OpenWaitPopup(*data, [] { CallBackOnce(true); });
    co_return;
  }
  LoadingIndicator::Active();
  Wait::Active(data->WaitSeconds(), true, [](WaitData&) {
    LoadingIndicator::Complete();
    CallBackOnce(true);
  });
}
}  // namespace

void SequentialLoginAssist::Open(std::function<void(bool)> callback) {
  S().waitCallback = std::move(callback);
  S().waitTask = CoroutineTaskManager::AddTask(WaitOut());
}

void SequentialLoginAssist::Close() {
  // The title closes the assist whether or not a wait ran.
  if (S().waitTask) CoroutineTaskManager::RemoveTask(S().waitTask);
  S().waitTask = {};
  S().waitCallback = nullptr;
}

bool SequentialLoginAssist::IsSequentialLoginWait() {
  const auto& data = SequentialLoginControl::Data();
  return data && data->WaitSeconds() >= static_cast<float>(LoginControl::sequentialLoginPopupSkipTime());
}

void SequentialLoginAssist::OpenWaitPopup(const SequentialLogin& ticket, std::function<void()> done) {
  constexpr int32_t kPopupRecord = 1000;
  auto p = std::make_shared<SequentialLoginPopup::Params>();
  if (const auto* record = LocalePopupControl::Find(kPopupRecord)) {
    p->title = record->Title();
    p->message = record->GetMessage(0);
  }
  p->waitTitleText = LocaleControl::GetString(114004501);
  p->minutesSTR = LocaleControl::GetString(114004502);
  p->secondsSTR = LocaleControl::GetString(114004503);
  p->backBtnLock = true;
  p->btnOkVisible = false;
  p->useBtnX = false;
  p->getCurrentTimeFunc = [] { return TimeControl::CurrentTime(); };
  p->endTime = TimeControl::CurrentTime().AddMilliseconds(ticket.WaitMilliseconds());
  p->onWaitEndEventListener = [] { SystemControl::SetForcedRestart(false); };
  ViewControl::OpenPopup(
      SequentialLoginPopup::kResource, p, [done = std::move(done)](Popup*, Popup::Result&) { if (done) done(); },
      [](Popup*) { SystemControl::SetForcedRestart(true); });
}

namespace {
engine::Task Countdown(engine::Ref<SequentialLoginPopup> popup) {
  bool ended = false;
  while (popup) {
    co_await engine::EndOfFrame{};
    if (!popup) co_return;
    auto* p = static_cast<SequentialLoginPopup::Params*>(popup->GetParam());
    if (!p || !p->getCurrentTimeFunc) co_return;
    const DateTime now = p->getCurrentTimeFunc();
    if (now < p->endTime) {
      const auto ms = static_cast<int64_t>((p->endTime - now).TotalMilliseconds());
      if (popup->remainingTime)
        popup->remainingTime->SetText(SequentialLoginAssist::RemainingText(ms, p->minutesSTR, p->secondsSTR));
      continue;
    }
    if (ended) co_return;  // the check ran once more after the end
    if (!SystemControl::IsPaused()) {
      ended = true;
      if (p->onWaitEndEventListener) p->onWaitEndEventListener();
      popup->Close();
    }
  }
}
}  // namespace

void SequentialLoginPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = static_cast<Params*>(GetParam());
  if (waitTitle && p) waitTitle->SetText(p->waitTitleText);
  if (countdown_) CoroutineTaskManager::RemoveTask(countdown_);
  countdown_ = CoroutineTaskManager::AddTask(Countdown(engine::Ref<SequentialLoginPopup>(this)));
}

void RegisterSequentialLoginTemplate() {
  namespace ui = engine::ui;
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(SequentialLoginPopup::kResource),
                                      [](engine::GameObject& root) {
                                        auto* pop = root.AddComponent<SequentialLoginPopup>();
                                        BuildPopupFrame(root, *pop, false, 1);
                                        engine::GameObject* contents = pop->contentsBase.get();
                                        pop->waitTitle = ui::MakeText(*contents, "waitTitle",
                                                                      ui::Place::Center({560, 40}, {0, -30}),
                                                                      {.size = 26}, "");
                                        pop->remainingTime = ui::MakeText(*contents, "remainingTime",
                                                                          ui::Place::Center({560, 48}, {0, -80}),
                                                                          {.size = 30}, "");
                                      });
}

std::string SequentialLoginAssist::RemainingText(int64_t remainingMs, std::string_view minutesFormat,
                                                 std::string_view secondsFormat) {
  const int64_t seconds = remainingMs / 1000;
  if (seconds >= 60) return Format(minutesFormat, (seconds / 60) % 60);
  return Format(secondsFormat, seconds % 60);
}

}  // namespace gn
