/*
 * Turns game values and happenings into analytics events with fixed categories and names, and
 * passes them to TrackingControl. Balances and card counts go out as range labels made by
 * RangeLabel, and a value without a range sends nothing. Earnings, sales and purchases carry their
 * amounts, and card events carry the analytics names found in the catalogues. A shared counter
 * notes the reports that went out, not the single events. The crash-report part at the end only
 * keeps the user id.
 */
#include "services/tracking/tracking_business_control.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "data/asset/records/store_event_records.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/card/inventory_control.h"
#include "features/card/theme_control.h"
#include "features/card_book/card_book_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// Counts reports, not events: selling a card makes three events and adds one.
int32_t& Sent() {
  static int32_t sent = 0;
  return sent;
}
std::string& CrashUserId() {
  static std::string id;
  return id;
}

// The ranges by their lower bounds; each ends one below the next.
constexpr std::array<int64_t, 10> kDiamond = {0, 101, 301, 501, 1001, 2501, 5001, 10001, 25001, 50001};
constexpr std::array<int64_t, 12> kRhythmPoint = {0,      5001,   10001,   25001,   50001,   75001,
                                                  100001, 250001, 500001, 1000001, 2500001, 5000001};
constexpr std::array<int64_t, 8> kHeadphone = {0, 11, 31, 51, 101, 251, 501, 1001};
constexpr std::array<int64_t, 8> kVintreCoin = {0, 1001, 3001, 5001, 10001, 25001, 50001, 100001};
constexpr std::array<int64_t, 10> kExpansion = {0, 51, 101, 201, 401, 601, 801, 1001, 1251, 1501};
constexpr std::array<int64_t, 11> kHaveCard = {0, 41, 81, 121, 161, 201, 301, 401, 501, 601, 701};
// Unlike the tables above this one does not start at 0, so a capacity of 199 has no label.
constexpr std::array<int64_t, 10> kCapacity = {200, 241, 301, 401, 501, 751, 1001, 1501, 2001, 2501};

// Indexed by the numeric value of the grade, so the order must follow the CardGrade enum.
constexpr std::array<const char*, 6> kGradeNames = {"C", "B", "A", "S", "R", "NON"};
std::string GradeName(CardGrade grade) {
  if (grade == CardGrade::EMPTY) return "EMPTY";
  const auto i = static_cast<size_t>(grade);
  // A grade outside the table is written as its number. A negative one becomes a huge size_t and
  // so fails the same test.
  return i < kGradeNames.size() ? kGradeNames[i] : std::to_string(static_cast<int32_t>(grade));
}

void SendLabelled(std::string_view category, std::string_view name, const std::optional<std::string>& label) {
  // Without a label there is neither an event nor a count.
  if (!label) return;
  TrackingControl::TrackEvent(category, name, {}, {}, *label, 1);
  ++Sent();
}

// Works for a control whose Find gives a record with a model. An unknown code or a missing model
// gives an empty text, so the event still goes out with that part blank.
template <class Control>
std::string LabelOf(int16_t code) {
  const auto* data = Control::Find(code);
  return data && data->model ? data->model->analyticsData : std::string();
}

// Walks the whole inventory on each call and skips null entries.
int32_t CountOfGrade(CardGrade grade) {
  int32_t count = 0;
  for (const auto& card : InventoryControl::Cards())
    if (card && card->Grade() == grade) ++count;
  return count;
}

}  // namespace

// The bounds must ascend. With the diamond table, 100 gives "0~100", 101 gives "101~300" and
// 50001, in the last and open range, gives "50001~".
std::optional<std::string> TrackingBusinessControl::RangeLabel(std::span<const int64_t> lowerBounds, int64_t value) {
  if (lowerBounds.empty() || value < lowerBounds.front()) return std::nullopt;
  // Finds the first bound above the value. The check before it ensures that at least one bound
  // lies at or below the value, so next - 1 stays inside the table.
  const auto next = std::upper_bound(lowerBounds.begin(), lowerBounds.end(), value);
  const int64_t low = *(next - 1);
  if (next == lowerBounds.end()) return std::to_string(low) + "~";
  return std::to_string(low) + "~" + std::to_string(*next - 1);
}

