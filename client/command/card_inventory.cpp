/*
 * Each call here looks up its row in a command table, puts its arguments behind the user's id and
 * token, and gives both to Send with a function for the answer. Simple calls hand their callback
 * through PassOn; the others read the result into a typed record first. A price check refused by
 * the server leaves that path and ends in a notice and a restart. A full card list replaces the
 * account's card table before the caller hears of it.
 */
#include "client/command/card_inventory.h"

#include "client/command/account_tables.h"
#include "client/command/command_notice.h"
#include "client/network_handler.h"
#include "client/response_code.h"

namespace gn {

namespace {

using P = AnswerPattern;
using Handle = Client::Handle;
using CommandAnswer::Kind;

// The first column is the name the calls below look up, the third the method name the server
// knows. They can differ: sellBundle is sent as "sells" and lockCard as "lock". Renaming an entry
// in the first column means changing the matching Row call too.
constexpr CommandRow kInventoryRows[] = {
    {"equip", "CardInventory", "equip", false, kPrefixToken, P::Pass},
    {"multiEquip", "CardInventory", "multiEquip", false, kPrefixToken, P::Pass},
    {"unequip", "CardInventory", "unequip", false, kPrefixToken, P::Pass},
    {"upgrade", "CardInventory", "upgrade", false, kPrefixToken, P::Notice},
    {"intensify", "CardInventory", "intensify", false, kPrefixToken, P::Notice},
    {"sell", "CardInventory", "sell", false, kPrefixToken, P::Pass},
    {"sellBundle", "CardInventory", "sells", false, kPrefixToken, P::Pass},
    {"getCardList", "CardInventory", "getCardList", false, kPrefixToken, P::Refill},
    {"changeTheme", "CardInventory", "changeTheme", false, kPrefixToken, P::Parse},
    {"lockCard", "CardInventory", "lock", false, kPrefixToken, P::Pass},
};

constexpr CommandRow kBookRows[] = {
    {"getList", "CardBook", "getList", false, kPrefixToken, P::ParseAny},
    {"regist", "CardBook", "regist", false, kPrefixToken, P::Pass},
};

// Searches the inventory table alone; the CardBook calls go to FindRow with their own table.
const CommandRow& Row(std::string_view name) { return FindRow(kInventoryRows, name); }

// Codes by value: -9014 is the server's mismatch of event values, -7012 its
// mismatch of the intensify price.
bool IsPriceCheckCode(int32_t code) {
  return code == ResponseCode::NOT_MATCH_EVENT_VALUE || code == ResponseCode::MISS_MATCH_INTENSIFY_PRICE;
}

// Shared by upgrade and intensify. An answer takes one of three ways out: the record, a notice
// without a callback, or an empty record with the failed handle. A caller therefore has to look at
// the handle, since an empty record by itself does not tell a failure from a success. The callback
// is moved into the returned function because the answer arrives after the call has returned.
Client::Callback PriceCheckAnswer(CardInventory::IntensifyCallback callback) {
  return [callback = std::move(callback)](const Handle& h) {
    if (h->isSucceed()) {
      // A result that cannot be read leaves the handle failed (EXCEPT) and
      // the caller gets an empty record, so that its flow ends.
      auto record = CommandAnswer::Read<CardIntensify>(h, Kind::Object, false);
      if (callback) callback(h, record.value_or(CardIntensify{}));
      return;
    }
    // The two price-check codes end in a restart, so the caller's flow ends
    // there; any other failure that reaches here ends the caller's flow with
    // an empty record and the code.
    if (IsPriceCheckCode(h->code())) {
      CommandNotices::ShowThenRestart(CommandNotices::kPriceCheck);
      return;
    }
    if (callback) callback(h, CardIntensify{});
  };
}

}  // namespace

std::span<const CommandRow> CardInventory::Table() { return kInventoryRows; }
std::span<const CommandRow> CardBook::Table() { return kBookRows; }

CardInventory::Handle CardInventory::equip(Callback callback, int64_t cardObjectID) {
  return Send(Row("equip"), CommandAnswer::PassOn(std::move(callback)), WithUser({I64(cardObjectID)}));
}

// List sends the ids as one JSON text, not as a nested array: {1, 9000000000} becomes the string
// "[1,9000000000]" in third place.
CardInventory::Handle CardInventory::multiEquip(Callback callback, const std::vector<int64_t>& cardObjectID) {
  return Send(Row("multiEquip"), CommandAnswer::PassOn(std::move(callback)), WithUser({List(cardObjectID)}));
}

CardInventory::Handle CardInventory::unequip(Callback callback, int64_t cardObjectID) {
  return Send(Row("unequip"), CommandAnswer::PassOn(std::move(callback)), WithUser({I64(cardObjectID)}));
}

CardInventory::Handle CardInventory::upgrade(IntensifyCallback callback, int64_t requestCardObjectID, double priceRate,
                                             int64_t targetCardObjectID) {
  // The sent order differs from the signature: the target goes before the rate, so
  // upgrade(callback, 11, 1.5, 22) sends 11, 22, 1.5. Ids and rates convert into each other
  // implicitly, so a caller that swaps them still compiles.
  return Send(Row("upgrade"), PriceCheckAnswer(std::move(callback)),
              WithUser({I64(requestCardObjectID), I64(targetCardObjectID), priceRate}));
}

CardInventory::Handle CardInventory::intensify(IntensifyCallback callback, int64_t intensifyCardObjectID,
                                               double probabilityRate, double priceRate,
                                               const std::vector<int64_t>& materialCardObjectID) {
  // The materials move up to second place among the arguments, ahead of both rates: card 11, rates
  // 0.25 and 2.0 and materials {5, 6} are sent as 11, "[5,6]", 0.25, 2.0.
  return Send(Row("intensify"), PriceCheckAnswer(std::move(callback)),
              WithUser({I64(intensifyCardObjectID), List(materialCardObjectID), probabilityRate, priceRate}));
}

CardInventory::Handle CardInventory::sell(Callback callback, int64_t cardObjectID) {
  return Send(Row("sell"), CommandAnswer::PassOn(std::move(callback)), WithUser({I64(cardObjectID)}));
}

CardInventory::Handle CardInventory::sellBundle(Callback callback, const std::vector<int64_t>& sellArray) {
  // An empty selection is still sent, as the text "[]"; nothing here stops it.
  return Send(Row("sellBundle"), CommandAnswer::PassOn(std::move(callback)), WithUser({List(sellArray)}));
}

CardInventory::Handle CardInventory::getCardList(Callback callback) {
  return Send(Row("getCardList"),
              [callback = std::move(callback)](const Handle& h) {
                // The table is filled before the callback runs, so the caller already sees the new
                // cards. An empty array is still a list and empties the table, while a failed
                // answer reads as none and leaves the old cards in place.
                if (auto cards = CommandAnswer::Read<std::vector<Card>>(h, Kind::Array, false))
                  AccountTables::Cards().Open(std::move(*cards));
                if (callback) callback(h);
              },
              WithUser());
}

CardInventory::Handle CardInventory::changeTheme(std::function<void(const Handle&, const std::optional<Card>&)> callback,
                                                 int64_t cardObjectID) {
  return Send(Row("changeTheme"),
              [callback = std::move(callback)](const Handle& h) {
                std::optional<Card> card;
                // Takes the card out of its wrapper object. On a failed or unreadable answer the
                // optional stays empty, and the callback still runs.
                if (auto answer = CommandAnswer::Read<ExchangeTheme>(h, Kind::Object, false)) card = answer->card;
                if (callback) callback(h, card);
              },
              WithUser({I64(cardObjectID)}));
}

CardInventory::Handle CardInventory::lockCard(Callback callback, int64_t cardObjectID, bool isLock) {
  return Send(Row("lockCard"), CommandAnswer::PassOn(std::move(callback)), WithUser({I64(cardObjectID), isLock}));
}

CardBook::Handle CardBook::getList(
    std::function<void(const Handle&, const std::optional<std::vector<CardBookInfo>>&)> callback,
    int64_t targetUserObjectID) {
  return Send(FindRow(kBookRows, "getList"),
              [callback = std::move(callback)](const Handle& h) {
                // Unlike the other reads in this file, this one also takes the list from a failed
                // answer. If that result cannot be read, the server's own code stays on the
                // handle, so the caller sees, for example, -5002 with no list.
                auto list = CommandAnswer::Read<std::vector<CardBookInfo>>(h, Kind::Array, true, true);
                if (callback) callback(h, list);
              },
              WithUser({I64(targetUserObjectID)}));
}

CardBook::Handle CardBook::regist(Callback callback, std::string cardObjectIDList) {
  // The ids are already JSON text, so they go through Text rather than List; "[1,2]" arrives as
  // that same string, the form List would give for {1, 2}.
  return Send(FindRow(kBookRows, "regist"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({Text(std::move(cardObjectIDList))}));
}

}  // namespace gn
