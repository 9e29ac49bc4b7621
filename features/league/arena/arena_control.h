#pragma once
// The arena's state and rules: the player's last weekly result, the arena's
// end times, the rankings, the average scores per class, the entry call and
// a finished arena's reward. No flow opens it in this system: its data calls
// answer 1000 at once without asking the server.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/arena_records.h"
#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"
#include "features/result/rankings/ranking.h"
#include "foundation/date_time.h"

namespace gn {

class ArenaControl {
 public:
  static constexpr int32_t kClassNameLocale = 43000001;
  static constexpr int32_t kArenaNameLocale = 43003012;
  static constexpr const char* kMissingName = "ERROR : 이름 로케일 추가 필요";

  using Rows = std::vector<std::shared_ptr<ArenaRanking>>;

  // A row of a running arena, with its place in the server's list (from 1;
  // the first place 0).
  static std::shared_ptr<ArenaRanking> MakeWeeklyRanking(const ArenaWeeklyInfo::Ranking& row, int32_t listIndex);

  // One finished arena.
  class Reward {
   public:
    explicit Reward(std::shared_ptr<const ArenaLeagueReward> model);
    std::shared_ptr<const ArenaLeagueReward> model;
    std::vector<RecentProvide> ProvideList;
    Rows RankingList;
    std::shared_ptr<const ArenaRanking> MyRanking;
  };

  static void Open();
  static void Close();
  static bool IsOpened();

  static void GetArenaData(std::function<void(int32_t code)> callback);
  static void GetRank(std::function<void(int32_t code)> callback);
  // Without a last weekly class or a running arena of the top class: false
  // and -14002; else Arena.enterArena with the arena's code.
  static void EnterArena(std::function<void(bool isSuccess, int32_t code)> callback);
  // Answers -1000 and no reward at once: no arena reward is ever asked.
  static void GetArenaReward(std::function<void(int32_t code, std::shared_ptr<const Reward>)> callback);
  static bool IsReward(DateTime now);

  static void SetArenaRankingItem(const ArenaWeeklyInfo& league);

  static std::shared_ptr<const ArenaRanking> Find(int32_t rank);
  static std::shared_ptr<const ArenaRanking> GetRankingObjectID(int64_t objectID);
  static int32_t GetRankingIndexByObjectID(int64_t objectID);
  static std::shared_ptr<const ArenaRanking> GetRanking(int32_t index);

  static std::optional<ArenaWeeklyClass> GetArenaLeagueClass(LeagueWeeklyClass entryLeague);
  static std::string GetArenaClassName(std::optional<ArenaWeeklyClass> arena);
  static std::string GetArenaClassName(LeagueWeeklyClass entryLeague);
  static std::string GetArenaName(LeagueWeeklyClass entryLeague);
  static std::string GetLeagueClassName(LeagueWeeklyClass entryLeague);

  static bool HasArenaAverageScoreData(int32_t league);
  static int64_t GetArenaAverageScore(int32_t league);

  // The state (start values: closed, minimum dates, no rows, no last class).
  static DateTime EndTime();
  static DateTime RewardEndTime();
  static const Rows& AllRankingList();
  static const Rows& RankingList();
  static std::shared_ptr<const ArenaRanking> RankingFirst();
  static std::shared_ptr<const ArenaRanking> MyRanking();
  static DateTime NextScoreUpdateTime();
  static bool IsAvailableJoinArena();
  static std::optional<LeagueWeeklyClass> LastLeagueWeeklyClass();
  static int32_t LastLeagueWeeklyTotalScore();
  static int32_t LastLeagueWeeklyRanking();

  // What the arena's answers would fill (no answer is read into them here).
  static void SetEndTime(DateTime value);
  static void SetIsAvailableJoinArena(bool value);
  static void SetLastLeagueWeekly(std::optional<LeagueWeeklyClass> leagueClass, int32_t totalScore, int32_t ranking);
  static void SetArenaAverageScore(std::vector<ArenaAvgScore> scores);
};

}  // namespace gn
