/*
 * Keeps one arena state for the whole process behind static functions, and numbers ranking rows so
 * that the player's own row carries the rank the server gave. SetArenaRankingItem rebuilds the
 * lists; the lookups by rank, index or object ID read them only between Open and Close, while the
 * plain getters read the state at any time. The entry call needs a last weekly class and a running
 * arena before it sends a request. Reward numbers a finished arena in a similar way but keeps its
 * rows in its own object.
 */
#include "features/league/arena/arena_control.h"

#include <algorithm>
#include <utility>

#include "client/command/arena.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "features/league/arena/arena_tables.h"
#include "features/league/league_weekly_reward_control.h"
#include "foundation/string_extension.h"
#include "foundation/time_extension.h"

namespace gn {
namespace {

struct ArenaState {
  bool opened = false;
  DateTime endTime = DateTime::MinValue;
  DateTime rewardEndTime = DateTime::MinValue;
  ArenaControl::Rows allRankingList, rankingList;
  std::shared_ptr<const ArenaRanking> rankingFirst, myRanking;
  // No value means that no averages were ever set; the readers treat that like a list without the
  // class.
  std::optional<std::vector<ArenaAvgScore>> averageScore;
  DateTime nextScoreUpdateTime = DateTime::MinValue;
  DateTime lastMicCharged = DateTime::MinValue;
  DateTime micChargeEndAt = DateTime::MinValue;
  bool isAvailableJoinArena = false;
  std::optional<LeagueWeeklyClass> lastLeagueWeeklyClass;
  int32_t lastLeagueWeeklyTotalScore = 0;
  int32_t lastLeagueWeeklyRanking = 0;
};
// Made on first use and kept until the process ends, so values stay from one opening to the next
// unless something resets them.
ArenaState& S() {
  static ArenaState state;
  return state;
}

std::shared_ptr<ArenaRanking> EmptyRow(int32_t rank) {
  auto row = std::make_shared<ArenaRanking>();
  row->Rank = rank;
  return row;
}

// Turns the three-way comparison into the "goes first" test the sort needs. Both rows must be
// non-null.
bool Before(const std::shared_ptr<ArenaRanking>& l, const std::shared_ptr<ArenaRanking>& r) {
  return ArenaRanking::Compare(*l, *r) < 0;
}

// Copies the source once into shared ownership, so the row and its time stay valid after the
// server's answer is gone.
std::shared_ptr<ArenaRanking> MakeRewardRanking(const ArenaLeagueReward::Ranking& source) {
  auto shared = std::make_shared<const ArenaLeagueReward::Ranking>(source);
  auto row = std::make_shared<ArenaRanking>(shared);
  row->UpdatedAt = std::make_shared<const RankingTime>(shared);
  row->Score = source.totalScore;
  row->SortId = source.sortId;
  return row;
}

}  // namespace

std::shared_ptr<ArenaRanking> ArenaControl::MakeWeeklyRanking(const ArenaWeeklyInfo::Ranking& source, int32_t listIndex) {
  auto shared = std::make_shared<const ArenaWeeklyInfo::Ranking>(source);
  auto row = std::make_shared<ArenaRanking>(shared);
  row->UpdatedAt = std::make_shared<const RankingTime>(shared);
  row->Record = std::make_shared<const ArenaRankingRecord>(shared);
  // The score is the record's total, so Record has to be set first.
  row->Score = row->Record->TotalScore();
  row->SortId = source.sortId;
  row->ListIndex = listIndex;
  return row;
}

// The reward must not be null. The parameter is empty after the move, so the body reads through
// model.
ArenaControl::Reward::Reward(std::shared_ptr<const ArenaLeagueReward> reward) : model(std::move(reward)) {
  ProvideList = model->reward;
  Rows rows;
  for (const auto& source : model->ranking) rows.push_back(MakeRewardRanking(source));
  // Equal rows keep the server's order.
  std::stable_sort(rows.begin(), rows.end(), Before);
  // The top rows go in after the sort, at 0, 1 and 2, so they keep the server's order whatever
  // their scores are.
  for (size_t k = 0; k < model->rankingTop3.size(); ++k)
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(std::min(k, rows.size())),
                MakeRewardRanking(model->rankingTop3[k]));
  int32_t counter = 3;
  // Ranks count from 0 here, and the first three rows take their index. The counter starts at row
  // 3 and is chosen so that the player's row ends on myRank: with myRank 10 at index 5 it starts
  // at 10 - 5 + 3 = 8, and rows 3, 4 and 5 get 8, 9 and 10.
  if (model->myRank >= 3) {
    counter = 0;
    for (size_t p = 0; p < rows.size(); ++p)
      if (rows[p]->IsMe()) {
        MyRanking = rows[p];
        counter = model->myRank - static_cast<int32_t>(p) + 3;
        break;
      }
  }
  RankingList.resize(rows.size());
  for (size_t q = 0; q < rows.size(); ++q) {
    RankingList[q] = rows[q];
    // Also finds the player when myRank is below 3 and the search above did not run.
    if (rows[q]->IsMe()) MyRanking = rows[q];
    rows[q]->Rank = q < 3 ? static_cast<int32_t>(q) : counter++;
  }
  for (size_t k = 0; k < RankingList.size(); ++k)
    if (!RankingList[k]) RankingList[k] = EmptyRow(static_cast<int32_t>(k));
}

