// Rows of the "Store" class, computed from the player's SQLite rows and the
// store tables of the master data: the purchases of each player (one row per
// buy or gift), the limited stock of the recommended items, the tickets the
// player holds, the memberships and the card-pack point rewards. Every buy,
// gift and claim checks and writes in one BEGIN IMMEDIATE transaction, so a
// request that arrives twice at once can neither double nor lose a purchase.
// The server decides price, currency, window, limits and stock from its own
// rows; what the client sends beside the item code is only a hint.
#include <rapidjson/document.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "devserver/card_module.h"
#include "devserver/command_rows.h"
#include "devserver/grant_apply.h"
#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "devserver/wallet.h"

namespace gn::devserver {

namespace {

using sql::Exec;
using sql::Prepare;
using sql::Statement;
using sql::StepDone;

// Sells the goods of the store tables, sends gifts and answers what a player has bought or holds.
// A buying handler finds its row with OnSale, describes the deal as a Sale and passes it to Sell,
// which checks limits, charges, records and grants in one transaction; gifts and inventory
// expansions run a transaction of their own. The purchase rows written there are what limits,
// stock, buy counts and memberships are later read from. Refusals are thrown as CommandError,
// which inside a transaction also rolls it back. Schema must have run before the store tables are
// touched.
constexpr int32_t kNotEnoughDiamond = -6001;
constexpr int32_t kNotEnoughHeadphone = -6002;
constexpr int32_t kNotEnoughRhythmPoint = -6004;
constexpr int32_t kNotExistProduct = -6006;
constexpr int32_t kNotAvailableProduct = -6007;
constexpr int32_t kNotEnoughBuyCount = -6018;
constexpr int32_t kNotEnoughVintreCoin = -6031;
// When the channel check is asked for, OnSale lets through rows whose targetDevice is one of these
// two; a row without the field is refused.
constexpr int32_t kChannelAndroid = 2, kChannelCommon = 3;
// Counts characters, not bytes; GiftWords does the cutting.
constexpr size_t kGiftMessageMax = 50;

void Schema(sqlite3* db) {
  // Safe to repeat, so handlers call it before their first statement. Codes are unique only within
  // one store, hence the store column beside them, and a receiver that is NULL marks a purchase
  // for oneself.
  Exec(db,
       "CREATE TABLE IF NOT EXISTS store_purchase ("
       " id INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL, store TEXT NOT NULL, code INTEGER NOT NULL,"
       " receiver INTEGER, created_at INTEGER NOT NULL);"
       "CREATE TABLE IF NOT EXISTS store_ticket ("
       " owner INTEGER NOT NULL, category INTEGER NOT NULL, code INTEGER NOT NULL, count INTEGER NOT NULL,"
       " PRIMARY KEY (owner, category, code));"
       "CREATE TABLE IF NOT EXISTS store_point_claim ("
       " owner INTEGER NOT NULL, code INTEGER NOT NULL, claims INTEGER NOT NULL, PRIMARY KEY (owner, code))");
}

// BEGIN IMMEDIATE takes the write lock before anything is read.
template <class Body>
auto Immediate(sqlite3* db, Body body) {
  // SQLite refuses a BEGIN inside an open transaction, so a body must not call Immediate again.
  Exec(db, "BEGIN IMMEDIATE");
  try {
    // The result is held in a variable until the commit is done, so a body has to return a value;
    // those with nothing to report return 0.
    auto result = body();
    Exec(db, "COMMIT");
    return result;
  } catch (...) {
    // Undoes everything the body wrote, such as a charge whose grant failed, and then passes the
    // same exception on to the caller.
    Exec(db, "ROLLBACK");
    throw;
  }
}

CommandAnswer Answer(std::string json) {
  CommandAnswer answer;
  answer.resultJson = std::move(json);
  return answer;
}

// Every row of the statement as one object of whole numbers, its columns
// under the keys in order.
CommandAnswer IntRowsAnswer(sqlite3_stmt* s, std::initializer_list<const char*> keys) {
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  while (sqlite3_step(s) == SQLITE_ROW) {
    w.StartObject();
    int column = 0;
    // The keys are matched to the columns by position, so their number and order must follow the
    // SELECT. A NULL column would read as 0.
    for (const char* key : keys) {
      j.Key(key);
      w.Int64(sqlite3_column_int64(s, column++));
    }
    w.EndObject();
  }
  w.EndArray();
  return Answer(j.Text());
}

// A field that is missing, null or text gives nullopt, so each caller picks its own default with
// value_or or treats the absence as a case.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsNumber()) return std::nullopt;
  // A number that is no 64-bit integer loses its fraction: 2.9 becomes 2.
  return it->value.IsInt64() ? it->value.GetInt64() : static_cast<int64_t>(it->value.GetDouble());
}
double DoubleOf(const rapidjson::Value& row, const char* key) {
  // Unlike IntOf this cannot tell a missing number from a zero; both give 0.0.
  auto it = row.FindMember(key);
  return it != row.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0.0;
}

// ---- currencies and grants

enum class Currency { Diamond, RhythmPoint, Headphone, VintreCoin, None };

// The paid and the free kind of a currency lead to the same value, as 4 and 9 both do to Diamond,
// because Charge draws on both balances anyway. Any other kind gives None, which Charge refuses
// when the price is above zero.
Currency CurrencyOfKind(int64_t kind) {
  switch (kind) {
    case 4: case 9: return Currency::Diamond;
    case 5: case 10: return Currency::RhythmPoint;
    case 6: case 11: return Currency::Headphone;
    case 12: case 13: return Currency::VintreCoin;
    default: return Currency::None;
  }
}

// Decides two things that must stay in step: GoodsSale prices these packs in diamonds, and
// ApplyGrant opens them as "premium".
bool IsPremiumOrYearly(int64_t kind) {
  return kind == 1 || (kind >= 29 && kind <= 31) || (kind >= 18 && kind <= 21) || (kind >= 39 && kind <= 50);
}
// Kinds outside this set that have no case of their own in ApplyGrant change no row there.
bool IsCardPack(int64_t kind) {
  return IsPremiumOrYearly(kind) || kind == 0 || kind == 2 || kind == 8 || kind == 15 || kind == 17 || kind == 38;
}

// Takes a price off, free amount first; a shortage answers its code.
void Charge(Wallet& wallet, int64_t owner, Currency currency, int64_t price) {
  // Comes before the currency is looked at, so a price of zero passes even with None, and a
  // negative price can never add to a balance.
  if (price <= 0) return;
  switch (currency) {
    case Currency::Diamond:
      // The exception is what stops the sale: thrown inside Immediate, it also takes back prices
      // charged before this one.
      if (!wallet.Spend(owner, "freeDiamond", "diamond", price)) throw CommandError(kNotEnoughDiamond);
      return;
    case Currency::RhythmPoint:
      if (!wallet.Spend(owner, "freeRhythmPoint", "rhythmPoint", price)) throw CommandError(kNotEnoughRhythmPoint);
      return;
    case Currency::VintreCoin:
      if (!wallet.Spend(owner, "freeVintreCoin", "vintreCoin", price)) throw CommandError(kNotEnoughVintreCoin);
      return;
    case Currency::Headphone:
      // Headphones have a single balance, so there is no free amount to use up first.
      if (!wallet.Take(owner, "headphone", price)) throw CommandError(kNotEnoughHeadphone);
      return;
    // Refuses the sale rather than handing out goods for a price that nobody can be charged.
    case Currency::None: throw CommandError(kNotAvailableProduct, "a price in no currency");
  }
}

}  // namespace

