/*
 * Sends the store's requests and reads their answers. Each public command looks up its row, wraps
 * the callback, packs codes into slots of fixed width and passes the lot to Send. Purchases and
 * reward claims share one adapter that yields a list of grants, gifts pass the bare handle on, and
 * a few commands shape the answer themselves. The only store state used is the limited stock, read
 * from StoreControl when a recommended item is bought. Nothing here writes that state or checks a
 * balance.
 */
#include "client/command/store.h"

#include "client/network_handler.h"
#include "features/store/store_control.h"

namespace gn {

namespace {

using P = AnswerPattern;
using Handle = Client::Handle;
using CommandAnswer::Kind;

// Keys are distinct although server methods repeat. The "(gift)" suffix separates the two
// overloads that call the same method, since they differ in parameters and in how the answer is
// treated. The two select commands likewise both call selectItem. Only getLimitedBuyCount has no
// user prefix, and its method passes an empty parameter list to match.
constexpr CommandRow kRows[] = {
    {"buyRecommendItem", "Store", "buyRecommendItem", true, kPrefixToken, P::Parse},
    {"buyCardPack", "Store", "buyCardPack", true, kPrefixToken, P::Parse},
    {"buyHeadphone", "Store", "buyHeadphone", false, kPrefixToken, P::Parse},
    {"buyRhythmPoint", "Store", "buyRhythmPoint", false, kPrefixToken, P::Parse},
    {"buySpecialItem", "Store", "buySpecialItem", false, kPrefixToken, P::Parse},
    {"buyCardPack(gift)", "Store", "buyCardPack", false, kPrefixToken, P::Pass},
    {"buyHeadphone(gift)", "Store", "buyHeadphone", false, kPrefixToken, P::Pass},
    {"buyRhythmPoint(gift)", "Store", "buyRhythmPoint", false, kPrefixToken, P::Pass},
    {"buyInvenExpand", "Store", "buyInvenExpand", true, kPrefixToken, P::Pass},
    {"getBuyCount", "Store", "getBuyCount", false, kPrefixToken, P::Parse},
    {"getLimitedBuyCount", "Store", "getLimitedBuyCount", false, 0, P::Pass},
    {"getConsumableItemCount", "Store", "getConsumableItemCount", false, kPrefixToken, P::Parse},
    {"getMembership", "Store", "getMembership", false, kPrefixToken, P::Parse},
    {"isAvailablePopupStore", "Store", "isAvailablePopupStore", true, kPrefixToken, P::Parse},
    {"getPurchaseEvent", "Store", "getPurchaseEvent", true, kPrefixToken, P::Parse},
    {"getSelectCardItem", "Store", "selectItem", false, kPrefixToken, P::Parse},
    {"getSelectArtistCardItem", "Store", "selectItem", false, kPrefixToken, P::Parse},
    {"getStoreCardPackPoint", "Store", "getStoreCardPackPoint", true, kPrefixToken, P::Parse},
    {"getPointReward", "Store", "getPointReward", true, kPrefixToken, P::Parse},
};

const CommandRow& Row(std::string_view name) { return FindRow(kRows, name); }

// Shared by the commands that answer with granted items, so that they all read the result in the
// same way: an array, handed on as an optional list.
Client::Callback Grants(Store::GrantsCallback callback) {
  return CommandAnswer::ParseTo<std::vector<RecentProvide>>(std::move(callback), Kind::Array, true);
}

}  // namespace

std::span<const CommandRow> Store::Table() { return kRows; }

Store::Handle Store::buyRecommendItem(GrantsCallback callback, int32_t code) {
  // The lookup key is wrapped to 16 bits just as I16 wraps the code that is sent, so both name the
  // same item: 40000 becomes -25536 in each. The stock is a 64-bit count of which only the low 32
  // bits go out, so 4294967301 is sent as 5.
  const int64_t stock = StoreControl::FindLimitedCount(CSharp::WrapCast<int16_t>(code));
  return Send(Row("buyRecommendItem"), Grants(std::move(callback)), WithUser({I16(code), I32(stock)}));
}

// The gift overload shares this name, and the number of arguments decides which one is called.
Store::Handle Store::buyCardPack(GrantsCallback callback, int32_t code) {
  return Send(Row("buyCardPack"), Grants(std::move(callback)), WithUser({I16(code)}));
}

Store::Handle Store::buyHeadphone(GrantsCallback callback, int32_t code) {
  return Send(Row("buyHeadphone"), Grants(std::move(callback)), WithUser({I16(code)}));
}

Store::Handle Store::buyRhythmPoint(GrantsCallback callback, int32_t code) {
  return Send(Row("buyRhythmPoint"), Grants(std::move(callback)), WithUser({I16(code)}));
}

Store::Handle Store::buySpecialItem(GrantsCallback callback, int32_t code) {
  return Send(Row("buySpecialItem"), Grants(std::move(callback)), WithUser({I16(code)}));
}

// A gift takes the receiver's 64-bit ID and a text after the code. The answer is not read as
// grants, so the callback gets the handle alone.
Store::Handle Store::buyCardPack(Callback callback, int32_t code, int64_t targetUserObjectID, std::string description) {
  return Send(Row("buyCardPack(gift)"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({I16(code), I64(targetUserObjectID), Text(std::move(description))}));
}

Store::Handle Store::buyHeadphone(Callback callback, int32_t code, int64_t targetUserObjectID,
                                  std::string description) {
  return Send(Row("buyHeadphone(gift)"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({I16(code), I64(targetUserObjectID), Text(std::move(description))}));
}

Store::Handle Store::buyRhythmPoint(Callback callback, int32_t code, int64_t targetUserObjectID,
                                    std::string description) {
  return Send(Row("buyRhythmPoint(gift)"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({I16(code), I64(targetUserObjectID), Text(std::move(description))}));
}

Store::Handle Store::buyInvenExpand(Callback callback) {
  return Send(Row("buyInvenExpand"), CommandAnswer::PassOn(std::move(callback)), WithUser());
}

// The false makes a null result a failure: the callback then gets no list, and the handle's code
// reads ResponseCode::EXCEPT. The two list commands for consumables and memberships pass the same
// flag.
Store::Handle Store::getBuyCount(std::function<void(const Handle&, const Listed<RecommendBuyCount>&)> callback) {
  return Send(Row("getBuyCount"),
              CommandAnswer::ParseTo<std::vector<RecommendBuyCount>>(std::move(callback), Kind::Array, false),
              WithUser());
}

// Success here says nothing about the counts; the callback receives only the handle.
Store::Handle Store::getLimitedBuyCount(Callback callback) {
  return Send(Row("getLimitedBuyCount"), CommandAnswer::PassOn(std::move(callback)), {});
}

Store::Handle Store::getConsumableItemCount(
    std::function<void(const Handle&, const Listed<ConsumableItemCount>&)> callback) {
  return Send(Row("getConsumableItemCount"),
              CommandAnswer::ParseTo<std::vector<ConsumableItemCount>>(std::move(callback), Kind::Array, false),
              WithUser());
}

Store::Handle Store::getMembership(std::function<void(const Handle&, const Listed<MembershipReward>&)> callback) {
  return Send(Row("getMembership"),
              CommandAnswer::ParseTo<std::vector<MembershipReward>>(std::move(callback), Kind::Array, false),
              WithUser());
}

Store::Handle Store::isAvailablePopupStore(Callback callback, const std::vector<int16_t>& popupStoreCodeList,
                                           std::function<void(int32_t, int16_t)> availableListener) {
  // The codes are copied into the closure because the answer comes later, when the caller's vector
  // may be gone. The copy also fixes the order and the indexes that the listener sees.
  return Send(Row("isAvailablePopupStore"),
              [callback = std::move(callback), listener = std::move(availableListener),
               codes = popupStoreCodeList](const Handle& h) {
                rapidjson::Document doc;
                // The result is an object keyed by the decimal text of each store code. Walking
                // the codes rather than the members makes the order of the keys in the answer
                // irrelevant.
                if (CommandAnswer::ResultDocument(h, doc, Kind::Object, false)) {
                  for (size_t i = 0; i < codes.size(); ++i) {
                    int16_t count = 0;
                    // A missing code ends the loop, but calls already made to the listener stand.
                    // With codes 301 and 305 and the result {"301":7}, the listener gets (0, 7),
                    // then 305 is not found and the callback sees ResponseCode::EXCEPT. The read
                    // runs even without a listener, so the code reported does not depend on one.
                    if (!CommandAnswer::ReadMember(h, doc, std::to_string(codes[i]).c_str(), count)) break;
                    if (listener) listener(static_cast<int32_t>(i), count);
                  }
                }
                if (callback) callback(h);
              },
              WithUser({List(popupStoreCodeList)}));
}

Store::Handle Store::getPurchaseEvent(std::function<void(const Handle&, const Listed<PurchaseEventStatus>&)> callback) {
  return Send(Row("getPurchaseEvent"),
              CommandAnswer::ParseTo<std::vector<PurchaseEventStatus>>(std::move(callback), Kind::Array, true),
              WithUser());
}

// The store code keeps 64 bits while the card code is cut to 16, so the two must not be swapped.
Store::Handle Store::getSelectCardItem(GrantsCallback callback, int64_t storeCode, int32_t cardCode) {
  return Send(Row("getSelectCardItem"), Grants(std::move(callback)), WithUser({I64(storeCode), I16(cardCode)}));
}

// Uses the same server method as getSelectCardItem, with the group code in the second slot in
// place of a card code.
Store::Handle Store::getSelectArtistCardItem(
    std::function<void(const Handle&, const Listed<RecentProvide>&, const Listed<CardControl::Data>&)> callback,
    int64_t storeCode, int32_t groupCode) {
  GrantsCallback inner;
  // An empty callback must stay empty. Wrapped in the lambda it would look callable to the adapter
  // and then throw when the answer arrived.
  if (callback)
    inner = [callback = std::move(callback)](const Handle& h, const Listed<RecentProvide>& grants) {
      callback(h, grants, std::nullopt);
    };
  return Send(Row("getSelectArtistCardItem"), Grants(std::move(inner)), WithUser({I64(storeCode), I16(groupCode)}));
}

Store::Handle Store::getStoreCardPackPoint(
    std::function<void(const Handle&, const std::vector<PointRewardInfo>&)> callback, bool loginState) {
  return Send(Row("getStoreCardPackPoint"),
              [callback = std::move(callback)](const Handle& h) {
                auto list = CommandAnswer::Read<std::vector<PointRewardInfo>>(h, Kind::Array, true);
                // A failed read becomes an empty list, so the caller can tell it from a real empty
                // answer only by the handle's code.
                if (callback) callback(h, list.value_or(std::vector<PointRewardInfo>{}));
              },
              WithUser({loginState}));
}

// The slot is filled with null instead of being dropped, which keeps the parameter count the same
// and keeps "no card" apart from card code 0.
Store::Handle Store::getPointReward(GrantsCallback callback, int32_t code, std::optional<int32_t> cardCode) {
  return Send(Row("getPointReward"), Grants(std::move(callback)),
              WithUser({I16(code), cardCode ? I16(*cardCode) : ParamValue(nullptr)}));
}

}  // namespace gn
