/*
 * Runs the start-up conversation with the server and keeps its results in one shared state. Open
 * starts a frame task that fetches the version manifest, looks up the client's address if the
 * manifest lists testers, and then either stops for an update or maintenance or asks for the
 * server time, whose reply decides the server state. Requests report by changing that state, and
 * both the task and outside callers poll it. The manifest getters hold defaults until ReadManifest
 * has filled them. Later, CheckTimeSync compares the clocks and refreshes the time when they drift
 * apart.
 */
#include "app/shell/network_control.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/shell/api_except_control.h"
#include "app/shell/build_config.h"
#include "app/shell/scene_control.h"
#include "app/shell/server_set_manager.h"
#include "app/shell/shell_hooks.h"
#include "app/shell/system_control.h"
#include "app/shell/system_popups.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "app/ui/view_control.h"
#include "app/ui/loading_indicator.h"
#include "client/command/platform.h"
#include "client/network_handler.h"
#include "data/cdn/urls_control.h"
#include "data/cdn/www_file.h"
#include "data/locale_control.h"
#include "engine/device/application.h"
#include "engine/device/device_info.h"
#include "engine/device/preferences.h"
#include "engine/net/web_request.h"
#include "engine/time/clock.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"
#include "foundation/local_settings.h"
#include "foundation/project_info.h"
#include "foundation/string_extension.h"
#include "foundation/time_extension.h"
#include "foundation/uri_helpers.h"
#include "services/webview/webview_manager.h"

