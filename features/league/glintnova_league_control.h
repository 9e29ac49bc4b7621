#pragma once
// The nova league as the server tells it: the player's rank with the ranking
// rows, the week's songs per day, and the last claimed reward. It shares the
// weekly league's week: answers go stale when the whole days left to the
// week's end change, and stay stale once the week is over.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/leader_card.h"
#include "client/model/recent_provide.h"
#include "client/model/record_interfaces.h"
#include "features/league/arena/arena_control.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/music_control.h"
#include "foundation/date_time.h"
#include "foundation/json/json.h"

namespace gn {

// "NovaLeague"/"getRank".
struct GlintnovaLeagueRank {
  struct RankInfo : IUserOf<RankInfo> {
    double totalScore = 0;
    int64_t rank = -1;
    int64_t shardID = 0;
    std::optional<int32_t> profileCode;
    int64_t objectID = 0;
    int16_t specialUserCode = 0;
    std::string nickname;
    LeaderCard leaderCard;
    GN_JSON_BIND(RankInfo) {
      GN_JSON_FIELD(totalScore);
      GN_JSON_FIELD(rank);
      GN_JSON_FIELD(shardID);
      GN_JSON_FIELD(profileCode);
      GN_JSON_FIELD(objectID);
      GN_JSON_FIELD(specialUserCode);
      GN_JSON_FIELD(nickname);
      GN_JSON_FIELD(leaderCard);
    }
  };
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
  GN_JSON_BIND(GlintnovaChangeMusic) {
    GN_JSON_FIELD(day);
    GN_JSON_FIELD(music);
    GN_JSON_FIELD(score);
    GN_JSON_FIELD(count);
    GN_JSON_FIELD(changeCount);
  }
};

// "NovaLeague"/"getVintreStageReword".
struct GlintnovaLeagueReward {
  int32_t turn = 0;
  int64_t rank = -1;
  int64_t score = 0;
  double rate = 0;
  LeaderCard leaderCard;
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

class GlintnovaLeagueControl {
 public:
  // Places past this show the rate; the configuration's key 16100 replaces
  // it at every master-data opening.
  static inline int32_t RankingSeparate = 1000;

  struct RankData {
    RankData() = default;
    explicit RankData(GlintnovaLeagueRank answer);
    GlintnovaLeagueRank model;
    TimeSpan RemainingTime;
    int32_t SlotMe = -1;
    std::vector<std::shared_ptr<Ranking>> RankingList;
    // The answer's rank (from 0; -1 without a place), rate and total.
    int64_t Rank = -1;
    double Rate = 0;
    double TotalScore = 0;
    bool IsReceivedReward() const { return model.isReceived; }
    void SetIsReceivedReward(bool v) { model.isReceived = v; }
    // The own row at SlotMe, others from the list; none outside it.
    std::shared_ptr<const Ranking> GetRanking(int32_t index) const;
    // The player's row with the weekly league's leader card; none without
    // a rank answer.
    std::shared_ptr<const Ranking> GetMyRanking() const;
    std::shared_ptr<const GlintnovaLeagueRank::RankInfo> GetRankInfo(int32_t index) const;
    bool IsExpired() const;
  };

  struct MusicData {
    explicit MusicData(GlintnovaLeagueMusic answer);
    GlintnovaLeagueMusic model;
    TimeSpan RemainingTime;
    std::vector<const MusicControl::Data*> MusicDataArray;
    int32_t Today() const { return model.curday; }
    const GlintnovaLeagueMusic::MusicInfo* TodayMusicInfo() const;
    const MusicControl::Data* TodayMusicData() const;
    int32_t PlayCount() const;
    // Only for a day from 1 to the list's length.
    void ChangeMusic(const GlintnovaChangeMusic& changed);
    bool IsExpired() const;
  };

  struct RewardData {
    explicit RewardData(GlintnovaLeagueReward answer);
    GlintnovaLeagueReward model;
    std::vector<RecentProvide> RewardList;  // empty without `reward`
  };

  // Sends NovaLeague.getRank; keeps the answer and calls back 1000, or the
  // code with the stored rank unchanged.
  static void GetRank(std::function<void(int32_t code)> callback);
  // Drops the songs first, then asks for them.
  static void GetMusic(std::function<void(int32_t code)> callback);
  static void ChangeMusic(std::function<void(int32_t code, std::optional<GlintnovaChangeMusic>)> callback);
  static void ChangeMusic(const GlintnovaChangeMusic& changed);
  // Claims the finished week's reward: -1000 without a request when no rank
  // answer is stored; the waiting flag clears only on success.
  static void GetReward(std::function<void(int32_t code, std::shared_ptr<const RewardData>)> callback);

  static const RankData& Rank();
  static const MusicData* Music();
  static std::shared_ptr<const RewardData> Reward();
  // The rank must be fetched again: none was fetched, or it went stale.
  static bool IsExpired();
  static bool IsReceivedReward();
  static bool IsOpened();
  static void Open();
  static void Close();

  // The expiry rule: stale at or after `end`, or when the whole days left
  // differ from those of `remainingThen`.
  static bool IsExpiredAt(TimeSpan remainingThen, DateTime now, DateTime end);
};

}  // namespace gn
