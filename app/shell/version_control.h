#pragma once
// The build's version: the app version, the server kind it talks to, the
// build language, the analytics mode and the edition, from the build settings
// ("Data/build") with the release values forced; plus the bundle version code
// seen at the last start.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/build_config.h"

namespace gn {

struct AppConfig {
  static constexpr std::string_view Version = "1.4.11";
  static constexpr std::string_view TapjoyOfferwallName = "GetFreeDiamond_real";
  static constexpr std::string_view TapjoyAnnouncementName = "Announcement_real";
};

struct AppBuildInfo {
  static constexpr std::string_view Date = "2021-01-06 20:39:25";
  static constexpr int32_t Serial = 524;
  static constexpr std::string_view Hash = "deadbeef";
};

class VersionControl {
 public:
  using BuildConfig = gn::BuildConfig;
  using SERVER_TYPE = gn::SERVER_TYPE;
  using TRACKING_TYPE = gn::TRACKING_TYPE;
  using GAME_TYPE = gn::GAME_TYPE;

  // Clears the server redirection, reads the configuration and stores the
  // bundle version code when it changed.
  static void Open();
  static bool IsOpened();

  // Loaded on first use, kept for the process.
  static const BuildConfig& Config();
  // The app version cut to three parts ("1.4.11").
  static const std::string& VersionString();
  static const std::string& VersionStringDistribution() { return VersionString(); }
  static std::string VersionStringDevelopment();
  // Whether the app version is lower than the given one (missing parts count
  // 0). A part that is not an integer throws std::invalid_argument.
  static bool IsLessVersion(std::string_view cutlineVersion);
  // Compares two versions the same way (a < b).
  static bool IsLess(std::string_view a, std::string_view b);

  static int32_t VersionCode();
  static int32_t LastVersionCode();
  static void SetLastVersionCode(int32_t code);
  static constexpr int32_t TargetDevice() { return static_cast<int32_t>(Channel::ANDROID); }

  static SERVER_TYPE ServerType();
  static void SetServerType(SERVER_TYPE type);
  static std::string_view ServerCode();
  static int32_t ServerNumber() { return static_cast<int32_t>(ServerType()) + 1; }
  static std::string_view ServerCodeOf(SERVER_TYPE type);
  static std::string_view ServerNameOf(SERVER_TYPE type);
  static bool IsSelectableServer();
  static void SetIsSelectableServer(bool value);
  static Language BuildLanguage();
  static void SetBuildLanguage(Language language);
  static int32_t BuildNumber() { return AppBuildInfo::Serial; }
  static int32_t VersionBuiltIn();
  static void SetVersionBuiltIn(int32_t version);
  static TRACKING_TYPE TrackingTypeValue();
  static std::string TrackingTypeString();
  static bool TrackingDebug();

  // The kind shown in the development version text while display-redirected.
  static std::string_view DisplayServerCode();
  static void SetDisplayServerType(SERVER_TYPE type);
  static void ClearDisplayRedirectServerDatas();
  static int32_t VersionClientApi();
  static int32_t VersionClientAsset();

  // The birth-date rule version the player (the session's user object id)
  // has satisfied; setting it also marks the birth date as known.
  static int32_t DateOfBirth();
  static void SetDateOfBirth(int32_t version);
  static void CheckDateOfBirth(int32_t value);
  static bool IsDateOfBirth();
  static void SetIsDateOfBirth(bool value);

  static bool IsRedirectedServerDatas();
  static void RedirectServer(SERVER_TYPE type);
  static void ClearRedirectServerDatas();
};

}  // namespace gn
