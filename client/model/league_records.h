#pragma once
// The weekly league's records: the player's group of the current week, the
// result of a finished week and the headphone gifts of league members.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/leader_card.h"
#include "client/model/payment_category.h"
#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"
#include "client/model/record_interfaces.h"
#include "client/model/user.h"
#include "foundation/json/json.h"

namespace gn {

// The player's league group of the current week.
struct LeagueWeeklyInfo {
  // One member of the group with the songs played for the league.
  struct Ranking : IUserOf<Ranking>, IUpdatedAtOf<Ranking>, IRecordOf<Ranking> {
    int64_t objectID = 0;
    int16_t specialUserCode = 0;
    std::string nickname;
    std::optional<int32_t> profileCode;
    int32_t level = 0;
    LeaderCard leaderCard;
    int64_t updatedAt = 0;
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
    bool isArenaMember = false;

    GN_JSON_BIND(Ranking) {
      GN_JSON_FIELD(objectID);
      GN_JSON_FIELD(specialUserCode);
      GN_JSON_FIELD(nickname);
      GN_JSON_KEY(profileCode, "profileImage");
      GN_JSON_FIELD(level);
      GN_JSON_FIELD(leaderCard);
      GN_JSON_FIELD(updatedAt);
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
      GN_JSON_FIELD(isArenaMember);
    }
  };

  LeagueWeeklyClass leagueClass{};
  std::vector<int32_t> lastWeekAverage;
  int64_t endAt = 0;
  std::vector<std::shared_ptr<Ranking>> ranking;  // null entries stay null

  GN_JSON_BIND(LeagueWeeklyInfo) {
    GN_JSON_FIELD(leagueClass);
    GN_JSON_FIELD(lastWeekAverage);
    GN_JSON_FIELD(endAt);
    GN_JSON_FIELD(ranking);
  }
};

// The result of the finished league week.
struct LeagueWeeklyReward {
  struct Ranking : User, IUpdatedAtOf<Ranking> {
    int64_t updatedAt = 0;
    int32_t totalScore = 0;

    GN_JSON_BIND(Ranking) {
      GN_JSON_BASE(User);
      GN_JSON_KEY(updatedAt, "updateAt");
      GN_JSON_FIELD(totalScore);
    }
  };

  LeagueWeeklyClass leagueClass{};
  LeagueWeeklyClass updateClass{};  // class for the new week
  LeagueWeeklyClass jumpedClass{};  // class reached by a jump-up
  std::vector<std::shared_ptr<RecentProvide>> reward;  // null grants stay null
  std::vector<std::shared_ptr<Ranking>> ranking;       // null entries stay null

  GN_JSON_BIND(LeagueWeeklyReward) {
    GN_JSON_FIELD(leagueClass);
    GN_JSON_FIELD(updateClass);
    GN_JSON_FIELD(jumpedClass);
    GN_JSON_FIELD(reward);
    GN_JSON_KEY(ranking, "rankInfo");
  }
};

// One headphone gift from a league member.
struct GiveSendHeadphone {
  int64_t senderID = 0;
  int32_t quantity = 0;
  std::optional<PaymentCategory> provideItem;

  GN_JSON_BIND(GiveSendHeadphone) {
    GN_JSON_FIELD(senderID);
    GN_JSON_FIELD(quantity);
    GN_JSON_FIELD(provideItem);
  }
};

}  // namespace gn
