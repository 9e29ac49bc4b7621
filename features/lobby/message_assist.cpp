/*
 * Runs the mail box: it fetches the mails, turns them into the list popup's rows and answers the
 * buttons of the list and of an opened mail. One shared state holds the waiting caller, the list
 * and a generation number, which answers arriving late compare before they touch anything. A
 * button handler looks its mail up again by id, checks it, sends the request and works on from the
 * callback, hiding its popup while another one is open. A single take leads through the reward
 * popup, the selectable card and the point reward. Popups are kept in an engine::Ref across these
 * waits and tested before use.
 */
#include "features/lobby/message_assist.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/shell/time_control.h"
#include "app/shell/type_utility.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/command/post_box.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "foundation/debug_x.h"
#include "engine/render/text_generator.h"
#include "engine/services/offerwall.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/point_reward/point_reward_assist.h"
#include "features/card_book/point_reward_control.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_group_assist.h"
#include "features/lobby/mail/message_control.h"
#include "features/reward/provide_control.h"
#include "features/settings/help/help_assist.h"
#include "features/store/catalogue/payment_category_control.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "services/ad/ad_assist.h"
#include "services/ad/ad_control.h"
#include "services/tracking/tracking_control.h"
#include "services/uri/uri_execute_control.h"

namespace gn {

namespace {

// Result codes that the request callbacks branch on. The two negative ones are told apart in the
// take-all, where each opens its own popup.
constexpr int32_t kOk = 1000;
constexpr int32_t kExceedMaxCardInventory = -7010;
constexpr int32_t kExceedMaxSelectCardInventory = -5106;

// A non-empty `pending` means that an opening still owes its caller an answer, and the steps of
// Open stop once it is empty. `generation` rises with each Open and Close, so a callback holding
// an older number no longer matches. `instance` is not cleared when the caller is answered, but by
// Close.
struct MessageAssistState {
  bool instance = false;
  uint64_t generation = 0;  // of the latest opening; older popups and answers are ignored
  Popup::OnResultCallback pending;
  engine::Ref<MessageListPopup> list;
};

MessageAssistState& S() {
  static MessageAssistState state;
  return state;
}

std::string L(int32_t code) { return LocaleControl::GetString(code); }

// The locale text of a decimal code; the text itself when it is no number.
std::string LocaleOf(const std::string& codeText) {
  // The whole text must be a number: "70204001" is looked up, while "12 mails" stops after "12"
  // and comes back unchanged. Empty text and numbers too large for int32_t also come back as they
  // are.
  int32_t code = 0;
  auto [p, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
  if (ec != std::errc() || p != codeText.data() + codeText.size()) return codeText;
  return L(code);
}

void PlaySelect() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Calls the caller of the latest opening once.
void Complete(Popup* popup, Popup::Result& result) {
  // Both fields are emptied before the call, so a callback that opens the mail box again finds a
  // clean state, and a second Complete finds nobody to call.
  Popup::OnResultCallback callback = std::exchange(S().pending, nullptr);
  S().list = nullptr;
  if (callback) callback(popup, result);
}

// The caller gets a null popup with a default result, so callbacks given to Open must not use the
// popup without a check.
void CompleteFailed() {
  Popup::Result failed;
  Complete(nullptr, failed);
}

// Null when the mail is no longer held. The handlers copy what their callbacks need, such as
// isLimited, before a request instead of capturing this pointer.
const MessageControl::Data* Mail(int64_t id) { return MessageControl::Find(id); }

bool Expired(const MessageControl::Data& data) { return data.IsExpired(TimeControl::CurrentTime()); }

// Uses the mails already held and sends no request, which is enough to bring a row up to date
// after its expiry; UpdateMessage fetches them first.
void Rebuild(MessageListPopup* list) {
  if (list) list->SetData(MessageAssist::MessageDataToMessageParam());
}

// Whether the card attachment would not fit in the inventory.
bool CardInventoryFull(const MessageControl::Data& data) {
  // With 195 cards of 200, a mail of 10 is refused (205 > 200) and one of 5 still fits (200). A
  // mail without a quantity counts as fitting. The sum is made in 64 bits so that a huge quantity
  // cannot overflow it.
  return data.IsCardProvideItem() && data.Quantity() &&
         static_cast<int64_t>(InventoryControl::CardMapCount()) + *data.Quantity() >
             static_cast<int64_t>(UserControl::CardInvenMaxCount());
}

// Show and Hide accept an empty reference because the popup may have closed while a request or
// another popup was running.
template <class P>
void Show(const engine::Ref<P>& pop) {
  if (pop) pop->Show();
}
template <class P>
void Hide(const engine::Ref<P>& pop) {
  if (pop) pop->Hide();
}

// The two follow-ups of a take, one after the other: the selectable card,
// then the point reward; `done` hears once both have called back.
void FollowUps(Popup* pop, int64_t id, bool isLimited, std::function<void(bool)> onSelect,
               std::function<void(bool)> onPoint, std::function<void()> done) {
  // A false answer from the first step does not stop the second, and `done` runs whatever the two
  // answered. The popup is read from `ref` again for the second step because `onSelect` may have
  // closed it by then.
  engine::Ref<Popup> ref(pop);
  MessageAssist::OpenSelectCard(pop, id, isLimited, [ref, id, isLimited, onSelect, onPoint, done](bool selected) {
    if (onSelect) onSelect(selected);
    MessageAssist::OpenPointRewardSelect(ref.get(), id, isLimited, [onPoint, done](bool ok) {
      if (onPoint) onPoint(ok);
      if (done) done();
    });
  });
}

// The gift of a gift mail: its picture and its text (quantity {0}). Free
// currencies read and look as the paid ones; a kind with a text of its own
// (premium packs) has it; any other kind is named by the item's name with
// the quantity, so that no gift leaves a gap in the mail's sentence.
struct GiftText {
  MessageContentsPopup::GiftType type = MessageContentsPopup::GiftType::RhythmPoint;
  int32_t code = 0;
};
GiftText GiftTextOf(std::optional<PaymentCategory> kind) {
  using G = MessageContentsPopup::GiftType;
  // An empty `kind` equals none of these values, so it drops through to the last line; the test of
  // `kind` before the premium check keeps it from being dereferenced empty.
  if (kind == PaymentCategory::HEADPHONE || kind == PaymentCategory::FREE_HEADPHONE) return {G::Headphone, 10700125};
  if (kind == PaymentCategory::RHYTHM_POINT || kind == PaymentCategory::FREE_RHYTHM_POINT) return {G::RhythmPoint, 10700119};
  if (kind && PaymentCategoryControl::PaymentCard::IsPaymentTypePremiumCardPack(*kind)) return {G::CardPackPremium, 10700134};
  // Other kinds borrow the rhythm point picture and differ from it in the text alone.
  return {G::RhythmPoint, MessageAssist::kGiftOtherText};
}

// Made once and kept, so rows from a later rebuild share the same function as the earlier ones.
std::shared_ptr<std::function<DateTime()>> TimeFunc() {
  static const auto func = std::make_shared<std::function<DateTime()>>([] { return TimeControl::CurrentTime(); });
  return func;
}

}  // namespace

// The wrapper is never empty, even when `callback` is. That matters because the other overload
// takes an empty `pending` as a sign that the opening is no longer wanted and would show nothing.
// A caller of this one cannot tell a failed opening from a closed mail box.
void MessageAssist::Open(std::function<void()> callback) {
  Open([callback = std::move(callback)](Popup*, Popup::Result&) {
    if (callback) callback();
  });
}

// The steps run one after the other: the help, the fetch, then the popup. Each later step checks
// that this opening is still the latest and still unanswered, and each failure answers the caller
// through CompleteFailed.
void MessageAssist::Open(Popup::OnResultCallback callback) {
  MessageAssistState& s = S();
  if (s.pending) {
    // One mail box at a time: the earlier caller hears first, not OK.
    engine::Ref<MessageListPopup> old = s.list;
    // `old` is copied first because CompleteFailed clears the state's list. Since `pending` is
    // empty afterwards, a result coming from the Abort finds no caller and cannot reach the new
    // one.
    CompleteFailed();
    if (old) old->Abort();
  }
  s.instance = true;
  const uint64_t generation = ++s.generation;
  s.pending = std::move(callback);
  if (!PopupRoot::Instance()) {
    // Without the popups' root there is nowhere to show the mail box.
    CompleteFailed();
    return;
  }
  HelpAssist::Open(HelpControl::STATE::Message, [generation] {
    // Stops when another Open or a Close came while the help was up, or when the caller has
    // already been answered. The loading indicator is not yet on, so there is nothing to undo.
    if (generation != S().generation || !S().pending) return;
    LoadingIndicator::ActiveWithSmooth();
    MessageControl::GetMessageList(true, [generation](int32_t code) {
      // Comes before the check below, so an outdated answer still ends the loading indicator that
      // its own request started.
      LoadingIndicator::Complete();
      if (generation != S().generation || !S().pending) return;
      if (code != kOk) {
        CompleteFailed();
        return;
      }
      MessageControl::MessageListSaveForClient();
      auto p = std::make_shared<MessageListPopup::Params>(MessageDataToMessageParam());
      Popup* pop = ViewControl::OpenPopup(
          MessageListPopup::kName, p,
          [generation](Popup* popup, Popup::Result& result) {
            if (generation == S().generation) Complete(popup, result);
          },
          [](Popup* popup) { RefreshAdButton(dynamic_cast<MessageListPopup*>(popup)); });
      // A popup of another type is of no use here: it is aborted and the caller answered.
      // CompleteFailed empties `pending`, so the popup's own result callback has nobody left to
      // call.
      auto* list = dynamic_cast<MessageListPopup*>(pop);
      if (!list) {
        if (pop) pop->Abort();
        CompleteFailed();
        return;
      }
      // Kept so that a second Open can abort this popup.
      S().list = list;
    });
  });
}

// Drops the waiting caller without calling it. Raising the generation makes a running fetch and
// the popup's result callback do nothing when they arrive. The popup itself is not closed here.
void MessageAssist::Close() {
  MessageAssistState& s = S();
  s.instance = false;
  s.pending = nullptr;
  s.list = nullptr;
  ++s.generation;
}

bool MessageAssist::IsOpened() { return S().instance; }

MessageListPopup::Params MessageAssist::MessageDataToMessageParam() {
  MessageListPopup::Params p;
  p.icon = L(TEXT_ICON);
  p.title = L(TEXT_TITLE);
  p.emptyText = L(TEXT_EMPTY);
  p.noticeText = L(TEXT_NOTICE);
  p.receiptText = L(TEXT_RECEIPT_ALL);
  // For the list as a whole: it chooses between the take-all button and the notice. Each row below
  // gets its own flag from its mail.
  p.isReceipt = MessageControl::HasReceipt();
  p.onClickedItemDeleteHandler = &OnMessageItemDelete;
  p.onClickedItemDetailHandler = &OnMessageItemDetail;
  p.onClickedItemReceiptHandler = &OnMessageItemReceipt;
  p.onClickedAllReceiptHandler = &OnMessageItemAllReceipt;
  p.onClickedAdCallback = &OnClickedAd;
  p.onClickedAdOfferwallCallback = &OnClickedAdOfferwall;

  // Looked up once before the loop, since every row uses the same texts.
  const std::string days = L(70403001), hours = L(70403002), minutes = L(70403003), seconds = L(70403004);
  const std::string expired = L(70403007), suffix = L(70403005), operatorLine = L(70403006);
  const std::string giftSubject = L(70204001), playerLine = L(70605001);
  const auto timeFunc = TimeFunc();
  for (const MessageControl::Data& data : MessageControl::DisplayList()) {
    MessageItem::Params row;
    row.objectId = data.ObjectID();
    row.type = static_cast<int32_t>(data.Type());
    row.expiredTime = data.ExpiredTime();
    row.isLimited = data.isLimited();
    row.isReceipt = data.IsReceipt();
    row.timeFunc = timeFunc;
    // A player's nickname is shown as plain text.
    const std::string sender = engine::EscapeRichText(data.Sender().value_or(std::string()));
    // The gift check comes first, so a gift mail gets the fixed sentence with the sender's name
    // whatever its own subject holds. For a locale mail the subject is a code to look up.
    if (data.IsGiftMsg())
      row.subject = Format(giftSubject, sender);
    else
      row.subject = data.IsLocale() ? LocaleOf(data.Subject()) : data.Subject();
    row.sender = (data.IsManagerSend() ? operatorLine : Format(playerLine, sender)) + suffix;
    row.daysText = days;
    row.hoursText = hours;
    row.minutesText = minutes;
    row.secondsText = seconds;
    row.expiredText = expired;
    p.itemParamsArray.push_back(std::move(row));
  }
  return p;
}

// With a null popup the mails are still fetched and saved and just no list is refilled; the opened
// mail uses it this way. `done` also runs when the fetch fails, in which case the list keeps its
// rows.
void MessageAssist::UpdateMessage(MessageListPopup* messagePopup, std::function<void()> done) {
  engine::Ref<MessageListPopup> list(messagePopup);
  const bool hadPopup = messagePopup != nullptr;
  LoadingIndicator::Active();
  MessageControl::GetMessageList(true, [list, hadPopup, done](int32_t code) {
    LoadingIndicator::Complete();
    if (code == kOk) {
      MessageControl::MessageListSaveForClient();
      if (hadPopup && list) list->SetData(MessageDataToMessageParam());
    }
    if (done) done();
  });
}

void MessageAssist::RefreshAdButton(MessageListPopup* popup) {
  if (!popup) return;
  // The mail ad comes first: the offerwall button is offered when that ad is off, so the two are
  // not shown together.
  const bool showAd = ADControl::IsEnabled(ADType::Message);
  popup->RefreshAdButton(showAd,
                         !showAd && engine::Offerwall::Current().IsAvailable() && ADControl::IsEnabled(ADType::Offerwall));
}

// The checks that need no server come first: the mail exists, has not expired, and its cards fit.
// An expired mail just gets its row rebuilt, and nothing is sent.
void MessageAssist::OnMessageItemReceipt(int64_t objectId, MessageListPopup* popup) {
  PlaySelect();
  const MessageControl::Data* data = Mail(objectId);
  if (!data) return;
  engine::Ref<MessageListPopup> list(popup);
  if (Expired(*data)) {
    Rebuild(popup);
    return;
  }
  if (CardInventoryFull(*data)) {
    ViewControl::OpenInventoryFullPopup([list] { Show(list); });
    return;
  }
  if (data->CheckSelectCardFull()) {
    ViewControl::OpenSelectCardFullPopup([list] { Show(list); });
    return;
  }
  // Copied now because the callbacks below need it after the request, when `data` must not be
  // used.
  const bool isLimited = data->isLimited();
  LoadingIndicator::Active();
  MessageControl::TakeAttachment(
      data->IsInvenFullMsg(), objectId, isLimited,
      [list, objectId, isLimited](int32_t code, const MessageControl::Grants& grants) {
        LoadingIndicator::Complete();
        // The list has not been hidden yet at this point, so a refused take leaves it on screen
        // with its rows as they were.
        if (code != kOk) return;
        Hide(list);
        // An answer without grants becomes an empty list, so the chain goes on either way. It has
        // to: the callback is what shows the list again.
        OpenProvide(grants.value_or(std::vector<RecentProvide>{}), [list, objectId, isLimited](bool) {
          Show(list);
          // The follow-ups first, then one refresh of the list.
          FollowUps(list.get(), objectId, isLimited, {}, {}, [list] {
            if (list) UpdateMessage(list.get());
          });
        });
      });
}

void MessageAssist::OnMessageItemAllReceipt(MessageListPopup* popup) {
  PlaySelect();
  engine::Ref<MessageListPopup> list(popup);
  // The mails held here have nothing to take, so the list is fetched again instead of sending a
  // take.
  if (!MessageControl::HasReceipt()) {
    UpdateMessage(popup);
    return;
  }
  LoadingIndicator::Active();
  MessageControl::TakeAttachmentAll([list](int32_t code, const MessageControl::Grants& grants) {
    LoadingIndicator::Complete();
    // Unlike the single take, room for the cards is not checked beforehand; the answer's code
    // tells which inventory is full. The selectable card and the point reward do not follow a
    // take-all. Other codes leave the list shown and unchanged.
    switch (code) {
      case kExceedMaxCardInventory:
        Hide(list);
        ViewControl::OpenInventoryFullPopup([list] { Show(list); });
        break;
      case kExceedMaxSelectCardInventory:
        Hide(list);
        ViewControl::OpenSelectCardFullPopup([list] { Show(list); });
        break;
      case kOk:
        Hide(list);
        OpenProvide(grants.value_or(std::vector<RecentProvide>{}), [list](bool) {
          Show(list);
          if (list) UpdateMessage(list.get());
        });
        break;
      default: break;
    }
  });
}

void MessageAssist::OnMessageItemDelete(int64_t objectId, MessageListPopup* popup) {
  PlaySelect();
  const MessageControl::Data* data = Mail(objectId);
  if (!data) return;
  if (Expired(*data)) {
    Rebuild(popup);
    return;
  }
  engine::Ref<MessageListPopup> list(popup);
  Hide(list);
  LoadingIndicator::Active();
  MessageControl::Delete(objectId, [list](int32_t code) {
    LoadingIndicator::Complete();
    // Runs before the code is looked at, because the list was hidden ahead of the request and has
    // to come back after a failed delete too.
    Show(list);
    if (code == kOk && list) UpdateMessage(list.get());
  });
}

void MessageAssist::OnMessageItemDetail(int64_t objectId, MessageListPopup* popup) {
  PlaySelect();
  const MessageControl::Data* found = Mail(objectId);
  if (!found) return;
  if (Expired(*found)) {
    Rebuild(popup);
    return;
  }
  // Used within this function alone; what the popup and the callbacks need is copied into `p`.
  const MessageControl::Data& data = *found;
  auto p = std::make_shared<MessageContentsPopup::Params>();
  std::string body;
  std::optional<WWWFile::DownloadPath> picture;
  std::optional<AbsoluteUri> link;
  // There are three sources for the body. A gift mail starts from a fixed sentence that is filled
  // in further down, a locale mail stores a code, and any other description is converted, which
  // may also yield a picture and its link. An empty description leaves the body empty.
  if (data.IsGiftMsg()) {
    body = L(70203001);
  } else if (data.IsLocale()) {
    body = LocaleOf(data.Description());
  } else if (!data.Description().empty()) {
    MessageControl::ConvertedDescription converted = MessageControl::ConvertDescription(objectId, data.Description());
    body = std::move(converted.bodyText);
    picture = std::move(converted.imageDownloadPath);
    link = std::move(converted.imageLink);
  }
  p->icon = L(70501001);
  p->title = L(70502001);
  p->receiptText = L(70504001);
  // The OK that closes the mail (and refreshes the list) carries the mail
  // box's own OK text; without one the button shows blank.
  p->btnOkText = L(70304001);
  p->imageDownloadPath = picture;
  p->imageURI = link;
  p->objectID = objectId;
  p->expiredTime = data.ExpiredTime();
  p->isReceipt = data.IsReceipt();
  p->OnClickedReceiptHandler = &OnMessageContentsItemReceipt;
  p->OnClickedImageHandler = &OnMessageDetailItemImage;
  p->isGift = data.IsGiftMsg();
  if (data.IsGiftMsg()) {
    p->quantity = data.Quantity().value_or(0);
    std::string giftText;
    const std::string amount = Ext::String::StringExtension::ToCommaSeparatedStringI(p->quantity, 3);
    const GiftText gift = GiftTextOf(data.PaymentCat());
    p->giftType = gift.type;
    giftText = Format(L(gift.code), amount);
    // The sender's nickname and words are the player's own text: shown plain.
    p->message = Format(body, giftText, engine::EscapeRichText(data.Sender().value_or(std::string())),
                        engine::EscapeRichText(data.Description()));
  } else {
    p->message = std::move(body);
  }

  engine::Ref<MessageListPopup> list(popup);
  // Holds a pointer into `p`. The callback below captures `p`, which keeps the path alive while
  // the texture loads. A mail without a picture takes the same route with an empty list.
  std::vector<const WWWFile::DownloadPath*> preload;
  if (p->imageDownloadPath) preload.push_back(&*p->imageDownloadPath);
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(preload, [list, p] {
    LoadingIndicator::Complete();
    Hide(list);
    ViewControl::OpenPopup(MessageContentsPopup::kName, p, [list](Popup*, Popup::Result& result) {
      Show(list);
      if (!list) return;
      // An OK result means that the mail changed on the server, as after a take, so the list is
      // fetched again. Otherwise the held mails are enough, and the rebuild also catches a mail
      // that expired while it was being read.
      if (result.isOk)
        UpdateMessage(list.get());
      else
        Rebuild(list.get());
    });
  });
}

void MessageAssist::OnMessageContentsItemReceipt(int64_t objectId, MessageContentsPopup* popup) {
  PlaySelect();
  const MessageControl::Data* data = Mail(objectId);
  engine::Ref<MessageContentsPopup> contents(popup);
  // The mail can run out or vanish while it is open. The notice replaces the popup, which is then
  // marked as taken and closed, so its take button cannot be used again.
  if (!data || Expired(*data)) {
    Hide(contents);
    auto p = std::make_shared<Popup::Params>();
    p->icon = L(70301001);
    p->title = L(70302001);
    p->message = L(70303001);
    p->btnOkText = L(70304001);
    ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [contents](Popup*, Popup::Result&) {
      if (!contents) return;
      contents->ReceiptComplete();
      contents->Close();
    });
    return;
  }
  if (CardInventoryFull(*data)) {
    Hide(contents);
    // The mail stays open behind the notice and returns with its attachment still to take, since
    // no request was sent.
    ViewControl::OpenInventoryFullPopup([contents] { Show(contents); });
    return;
  }
  if (data->CheckSelectCardFull()) {
    Hide(contents);
    ViewControl::OpenSelectCardFullPopup([contents] { Show(contents); });
    return;
  }
  const bool isLimited = data->isLimited();
  LoadingIndicator::Active();
  MessageControl::TakeAttachment(
      data->IsInvenFullMsg(), objectId, isLimited,
      [contents, objectId, isLimited](int32_t code, const MessageControl::Grants& grants) {
        LoadingIndicator::Complete();
        if (code != kOk) return;
        Hide(contents);
        OpenProvide(grants.value_or(std::vector<RecentProvide>{}), [contents, objectId, isLimited](bool) {
          Show(contents);
          // Null on purpose: this refreshes the mails held, while the list behind is refilled when
          // the opened mail closes.
          UpdateMessage(nullptr);
          if (contents) contents->ReceiptComplete();
          // Each follow-up sets the popup's OK to its answer and closes it on true.
          auto settle = [contents](bool value) {
            if (!contents) return;
            contents->SetIsOK(value);
            if (value) contents->Close();
          };
          FollowUps(contents.get(), objectId, isLimited, settle, settle, {});
        });
      });
}

void MessageAssist::OnMessageDetailItemImage(const AbsoluteUri& uri, MessageContentsPopup* popup) {
  PlaySelect();
  Hide(engine::Ref<MessageContentsPopup>(popup));
  // Taken before the link opens, so that an answer arriving after another Open does not fail the
  // newer caller.
  const uint64_t generation = S().generation;
  UriExecuteControl::OpenUri(uri.OriginalString(), false, [generation](UriExecuteControl::URI_RESULT) {
    // The link leaves the mail box: its caller hears once, not OK, and every
    // popup closes without its own callback.
    if (generation == S().generation) CompleteFailed();
    Popup::CloseAll(true);
  });
}

void MessageAssist::OnClickedAd(MessageListPopup* popup) {
  PlaySelect();
  engine::Ref<MessageListPopup> list(popup);
  Hide(list);
  ADAssist::Open(ADType::Message, 16, [list](bool watched) {
    // The list returns in both cases. After a watched ad it is hidden once more while the reward
    // is fetched, and shown again when that ends.
    Show(list);
    RefreshAdButton(list.get());
    if (!watched) return;
    TrackingControl::TrackEvent("p90_video_ads", "02_message", 1);
    Hide(list);
    ADAssist::GetAdReward(ADType::Message, [list] { Show(list); });
  });
}

void MessageAssist::OnClickedAdOfferwall(MessageListPopup* popup) {
  PlaySelect();
  engine::Ref<MessageListPopup> list(popup);
  Hide(list);
  // The offerwall asks for the date of birth first; the list shows again
  // whether the player goes on or not.
  ADAssist::Open(ADType::Offerwall, 0, [list](bool) { Show(list); });
}

void MessageAssist::OpenProvide(const std::vector<RecentProvide>& items, std::function<void(bool)> callback) {
  // ProvideControl keeps the rewards between calls, so they are emptied before the new ones are
  // added; otherwise earlier rewards would be shown along with these.
  ProvideControl::Clear();
  ProvideControl::AddRewards(ProvideControl::CreateList(items), "", -1);
  ProvideControl::Param param;
  param.icon = L(70601001);
  param.title = L(70602001);
  param.message = L(15);
  param.btnOkText = L(70604001);
  ProvideControl::Open(
      param,
      [callback = std::move(callback)](bool ok) {
        // The callers hide their popup before coming here and show it again in this callback, so
        // it must be called on each way out.
        if (callback) callback(ok);
      },
      "");
}

void MessageAssist::OpenSelectCard(Popup* pop, int64_t messageID, bool isLimited, std::function<void(bool)> callback) {
  const int32_t code = Client::selectCardCode();
  // The code is reset as soon as it is read, so one take offers its card choice once and a later
  // follow-up does not find the same code.
  Client::SetSelectCardCode(-1);
  // A negative code means that there is no card to choose, and the lookup is skipped. That case,
  // an unknown code and one outside its period all answer false at once, without hiding the popup.
  const SelectCardControl::Data* entry = code >= 0 ? SelectCardControl::Find(PaymentCategory::SELECT_CARD, code) : nullptr;
  if (!entry || !entry->WithinPeriod()) {
    if (callback) callback(false);
    return;
  }
  // The card choice for the mail; the callback hears once, when it ends.
  engine::Ref<Popup> ref(pop);
  if (pop) pop->Hide();
  SelectGroupAssist::Open_Message(messageID, isLimited, code, PaymentCategory::SELECT_CARD,
                                  [ref, code, callback = std::move(callback)](bool isOk) {
                                    Show(ref);
                                    if (!isOk) {
                                      if (callback) callback(false);
                                      return;
                                    }
                                    // Reached after a successful choice: one card of this code is
                                    // taken off the held count. The callback then waits for the
                                    // grade-up popup to close, so the next follow-up does not open
                                    // on top of it.
                                    UserControl::AddSelectCardCount(PaymentCategory::SELECT_CARD, code, -1);
                                    Hide(ref);
                                    ViewControl::OpenCardBookGradeupPopup(
                                        [ref, callback] {
                                          Show(ref);
                                          if (callback) callback(true);
                                        },
                                        true);
                                  });
}

void MessageAssist::OpenPointRewardSelect(Popup* pop, int64_t messageID, bool isLimited,
                                          std::function<void(bool)> callback) {
  // With nothing to choose the answer is true, not false as in OpenSelectCard. An opened mail
  // relies on this to close itself after a plain take.
  if (PointRewardControl::CurrentInfo().themes.empty()) {
    if (callback) callback(true);
    return;
  }
  // The mail is the choice's source: taking a card takes the mail's attachment.
  PointRewardControl::SetPointRewardMessage(true, messageID, isLimited);
  engine::Ref<Popup> ref(pop);
  if (pop) pop->Hide();
  // The mail box (or the opened mail) comes back once the choice closes.
  PointRewardAssist::OpenPointRewardSelectPopup([ref, callback] {
    Show(ref);
    if (callback) callback(true);
  });
}

}  // namespace gn