namespace gn {
namespace {
using STATE = NetworkControl::STATE;
using SERVER_STATE = NetworkControl::SERVER_STATE;
using MANIFEST = NetworkControl::MANIFEST;
using Ext::String::StringExtension;

// Seconds. Bounds the address and region requests and the maintenance page check; the manifest
// fetch is not given it.
constexpr float kRequestWaitSec = 15.0f;
// A manifest is a few hundred bytes of JSON; the maintenance page is only
// checked for being there.
constexpr uint64_t kManifestMaxBytes = 1 << 20;
constexpr uint64_t kPageCheckMaxBytes = 1 << 20;

// The JSON form of the manifest. The optional members, except ActiveVersion's plain strings, are
// the required keys: being optional lets ReadManifest tell a missing key from an empty value.
// Numbers arrive as text and are parsed there.
struct ManifestJsonInfo {
  std::string ActiveVersion_Android;
  std::string ActiveVersion_IOS;
  std::optional<std::string> ServerUrl;
  std::string TermsVersion;
  std::string MusicRankServerUrl;
  std::string Cryption;
  std::string OfferwallSuffix;
  std::optional<std::string> MaintenanceUrl;
  std::optional<std::string> ProbabilityUrl;
  std::optional<std::string> DateOfBirth;
  std::string furl_jp;
  std::string furl_zh;
  std::optional<std::vector<std::string>> TesterIp;
  GN_JSON_BIND(ManifestJsonInfo) {
    GN_JSON_FIELD(ActiveVersion_Android);
    GN_JSON_FIELD(ActiveVersion_IOS);
    GN_JSON_FIELD(ServerUrl);
    GN_JSON_FIELD(TermsVersion);
    GN_JSON_FIELD(MusicRankServerUrl);
    GN_JSON_FIELD(Cryption);
    GN_JSON_FIELD(OfferwallSuffix);
    GN_JSON_FIELD(MaintenanceUrl);
    GN_JSON_FIELD(ProbabilityUrl);
    GN_JSON_FIELD(DateOfBirth);
    GN_JSON_FIELD(furl_jp);
    GN_JSON_FIELD(furl_zh);
    GN_JSON_FIELD(TesterIp);
  }
};

// Close resets only the running part of this; the manifest values and the count of unreadable
// checks stay until ResetNetworkControl assigns a new state.
struct NetState {
  bool opened = false;
  STATE state = STATE::None;
  bool isDone = false;
  bool isMaintenanceChecked = false;
  SERVER_STATE serverState = SERVER_STATE::Unknwon;
  int32_t serverStateErrCode = 0;
  std::string serverStateErrHttpStatus;
  std::string serverUrlCheckError;
  // Empty while the manifest is usable, "error" after a failed fetch, "except" when reading it
  // threw. CheckServerStatus sends nothing unless it is empty.
  std::string serverUrlMarker;
  bool serverUrlChecked = false;
  // Seconds of drift that CheckTimeSync tolerates.
  float timeSyncCheckRange = 10.0f;
  // A time sync is owed: set when one had to be postponed, cleared by a successful refresh or by
  // Close.
  bool needUpdateTimeControl = false;
  // Set once the time request has come back. It is separate from serverState because an unreadable
  // answer leaves that at Unknwon, the same value as before the question.
  bool checkReported = false;
  int32_t unreadableChecks = 0;  // kept across restarts
  engine::TaskHandle co;
  WWWFile::ResultPtr fetch;
  bool checkDownloadable = false;
  // Raised by each new fetch and by Close; a fetch callback carrying an older number is ignored.
  int32_t fetchGeneration = 0;
  // Manifest values.
  std::optional<ManifestJsonInfo> manifestInfo;
  // The comma-separated form of the manifest, indexed by the MANIFEST value. After a successful
  // load either this or manifestInfo is set, not both.
  std::optional<std::vector<std::string>> manifestArray;
  // An empty maintenanceUrl means that no maintenance is announced.
  std::string maintenanceUrl, probabilityUrl, offerwallSuffix;
  std::optional<std::string> refundAddress;
  std::vector<std::string> testerIps;
  int32_t versionOfDateOfBirth = 0;
  std::string musicRankingAddress;
  std::string musicRankingAddressStringBuilder;
};
// Created on first use. A reset assigns over the object instead of replacing it, so references
// held by a waiting task keep pointing at the live state.
NetState& S() {
  static NetState state;
  return state;
}

// Scenes that a time sync must not interrupt, since it suspends the app and shows the loading
// indicator.
bool PostponesTimeSync(SCENE_TYPE scene) {
  return scene == SCENE_TYPE::Ingame || scene == SCENE_TYPE::IngameLoading || scene == SCENE_TYPE::Entry;
}

// A manifest number: surrounding white space (a final line feed) allowed,
// and it must fit 32 bits.
std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  if (!Ext::String::StringExtension::TryParseInt32(text, value)) return std::nullopt;
  return value;
}

std::vector<std::string> SplitCommas(const std::string& text) {
  const auto pieces = StringExtension::SplitAny(text, ",");
  return {pieces.begin(), pieces.end()};
}

// A JSON array of strings written with '|' for its commas.
std::vector<std::string> ReadBarArray(std::string text) {
  // In the list form commas already separate the fields, so an array inside a field uses bars:
  // ["a"|"b"] becomes ["a","b"] before it is parsed.
  for (auto& c : text)
    if (c == '|') c = ',';
  return Json::Read<std::vector<std::string>>(text);
}


// The boot task.
engine::Task BootTask() {
  // Each stage starts its request and then polls the shared state once a frame, so every path of a
  // request has to change what is polled or the boot never moves on.
  auto& s = S();
  s.isMaintenanceChecked = false;
  s.state = STATE::CheckServerUrl;
  NetworkControl::CheckServerUrl();
  co_await engine::NextFrame{};
  while (!NetworkControl::ServerUrlChecked()) co_await engine::NextFrame{};
  // Remembered here because the address stage overwrites the state with CheckClientIP.
  const bool needsUpdate = s.state == STATE::NeedsAppUpdate;
  // The new state is itself the signal awaited below. The callback runs before this call returns
  // when there are no testers, and also after a failed lookup.
  NetworkControl::GetClientIP([] { S().state = STATE::CheckClientIP; });
  co_await engine::NextFrame{};
  while (s.state != STATE::CheckClientIP) co_await engine::NextFrame{};
  if (needsUpdate) {
    // Read only after the address stage, which may have cleared the maintenance address for a
    // tester. Maintenance takes precedence over the update notice.
    s.state = s.maintenanceUrl.empty() ? STATE::NeedsAppUpdate : STATE::MaintenanceWebview;
    s.isMaintenanceChecked = true;
    co_return;
  }
  // During maintenance the server's status is not asked for, and isDone stays false;
  // isMaintenanceChecked tells watchers that the verdict is in.
  if (!s.maintenanceUrl.empty()) {
    s.state = STATE::MaintenanceWebview;
    s.isMaintenanceChecked = true;
    co_return;
  }
  s.state = STATE::CheckServerStatus;
  // The wait below needs both conditions: an unreadable answer sets only checkReported, while a
  // missing manifest sets only serverState.
  s.checkReported = false;
  NetworkControl::CheckServerStatus();
  while (!s.checkReported && s.serverState == SERVER_STATE::Unknwon) co_await engine::NextFrame{};
  s.isDone = true;
  s.co = {};
  s.isMaintenanceChecked = true;
}

// Takes the address by value, so the task owns its copy while it waits. The page is first
// requested just to learn whether it can be reached; its body is not used.
engine::Task MaintenanceView(std::string url) {
  auto request = engine::WebRequest::Get(url);
  request->SetTimeout(static_cast<int>(kRequestWaitSec));
  request->SetMaxBytes(kPageCheckMaxBytes);
  request->Send();
  co_await request.get();
  if (request->isNetworkError() || request->isHttpError()) {
    // The page cannot be reached, so a plain popup replaces it; either answer quits.
    SystemPopups::Open({SystemPopup::ServerMaintenance, 0, {}}, [](bool) { SystemControl::Quit(); });
    co_return;
  }
  if (IWebviewRoot* web = WebviewManager::Root(); web && web->IsAvailable()) {
    WebviewManager::Show(url, [] { SystemControl::Quit(); });
    co_return;
  }
  // No web view can be shown here (a headless run): the maintenance popup
  // stands in, and its OK hands the page's address to the system browser.
  Ext::DebugX::LogWarning("maintenance page without a web view: {0}", url);
  // The address is captured by copy because this task has ended by the time the popup is answered.
  SystemPopups::Open({SystemPopup::ServerMaintenance, 0, {}}, [url](bool ok) {
    if (ok) engine::Application::OpenURL(url);
    SystemControl::Quit();
  });
}

engine::Task DelayResetTask() {
  co_await engine::WaitForSeconds(0.5f);
  SystemControl::Reset();
}

// Ends the manifest stage with a failure. The checked flag is set here too, otherwise BootTask
// would wait forever; the caller sets the state beforehand.
void Fail(const std::string& marker, const std::string& error) {
  auto& s = S();
  s.serverUrlMarker = marker;
  s.serverUrlCheckError = error;
  s.serverUrlChecked = true;
}

// Read anew at each use, as ReadManifest may change the language halfway through.
int32_t Language2() { return static_cast<int32_t>(LocaleControl::LanguageBuiltInType()); }

// A missing key reads as false, and so does a stored number other than 1.
bool StoredFlag(const char* key) { return engine::Preferences::GetInt(key, 0) == 1; }
void StoreFlag(const char* key, bool value) { engine::Preferences::SetInt(key, value ? 1 : 0); }
}  // namespace

