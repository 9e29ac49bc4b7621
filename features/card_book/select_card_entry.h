#pragma once
// The way into the choice of a held selectable-card ticket, as the store and
// the collect events take it: the ticket must be known and within its
// period; the store popup (if any) hides while the choice runs. When a
// single card was taken, the held count drops by one and the card-book
// grade-up popups follow before the caller hears true.

#include <cstdint>
#include <functional>

#include "client/model/payment_category.h"

namespace gn {

class StorePopup;

// False, opening nothing and calling nothing, for a ticket that is unknown
// or outside its period; otherwise `done` hears once how the choice ended.
bool OpenHeldSelectCard(StorePopup* storePopup, int64_t storeCode, PaymentCategory kind, int32_t ticketCode,
                        std::function<void(bool taken)> done);

}  // namespace gn
