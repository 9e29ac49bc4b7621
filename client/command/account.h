#pragma once
// The server calls of the player's account: creating and logging in to
// accounts (guest, membership and social sign-in), linking and unlinking
// social accounts, leaving, the access token, nickname, language, profile
// images, the advertising id and the paid-diamond balance. The calls that run
// before a login send no user prefix.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/account_records.h"
#include "client/model/recent_provide.h"
#include "client/model/user.h"
#include "foundation/date_time.h"

namespace gn {

class Account : public ICommand {
 public:
  using Callback = std::function<void(const Handle&)>;
  // The handle, the own player (or none), the account's creation date (the
  // minimum date when unknown) and the authentication object id (absent
  // unless the login succeeded).
  using LoginCallback =
      std::function<void(const Handle&, const std::optional<Player>&, DateTime, std::optional<int64_t>)>;
  using GrantsCallback = std::function<void(const Handle&, const std::optional<std::vector<RecentProvide>>&)>;

  static std::span<const CommandRow> Table();

  static Handle createAuthentication(std::function<void(const Handle&, const std::optional<Authentication>&)> callback);
  // The ignore-asset flag is false whatever isIgnoreAssetUpdate says.
  static Handle createAccount(Callback callback, AuthProvider authProvider, std::string authProviderUserID,
                              std::string authProviderAccessToken, std::string nickname, int32_t languageCode,
                              Channel channel, bool isIgnoreAssetUpdate);
  // Queued at the front when isUpdateAccessToken is set, so that a renewed
  // login is served before every waiting request.
  static Handle login(LoginCallback callback, AuthProvider authProvider, std::string authProviderUserID,
                      std::string authProviderAccessToken, std::string versionString, Channel channel, bool immediately,
                      bool isUpdateAccessToken, bool isIgnoreAssetUpdate);
  static Handle leave(Callback callback, AuthProvider authProvider, std::string authProviderUserID,
                      std::string currentAuthProviderAccessToken);
  static Handle refreshAccessToken(Callback callback);
  static Handle changeAuthentication(GrantsCallback callback, int64_t authObjectId, std::string curAuthAccessToken,
                                     AuthProvider authProvider, std::string newAuthUserID,
                                     std::string newAuthAccessToken, Channel newChannel);
  static Handle changeLanguage(Callback callback, int32_t language);
  static Handle changeProfileImage(Callback callback, int32_t profileCode);
  static Handle buyProfileImage(Callback callback, int32_t code);
  static Handle getBuyProfileImage(std::function<void(const Handle&, const std::optional<std::vector<int32_t>>&)> callback);
  // The own player; its object id becomes Client::userObjectID.
  static Handle getUserData(std::function<void(const Handle&, const std::optional<Player>&)> callback);
  // Another player; the caller reads the result itself.
  static Handle getUserData(Callback callback, int64_t searchUserObjectID);
  static Handle isValidNickname(Callback callback, std::string nickname);
  static Handle changeNickname(Callback callback, std::string nickname);
  static Handle getUserDataWithNickname(std::function<void(const Handle&, const std::optional<User>&)> callback,
                                        std::string nickname);
  static Handle checkSNS(std::function<void(const Handle&, bool)> callback, std::string idToken, int32_t snsChannel);
  static Handle checkAppleID(std::function<void(const Handle&, const std::string&, const std::string&)> callback,
                             std::string authoricationCode);
  // The ignore-asset flag is false whatever isIgnoreAssetUpdate says.
  static Handle createSNSAccount(Callback callback, AuthProvider authProvider, std::string authProviderUserID,
                                 std::string authProviderAccessToken, int32_t snsChannel, std::string idToken,
                                 std::string nickname, int32_t languageCode, Channel deviceType,
                                 bool isIgnoreAssetUpdate);
  static Handle connectSNS(Callback callback, std::string idToken, int32_t snsChannel);
  static Handle disconnectSNSBegin(std::function<void(const Handle&, const std::optional<DisconnectResponse>&)> callback);
  static Handle disconnectSNSConfirm(Callback callback);
  static Handle loginSNS(LoginCallback callback, std::string idToken, std::string versionString, Channel device,
                         int32_t snsChannel);
  // Sends the user's object id without the access token, as the server
  // expects for this call.
  static Handle changeADID(Callback callback, std::string value, int32_t platform);
  // Sends the user's object id without the access token, as the server
  // expects for this call. Calls back with 0 on failure.
  static Handle getPaidDiamonds(std::function<void(const Handle&, int32_t)> callback);

  // The confirmation of a pushed access token (a step of the dispatch, not a
  // command): with nothing pending it calls back at once with no handle.
  static void ApplyAccessToken(std::function<void(const Handle&)> callback);
};

}  // namespace gn
