#pragma once
// The stored account and the ways in: automatic login with the stored
// account, login with a provider and credentials, login with a social
// sign-in result; then the player state and the chain of loading steps after
// a login, ending in one callback with the result and the rewards gathered.
//
// The stored account and the device-wide settings live in the preference
// store under fixed keys, read when asked and written when set. The login
// credential (a guest's issued password, a member's password, a social token)
// lives only in the engine's secure credential store under "675tgh".
// Main thread only.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"
#include "features/account/login/social_sign_in_control.h"
#include "foundation/date_time.h"

namespace gn {

enum class SNSPlatformType : int32_t { NONE = -1, GOOGLE = 0, FACEBOOK = 1, APPLE = 2 };

class LoginControl {
 public:
  using ProvideList = std::vector<std::any>;
  using LoginCallback = std::function<void(int32_t result, const std::optional<ProvideList>& list)>;
  using CodeCallback = std::function<void(int32_t code)>;

  static constexpr const char* kCredentialEntry = "675tgh";

  static void Open();
  static void Close();
  static bool IsOpened();
  static void SetBgmSound();
  static void SetEffectSound();

  // Limits, from the configuration (defaults 2, 12, 6, 20 and 3 s).
  static int32_t NicknameMinLength();
  static int32_t NicknameMaxLength();
  static int32_t PasswordMinLength();
  static int32_t PasswordMaxLength();
  static int32_t sequentialLoginPopupSkipTime();

  // The stored account.
  static AuthProvider Provider();
  static void SetProvider(AuthProvider provider);
  static SNSPlatformType SNSPlatform();
  static void SetSNSPlatform(SNSPlatformType platform);
  static std::string AccountCode();
  static void SetAccountCode(const std::string& code);
  static int64_t AuthObjectId();
  static void SetAuthObjectId(int64_t id);
  static std::string LoginAccessToken();
  static void SetLoginAccessToken(const std::string& token);
  static int32_t MemberofProvider();
  static void SetMemberofProvider(int32_t provider);
  static int32_t ConnectingGoogleStep();
  static void SetConnectingGoogleStep(int32_t step);
  static int32_t ConnectingFacebookStep();
  static void SetConnectingFacebookStep(int32_t step);
  static int32_t ConnectingAppleStep();
  static void SetConnectingAppleStep(int32_t step);
  // The plays the server accepted in this run.
  static int32_t GamePlayCount();
  static void SetGamePlayCount(int32_t count);
  static bool IsPlayBgmSound();
  static void SetIsPlayBgmSound(bool on);
  static bool IsPlayEffectSound();
  static void SetIsPlayEffectSound(bool on);
  static int32_t GroupSorting();
  static void SetGroupSorting(int32_t sort);
  static int32_t MusicSorting();
  static void SetMusicSorting(int32_t sort);
  static int64_t LocalPaidDiamond();
  static void SetLocalPaidDiamond(int64_t count);
  // The login queue (sequential_login.h).
  static void SequentialLogin(std::function<void(bool)> callback);
  static void SequentialLoginCancel();
  static void InitSequentialLoginData();
  static uint64_t SequentialLoginID();
  static void SetSequentialLoginID(uint64_t id);

  // Per-user settings.
  static int32_t SortType();
  static void SetSortType(int32_t type);
  static std::map<int16_t, bool> MusicFavoriteList();
  static void SetMusicFavoriteList(const std::map<int16_t, bool>& map);
  static std::map<int16_t, bool> GroupFavoriteList();
  static void SetGroupFavoriteList(const std::map<int16_t, bool>& map);
  static bool IsFavoriteSort();
  static void SetIsFavoriteSort(bool on);
  // Unix ms; -1 when never sent.
  static int64_t LastSendTime();
  static void SetLastSendTime(int64_t unixMs);
  // The favourites text: "code,flag,code,flag" (12,1,40,0).
  static std::string FavoritesText(const std::map<int16_t, bool>& map);
  static std::map<int16_t, bool> ParseFavorites(const std::string& text);

