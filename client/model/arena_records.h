#pragma once
// The arena's records: the week of the top class, the result of a week,
// average scores per class and the player's mics.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/model/leader_card.h"
#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"
#include "client/model/record_interfaces.h"
#include "client/model/user.h"
#include "foundation/json/json.h"

namespace gn {

// The arena week of the top class.
struct ArenaWeeklyInfo {
  struct Ranking : IUserOf<Ranking>, IUpdatedAtOf<Ranking>, IArenaRecordOf<Ranking> {
    int64_t objectID = 0;
    int16_t specialUserCode = 0;
    std::string nickname;
    std::optional<int32_t> profileCode;
    int32_t level = 0;
    LeaderCard leaderCard;
    int64_t updatedAt = 0;  // the row's first play
    int16_t music1ID = 0;
    int32_t score1 = 0;
    int16_t music2ID = 0;
    int32_t score2 = 0;
    int16_t music3ID = 0;
    int32_t score3 = 0;
    int16_t music4ID = 0;
    int32_t score4 = 0;
    int16_t music5ID = 0;
    int32_t score5 = 0;
    int16_t music6ID = 0;
    int32_t score6 = 0;
    int16_t music7ID = 0;
    int32_t score7 = 0;
    int16_t music8ID = 0;
    int32_t score8 = 0;
    int64_t sortId = 0;

    GN_JSON_BIND(Ranking) {
      GN_JSON_FIELD(objectID);
      GN_JSON_FIELD(specialUserCode);
      GN_JSON_FIELD(nickname);
      GN_JSON_KEY(profileCode, "profileImage");
      GN_JSON_FIELD(level);
      GN_JSON_FIELD(leaderCard);
      GN_JSON_KEY(updatedAt, "firstPlayAt");
      GN_JSON_FIELD(music1ID);
      GN_JSON_FIELD(score1);
      GN_JSON_FIELD(music2ID);
      GN_JSON_FIELD(score2);
      GN_JSON_FIELD(music3ID);
      GN_JSON_FIELD(score3);
      GN_JSON_FIELD(music4ID);
      GN_JSON_FIELD(score4);
      GN_JSON_FIELD(music5ID);
      GN_JSON_FIELD(score5);
      GN_JSON_FIELD(music6ID);
      GN_JSON_FIELD(score6);
      GN_JSON_FIELD(music7ID);
      GN_JSON_FIELD(score7);
      GN_JSON_FIELD(music8ID);
      GN_JSON_FIELD(score8);
      GN_JSON_FIELD(sortId);
    }
  };

  ArenaWeeklyClass leagueClass{};
  std::vector<int32_t> lastWeekAverage;
  int64_t arenaEndAt = 0;
  std::vector<Ranking> ranking;
  Ranking rankingTop1;
  int32_t myRank = 0;
  int64_t lastMicCharged = 0;
  int64_t micChargeEndAt = 0;

  GN_JSON_BIND(ArenaWeeklyInfo) {
    GN_JSON_FIELD(leagueClass);
    GN_JSON_FIELD(lastWeekAverage);
    GN_JSON_FIELD(arenaEndAt);
    GN_JSON_FIELD(ranking);
    GN_JSON_FIELD(rankingTop1);
    GN_JSON_FIELD(myRank);
    GN_JSON_FIELD(lastMicCharged);
    GN_JSON_FIELD(micChargeEndAt);
  }
};

// The result of an arena week.
struct ArenaLeagueReward {
  struct Ranking : User, IUpdatedAtOf<Ranking> {
    int64_t updatedAt = 0;
    int32_t totalScore = 0;
    int64_t sortId = 0;

    GN_JSON_BIND(Ranking) {
      GN_JSON_BASE(User);
      GN_JSON_KEY(updatedAt, "firstPlayAt");
      GN_JSON_FIELD(totalScore);
      GN_JSON_FIELD(sortId);
    }
  };

  int32_t myRank = 0;
  std::vector<RecentProvide> reward;
  std::vector<Ranking> ranking;
  std::vector<Ranking> rankingTop3;

  GN_JSON_BIND(ArenaLeagueReward) {
    GN_JSON_FIELD(myRank);
    GN_JSON_FIELD(reward);
    GN_JSON_KEY(ranking, "ranking");
    GN_JSON_FIELD(rankingTop3);
  }
};

// An average score per class.
struct ArenaAvgScore {
  int32_t grade = 0;  // the class it belongs to
  int64_t score = 0;

  GN_JSON_BIND(ArenaAvgScore) {
    GN_JSON_FIELD(grade);
    GN_JSON_FIELD(score);
  }
};

// The player's mics.
struct DailyMic {
  int32_t mic = 0;
  int32_t freeMic = 0;
  int32_t count = 0;

  GN_JSON_BIND(DailyMic) {
    GN_JSON_FIELD(mic);
    GN_JSON_FIELD(freeMic);
    GN_JSON_FIELD(count);
  }
};

}  // namespace gn
