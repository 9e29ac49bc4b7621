/*
 * Plain data records that carry the nova league's answers and world records between JSON and the
 * client. Each type gives its members defaults and lists them again in GN_JSON_BIND, so a new
 * member needs an entry in both places to be read or written. The ranking and song answers hold
 * lists of nested row types; the other records are flat or borrow shared ones.
 */
#pragma once
// The nova league's records: the week's ranking and the player's standing,
// the reward of a finished week, the songs of the week, and world records.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/leader_card.h"
#include "client/model/recent_provide.h"
#include "client/model/record_interfaces.h"
#include "foundation/json/json.h"

namespace gn {

// "NovaLeague"/"getRank".
struct GlintnovaLeagueRank {
  struct RankInfo : IUserOf<RankInfo> {
    double totalScore = 0;
    // Starts at -1, which keeps a row without a rank apart from rank 0.
    int64_t rank = -1;
    int64_t shardID = 0;
    // No value differs from code 0, so test it before use.
    std::optional<int32_t> profileCode;
    int64_t objectID = 0;
    int16_t specialUserCode = 0;
    std::string nickname;
    LeaderCard leaderCard;
    GN_JSON_BIND(RankInfo) {
      GN_JSON_FIELD(totalScore);
      GN_JSON_FIELD(rank);
      GN_JSON_FIELD(shardID);
      GN_JSON_KEY(profileCode, "profileImage");
      GN_JSON_FIELD(objectID);
      GN_JSON_FIELD(specialUserCode);
      GN_JSON_FIELD(nickname);
      GN_JSON_FIELD(leaderCard);
    }
  };
  // The player's own standing sits beside the rows and does not depend on rankList having any.
  int64_t rank = -1;
  double totalScore = 0;
  double rate = 0;
  bool isReceived = false;
  std::vector<std::shared_ptr<RankInfo>> rankList;  // null rows stay null
  GN_JSON_BIND(GlintnovaLeagueRank) {
    GN_JSON_FIELD(rank);
    GN_JSON_FIELD(totalScore);
    GN_JSON_FIELD(rate);
    GN_JSON_FIELD(isReceived);
    GN_JSON_FIELD(rankList);
  }
};

// "NovaLeague"/"getVintreStageReword".
struct GlintnovaLeagueReward {
  int32_t turn = 0;
  int64_t rank = -1;
  // A whole number here, while the ranking's totalScore is a double: converting 10.5 to this type
  // gives 10.
  int64_t score = 0;
  double rate = 0;
  LeaderCard leaderCard;
  // No value and an empty list are separate states; check for a value before iterating.
  std::optional<std::vector<RecentProvide>> reward;
  GN_JSON_BIND(GlintnovaLeagueReward) {
    GN_JSON_FIELD(turn);
    GN_JSON_FIELD(rank);
    GN_JSON_FIELD(score);
    GN_JSON_FIELD(rate);
    GN_JSON_FIELD(leaderCard);
    GN_JSON_FIELD(reward);
  }
};

// "NovaLeague"/"getWeekPlayMusic".
struct GlintnovaLeagueMusic {
  struct MusicInfo {
    int32_t music = 0;
    int64_t score = 0;
    int32_t count = 0;
    int32_t changeCount = 0;
    GN_JSON_BIND(MusicInfo) {
      GN_JSON_FIELD(music);
      GN_JSON_FIELD(score);
      GN_JSON_FIELD(count);
      GN_JSON_FIELD(changeCount);
    }
  };
  // Starts at 1, whereas day in the change records starts at 0.
  int32_t curday = 1;
  std::vector<MusicInfo> musicList;
  GN_JSON_BIND(GlintnovaLeagueMusic) {
    GN_JSON_FIELD(curday);
    GN_JSON_FIELD(musicList);
  }
};

// "NovaLeague"/"changeMusic".
struct GlintnovaChangeMusic {
  int16_t day = 0;
  int32_t music = 0;
  int64_t score = 0;
  int32_t count = 0;
  int32_t changeCount = 0;
  // Keys and types match those of ChangeMusic, so one JSON object fits both.
  GN_JSON_BIND(GlintnovaChangeMusic) {
    GN_JSON_FIELD(day);
    GN_JSON_FIELD(music);
    GN_JSON_FIELD(score);
    GN_JSON_FIELD(count);
    GN_JSON_FIELD(changeCount);
  }
};

// The answer of a change of the day's song.
struct ChangeMusic {
  // The default 0 is therefore no valid day.
  int16_t day = 0;  // counted from 1
  int32_t music = 0;
  int64_t score = 0;
  int32_t count = 0;
  int32_t changeCount = 0;

  GN_JSON_BIND(ChangeMusic) {
    GN_JSON_FIELD(day);
    GN_JSON_FIELD(music);
    GN_JSON_FIELD(score);
    GN_JSON_FIELD(count);
    GN_JSON_FIELD(changeCount);
  }
};

// One song's high score; the record names no player.
struct WorldRecord {
  // Holds at most 32767, while music in the league records is 32 bits wide.
  int16_t musicID = 0;
  int32_t highscore = 0;
  int64_t updatedAt = 0;

  GN_JSON_BIND(WorldRecord) {
    GN_JSON_FIELD(musicID);
    GN_JSON_FIELD(highscore);
    GN_JSON_FIELD(updatedAt);
  }
};

}  // namespace gn
