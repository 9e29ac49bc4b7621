/*
 * Shows one card and keeps its button locked until the opening time is reached on TimeControl's
 * clock. UpdateLock stores the date and format text and runs RefreshLock, which Update repeats, so
 * the lock opens by itself.
 */
#include "features/card_book/ticket/select_card_item.h"

#include <utility>

#include "app/shell/time_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "foundation/format.h"

namespace gn {

void SelectCardItem::UpdateCard(const CardSmallView::Params* cardParams) {
  if (CardSmallView* view = cardView.get()) view->Refresh(cardParams);
}

void SelectCardItem::UpdateLock(DateTime openingDate, std::string localeRemain) {
  openingDate_ = openingDate;
  localeRemain_ = std::move(localeRemain);
  // No locked second is negative, so -1 forces the text to be rebuilt even if the new date gives
  // the same second with another format.
  shownSecond_ = -1;
  RefreshLock();
}

void SelectCardItem::RefreshLock() {
  const TimeSpan remaining = openingDate_ - TimeControl::CurrentTime();
  // The lock holds through the last fraction of a second: with 0.5 s left the text reads 00:00:00
  // and the button is still off.
  locked_ = remaining.Ticks() > 0;
  if (engine::Button* button = baseButton.get()) button->SetInteractable(!locked_);
  if (engine::GameObject* lock = lockObject.get()) {
    if (lock->activeSelf() != locked_) lock->SetActive(locked_);
  }
  if (!locked_) {
    shownSecond_ = -1;
    return;
  }
  engine::Text* text = remainText.get();
  if (!text) return;
  // The text shows whole seconds: rebuild it only when that second changes.
  const int64_t second = remaining.Ticks() / kTicksPerSecond;
  if (second == shownSecond_) return;
  shownSecond_ = second;
  ++remainFormats_;
  text->SetText(Format(localeRemain_, remaining.Days(),
                       Format("{0:00}:{1:00}:{2:00}", remaining.Hours(), remaining.Minutes(), remaining.Seconds())));
}

}  // namespace gn
