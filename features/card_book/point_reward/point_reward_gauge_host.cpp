/*
 * Connects the gauge view to the point-reward state and the store. The first call for a panel
 * builds the view and binds its events, and later calls find it and just redraw. A refresh event
 * fetches the points, stores them and draws again.
 */
#include "features/card_book/point_reward/point_reward_gauge_host.h"

#include <utility>

#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "features/card_book/point_reward/point_reward_item_view.h"
#include "features/card_book/point_reward_control.h"
#include "features/store/store_control.h"

namespace gn {
namespace {

constexpr int32_t kTitleHelp = 2001;

// The index counts shown rewards, and one without an entry opens nothing.
void ShowDetail(int32_t index) {
  if (const PointRewardEntry* reward = PointRewardControl::FindDisplayIndex(index))
    ViewControl::OpenPointRewardItemDetail(reward->Description());
}

void Draw(PointRewardItemView& view) {
  // The lists are rebuilt first, since both visibility and params are read from them.
  if (PointRewardControl::IsUpdateDisplayList()) PointRewardControl::UpdateDisplayList();
  view.gameObject()->SetActive(!PointRewardControl::DisplayList().empty());
  view.SetParam(PointRewardControl::PointRewardGagueParamsSetting());
}

}  // namespace

PointRewardItemView* HostPointRewardGauge(engine::GameObject* panel) {
  if (!panel) return nullptr;
  // The search must also find a gauge that Draw has hidden, or the panel would get a second one.
  PointRewardItemView* view = panel->GetComponentInChildren<PointRewardItemView>(true);
  if (!view) {
    view = PointRewardItemView::Build(*panel);
    using EV = PointRewardItemView::EVENT;
    view->BindEvent(EV::TITLE_DETAIL, [] { ViewControl::OpenLocalePopup(kTitleHelp); });
    view->BindEvent(EV::ITEM_DEC_FIRST, [] { ShowDetail(0); });
    view->BindEvent(EV::ITEM_DEC_SECOND, [] { ShowDetail(1); });
    // The fetch answers later, when the gauge may be gone, so the reference is tested before
    // drawing.
    engine::Ref<PointRewardItemView> ref(view);
    view->BindEvent(EV::REFRESH, [ref] {
      StoreControl::GetPointRewardInfo(
          [ref](bool, std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                std::vector<int32_t> grades, std::vector<bool>) {
            PointRewardControl::SetPointRewardInfo(std::move(points), std::move(themes), std::move(grades));
            if (ref) Draw(*ref);
          },
          false);
    });
  }
  Draw(*view);
  return view;
}

}  // namespace gn
