/*
 * Runs one gift purchase at a time, from the diamond check to the result. Open stores the order in
 * a single shared object and gives it a new run number; OpenPopup checks the balance and wires the
 * gift popup's callbacks. The popup then drives the flow: RequestUserInfo finds the receiver,
 * OnSendClicked sends, DoSendResult shows the result or an error notice. Callbacks that may come
 * late carry the run number and go through Live, so those of an ended or replaced flow do nothing
 * to the current one. Closing the popup leads to Complete, which hands the outcome to the caller.
 */
#include "features/store/popup_store/store_send_assist.h"

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/command/account.h"
#include "client/model/protocol_enums.h"
#include "data/locale_control.h"
#include "data/word_filter_control.h"
#include "engine/render/text_generator.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
#include "features/store/store_control.h"
#include "features/store/store_popup.h"
#include "data/asset/asset_control.h"
#include "native/audio/sound_fx.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

constexpr const char* kNotice = "System/Popup_Notice_1Btn";
constexpr int32_t kCodeOk = 1000;
constexpr int32_t kCodeDiamondShortage = -6001;
constexpr int32_t kCodeRhythmPointShortage = -6004;
constexpr int32_t kCodeCannotSend = -6007;

// The one flow object, made by the first Open and reused until Close destroys it.
std::unique_ptr<StoreSendAssist> g_instance;
// Counts up with every Open and is not reset by Close, so a callback of an old flow can't match a
// later one. The first run is 1, which leaves 0 for no run.
uint64_t g_runs = 0;

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes and counts
// as 1.
size_t CharCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The live flow of run `run`, else null (ended or taken over).
StoreSendAssist* Live(uint64_t run) {
  StoreSendAssist* a = g_instance.get();
  return a && run != 0 && a->Run() == run ? a : nullptr;
}

}  // namespace

StoreSendAssist* StoreSendAssist::Instance() { return g_instance.get(); }

void StoreSendAssist::Close() {
  if (!g_instance) return;
  // The flow itself goes; a popup still open no longer reaches it.
  std::unique_ptr<StoreSendAssist> gone = std::move(g_instance);
  gone->otherUser_.reset();
  gone->run_ = 0;
  // Moving the object out has already emptied g_instance, so the popup's close callback finds no
  // live run and Complete is not entered from here.
  if (Popup* pop = gone->popup_.get()) {
    gone->popup_ = {};
    pop->Close();
  }
}

// Length is counted in characters, not bytes, and both limits are allowed. The plain space is the
// one character refused.
bool StoreSendAssist::IsValidNickname(const std::string& nickname) {
  const size_t n = CharCount(nickname);
  return !nickname.empty() && n >= static_cast<size_t>(LoginControl::NicknameMinLength()) &&
         n <= static_cast<size_t>(LoginControl::NicknameMaxLength()) && nickname.find(' ') == std::string::npos;
}

std::string StoreSendAssist::MaskWords(std::string text) {
  for (const std::string& word : WordFilterControl::liWordFilter()) {
    // An empty word would match at every position with nothing to replace, and the loop below
    // would not end.
    if (word.empty()) continue;
    const std::string stars(CharCount(word), '*');
    // The search goes on behind the stars, not behind the word's old byte length: a word of 2
    // characters in 6 bytes becomes 2 stars, so the text gets 4 bytes shorter.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + stars.size()))
      text.replace(at, word.size(), stars);
  }
  return text;
}

void StoreSendAssist::Open(StoreSendPopup::TYPE type, std::shared_ptr<WWWFile::DownloadPath> productPath,
                           std::shared_ptr<WWWFile::DownloadPath> iconPath, int16_t code, int32_t price,
                           int32_t packIndex, int32_t quantity, std::string eventCode, std::string analyticsData,
                           CompleteCallback callback) {
  if (!g_instance) g_instance.reset(new StoreSendAssist());
  StoreSendAssist& a = *g_instance;
  // A flow already running: its caller learns it has ended without a gift,
  // and its popup goes without completing again.
  CompleteCallback earlier = std::move(a.completeCallback_);
  // The new number comes before the old popup closes: that popup's close callback still holds the
  // old run, fails Live and cannot complete the new flow.
  a.run_ = ++g_runs;
  const uint64_t run = a.run_;
  if (Popup* old = a.popup_.get()) {
    a.popup_ = {};
    old->Close();
  }
  a.completeCallback_ = std::move(callback);
  a.code_ = code;
  a.price_ = price;
  a.quantity_ = quantity;
  a.type_ = type;
  a.eventCode_ = std::move(eventCode);
  a.analyticsData_ = std::move(analyticsData);
  if (earlier) earlier(false);
  // The earlier callback may have called Close or Open, so the object may be gone or serve another
  // run; its address and run are checked before going on.
  if (Live(run) != &a) return;
  a.OpenPopup(type, std::move(productPath), std::move(iconPath), price, packIndex);
}

