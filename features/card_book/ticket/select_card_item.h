#pragma once
// One card of the selection list: the card's small view, and a lock that
// holds the item's button off until the card's opening time, with a
// countdown of whole days and "HH:mm:ss".

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "features/card/card_view.h"
#include "foundation/date_time.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace gn {

class SelectCardItem : public engine::ComponentOf<SelectCardItem> {
 public:
  // Shows the card on cardView, when there is one.
  void UpdateCard(const CardSmallView::Params* cardParams);
  // Stores the opening date and the countdown's format text ({0} days,
  // {1} "HH:mm:ss") and updates the lock at once.
  void UpdateLock(DateTime openingDate, std::string localeRemain);

  bool IsLocked() const { return locked_; }
  DateTime OpeningDate() const { return openingDate_; }
  // How often the countdown text was rebuilt (once per shown second).
  int32_t RemainFormats() const { return remainFormats_; }

  void Update() override { RefreshLock(); }
  void VisitRefs(engine::RefVisitor& v) override { v(baseButton, cardView, lockObject, remainText); }

  engine::Ref<engine::Button> baseButton;
  engine::Ref<CardSmallView> cardView;
  engine::Ref<engine::GameObject> lockObject;
  engine::Ref<engine::Text> remainText;

 private:
  void RefreshLock();

  DateTime openingDate_ = DateTime::MinValue;
  std::string localeRemain_;
  bool locked_ = false;
  int64_t shownSecond_ = -1;
  int32_t remainFormats_ = 0;
};

}  // namespace gn
