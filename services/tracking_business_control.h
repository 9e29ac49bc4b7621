#pragma once
// The business analytics events of the balances and counts the daily report
// sends after a login; each goes to the analytics service as an event.

#include <cstdint>
#include <string_view>
#include <vector>

#include "client/model/recent_provide.h"

namespace gn {

class TrackingBusinessControl {
 public:
  static void SendDiamond(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                          std::string_view free, int32_t freeValue);
  static void SendRhythmPoint(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                              std::string_view free, int32_t freeValue);
  static void SendHeadphone(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                            std::string_view free, int32_t freeValue);
  static void SendVintreCoin(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                             std::string_view free, int32_t freeValue);
  static void SendExpasionInventory(int32_t freeRoom);
  static void SendHaveCard(std::string_view name, int32_t count);
  static void SendHaveCard_R();
  static void SendHaveCard_S();
  static void SendCardBook();
  // Sums the granted currencies (paid and free) and sends one pair of
  // economy events per currency with a positive sum.
  static void SendProvideList(const std::vector<RecentProvide>& provideList, std::string_view parameter1,
                              std::string_view valueName);
  // A card used or changed by an operation ("03_intensifyCard",
  // "02_materialCard"), and a sold card with its price.
  static void SendCard(std::string_view label, int32_t cardCode, int32_t grade, int32_t level);
  static void SendCardSell(int32_t cardCode, int32_t grade, int32_t level, int32_t price);
  // Events sent since the start (the daily report's tests read it).
  static int32_t SentCount();
};

// The crash reporter: the user id its reports carry.
class CrashReportControl {
 public:
  static void SetUserId(std::string_view id);
  static const char* UserId();
};

}  // namespace gn
