#pragma once
// The weekly league (LeagueWeekly), the calls that need no login (Platform:
// server time, the master data's asset list, the client's address and
// region, a check of sign-in data) and the publisher edition's two calls
// (KelmaCmd: an app link's reward, the terms-acceptance time).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/asset_context.h"
#include "client/model/league_records.h"

namespace gn {

class LeagueWeekly : public ICommand {
 public:
  static std::span<const CommandRow> Table();

  static Handle getRank(std::function<void(const Handle&, const std::optional<LeagueWeeklyInfo>&)> callback);
  static Handle getWeeklyReward(std::function<void(const Handle&, const std::optional<LeagueWeeklyReward>&)> callback);
  static Handle takeLeagueGiftAll(
      std::function<void(const Handle&, const std::optional<std::vector<std::shared_ptr<GiveSendHeadphone>>>&)> callback);
  static Handle jumpUp(std::function<void(const Handle&)> callback);
};

class Platform : public ICommand {
 public:
  // Gets the handle and the received list (none when the answer has none);
  // answers true to accept the list, whose version then becomes the
  // client's asset version.
  using OnInstallAsset = std::function<bool(const Handle&, const std::optional<AssetContext>&)>;

  static std::span<const CommandRow> Table();

  // Calls back with the server time in Unix milliseconds, 0 on failure.
  static Handle getTimestamp(std::function<void(const Handle&, int64_t)> callback, bool isIgnoreAsset);
  // A version of -1 stands for the stored asset version.
  static Handle checkAssetBundle(OnInstallAsset callback, int32_t clientAssetBundleVersion);
  static Handle getClientIP(std::function<void(const Handle&, const std::string&)> callback);
  // Calls back with the region and the streaming flag; "KR" and false when
  // the call failed or the answer could not be read.
  static Handle getRegion(std::function<void(const Handle&, const std::string&, bool)> callback);
  // Sends user_key first, then auth_data; true only for a succeeded call
  // whose result is 200.
  static Handle checkAuthData(std::function<void(const Handle&, bool)> callback, std::string auth_data,
                              std::string user_key);
};

class KelmaCmd : public ICommand {
 public:
  static std::span<const CommandRow> Table();

  static Handle takeURLSchemeReward(std::function<void(const Handle&)> callback, std::string key);
  // On success the terms-acceptance time no longer has to be sent.
  static Handle storeUserAgreedAt(std::function<void(const Handle&)> callback, int64_t agreedAt);
};

}  // namespace gn