// Applies a grant to the player's rows and writes its RecentProvide.
void ApplyGrant(const CommandCall& call, CardModule& cards, int64_t owner, const Grant& g, const std::string& tag,
                JsonText& j) {
  // Opens no transaction, so charge and grant hold together only if the caller has one open. One
  // object is appended to j, which is why callers open and close the array around the call.
  sqlite3* db = call.state.db();
  Wallet wallet(db);
  // Stays null for plain amounts; tickets and card packs replace it with a JSON array.
  std::string context = "null";
  switch (g.kind) {
    case 4: wallet.Add(owner, "diamond", g.quantity); break;
    case 9: wallet.Add(owner, "freeDiamond", g.quantity); break;
    case 5: wallet.Add(owner, "rhythmPoint", g.quantity); break;
    case 10: wallet.Add(owner, "freeRhythmPoint", g.quantity); break;
    case 6: case 11: wallet.Add(owner, "headphone", g.quantity); break;
    case 12: wallet.Add(owner, "vintreCoin", g.quantity); break;
    case 13: wallet.Add(owner, "freeVintreCoin", g.quantity); break;
    case 14: wallet.Add(owner, "themeChanger", g.quantity); break;
    // Raises the very count by which BuyInvenExpand finds the next step.
    case 3: wallet.Add(owner, "cardInvenExpandCount", g.quantity); break;
    // GetConsumableItemCount names the same four kinds when it adds in the held items; a new
    // ticket kind has to be entered in both places.
    case 16: case 25: case 32: case 33: {
      Schema(db);  // the held tickets' table, made here too when no buy has made it yet
      // Adds to a ticket already held instead of failing on the primary key: 2 held and 3 granted
      // leave one row with 5.
      Statement s = Prepare(db,
                            "INSERT INTO store_ticket (owner, category, code, count) VALUES (?, ?, ?, ?)"
                            " ON CONFLICT (owner, category, code) DO UPDATE SET count = count + excluded.count");
      sqlite3_bind_int64(s.get(), 1, owner);
      sqlite3_bind_int64(s.get(), 2, g.kind);
      sqlite3_bind_int64(s.get(), 3, g.detail);
      sqlite3_bind_int64(s.get(), 4, g.quantity);
      StepDone(db, s.get());
      // The record names the ticket, as every grant of held tickets does:
      // the client learns from it which ticket it now holds.
      context = "[{\"category\":" + std::to_string(g.kind) + ",\"code\":" + std::to_string(g.detail) +
                ",\"count\":" + std::to_string(g.quantity) + "}]";
      break;
    }
    default:
      if (IsCardPack(g.kind)) {
        // Kind 15 is asked first, then the premium set, and the rest are "normal". So kind 30
        // opens a premium pack and kind 8 a normal one.
        const std::string pack = g.kind == 15 ? "material" : IsPremiumOrYearly(g.kind) ? "premium" : "normal";
        context = CardModule::CardListJson(cards.GrantCardPack(owner, pack, static_cast<int32_t>(g.quantity)));
      }
      break;  // a membership is its purchase row
  }
  auto& w = j.w();
  w.StartObject();
  j.Key("tag");
  j.String(tag);
  j.Key("item");
  w.Int64(g.kind);
  j.Key("quantity");
  w.Int64(g.quantity);
  j.Key("context");
  // Written as it is, without quoting or escaping, so context must already be valid JSON.
  w.RawValue(context.c_str(), context.size(), rapidjson::kArrayType);
  w.EndObject();
}