// Closing first makes a second Open start again with the score and mic times cleared.
void ArenaControl::Open() {
  Close();
  S().opened = true;
}

// Clears the flag and these three times only. The rankings, end times, averages and last weekly
// result stay, so code that needs them empty must reset them itself.
void ArenaControl::Close() {
  if (!S().opened) return;
  S().opened = false;
  S().nextScoreUpdateTime = DateTime::MinValue;
  S().lastMicCharged = DateTime::MinValue;
  S().micChargeEndAt = DateTime::MinValue;
}

bool ArenaControl::IsOpened() { return S().opened; }

// The callback runs before this returns, so a caller must be ready for the answer inside its own
// call.
void ArenaControl::GetArenaData(std::function<void(int32_t)> callback) {
  if (callback) callback(ResponseCode::OK);
}

void ArenaControl::GetRank(std::function<void(int32_t)> callback) {
  if (callback) callback(ResponseCode::OK);
}

void ArenaControl::EnterArena(std::function<void(bool, int32_t)> callback) {
  // Any last weekly class passes the first check; the arena looked up is always that of CLASS_M3.
  // Without a last class the table is not asked at all.
  const auto* arena = S().lastLeagueWeeklyClass ? ArenaInfoControl::FindArenaDataOpen(LeagueWeeklyClass::CLASS_M3)
                                                : nullptr;
  if (!arena) {
    if (callback) callback(false, ResponseCode::ARENA_NOT_ENOUGH_LEAGUE_GRADE_TO_JOIN);
    return;
  }
  // Only the arena's code is sent: the server decides the fees.
  Arena::enterArena(
      [callback](const Client::Handle& handle, const auto&) {
        if (callback) callback(handle->isSucceed(), handle->code());
      },
      arena->model->code);
}

void ArenaControl::GetArenaReward(std::function<void(int32_t, std::shared_ptr<const Reward>)> callback) {
  if (callback) callback(ResponseCode::EXCEPT, nullptr);
}

// The end moment itself already counts as reward time.
bool ArenaControl::IsReward(DateTime now) { return now >= S().rewardEndTime; }

