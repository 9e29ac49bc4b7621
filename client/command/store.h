#pragma once
// The store's server calls: buying items with the game's currencies, gifting
// card packs, headphones and rhythm points, the card-inventory expansion, buy
// counts and remaining stock, consumable tickets, memberships, the pop-up
// stores' stock, purchase events, select-card tickets and the point rewards
// of card-pack buys. The store control tests the balances; the commands only
// carry codes.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/account_records.h"
#include "client/model/grant_records.h"
#include "client/model/recent_provide.h"
#include "client/model/store_records.h"
#include "features/card/card_control.h"

namespace gn {

class Store : public ICommand {
 public:
  using Callback = std::function<void(const Handle&)>;
  template <class T>
  using Listed = std::optional<std::vector<T>>;
  using GrantsCallback = std::function<void(const Handle&, const Listed<RecentProvide>&)>;

  static std::span<const CommandRow> Table();

  // Sends the code and the item's remaining limited stock as the store holds it now.
  static Handle buyRecommendItem(GrantsCallback callback, int32_t code);
  static Handle buyCardPack(GrantsCallback callback, int32_t code);
  static Handle buyHeadphone(GrantsCallback callback, int32_t code);
  static Handle buyRhythmPoint(GrantsCallback callback, int32_t code);
  static Handle buySpecialItem(GrantsCallback callback, int32_t code);
  // Gifts to another player, with a message.
  static Handle buyCardPack(Callback callback, int32_t code, int64_t targetUserObjectID, std::string description);
  static Handle buyHeadphone(Callback callback, int32_t code, int64_t targetUserObjectID, std::string description);
  static Handle buyRhythmPoint(Callback callback, int32_t code, int64_t targetUserObjectID, std::string description);
  static Handle buyInvenExpand(Callback callback);
  static Handle getBuyCount(std::function<void(const Handle&, const Listed<RecommendBuyCount>&)> callback);
  // The counts arrive as the pushed invocation "limitedRecommendStore".
  static Handle getLimitedBuyCount(Callback callback);
  static Handle getConsumableItemCount(std::function<void(const Handle&, const Listed<ConsumableItemCount>&)> callback);
  static Handle getMembership(std::function<void(const Handle&, const Listed<MembershipReward>&)> callback);
  // On success calls the listener with (index, count) for each code in list
  // order, then the callback; the callback runs whatever the outcome.
  static Handle isAvailablePopupStore(Callback callback, const std::vector<int16_t>& popupStoreCodeList,
                                      std::function<void(int32_t index, int16_t count)> availableListener);
  static Handle getPurchaseEvent(std::function<void(const Handle&, const Listed<PurchaseEventStatus>&)> callback);
  static Handle getSelectCardItem(GrantsCallback callback, int64_t storeCode, int32_t cardCode);
  // The card list is always absent.
  static Handle getSelectArtistCardItem(
      std::function<void(const Handle&, const Listed<RecentProvide>&, const Listed<CardControl::Data>&)> callback,
      int64_t storeCode, int32_t groupCode);
  // Never an absent list: an empty one when nothing could be read.
  static Handle getStoreCardPackPoint(std::function<void(const Handle&, const std::vector<PointRewardInfo>&)> callback,
                                      bool loginState);
  // A card code that is absent travels as JSON null.
  static Handle getPointReward(GrantsCallback callback, int32_t code, std::optional<int32_t> cardCode);
};

}  // namespace gn