namespace {

void RecordPurchase(sqlite3* db, int64_t owner, const char* store, int64_t code, std::optional<int64_t> receiver,
                    int64_t now) {
  Statement s = Prepare(db, "INSERT INTO store_purchase (owner, store, code, receiver, created_at) VALUES (?, ?, ?, ?, ?)");
  sqlite3_bind_int64(s.get(), 1, owner);
  // SQLITE_STATIC makes no copy, so the name must live until the statement has run; the statement
  // ends with this method, well within the caller's pointer.
  sqlite3_bind_text(s.get(), 2, store, -1, SQLITE_STATIC);
  sqlite3_bind_int64(s.get(), 3, code);
  // A parameter left unbound is stored as NULL, and the queries for a player's own purchases look
  // for exactly that.
  if (receiver) sqlite3_bind_int64(s.get(), 4, *receiver);
  sqlite3_bind_int64(s.get(), 5, now);
  StepDone(db, s.get());
}

int64_t CountPurchases(sqlite3* db, const char* store, int64_t code, std::optional<int64_t> owner) {
  // With an owner, only what that player bought for themselves counts, which serves the personal
  // limit. Without one, the rows of all players count, gifts included, which serves the stock. The
  // third placeholder exists only in the first form.
  Statement s = Prepare(db, owner ? "SELECT COUNT(*) FROM store_purchase WHERE store = ? AND code = ? AND owner = ?"
                                        " AND receiver IS NULL"
                                  : "SELECT COUNT(*) FROM store_purchase WHERE store = ? AND code = ?");
  sqlite3_bind_text(s.get(), 1, store, -1, SQLITE_STATIC);
  sqlite3_bind_int64(s.get(), 2, code);
  if (owner) sqlite3_bind_int64(s.get(), 3, *owner);
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

Invocation DiamondStatus(sqlite3* db, int64_t owner) {
  // Both balances are sent because one charge can touch both, the free one first. Callers ask for
  // this after their commit, so the client is told the final amounts.
  Wallet wallet(db);
  return {"diamondStatus",
          "[" + std::to_string(wallet.Get(owner, "diamond")) + "," + std::to_string(wallet.Get(owner, "freeDiamond")) + "]"};
}

// The stock left of every limited recommended row.
Invocation LimitedStock(const CommandCall& call) {
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  // Uses call.master without a check, so it may be called only when master data is present: a
  // limited Sale comes from a row found there, and GetLimitedBuyCount tests it first.
  for (const rapidjson::Value* row : call.master->Rows("RecommendStoreData")) {
    if (IntOf(*row, "sellType").value_or(0) != 1) continue;
    const int64_t code = IntOf(*row, "code").value_or(0);
    const int64_t total = IntOf(*row, "totalBuyCount").value_or(0);
    const int64_t sold = CountPurchases(call.state.db(), "recommend", code, std::nullopt);
    w.StartObject();
    j.Key("storeCode");
    w.Int64(code);
    j.Key("remainCount");
    // Never below zero: a total of 100 with 3 sold leaves 97, and a total lowered to 2 after those
    // sales leaves 0.
    w.Int64(total > sold ? total - sold : 0);
    w.EndObject();
  }
  w.EndArray();
  return {"limitedRecommendStore", j.Text()};
}

// A row of a store table that is on sale now (else -6006 or -6007).
const rapidjson::Value& OnSale(const CommandCall& call, const char* table, int64_t code, bool channel) {
  // Without master data each code counts as unknown. The reference returned points into the master
  // data and is no copy.
  const rapidjson::Value* row = call.master ? call.master->Find(table, code) : nullptr;
  if (row == nullptr) throw CommandError(kNotExistProduct, "no such item");
  const int64_t now = call.state.Now();
  const auto start = IntOf(*row, "sellStartAt");
  const auto end = IntOf(*row, "sellEndAt");
  // Both ends belong to the window, so an item is still on sale at exactly sellEndAt. A missing
  // bound leaves that side open.
  if ((start && now < *start) || (end && *end < now)) throw CommandError(kNotAvailableProduct, "not on sale now");
  if (channel) {
    const auto device = IntOf(*row, "targetDevice");
    if (!device || (*device != kChannelAndroid && *device != kChannelCommon))
      throw CommandError(kNotAvailableProduct, "not on this channel");
  }
  return *row;
}

// ---- buys for the player

struct Sale {
  const char* store;
  // All of these are charged, not one of them chosen; a shortage in the second also undoes the
  // first.
  std::vector<std::pair<Currency, int64_t>> prices;
  Grant grant;
  // Makes Sell push the remaining stock after the purchase.
  bool limited = false;
};

CommandAnswer Sell(const CommandCall& call, CardModule& cards, int64_t owner, int64_t code, const Sale& sale,
                   const std::string& tag, const std::function<void()>& limits) {
  sqlite3* db = call.state.db();
  Schema(db);
  // Declared outside the transaction because the answer is read from it after the commit.
  JsonText j;
  Immediate(db, [&] {
    // Runs under the write lock and before this purchase is recorded. Two requests for the last
    // item therefore cannot both pass, and the counts compared are those of earlier purchases
    // only.
    if (limits) limits();
    Wallet wallet(db);
    for (const auto& [currency, price] : sale.prices) Charge(wallet, owner, currency, price);
    RecordPurchase(db, owner, sale.store, code, std::nullopt, call.state.Now());
    j.w().StartArray();
    ApplyGrant(call, cards, owner, sale.grant, tag, j);
    j.w().EndArray();
    return 0;
  });
  CommandAnswer answer = Answer(j.Text());
  // Pushed only once the commit has succeeded, so a sale that failed announces no balance and no
  // stock.
  answer.invoke.push_back(DiamondStatus(db, owner));
  if (sale.limited) answer.invoke.push_back(LimitedStock(call));
  return answer;
}

// [user, token, code, limitedCountHint]
CommandAnswer BuyRecommend(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(4);
  const PlayerRow user = call.User();
  const int64_t code = call.Int(2);
  call.Int(3);  // the client's idea of the stock: not used
  const rapidjson::Value& row = OnSale(call, "RecommendStoreData", code, true);
  const int64_t paymentType = IntOf(row, "paymentType").value_or(0);
  Sale sale{"recommend", {}, {}, IntOf(row, "sellType").value_or(0) == 1};
  // Payment types 1 and 2 cost diamonds and all others rhythm points. The price may carry a
  // fraction and is rounded to the nearest whole number: 9.5 becomes 10 and 9.4 becomes 9.
  sale.prices.push_back({paymentType == 1 || paymentType == 2 ? Currency::Diamond : Currency::RhythmPoint,
                         static_cast<int64_t>(DoubleOf(row, "price") + 0.5)});
  // A row without paymentCategory counts as kind 2, a normal card pack. GetMembership reads the
  // field with the same default.
  sale.grant = {IntOf(row, "paymentCategory").value_or(2),
                IntOf(row, "quantity").value_or(0) + IntOf(row, "bonusQuantity").value_or(0),
                IntOf(row, "product").value_or(0)};
  // Zero or a missing field means no personal limit.
  const int64_t buyCount = IntOf(row, "buyCount").value_or(0);
  const int64_t total = IntOf(row, "totalBuyCount").value_or(0);
  sqlite3* db = call.state.db();
  return Sell(call, cards, user.objectId, code, sale, "buyRecommendItem", [&] {
    // With a limit of 2, a player with one earlier purchase passes and one with two is refused.
    if (buyCount > 0 && CountPurchases(db, "recommend", code, user.objectId) >= buyCount)
      throw CommandError(kNotEnoughBuyCount, "bought as often as allowed");
    // Counts the purchases of everyone. A limited row without totalBuyCount has a total of 0 and
    // so is sold out from the start.
    if (sale.limited && CountPurchases(db, "recommend", code, std::nullopt) >= total)
      throw CommandError(kNotEnoughBuyCount, "sold out");
  });
}

// The goods of the one-currency stores: the row, its price's currency and its grant.
struct Goods {
  const char* table;
  const char* store;
  // Serves twice, as the name of the command and as the tag of the grant in the answer.
  std::string tag;
};

// The table name picks the branch, and each branch sets exactly one price, which Gift relies on.
Sale GoodsSale(const Goods& goods, const rapidjson::Value& row) {
  Sale sale{goods.store, {}, {}, false};
  const int64_t price = IntOf(row, "price").value_or(0);
  const int64_t amount = IntOf(row, "quantity").value_or(0) + IntOf(row, "bonusQuantity").value_or(0);
  // Compared as a string, since comparing two char pointers would compare addresses and not the
  // names.
  if (std::string(goods.table) == "RhythmPointStoreData") {
    sale.prices.push_back({Currency::Diamond, price});
    sale.grant = {5, amount, 0};
  } else if (std::string(goods.table) == "HeadphoneStoreData") {
    sale.prices.push_back({Currency::Diamond, price});
    // The row may name another kind than 6; both the paid and the free headphone kind end in the
    // one balance.
    sale.grant = {IntOf(row, "itemCategory").value_or(6), amount, 0};
  } else {
    const int64_t kind = IntOf(row, "paymentCategory").value_or(0);
    // The currency follows from the pack and not from a field of the row: kind 1 costs diamonds,
    // kind 2 rhythm points.
    sale.prices.push_back({IsPremiumOrYearly(kind) ? Currency::Diamond : Currency::RhythmPoint, price});
    // A row without a quantity still gives one pack.
    sale.grant = {kind, IntOf(row, "quantity").value_or(1), IntOf(row, "product").value_or(0)};
  }
  return sale;
}

// [user, token, code]
CommandAnswer BuyGoods(const CommandCall& call, CardModule& cards, const Goods& goods) {
  call.ExpectCount(3);
  const PlayerRow user = call.User();
  const int64_t code = call.Int(2);
  // The row is looked up before Sell opens its transaction, so an unknown or closed item is
  // refused with nothing written. The null function stands for no purchase limit.
  return Sell(call, cards, user.objectId, code, GoodsSale(goods, OnSale(call, goods.table, code, false)), goods.tag,
              nullptr);
}

// [user, token, code]: each complete price pair in its currency.
CommandAnswer BuySpecial(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(3);
  const PlayerRow user = call.User();
  const int64_t code = call.Int(2);
  const rapidjson::Value& row = OnSale(call, "SpecialStoreData", code, false);
  const int64_t kind = IntOf(row, "itemCategory").value_or(0);
  // Refused before a Sale is made, since ApplyGrant has no case for these kinds and would take the
  // price without granting anything.
  if (kind >= 51 && kind <= 53) throw CommandError(kNotAvailableProduct, "a large row is no item");
  Sale sale{"special", {}, {}, false};
  for (auto [payment, price] : {std::pair{"payment1", "price1"}, std::pair{"payment2", "price2"}}) {
    const auto p = IntOf(row, payment);
    const auto v = IntOf(row, price);
    // A payment without its price, or a price without its payment, is left out. With payment1 4 at
    // 300 and payment2 5 at 1000, the player pays 300 diamonds and 1000 rhythm points.
    if (p && v) sale.prices.push_back({CurrencyOfKind(*p), *v});
  }
  sale.grant = {kind, IntOf(row, "quantity").value_or(0) + IntOf(row, "bonusQuantity").value_or(0),
                IntOf(row, "itemDetailCode").value_or(0)};
  return Sell(call, cards, user.objectId, code, sale, "buySpecialItem", nullptr);
}

// [user, token]: the expansion step that follows the player's expansions so far.
CommandAnswer BuyInvenExpand(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  JsonText j;
  Immediate(db, [&] {
    Wallet wallet(db);
    // Read inside the transaction, so the step bought belongs to the count that the grant below
    // then raises. If a step grants 1, a player at 0 buys the row for 0 and next time needs the
    // row for 1.
    const int64_t count = wallet.Get(user.objectId, "cardInvenExpandCount");
    const rapidjson::Value* step = nullptr;
    if (call.master)
      for (const rapidjson::Value* row : call.master->Rows("CardInvenExpandStoreData"))
        if (IntOf(*row, "currentExpandCount") == count) step = row;
    if (step == nullptr) throw CommandError(kNotExistProduct, "no further expansion");
    Charge(wallet, user.objectId, Currency::Diamond, IntOf(*step, "price").value_or(0));
    // Recorded under a store name of its own, so it does not mix with the recommended items, whose
    // counts the client asks for.
    RecordPurchase(db, user.objectId, "invenExpand", IntOf(*step, "code").value_or(0), std::nullopt, call.state.Now());
    j.w().StartArray();
    ApplyGrant(call, cards, user.objectId,
               {3, IntOf(*step, "quantity").value_or(0) + IntOf(*step, "bonusQuantity").value_or(0), 0},
               "buyInvenExpand", j);
    j.w().EndArray();
    return 0;
  });
  CommandAnswer answer = Answer(j.Text());
  answer.invoke.push_back(DiamondStatus(db, user.objectId));
  return answer;
}

// ---- gifts

// The words with every filtered keyword masked, cut to 50 characters.
std::string GiftWords(const CommandCall& call, std::string text) {
  // A lowercase twin to search in, while the masking is done in both. Only A to Z are changed,
  // byte for byte, so an offset found in one is valid in the other and UTF-8 characters stay
  // whole.
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (call.master)
    for (const rapidjson::Value* row : call.master->Rows("WordFilterData")) {
      auto k = row->FindMember("keyword");
      // An empty keyword must be skipped: it would be found at every position and the search would
      // never move on.
      if (k == row->MemberEnd() || !k->value.IsString() || k->value.GetStringLength() == 0) continue;
      std::string key = k->value.GetString();
      for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      // Goes on after the masked part, so all occurrences are covered: with the keyword "BAD",
      // "Bad badge" becomes "*** ***ge".
      for (size_t at = lower.find(key); at != std::string::npos; at = lower.find(key, at + key.size())) {
        text.replace(at, key.size(), key.size(), '*');
        // Masked here as well, so a later keyword is not matched against letters that are already
        // gone from the text.
        lower.replace(at, key.size(), key.size(), '*');
      }
    }
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a character of
    // three bytes counts once.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // The comparison holds when the 51st character begins, so the cut falls right before it and
    // never inside a character.
    if (chars++ == kGiftMessageMax) return text.substr(0, i);
  }
  return text;
}

// [user, token, code, receiver, words]: paid with the sender's diamonds at
// the item's price; the item reaches the receiver's mail.
CommandAnswer Gift(const CommandCall& call, const Goods& goods) {
  call.ExpectCount(5);
  const PlayerRow user = call.User();
  const int64_t code = call.Int(2);
  const int64_t receiver = call.Int(3);
  const std::string words = GiftWords(call, call.Text(4));
  // This and the receiver check come before any charge, so a gift that cannot arrive costs
  // nothing.
  if (receiver == user.objectId) throw CommandError(kCodeExcept, "a gift to oneself");
  if (!call.state.Find(receiver)) throw CommandError(kCodeNotExistUser, "no such receiver");
  const Sale sale = GoodsSale(goods, OnSale(call, goods.table, code, false));
  sqlite3* db = call.state.db();
  Schema(db);
  Immediate(db, [&] {
    Wallet wallet(db);
    // Takes only the amount from the Sale and sets its currency aside; a pack listed at 500 rhythm
    // points costs 500 diamonds as a gift.
    Charge(wallet, user.objectId, Currency::Diamond, sale.prices.front().second);
    // With the receiver set, the row stays out of the sender's own buy counts.
    RecordPurchase(db, user.objectId, sale.store, code, receiver, call.state.Now());
    // Part of the same transaction as the charge: if the mail cannot be written, the sender keeps
    // the diamonds.
    Statement s = Prepare(db,
                          "INSERT INTO mail (object_id, provide_item, quantity, sender, type, subject, description,"
                          " is_limited, expired_at) VALUES (?, ?, ?, ?, 1, 'Locale@9', ?, 0, 0)");
    sqlite3_bind_int64(s.get(), 1, receiver);
    sqlite3_bind_int64(s.get(), 2, sale.grant.kind);
    sqlite3_bind_int64(s.get(), 3, sale.grant.quantity);
    sqlite3_bind_text(s.get(), 4, user.nickname.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 5, words.c_str(), -1, SQLITE_TRANSIENT);
    StepDone(db, s.get());
    return 0;
  });
  // There is no list of grants to answer, since nothing was added to the sender's rows; only the
  // new balance is pushed.
  CommandAnswer answer;
  answer.invoke.push_back(DiamondStatus(db, user.objectId));
  return answer;
}

// ---- counts

// [user, token]
CommandAnswer GetBuyCount(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  // Uses the same conditions as the personal limit in BuyRecommend, so the client sees the number
  // that limit is compared with. A code never bought has no entry rather than a zero.
  Statement s = Prepare(db,
                        "SELECT code, COUNT(*) FROM store_purchase WHERE owner = ? AND store = 'recommend'"
                        " AND receiver IS NULL GROUP BY code ORDER BY code");
  sqlite3_bind_int64(s.get(), 1, user.objectId);
  return IntRowsAnswer(s.get(), {"recommendStoreCode", "buyCnt"});
}

// []: the stock comes as the pushed "limitedRecommendStore".
CommandAnswer GetLimitedBuyCount(const CommandCall& call) {
  call.ExpectCount(0);
  Schema(call.state.db());
  CommandAnswer answer;
  // Without master data the answer simply carries no stock.
  if (call.master) answer.invoke.push_back(LimitedStock(call));
  return answer;
}

// [user, token]: the events running now with the diamond packs bought in them
// (none: diamonds are not sold here).
CommandAnswer GetPurchaseEvent(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  const int64_t now = call.state.Now();
  if (call.master)
    for (const rapidjson::Value* row : call.master->Rows("CashPurchaseEventData")) {
      const auto start = IntOf(*row, "startAt");
      const auto end = IntOf(*row, "endAt");
      // The same rule as in OnSale: both ends are included and a missing bound leaves that side
      // open.
      if ((start && now < *start) || (end && *end < now)) continue;
      w.StartObject();
      j.Key("code");
      w.Int64(IntOf(*row, "code").value_or(0));
      j.Key("count");
      w.Int(0);
      w.EndObject();
    }
  w.EndArray();
  return Answer(j.Text());
}

// [user, token]
CommandAnswer GetConsumableItemCount(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  // Tickets granted by mails and rewards are held with the granted items;
  // the player holds those bought and those granted alike.
  Exec(db,
       "CREATE TABLE IF NOT EXISTS held_item (owner INTEGER NOT NULL, kind INTEGER NOT NULL,"
       " code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (owner, kind, code))");
  // UNION ALL keeps equal rows of the two tables apart until they are summed: 2 bought and 2
  // granted of one ticket give 4, where a plain UNION would merge them into 2. The placeholder ?1
  // appears twice but is bound once, and tickets whose sum is not above zero are left out.
  Statement s = Prepare(db,
                        "SELECT category, code, SUM(count) FROM (SELECT category, code, count FROM store_ticket"
                        " WHERE owner = ?1 UNION ALL SELECT kind, code, count FROM held_item WHERE owner = ?1"
                        " AND kind IN (16, 25, 32, 33)) GROUP BY category, code HAVING SUM(count) > 0 ORDER BY category, code");
  sqlite3_bind_int64(s.get(), 1, user.objectId);
  return IntRowsAnswer(s.get(), {"category", "code", "count"});
}

// [user, token]: one entry per membership row the player bought.
CommandAnswer GetMembership(const CommandCall& call) {
  call.ExpectCount(2);
  const PlayerRow user = call.User();
  sqlite3* db = call.state.db();
  Schema(db);
  JsonText j;
  auto& w = j.w();
  w.StartArray();
  if (call.master)
    for (const rapidjson::Value* row : call.master->Rows("RecommendStoreData")) {
      // Kind 26 is the membership. ApplyGrant writes nothing for it, so the purchase row is the
      // only trace that the player has one.
      if (IntOf(*row, "paymentCategory").value_or(2) != 26) continue;
      const int64_t code = IntOf(*row, "code").value_or(0);
      Statement s = Prepare(db, "SELECT MAX(created_at) FROM store_purchase WHERE owner = ? AND store = 'recommend'"
                                " AND code = ? AND receiver IS NULL");
      sqlite3_bind_int64(s.get(), 1, user.objectId);
      sqlite3_bind_int64(s.get(), 2, code);
      // MAX over no rows still returns one row, holding NULL, so it is the type check that
      // recognises a membership never bought. Several purchases give one entry with the latest
      // time.
      if (sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) == SQLITE_NULL) continue;
      w.StartObject();
      j.Key("code");
      // The code, product and totalCount go out as text and only lastUpdate as a number.
      j.String("1");
      j.Key("product");
      j.String(std::to_string(IntOf(*row, "product").value_or(0)));
      j.Key("totalCount");
      j.String("30");
      j.Key("lastUpdate");
      w.Int64(sqlite3_column_int64(s.get(), 0));
      w.EndObject();
    }
  w.EndArray();
  return Answer(j.Text());
}

