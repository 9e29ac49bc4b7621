#pragma once
// The chosen card of the point-reward choice: the card large with take,
// detail and back buttons, and the same card in the full-screen portrait.

#include <cstdint>

#include "app/ui/view.h"
#include "engine/ui/selectable.h"
#include "features/card/card_view.h"

namespace gn {

class PointRewardCardSeletView : public engine::ComponentOf<PointRewardCardSeletView, View> {
 public:
  enum class EVENT : int32_t { CANCEL = 0, USE = 1, DETAIL = 2 };
  struct Params {
    CardLargeView::Params cardLargeView;
  };

  Params& GetParam();
  void SetParam(const Params& p) { param_ = p; }
  // Draws the card in both large widgets.
  void Refresh() override;
  const Params& Param() const { return param_; }

  void OnClikcCancel() { RaiseEvent(EVENT::CANCEL, gameObject()); }
  void OnClikcUse() { RaiseEvent(EVENT::USE, gameObject()); }
  void OnClikcDetail() { RaiseEvent(EVENT::DETAIL, gameObject()); }

  void VisitRefs(engine::RefVisitor& v) override { v(cardLargeView, portraitCardLargeView, btnCancel, btnUse, btnDetail); }

  // Set up with the template.
  engine::Ref<CardLargeView> cardLargeView;
  engine::Ref<CardLargeView> portraitCardLargeView;
  engine::Ref<engine::Button> btnCancel, btnUse, btnDetail;

 private:
  Params param_;
};

}  // namespace gn
