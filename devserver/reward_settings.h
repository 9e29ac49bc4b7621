#pragma once
// The stand-in server's reward settings, read at start from
// "server/reward_settings.json" of the content folder: a JSON array of rows,
// each named by its "reward" member.
//   {"reward":"signUp","item":9,"quantity":300,"code":0}   one grant of the sign-up
//   {"reward":"burningTime","musicID":101,"startAt":ms,"endAt":ms,"percent":20}
//       while startAt <= now < endAt a cleared play of the song earns that
//       percentage of its clear reward's rhythm points once more
//   {"reward":"challenge","musicID":101,"difficult":2,"missionType":1,
//    "achieveReference":50000,"remainingCount":3,"item":10,"quantity":100}
//       the challenge seeded for each new player: reaching the score on the
//       song's chart within the tries grants its item, and every
//       "challengeReward" row, under the clear reward
//   {"reward":"challengeReward","item":0,"quantity":10}
// A missing file gives empty settings; a row without its members stops the
// start with the file's name.

#include <cstdint>
#include <optional>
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

struct SampleChallenge {
  int32_t musicId = 0;
  int32_t difficult = 0;
  int32_t missionType = 0;
  int32_t achieveReference = 0;
  int32_t remainingCount = 0;
  SettingGrant reward;  // the challenge record's own item and quantity
};

struct RewardSettings {
  std::vector<SettingGrant> signUp;  // empty: the server's default sign-up grant
  std::vector<BurningTimeWindow> burningTime;
  std::optional<SampleChallenge> challenge;   // none: players get no challenge
  std::vector<SettingGrant> challengeReward;  // granted beside the challenge's own item

  // The percentage of the burning-time window holding the song at `nowMs`;
  // 0 when none holds.
  int32_t BurningPercent(int32_t musicId, int64_t nowMs) const;
};

RewardSettings LoadRewardSettings(const std::string& contentFolder);

}  // namespace gn::devserver
