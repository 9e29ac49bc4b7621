#pragma once
// Business reporting: balances and counts as range labels, granted rewards
// summed per currency into earned paid and free amounts, and card, card-book,
// league and inventory-expansion outcomes labelled with the master data's
// analytics labels. Every operation sends and forgets through the analytics
// service; an operation whose value has no label sends nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/model/protocol_enums.h"
#include "client/model/recent_provide.h"
#include "features/card/inventory_control.h"

namespace gn {

struct CardInvenExpandStoreData;

class TrackingBusinessControl {
 public:
  // The label of the range that holds the value, none below the first range.
  static std::optional<std::string> RangeLabel(std::span<const int64_t> lowerBounds, int64_t value);
  static std::optional<std::string> DiamondLabel(int64_t value);
  static std::optional<std::string> RhythmPointLabel(int64_t value);
  static std::optional<std::string> HeadphoneLabel(int64_t value);
  static std::optional<std::string> VintreCoinLabel(int64_t value);
  static std::optional<std::string> ExpansionInventoryLabel(int64_t value);
  static std::optional<std::string> HaveCardLabel(int64_t value);
  static std::optional<std::string> InvenCapacityLabel(int64_t value);
  // "bronze 01" to "platinum 03"; the master classes empty.
  static std::string LeagueClassLabel(LeagueWeeklyClass leagueClass);

  static void SendDiamond(std::string_view name, int64_t value);
  static void SendRhythmPoint(std::string_view name, int64_t value);
  static void SendHeadphone(std::string_view name, int64_t value);
  static void SendVintreCoin(std::string_view name, int64_t value);
  // The balance triple of the login's daily report: total, paid, free.
  static void SendDiamond(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                          std::string_view free, int32_t freeValue);
  static void SendRhythmPoint(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                              std::string_view free, int32_t freeValue);
  static void SendHeadphone(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                            std::string_view free, int32_t freeValue);
  static void SendVintreCoin(std::string_view total, int32_t totalValue, std::string_view paid, int32_t paidValue,
                             std::string_view free, int32_t freeValue);
  static void SendExpasionInventory(int64_t freeRoom);
  static void SendHaveCard(std::string_view name, int64_t count);
  static void SendHaveCard_R();
  static void SendHaveCard_S();
  // The player's own card book, group by group.
  static void SendCardBook();
  // Sums the granted currencies (paid and free) and sends one pair of
  // economy events per currency with a positive sum.
  static void SendProvideList(const std::vector<RecentProvide>& provideList, std::string_view parameter1,
                              std::string_view valueName);
  static void SendCard(std::string_view name, const InventoryControl::CardItem& card);
  static void SendCardSell(const InventoryControl::CardItem& card);
  static void SendLeagueResult(LeagueWeeklyClass leagueClass, LeagueWeeklyClass updateClass);
  static void SendBuyInvenExpand(const CardInvenExpandStoreData& data);

  // "{grade}.{level or R tier}", "S.25".
  static std::string CardGradeLabel(const InventoryControl::CardItem& card);
  // A card-book group's label: "R" and the level for grade R, none for NON,
  // else the grade's name.
  static std::string CardBookLabel(int32_t grade, int32_t level);

  // Operations that sent at least one event since the start.
  static int32_t SentCount();
};

// The crash reporter: the user id its reports carry.
class CrashReportControl {
 public:
  static void SetUserId(std::string_view id);
  static const char* UserId();
};

}  // namespace gn
