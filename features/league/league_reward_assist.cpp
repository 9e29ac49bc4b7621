#include "features/league/league_reward_assist.h"

#include <memory>
#include <utility>

#include "app/shell/time_control.h"
#include "client/command/platform.h"
#include "features/league/league_control.h"

namespace gn {
namespace {

using Callback = std::shared_ptr<std::function<void(bool)>>;
Callback& Pending() {
  static Callback pending;
  return pending;
}
void Finish(const Callback& cb, bool value) {
  if (cb && *cb) std::exchange(*cb, nullptr)(value);
}

}  // namespace

void LeagueRewardAssist::Open(std::function<void(bool)> callback) {
  Close();
  auto cb = std::make_shared<std::function<void(bool)>>(std::move(callback));
  if (!LeagueControl::IsReward(TimeControl::CurrentTime()) || LeagueControl::EndTimeMs() <= 0) {
    Finish(cb, false);
    return;
  }
  Pending() = cb;
  LeagueWeekly::getWeeklyReward([cb](const Client::Handle& h, const auto& reward) {
    if (Pending() == cb) Pending().reset();
    Finish(cb, h && h->isSucceed() && reward.has_value());
  });
}

void LeagueRewardAssist::Close() {
  Callback cb = std::move(Pending());
  Pending().reset();
  Finish(cb, false);
}

void LeagueRewardInfoAssist::Open(std::function<void()> callback) {
  if (callback) callback();
}

void NovaLeagueRewardAssist::Open(std::function<void(bool)> callback) {
  if (callback) callback(false);
}

}  // namespace gn
