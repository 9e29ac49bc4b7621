#pragma once
// The server calls around a play: starting and completing a stage in each
// play mode (standard, rehearsal, nova league, arena), the challenge mission,
// the stage status with the player's records, a second delivery of a play's
// rewards, favourites, monthly and world records and the tutorial's steps.
// A start answer gives the play's id (Client::sessionID), which the
// completion sends back.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/notice_records.h"
#include "client/model/play_records.h"
#include "client/model/recent_provide.h"

namespace gn {

class Game : public ICommand {
 public:
  struct StageStartResponse {
    int64_t musicID = 0;  // the play's id; the client keeps its low 32 bits
    std::optional<Challenge> challenge;
    int32_t yearMonth = 0;

    GN_JSON_BIND(StageStartResponse) {
      GN_JSON_FIELD(musicID);
      GN_JSON_FIELD(challenge);
      GN_JSON_FIELD(yearMonth);
    }
  };

  struct GlintnovaLeagueStartResponse {
    int16_t vintreCoinAppear = 0;  // special coin notes the play shows
    int32_t musicID = 0;           // the play's id

    GN_JSON_BIND(GlintnovaLeagueStartResponse) {
      GN_JSON_FIELD(vintreCoinAppear);
      GN_JSON_FIELD(musicID);
    }
  };

  struct StageCompleteResponse {
    std::optional<Challenge> challenge;
    int64_t transactionID = 0;
    int32_t ticketCount = 0;  // the open collect event's tickets after the play
    Json::RawJson reward;     // an array of RecentProvide

    GN_JSON_BIND(StageCompleteResponse) {
      GN_JSON_FIELD(challenge);
      GN_JSON_FIELD(transactionID);
      GN_JSON_FIELD(ticketCount);
      GN_JSON_FIELD(reward);
    }
  };

  struct StageStatusResponse {
    std::vector<Record> musicList;
    std::optional<Challenge> challenge;
    int32_t yearMonth = 0;

    GN_JSON_BIND(StageStatusResponse) {
      GN_JSON_FIELD(musicList);
      GN_JSON_FIELD(challenge);
      GN_JSON_FIELD(yearMonth);
    }
  };

  struct GetMyRecordsResponse {
    std::vector<MyRecord> myRecordList;

    GN_JSON_BIND(GetMyRecordsResponse) { GN_JSON_FIELD(myRecordList); }
  };

  struct GetMyWorldRecordsResponse {
    int32_t rank = 0;
    int32_t musicPlayCount = 0;
    std::vector<MyRecord> myRecordList;

    GN_JSON_BIND(GetMyWorldRecordsResponse) {
      GN_JSON_FIELD(rank);
      GN_JSON_FIELD(musicPlayCount);
      GN_JSON_FIELD(myRecordList);
    }
  };

  using Callback = std::function<void(const Handle&)>;
  using Notices = std::optional<std::vector<SimpleNotice>>;
  using Grants = std::optional<std::vector<RecentProvide>>;
  using GrantsCallback = std::function<void(const Handle&, const Grants&)>;
  using StartCallback = std::function<void(const Handle&, const Notices&, int32_t version, int32_t yearMonth)>;
  using RehearsalStartCallback = std::function<void(const Handle&, const Notices&, int32_t version)>;
  // The handle, the challenge (or none), the transaction id, the grants (or
  // none) and the quantity of the league-gift headphone grant (0 without one).
  using StageCompleteDelegate = std::function<void(const Handle&, const std::optional<Challenge>&,
                                                   int64_t transactionID, const Grants&, int32_t count)>;

  static std::span<const CommandRow> Table();

  static Handle stageStart(StartCallback callback, int32_t musicCode, int32_t difficult);
  static Handle rehearsalStageStart(RehearsalStartCallback callback, int32_t musicCode, int32_t difficult);
  static Handle glintnovaLeagueStart(Callback callback, int32_t today, int32_t difficult);
  static Handle arenaLeagueStart(StartCallback callback, int32_t musicCode, int32_t difficult);

  static Handle stageComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                              int32_t perfect, int32_t sPerfect, int32_t combo, int64_t leaderCardObjectID,
                              bool missionVerify, int32_t collectCount, int32_t missionGood, int32_t missionPerfect,
                              int32_t missionSPerfect);
  static Handle rehearsalStageComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                                       int32_t perfect, int32_t sPerfect, int32_t combo, int64_t leaderCardObjectID,
                                       bool missionVerify, int32_t collectCount, int32_t missionGood,
                                       int32_t missionPerfect, int32_t missionSPerfect);
  static Handle arenaStageComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                                   int32_t perfect, int32_t sPerfect, int32_t combo, int64_t leaderCardObjectID,
                                   bool missionVerify, int32_t collectCount, int32_t missionGood,
                                   int32_t missionPerfect, int32_t missionSPerfect);
  static Handle glintnovaLeagueComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                                        int32_t perfect, int32_t sPerfect, int32_t combo, int64_t leaderCardObjectID,
                                        int32_t starMiss, int32_t starGood, int32_t starPerfect, int32_t starSPerfect,
                                        int32_t missionGood, int32_t missionPerfect, int32_t missionSPerfect);

  static Handle tutorialStepComplete(GrantsCallback callback, int32_t step);
  // Refills the account's record table from the answer.
  static Handle getStageStatus(std::function<void(const Handle&, const std::optional<Challenge>&, int32_t)> callback);
  static Handle giveUpChallenge(Callback callback);
  static Handle provideRewardAgain(GrantsCallback callback, int64_t transactionID);
  static Handle getFavorites(std::function<void(const Handle&, const std::optional<FavoriteInfo>&)> callback);
  static Handle setFavorites(Callback callback, const std::vector<int16_t>& musicAdd,
                             const std::vector<int16_t>& musicRemove, const std::vector<int16_t>& groupAdd,
                             const std::vector<int16_t>& groupRemove);
  static Handle getMyRecords(std::function<void(const Handle&, const std::optional<std::vector<MyRecord>>&)> callback,
                             int32_t musicCode, std::string year);
  static Handle getMyWorldRecords(
      std::function<void(const Handle&, const std::optional<std::vector<MyRecord>>&, int32_t rank,
                         int32_t musicPlayCount)>
          callback,
      int32_t musicCode, int32_t worldRecordCode);

  // The completion answer shared by the four completion commands; it reads
  // the answer by the current play mode (a plain grant list in the nova
  // league), not by the command that was sent.
  static Client::Callback resultPlayComplete(StageCompleteDelegate callback);
};

}  // namespace gn
