#pragma once
// The stand-in server's reward settings, read at start from
// "server/reward_settings.json" of the content folder: a JSON array of rows,
// each named by its "reward" member.
//   {"reward":"signUp","item":9,"quantity":300,"code":0}   one grant of the sign-up
//   {"reward":"burningTime","musicID":101,"startAt":ms,"endAt":ms,"percent":20}
//       while startAt <= now < endAt a cleared play of the song earns that
//       percentage of its clear reward's rhythm points once more
// A missing file gives empty settings; a row without its members stops the
// start with the file's name.

#include <cstdint>
#include <string>
#include <vector>

namespace gn::devserver {

struct SettingGrant {
  int32_t kind = 0;  // a PaymentCategory number
  int32_t quantity = 0;
  int32_t code = 0;  // the ticket's or profile picture's code
};

struct BurningTimeWindow {
  int32_t musicId = 0;
  int64_t startAt = 0;  // Unix ms, included
  int64_t endAt = 0;    // Unix ms, excluded
  int32_t percent = 0;
};

struct RewardSettings {
  std::vector<SettingGrant> signUp;  // empty: the server's default sign-up grant
  std::vector<BurningTimeWindow> burningTime;

  // The percentage of the burning-time window holding the song at `nowMs`;
  // 0 when none holds.
  int32_t BurningPercent(int32_t musicId, int64_t nowMs) const;
};

RewardSettings LoadRewardSettings(const std::string& contentFolder);

}  // namespace gn::devserver