void NetworkControl::Open() {
  // Reopening first cancels the previous boot task and manifest fetch, so that two boots do not
  // write to the same state.
  Close();
  auto& s = S();
  s.opened = true;
  Client::instance().stopAll();
  if (Client::instance().isPaused()) Client::instance().pause(false);
  Client::NetworkHandler::SetUpdateDisposeEnabled(true);
  LoginControl::Open();
  ApiExceptControl::Open();
  s.isMaintenanceChecked = false;
  s.co = CoroutineTaskManager::AddTask(BootTask());
}

void NetworkControl::Close() {
  auto& s = S();
  // Makes a repeated Close, or one before the first Open, do nothing.
  if (!s.opened) return;
  s.opened = false;
  s.state = STATE::None;
  s.isDone = false;
  if (s.co) {
    CoroutineTaskManager::RemoveTask(s.co);
    s.co = {};
  }
  if (s.fetch) {
    s.fetch->Cancel();
    s.fetch.reset();
  }
  // From here on, a callback of the cancelled fetch finds a different number and leaves the state
  // alone.
  ++s.fetchGeneration;
  TimeControl::Close();
  UserControl::Close();
  ApiExceptControl::Close();
  s.serverState = SERVER_STATE::Unknwon;
  s.needUpdateTimeControl = false;
  s.isMaintenanceChecked = false;
  Client::instance().stopAll();
}

bool NetworkControl::IsOpened() { return S().opened; }
void NetworkControl::Update() { Client::NetworkHandler::updateDispose(); }

NetworkControl::STATE NetworkControl::State() { return S().state; }
NetworkControl::SERVER_STATE NetworkControl::ServerState() { return S().serverState; }
int32_t NetworkControl::ServerStateErrCode() { return S().serverStateErrCode; }
int32_t NetworkControl::UnreadableChecksInARow() { return S().unreadableChecks; }
void NetworkControl::ClearUnreadableChecks() { S().unreadableChecks = 0; }
const std::string& NetworkControl::ServerStateErrHttpStatus() { return S().serverStateErrHttpStatus; }
bool NetworkControl::IsDone() { return S().isDone; }
bool NetworkControl::IsMaintenanceChecked() { return S().isMaintenanceChecked; }
bool NetworkControl::ServerUrlChecked() { return S().serverUrlChecked; }
const std::string& NetworkControl::ServerUrlMarker() { return S().serverUrlMarker; }
const std::string& NetworkControl::ServerUrlCheckError() { return S().serverUrlCheckError; }

