/*
 * Turns mail and promotion requests into server calls and shapes their answers for the caller.
 * Every method follows one path: it looks up its row by name, wraps the caller's callback in an
 * adapter that reads the answer, packs the parameters in order and hands all three to Send. Most
 * adapters only parse and pass on. The mail list is the exception that also changes shared state,
 * since it refills the account's mail table before the caller hears of it. The held notice version
 * is read from ServerNoticeControl at the moment of the call.
 */
#include "client/command/post_box.h"

#include "client/command/account_tables.h"
#include "client/network_handler.h"
#include "features/lobby/notice/server_notice_control.h"

namespace gn {

namespace {

using P = AnswerPattern;
using Handle = Client::Handle;
using CommandAnswer::Kind;

// The first column is the key the methods give to FindRow, so a renamed row needs the same change
// in its method. The last column states how the answer is treated and has to agree with the
// adapter built below: Pass goes with PassOn, Refill with the table refill in getMessageList.
constexpr CommandRow kPostBoxRows[] = {
    {"takeAttachment", "PostBox", "takeAttachment", false, kPrefixToken, P::Parse},
    {"takeAttachmentAll", "PostBox", "takeAttachmentAll", false, kPrefixToken, P::Parse},
    {"takeAttachmentSelectItem", "PostBox", "takeAttachmentSelectItem", false, kPrefixToken, P::Parse},
    {"delete", "PostBox", "delete", false, kPrefixToken, P::Pass},
    {"pullNoticeMessage", "PostBox", "pullNoticeMessage", false, kPrefixToken, P::Parse},
    {"getMessageList", "PostBox", "getMessageList", false, kPrefixToken, P::Refill},
};

// The key and the server method can differ: getGMEvent calls getGMEventInfo, and
// getUpdateNoticeData calls getNoticePopupData. These two rows also carry 0 instead of
// kPrefixToken, which matches their methods sending parameters without WithUser.
constexpr CommandRow kPromotionRows[] = {
    {"getNewsData", "Promotion", "getNewsData", false, kPrefixToken, P::Parse},
    {"getAdminInfo", "Promotion", "getAdminInfo", false, kPrefixToken, P::Parse},
    {"provideAdminReward", "Promotion", "provideAdminReward", false, kPrefixToken, P::Parse},
    {"getCollectEventInfo", "Promotion", "getCollectEventInfo", false, kPrefixToken, P::Parse},
    {"playGotcha", "Promotion", "playGotcha", false, kPrefixToken, P::Parse},
    {"getGMEvent", "Promotion", "getGMEventInfo", false, 0, P::Parse},
    {"getUpdateNoticeData", "Promotion", "getNoticePopupData", false, 0, P::Parse},
};

// Absent and empty are different answers: nullopt means no list could be read, an empty vector
// means the server sent one with no entries.
template <class T>
using Listed = std::optional<std::vector<T>>;

}  // namespace

// The span points into a constexpr array of static storage, so it stays valid for the whole run.
std::span<const CommandRow> PostBox::Table() { return kPostBoxRows; }
std::span<const CommandRow> Promotion::Table() { return kPromotionRows; }

// The object ID needs the 64-bit slot: 9000000000 does not fit in 32 bits.
PostBox::Handle PostBox::takeAttachment(GrantsCallback callback, int64_t messageObjectID, bool isLimited) {
  return Send(FindRow(kPostBoxRows, "takeAttachment"),
              CommandAnswer::ParseTo<std::vector<RecentProvide>>(std::move(callback), Kind::Array, true),
              WithUser({I64(messageObjectID), isLimited}));
}

PostBox::Handle PostBox::takeAttachmentAll(GrantsCallback callback) {
  return Send(FindRow(kPostBoxRows, "takeAttachmentAll"),
              CommandAnswer::ParseTo<std::vector<RecentProvide>>(std::move(callback), Kind::Array, true), WithUser());
}

// Here the card code takes a 32-bit slot, so 70000 arrives whole; a 16-bit slot would turn it into
// 4464 (70000 - 65536).
PostBox::Handle PostBox::takeAttachmentSelectItem(GrantsCallback callback, int64_t messageID, int32_t cardCode,
                                                  bool isLimited) {
  return Send(FindRow(kPostBoxRows, "takeAttachmentSelectItem"),
              CommandAnswer::ParseTo<std::vector<RecentProvide>>(std::move(callback), Kind::Array, true),
              WithUser({I64(messageID), I32(cardCode), isLimited}));
}

// Nothing is parsed, and the account's mail table is not touched here; the caller gets the handle
// alone.
PostBox::Handle PostBox::delete_(std::function<void(const Handle&)> callback, int64_t messageObjectID) {
  return Send(FindRow(kPostBoxRows, "delete"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({I64(messageObjectID)}));
}

// The 16-bit slot wraps larger versions: a held 40000 travels as -25536 (40000 - 65536). The
// version in the answer goes to the callback only and is not stored here.
PostBox::Handle PostBox::pullNoticeMessage(
    std::function<void(const Handle&, const std::optional<std::vector<SimpleNotice>>&, int32_t)> callback) {
  return Send(FindRow(kPostBoxRows, "pullNoticeMessage"),
              [callback = std::move(callback)](const Handle& h) {
                // These defaults are what the caller receives when the answer cannot be read, so a
                // failure shows as no notices and version 0.
                Listed<SimpleNotice> notices;
                int32_t version = 0;
                if (auto stage = CommandAnswer::Read<StageStart>(h, Kind::Object, true)) {
                  notices = std::move(stage->simpleNotice);
                  version = stage->version;
                }
                // Calling an empty std::function throws, hence the test before the call.
                if (callback) callback(h, notices, version);
              },
              WithUser({I16(ServerNoticeControl::ServerNoticeVersion())}));
}

PostBox::Handle PostBox::getMessageList(std::function<void(const Handle&)> callback) {
  return Send(FindRow(kPostBoxRows, "getMessageList"),
              [callback = std::move(callback)](const Handle& h) {
                // The refill comes before the callback, so a caller that looks at the mail table
                // from its callback sees the new list. It also happens when no callback was given.
                // An unreadable answer skips Open and leaves the old rows in place.
                if (auto mails = CommandAnswer::Read<std::vector<Message>>(h, Kind::Array, false))
                  AccountTables::Messages().Open(std::move(*mails));
                if (callback) callback(h);
              },
              WithUser());
}

Promotion::Handle Promotion::getNewsData(std::function<void(const Handle&, const Listed<News>&)> callback) {
  return Send(FindRow(kPromotionRows, "getNewsData"),
              CommandAnswer::ParseTo<std::vector<News>>(std::move(callback), Kind::Array, true), WithUser());
}

Promotion::Handle Promotion::getAdminInfo(std::function<void(const Handle&, const Listed<ADInfo>&)> callback) {
  return Send(FindRow(kPromotionRows, "getAdminInfo"),
              CommandAnswer::ParseTo<std::vector<ADInfo>>(std::move(callback), Kind::Array, true), WithUser());
}

// The enum goes out as its number in a 16-bit slot; ADType::Reward, for one, travels as 3.
Promotion::Handle Promotion::provideAdminReward(std::function<void(const Handle&, const Listed<RecentProvide>&)> callback,
                                                ADType type) {
  return Send(FindRow(kPromotionRows, "provideAdminReward"),
              CommandAnswer::ParseTo<std::vector<RecentProvide>>(std::move(callback), Kind::Array, true),
              WithUser({I16(static_cast<int64_t>(type))}));
}

Promotion::Handle Promotion::getCollectEventInfo(
    std::function<void(const Handle&, const std::optional<CollectEventInfo>&)> callback, int32_t code) {
  return Send(FindRow(kPromotionRows, "getCollectEventInfo"),
              CommandAnswer::ParseTo<CollectEventInfo>(std::move(callback), Kind::Object, true),
              WithUser({I16(code)}));
}

// The code uses 32 bits here but 16 in getCollectEventInfo, so a code above 32767 reaches the
// server unchanged only through this call.
Promotion::Handle Promotion::playGotcha(std::function<void(const Handle&, const std::optional<PlayGotcha>&)> callback,
                                        int32_t code, CollectEventBoxOpenType type) {
  return Send(FindRow(kPromotionRows, "playGotcha"),
              CommandAnswer::ParseTo<PlayGotcha>(std::move(callback), Kind::Object, true),
              WithUser({I32(code), I16(static_cast<int64_t>(type))}));
}

// The same held version that pullNoticeMessage wraps to 16 bits keeps its value here: 40000 is
// sent as 40000.
Promotion::Handle Promotion::getGMEvent(std::function<void(const Handle&, const std::optional<GameEventInfo>&)> callback) {
  return Send(FindRow(kPromotionRows, "getGMEvent"),
              CommandAnswer::ParseTo<GameEventInfo>(std::move(callback), Kind::Object, true),
              {I32(ServerNoticeControl::ServerNoticeVersion())});
}

Promotion::Handle Promotion::getUpdateNoticeData(
    std::function<void(const Handle&, const std::optional<UpdateNotice>&)> callback) {
  return Send(FindRow(kPromotionRows, "getUpdateNoticeData"),
              [callback = std::move(callback)](const Handle& h) {
                std::optional<UpdateNotice> notice;
                if (auto list = CommandAnswer::Read<std::vector<UpdateNoticeInfo>>(h, Kind::Array, true)) {
                  // The wrapper is created only once a list was read, so an empty list still gives
                  // a present notice with no entries. The answer is a bare array without a
                  // version, so that field keeps its initial 0.
                  notice.emplace();
                  notice->noticeInfo = std::move(*list);
                }
                if (callback) callback(h, notice);
              },
              {});
}

}  // namespace gn
