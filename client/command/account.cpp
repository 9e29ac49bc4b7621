/*
 * Turns each account operation into one command for the server and its answer into typed values
 * for the caller's callback. A method looks up its row in kRows, builds the argument list in the
 * order the server expects and hands both to Send with an answer handler. The handler either
 * passes the answer on or decodes it through CommandAnswer; if decoding fails, the callback still
 * runs, with an empty or default value beside the handle. Logging in and loading the own user data
 * also go through KeepUser, which sets the client's user id and closes the previous account's
 * tables.
 */
#include "client/command/account.h"

#include "client/apply_access_token.h"
#include "client/command/account_tables.h"
#include "client/network_handler.h"

namespace gn {

namespace {

using P = AnswerPattern;
using Handle = Client::Handle;

// The first column is the lookup key, the third the server's method; they differ where two calls
// share a method, as with "getUserData(search)". Secret positions count from 0 over the whole
// argument list, including the two places that kPrefixToken rows have in front: in leave the token
// is third in its own list, index 2, and 2 + 2 gives Secret(4). Moving an argument means moving
// its Secret too. Pass rows use CommandAnswer::PassOn, and ParseAny rows read with both flags
// true.
constexpr CommandRow kRows[] = {
    {"createAuthentication", "Account", "createAuthentication", false, 0, P::Parse},
    {"createAccount", "Account", "createAccount", false, Secret(2), P::Pass},
    {"login", "Account", "login", false, Secret(2), P::Client, QueuePosition::FrontWhenRenewing},
    {"leave", "Account", "leave", false, kPrefixToken | Secret(4), P::Pass},
    {"refreshAccessToken", "Account", "refreshAccessToken", false, kPrefixToken, P::Pass},
    {"changeAuthentication", "Account", "changeAuthentication", false, kPrefixToken | Secret(3) | Secret(6), P::Parse},
    {"changeLanguage", "Account", "changeLanguage", false, kPrefixToken, P::Pass},
    {"changeProfileImage", "Account", "changeProfileImage", false, kPrefixToken, P::Pass},
    {"buyProfileImage", "Account", "buyProfileImage", true, kPrefixToken, P::Pass},
    {"getBuyProfileImage", "Account", "getBuyProfileImage", true, kPrefixToken, P::Parse},
    {"getUserData", "Account", "getUserData", false, kPrefixToken, P::Client},
    {"getUserData(search)", "Account", "getUserData", false, kPrefixToken, P::Pass},
    {"isValidNickname", "Account", "isValidNickname", false, kPrefixToken, P::Pass},
    {"changeNickname", "Account", "changeNickname", false, kPrefixToken, P::Pass},
    {"getUserDataWithNickname", "Account", "getUserDataWithNickname", false, kPrefixToken, P::ParseAny},
    {"checkSNS", "Account", "checkSNS", false, Secret(1), P::ParseAny},
    {"checkAppleID", "Account", "checkAppleID", false, Secret(0), P::ParseAny},
    {"createSNSAccount", "Account", "createSNSAccount", false, Secret(2) | Secret(4), P::Pass},
    {"connectSNS", "Account", "connectSNS", false, kPrefixToken | Secret(3), P::Pass},
    {"disconnectSNSBegin", "Account", "disconnectSNSBegin", false, kPrefixToken, P::ParseAny},
    {"disconnectSNSConfirm", "Account", "disconnectSNSConfirm", false, kPrefixToken, P::Pass},
    {"loginSNS", "Account", "loginSNS", false, Secret(1), P::Client},
    {"changeADID", "Account", "changeADID", false, 0, P::Pass},
    {"getPaidDiamonds", "Account", "getPaidDiamonds", false, 0, P::Parse},
    {"ApplyAccessToken", "Account", "applyAccessToken", false, kPrefixToken, P::Client},
};

// Takes the key of the first column, not the server's method name.
const CommandRow& Row(std::string_view name) { return FindRow(kRows, name); }

// Brings an enum such as AuthProvider or Channel to a plain integer for the argument list; an enum
// class does not convert by itself.
int64_t E(auto value) { return static_cast<int64_t>(value); }

// The own player's object id becomes the stored user id; a different account
// takes nothing of the previous one's tables with it.
void KeepUser(int64_t objectID) {
  // The comparison needs the old id, so it must come before the new one is stored. With 7 stored,
  // an answer for 9 closes the tables and then stores 9; a second answer for 7 leaves the tables
  // open.
  if (Client::userObjectID() != objectID) AccountTables::Close();
  Client::SetUserObjectID(objectID);
}

// Shared by login and loginSNS, so both store the user in the same way. The callback runs in
// either outcome; after a failure it gets no player, DateTime::MinValue and no authentication id.
Client::Callback LoginAnswer(Account::LoginCallback callback) {
  return [callback = std::move(callback)](const Handle& h) {
    std::optional<Player> player;
    DateTime created = DateTime::MinValue;
    std::optional<int64_t> authObjectID;
    if (auto answer = CommandAnswer::Read<LoginResponse>(h, CommandAnswer::Kind::Object, false)) {
      try {
        // Converted before anything is stored: a date outside the calendar throws here, and the
        // user id and the tables then stay as they were.
        created = ServerDateOrMin(answer->createdAt);
        Player p = answer->player;
        // The special code and the nickname arrive beside the player in the answer, not inside it,
        // and are copied in so that the callback gets one complete object.
        p.specialUserCode = answer->specialUserCode;
        p.nickname = answer->nickname;
        KeepUser(p.objectID);
        authObjectID = answer->authObjectID;
        // Set last, so a player reaches the callback only when the date, the user id and the
        // authentication id have been taken over as well.
        player = std::move(p);
      } catch (const TimeRangeError&) {
        created = DateTime::MinValue;
        // The request itself succeeded, so the bad date is reported against its handle here; the
        // callback below still runs, without a player.
        CommandAnswer::ProtocolError(h, "createdAt lies outside the calendar");
      }
    }
    if (callback) callback(h, player, created, authObjectID);
  };
}

}  // namespace

// The span points at a constant with static lifetime, so it stays valid for as long as the program
// runs.
std::span<const CommandRow> Account::Table() { return kRows; }

Account::Handle Account::createAuthentication(
    std::function<void(const Handle&, const std::optional<Authentication>&)> callback) {
  // Sent without the user arguments, as this call needs no login; the argument list is empty.
  return Send(Row("createAuthentication"),
              [callback = std::move(callback)](const Handle& h) {
                auto auth = CommandAnswer::Read<Authentication>(h, CommandAnswer::Kind::Object, false);
                if (callback) callback(h, auth);
              },
              {});
}

Account::Handle Account::createAccount(Callback callback, AuthProvider authProvider, std::string authProviderUserID,
                                       std::string authProviderAccessToken, std::string nickname, int32_t languageCode,
                                       Channel channel, bool /*isIgnoreAssetUpdate*/) {
  // The access token must stay at index 2, where the row's Secret(2) marks it; there is no user
  // prefix to add.
  return Send(Row("createAccount"), CommandAnswer::PassOn(std::move(callback)),
              {E(authProvider), Text(std::move(authProviderUserID)), Text(std::move(authProviderAccessToken)),
               Text(std::move(nickname)), I16(languageCode), I16(E(channel))},
              false);
}

Account::Handle Account::login(LoginCallback callback, AuthProvider authProvider, std::string authProviderUserID,
                               std::string authProviderAccessToken, std::string versionString, Channel channel,
                               bool immediately, bool isUpdateAccessToken, bool isIgnoreAssetUpdate) {
  // isIgnoreAssetUpdate and isUpdateAccessToken are not part of the argument list; they go to Send
  // itself. This is the one row that names a queue position, FrontWhenRenewing.
  return Send(Row("login"), LoginAnswer(std::move(callback)),
              {I32(E(authProvider)), Text(std::move(authProviderUserID)), Text(std::move(authProviderAccessToken)),
               I16(E(channel)), Text(std::move(versionString)), immediately},
              isIgnoreAssetUpdate, isUpdateAccessToken);
}

Account::Handle Account::leave(Callback callback, AuthProvider authProvider, std::string authProviderUserID,
                               std::string currentAuthProviderAccessToken) {
  // The token is third here but fifth in the full list behind the user arguments, which is the
  // position Secret(4) marks.
  return Send(Row("leave"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({E(authProvider), Text(std::move(authProviderUserID)),
                        Text(std::move(currentAuthProviderAccessToken))}));
}

Account::Handle Account::refreshAccessToken(Callback callback) {
  // Nothing is stored here: the answer goes to the callback as it came, and this method does not
  // take over a new token itself.
  return Send(Row("refreshAccessToken"), CommandAnswer::PassOn(std::move(callback)), WithUser());
}

Account::Handle Account::changeAuthentication(GrantsCallback callback, int64_t authObjectId,
                                              std::string curAuthAccessToken, AuthProvider authProvider,
                                              std::string newAuthUserID, std::string newAuthAccessToken,
                                              Channel newChannel) {
  // Two tokens are sent, the current one and the new one. They are at 1 and 4 in this list and,
  // behind the user arguments, at 3 and 6, as the row says.
  return Send(Row("changeAuthentication"),
              [callback = std::move(callback)](const Handle& h) {
                auto grants = CommandAnswer::Read<std::vector<RecentProvide>>(h, CommandAnswer::Kind::Array, true);
                if (callback) callback(h, grants);
              },
              WithUser({I64(authObjectId), Text(std::move(curAuthAccessToken)), E(authProvider),
                        Text(std::move(newAuthUserID)), Text(std::move(newAuthAccessToken)), E(newChannel)}));
}

Account::Handle Account::changeLanguage(Callback callback, int32_t language) {
  return Send(Row("changeLanguage"), CommandAnswer::PassOn(std::move(callback)), WithUser({I16(language)}));
}

Account::Handle Account::changeProfileImage(Callback callback, int32_t profileCode) {
  return Send(Row("changeProfileImage"), CommandAnswer::PassOn(std::move(callback)), WithUser({I32(profileCode)}));
}

Account::Handle Account::buyProfileImage(Callback callback, int32_t code) {
  return Send(Row("buyProfileImage"), CommandAnswer::PassOn(std::move(callback)), WithUser({I32(code)}));
}

Account::Handle Account::getBuyProfileImage(
    std::function<void(const Handle&, const std::optional<std::vector<int32_t>>&)> callback) {
  return Send(Row("getBuyProfileImage"),
              [callback = std::move(callback)](const Handle& h) {
                // The codes stay an empty optional if the answer cannot be read, which the
                // callback can tell from a readable but empty list.
                auto codes = CommandAnswer::Read<std::vector<int32_t>>(h, CommandAnswer::Kind::Array, true);
                if (callback) callback(h, codes);
              },
              WithUser());
}

Account::Handle Account::getUserData(std::function<void(const Handle&, const std::optional<Player>&)> callback) {
  return Send(Row("getUserData"),
              [callback = std::move(callback)](const Handle& h) {
                // Works like LoginAnswer: the values are read into locals first, and the player is
                // filled in only when all of them are there.
                std::optional<Player> player;
                rapidjson::Document doc;
                if (CommandAnswer::ResultDocument(h, doc, CommandAnswer::Kind::Object, false)) {
                  Player p;
                  std::string nickname;
                  // Both members are needed. If "user" fails, "nickname" is not read at all, and
                  // in either case the stored user id is left alone.
                  if (CommandAnswer::ReadMember(h, doc, "user", p) && CommandAnswer::ReadMember(h, doc, "nickname", nickname)) {
                    p.nickname = std::move(nickname);
                    // This overload loads the own player, so it may replace the stored user id;
                    // the overload that takes a searched id must not.
                    KeepUser(p.objectID);
                    player = std::move(p);
                  }
                }
                if (callback) callback(h, player);
              },
              WithUser());
}

Account::Handle Account::getUserData(Callback callback, int64_t searchUserObjectID) {
  // Uses its own row key for the same server method. The answer describes the player who was
  // searched for, so it is passed on without touching the stored user id or the tables.
  return Send(Row("getUserData(search)"), CommandAnswer::PassOn(std::move(callback)), WithUser({I64(searchUserObjectID)}));
}

Account::Handle Account::isValidNickname(Callback callback, std::string nickname) {
  return Send(Row("isValidNickname"), CommandAnswer::PassOn(std::move(callback)), WithUser({Text(std::move(nickname))}));
}

Account::Handle Account::changeNickname(Callback callback, std::string nickname) {
  return Send(Row("changeNickname"), CommandAnswer::PassOn(std::move(callback)), WithUser({Text(std::move(nickname))}));
}

Account::Handle Account::getUserDataWithNickname(std::function<void(const Handle&, const std::optional<User>&)> callback,
                                                 std::string nickname) {
  return Send(Row("getUserDataWithNickname"),
              [callback = std::move(callback)](const Handle& h) {
                // The user found by nickname can be somebody else, so the result goes only to the
                // callback and not through KeepUser.
                auto user = CommandAnswer::Read<User>(h, CommandAnswer::Kind::Object, true, true);
                if (callback) callback(h, user);
              },
              WithUser({Text(std::move(nickname))}));
}

Account::Handle Account::checkSNS(std::function<void(const Handle&, bool)> callback, std::string idToken,
                                  int32_t snsChannel) {
  // The argument list puts the channel before the token, the reverse of this method's parameters;
  // Secret(1) relies on that order.
  return Send(Row("checkSNS"),
              [callback = std::move(callback)](const Handle& h) {
                // Starts as false, so an unreadable answer also reports false. A caller who must
                // tell that from a real "not signed" has to look at the handle.
                bool isSigned = false;
                rapidjson::Document doc;
                if (CommandAnswer::ResultDocument(h, doc, CommandAnswer::Kind::Object, true, true))
                  CommandAnswer::ReadMember(h, doc, "isSigned", isSigned);
                if (callback) callback(h, isSigned);
              },
              {I32(snsChannel), Text(std::move(idToken))});
}

Account::Handle Account::checkAppleID(
    std::function<void(const Handle&, const std::string&, const std::string&)> callback, std::string authoricationCode) {
  return Send(Row("checkAppleID"),
              [callback = std::move(callback)](const Handle& h) {
                std::string userId, password;
                rapidjson::Document doc;
                if (CommandAnswer::ResultDocument(h, doc, CommandAnswer::Kind::Object, true, true)) {
                  // Read into temporaries so that the callback gets both values or two empty
                  // strings, never a user id without its password.
                  std::string u, p;
                  if (CommandAnswer::ReadMember(h, doc, "userId", u) && CommandAnswer::ReadMember(h, doc, "password", p)) {
                    userId = std::move(u);
                    password = std::move(p);
                  }
                }
                if (callback) callback(h, userId, password);
              },
              {Text(std::move(authoricationCode))});
}

Account::Handle Account::createSNSAccount(Callback callback, AuthProvider authProvider, std::string authProviderUserID,
                                          std::string authProviderAccessToken, int32_t snsChannel, std::string idToken,
                                          std::string nickname, int32_t languageCode, Channel deviceType,
                                          bool /*isIgnoreAssetUpdate*/) {
  // Two secrets without a user prefix: the provider's token at index 2 and the id token at index
  // 4, which are the row's Secret(2) and Secret(4).
  return Send(Row("createSNSAccount"), CommandAnswer::PassOn(std::move(callback)),
              {E(authProvider), Text(std::move(authProviderUserID)), Text(std::move(authProviderAccessToken)),
               I32(snsChannel), Text(std::move(idToken)), Text(std::move(nickname)), I16(languageCode),
               I16(E(deviceType))},
              false);
}

Account::Handle Account::connectSNS(Callback callback, std::string idToken, int32_t snsChannel) {
  // The channel goes first again, so the id token is at 1 in this list and at 3 behind the user
  // arguments.
  return Send(Row("connectSNS"), CommandAnswer::PassOn(std::move(callback)), WithUser({I32(snsChannel), Text(std::move(idToken))}));
}

Account::Handle Account::disconnectSNSBegin(
    std::function<void(const Handle&, const std::optional<DisconnectResponse>&)> callback) {
  return Send(Row("disconnectSNSBegin"),
              [callback = std::move(callback)](const Handle& h) {
                // The decoded answer goes to the callback and is not kept here.
                auto answer = CommandAnswer::Read<DisconnectResponse>(h, CommandAnswer::Kind::Object, true, true);
                if (callback) callback(h, answer);
              },
              WithUser());
}

Account::Handle Account::disconnectSNSConfirm(Callback callback) {
  // Takes nothing from the answer of disconnectSNSBegin; besides the user arguments the command
  // has none of its own.
  return Send(Row("disconnectSNSConfirm"), CommandAnswer::PassOn(std::move(callback)), WithUser());
}

Account::Handle Account::loginSNS(LoginCallback callback, std::string idToken, std::string versionString,
                                  Channel device, int32_t snsChannel) {
  // Ends in the same handler as login, so a success here also replaces the stored user id. The id
  // token is second in the list, as Secret(1) expects.
  return Send(Row("loginSNS"), LoginAnswer(std::move(callback)),
              {I32(snsChannel), Text(std::move(idToken)), I32(E(device)), Text(std::move(versionString))});
}

Account::Handle Account::changeADID(Callback callback, std::string value, int32_t platform) {
  // Sent with the user id alone, so its row has neither kPrefixToken nor a Secret.
  return Send(Row("changeADID"), CommandAnswer::PassOn(std::move(callback)), WithUserIdOnly({Text(std::move(value)), I32(platform)}));
}

Account::Handle Account::getPaidDiamonds(std::function<void(const Handle&, int32_t)> callback) {
  return Send(Row("getPaidDiamonds"),
              [callback = std::move(callback)](const Handle& h) {
                int32_t paid = 0;
                rapidjson::Document doc;
                if (CommandAnswer::ResultDocument(h, doc, CommandAnswer::Kind::Object, false)) {
                  // Read into a temporary, so paid stays 0 unless the member was read in full. A 0
                  // can therefore mean a failure as well as no paid diamonds; the handle tells
                  // which.
                  int32_t read = 0;
                  if (CommandAnswer::ReadMember(h, doc, "paidDiamond", read)) paid = read;
                }
                if (callback) callback(h, paid);
              },
              WithUserIdOnly());
}

// The gn:: is needed: without it the name would find this method itself, and the call would
// recurse without end.
void Account::ApplyAccessToken(std::function<void(const Handle&)> callback) { gn::ApplyAccessToken(std::move(callback)); }

}  // namespace gn
