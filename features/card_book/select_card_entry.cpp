/*
 * Runs the choice of a held ticket as a chain of callbacks: the ticket check, the group step,
 * then, only after a successful take, the grade-up popups, with the caller's `done` last. The
 * store popup is held as a ref and asked for again at each step, since it can be null from the
 * start or by then.
 */
#include "features/card_book/select_card_entry.h"

#include <utility>

#include "app/ui/view_control.h"
#include "features/account/player/user_control.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_group_assist.h"
#include "features/store/store_popup.h"

namespace gn {

bool OpenHeldSelectCard(StorePopup* storePopup, int64_t storeCode, PaymentCategory kind, int32_t ticketCode,
                        std::function<void(bool taken)> done) {
  const SelectCardControl::Data* ticket = SelectCardControl::Find(kind, ticketCode);
  if (!ticket || !ticket->WithinPeriod()) return false;
  engine::Ref<StorePopup> store(storePopup);
  if (storePopup) storePopup->Hide();
  SelectGroupAssist::Open_Store(
      storeCode, ticketCode, UserControl::FindSelectCardCount(kind, ticketCode), kind, storePopup,
      [store, kind, ticketCode, done = std::move(done)](bool isOk) {
        if (StorePopup* s = store.get()) s->Show();
        if (!isOk) {
          if (done) done(false);
          return;
        }
        // Only a true outcome lowers the client's count here; false leaves it untouched.
        UserControl::AddSelectCardCount(kind, ticketCode, -1);
        if (StorePopup* s = store.get()) s->Hide();
        ViewControl::OpenCardBookGradeupPopup(
            [store, done] {
              if (StorePopup* s = store.get()) s->Show();
              if (done) done(true);
            },
            true);
      });
  return true;
}

}  // namespace gn