std::function<void(Popup*)> StoreSendAssist::GiftButton(Popup* store, StoreSendPopup::TYPE type,
                                                        std::shared_ptr<WWWFile::DownloadPath> productPath,
                                                        std::shared_ptr<WWWFile::DownloadPath> iconPath, int16_t code,
                                                        int32_t price, int32_t packIndex, int32_t quantity,
                                                        std::string eventCode, std::string analyticsData) {
  engine::Ref<Popup> keepStore(store);
  // Captures copies, so a later tap can start the flow again with the same order. The popups are
  // held as refs and looked up again when the flow ends.
  return [=](Popup* confirmation) {
    SoundFx::Play(AssetControl::SOUND_SELECT);
    engine::Ref<Popup> keep(confirmation);
    if (confirmation) confirmation->Hide();
    Open(type, productPath, iconPath, code, price, packIndex, quantity, eventCode, analyticsData,
         [keep, keepStore](bool isShortage) {
           Close();
           if (Popup* c = keep.get()) c->Close();
           if (auto* s = dynamic_cast<StorePopup*>(keepStore.get()); s && isShortage) s->SetState(StorePopup::TYPE::Diamond);
         });
  };
}

// The callback is taken out of the member first, so a second call finds none. It may destroy this
// object through Close, as GiftButton's does, so it runs from a local and no member is touched
// after it.
void StoreSendAssist::Complete(bool isShortage) {
  CompleteCallback callback = std::move(completeCallback_);
  completeCallback_ = nullptr;
  popup_ = {};
  if (callback) callback(isShortage);
}

void StoreSendAssist::OpenPopup(StoreSendPopup::TYPE type, std::shared_ptr<WWWFile::DownloadPath> productPath,
                                std::shared_ptr<WWWFile::DownloadPath> iconPath, int32_t price, int32_t packIndex) {
  const uint64_t run = run_;
  // A price equal to the balance passes: 100 diamonds are enough for a gift of 100, while 99 lead
  // to the shortage popup and the gift popup is not opened.
  if (UserControl::Diamond() < price) {
    ViewControl::OpenDiamondShortagePopup([run] {
      if (StoreSendAssist* a = Live(run)) a->Complete(true);
    });
    return;
  }
  auto p = std::make_shared<StoreSendPopup::Params>();
  p->icon = Text(61701001);
  p->title = Text(61702001);
  p->btnOkTextInput = Text(61704001);
  p->btnCancelTextInput = Text(61704002);
  p->btnOkTextConfirm = Text(61904001);
  p->btnCancelTextConfirm = Text(61904002);
  p->btnOkTextResult = Text(62004001);
  p->headerNickname = Text(61703001);
  p->headerMessage = Text(61703003);
  p->guide = Text(61903001);
  p->itemType = type;
  p->productPath = std::move(productPath);
  p->iconPath = std::move(iconPath);
  p->price = price;
  p->packIndex = packIndex;
  // The popup's callbacks hold the run number, not this: the popup can outlive the flow, and a
  // late call then finds nothing live.
  p->onSendClicked = [run](StoreSendPopup* pop) {
    if (StoreSendAssist* a = Live(run)) a->OnSendClicked(pop);
  };
  // OK follows the nickname check alone: the message is optional.
  p->isAutoDisableIfEmpty = false;
  // Index 0 is the nickname and 1 the message, here, in the update and end-edit lists, and in the
  // order BuildStoreSend adds the fields.
  p->defaultInputValues = {{LoginControl::NicknameMaxLength(), "", Text(61703002)},
                           {kMessageLimit, "", Text(61703004)}};
  p->updateCallback = {
      [run](InputPopup* pop, const std::string& text) {
        if (StoreSendAssist* a = Live(run)) a->OnNicknameChanged(dynamic_cast<StoreSendPopup*>(pop), text);
      },
      [run](InputPopup* pop, const std::string& text) {
        if (StoreSendAssist* a = Live(run)) a->OnMessageChanged(dynamic_cast<StoreSendPopup*>(pop), text);
      }};
  auto filter = [](int index) {
    return [index](InputPopup* pop, const std::string& text) {
      const std::string kept = InputControl::Filtering(text);
      if (pop && kept != text) pop->SetInputString(index, kept);
    };
  };
  p->endEditCallback = {filter(0), filter(1)};
  p->tryConfirmCallback = [run](InputPopup* pop) {
    StoreSendAssist* a = Live(run);
    return a ? a->RequestUserInfo(dynamic_cast<StoreSendPopup*>(pop)) : true;
  };
  nicknameValid_ = false;
  otherUser_.reset();
  // Closing the popup ends the flow with false whether or not a gift was sent; the callback learns
  // about the shortage alone.
  Popup* pop = ViewControl::OpenPopup(StoreSendPopup::kName, std::move(p), [run](Popup*, Popup::Result&) {
    if (StoreSendAssist* a = Live(run)) a->Complete(false);
  });
  // The flow may have ended while the popup opened, so this is compared with the live object
  // before any member is written.
  if (Live(run) == this && pop && pop->IsOpened()) {
    popup_ = pop;
    pop->SetBtnOkEnable(false);
  }
}

