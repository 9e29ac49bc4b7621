#include "features/league/glintnova_league_control.h"

#include "client/command/i_command.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "features/account/player/user_control.h"
#include "foundation/json/json.h"

namespace gn {
namespace {

struct RankAnswer {
  int64_t rank = -1;
  double rate = 0;
  double totalScore = 0;
  GN_JSON_BIND(RankAnswer) {
    GN_JSON_FIELD(rank);
    GN_JSON_FIELD(rate);
    GN_JSON_FIELD(totalScore);
  }
};

constexpr CommandRow kNovaLeagueRows[] = {
    {"getRank", "NovaLeague", "getRank", false, kPrefixToken, AnswerPattern::Parse},
};

struct NovaState {
  bool opened = false;
  GlintnovaLeagueControl::RankData rank;
};
NovaState& S() {
  static NovaState state;
  return state;
}

}  // namespace

void GlintnovaLeagueControl::GetRank(std::function<void(int32_t)> callback) {
  ICommand::Send(FindRow(kNovaLeagueRows, "getRank"),
                 CommandAnswer::ParseTo<RankAnswer>(
                     [callback](const Client::Handle& handle, const std::optional<RankAnswer>& answer) {
                       if (!handle->isSucceed() || !answer) {
                         if (callback) callback(handle->isSucceed() ? ResponseCode::EXCEPT : handle->code());
                         return;
                       }
                       S().rank = RankData{answer->rank, answer->rate, answer->totalScore};
                       S().opened = true;
                       if (callback) callback(ResponseCode::OK);
                     },
                     CommandAnswer::Kind::Object, false),
                 ICommand::WithUser());
}

std::shared_ptr<const Ranking> GlintnovaLeagueControl::RankData::GetMyRanking() const {
  const auto& me = UserControl::Me();
  if (!me || Rank < 0) return nullptr;
  auto row = std::make_shared<Ranking>(std::make_shared<const Player>(*me));
  row->Rank = static_cast<int32_t>(Rank);
  row->Score = static_cast<int32_t>(TotalScore);
  return row;
}

const GlintnovaLeagueControl::RankData& GlintnovaLeagueControl::Rank() { return S().rank; }
bool GlintnovaLeagueControl::IsOpened() { return S().opened; }
void GlintnovaLeagueControl::Close() { S() = NovaState{}; }

void ArenaControl::GetRank(std::function<void(int32_t)> callback) {
  if (callback) callback(ResponseCode::OK);
}

}  // namespace gn
