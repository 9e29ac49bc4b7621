#pragma once
// The server calls that change the player's cards: equipping, upgrading and
// intensifying, selling, locking, exchanging a card's theme, and the whole
// card list, which refills the account's card table.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "client/command/i_command.h"
#include "client/model/card_records.h"
#include "client/model/grant_records.h"

namespace gn {

class CardInventory : public ICommand {
 public:
  // The answer of changeTheme.
  struct ExchangeTheme {
    Card card;

    GN_JSON_BIND(ExchangeTheme) { GN_JSON_FIELD(card); }
  };

  using Callback = std::function<void(const Handle&)>;
  using IntensifyCallback = std::function<void(const Handle&, const CardIntensify&)>;

  static std::span<const CommandRow> Table();

  static Handle equip(Callback callback, int64_t cardObjectID);
  static Handle multiEquip(Callback callback, const std::vector<int64_t>& cardObjectID);
  static Handle unequip(Callback callback, int64_t cardObjectID);
  // Sent as: user id, token, requestCardObjectID, targetCardObjectID, priceRate.
  // The price-check answer: on success the record; on the codes -9014 and
  // -7012 a notice and a restart without a callback; any other failure that
  // reaches the answer calls back with an empty record.
  static Handle upgrade(IntensifyCallback callback, int64_t requestCardObjectID, double priceRate,
                        int64_t targetCardObjectID);
  static Handle intensify(IntensifyCallback callback, int64_t intensifyCardObjectID, double probabilityRate,
                          double priceRate, const std::vector<int64_t>& materialCardObjectID);
  static Handle sell(Callback callback, int64_t cardObjectID);
  static Handle sellBundle(Callback callback, const std::vector<int64_t>& sellArray);
  // Refills the account's card table on success; calls back either way.
  static Handle getCardList(Callback callback);
  static Handle changeTheme(std::function<void(const Handle&, const std::optional<Card>&)> callback,
                            int64_t cardObjectID);
  static Handle lockCard(Callback callback, int64_t cardObjectID, bool isLock);
};

class CardBook : public ICommand {
 public:
  using Callback = std::function<void(const Handle&)>;

  static std::span<const CommandRow> Table();

  // Hands on whatever list the answer carries, also with a failed call.
  static Handle getList(std::function<void(const Handle&, const std::optional<std::vector<CardBookInfo>>&)> callback,
                        int64_t targetUserObjectID);
  // The ids arrive as the ready JSON text of the array.
  static Handle regist(Callback callback, std::string cardObjectIDList);
};

}  // namespace gn
