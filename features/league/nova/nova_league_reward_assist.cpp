/*
 * Runs two popup flows: the reward table, and the claim of a finished week. The table flow keeps
 * one pending callback and a generation number in a static; opening or closing raises the number,
 * so a popup of an earlier flow can no longer answer. The weekly flow keeps no state here: its
 * callback travels in a shared pointer through the claim, the player's own row, the card
 * registration and the reward popups, each step starting when the one before it ends.
 */
#include "features/league/nova/nova_league_reward_assist.h"

#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "features/card_book/card_book_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/glintnova_league_reward_control.h"
#include "features/league/nova/nova_league_popups.h"
#include "features/league/ranking_view_data.h"
#include "features/reward/provide_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

// An empty callback means that no caller is waiting.
struct Flow {
  int64_t generation = 0;
  std::function<void(bool)> callback;
};
Flow& F() {
  static Flow flow;
  return flow;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// Fills row i of the table from the table's row of code i.
void FillRow(NovaLeagueRewardPopup*, int32_t index, engine::GameObject* row) {
  engine::Transform* child = row ? row->transform()->Find("RewardItems") : nullptr;
  RewardItems* items = child ? child->gameObject()->GetComponent<RewardItems>() : nullptr;
  if (!items) return;
  // The row index doubles as the table code, and the popup gets as many rows as the list has
  // entries, so the codes must run from 0 without gaps. An index with no entry leaves its row as
  // it was built.
  const auto* data = GlintnovaLeagueRewardControl::Find(static_cast<int16_t>(index));
  if (!data) return;
  RewardItems::Params p;
  p.rankGradeMin = data->GradeMin();
  p.rankGradeMax = data->GradeMax();
  p.rankRangeMin = data->RangeMin();
  p.rankRangeMax = data->RangeMax();
  p.itemCount = data->GetItemCount();
  for (int32_t j = 0; j < p.itemCount; ++j) {
    // A null path is pushed too, which keeps icon j and value j at the same index.
    p.rewardIconPath.push_back(data->GetIconPath(j));
    p.rewardValue.push_back(data->GetRewardValue(j));
  }
  items->Refresh(p);
}

}  // namespace

void NovaLeagueRewardAssist::Open(std::function<void(bool)> callback) {
  // Must come before the new callback is stored, since Close empties the slot and answers whoever
  // was waiting with false.
  Close();
  const int64_t generation = ++F().generation;
  // A missing callback becomes one that does nothing, so a filled slot still marks a flow in
  // progress.
  F().callback = callback ? std::move(callback) : [](bool) {};
  auto p = std::make_shared<NovaLeagueRewardPopup::Params>();
  p->icon = Text(21700030);
  p->title = Text(21700031);
  p->message = Text(21700032);
  p->btnOkText = Text(21700033);
  p->itemCount = static_cast<int32_t>(GlintnovaLeagueRewardControl::List().size());
  p->createItemCallback = &FillRow;
  ViewControl::OpenPopup(NovaLeagueRewardPopup::kResource, p, [generation](Popup*, Popup::Result& r) {
    // From generation 0, Close makes it 1 and Open makes it 2, which the handler captures. Any
    // later Open or Close moves the number on, and this handler then does nothing.
    if (F().generation != generation || !F().callback) return;
    // The slot is emptied before the call, so the callback may open the table again without being
    // answered twice.
    std::exchange(F().callback, nullptr)(r.isOk);
  });
}

void NovaLeagueRewardAssist::Close() {
  // Ends the flow but not the popup, which may stay on screen and later close without calling
  // anyone.
  ++F().generation;
  if (auto cb = std::exchange(F().callback, nullptr)) cb(false);
}

void NovaLeagueWeekReward::Open(std::function<void(int32_t)> callback) {
  // The nested handlers share this one function instead of each copying the callback.
  auto done = std::make_shared<std::function<void(int32_t)>>(callback ? std::move(callback) : [](int32_t) {});
  GlintnovaLeagueControl::GetReward([done](int32_t code, std::shared_ptr<const GlintnovaLeagueControl::RewardData> reward) {
    LoadingIndicator::Complete();
    // A success code without reward data is reported as EXCEPT, so the caller does not take it for
    // a completed claim.
    if (code != ResponseCode::OK || !reward) return (*done)(code == ResponseCode::OK ? ResponseCode::EXCEPT : code);
    auto p = std::make_shared<NovaLeagueRankingPopup::Params>();
    p->icon = Text(21700047);
    p->title = Text(21700051);
    p->btnOkText = Text(21700052);
    p->itemParams = RankingViewData::GetNovaRankingItemData(reward->model);
    // The popup's result is ignored: however it closes, the flow goes on. Capturing the reward
    // keeps its list alive until the later steps have used it.
    ViewControl::OpenPopup(NovaLeagueRankingPopup::kResource, p, [done, reward](Popup*, Popup::Result&) {
      CardBookControl::RegistWithProvideList(
          reward->RewardList,
          [done, reward](int32_t) {
            // Cleared first so that rewards queued earlier are not shown with these.
            ProvideControl::Clear();
            ProvideControl::AddRewards(std::vector<std::any>(reward->RewardList.begin(), reward->RewardList.end()),
                                       "", -1);
            ProvideControl::Param param;
            param.icon = Text(21700047);
            param.title = Text(21700048);
            param.message = Text(15);
            param.btnOkText = Text(21700049);
            ProvideControl::Open(param, [done](bool) { (*done)(ResponseCode::OK); }, "");
          },
          "", false);
    });
  });
}

}  // namespace gn
