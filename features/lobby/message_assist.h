#pragma once
// The mail box's flows: the list popup opened after the mail-box help, the
// rows and texts built from the mail store, and what its buttons do: take one
// attachment (from the list or the opened mail), take all, open, delete,
// touch a mail's picture, and the two ad buttons. A take shows its rewards,
// then runs the selectable-card follow-up and after it the point-reward one.
// Every flow on one mail tests that mail's expiry again before it acts.
//
// The caller of `Open` hears exactly once: when the list popup closes, with
// its result; when the opening fetch fails or a picture link leaves the mail
// box, with a result that is not OK; and when the mail box is opened again
// while it runs, with a result that is not OK before the new opening starts.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui/popup.h"
#include "client/model/recent_provide.h"
#include "features/lobby/mail/message_contents_popup.h"
#include "features/lobby/mail/message_list_popup.h"

namespace gn {

class MessageAssist {
 public:
  static constexpr int32_t TEXT_ICON = 70401001, TEXT_TITLE = 70402001, TEXT_EMPTY = 70403009,
                           TEXT_NOTICE = 70403008, TEXT_RECEIPT_ALL = 70504002;
  // The gift text ({0} = quantity) of a gift mail whose kind has none of its own.
  static constexpr int32_t kGiftOtherText = 10700135;

  static void Open(Popup::OnResultCallback callback);
  // For callers that only wait for the mail box to be done.
  static void Open(std::function<void()> callback);
  static void Close();
  static bool IsOpened();

  static MessageListPopup::Params MessageDataToMessageParam();
  // Fetches the list again and, when a popup is given and still there, refills it.
  static void UpdateMessage(MessageListPopup* messagePopup, std::function<void()> done = {});
  static void RefreshAdButton(MessageListPopup* popup);

  static void OnMessageItemAllReceipt(MessageListPopup* list);
  static void OnMessageItemReceipt(int64_t objectId, MessageListPopup* list);
  static void OnMessageItemDelete(int64_t objectId, MessageListPopup* list);
  static void OnMessageItemDetail(int64_t objectId, MessageListPopup* list);
  static void OnClickedAd(MessageListPopup* list);
  static void OnClickedAdOfferwall(MessageListPopup* list);
  static void OnMessageContentsItemReceipt(int64_t objectId, MessageContentsPopup* contents);
  static void OnMessageDetailItemImage(const AbsoluteUri& uri, MessageContentsPopup* contents);

  static void OpenProvide(const std::vector<RecentProvide>& items, std::function<void(bool)> callback);
  static void OpenSelectCard(Popup* pop, int64_t messageID, bool isLimited, std::function<void(bool)> callback);
  static void OpenPointRewardSelect(Popup* pop, int64_t messageID, bool isLimited, std::function<void(bool)> callback);
};

}  // namespace gn
