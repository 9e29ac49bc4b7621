#include "features/league/take_headphone_assist.h"

#include <memory>
#include <utility>

#include "client/command/platform.h"

namespace gn {
namespace {

struct Flow {
  std::shared_ptr<std::function<void()>> callback;
};
Flow& F() {
  static Flow flow;
  return flow;
}

void Finish(const std::shared_ptr<std::function<void()>>& cb) {
  if (cb && *cb) std::exchange(*cb, nullptr)();
}

}  // namespace

void TakeHeadphoneAssist::Open(std::function<void()> callback) {
  Close();
  auto cb = std::make_shared<std::function<void()>>(std::move(callback));
  F().callback = cb;
  LeagueWeekly::takeLeagueGiftAll([cb](const Client::Handle&, const auto&) {
    if (F().callback == cb) F().callback.reset();
    Finish(cb);
  });
}

void TakeHeadphoneAssist::Close() {
  auto cb = std::move(F().callback);
  F().callback.reset();
  Finish(cb);
}

bool TakeHeadphoneAssist::IsOpened() { return F().callback != nullptr; }

}  // namespace gn
