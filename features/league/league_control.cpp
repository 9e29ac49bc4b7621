#include "features/league/league_control.h"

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
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserLeague, nullptr);
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserEmblem, nullptr);
    if (callback) callback(ResponseCode::OK);
  });
}

LeagueWeeklyClass LeagueControl::LeagueClass() { return S().leagueClass; }
int64_t LeagueControl::EndTime() { return S().endAt; }
bool LeagueControl::IsOpened() { return S().opened; }
void LeagueControl::Close() { S() = LeagueState{}; }

}  // namespace gn
