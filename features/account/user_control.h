#pragma once
// The player's state. For now: open and close, the per-frame play-energy
// regeneration (nothing to regenerate yet), the profile picture and nickname,
// and the membership rewards with the time a membership was last bought.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/account_records.h"

namespace gn {

class UserControl {
 public:
  // Per-user preferences: the stored key is the player's object id, an
  // underscore and the key. Reads answer the default and writes do nothing
  // while no player is held.
  class Prefs {
   public:
    static bool IsHeld();
    static std::string Key(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static void SetInt(std::string_view key, int32_t value, bool save);
    static std::optional<std::string> GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value, bool save);
    static void DeleteKey(std::string_view key);
  };

  static void Open();
  static void Close();
  static bool IsOpened();
  static void UpdateHeadphone();

  static int32_t ProfileCode();
  static const std::string& Nickname();
  static void SetProfile(int32_t profileCode, std::string nickname);

  static int32_t GetMembershipRewardCount();
  // The reward at an index; null past the end.
  static const MembershipReward* GetMembershipReward(int32_t index);
  static void ClearMembershipRewards();
  static void AddMembershipReward(MembershipReward reward);
  // The preference "aapjqltfqtkxmx" + product: the ticks as decimal text.
  static constexpr std::string_view kLastTimeMembershipKey = "aapjqltfqtkxmx";
  static void SetLastTimeMembership(std::string_view product, int64_t ticks);
};

}  // namespace gn
