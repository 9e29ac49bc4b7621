#pragma once
// The player's state. For now: open and close, the per-frame play-energy
// regeneration (nothing to regenerate yet), the profile picture and nickname,
// and the membership rewards with the time a membership was last bought.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/account_records.h"

namespace gn {

class UserControl {
 public:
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
