#pragma once
// The values that differ between editions of the game. Addresses, package ids
// and content codes are constants here. The accounts, keys, tokens and the
// secret of the outside services are edition settings read at run time (empty
// when not set); they are never written in program text and never logged. The
// setting names are listed in project_info.cpp.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gn {

class ProjectInfo {
 public:
  class NetworkControlInfo {
   public:
    // The object-storage bucket of the manifests, up to the bucket-name prefix.
    static constexpr std::string_view manifestHead = "https://storage.glintnova.example/glintnova-tavrin-";

    // manifestHead + serverCode + "/version/" + versionString + ".txt?t=" + ms.
    // isRealServer is accepted and not used.
    static std::string GetManifestURL(bool isRealServer, std::string_view serverCode, std::string_view versionString,
                                      int64_t dateTimeToUnixTimeMs);
  };

  class APIEndpointInfo {
   public:
    static constexpr std::string_view endpoint = "https://dev-api.glintnova.example";
  };

  class LoginControlInfo {
   public:
    static constexpr std::string_view SEQUENTIAL_LOGIN_ENTER = "https://queue.glintnova.example/enter/{0}";
    static constexpr std::string_view SEQUENTIAL_LOGIN_LEAVE = "https://queue.glintnova.example/leave/{0}";
  };

  class ETCInfo {
   public:
    static constexpr std::string_view SEQUENTIAL_REQUEST_HEADER = "application/glintnova.tavrin.v1";
    static constexpr std::string_view SHORT_PROJECT_NAME = "GNP";
    // One package id per edition, in the same order on both platforms; index 2 is this edition.
    static constexpr std::array<std::string_view, 3> PACKAGE_NAME_ANDROID = {
        "com.vintrebask.glintnova", "com.vintrebask.glintnova.global", "com.vintrebask.glintnova.tavrin"};
    static constexpr std::array<std::string_view, 3> PACKAGE_NAME_IOS = {
        "com.vintrebask.glintnova", "com.vintrebask.glintnova.global", "com.vintrebask.glintnova.tavrin"};

    // This edition's package id.
    static std::string_view GetPackageName();
    // The id at the index of either list; a bad index logs "index is over.
    // please check" and gives Android element 1.
    static std::string_view GetPackageName(int32_t index, bool isAndroid);
  };

  class GoogleMobileAdsInfo {
   public:
    static const std::string& GoogleMobileAdsAndroidAppId();
    // The ad network's published sample app id.
    static const std::string& GoogleMobileAdsIOSAppId();
    static const std::string& RewardVieoAndroidAdUnitId_Lobby();
    static const std::string& RewardVieoAndroidAdUnitId_Message();
    static const std::string& RewardVieoAndroidAdUnitId_Reward();
    static const std::string& RewardVieoIOSAdUnitId_Lobby();
    static const std::string& RewardVieoIOSAdUnitId_Message();
    static const std::string& RewardVieoIOSAdUnitId_Reward();
  };

  class GoogleSignInInfo {
   public:
    static const std::string& webClientID();
    // The secret the browser sign-in's installed-app client sends with its code.
    static const std::string& clientSecret();
  };

  class TapjoyInfo {
   public:
    // The push sender id given to the offerwall and analytics service.
    static const std::string& TapjoySDKSenderID();
    // The _Real and _Dev members hold the same key.
    static const std::string& TapjoySDKKeyAndroid_Real();
    static const std::string& TapjoySDKKeyAndroid_Dev();
    static const std::string& TapjoySDKKeyIOS_Real();
    static const std::string& TapjoySDKKeyIOS_Dev();
  };

  class ADBrixInfo {
   public:
    static const std::string& AppId();
  };

  class AdjustInfo {
   public:
    static const std::string& AdjustSDK_AppToken();
    // The app token the tracker is started with (not AdjustSDK_AppToken).
    static const std::string& SdkInitAppToken();
    // The tokens of the two attribution events the game sends.
    static const std::string& strEvent_CompleteTutorial();
    static const std::string& Event_Id_Start();
    // All zero when not set.
    static const std::array<int64_t, 5>& AdjustSDK_Secret();
    // Event tokens; index 0 is always the empty text.
    static const std::array<std::string, 21>& AdjustSDK_TokenData();
  };

  class GameControlInfo {
   public:
    static constexpr int16_t MUSIC_AUTOSYNC = 1004;
    static constexpr int32_t MATERIAL_CARD_GROUP = 1;
  };

  class SelectGroupCardPackImage {
   public:
    static constexpr int16_t SELECT_GROUP_CARD_PACK = 269;
  };

  class ProvidableItem_Cash_VintreCoin {
   public:
    static constexpr int16_t VINTRECOIN = 4832;
    static constexpr int16_t FREE_VINTRECOIN = 4833;
  };

  class RehearsalDeckSettingInfo {
   public:
    static constexpr int32_t CardMaxLevel = 50;
    static constexpr int16_t DeckInfoIndex = 69;
  };
};

}  // namespace gn