void NetworkControl::GetClientIP(std::function<void()> callback) {
  // Without testers nobody can be let past maintenance, so the request is skipped and the callback
  // runs at once.
  if (S().testerIps.empty()) {
    if (callback) callback();
    return;
  }
  auto handle = Platform::getClientIP([callback = std::move(callback)](const Client::Handle& h, const std::string& ip) {
    if (h->isSucceed()) {
      // A match drops the maintenance address, which sends BootTask on to the status check as if
      // none were announced. A failed lookup leaves maintenance in force.
      for (const auto& tester : S().testerIps)
        if (tester == ip) S().maintenanceUrl.clear();
    }
    if (callback) callback();
  });
  handle->setTimer(kRequestWaitSec, kRequestWaitSec);
  handle->setExternalOption(1);
}

void NetworkControl::GetRegionInfo(std::function<void()> callback) {
  auto handle = Platform::getRegion(
      [callback = std::move(callback)](const Client::Handle& h, const std::string&, bool isStreaming) {
        // A failed request keeps the earlier answer, which starts as false.
        if (h->isSucceed()) S().checkDownloadable = isStreaming;
        if (callback) callback();
      });
  handle->setTimer(kRequestWaitSec, kRequestWaitSec);
  handle->setExternalOption(1);
}

bool NetworkControl::CheckDownloadable() { return S().checkDownloadable; }

void NetworkControl::CheckServerStatus() {
  auto& s = S();
  // After an unreadable manifest there is no endpoint either: nothing is
  // posted to a marker as if it were an address.
  if (!s.serverUrlMarker.empty()) {
    // No request is sent, so checkReported stays false; this value is what ends BootTask's wait.
    s.serverState = SERVER_STATE::Failed;
    s.serverStateErrHttpStatus = "vc not found";
    return;
  }
  // Clears the last verdict, so that waiting on the state means waiting for this request.
  s.serverState = SERVER_STATE::Unknwon;
  TimeControl::Open([](const Client::Handle& handle) {
    S().checkReported = true;
    // Looked at again when the reply arrives, because SetMaintenanceUrl may have been called in
    // the meantime. An announced maintenance outweighs the server's own answer.
    if (!S().maintenanceUrl.empty())
      S().serverState = SERVER_STATE::Maintenance;
    else
      CheckServerStatus_Step2(handle);
  });
}

// Sorts the time request's reply into a server state. Every outcome but success sets the state to
// CheckServerStatusFailed; serverState tells the cases apart.
void NetworkControl::CheckServerStatus_Step2(const Client::Handle& handle) {
  auto& s = S();
  s.state = handle->isSucceed() ? STATE::Complete : STATE::CheckServerStatusFailed;
  if (handle->isSucceed()) {
    s.serverState = SERVER_STATE::Online;
    s.unreadableChecks = 0;
    return;
  }
  // Cancelled, or neither succeeded nor failed: there is no error to classify. This must come
  // before the code is read, and it is the only case that raises the counter.
  if (handle->isCanceled() || !handle->isFailed()) {
    s.serverState = SERVER_STATE::Unknwon;
    ++s.unreadableChecks;
    return;
  }
  // A failure that can be classified also ends the run of unreadable answers.
  s.unreadableChecks = 0;
  const int32_t code = handle->code();
  s.serverStateErrCode = code;
  using ST = Client::NetworkHandler::STATUS;
  // Transport failures are recognised by status before the code is compared; the code is consulted
  // only for failures of other kinds.
  if (handle->status == ST::FailedTimeout || handle->status == ST::FailedTimeoutAndDispose) {
    s.serverState = SERVER_STATE::TimeOut;
  } else if (handle->status == ST::FailedHttp) {
    s.serverState = SERVER_STATE::Failed;
    s.serverStateErrHttpStatus = handle->httpErrorStatus;
  } else if (code == -2003) {
    s.serverState = SERVER_STATE::Updated;
  } else if (code == -1008) {
    s.serverState = SERVER_STATE::Maintenance;
  } else {
    // Any other code; ServerStateErrCode still returns its number.
    s.serverState = SERVER_STATE::Error;
  }
}

