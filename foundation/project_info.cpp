/*
 * Builds the manifest address, looks up package ids and hands out the service settings of this
 * edition. An accessor backed by a setting passes an enum value to Read, which loads the whole
 * table into a static on its first call and afterwards only indexes it. The two list settings go
 * one step further: SplitCommas cuts the text, and the resulting array is kept in a static of its
 * own. The environment and the data folder must be in place before the first such call, because
 * later changes to them have no effect.
 */
#include "foundation/project_info.h"

#include <vector>

#include "foundation/debug_x.h"
#include "foundation/local_settings.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

// The edition's protected settings, read as local settings (the environment,
// else settings.conf in the data folder) once, at the first use of any. This table is
// the one place that names them. A missing setting is the empty text. Values
// are never logged.
enum class Setting : size_t {
  // Each enumerator is the position of its name in kSettingNames and of its value in Read's array,
  // so the two lists must keep the same order. WebClientId, for example, is 7, and the eighth name
  // is GN_GOOGLE_SIGN_IN_WEB_CLIENT_ID.
  AdsAndroidAppId,
  AdsAndroidLobby,
  AdsAndroidMessage,
  AdsAndroidReward,
  AdsIOSLobby,
  AdsIOSMessage,
  AdsIOSReward,
  WebClientId,
  OfferwallKeyAndroid,
  OfferwallKeyIOS,
  AnalyticsAppId,
  AttributionAppToken,
  AttributionSecret,       // five integers, comma-separated
  AttributionEventTokens,  // event tokens 1 to 20, comma-separated
  OfferwallPushSenderId,
  AttributionStartAppToken,
  AttributionTokenCompleteTutorial,
  AttributionTokenStart,
  GoogleSignInClientSecret,
  // Stays last: its value is the number of settings, and Read must not be called with it, since
  // that index lies past the end of the array.
  Count,
};

// A name too many fails to compile, but a name too few compiles and leaves a null pointer at the
// end, so add the enumerator and its name together.
constexpr std::array<const char*, static_cast<size_t>(Setting::Count)> kSettingNames = {
    "GN_GOOGLE_MOBILE_ADS_ANDROID_APP_ID",
    "GN_REWARD_VIDEO_ANDROID_AD_UNIT_ID_LOBBY",
    "GN_REWARD_VIDEO_ANDROID_AD_UNIT_ID_MESSAGE",
    "GN_REWARD_VIDEO_ANDROID_AD_UNIT_ID_REWARD",
    "GN_REWARD_VIDEO_IOS_AD_UNIT_ID_LOBBY",
    "GN_REWARD_VIDEO_IOS_AD_UNIT_ID_MESSAGE",
    "GN_REWARD_VIDEO_IOS_AD_UNIT_ID_REWARD",
    "GN_GOOGLE_SIGN_IN_WEB_CLIENT_ID",
    "GN_TAPJOY_SDK_KEY_ANDROID",
    "GN_TAPJOY_SDK_KEY_IOS",
    "GN_ADBRIX_APP_ID",
    "GN_ADJUST_SDK_APP_TOKEN",
    "GN_ADJUST_SDK_SECRET",
    "GN_ADJUST_SDK_EVENT_TOKENS",
    "GN_TAPJOY_SDK_SENDER_ID",
    "GN_ADJUST_SDK_START_APP_TOKEN",
    "GN_ADJUST_EVENT_COMPLETE_TUTORIAL",
    "GN_ADJUST_EVENT_START",
    "GN_GOOGLE_SIGN_IN_CLIENT_SECRET",
};

const std::string& Read(Setting setting) {
  // The initializer of a function-local static runs once even if several threads arrive together;
  // the others wait until the lambda returns. The texts then live until program exit, which is why
  // the accessors can hand out references.
  static const auto values = [] {
    std::array<std::string, kSettingNames.size()> read;
    for (size_t i = 0; i < read.size(); ++i) {
      read[i] = ReadLocalSetting(kSettingNames[i]);
    }
    return read;
  }();
  return values[static_cast<size_t>(setting)];
}

// The pieces of a comma-separated setting, without the blanks around them.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  // The parts are views into the caller's text and must not outlive it. The callers below pass a
  // text held by Read.
  std::vector<std::string_view> parts = Ext::String::StringExtension::SplitAny(text, ",");
  // Taken by reference, so trimming narrows the stored views: " 22" becomes "22". Only spaces go,
  // not tabs. A part made of spaces alone ends up empty, where the empty() checks stop the loops
  // before front() or back() is called on nothing.
  for (std::string_view& part : parts) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  }
  return parts;
}

}  // namespace

std::string ProjectInfo::NetworkControlInfo::GetManifestURL(bool /*isRealServer*/, std::string_view serverCode,
                                                            std::string_view versionString,
                                                            int64_t dateTimeToUnixTimeMs) {
  // serverCode joins directly on to the head, which ends in a hyphen. Neither text is escaped, so
  // both must already be fit for a URL.
  std::string url(manifestHead);
  url += serverCode;
  url += "/version/";
  url += versionString;
  url += ".txt?t=";
  url += std::to_string(dateTimeToUnixTimeMs);
  return url;
}

std::string_view ProjectInfo::ETCInfo::GetPackageName() { return PACKAGE_NAME_ANDROID[2]; }