  static bool IsAccountExists();
  // Whether the device can keep a new account's code and credential now: the
  // store that takes no write ("preferences.db" or "credentials"), none when
  // both do.
  static std::optional<std::string> AccountStorageFailure();
  static bool IsLoginAvailable();
  static bool IsGuest();
  static bool IsMembership();
  static bool IsGoogle();
  static bool IsFacebook();
  static bool IsAppleAccount();
  static bool IsLogined();

  // Run-time state.
  static bool ResetCard();
  static void SetResetCard(bool on);
  static bool isCreatedNow();
  static void SetIsCreatedNow(bool on);
  static DateTime CreatedAt();
  static const std::optional<ProvideList>& LoginProvideList();
  static void AddProvideList(const ProvideList* list);

  static void SetupAccount(AuthProvider provider, SNSPlatformType snsPlatform, const std::string& accountCode,
                           const std::string& accessToken, bool isUpdateData);
  static void ClearAccount();
  static void LoginAuto(LoginCallback callback);
  static void Login(AuthProvider provider, SNSPlatformType snsPlatform, const std::string& accountCode,
                    const std::string& accessToken, bool isAutoLogin, LoginCallback callback);
  static void LoginSNS(SNSPlatformType snsPlatform, const SNSLoginResult& result, bool isAutoLogin,
                       LoginCallback callback);
  static void ReloginSNS(SNSPlatformType snsPlatform, LoginCallback callback);
  static void GetPaidDiamond(CodeCallback callback, const std::string& accountCode);

  // Account creation: the stored account is forgotten, fresh credentials
  // are asked for and stored at once, with the chosen language, then the
  // account is made (a social identity's with its token). The new account's
  // user id is set before its first login.
  static void CreateAuthentication(AuthProvider provider, SNSPlatformType snsPlatform, const std::string& idToken,
                                   const std::string& nickname, int16_t languageCode, CodeCallback callback);
  // Makes the account of the stored credentials; once made, its kind is
  // stored as MemberofProvider and reported as the "Member" targeting value.
  static void CreateAccount(AuthProvider provider, const std::string& nickname, int16_t languageCode,
                            CodeCallback callback);
  static void CreateSNSAccount(SNSPlatformType snsPlatform, const std::string& idToken, const std::string& nickname,
                               int16_t languageCode, CodeCallback callback);
  // Changes of the stored account; each answers -1000 with no request when
  // no account code or authentication object id is stored, and rewrites the
  // stored account only after the server accepted the change.
  using GrantsCallback = std::function<void(int32_t code, const std::vector<RecentProvide>& grants)>;
  // A guest becomes a member: the new login id and credential; the grants of
  // the change reach the callback.
  static void ChangeAuth(AuthProvider provider, SNSPlatformType snsPlatform, const std::string& id,
                         const std::string& accessToken, GrantsCallback callback);
  // Binds a social identity to the logged-in account (the answer's code);
  // Apple changes only provider and platform, the others keep the e-mail
  // and token as the stored account.
  static void ConnectSNS(SNSPlatformType snsPlatform, const std::string& email, const std::string& idToken,
                         CodeCallback callback);
  // Signs in with the platform's service, then binds that identity with
  // ConnectSNS (the information screen's linking of an account kind). A
  // failed or cancelled sign-in answers -3107 and sends nothing.
  static void SignInAndConnectSNS(SNSPlatformType snsPlatform, CodeCallback callback);
  // Removes the binding in two steps; the account keeps the login id and
  // credential of the first step's answer. Only true or false.
  static void DisconnectSNS(std::function<void(bool)> callback);
  // A member's new address; the password proves the member and stays.
  static void ChangeEmail(const std::string& email, const std::string& password, CodeCallback callback);
  static void ChangePassword(const std::string& password, const std::string& passwordNew, CodeCallback callback);

  // Logs in again with the stored account to renew the access token and
  // stores the answer's authentication id and creation time: 1000 or -1000
  // (a failure closes the player state).
  static void UpdateAccessToken(CodeCallback callback);

  // The post-login chain.
  static void LoginStep1_DeleteNewsOld(LoginCallback callback);
  static void LoginStepFinal(int32_t result, LoginCallback callback);
};

}  // namespace gn