// Returns true only when a refresh was started; a postponed sync returns false and is remembered.
bool NetworkControl::CheckTimeSync() {
  auto& s = S();
  if (!s.opened) return false;
  // The distance between the two clocks in seconds, in either direction: 12 seconds ahead or
  // behind both exceed the default range of 10.
  const double drift =
      std::fabs(static_cast<double>(TimeControl::RealTime().Ticks() - TimeControl::RealTimeBySystem().Ticks())) /
      static_cast<double>(kTicksPerSecond);
  // A drift equal to the range still passes. A postponed sync goes ahead even if the drift has
  // since shrunk.
  if (drift <= s.timeSyncCheckRange && !s.needUpdateTimeControl) return false;
  // Not during these scenes or before login: the debt is noted, and a later call pays it once both
  // conditions allow.
  if (PostponesTimeSync(SceneControl::SceneId()) || !LoginControl::IsLogined()) {
    s.needUpdateTimeControl = true;
    return false;
  }
  // Suspending and showing the indicator are undone in the callback whether the refresh succeeded
  // or not, otherwise a failed one would leave the app suspended. A failure does not clear an owed
  // sync, so a later call tries again.
  SceneControl::AppSuspend();
  LoadingIndicator::ActiveTwo();
  TimeControl::Refresh(
      [](const Client::Handle& handle) {
        if (handle->isSucceed()) S().needUpdateTimeControl = false;
        SceneControl::AppResume();
        LoadingIndicator::CompleteTwo();
      },
      false);
  return true;
}

float NetworkControl::TimeSyncCheckRange() { return S().timeSyncCheckRange; }
void NetworkControl::SetTimeSyncCheckRange(float seconds) { S().timeSyncCheckRange = seconds; }
bool NetworkControl::NeedUpdateTimeControl() { return S().needUpdateTimeControl; }

void NetworkControl::OpenMaintenanceNoticeURL() { CoroutineTaskManager::AddTask(MaintenanceView(S().maintenanceUrl)); }

// Nothing is asked for here: the permission's name is ignored and the callback runs before the
// call returns.
void NetworkControl::CheckPermission(const std::string&, const std::function<void()>& callback) {
  if (callback) callback();
}

// The task's handle is not kept, so Close does not withdraw a reset already requested.
void NetworkControl::DelayReset() { CoroutineTaskManager::AddTask(DelayResetTask()); }

void NetworkControl::CheckServerUrl() {
  auto& s = S();
  // Lowered before anything starts, since BootTask takes a raised flag to mean that this check has
  // finished.
  s.serverUrlChecked = false;
  s.serverUrlMarker.clear();
  s.serverUrlCheckError.clear();
#ifdef GN_SERVER_SELECTABLE
  // Where the build lets the developer choose the server: without a stored
  // choice the choice is asked first, and the manifest of the chosen server
  // is fetched once it is stored.
  if (VersionControl::IsSelectableServer()) {
    if (ServerSetManager::serverValue() == ServerSetManager::kNoChoice) {
      // Emptied first so that asking a second time does not list each server twice.
      ServerSetManager::serverSetList().clear();
      for (int32_t kind = 0; kind <= static_cast<int32_t>(SERVER_TYPE::Real); ++kind)
        ServerSetManager::AddServerSet(std::string(VersionControl::ServerCodeOf(static_cast<SERVER_TYPE>(kind))), kind);
      ViewControl::OpenSeverPopup(
          [](int32_t server, std::string serverUrl, std::string rankingUrl, std::array<bool, 2> checkInfo) {
            ServerSetManager::Init(server, serverUrl, rankingUrl, checkInfo, [] {
              SetupSelectableServerRedirection();
              CheckServerUrl_Step2();
            });
          });
      // No fetch has started yet. BootTask keeps waiting until the choice is stored and the
      // callback above continues with step 2.
      return;
    }
    SetupSelectableServerRedirection();
  }
#endif
  CheckServerUrl_Step2();
}

#ifdef GN_SERVER_SELECTABLE
// Has to run before CheckServerUrl_Step2, because the manifest address is built from the server
// type and code in force at that moment.
void NetworkControl::SetupSelectableServerRedirection() {
  const auto chosen = static_cast<SERVER_TYPE>(ServerSetManager::serverValue());
  VersionControl::RedirectServer(chosen);
  VersionControl::SetDisplayServerType(chosen);
}
#endif

void NetworkControl::CheckServerUrl_Step2() { SetManifest(GetManifestURL()); }

