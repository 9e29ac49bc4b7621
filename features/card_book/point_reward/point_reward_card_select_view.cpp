/*
 * Keeps one set of card params and draws it in both large widgets, so select panel and portrait
 * show the same card.
 */
#include "features/card_book/point_reward/point_reward_card_select_view.h"

namespace gn {

PointRewardCardSeletView::Params& PointRewardCardSeletView::GetParam() {
  param_.cardLargeView.Dispose();
  return param_;
}

void PointRewardCardSeletView::Refresh() {
  if (cardLargeView) cardLargeView->Refresh(&param_.cardLargeView);
  if (portraitCardLargeView) portraitCardLargeView->Refresh(&param_.cardLargeView);
}

}  // namespace gn
