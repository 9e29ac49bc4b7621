#pragma once
// The boot connection sequence: a frame task fetches the server manifest
// (which sets the request endpoint and tells whether the app must be updated
// or the server is in maintenance), lets tester devices pass a maintenance by
// their address, and checks that the server answers by a first server-time
// request. Every request of the boot handles its own failures (option bit 0),
// so no error popup interrupts it; the entry and title scenes act on State()
// and ServerState(). Also: the maintenance page, the region check, the clock
// drift check, the per-frame release of finished requests and stored flags.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/client.h"

namespace gn {

class NetworkControl {
 public:
  static constexpr const char* CLASSNAME = "NetworkControl";

  enum class STATE : int32_t {
    None = 0,
    CheckServerUrl = 1,
    CheckServerUrlFailed = 2,
    CheckServerUrlExcept = 3,
    CheckServerStatus = 4,
    CheckServerStatusFailed = 5,
    CheckClientIP = 6,
    MaintenanceWebview = 7,
    NeedsAppUpdate = 8,
    Complete = 9,
  };
  enum class SERVER_STATE : int32_t { Unknwon = 0, Online = 1, Maintenance = 2, TimeOut = 3, Updated = 4, Error = 5, Failed = 6 };
  // Field positions of the comma form of the manifest.
  enum class MANIFEST : int32_t {
    ServerUrl = 0,
    TermsVersion = 1,
    MusicRankServerUrl = 2,
    Cryption = 3,
    OfferwallSuffix = 4,
    MaintenanceUrl = 5,
    TesterIp = 6,
    ProbabilityUrl = 8,
    ActiveVersion = 9,
    DateOfBirth = 10,
    Furl_ja = 11,
    Furl_zh = 12,
    Max = 13,
  };

  static void Open();
  static void Close();
  static bool IsOpened();
  static void Update();

  static STATE State();
  static SERVER_STATE ServerState();
  static int32_t ServerStateErrCode();
  // Server checks in a row, across restarts, whose answer could not be read
  // at all (the state stayed Unknwon); a check with any other outcome ends
  // the run. After kUnreadableChecksBeforeNotice of them the title tells the
  // network failure instead of restarting once more.
  static constexpr int32_t kUnreadableChecksBeforeNotice = 3;
  static int32_t UnreadableChecksInARow();
  static void ClearUnreadableChecks();
  static const std::string& ServerStateErrHttpStatus();
  static bool IsDone();
  static bool IsMaintenanceChecked();
  static bool IsValid() { return State() == STATE::Complete; }
  // The manifest reader has set the endpoint (an address, or a failure marker).
  static bool ServerUrlChecked();
  // "error" or "except" after a failed manifest, else empty.
  static const std::string& ServerUrlMarker();
  static const std::string& ServerUrlCheckError();

  static void GetClientIP(std::function<void()> callback);
  static void GetRegionInfo(std::function<void()> callback);
  static bool CheckDownloadable();
  static void CheckServerStatus();
  static void CheckServerStatus_Step2(const Client::Handle& handle);

  // The clock drift check; true when it started a re-synchronisation.
  static bool CheckTimeSync();
  static float TimeSyncCheckRange();
  static void SetTimeSyncCheckRange(float seconds);
  static bool NeedUpdateTimeControl();

  // The maintenance page: a plain GET first; a reachable page is shown in the
  // in-app web view, and an unreachable one, or one with no web view to show
  // it in (headless), gives the maintenance popup. All end by quitting.
  static void OpenMaintenanceNoticeURL();

  // Runs the callback at once: no permission is asked on this platform.
  static void CheckPermission(const std::string& permission, const std::function<void()>& callback);
  // A frame task: 0.5 s of game time, then a soft restart.
  static void DelayReset();

  // The manifest.
  // Starts the manifest fetch; in builds whose server is selectable, the
  // developer's server choice comes first.
  static void CheckServerUrl();
#ifdef GN_SERVER_SELECTABLE
  // The server kind, and the kind shown in the version text, follow the
  // developer's stored choice.
  static void SetupSelectableServerRedirection();
#endif
  static void CheckServerUrl_Step2();
  static void SetManifest(const std::string& serverTextUrl);
  // The manifest's address: GLINTNOVA_MANIFEST_URL (environment or
  // settings.conf) or the build settings' manifestUrl when set, else the
  // edition's bucket; then server code, "/version/", version, ".txt?t=", ms.
  static std::string GetManifestURL();
  // Reads a fetched manifest (loaded false: the load failed with `error`).
  static void ReadManifest(bool loaded, const std::string& text, const std::string& error);
  static std::string GetManifest(MANIFEST type);
  static std::string GetMusicRankingAddress(int16_t musicCode, int16_t worldRecordCode, bool isSummary);

  static const std::string& MaintenanceUrl();
  static void SetMaintenanceUrl(std::string url);
  static const std::string& ProbabilityUrl();
  // The store's odds button replaces the manifest's address with the locale's.
  static void SetProbabilityUrl(std::string url);
  static const std::string& OfferwallSuffix();
  static const std::string* RefundAddress();
  static const std::vector<std::string>& TesterIps();
  static int32_t VersionOfDateOfBirth();
  static const std::string& MusicRankingAddress();

  // Stored flags.
  static bool IsTermsAndPolicy();
  static void SetIsTermsAndPolicy(bool value);
  static bool IsUpdatePolicyToServer();
  static void SetIsUpdatePolicyToServer(bool value);
  static bool IsTapjoyTutorialFinish();
  static void SetIsTapjoyTutorialFinish(bool value);
  static int64_t TermsAndPolicyAcceptDate();
  static void SetTermsAndPolicyAcceptDate(int64_t value);
};

}  // namespace gn