// Starts a fetch that replaces any running one. The result goes to ReadManifest, which sets the
// checked flag on success and failure alike.
void NetworkControl::SetManifest(const std::string& serverTextUrl) {
  auto& s = S();
  if (s.fetch) s.fetch->Cancel();
  const int32_t generation = ++s.fetchGeneration;
  // From the network only, kept in no cache, as raw bytes, at the front of the queue.
  WWWFile::Location manifest = WWWFile::Location::CreateNet(serverTextUrl, true);
  manifest.maxBytes = kManifestMaxBytes;
  std::optional<WWWFile::LocationList> locations = WWWFile::LocationList{manifest};
  s.fetch = URLsControl::LoadFrom_Location(
      WWWFile::TYPE::Bytes, locations, 0, WWWFile::ORDER::Foremost, [generation](const WWWFile::ResultPtr& result) {
        // Tested before the handle is dropped: a late reply to an older fetch would otherwise
        // discard the handle of the newer one.
        if (S().fetchGeneration != generation) return;
        S().fetch.reset();
        const auto& data = result ? result->data() : nullptr;
        const bool loaded = data && data->IsSucceed;
        std::string error;
        // The error text is preferred, then the exception text; with neither, or with no data at
        // all, the message stays empty.
        if (data && !loaded) error = data->Error.value_or(data->Except.value_or(""));
        ReadManifest(loaded, loaded ? data->Ascii().value_or("") : std::string(), error);
      });
}

std::string NetworkControl::GetManifestURL() {
  // The time makes each address different, so that a cache on the way does not answer with an old
  // manifest. It is the device's clock because the server time is only requested later, in
  // CheckServerStatus.
  const int64_t ms = TimeExtension::DateTimeToUnixTimeMs(TimeControl::DeviceUtcNow());
  // The local setting wins over the build's configured base; with both empty, ProjectInfo supplies
  // the address.
  std::string local = ReadLocalSetting("GLINTNOVA_MANIFEST_URL");
  if (local.empty()) local = VersionControl::Config().manifestUrl;
  if (!local.empty()) {
    // Bases with and without a final slash give the same result: base cfg, server code qa and
    // version 1.2.0 lead to cfg/qa/version/1.2.0.txt, followed by the time.
    if (!local.ends_with('/')) local += '/';
    return local + std::string(VersionControl::ServerCode()) + "/version/" + VersionControl::VersionString() +
           ".txt?t=" + std::to_string(ms);
  }
  return ProjectInfo::NetworkControlInfo::GetManifestURL(VersionControl::ServerType() == SERVER_TYPE::Real,
                                                         VersionControl::ServerCode(), VersionControl::VersionString(),
                                                         ms);
}

