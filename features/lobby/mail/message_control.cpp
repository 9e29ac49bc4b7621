/*
 * Keeps a local copy of the account's mail and runs the mail box's server calls. GetMessageList
 * pulls the notices, then the mail list if it is due, and Open rebuilds the copy from the account
 * table along with the display list and the new mark. The mark comes from comparing the copy with
 * the ids last saved in the user's preferences. Takes go through one shared tail into
 * TakeAttachment_Step2, which reports and registers the grants before the caller hears back. All
 * of it shares one static state without a lock.
 */
#include "features/lobby/mail/message_control.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/shell/time_control.h"
#include "client/client.h"
#include "client/command/account_tables.h"
#include "client/command/post_box.h"
#include "data/asset/asset_path_control.h"
#include "data/tuning_values.h"
#include "engine/time/time.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_book_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/store/catalogue/payment_category_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/json/json.h"
#include "foundation/time_extension.h"
#include "services/tracking/tracking_business_control.h"

namespace gn {

namespace {

// The saved ids are msg_0, msg_1 and so on, with msg_count telling how many. Renaming these keys
// would orphan the saved ids and make old mail look new.
constexpr std::string_view kMsgCount = "msg_count";
constexpr std::string_view kMsgKey = "msg_{0}";
constexpr int64_t kSelectCardCap = 999;

// The index holds positions in map, so map must not be reordered or have entries removed without
// rebuilding it. displayList holds copies in its own order, to which the index does not apply.
struct State {
  bool opened = false;
  std::vector<MessageControl::Data> map;  // table order
  std::unordered_map<int64_t, size_t> index;
  std::vector<MessageControl::Data> displayList;
  bool isNewMark = false;
  bool isNewInventoryFullMessage = false;
  double messageRefreshTime = 0;
};

State& S() {
  static State state;
  return state;
}

// A text is a locale reference only when it starts with the marker.
bool ReadLocale(const std::string& text, std::string& out) {
  if (text.starts_with(MessageControl::kLocaleMarker)) {
    out = text.substr(MessageControl::kLocaleMarker.size());
    return true;
  }
  out = text;
  return false;
}

std::string IdKey(int32_t index) { return Format(kMsgKey, index); }

// Counts from the start of the program, so changes to the device's clock don't affect it, and a
// value from it means nothing in a later run.
double RunningTime() { return engine::Time::realtimeSinceStartupAsDouble(); }

// The grants of a take's answer; `takeOnly` keeps those of a mail attachment.
MessageControl::Grants GrantsOf(const PostBox::Grants& answer, bool takeOnly) {
  // A missing answer stays distinct from an empty list all the way to the caller.
  if (!answer) return std::nullopt;
  std::vector<RecentProvide> list;
  list.reserve(answer->size());
  for (const RecentProvide& grant : *answer)
    if (!takeOnly || grant.IsTakeAttachment()) list.push_back(grant);
  return list;
}

// The shared end of the three takes. A failed call reports its code, or -1 without a handle, and
// skips the second step, so nothing is tracked or registered for it.
PostBox::GrantsCallback TakeTail(bool takeOnly, MessageControl::TakeAttachmentCallback callback) {
  return [takeOnly, callback = std::move(callback)](const PostBox::Handle& handle, const PostBox::Grants& answer) {
    if (!handle || !handle->isSucceed()) {
      if (callback) callback(handle ? handle->code() : -1, std::nullopt);
      return;
    }
    MessageControl::TakeAttachment_Step2(GrantsOf(answer, takeOnly), callback);
  };
}

}  // namespace

MessageControl::Data::Data(std::shared_ptr<Message> raw) : Raw(std::move(raw)) {
  // The message is dereferenced, so it must not be null; Open skips empty table entries for this
  // reason.
  isLocale_ = ReadLocale(Raw->subject, subject_);
  // ReadLocale stands left of the || so that it always runs. The other way round, a locale subject
  // would skip the call and leave the description empty.
  isLocale_ = ReadLocale(Raw->description, description_) || isLocale_;
}

DateTime MessageControl::Data::ExpiredTime() const {
  try {
    return TimeExtension::MsToDateTime(Raw->expiredAt);
  } catch (const std::exception&) {
    // A time outside the date range becomes the nearest end: a negative one counts as long past, a
    // huge one as never reached.
    return Raw->expiredAt < 0 ? DateTime::MinValue : DateTime::MaxValue;
  }
}

bool MessageControl::Data::IsCardProvideItem() const {
  // The store's rule of card kinds, limited card choices (62, 63) included.
  return Raw->provideItem.has_value() && PaymentCategoryControl::PaymentCard::IsPaymentTypeCard(*Raw->provideItem);
}

// Mail that isn't limited never expires. Limited mail is expired from the exact moment on, not
// just after it.
bool MessageControl::Data::IsExpired(DateTime now) const { return Raw->isLimited && ExpiredTime() <= now; }

bool MessageControl::Data::CheckSelectCardFull() const {
  if (!Raw->provideItem || !Raw->quantity) return false;
  const PaymentCategory kind = *Raw->provideItem;
  if (kind != PaymentCategory::SELECT_ARTIST && kind != PaymentCategory::SELECT_GROUP) return false;
  const int64_t held = UserControl::FindSelectCardCount(kind, ConverterGrade(Raw->provideItemSub));
  // Reaching the cap is still allowed: with 990 held, 9 more make 999 and fit, while 10 more make
  // 1000 and count as full.
  return held + *Raw->quantity >= kSelectCardCap + 1;
}

int32_t MessageControl::Data::ConverterGrade(std::string_view itemSub) {
  if (itemSub == "R") return 0;
  if (itemSub == "S") return 1;
  if (itemSub == "A") return 2;
  if (itemSub == "B") return 3;
  // Any other text, an empty one included, falls into this last grade.
  return 4;
}

int32_t MessageControl::RefreshTime() { return TuningValues::Get<int32_t>("MessageControl.RefreshTime"); }

void MessageControl::Open(bool isFullMessage) {
  State& s = S();
  // The flag and the old ids must be read before Close, which clears both.
  const bool hadMap = s.opened;
  std::unordered_set<int64_t> earlier;
  if (hadMap)
    for (const Data& mail : s.map) earlier.insert(mail.ObjectID());
  Close();
  s.opened = true;
  s.isNewInventoryFullMessage = false;
  s.map.reserve(std::max<size_t>(16, AccountTables::Messages().Count()));
  using Table = AccountTable<int64_t, Message>::Table;
  // With the table not opened, the box still opens, just empty.
  if (Table::IsOpened()) {
    for (const auto* node = Table::First(); node != nullptr; node = node->Next()) {
      if (!node->Value) continue;
      // The position is taken before the append, so it is the slot the new entry gets. Skipped
      // nodes leave no gap.
      s.index[node->Key] = s.map.size();
      s.map.emplace_back(node->Value);
    }
  }
  // On the first open there is nothing to compare with, so the caller's flag decides. On later
  // opens that flag is ignored, and only an inventory-full mail that wasn't there before sets the
  // mark.
  if (!hadMap) {
    s.isNewInventoryFullMessage = isFullMessage;
  } else {
    for (const Data& mail : s.map)
      if (!earlier.count(mail.ObjectID()) && mail.IsInvenFullMsg()) s.isNewInventoryFullMessage = true;
  }
  UpdateDisplayList();
  MessageListCompare();
}

void MessageControl::Close() {
  State& s = S();
  // Only the lists go. The new marks and the refresh time outlive a close.
  if (!s.opened) return;
  s.opened = false;
  s.map.clear();
  s.index.clear();
  s.displayList.clear();
}

bool MessageControl::IsOpened() { return S().opened; }
const std::vector<MessageControl::Data>& MessageControl::Map() { return S().map; }
const std::vector<MessageControl::Data>& MessageControl::DisplayList() { return S().displayList; }

const MessageControl::Data* MessageControl::Find(int64_t id) {
  const State& s = S();
  if (!s.opened) return nullptr;
  auto found = s.index.find(id);
  // The pointer leads into map and is valid only until the next Open or Close.
  return found == s.index.end() ? nullptr : &s.map[found->second];
}

bool MessageControl::IsNewMark() { return S().isNewMark; }
void MessageControl::SetIsNewMark(bool value) { S().isNewMark = value; }
bool MessageControl::IsNewInventoryFullMessage() { return S().isNewInventoryFullMessage; }
void MessageControl::SetIsNewInventoryFullMessage(bool value) { S().isNewInventoryFullMessage = value; }
double MessageControl::MessageRefreshTime() { return S().messageRefreshTime; }

void MessageControl::UpdateDisplayList() {
  State& s = S();
  if (!s.opened) return;
  // Read once, so the whole list is judged against the same moment.
  const DateTime now = TimeControl::CurrentTime();
  s.displayList.clear();
  s.displayList.reserve(s.map.size());
  for (const Data& mail : s.map)
    if (!mail.IsExpired(now)) s.displayList.push_back(mail);
  // Highest id first, the 64-bit ids compared directly.
  std::stable_sort(s.displayList.begin(), s.displayList.end(),
                   [](const Data& a, const Data& b) { return a.ObjectID() > b.ObjectID(); });
}

void MessageControl::MessageListCompare() {
  State& s = S();
  s.isNewMark = false;
  const int32_t n = MessageCount();
  if (n > 0) {
    std::unordered_set<int64_t> seen;
    // An entry that can't be read is left out, so its mail counts as new.
    for (int32_t i = 0; i < n; ++i)
      if (auto id = GetMessageID(i)) seen.insert(*id);
    // Checks the whole copy, so expired mail that the display list leaves out can also set the
    // mark.
    for (const Data& mail : s.map)
      if (!seen.count(mail.ObjectID())) s.isNewMark = true;
  } else {
    // With no saved ids, having mail at all is enough.
    s.isNewMark = !s.map.empty();
  }
}

int32_t MessageControl::MessageCount() { return UserControl::Prefs::GetInt(kMsgCount, 0); }

std::optional<int64_t> MessageControl::GetMessageID(int32_t index) {
  const std::string text = UserControl::Prefs::GetString(IdKey(index));
  int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be a number: an absent key that reads as empty, or "12a", gives no id.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

void MessageControl::SetMessageID(int32_t index, int64_t key) {
  // Saved as text because the ids are 64-bit, while the integer preferences used here are read as
  // 32-bit.
  UserControl::Prefs::SetString(IdKey(index), std::to_string(key), false);
}

void MessageControl::DeleteMessageID(int32_t index) { UserControl::Prefs::DeleteKey(IdKey(index)); }

bool MessageControl::HasReceipt() {
  const DateTime now = TimeControl::CurrentTime();
  // Expiry is tested again because mail may have run out since the display list was built.
  for (const Data& mail : S().displayList)
    if (!mail.IsExpired(now) && mail.IsReceipt()) return true;
  return false;
}

void MessageControl::MessageListSaveForClient() {
  const State& s = S();
  // While the box is closed the copy is empty, so saving then would delete every saved id and
  // write a count of 0.
  const int32_t count = static_cast<int32_t>(s.map.size());
  for (int32_t i = 0; i < count; ++i) SetMessageID(i, s.map[static_cast<size_t>(i)].ObjectID());
  // The old count must be read before it is overwritten. Going from 5 mails to 3 rewrites msg_0 to
  // msg_2 and deletes msg_3 and msg_4.
  const int32_t old = MessageCount();
  for (int32_t i = count; i < old; ++i) DeleteMessageID(i);
  UserControl::Prefs::SetInt(kMsgCount, count, false);
}

// Stores a deadline: at 100 seconds with an interval of 60, an unforced list pull is held back
// until the clock has passed 160.
void MessageControl::ResetMessageRefreshTime() { S().messageRefreshTime = RunningTime() + RefreshTime(); }

MessageControl::ConvertedDescription MessageControl::ConvertDescription(int64_t objectID, const std::string& text) {
  ConvertedDescription out;
  DescriptionResponse body;
  std::string error;
  // Text that doesn't parse as JSON is a plain mail and is shown as it came.
  if (!Json::TryRead(text, body, &error)) {
    out.bodyText = text;
    return out;
  }
  if (!body.image.empty())
    out.imageDownloadPath =
        AssetPathControl::ToImagePath(body.image, AssetPathControl::PATH_FOLDER_IMAGE_MESSAGE(), std::to_string(objectID));
  if (!body.href.empty()) {
    out.imageLink = AbsoluteUri::TryParse(body.href);
    if (!out.imageLink) {
      // A link that can't be parsed makes the raw text the body, though an image path set above is
      // kept.
      out.bodyText = text;
      return out;
    }
  }
  out.bodyText = std::move(body.text);
  return out;
}

void MessageControl::GetMessageList(bool isForce, std::function<void(int32_t)> callback) {
  PostBox::pullNoticeMessage([isForce, callback = std::move(callback)](
                                 const PostBox::Handle& handle,
                                 const std::optional<std::vector<SimpleNotice>>& notices, int32_t version) mutable {
    if (!handle || !handle->isSucceed()) {
      if (callback) callback(handle ? handle->code() : -1);
      return;
    }
    if (notices) {
      // The notices are replaced only when their version differs from the stored one.
      if (version != ServerNoticeControl::ServerNoticeVersion()) ServerNoticeControl::SetData(*notices);
      ServerNoticeControl::SetServerNoticeVersion(version);
    }
    // Too early and not forced: the caller still gets 1000, the success code here, though only the
    // notices were refreshed.
    if (!(S().messageRefreshTime < RunningTime()) && !isForce) {
      if (callback) callback(1000);
      return;
    }
    PostBox::getMessageList([callback = std::move(callback)](const PostBox::Handle& list) {
      if (!list || !list->isSucceed()) {
        if (callback) callback(list ? list->code() : -1);
        return;
      }
      // Set only after a successful pull, so a failed one can be tried again at once.
      ResetMessageRefreshTime();
      // The client's flag has to be read before the next line clears it.
      Open(Client::isNewMessage());
      Client::SetIsNewMessage(false);
      if (callback) callback(1000);
    });
  });
}

void MessageControl::TakeAttachment(bool /*isInvenFullMsg*/, int64_t objectID, bool isLimited,
                                    TakeAttachmentCallback callback) {
  PostBox::takeAttachment(TakeTail(true, std::move(callback)), objectID, isLimited);
}

void MessageControl::TakeAttachmentAll(TakeAttachmentCallback callback) {
  PostBox::takeAttachmentAll(TakeTail(true, std::move(callback)));
}

void MessageControl::TakeAttachedCard(int64_t messageID, int32_t cardCode, bool isLimited,
                                      TakeAttachmentCallback callback) {
  // Here the grants are passed on whole, while the other two takes keep only those marked as a
  // mail attachment.
  PostBox::takeAttachmentSelectItem(TakeTail(false, std::move(callback)), messageID, cardCode, isLimited);
}

void MessageControl::TakeAttachment_Step2(Grants list, TakeAttachmentCallback callback) {
  // Stands in for missing grants, and being static it outlives the calls that take it by
  // reference.
  static const std::vector<RecentProvide> none;
  TrackingBusinessControl::SendProvideList(list ? *list : none, "normal", "message");
  // The list is moved only after tracking has read it. Shared ownership keeps it alive until the
  // card book calls back, which may be after this method has returned.
  auto shared = std::make_shared<Grants>(std::move(list));
  CardBookControl::RegistWithProvideList(
      *shared ? **shared : none,
      [shared, callback = std::move(callback)](int32_t result) {
        // The caller gets the original grants, so a missing list arrives as missing even though an
        // empty one was registered.
        if (callback) callback(result, *shared);
      },
      "", false);
}

void MessageControl::Delete(int64_t objectID, std::function<void(int32_t)> callback) {
  PostBox::delete_(
      [callback = std::move(callback)](const PostBox::Handle& handle) {
        // The local copy is left alone, so the deleted mail stays in Map and DisplayList until the
        // next Open rebuilds them.
        if (callback) callback(handle && handle->isSucceed() ? 1000 : (handle ? handle->code() : -1));
      },
      objectID);
}

}  // namespace gn