void StoreSendAssist::OnNicknameChanged(StoreSendPopup* pop, const std::string& text) {
  // A receiver found for another nickname is not this one's.
  otherUser_.reset();
  nicknameValid_ = IsValidNickname(text);
  if (pop) pop->SetBtnOkEnable(nicknameValid_);
}

void StoreSendAssist::OnMessageChanged(StoreSendPopup* pop, const std::string& text) {
  const std::string masked = MaskWords(text);
  if (pop && masked != text) {
    pop->SetInputString(1, masked);  // raises this again with the masked text
    return;
  }
  if (pop) pop->SetBtnOkEnable(nicknameValid_);
}

void StoreSendAssist::ShowNotice(int32_t message, std::function<void()> then) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(61801001);
  p->title = Text(61802001);
  p->message = Text(message);
  p->btnOkText = Text(61804001);
  ViewControl::OpenPopup(kNotice, std::move(p), [then = std::move(then)](Popup*, Popup::Result&) {
    if (then) then();
  });
}

// Returning true lets the popup close; false keeps it while a notice, the lookup or the
// confirmation step takes over.
bool StoreSendAssist::RequestUserInfo(StoreSendPopup* pop) {
  if (!pop) return true;
  if (!nicknameValid_) return true;  // a plain close, nothing sent
  const uint64_t run = run_;
  const std::string name = pop->GetInputString(0);
  engine::Ref<Popup> keep(pop);
  auto backToInput = [run, keep] {
    if (!Live(run)) return;
    if (auto* p = dynamic_cast<StoreSendPopup*>(keep.get())) {
      p->Show();
      p->RefreshInput();
    }
  };
  if (name == UserControl::Nickname()) {
    pop->Hide();
    ShowNotice(61803002, backToInput);
    return false;
  }
  // Returning from the confirmation with the nickname untouched reuses the receiver; an edit
  // clears it and forces a new lookup.
  if (otherUser_) {
    pop->RefreshConfirm(otherUser_->profileCode ? ViewControl::ToProfilePath(*otherUser_->profileCode) : std::string(),
                        otherUser_->nickname, pop->GetInputString(1));
    return false;
  }
  pop->Hide();
  LoadingIndicator::Active();
  Account::getUserDataWithNickname(
      [run, keep, backToInput](const Account::Handle& h, const std::optional<User>& user) {
        StoreSendAssist* a = Live(run);
        if (!a) return;
        LoadingIndicator::Complete();
        a->otherUser_.reset();
        auto* p = dynamic_cast<StoreSendPopup*>(keep.get());
        // A failed request, no user, an objectID of 0 and a popup that is gone are handled alike:
        // the notice, then back to the input if the popup still exists.
        if (h && h->isSucceed() && user && user->objectID != 0 && p) {
          a->otherUser_ = *user;
          p->Show();
          p->RefreshConfirm(user->profileCode ? ViewControl::ToProfilePath(*user->profileCode) : std::string(),
                            user->nickname, p->GetInputString(1));
          return;
        }
        a->ShowNotice(61803001, backToInput);
      },
      name);
  return false;
}