// Sorts the server's rows, puts the leader before them and numbers the rest around the player's
// own row. Rows that compare equal keep the server's order.
void ArenaControl::SetArenaRankingItem(const ArenaWeeklyInfo& league) {
  ArenaState& s = S();
  s.rewardEndTime = TimeExtension::MsToDateTime(league.arenaEndAt);
  Rows rows;
  // The list index is taken before the sort, so it still tells the server's position afterwards.
  for (size_t i = 0; i < league.ranking.size(); ++i)
    rows.push_back(MakeWeeklyRanking(league.ranking[i], static_cast<int32_t>(i) + 1));
  std::stable_sort(rows.begin(), rows.end(), Before);
  // Added after the sort, so the leader stays first whatever its score is.
  rows.insert(rows.begin(), MakeWeeklyRanking(league.rankingTop1, 0));
  // At least 1, since the leader was just added; n - 1 below therefore can't wrap around.
  const size_t n = rows.size();
  s.allRankingList.assign(n, nullptr);
  s.rankingList.assign(n - 1, nullptr);
  int32_t base = 0;
  s.rankingFirst = rows[0];
  s.allRankingList[0] = rows[0];
  for (size_t i = 0; i < n; ++i)
    if (rows[i]->IsMe()) {
      s.myRanking = rows[i];
      // The row at j gets rank j - 1 + base, so this base gives the player's row exactly myRank.
      // With myRank 5 at index 3 the base is 5 - 3 + 1 = 3, and the rows from index 1 on get 3, 4,
      // 5 and so on. A myRank of 0 gives base 1, so numbering starts at 1.
      base = league.myRank == 0 ? 1 : league.myRank - static_cast<int32_t>(i) + 1;
      break;
    }
  for (size_t j = 1; j < n; ++j) {
    s.allRankingList[j] = rows[j];
    s.rankingList[j - 1] = rows[j];
    rows[j]->Rank = static_cast<int32_t>(j - 1) + base;
  }
  for (size_t k = 0; k < s.rankingList.size(); ++k)
    if (!s.rankingList[k]) s.rankingList[k] = EmptyRow(static_cast<int32_t>(k));
}

std::shared_ptr<const ArenaRanking> ArenaControl::Find(int32_t rank) {
  const ArenaState& s = S();
  if (!s.opened || rank < 0 || rank >= static_cast<int32_t>(s.rankingList.size())) return nullptr;
  if (rank == 0) return s.rankingFirst;
  return s.rankingList[static_cast<size_t>(rank)];
}

// An ID of -1 stands for nobody. The leader is checked on its own because rankingList starts after
// it, and rows without a user are passed over.
std::shared_ptr<const ArenaRanking> ArenaControl::GetRankingObjectID(int64_t objectID) {
  const ArenaState& s = S();
  if (objectID == -1 || !s.opened || s.rankingList.empty()) return nullptr;
  if (s.rankingFirst && s.rankingFirst->User && s.rankingFirst->User->ObjectID() == objectID) return s.rankingFirst;
  for (const auto& row : s.rankingList)
    if (row && row->User && row->User->ObjectID() == objectID) return row;
  return nullptr;
}

int32_t ArenaControl::GetRankingIndexByObjectID(int64_t objectID) {
  const ArenaState& s = S();
  if (objectID == -1 || !s.opened) return 0;
  for (size_t i = 0; i < s.rankingList.size(); ++i)
    if (s.rankingList[i] && s.rankingList[i]->User && s.rankingList[i]->User->ObjectID() == objectID)
      return static_cast<int32_t>(i);
  return 0;
}

// Takes a position in rankingList, as GetRankingIndexByObjectID returns it, not a row's Rank; the
// leader is not in that list.
std::shared_ptr<const ArenaRanking> ArenaControl::GetRanking(int32_t index) {
  const ArenaState& s = S();
  if (index == -1 || !s.opened || index < 0 || index >= static_cast<int32_t>(s.rankingList.size())) return nullptr;
  return s.rankingList[static_cast<size_t>(index)];
}

// Only CLASS_M3 leads to an arena; for any other class the empty result becomes kMissingName in
// the name functions.
std::optional<ArenaWeeklyClass> ArenaControl::GetArenaLeagueClass(LeagueWeeklyClass entryLeague) {
  if (entryLeague == LeagueWeeklyClass::CLASS_M3) return ArenaWeeklyClass::CLASS_M;
  return std::nullopt;
}