// [user, token, "[codes]"]: each asked package's uses left for the player;
// packages are sold for money only, so none was used here.
CommandAnswer IsAvailablePopupStore(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  rapidjson::Document codes;
  const std::string text = call.Text(2);
  // The parameter is a string that itself holds JSON, such as "[3,7]", so it needs a parse of its
  // own.
  codes.Parse(text.c_str(), text.size());
  if (codes.HasParseError() || !codes.IsArray()) throw CommandError(kCodeExcept, "no code list");
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  for (const auto& code : codes.GetArray()) {
    if (!code.IsInt()) throw CommandError(kCodeExcept, "a code that is no number");
    const rapidjson::Value* row = call.master ? call.master->Find("PopupStoreData", code.GetInt()) : nullptr;
    // One unknown code refuses the whole request; no partial object is answered.
    if (row == nullptr) throw CommandError(kNotExistProduct, "no such package");
    j.Key(std::to_string(code.GetInt()));
    w.Int64(IntOf(*row, "buyCount").value_or(0));
  }
  w.EndObject();
  return Answer(j.Text());
}

}  // namespace

// The handlers keep a reference to cards, so it must outlive the table.
void AddStoreCommands(CommandTable& table, CardModule& cards) {
  table.Add("Store", "buyRecommendItem", [&cards](const CommandCall& c) { return BuyRecommend(c, cards); });
  table.Add("Store", "buySpecialItem", [&cards](const CommandCall& c) { return BuySpecial(c, cards); });
  const Goods rhythm{"RhythmPointStoreData", "rhythmPoint", "buyRhythmPoint"};
  const Goods headphone{"HeadphoneStoreData", "headphone", "buyHeadphone"};
  const Goods pack{"CardStoreData", "cardPack", "buyCardPack"};
  // The handler copies its goods, because these locals are gone when the method returns while the
  // table still holds the handler.
  for (const Goods& goods : {rhythm, headphone, pack}) {
    // One method for both forms: the gift carries the receiver and the words.
    table.Add("Store", goods.tag, [&cards, goods](const CommandCall& c) {
      // Only a list of exactly five is a gift. Any other size goes to BuyGoods, whose own check
      // expects three.
      return c.params.Size() == 5 ? Gift(c, goods) : BuyGoods(c, cards, goods);
    });
  }
  table.Add("Store", "buyInvenExpand", [&cards](const CommandCall& c) { return BuyInvenExpand(c, cards); });
  table.Add("Store", "getBuyCount", GetBuyCount);
  table.Add("Store", "getLimitedBuyCount", GetLimitedBuyCount);
  table.Add("Store", "getPurchaseEvent", GetPurchaseEvent);
  table.Add("Store", "getConsumableItemCount", GetConsumableItemCount);
  table.Add("Store", "getMembership", GetMembership);
  table.Add("Store", "isAvailablePopupStore", IsAvailablePopupStore);
  // The point rewards have their own rows (point_reward_commands.cpp).
}

}  // namespace gn::devserver