std::string_view ProjectInfo::ETCInfo::GetPackageName(int32_t index, bool isAndroid) {
  // The sign is tested first because a negative index cast to size_t becomes a huge number. Both
  // lists are checked whatever isAndroid says, so an index has to exist on both platforms to be
  // accepted.
  if (index < 0 || static_cast<size_t>(index) >= PACKAGE_NAME_ANDROID.size() ||
      static_cast<size_t>(index) >= PACKAGE_NAME_IOS.size()) {
    Ext::DebugX::LogError("index is over. please check");
    // The fallback ignores isAndroid: a bad index asked for iOS also gives the Android id.
    return PACKAGE_NAME_ANDROID[1];
  }
  return isAndroid ? PACKAGE_NAME_ANDROID[static_cast<size_t>(index)] : PACKAGE_NAME_IOS[static_cast<size_t>(index)];
}


const std::string& ProjectInfo::GoogleMobileAdsInfo::GoogleMobileAdsAndroidAppId() { return Read(Setting::AdsAndroidAppId); }
const std::string& ProjectInfo::GoogleMobileAdsInfo::GoogleMobileAdsIOSAppId() {
  // A constant that does not pass through Read, so no setting changes it.
  static const std::string sample = "ca-app-pub-3940256099942544~1458002511";
  return sample;
}
const std::string& ProjectInfo::GoogleMobileAdsInfo::RewardVieoAndroidAdUnitId_Lobby() { return Read(Setting::AdsAndroidLobby); }
const std::string& ProjectInfo::GoogleMobileAdsInfo::RewardVieoAndroidAdUnitId_Message() { return Read(Setting::AdsAndroidMessage); }
const std::string& ProjectInfo::GoogleMobileAdsInfo::RewardVieoAndroidAdUnitId_Reward() { return Read(Setting::AdsAndroidReward); }
const std::string& ProjectInfo::GoogleMobileAdsInfo::RewardVieoIOSAdUnitId_Lobby() { return Read(Setting::AdsIOSLobby); }
const std::string& ProjectInfo::GoogleMobileAdsInfo::RewardVieoIOSAdUnitId_Message() { return Read(Setting::AdsIOSMessage); }
const std::string& ProjectInfo::GoogleMobileAdsInfo::RewardVieoIOSAdUnitId_Reward() { return Read(Setting::AdsIOSReward); }

const std::string& ProjectInfo::GoogleSignInInfo::webClientID() { return Read(Setting::WebClientId); }
const std::string& ProjectInfo::GoogleSignInInfo::clientSecret() { return Read(Setting::GoogleSignInClientSecret); }

const std::string& ProjectInfo::TapjoyInfo::TapjoySDKSenderID() { return Read(Setting::OfferwallPushSenderId); }
const std::string& ProjectInfo::TapjoyInfo::TapjoySDKKeyAndroid_Real() { return Read(Setting::OfferwallKeyAndroid); }
const std::string& ProjectInfo::TapjoyInfo::TapjoySDKKeyAndroid_Dev() { return Read(Setting::OfferwallKeyAndroid); }
const std::string& ProjectInfo::TapjoyInfo::TapjoySDKKeyIOS_Real() { return Read(Setting::OfferwallKeyIOS); }
const std::string& ProjectInfo::TapjoyInfo::TapjoySDKKeyIOS_Dev() { return Read(Setting::OfferwallKeyIOS); }

const std::string& ProjectInfo::ADBrixInfo::AppId() { return Read(Setting::AnalyticsAppId); }

const std::string& ProjectInfo::AdjustInfo::AdjustSDK_AppToken() { return Read(Setting::AttributionAppToken); }
const std::string& ProjectInfo::AdjustInfo::SdkInitAppToken() { return Read(Setting::AttributionStartAppToken); }
const std::string& ProjectInfo::AdjustInfo::strEvent_CompleteTutorial() {
  return Read(Setting::AttributionTokenCompleteTutorial);
}
const std::string& ProjectInfo::AdjustInfo::Event_Id_Start() { return Read(Setting::AttributionTokenStart); }

const std::array<int64_t, 5>& ProjectInfo::AdjustInfo::AdjustSDK_Secret() {
  static const std::array<int64_t, 5> secret = [] {
    std::array<int64_t, 5> parts{};
    const std::string& text = Read(Setting::AttributionSecret);
    // An unset secret gives zeros without a warning; the warning below is kept for a text that is
    // present but malformed.
    if (text.empty()) return parts;
    const auto fields = SplitCommas(text);
    // Exactly five fields are required. With four or six, ok is already false when the loop starts
    // and nothing is parsed.
    bool ok = fields.size() == parts.size();
    for (size_t i = 0; ok && i < parts.size(); ++i) {
      ok = Ext::String::StringExtension::TryParseInteger(fields[i], parts[i]);
    }
    if (!ok) {
      // Names the setting but leaves out its text, which keeps the secret out of the log.
      Ext::DebugX::LogWarning("ProjectInfo: GN_ADJUST_SDK_SECRET is not five integers; the secret stays unset");
      // A new array of zeros rather than parts, which may already hold the numbers that came
      // before the bad field. Callers see the full secret or none of it.
      return std::array<int64_t, 5>{};
    }
    return parts;
  }();
  return secret;
}

const std::array<std::string, 21>& ProjectInfo::AdjustInfo::AdjustSDK_TokenData() {
  static const std::array<std::string, 21> tokens = [] {
    std::array<std::string, 21> list{};
    const std::string& text = Read(Setting::AttributionEventTokens);
    if (text.empty()) return list;
    const auto fields = SplitCommas(text);
    // Field i goes to slot i + 1, so "abc123,def456" fills slots 1 and 2 and leaves the others
    // empty. The second condition ends the loop after slot 20; further fields are dropped without
    // a message.
    for (size_t i = 0; i < fields.size() && i + 1 < list.size(); ++i) list[i + 1] = std::string(fields[i]);
    return list;
  }();
  return tokens;
}

}  // namespace gn
