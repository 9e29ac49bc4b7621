#pragma once
// The weekly league week as the server last sent it: the player's class,
// last week's average score per class, the end of the week and the group's
// rows laid out in MaxCount slots (real players by score, every empty slot a
// filler player). Also the finished week's reward and its ranking.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/model/league_records.h"
#include "engine/core/math.h"
#include "features/league/league_weekly_info_control.h"
#include "features/result/rankings/ranking.h"
#include "foundation/date_time.h"

namespace gn {

class LeagueControl {
 public:
  using Slots = std::vector<std::shared_ptr<Ranking>>;

  // Tuning values: the configuration's keys 17 and 12009 replace them at
  // every master-data opening.
  static inline int32_t MaxCount = 20;
  static inline int16_t ForcedPromote = 5;

  // One finished week.
  class Reward {
   public:
    explicit Reward(std::shared_ptr<const LeagueWeeklyReward> reward);
    std::shared_ptr<const LeagueWeeklyReward> model;
    std::vector<RecentProvide> ProvideList;
    Slots RankingList;
    std::shared_ptr<const Ranking> MyRanking;
    LeagueWeeklyClass LeagueClass() const { return model->leagueClass; }
    LeagueWeeklyClass UpdateClass() const { return model->updateClass; }
    LeagueWeeklyClass JumpedClass() const { return model->jumpedClass; }
  };

  // One headphone gift as shown: the giver's nickname and picture from the
  // loaded week (empty when the giver is not in it) and the gift's quantity.
  struct LeagueTakeHeadphone {
    std::string Nickname;
    std::string ProfilePath;
    int32_t Quantity = 0;
  };

  static void Open(const LeagueWeeklyInfo& info);
  static void Close();
  static bool IsOpened();

  // LeagueWeekly.getRank: on success opens the week, announces the league and
  // emblem keys and calls back 1000; else the code, and nothing changes.
  static void GetRank(std::function<void(int32_t code)> callback);
  // LeagueWeekly.getReward: on success the finished week (1000), else the
  // code and none.
  static void GetWeeklyReward(std::function<void(int32_t code, std::shared_ptr<const Reward> reward)> callback);

  // LeagueWeekly.takeLeagueGiftAll: every entry (null ones too) adds one free
  // headphone whatever its quantity; calls back 1000 with one gift per
  // non-null entry (none for an empty list), else the code and none.
  static void TakeLeagueGiftAll(std::function<void(int32_t code, std::vector<LeagueTakeHeadphone> gifts)> callback);

  static bool IsReward(DateTime now);
  // The slot at that index; none when closed or outside the slots.
  static std::shared_ptr<const Ranking> Find(int32_t rank);
  // The first slot of that player; none for -1 (the fillers' id) or when closed.
  static std::shared_ptr<const Ranking> GetRanking(int64_t objectID);
  static int32_t GetLastLeagueAverage(int32_t leagueClass);

  static LeagueWeeklyClass LeagueClass();
  static void SetLeagueClass(LeagueWeeklyClass value);
  static const LeagueWeeklyInfoControl::Data* infoData();
  static const std::vector<int32_t>& LastLeagueAverage();
  static DateTime EndTime();
  static int64_t EndTimeMs();
  static int16_t Promote();
  static int16_t Degrade();
  static std::string ClassName();
  static engine::Color32 ClassColor();
  static std::string TipImageUrl();
  static const Slots& RankingList();
  static std::shared_ptr<const Ranking> MyRanking();

  // The slot layout of a week's rows (null rows skipped): sorted, placed from
  // slot 0 when the class promotes, else ending at the last slot; at most
  // MaxCount kept; every other slot a filler.
  static Slots LayOut(std::vector<std::shared_ptr<Ranking>> rows);
  // A server row as a ranking row.
  static std::shared_ptr<Ranking> MakeWeeklyRanking(std::shared_ptr<const LeagueWeeklyInfo::Ranking> row);
  static std::shared_ptr<Ranking> MakeRewardRanking(std::shared_ptr<const LeagueWeeklyReward::Ranking> row);
};

}  // namespace gn
