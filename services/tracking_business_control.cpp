/*
 * Turns balances, counts, grants and card operations into analytics events through
 * TrackingControl::TrackEvent. Callers mostly supply the event names, and the figures travel as
 * named integer values. The send methods also raise one process-wide counter, which goes up per
 * send and not per event: a balance makes three events but counts once. The crash reporter's user
 * id is kept in a separate static and has no part in the events.
 */
#include "services/tracking_business_control.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "services/tracking_control.h"

namespace gn {
namespace {
// Returns a reference, so ++Sent() changes the stored number. It starts at 0 and is not reset
// here.
int32_t& Sent() {
  static int32_t sent = 0;
  return sent;
}
std::string& CrashUserId() {
  static std::string id;
  return id;
}
// The total, paid and free amounts go out in that order as separate events, each under "value".
// The three figures are taken as given; the total is not compared with paid plus free.
void Balance(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
             std::string_view free, int32_t freeValue) {
  TrackingControl::TrackEvent("business", total, {}, {}, "value", totalValue);
  TrackingControl::TrackEvent("business", paid, {}, {}, "value", paidValue);
  TrackingControl::TrackEvent("business", free, {}, {}, "value", freeValue);
  ++Sent();
}
}  // namespace

void TrackingBusinessControl::SendDiamond(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                          std::string_view f, int32_t fv) {
  Balance(t, tv, p, pv, f, fv);
}
void TrackingBusinessControl::SendRhythmPoint(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                              std::string_view f, int32_t fv) {
  Balance(t, tv, p, pv, f, fv);
}
void TrackingBusinessControl::SendHeadphone(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                            std::string_view f, int32_t fv) {
  Balance(t, tv, p, pv, f, fv);
}
void TrackingBusinessControl::SendVintreCoin(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                             std::string_view f, int32_t fv) {
  Balance(t, tv, p, pv, f, fv);
}
void TrackingBusinessControl::SendExpasionInventory(int32_t freeRoom) {
  TrackingControl::TrackEvent("business", "expansionInventory", {}, {}, "value", freeRoom);
  ++Sent();
}
void TrackingBusinessControl::SendHaveCard(std::string_view name, int32_t count) {
  TrackingControl::TrackEvent("business", name, {}, {}, "value", count);
  ++Sent();
}
void TrackingBusinessControl::SendHaveCard_R() { ++Sent(); }
void TrackingBusinessControl::SendHaveCard_S() { ++Sent(); }
void TrackingBusinessControl::SendCardBook() { ++Sent(); }
void TrackingBusinessControl::SendProvideList(const std::vector<RecentProvide>& provideList,
                                              std::string_view parameter1, std::string_view valueName) {
  // One row per currency, matching its paid and free kinds so that both add to one sum. The sum is
  // 64-bit so that it can pass the 32-bit limit before it is capped below.
  struct Sum {
    std::string_view name;
    PaymentCategory paid, free;
    int64_t total = 0;
  };
  Sum sums[] = {{"diamond", PaymentCategory::DIAMOND, PaymentCategory::FREE_DIAMOND},
                {"rhythmPoint", PaymentCategory::RHYTHM_POINT, PaymentCategory::FREE_RHYTHM_POINT},
                {"headphone", PaymentCategory::HEADPHONE, PaymentCategory::FREE_HEADPHONE},
                {"vintreCoin", PaymentCategory::VINTRECOIN, PaymentCategory::FREE_VINTRECOIN}};
  // A DIAMOND grant of 30 and a FREE_DIAMOND grant of 20 give "diamond" a total of 50. Grants of
  // items outside the table add nothing.
  for (const RecentProvide& grant : provideList)
    for (Sum& sum : sums)
      if (grant.item == sum.paid || grant.item == sum.free) sum.total += grant.quantity;
  for (const Sum& sum : sums) {
    // A currency that was not granted sends nothing, so an empty list sends no events and leaves
    // the counter alone.
    if (sum.total <= 0) continue;
    // Caps instead of wrapping: a sum of 3000000000 is sent as 2147483647.
    const auto value = static_cast<int32_t>(std::min<int64_t>(sum.total, INT32_MAX));
    // The same amount is sent twice, once under the currency's name with "get" and once under
    // "total" with the currency as parameter1. The caller's parameter1 lands in the event's
    // parameter2 both times.
    TrackingControl::TrackEvent("01_economy", sum.name, "get", parameter1, valueName, value);
    TrackingControl::TrackEvent("01_economy", "total", sum.name, parameter1, valueName, value);
    ++Sent();
  }
}

void TrackingBusinessControl::SendCard(std::string_view label, int32_t cardCode, int32_t grade, int32_t level) {
  // The card code goes as text in parameter1, leaving the value slots for grade and level. The
  // temporary string is enough because TrackEvent copies its text before it returns.
  TrackingControl::TrackEvent("business", label, std::to_string(cardCode), {}, "grade", grade, "level", level);
  ++Sent();
}
void TrackingBusinessControl::SendCardSell(int32_t cardCode, int32_t grade, int32_t level, int32_t price) {
  // Grade, level and price fill all three value slots of an event.
  TrackingControl::TrackEvent("business", "cardSell", std::to_string(cardCode), {}, "grade", grade, "level", level,
                              "price", price);
  ++Sent();
}
int32_t TrackingBusinessControl::SentCount() { return Sent(); }

void CrashReportControl::SetUserId(std::string_view id) { CrashUserId() = std::string(id); }
// The pointer belongs to the stored string, so it holds only until the next SetUserId; copy the
// text to keep it longer.
const char* CrashReportControl::UserId() { return CrashUserId().c_str(); }

}  // namespace gn
