#include "services/tracking_business_control.h"

#include <string>

#include "services/tracking_control.h"

namespace gn {
namespace {
int32_t& Sent() {
  static int32_t sent = 0;
  return sent;
}
std::string& CrashUserId() {
  static std::string id;
  return id;
}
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
void TrackingBusinessControl::SendCard(std::string_view label, int32_t cardCode, int32_t grade, int32_t level) {
  TrackingControl::TrackEvent("business", label, std::to_string(cardCode), {}, "grade", grade, "level", level);
  ++Sent();
}
void TrackingBusinessControl::SendCardSell(int32_t cardCode, int32_t grade, int32_t level, int32_t price) {
  TrackingControl::TrackEvent("business", "cardSell", std::to_string(cardCode), {}, "grade", grade, "level", level,
                              "price", price);
  ++Sent();
}
int32_t TrackingBusinessControl::SentCount() { return Sent(); }

void CrashReportControl::SetUserId(std::string_view id) { CrashUserId() = std::string(id); }
const char* CrashReportControl::UserId() { return CrashUserId().c_str(); }

}  // namespace gn