void NetworkControl::ReadManifest(bool loaded, const std::string& text, const std::string& error) {
  auto& s = S();
  if (!loaded) {
    s.state = STATE::CheckServerUrlFailed;
    Fail("error", error);
    return;
  }
  // Values are applied as they are read, so those set before an exception stay set. The marker
  // then keeps CheckServerStatus from contacting the server.
  try {
    ManifestJsonInfo info;
    // Text that is not readable as JSON is taken as the comma-separated list. The other form is
    // cleared each time, so GetManifest cannot answer from an earlier manifest.
    if (Json::TryRead(text, info)) {
      s.manifestInfo = std::move(info);
      s.manifestArray.reset();
    } else {
      s.manifestInfo.reset();
      s.manifestArray = SplitCommas(text);
    }
    // Only a missing key is refused; an empty value passes. The list form skips this test, and a
    // field it lacks reads as empty.
    if (s.manifestInfo && (!s.manifestInfo->ServerUrl || !s.manifestInfo->MaintenanceUrl ||
                           !s.manifestInfo->ProbabilityUrl || !s.manifestInfo->DateOfBirth || !s.manifestInfo->TesterIp))
      throw std::runtime_error("the manifest lacks a required key");

    // Active version.
    std::string active;
    if (s.manifestInfo) {
      active = GetManifest(MANIFEST::ActiveVersion);
    } else if (std::string field = GetManifest(MANIFEST::ActiveVersion); !field.empty()) {
      // The list form holds an array of versions, of which the first counts; the JSON form holds a
      // single version.
      auto versions = ReadBarArray(field);
      if (!versions.empty()) active = versions.front();
    }
    // An empty version demands no update. Reading goes on after this, because BootTask still needs
    // the endpoint and the maintenance address.
    if (!active.empty() && VersionControl::IsLessVersion(active)) s.state = STATE::NeedsAppUpdate;

    // Server address: one without a scheme gets https.
    std::string server = GetManifest(MANIFEST::ServerUrl);
    server = SecureServerAddress(server);
#ifdef GN_SERVER_SELECTABLE
    // The developer's server tools are honoured only where the server is selectable.
    if (ServerSetManager::IgnoreServerMaintenance()) StringExtension::ReplaceAll(server, ".com/", ".com:8001");
    // A custom address replaces the whole server address, so it also overrides the port change
    // above.
    if (!ServerSetManager::serverCustomApiURL().empty()) server = ServerSetManager::serverCustomApiURL();
#endif
    // Set before the checked flag is raised, because BootTask's next stage may already send the
    // address request.
    Client::SetEndpoint(server);

    // Terms.
    const int32_t stored = engine::Preferences::GetInt("TermsVersion", -1);
    const int32_t current = ParseInt(GetManifest(MANIFEST::TermsVersion)).value_or(-1);
    // Acceptance is withdrawn when no version was stored or it differs: stored 3 and manifest 4
    // clear the flag and store 4, and the next start finds 4 equal to 4 and keeps the player's
    // answer. Unreadable text counts as -1.
    if (stored == -1 || stored != current) {
      SetIsTermsAndPolicy(false);
      engine::Preferences::SetInt("TermsVersion", current);
    }

    // Ranking base.
    s.musicRankingAddress = GetManifest(MANIFEST::MusicRankServerUrl);
#ifdef GN_SERVER_SELECTABLE
    if (!ServerSetManager::serverCustomMusicRankingURL().empty())
      s.musicRankingAddress = ServerSetManager::serverCustomMusicRankingURL();
#endif
    // Must be set together with the base: GetMusicRankingAddress cuts this buffer back to the
    // base's length and expects the base in front.
    s.musicRankingAddressStringBuilder = s.musicRankingAddress;

    // Only a non-zero number passes true; empty or unreadable text counts as 0.
    Client::SetIsDecrypted(ParseInt(GetManifest(MANIFEST::Cryption)).value_or(0) != 0);
    s.offerwallSuffix = GetManifest(MANIFEST::OfferwallSuffix);

    // Maintenance page for the player's language.
    const std::string m = GetManifest(MANIFEST::MaintenanceUrl);
    // Fewer than five characters means no maintenance, so a placeholder such as "null" is not
    // taken for an address.
    if (m.size() < 5) {
      s.maintenanceUrl.clear();
    } else {
      // Language 0 takes the device's: Traditional Chinese gives 2, any other 1.
      if (LocaleControl::LanguageBuiltInType() == Language::koKR)
        LocaleControl::SetLanguageCode(LanguageConvert::ConvertLanguage(engine::DeviceInfo::Language()));
      const size_t marker = m.find("xxxxxx");
      if (marker == std::string::npos) throw std::runtime_error("the maintenance address has no language marker");
      s.maintenanceUrl = m.substr(0, marker) + (Language2() == 2 ? "zhTW.html" : "jaJP.html");
    }

    auto dateOfBirth = ParseInt(GetManifest(MANIFEST::DateOfBirth));
    // Unlike the terms version, this number has no fallback: unreadable text fails the whole
    // manifest.
    if (!dateOfBirth) throw std::runtime_error("the birth-date rule version is not an integer");
    s.versionOfDateOfBirth = *dateOfBirth;

    // Tester addresses: an empty list, in either form, clears the old one.
    if (s.manifestInfo) {
      s.testerIps = *s.manifestInfo->TesterIp;
    } else {
      const std::string field = GetManifest(MANIFEST::TesterIp);
      // An empty field is handled here because it is not a JSON array that could be parsed.
      s.testerIps = field.empty() ? std::vector<std::string>{} : ReadBarArray(field);
    }

    const std::string probability = GetManifest(MANIFEST::ProbabilityUrl);
    // The same limit as for the maintenance address: four characters or fewer mean none.
    s.probabilityUrl = probability.size() <= 4 ? std::string() : probability;
    // Chosen after the maintenance step, which may have changed the language.
    s.refundAddress = GetManifest(Language2() == 2 ? MANIFEST::Furl_zh : MANIFEST::Furl_ja);
    // Raised last, so that whoever polls it finds all the values above in place.
    s.serverUrlChecked = true;
  } catch (const std::exception& e) {
    // Also replaces a NeedsAppUpdate set earlier in this pass, so BootTask does not treat a broken
    // manifest as an update notice.
    s.state = STATE::CheckServerUrlExcept;
    Fail("except", std::string("except: ") + e.what());
  }
}

