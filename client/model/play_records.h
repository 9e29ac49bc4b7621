#pragma once
// The records of plays and scores: the player's records per song and per
// month, the challenge mission, the notices of a stage start, and the
// favourites and play statistics of the music selection.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/model/notice_records.h"
#include "client/model/protocol_enums.h"
#include "foundation/json/json.h"

namespace gn {

// The player's record of one song; the account's record table keys them by musicID.
struct Record {
  int16_t musicID = 0;
  int32_t highscore = 0;
  std::optional<ScoreGrade> easyScoreGrade;
  std::optional<ScoreGrade> normalScoreGrade;
  std::optional<ScoreGrade> hardScoreGrade;
  int64_t updatedAt = 0;
  bool isForceUnlock = false;  // the song is unlocked for the player

  GN_JSON_BIND(Record) {
    GN_JSON_FIELD(musicID);
    GN_JSON_FIELD(highscore);
    GN_JSON_FIELD(easyScoreGrade);
    GN_JSON_FIELD(normalScoreGrade);
    GN_JSON_FIELD(hardScoreGrade);
    GN_JSON_FIELD(updatedAt);
    GN_JSON_FIELD(isForceUnlock);
  }
};

// The player's record of one song in one month.
struct MyRecord {
  int16_t musicID = 0;
  int32_t highscore = 0;
  std::optional<ScoreGrade> easyScoreGrade;
  std::optional<ScoreGrade> normalScoreGrade;
  std::optional<ScoreGrade> hardScoreGrade;
  int64_t updatedAt = 0;
  std::string yearMonth;

  GN_JSON_BIND(MyRecord) {
    GN_JSON_FIELD(musicID);
    GN_JSON_FIELD(highscore);
    GN_JSON_FIELD(easyScoreGrade);
    GN_JSON_FIELD(normalScoreGrade);
    GN_JSON_FIELD(hardScoreGrade);
    GN_JSON_FIELD(updatedAt);
    GN_JSON_FIELD(yearMonth);
  }
};

// The player's current challenge mission.
struct Challenge {
  int16_t musicID = 0;
  int16_t difficult = 0;  // 0 easy, 1 normal, 2 hard
  int16_t missionType = 0;
  int32_t achieveReference = 0;  // the score to reach
  int32_t rewardItem = 0;
  int16_t quantity = 0;
  uint8_t remainingCount = 0;

  GN_JSON_BIND(Challenge) {
    GN_JSON_FIELD(musicID);
    GN_JSON_FIELD(difficult);
    GN_JSON_FIELD(missionType);
    GN_JSON_FIELD(achieveReference);
    GN_JSON_FIELD(rewardItem);
    GN_JSON_FIELD(quantity);
    GN_JSON_FIELD(remainingCount);
  }
};

// The notices of a stage-start answer, and the server-notice pull's answer.
struct StageStart {
  std::vector<SimpleNotice> simpleNotice;
  int32_t version = 0;

  GN_JSON_BIND(StageStart) {
    GN_JSON_FIELD(simpleNotice);
    GN_JSON_FIELD(version);
  }
};

struct MusicCountInfo {
  int16_t code = 0;
  int32_t count = 0;

  GN_JSON_BIND(MusicCountInfo) {
    GN_JSON_KEY(code, "musicID");
    GN_JSON_FIELD(count);
  }
};

struct GroupCountInfo {
  int16_t code = 0;
  int32_t count = 0;

  GN_JSON_BIND(GroupCountInfo) {
    GN_JSON_KEY(code, "groupID");
    GN_JSON_FIELD(count);
  }
};

// Favourites and play statistics of the music selection.
struct FavoriteInfo {
  int16_t code = 0;
  std::vector<int16_t> favoriteMusics;
  std::vector<int16_t> favoriteGroups;
  std::vector<MusicCountInfo> playCount;
  std::vector<GroupCountInfo> oftenPlayGroups;
  std::vector<MusicCountInfo> oftenPlayMusics;
  std::vector<MusicCountInfo> worldOftenPlayCount;
  std::vector<MusicCountInfo> worldFavoriteCount;

  GN_JSON_BIND(FavoriteInfo) {
    GN_JSON_FIELD(code);
    GN_JSON_KEY(favoriteMusics, "linkeds");
    GN_JSON_KEY(favoriteGroups, "groups");
    GN_JSON_KEY(playCount, "plays");
    GN_JSON_KEY(oftenPlayGroups, "prevPlayGroups");
    GN_JSON_KEY(oftenPlayMusics, "prevPlays");
    GN_JSON_KEY(worldOftenPlayCount, "prevPlayAlls");
    GN_JSON_KEY(worldFavoriteCount, "prevLinkedAlls");
  }
};

}  // namespace gn
