/*
 * Sends the league, platform and KelmaCmd calls, and shapes each answer into the value its
 * callback expects. The rows fix the target and flags, and the methods add the parameters: the
 * league and KelmaCmd calls carry the user prefix, the platform calls do not. Where an answer
 * cannot be read, the handlers substitute a default or an unset optional and still call back. Two
 * calls also change stored state on success: checkAssetBundle the client's asset version,
 * storeUserAgreedAt a preference.
 */
#include "client/command/platform.h"

#include "client/network_handler.h"
#include "engine/device/preferences.h"

namespace gn {

namespace {

using P = AnswerPattern;
using Handle = Client::Handle;
using CommandAnswer::Kind;

// The first column is the lookup key and the third the server's method, and they may differ:
// getWeeklyReward is sent as getReward.
constexpr CommandRow kLeagueRows[] = {
    {"getRank", "LeagueWeekly", "getRank", false, kPrefixToken, P::Parse},
    {"getWeeklyReward", "LeagueWeekly", "getReward", false, kPrefixToken, P::Parse},
    {"takeLeagueGiftAll", "LeagueWeekly", "takeLeagueGiftAll", false, kPrefixToken, P::Parse},
    {"jumpUp", "LeagueWeekly", "jumpUp", false, kPrefixToken, P::Pass},
};

// Without a user prefix, position 1 is not the access token here, so kPrefixToken does not fit.
// checkAuthData marks its own two parameters at positions 0 and 1, and the other rows mark none.
constexpr CommandRow kPlatformRows[] = {
    {"getTimestamp", "Platform", "getTimestamp", false, 0, P::Parse},
    {"checkAssetBundle", "Platform", "checkAssetBundle", true, 0, P::Client},
    {"getClientIP", "Platform", "getClientIP", true, 0, P::Parse},
    {"getRegion", "Platform", "getRegion", true, 0, P::Parse},
    {"checkAuthData", "Platform", "checkAuthData", true, Secret(0) | Secret(1), P::Parse},
};

constexpr CommandRow kKelmaRows[] = {
    {"takeURLSchemeReward", "KelmaCmd", "takeURLSchemeReward", false, kPrefixToken, P::Pass},
    {"storeUserAgreedAt", "KelmaCmd", "storeUserAgreedAt", false, kPrefixToken, P::Pass},
};

// The preference behind the boot sequence's flag that the terms-acceptance
// time still has to be sent (1 true, 0 false).
constexpr const char* kUpdatePolicyServerKey = "updatepolicyserver";

}  // namespace

// The spans point at constant arrays that live as long as the program, so callers may keep them.
std::span<const CommandRow> LeagueWeekly::Table() { return kLeagueRows; }
std::span<const CommandRow> Platform::Table() { return kPlatformRows; }
std::span<const CommandRow> KelmaCmd::Table() { return kKelmaRows; }

LeagueWeekly::Handle LeagueWeekly::getRank(
    std::function<void(const Handle&, const std::optional<LeagueWeeklyInfo>&)> callback) {
  // With absentOk false, a succeeded call without a result is turned into a failure; the callback
  // then gets no record and a handle with the EXCEPT code.
  return Send(FindRow(kLeagueRows, "getRank"),
              CommandAnswer::ParseTo<LeagueWeeklyInfo>(std::move(callback), Kind::Object, false), WithUser());
}

LeagueWeekly::Handle LeagueWeekly::getWeeklyReward(
    std::function<void(const Handle&, const std::optional<LeagueWeeklyReward>&)> callback) {
  return Send(FindRow(kLeagueRows, "getWeeklyReward"),
              CommandAnswer::ParseTo<LeagueWeeklyReward>(std::move(callback), Kind::Object, false), WithUser());
}

LeagueWeekly::Handle LeagueWeekly::takeLeagueGiftAll(
    std::function<void(const Handle&, const std::optional<std::vector<std::shared_ptr<GiveSendHeadphone>>>&)> callback) {
  // A null gift stays null: it still counts as one headphone.
  return Send(FindRow(kLeagueRows, "takeLeagueGiftAll"),
              CommandAnswer::ParseTo<std::vector<std::shared_ptr<GiveSendHeadphone>>>(std::move(callback), Kind::Array,
                                                                                     false),
              WithUser());
}

LeagueWeekly::Handle LeagueWeekly::jumpUp(std::function<void(const Handle&)> callback) {
  return Send(FindRow(kLeagueRows, "jumpUp"), CommandAnswer::PassOn(std::move(callback)), WithUser());
}

Platform::Handle Platform::getTimestamp(std::function<void(const Handle&, int64_t)> callback, bool isIgnoreAsset) {
  // The caller's isIgnoreAsset is always passed, so the flag in this row never decides for this
  // method.
  return Send(FindRow(kPlatformRows, "getTimestamp"),
              [callback = std::move(callback)](const Handle& h) {
                auto time = CommandAnswer::Read<int64_t>(h, Kind::Integer, false);
                // Zero stands for every unreadable answer; h tells a failure from a server that
                // really sent 0.
                if (callback) callback(h, time.value_or(0));
              },
              {}, isIgnoreAsset);
}

Platform::Handle Platform::checkAssetBundle(OnInstallAsset callback, int32_t clientAssetBundleVersion) {
  // Resolved when the call is made, so the request carries the version stored at that moment even
  // if it changes while the request waits.
  const int32_t version = clientAssetBundleVersion == -1 ? Client::assetVersion() : clientAssetBundleVersion;
  return Send(FindRow(kPlatformRows, "checkAssetBundle"),
              [callback = std::move(callback)](const Handle& h) {
                // An absent list is allowed here, so a null result reaches the callback as no list
                // on a call that still counts as succeeded.
                auto list = CommandAnswer::Read<AssetContext>(h, Kind::Object, true);
                // Without a callback nobody can accept the list, so the stored version stays. The
                // read above has already run, so an unreadable result is still logged and marked.
                if (!callback) return;
                const bool accepted = callback(h, list);
                // Written after the callback returns, so inside the callback
                // Client::assetVersion() still gives the old version. Accepting without a list has
                // no effect.
                if (list && accepted) Client::SetAssetVersion(list->version);
              },
              {I32(version)});
}

Platform::Handle Platform::getClientIP(std::function<void(const Handle&, const std::string&)> callback) {
  return Send(FindRow(kPlatformRows, "getClientIP"),
              [callback = std::move(callback)](const Handle& h) {
                // A null result is no error here: the callback gets an empty address while the
                // handle keeps its success.
                auto address = CommandAnswer::Read<std::string>(h, Kind::String, true);
                if (callback) callback(h, address.value_or(std::string()));
              },
              {});
}

Platform::Handle Platform::getRegion(std::function<void(const Handle&, const std::string&, bool)> callback) {
  return Send(FindRow(kPlatformRows, "getRegion"),
              [callback = std::move(callback)](const Handle& h) {
                // The defaults stay in place on every path that does not read both members, so the
                // callback gets a usable region even after a failure.
                std::string region = "KR";
                bool isStreaming = false;
                rapidjson::Document doc;
                if (CommandAnswer::ResultDocument(h, doc, Kind::Object, false)) {
                  // Both members go into temporaries first, so the pair changes together or not at
                  // all: {"region":"JP"} alone still reports KR and false, not JP with a default
                  // flag.
                  std::string r;
                  bool s = false;
                  // The second read is skipped once the first has failed, so one bad answer logs
                  // one protocol error.
                  if (CommandAnswer::ReadMember(h, doc, "region", r) && CommandAnswer::ReadMember(h, doc, "isStreaming", s)) {
                    region = std::move(r);
                    isStreaming = s;
                  }
                }
                if (callback) callback(h, region, isStreaming);
              },
              {});
}

Platform::Handle Platform::checkAuthData(std::function<void(const Handle&, bool)> callback, std::string auth_data,
                                         std::string user_key) {
  return Send(FindRow(kPlatformRows, "checkAuthData"),
              [callback = std::move(callback)](const Handle& h) {
                auto status = CommandAnswer::Read<int32_t>(h, Kind::Integer, true);
                // The 200 is compared with the result, not with the response code of the call. A
                // succeeded call with result 201, or with none, gives false.
                if (callback) callback(h, status && *status == 200);
              },
              {Text(std::move(user_key)), Text(std::move(auth_data))});
}

KelmaCmd::Handle KelmaCmd::takeURLSchemeReward(std::function<void(const Handle&)> callback, std::string key) {
  return Send(FindRow(kKelmaRows, "takeURLSchemeReward"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({Text(std::move(key))}));
}

KelmaCmd::Handle KelmaCmd::storeUserAgreedAt(std::function<void(const Handle&)> callback, int64_t agreedAt) {
  return Send(FindRow(kKelmaRows, "storeUserAgreedAt"),
              [callback = std::move(callback)](const Handle& h) {
                // Cleared before the callback runs, so the caller already sees the new flag. A
                // failed call leaves it untouched, which keeps the time due to be sent.
                if (h->isSucceed()) engine::Preferences::SetInt(kUpdatePolicyServerKey, 0);
                if (callback) callback(h);
              },
              WithUser({I64(agreedAt)}));
}

}  // namespace gn
