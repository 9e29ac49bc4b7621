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
#include "client/model/nova_league_records.h"
#include "client/model/recent_provide.h"
#include "client/model/record_interfaces.h"
#include "features/league/arena/arena_control.h"
#include "features/result/rankings/ranking.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/date_time.h"
#include "foundation/json/json.h"

namespace gn {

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
    // The rows a ranking list shows: the answer's rows, followed by the
    // player's own when they hold none of the player's (no play this week).
    int32_t ShownCount() const;
    bool IsMeShownAt(int32_t index) const;
    std::shared_ptr<const Ranking> ShownRow(int32_t index) const;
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