std::optional<std::string> TrackingBusinessControl::DiamondLabel(int64_t v) { return RangeLabel(kDiamond, v); }
std::optional<std::string> TrackingBusinessControl::RhythmPointLabel(int64_t v) { return RangeLabel(kRhythmPoint, v); }
std::optional<std::string> TrackingBusinessControl::HeadphoneLabel(int64_t v) { return RangeLabel(kHeadphone, v); }
std::optional<std::string> TrackingBusinessControl::VintreCoinLabel(int64_t v) { return RangeLabel(kVintreCoin, v); }
std::optional<std::string> TrackingBusinessControl::ExpansionInventoryLabel(int64_t v) {
  return RangeLabel(kExpansion, v);
}
std::optional<std::string> TrackingBusinessControl::HaveCardLabel(int64_t v) { return RangeLabel(kHaveCard, v); }
std::optional<std::string> TrackingBusinessControl::InvenCapacityLabel(int64_t v) { return RangeLabel(kCapacity, v); }

// Each tier holds three classes: value 4 gives 4 / 3 = 1, silver, and 4 % 3 + 1 = 2, so "silver
// 02". The ends are 0, "bronze 01", and 11, "platinum 03"; other values give an empty label.
std::string TrackingBusinessControl::LeagueClassLabel(LeagueWeeklyClass leagueClass) {
  static constexpr std::array<const char*, 4> kTiers = {"bronze", "silver", "gold", "platinum"};
  const auto value = static_cast<int32_t>(leagueClass);
  if (value < 0 || value >= 12) return {};
  return std::string(kTiers[static_cast<size_t>(value / 3)]) + " 0" + std::to_string(value % 3 + 1);
}

void TrackingBusinessControl::SendDiamond(std::string_view name, int64_t value) {
  SendLabelled("01_economy", name, DiamondLabel(value));
}
void TrackingBusinessControl::SendRhythmPoint(std::string_view name, int64_t value) {
  SendLabelled("01_economy", name, RhythmPointLabel(value));
}
void TrackingBusinessControl::SendHeadphone(std::string_view name, int64_t value) {
  SendLabelled("01_economy", name, HeadphoneLabel(value));
}
void TrackingBusinessControl::SendVintreCoin(std::string_view name, int64_t value) {
  SendLabelled("01_economy", name, VintreCoinLabel(value));
}

// Three separate sends: a value without a range loses its own event only, and the counter rises by
// up to three. The overloads for the other currencies work the same way.
void TrackingBusinessControl::SendDiamond(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                          std::string_view f, int32_t fv) {
  SendDiamond(t, int64_t{tv}), SendDiamond(p, int64_t{pv}), SendDiamond(f, int64_t{fv});
}
void TrackingBusinessControl::SendRhythmPoint(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                              std::string_view f, int32_t fv) {
  SendRhythmPoint(t, int64_t{tv}), SendRhythmPoint(p, int64_t{pv}), SendRhythmPoint(f, int64_t{fv});
}
void TrackingBusinessControl::SendHeadphone(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                            std::string_view f, int32_t fv) {
  SendHeadphone(t, int64_t{tv}), SendHeadphone(p, int64_t{pv}), SendHeadphone(f, int64_t{fv});
}
void TrackingBusinessControl::SendVintreCoin(std::string_view t, int32_t tv, std::string_view p, int32_t pv,
                                             std::string_view f, int32_t fv) {
  SendVintreCoin(t, int64_t{tv}), SendVintreCoin(p, int64_t{pv}), SendVintreCoin(f, int64_t{fv});
}

