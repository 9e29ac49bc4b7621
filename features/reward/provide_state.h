#pragma once
// The process-wide state of reward delivery, shared by the gathering, the
// popup chain and the card reveal sequence.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "features/reward/provide_control.h"

namespace gn::reward_detail {

struct ProvideState {
  bool opened = false;
  std::map<std::string, ProvideControl::Provide> provideList;
  // The grants gathered since the last Clear, known by their shared record.
  std::set<const RecentProvide*> gathered;
  // Untyped grants already wrapped, by the caller's element.
  std::map<const RecentProvide*, std::shared_ptr<ProvideControl::Data>> wrapped;
  std::vector<ProvideControl::Grant> grants;
  std::deque<ProvideControl::Param> queue;
  std::function<void(bool)> callback;
  bool isUsing = false;
  int32_t materialOpenCount = 0;
  int32_t materialTypeCount = 0;
  // Raised by every chain start: the steps of an earlier chain see it and stop.
  int64_t generation = 0;
  ProvideControl::CardRevealOpener cardReveal;
};

ProvideState& S();

}  // namespace gn::reward_detail
