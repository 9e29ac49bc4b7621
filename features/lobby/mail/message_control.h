#pragma once
// The player's mail box as the client holds it: the mails of the last list
// fetch by id, the display list of the mails that had not expired (highest
// id first), the new-mail mark against the ids the player has seen (kept in
// the player's preferences), and the mail box's server calls: the list
// (after the ticker's notice pull), the three takes of attachments and the
// delete. A take reports its grants to analytics and registers granted cards
// in the card book before the caller gets them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/mail_records.h"
#include "client/model/recent_provide.h"
#include "data/cdn/download_path.h"
#include "foundation/absolute_uri.h"
#include "foundation/date_time.h"

namespace gn {

class MessageControl {
 public:
  static constexpr std::string_view kLocaleMarker = "Locale@";
  static constexpr std::string_view kInvenFullSubject = "Locale@1";
  static constexpr std::string_view kGiftSubject = "Locale@9";

  // One mail with its locale references resolved: a text that starts with
  // "Locale@" is a reference, and the code after the marker is kept. Other
  // texts (a player's words among them) stay exactly as received.
  class Data {
   public:
    explicit Data(std::shared_ptr<Message> raw);
    std::shared_ptr<Message> Raw;

    const std::string& Subject() const { return subject_; }
    const std::string& Description() const { return description_; }
    // Either text was a locale reference: the screens read both as codes.
    bool IsLocale() const { return isLocale_; }

    int64_t ObjectID() const { return Raw->objectID; }
    const std::optional<PaymentCategory>& PaymentCat() const { return Raw->provideItem; }
    const std::optional<int32_t>& Quantity() const { return Raw->quantity; }
    const std::optional<std::string>& Sender() const { return Raw->sender; }
    MessageType Type() const { return Raw->type; }
    const std::string& provideItemSub() const { return Raw->provideItemSub; }
    bool isLimited() const { return Raw->isLimited; }
    const std::string& SubjectRaw() const { return Raw->subject; }
    const std::string& DescriptionRaw() const { return Raw->description; }
    MessageStatus Status() const { return Raw->status; }
    void SetStatus(MessageStatus status) { Raw->status = status; }

    // The expiry as a date; the latest date when the count lies outside the
    // date range (the mail never expires on the client then).
    DateTime ExpiredTime() const;
    bool IsManagerSend() const { return !Raw->sender.has_value(); }
    bool IsInvenFullMsg() const { return Raw->subject == kInvenFullSubject; }
    bool IsGiftMsg() const { return Raw->subject == kGiftSubject; }
    bool IsReceipt() const { return Raw->provideItem.has_value() && Raw->quantity.has_value(); }
    bool IsCardProvideItem() const;
    // Only a limited mail expires: its expiry at or before now.
    bool IsExpired(DateTime now) const;
    // Taking it would pass the select-ticket cap: held + quantity >= 1000.
    bool CheckSelectCardFull() const;
    // "R" 0, "S" 1, "A" 2, "B" 3, anything else 4.
    static int32_t ConverterGrade(std::string_view itemSub);

   private:
    std::string subject_;
    std::string description_;
    bool isLocale_ = false;
  };

  // The body of a mail written as JSON: a picture above the text, the link
  // the picture opens, and the text.
  struct DescriptionResponse {
    std::string image;
    std::string href;
    std::string text;
    GN_JSON_BIND(DescriptionResponse) {
      GN_JSON_FIELD(image);
      GN_JSON_FIELD(href);
      GN_JSON_FIELD(text);
    }
  };
  struct ConvertedDescription {
    std::optional<WWWFile::DownloadPath> imageDownloadPath;  // "message/{id}"
    std::optional<AbsoluteUri> imageLink;
    std::string bodyText;
  };

  using Grants = std::optional<std::vector<RecentProvide>>;
  using TakeAttachmentCallback = std::function<void(int32_t result, const Grants& list)>;

  // Seconds between two unforced list fetches: 300 or the configuration's.
  static int32_t RefreshTime();

  static void Open(bool isFullMessage);
  static void Close();
  static bool IsOpened();
  // Every fetched mail, in table order.
  static const std::vector<Data>& Map();
  static const std::vector<Data>& DisplayList();
  static const Data* Find(int64_t id);
  static bool IsNewMark();
  static void SetIsNewMark(bool value);
  static bool IsNewInventoryFullMessage();
  static void SetIsNewInventoryFullMessage(bool value);
  // The running time before which an unforced fetch is skipped.
  static double MessageRefreshTime();

  static void UpdateDisplayList();
  static void MessageListCompare();
  static int32_t MessageCount();
  // The seen id at an index; none when missing or not a number.
  static std::optional<int64_t> GetMessageID(int32_t index);
  static void SetMessageID(int32_t index, int64_t key);
  static void DeleteMessageID(int32_t index);
  static bool HasReceipt();
  static void MessageListSaveForClient();
  static void ResetMessageRefreshTime();
  static ConvertedDescription ConvertDescription(int64_t objectID, const std::string& text);

  // Pulls the notices, then fetches the list when forced or due; calls back
  // once with 1000 or the failure code.
  static void GetMessageList(bool isForce, std::function<void(int32_t)> callback);
  static void TakeAttachment(bool isInvenFullMsg, int64_t objectID, bool isLimited, TakeAttachmentCallback callback);
  static void TakeAttachmentAll(TakeAttachmentCallback callback);
  static void TakeAttachedCard(int64_t messageID, int32_t cardCode, bool isLimited, TakeAttachmentCallback callback);
  static void TakeAttachment_Step2(Grants list, TakeAttachmentCallback callback);
  static void Delete(int64_t objectID, std::function<void(int32_t)> callback);
};

}  // namespace gn