// Free room of 60 is sent as "51~100".
void TrackingBusinessControl::SendExpasionInventory(int64_t freeRoom) {
  SendLabelled("02_information", "propertyInventory", ExpansionInventoryLabel(freeRoom));
}
void TrackingBusinessControl::SendHaveCard(std::string_view name, int64_t count) {
  SendLabelled("02_information", name, HaveCardLabel(count));
}
// The label is the range of the count, so 45 cards of grade R are sent as "41~80".
void TrackingBusinessControl::SendHaveCard_R() { SendHaveCard("haveRcard", CountOfGrade(CardGrade::R)); }
void TrackingBusinessControl::SendHaveCard_S() { SendHaveCard("haveScard", CountOfGrade(CardGrade::S)); }

// The level counts for grade R alone: R at level 3 gives "R3", S at level 3 just "S". The empty
// text for NON tells SendCardBook to skip the group.
std::string TrackingBusinessControl::CardBookLabel(int32_t grade, int32_t level) {
  const auto g = static_cast<CardGrade>(grade);
  if (g == CardGrade::NON) return {};
  if (g == CardGrade::R) return "R" + std::to_string(level);
  return GradeName(g);
}

void TrackingBusinessControl::SendCardBook() {
  const auto& info = CardBookControl::MyInfo();
  if (!info) return;
  bool sent = false;
  for (auto& group : info->GroupList) {
    const std::string label = CardBookLabel(group.GetGrade(true), group.Level);
    if (label.empty()) continue;
    // The group's analytics name is part of the event name, so each rated group has an event of
    // its own.
    TrackingControl::TrackEvent("06_cardbook", "currentRating" + LabelOf<GroupControl>(group.GroupCode()), {}, {},
                                label, 1);
    sent = true;
  }
  // The whole book counts as one report, and as none if no group had a label.
  if (sent) ++Sent();
}

// Adds up the grants by currency, paid and free apart, then sends two events for each currency
// gained. Two DIAMOND grants of 10 and a FREE_DIAMOND grant of 5 give a quantity of 25, with 20
// paid and 5 free.
void TrackingBusinessControl::SendProvideList(const std::vector<RecentProvide>& provideList,
                                              std::string_view parameter1, std::string_view valueName) {
  struct Sum {
    std::string_view name;
    PaymentCategory paidKind, freeKind;
    int64_t paid = 0, free = 0;
  };
  Sum sums[] = {{"04_earnDiamond", PaymentCategory::DIAMOND, PaymentCategory::FREE_DIAMOND},
                {"01_earnRhythmPoint", PaymentCategory::RHYTHM_POINT, PaymentCategory::FREE_RHYTHM_POINT},
                {"07_earnHeadphone", PaymentCategory::HEADPHONE, PaymentCategory::FREE_HEADPHONE},
                {"12_earnVintreCoin", PaymentCategory::VINTRECOIN, PaymentCategory::FREE_VINTRECOIN}};
  for (const RecentProvide& grant : provideList) {
    // A grant of a category outside the table matches no row and is left out.
    for (Sum& sum : sums) {
      if (grant.item == sum.paidKind) sum.paid += grant.quantity;
      if (grant.item == sum.freeKind) sum.free += grant.quantity;
    }
  }
  const std::string paidName = "PAID_" + std::string(valueName);
  const std::string freeName = "FREE_" + std::string(valueName);
  bool sent = false;
  for (const Sum& sum : sums) {
    // The test is on the total, so a gain that is all free still goes out, with a paid part of 0.
    if (sum.paid + sum.free <= 0) continue;
    TrackingControl::TrackEvent("01_economy", sum.name, parameter1, {}, "quantity", sum.paid + sum.free, paidName,
                                sum.paid, freeName, sum.free);
    // Repeats the split under fixed names, whereas the names in the event above change with
    // valueName.
    TrackingControl::TrackEvent("01_economy", sum.name, parameter1, {}, "PAID_quantity", sum.paid, "FREE_quantity",
                                sum.free);
    sent = true;
  }
  if (sent) ++Sent();
}

// Grade and number joined by a dot: grade S at level 12 gives "S.12". For an R card the number is
// the tier worked out from its level, not the level itself.
std::string TrackingBusinessControl::CardGradeLabel(const InventoryControl::CardItem& card) {
  const int32_t level = card.IsRCard() ? InventoryControl::LevelRCardTier(card.Level()) : card.Level();
  return GradeName(card.Grade()) + "." + std::to_string(level);
}

