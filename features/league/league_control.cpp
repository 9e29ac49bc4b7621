#include "features/league/league_control.h"

#include <algorithm>

#include "client/command/platform.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "foundation/broadcast_keys.h"

namespace gn {
namespace {
struct LeagueState {
  bool opened = false;
  LeagueWeeklyClass leagueClass{};
  int64_t endAt = 0;
  std::vector<std::shared_ptr<Ranking>> rankingList;
  std::shared_ptr<const Ranking> myRanking;
};
LeagueState& S() {
  static LeagueState state;
  return state;
}
}  // namespace

void LeagueControl::GetRank(std::function<void(int32_t)> callback) {
  LeagueWeekly::getRank([callback](const LeagueWeekly::Handle& handle, const std::optional<LeagueWeeklyInfo>& info) {
    if (!handle->isSucceed() || !info) {
      if (callback) callback(handle->isSucceed() ? ResponseCode::EXCEPT : handle->code());
      return;
    }
    S().opened = true;
    S().leagueClass = info->leagueClass;
    S().endAt = info->endAt;
    S().rankingList = MakeRankingList(std::make_shared<const LeagueWeeklyInfo>(*info));
    S().myRanking = nullptr;
    for (const auto& row : S().rankingList) {
      if (row->IsMe()) S().myRanking = row;
    }
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserLeague, nullptr);
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserEmblem, nullptr);
    if (callback) callback(ResponseCode::OK);
  });
}

std::vector<std::shared_ptr<Ranking>> LeagueControl::MakeRankingList(std::shared_ptr<const LeagueWeeklyInfo> info) {
  std::vector<std::shared_ptr<Ranking>> rows;
  if (!info) return rows;
  rows.reserve(info->ranking.size());
  for (const LeagueWeeklyInfo::Ranking& member : info->ranking) {
    // The rows share the answer, so each refers to its member in place.
    std::shared_ptr<const LeagueWeeklyInfo::Ranking> source(info, &member);
    auto row = std::make_shared<Ranking>(source);
    row->Record = std::make_shared<const RankingRecord>(source);
    row->Score = row->Record->TotalScore();
    row->UpdatedAt = std::make_shared<const RankingTime>(source);
    row->IsArena = member.isArenaMember;
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& l, const auto& r) { return Ranking::Compare(*l, *r) < 0; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->Rank = static_cast<int32_t>(i);
  return rows;
}

const std::vector<std::shared_ptr<Ranking>>& LeagueControl::RankingList() { return S().rankingList; }
std::shared_ptr<const Ranking> LeagueControl::MyRanking() { return S().myRanking; }

LeagueWeeklyClass LeagueControl::LeagueClass() { return S().leagueClass; }
int64_t LeagueControl::EndTime() { return S().endAt; }
bool LeagueControl::IsOpened() { return S().opened; }
void LeagueControl::Close() { S() = LeagueState{}; }

}  // namespace gn
