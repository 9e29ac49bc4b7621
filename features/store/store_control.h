#pragma once
// The store's server-held state and every purchase with in-game currencies:
// how often the player bought each recommended item, the stock left of the
// limited ones (pushed by the server), the fetches that fill the other
// server-held counts (purchase events, tickets, memberships, package use
// counts, point rewards), and the buy and gift operations. A buy checks the
// local balances, sends one store command with a 60-second wait and, only
// once the server accepts, takes the price off (free amount first) and
// registers the new cards before it reports back with the grants.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/model/recent_provide.h"
#include "client/model/store_records.h"
#include "client/network_handler.h"
#include "features/store/catalogue/payment_category_control.h"
#include "features/store/catalogue/popup_store_controls.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/catalogue/special_store_control.h"
#include "features/store/catalogue/store_catalogues.h"
#include "foundation/date_time.h"

namespace gn {

class StoreControl {
 public:
  using CashType = PaymentCategoryControl::PaymentCash::TYPE;
  // The grant records of a buy: the server's grants as reward delivery takes them.
  using ProvideList = std::vector<RecentProvide>;
  using BuyCallback = std::function<void(int32_t code, std::optional<ProvideList> grants)>;
  using CodeCallback = std::function<void(int32_t code)>;
  using Handle = Client::Handle;
  using GrantsAnswer = std::function<void(const Handle&, const std::optional<std::vector<RecentProvide>>&)>;
  // A store command that buys an item for the player.
  using buyFunc = std::function<Handle(GrantsAnswer callback, int16_t code)>;
  // A store command that buys an item for another player.
  using sendFunc = std::function<Handle(std::function<void(const Handle&)> callback, int16_t code,
                                        int64_t targetUserObjectID, const std::string& description)>;
  using PointRewardCallback =
      std::function<void(bool listed, std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                         std::vector<int32_t> grades, std::vector<bool> available)>;

  // ---- counts

  // Opens with two empty maps (the login chain, before its store fetches).
  static void Open();
  static void Close();
  static bool IsOpened();
  // Recommended code to the player's buys; absent while closed.
  static std::optional<std::map<int16_t, int64_t>>& CountMap();
  // Limited recommended code to the stock left for all players; absent while closed.
  static std::optional<std::map<int16_t, int64_t>>& LimitedCountMap();
  // When the server last pushed the limited counts.
  static DateTime LastCallTime();
  static void SetLastCallTime(DateTime time);
  // 0 while closed or for a code without an entry.
  static int64_t FindCount(int16_t code);
  static int64_t FindLimitedCount(int16_t code);
  // 3600 while never pushed, else the seconds since the push.
  static double IntervalSeconds();

  // ---- fetches (each calls back once; 1000 on success, else the failure's code)

  static void GetBuyCount(CodeCallback callback);
  static void GetLimitedBuyCount(CodeCallback callback);
  static void GetPurchaseEvent(CodeCallback callback);
  static void GetConsumableItemCount(CodeCallback callback);
  static void GetMembership(CodeCallback callback);
  static void getSelectCardItem(BuyCallback callback, int64_t storeCode, int16_t cardCode);
  // -1000 at once for an absent or empty list. An answer that lacks a code
  // or holds a count that is no number changes no count.
  static void IsAvailablePopupStore(const std::optional<std::vector<PopupListStoreControl::DataPtr>>& dataList,
                                    CodeCallback callback);
  static void GetPointRewardInfo(PointRewardCallback callback, bool loginState);
  static void GetPointRewardItem(int16_t dataCode, std::optional<int16_t> cardCode,
                                 std::function<void(bool success, int32_t code)> callback);

  // The point-reward walk over the rewards shown now (codes and maxima in
  // display order) and the server's answer; records the pending claim.
  struct PointRewardRow {
    int32_t code = 0;
    int32_t pointMaximum = 0;
  };
  struct PointRewardLists {
    std::vector<int32_t> points;
    std::vector<std::vector<std::string>> themes;
    std::vector<int32_t> grades;
    std::vector<bool> available;
  };
  static PointRewardLists WalkPointRewards(const std::vector<PointRewardRow>& display,
                                           const std::vector<PointRewardInfo>& answer);

  // ---- buying

  static void Buy(buyFunc func, int16_t code, std::vector<int32_t> priceList, std::vector<CashType> paymentList,
                  BuyCallback callback, float timer);
  static void Buy_Step2(ProvideList provideList, BuyCallback callback);
  static void Send(sendFunc func, int16_t code, int32_t price, int64_t targetUserObjectID,
                   const std::string& description, CodeCallback callback, float timer);

  static void BuyRhythmPoint(const RhythmPointStoreControl::Data& data, BuyCallback callback);
  static void BuyHeadphone(const HeadphoneStoreControl::Data& data, BuyCallback callback);
  static void BuyCardPack(const CardStoreControl::Data& data, BuyCallback callback);
  static void BuyRecommend(const RecommendStoreControl::Data& data, BuyCallback callback);
  static void BuySpecial(const SpecialStoreControl::Data& data, BuyCallback callback);
  static void SendGiftRhythmPoint(int16_t code, int32_t price, int64_t targetUserObjectID,
                                  const std::string& description, CodeCallback callback);
  static void SendGiftHeadPhone(int16_t code, int32_t price, int64_t targetUserObjectID,
                                const std::string& description, CodeCallback callback);
  static void SendGiftCardPack(int16_t code, int32_t price, int64_t targetUserObjectID,
                               const std::string& description, CodeCallback callback);
  static void BuyCardInvenExpand(const CardInvenExpandStoreControl::Data& data, CodeCallback callback);

  // The currency of a payment kind: headphone and mic kinds are their own
  // currencies (neither checked nor taken locally), every kind that is no
  // currency is diamonds.
  static CashType GetCashType(int32_t payment);
  // The price of a recommended row: its price plus 0.5, truncated.
  static int32_t RecommendPrice(double price);
  // The currency a row is paid in: a recommended row in diamonds for the
  // payment types 1 and 2, else rhythm points; a card pack in diamonds when
  // it is premium or yearly, else rhythm points.
  static CashType RecommendCurrency(const RecommendStoreControl::Data& data);
  static CashType CardPackCurrency(const CardStoreControl::Data& data);
};

}  // namespace gn