void TrackingBusinessControl::SendCard(std::string_view name, const InventoryControl::CardItem& card) {
  // Material cards keep these fixed texts and skip the catalogue lookups; other cards send artist
  // and theme joined by "_", then the group.
  std::string parameter1 = "MaterialCard_MaterialCard";
  std::string parameter2 = "MaterialCard";
  if (!card.IsMaterialCard()) {
    parameter1 = LabelOf<ArtistControl>(card.ArtistCode()) + "_" + LabelOf<ThemeControl>(card.ThemeCode());
    parameter2 = LabelOf<GroupControl>(card.GroupCode());
  }
  TrackingControl::TrackEvent("03_card", name, parameter1, parameter2, CardGradeLabel(card), 1);
  ++Sent();
}

// A sale is reported as rhythm points earned and as a card event. The price counts as free points,
// in the same pair of events as SendProvideList but with no paid part.
void TrackingBusinessControl::SendCardSell(const InventoryControl::CardItem& card) {
  const int64_t price = card.SellPrice();
  TrackingControl::TrackEvent("01_economy", "01_earnRhythmPoint", "normal", {}, "quantity", price, "FREE_sell", price);
  TrackingControl::TrackEvent("01_economy", "01_earnRhythmPoint", "normal", {}, "FREE_quantity", price);
  TrackingControl::TrackEvent("03_card", "01_sellCard",
                              LabelOf<ArtistControl>(card.ArtistCode()) + "_" + LabelOf<ThemeControl>(card.ThemeCode()),
                              LabelOf<GroupControl>(card.GroupCode()), CardGradeLabel(card), 1);
  ++Sent();
}

// The label is that of the new class, repeated in the first parameter after a rise and in the
// second after a fall. From 3 to 4 the first is "silver 02" and the second empty; with no change
// both are empty. This relies on a higher class having a higher number.
void TrackingBusinessControl::SendLeagueResult(LeagueWeeklyClass leagueClass, LeagueWeeklyClass updateClass) {
  const std::string label = LeagueClassLabel(updateClass);
  const bool up = static_cast<int32_t>(updateClass) > static_cast<int32_t>(leagueClass);
  const bool down = static_cast<int32_t>(updateClass) < static_cast<int32_t>(leagueClass);
  TrackingControl::TrackEvent("05_league", "result", up ? label : std::string(), down ? label : std::string(), label,
                              1);
  ++Sent();
}

void TrackingBusinessControl::SendBuyInvenExpand(const CardInvenExpandStoreData& data) {
  const std::string parameter = data.eventCode == "1" ? "event" : "normal";
  TrackingControl::TrackEvent("01_economy", "05_useDiamond", parameter, {}, "quantity", data.price, data.analyticsData,
                              data.price);
  // The capacity is read at this moment, so the time of the call decides whether it includes the
  // expansion. Below 200 this event is left out while the other two still go.
  if (const auto label = InvenCapacityLabel(UserControl::CardInvenMaxCount()))
    TrackingControl::TrackEvent("01_economy", "11_expansionInventory", "useDiamond", {}, *label, 1);
  // A single message about a full inventory in the mail box's list is enough to mark the purchase
  // as needed for room.
  bool full = false;
  for (const auto& message : MessageControl::DisplayList())
    if (message.IsInvenFullMsg()) full = true;
  TrackingControl::TrackEvent("04_flow", "inventory", full ? "needMoreInventory" : "normal", {}, "quantity", 1);
  ++Sent();
}

// Nothing in this code sets the counter back, so compare two readings to count the reports in
// between.
int32_t TrackingBusinessControl::SentCount() { return Sent(); }

void CrashReportControl::SetUserId(std::string_view id) { CrashUserId() = std::string(id); }
// The pointer leads into the stored id, and a later SetUserId can make it invalid; copy the text
// to keep it.
const char* CrashReportControl::UserId() { return CrashUserId().c_str(); }

}  // namespace gn