// Gives one manifest value as text whichever form was loaded. An empty result stands for an empty
// value as well as an absent one.
std::string NetworkControl::GetManifest(MANIFEST type) {
  auto& s = S();
  if (s.manifestInfo) {
    const auto& m = *s.manifestInfo;
    switch (type) {
      case MANIFEST::ServerUrl: return m.ServerUrl.value_or("");
      case MANIFEST::TermsVersion: return m.TermsVersion;
      case MANIFEST::MusicRankServerUrl: return m.MusicRankServerUrl;
      case MANIFEST::Cryption: return m.Cryption;
      case MANIFEST::OfferwallSuffix: return m.OfferwallSuffix;
      case MANIFEST::MaintenanceUrl: return m.MaintenanceUrl.value_or("");
      case MANIFEST::ProbabilityUrl: return m.ProbabilityUrl.value_or("");
      case MANIFEST::ActiveVersion: return m.ActiveVersion_Android;
      case MANIFEST::DateOfBirth: return m.DateOfBirth.value_or("");
      case MANIFEST::Furl_ja: return m.furl_jp;
      case MANIFEST::Furl_zh: return m.furl_zh;
      default: return {};
    }
  }
  if (s.manifestArray) {
    // The enum's numeric values are the field positions in the list, so reordering the enum would
    // shift every field.
    const auto index = static_cast<size_t>(type);
    return index < s.manifestArray->size() ? (*s.manifestArray)[index] : std::string();
  }
  Ext::DebugX::LogError("Manifest is NULL!!");
  return {};
}

std::string NetworkControl::GetMusicRankingAddress(int16_t musicCode, int16_t worldRecordCode, bool isSummary) {
  auto& s = S();
  auto& b = s.musicRankingAddressStringBuilder;
  // Drops the tail of the previous call and keeps the base. World record code 2 and music code 15
  // then append 2/15/latest.json and the time; no separator is added after the base, so it must
  // bring its own.
  b.resize(s.musicRankingAddress.size());
  b += std::to_string(worldRecordCode);
  b += '/';
  b += std::to_string(musicCode);
  b += isSummary ? "/latest_first.json" : "/latest.json";
  b += "?t=";
  b += std::to_string(TimeControl::CurrentTimeMs());
  return b;
}

const std::string& NetworkControl::MaintenanceUrl() { return S().maintenanceUrl; }
void NetworkControl::SetMaintenanceUrl(std::string url) { S().maintenanceUrl = std::move(url); }
const std::string& NetworkControl::ProbabilityUrl() { return S().probabilityUrl; }
void NetworkControl::SetProbabilityUrl(std::string url) { S().probabilityUrl = std::move(url); }
const std::string& NetworkControl::OfferwallSuffix() { return S().offerwallSuffix; }
// Null until a manifest has been read through. The pointer leads into the shared state, and a
// later manifest or a reset changes what it points to, so it should not be kept.
const std::string* NetworkControl::RefundAddress() { return S().refundAddress ? &*S().refundAddress : nullptr; }
const std::vector<std::string>& NetworkControl::TesterIps() { return S().testerIps; }
int32_t NetworkControl::VersionOfDateOfBirth() { return S().versionOfDateOfBirth; }
const std::string& NetworkControl::MusicRankingAddress() { return S().musicRankingAddress; }

// The key strings of these flags are what is stored on the device; changing one would make the
// player's saved answer read as false.
bool NetworkControl::IsTermsAndPolicy() { return StoredFlag("vrraveawerbawawve"); }
void NetworkControl::SetIsTermsAndPolicy(bool value) { StoreFlag("vrraveawerbawawve", value); }
bool NetworkControl::IsUpdatePolicyToServer() { return StoredFlag("updatepolicyserver"); }
void NetworkControl::SetIsUpdatePolicyToServer(bool value) { StoreFlag("updatepolicyserver", value); }
bool NetworkControl::IsTapjoyTutorialFinish() { return StoredFlag("tapjoyfirstlogin"); }
void NetworkControl::SetIsTapjoyTutorialFinish(bool value) { StoreFlag("tapjoyfirstlogin", value); }
int64_t NetworkControl::TermsAndPolicyAcceptDate() {
  int64_t value = 0;
  // Kept as decimal text to hold 64 bits; a missing or unreadable entry gives 0.
  return Ext::String::StringExtension::TryParseInteger(engine::Preferences::GetString("termsacceptdate", "0"), value)
             ? value
             : 0;
}
void NetworkControl::SetTermsAndPolicyAcceptDate(int64_t value) {
  engine::Preferences::SetString("termsacceptdate", std::to_string(value));
}

namespace shell_hooks {
void ResetNetworkControl() {
  // Must come first: it cancels the task and the fetch through handles that the fresh state no
  // longer has.
  NetworkControl::Close();
  S() = NetState();
}
}  // namespace shell_hooks

}  // namespace gn