void StoreSendAssist::OnSendClicked(StoreSendPopup* pop) {
  if (!pop) return;
  if (!otherUser_) {
    pop->RefreshInput();
    return;
  }
  const uint64_t run = run_;
  const int64_t target = otherUser_->objectID;
  const std::string receiver = otherUser_->nickname;
  const std::string message = pop->GetInputString(1);
  pop->Hide();
  LoadingIndicator::Active();
  auto done = [run, receiver](int32_t code) {
    StoreSendAssist* a = Live(run);
    if (!a) return;
    LoadingIndicator::Complete();
    a->DoSendResult(code, receiver);
  };
  switch (type_) {
    case StoreSendPopup::TYPE::RhythmPoint: StoreControl::SendGiftRhythmPoint(code_, price_, target, message, done); break;
    case StoreSendPopup::TYPE::Headphone: StoreControl::SendGiftHeadPhone(code_, price_, target, message, done); break;
    case StoreSendPopup::TYPE::CardPack: StoreControl::SendGiftCardPack(code_, price_, target, message, done); break;
  }
}

void StoreSendAssist::DoSendResult(int32_t code, const std::string& receiver) {
  const uint64_t run = run_;
  // Closing the popup runs the close callback set in OpenPopup, which calls Complete(false); the
  // error branches below end the flow this way.
  auto close = [run] {
    if (StoreSendAssist* a = Live(run))
      if (Popup* p = a->popup_.get()) p->Close();
  };
  StoreSendPopup* pop = popup();
  if (code == kCodeOk) {
    TrackingControl::TrackEvent("01_economy", "05_useDiamond", eventCode_ == "1" ? "event" : "normal", {}, "quantity",
                                price_, Format("gift_{0}", analyticsData_), price_);
    const int32_t itemCode = type_ == StoreSendPopup::TYPE::RhythmPoint ? 10700119
                             : type_ == StoreSendPopup::TYPE::Headphone ? 10700125
                                                                         : 10700134;
    const std::string item = Format(Text(itemCode), Ext::String::StringExtension::ToCommaSeparatedStringI(quantity_, 3));
    // RefreshResult writes this line as it is, so the names are escaped here; the message is
    // passed raw because RefreshResult escapes it.
    const std::string detailed = Format(Text(62003001), engine::EscapeRichText(UserControl::Nickname()),
                                        engine::EscapeRichText(receiver), item);
    if (pop) {
      pop->Show();
      pop->RefreshResult(detailed, pop->GetInputString(1));
    }
    return;
  }
  switch (code) {
    case kCodeCannotSend: ViewControl::OpenDisableSendGift(close); break;
    case kCodeRhythmPointShortage: ViewControl::OpenRhythmPointShortagePopup(close); break;
    // The local check in OpenPopup passed, yet the answer reports a shortage. The flow still ends
    // with false, so GiftButton does not switch to the diamond tab.
    case kCodeDiamondShortage: {
      auto p = std::make_shared<Popup::Params>();
      p->icon = Text(61801001);
      p->title = Text(61802001);
      p->message = Format(Text(64103001), Client::diamondPaid(), Client::diamondFree());
      p->btnOkText = Text(61804001);
      ViewControl::OpenPopup(kNotice, std::move(p), [close](Popup*, Popup::Result&) { close(); });
      break;
    }
    default:
      // Any other answer: the failed-purchase notice, then the popup closes
      // (which ends the flow without a gift).
      ViewControl::OpenBuyFailedByExceptPopup(close);
      break;
  }
}

}  // namespace gn
