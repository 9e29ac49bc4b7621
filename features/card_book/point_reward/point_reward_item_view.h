#pragma once
// The store's point gauge: one reward in a wide slot, or two rewards in two
// slots, each with its points against the maximum, filled in the reward's
// colour, and its remaining time, refreshed every half second.

#include <array>
#include <cstdint>

#include "app/ui/view.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/card_book/point_reward_control.h"

namespace gn {

class PointRewardItemView : public engine::ComponentOf<PointRewardItemView, View> {
 public:
  enum class EVENT : int32_t { TITLE_DETAIL = 0, ITEM_DEC_FIRST = 1, ITEM_DEC_SECOND = 2, REFRESH = 3 };
  using Params = PointRewardControl::GaugeParams;

  struct PointReward {
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> gauge;
    engine::Ref<engine::Text> currentPointText;
    engine::Ref<engine::Text> maxPointText;
  };

  // Builds the gauge under the parent, filling it.
  static PointRewardItemView* Build(engine::GameObject& parent);

  void SetParam(Params params);
  const Params& GetParam() const { return params_; }
  void Refresh() override;
  // The half-second work on the server clock: hides the view when no reward
  // is shown, else puts each reward's remaining time in its slot and raises
  // REFRESH for one that has ended (at most once a tick, so an ended reward
  // that stays shown cannot keep the walk going).
  void Tick(int64_t nowMs);
  void Update() override;
  // Plays the select sound and raises the event of that number.
  void OnClickDetail(int32_t index);

  int32_t ItemCount() const { return itemCount_; }
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> rewardTitleText;
  engine::Ref<engine::Text> rewardText;
  std::array<PointReward, 3> pointRewardList;

 private:
  void ShowSlot(PointReward& slot, size_t entry);
  Params params_;
  int32_t itemCount_ = 0;
  int64_t lastTickMs_ = 0;
  bool ticked_ = false;
};

}  // namespace gn