std::string ArenaControl::GetArenaClassName(std::optional<ArenaWeeklyClass> arena) {
  // An empty optional never equals a value, so it falls through to the missing name.
  if (arena == ArenaWeeklyClass::CLASS_M) return LocaleControl::GetString(kClassNameLocale);
  return kMissingName;
}

std::string ArenaControl::GetArenaClassName(LeagueWeeklyClass entryLeague) {
  return GetArenaClassName(GetArenaLeagueClass(entryLeague));
}

// With the pattern "{0} ARENA" and the class name "MASTER" the result is "MASTER ARENA".
std::string ArenaControl::GetArenaName(LeagueWeeklyClass entryLeague) {
  // The locale text is a pattern; only its {0} takes the class name.
  std::string text = LocaleControl::GetString(kArenaNameLocale);
  Ext::String::StringExtension::ReplaceAll(text, "{0}", GetArenaClassName(entryLeague));
  return text;
}

std::string ArenaControl::GetLeagueClassName(LeagueWeeklyClass entryLeague) {
  return LeagueWeeklyRewardControl::GetClassName(entryLeague);
}

// Lets a caller tell a class without data from one whose average is 0, since GetArenaAverageScore
// returns 0 for both.
bool ArenaControl::HasArenaAverageScoreData(int32_t league) {
  if (!S().averageScore) return false;
  return std::any_of(S().averageScore->begin(), S().averageScore->end(),
                     [league](const ArenaAvgScore& a) { return a.grade == league; });
}

int64_t ArenaControl::GetArenaAverageScore(int32_t league) {
  if (!S().averageScore) return 0;
  for (const ArenaAvgScore& a : *S().averageScore)
    if (a.grade == league) return a.score;
  return 0;
}

DateTime ArenaControl::EndTime() { return S().endTime; }
DateTime ArenaControl::RewardEndTime() { return S().rewardEndTime; }
// This and RankingList return references into the shared state, so their contents change with the
// next SetArenaRankingItem; copy the list to keep it.
const ArenaControl::Rows& ArenaControl::AllRankingList() { return S().allRankingList; }
const ArenaControl::Rows& ArenaControl::RankingList() { return S().rankingList; }
std::shared_ptr<const ArenaRanking> ArenaControl::RankingFirst() { return S().rankingFirst; }
std::shared_ptr<const ArenaRanking> ArenaControl::MyRanking() { return S().myRanking; }
DateTime ArenaControl::NextScoreUpdateTime() { return S().nextScoreUpdateTime; }
bool ArenaControl::IsAvailableJoinArena() { return S().isAvailableJoinArena; }
std::optional<LeagueWeeklyClass> ArenaControl::LastLeagueWeeklyClass() { return S().lastLeagueWeeklyClass; }
int32_t ArenaControl::LastLeagueWeeklyTotalScore() { return S().lastLeagueWeeklyTotalScore; }
int32_t ArenaControl::LastLeagueWeeklyRanking() { return S().lastLeagueWeeklyRanking; }

void ArenaControl::SetEndTime(DateTime value) { S().endTime = value; }
void ArenaControl::SetIsAvailableJoinArena(bool value) { S().isAvailableJoinArena = value; }
void ArenaControl::SetLastLeagueWeekly(std::optional<LeagueWeeklyClass> leagueClass, int32_t totalScore,
                                       int32_t ranking) {
  S().lastLeagueWeeklyClass = leagueClass;
  S().lastLeagueWeeklyTotalScore = totalScore;
  S().lastLeagueWeeklyRanking = ranking;
}
// Replaces the whole list; classes missing from the new one have no average afterwards.
void ArenaControl::SetArenaAverageScore(std::vector<ArenaAvgScore> scores) { S().averageScore = std::move(scores); }

}  // namespace gn
