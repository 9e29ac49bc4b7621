/*
 * Runs the collect event's box popup from opening to completion. Open starts a flow, Start loads
 * the two textures, shows the popup and binds its events, and a tapped box goes through OnOpen, a
 * confirmation where one is due, PlayGotcha, the opening animation, DeliverContents and
 * AfterRewards back to a redrawn popup. All steps share one static Flow. Since most of them resume
 * in callbacks, those that depend on the opening carry its generation and compare it through
 * Current before acting.
 */
#include "features/mission/event/collect_event_assist.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/model/payment_category.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/select_card_entry.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_texts.h"
#include "features/reward/provide_control.h"
#include "features/store/catalogue/special_store_control.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

using eventtext::Fill;
using eventtext::Separated;
using BoxType = CollectEventBoxOpenType;

// The state of the one flow. Both callbacks wait here until Complete takes them out, and popup
// stays null until Start has opened the box popup.
struct Flow {
  bool running = false;
  std::function<void(bool)> completeCallback;
  std::function<void()> closeCallBack;
  engine::Ref<CollectEventPopup> popup;
  uint64_t generation = 0;  // tells a stale answer from one of this opening
};

Flow& F() {
  static Flow flow;
  return flow;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }
void PlaySelect() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Message 0 of a popup text record.
std::string Message(int32_t popupCode) {
  const auto* record = LocalePopupControl::Find(popupCode);
  return record ? record->GetMessage(0) : std::string();
}

// The running test alone is not enough: after a close and a new Open the flow runs again, and just
// the number tells an old answer apart.
bool Current(uint64_t generation) { return F().running && F().generation == generation; }

// Ends the flow and tells the caller. The callbacks are moved out and the flow reset before either
// is called, so a callback may call Open again at once, and a second Complete returns at the
// running check.
void Complete(bool isOk) {
  Flow& f = F();
  if (!f.running) return;
  auto callback = std::move(f.completeCallback);
  auto close = std::move(f.closeCallBack);
  // The count must outlive the reset. An opening with generation 4 leaves 5 behind, so callbacks
  // still holding 4 fail Current even when a new flow is running.
  const uint64_t next = f.generation + 1;
  f = Flow{};
  f.generation = next;
  if (callback) callback(isOk);
  if (close) close();
}

// Builds the popup's content from the event row and the live counts, anew at each call, so a
// redraw picks up changed tickets and openings. Null means that no event row is open, which
// callers must check.
std::shared_ptr<CollectEventPopup::Params> GetParams() {
  const CollectEventDataControl::Data* row = CollectEventControl::GetOpenCollectEventData();
  if (row == nullptr) return nullptr;
  auto p = std::make_shared<CollectEventPopup::Params>();
  p->icon = Text(21700325);
  p->title = row->EventTitle();
  p->message = row->EventDescription();
  p->TicketText = Fill(Text(21700316), row->ItemName());
  p->openText1 = Text(21700317);
  p->openText2 = Text(21700318);
  p->normalText = Text(21700314);
  // Filled in two steps: with 1 box opened of 3, the inner Fill gives "1/3", and that goes into
  // the {0} of the label.
  p->premiumText = Fill(Text(21700315), Fill("{0}/{1}", CollectEventControl::PremiumBoxOpenCount(),
                                             row->PremiunBoxOpenMaxCount()));
  // At most one of the two texts is set. The daily limit is tested first, so a player at the limit
  // gets no next opening time, and when a free box is available both texts stay empty.
  if (CollectEventControl::CheckExceedBoxOpenCount()) {
    p->doneText = Fill(Text(21700320), row->PremiunBoxOpenMaxCount());
  } else if (!CollectEventControl::GetPremiumBoxOpenAvailable()) {
    p->remainedText = Text(21700319);
    p->nextTime = CollectEventControl::GetPremiumBoxNextOpenTime();
  }
  p->bgPath = row->EventBgImagePath();
  p->iconPath = row->EventItemImagePath();
  p->totalTicket = CollectEventControl::TicketCount();
  p->normalTicket = row->GeneralBoxOpenItemValue();
  p->premiumTicket = row->PremiumBoxOpenItemValue();
  p->premiumDiamond = row->PremiumBoxOpenDiamondValue();
  p->endTime = CollectEventControl::GetEndTime();
  return p;
}

// Without an open event there are no parameters, and the popup keeps what it shows.
void Redraw(CollectEventPopup* popup) {
  if (auto p = GetParams(); p && popup) popup->OnRefresh(p);
}

// A notice or confirmation over the box popup, which hides meanwhile and
// returns whatever the answer.
void Ask(CollectEventPopup* popup, int32_t code, const std::string& message, std::function<void(bool)> then) {
  // The answer comes later, when the popup may be gone, so the callback keeps a reference and
  // tests it instead of using the raw pointer.
  engine::Ref<CollectEventPopup> ref(popup);
  if (popup) popup->Hide();
  ViewControl::OpenLocalePopup(code, message, [ref, then = std::move(then)](bool ok) {
    // Shown before the continuation runs, because that may hide the popup again, as PlayGotcha
    // does for notice 71 or the opening animation.
    if (CollectEventPopup* p = ref.get()) p->Show();
    if (then) then(ok);
  });
}

// Notice 71, then the box popup closes.
void EndWithNotCorrectDay(CollectEventPopup* popup) {
  // Unlike Ask, this does not bring the popup back. Closing it runs the close callback set in
  // Start, which completes the flow.
  engine::Ref<CollectEventPopup> ref(popup);
  if (popup) popup->Hide();
  ViewControl::OpenLocalePopup(CollectEventAssist::kPopupNotCorrectDay, [ref](bool) {
    if (CollectEventPopup* p = ref.get()) p->Close();
  });
}

// The code of the first won select-card ticket whose grant lists one.
std::optional<int32_t> WonTicket(const std::vector<RecentProvide>& items) {
  for (const RecentProvide& grant : items) {
    if (grant.item != PaymentCategory::SELECT_CARD) continue;
    const auto listed = grant.ContextConsumableItems();
    // A select-card grant without listed items is passed over and the search goes on; of a longer
    // list just the first code counts.
    if (listed && !listed->empty()) return listed->front().code;
  }
  return std::nullopt;
}

}  // namespace

void CollectEventAssist::OnUseItem(CollectEventPopup* popup, const std::vector<RecentProvide>& items) {
  const std::optional<int32_t> ticket = WonTicket(items);
  // Both early returns come before the popup is hidden, so it stays as it is when there is nothing
  // to use.
  if (!ticket) return;
  // The special store's shown row that holds such tickets names the store
  // item the choice spends; a row of another kind with the same detail code
  // (a jump-up ticket) is no such row.
  const SpecialStoreControl::Data* row = nullptr;
  for (const SpecialStoreControl::DataPtr& shown : SpecialStoreControl::DisplayList()) {
    if (shown && shown->PaymentCat() == PaymentCategory::SELECT_CARD && shown->model->itemDetailCode == *ticket) {
      row = shown.get();
      break;
    }
  }
  if (row == nullptr) return;
  engine::Ref<CollectEventPopup> ref(popup);
  if (popup) popup->Hide();
  // Once the popup is hidden, each way on must end here or it would stay hidden: the
  // full-inventory notice, the end of the picker, and a picker that did not open.
  auto back = [ref] {
    if (CollectEventPopup* p = ref.get()) p->Show();
  };
  // Compared in 64 bits so that the sum cannot overflow 32. With a limit of 100 and a row of 2 + 1
  // cards, 97 cards held still fit exactly, while 98 make 101 and bring the notice.
  if (static_cast<int64_t>(UserControl::CardInvenMaxCount()) <
      static_cast<int64_t>(row->Quantity()) + row->BonusQuantity() + InventoryControl::CardMapCount()) {
    ViewControl::OpenBuyFailedByInvenFullPopup(back);
    return;
  }
  // The picker for the ticket; on OK one ticket is spent and the card-book
  // grade-up popup shows before the box popup returns.
  if (!OpenHeldSelectCard(nullptr, row->Code(), row->PaymentCat(), *ticket, [back](bool) { back(); })) back();
}

namespace {

// The popup is shown first because OnUseItem may hide it again for the picker. The redraw is
// skipped if the event ended while the rewards were on screen.
void AfterRewards(engine::Ref<CollectEventPopup> ref, bool useItem, const std::vector<RecentProvide>& items) {
  CollectEventPopup* popup = ref.get();
  if (popup) popup->Show();
  if (useItem) CollectEventAssist::OnUseItem(popup, items);
  if (popup && CollectEventControl::IsEvent()) Redraw(popup);
}

// Registers the grants with the card book first and opens the reward popup from its callback; the
// loading indicator covers the wait between. The grants are kept beside the list of std::any
// because AfterRewards needs their types to find a won ticket.
void DeliverContents(engine::Ref<CollectEventPopup> ref, std::vector<RecentProvide> items) {
  LoadingIndicator::Active();
  bool selectCard = false;
  for (const RecentProvide& grant : items) selectCard = selectCard || grant.item == PaymentCategory::SELECT_CARD;
  std::vector<std::any> list(items.begin(), items.end());
  CardBookControl::RegistWithProvideList(
      items,
      [ref, items, list = std::move(list), selectCard](int32_t) {
        LoadingIndicator::Complete();
        // Emptied before adding, so the reward popup gets the contents of this box alone.
        ProvideControl::Clear();
        ProvideControl::AddRewards(list, "", -1);
        ProvideControl::Param param;
        param.icon = Text(21700301);
        param.title = Text(21700303);
        param.message = Text(15);
        param.btnOkText = Text(21700324);
        param.isStore = selectCard;
        ProvideControl::Open(param, [ref, items](bool used) { AfterRewards(ref, used, items); }, "");
      },
      "", false);
}

// Sends the opening request. The event is checked again here because the player may have left the
// confirmation open past its end.
void PlayGotcha(CollectEventPopup* popup, int64_t code, BoxType type, int32_t price) {
  if (!CollectEventControl::IsEvent()) return EndWithNotCorrectDay(popup);
  engine::Ref<CollectEventPopup> ref(popup);
  const uint64_t generation = F().generation;
  CollectEventControl::PlayGotcha(code, type, [ref, type, price, generation](
                                                  int32_t result, const std::optional<std::vector<RecentProvide>>& items) {
    if (!Current(generation)) return;
    CollectEventPopup* p = ref.get();
    if (result == ResponseCode::COLLECTIONEVENT_REWARD_TIMEEND) return EndWithNotCorrectDay(p);
    // Any other failure stops here, before diamonds are taken off or the popup is hidden, so the
    // player can tap again.
    if (result != ResponseCode::OK || !p) return;
    // Just the diamond box changes the purse here, by the price the player confirmed: 50 off 70
    // leaves 20. The free box passes a price of 0.
    if (type == BoxType::PremiumBoxDiamond) UserControl::DecreaseDiamond(price);
    p->Hide();
    auto param = std::make_shared<CollectEventOpenPopup::Param>();
    param->boxType =
        type == BoxType::GeneralBox ? CollectEventOpenPopup::BoxType::Normal : CollectEventOpenPopup::BoxType::Premium;
    param->touchText = Text(21700313);
    ViewControl::OpenPopup(CollectEventOpenPopup::kResource, param,
                           [ref, contents = items.value_or(std::vector<RecentProvide>{})](gn::Popup*, gn::Popup::Result&) {
                             DeliverContents(ref, contents);
                           });
  });
}

// Buttons 0 to 3 stand for the general box by tickets, then the premium box free, by tickets and
// by diamonds. The event and the inventory are checked first for every button.
void OnOpen(CollectEventPopup* popup, int32_t button) {
  PlaySelect();
  const CollectEventDataControl::Data* row = CollectEventControl::GetOpenCollectEventData();
  if (row == nullptr) return EndWithNotCorrectDay(popup);
  // The inventory comes first, before any other check.
  if (InventoryControl::CardMapCount() >= UserControl::CardInvenMaxCount())
    return Ask(popup, CollectEventAssist::kPopupLackInventory, Message(CollectEventAssist::kPopupLackInventory), {});
  engine::Ref<CollectEventPopup> ref(popup);
  const int64_t code = row->Code();
  const int32_t tickets = CollectEventControl::TicketCount();
  const std::string item = row->ItemName();
  // This lambda may capture by reference because it runs before OnOpen returns. The inner one runs
  // on the player's answer, after these locals are gone, so it takes copies.
  const auto confirm = [&](int32_t popupCode, std::string message, BoxType type, int32_t price) {
    Ask(popup, popupCode, message, [ref, code, type, price](bool ok) {
      if (ok) PlayGotcha(ref.get(), code, type, price);
    });
  };
  const auto lackTickets = [&] {
    Ask(popup, CollectEventAssist::kPopupLackTicket,
        Fill(Message(CollectEventAssist::kPopupLackTicket), item, Separated(tickets)), {});
  };
  switch (button) {
    case 0: {
      const int32_t price = row->GeneralBoxOpenItemValue();
      if (tickets < price) return lackTickets();
      return confirm(CollectEventAssist::kPopupNormalConfirm,
                     Fill(Message(CollectEventAssist::kPopupNormalConfirm), item, Separated(price), Separated(tickets)),
                     BoxType::GeneralBox, price);
    }
    case 1: return PlayGotcha(popup, code, BoxType::PremiumBoxFree, 0);
    case 2: {
      const int32_t price = row->PremiumBoxOpenItemValue();
      if (tickets < price) return lackTickets();
      return confirm(CollectEventAssist::kPopupPremiumConfirmTickets,
                     Fill(Message(CollectEventAssist::kPopupPremiumConfirmTickets), item, Separated(price),
                          Separated(tickets)),
                     BoxType::PremiumBoxUseItem, price);
    }
    // The purse is checked before the tickets. With a price of 50 diamonds or 300 tickets, 49
    // diamonds bring notice 31, 60 diamonds with 300 tickets bring confirmation 30, which names
    // the tickets held, and 60 diamonds with none bring 32.
    case 3: {
      const int32_t price = row->PremiumBoxOpenDiamondValue();
      const int32_t diamonds = UserControl::Diamond();
      if (diamonds < price)
        return Ask(popup, CollectEventAssist::kPopupLackDiamond,
                   Fill(Message(CollectEventAssist::kPopupLackDiamond), Separated(diamonds)), {});
      if (tickets >= row->PremiumBoxOpenItemValue())
        return confirm(CollectEventAssist::kPopupPremiumConfirmDiamondsWithTickets,
                       Fill(Message(CollectEventAssist::kPopupPremiumConfirmDiamondsWithTickets), item,
                            Separated(price), Separated(tickets)),
                       BoxType::PremiumBoxDiamond, price);
      return confirm(CollectEventAssist::kPopupPremiumConfirmDiamonds,
                     Fill(Message(CollectEventAssist::kPopupPremiumConfirmDiamonds), Separated(price),
                          Separated(diamonds)),
                     BoxType::PremiumBoxDiamond, price);
    }
    // An index that Bind could not read arrives as -1 and ends here.
    default: return;
  }
}

// Fetches the event's state from the server and redraws on success. The indicator is completed
// before the generation check, so it also goes away when the flow has ended meanwhile.
void OnReset(CollectEventPopup* popup) {
  engine::Ref<CollectEventPopup> ref(popup);
  const uint64_t generation = F().generation;
  LoadingIndicator::Active();
  CollectEventControl::GetCollectEventInfo([ref, generation](int32_t code) {
    LoadingIndicator::Complete();
    if (Current(generation) && code == ResponseCode::OK) Redraw(ref.get());
  });
}

void Bind(CollectEventPopup* popup) {
  using EV = CollectEventPopup::EVENT;
  // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
  // payload becomes -1.
  const auto index = [](const std::any& v) {
    const int32_t* i = std::any_cast<int32_t>(&v);
    return i ? *i : -1;
  };
  popup->BindEvent(EV::Open, [popup, index](int32_t, std::any v) { OnOpen(popup, index(v)); });
  popup->BindEvent(EV::Info, [popup, index](int32_t, std::any v) {
    PlaySelect();
    const int32_t i = index(v);
    if (i < 0 || i > 1) return;
    // Button 0 asks for text 23 and button 1 for 24. The range check above matters: 2 would reach
    // 25, the normal box's confirmation.
    Ask(popup, CollectEventAssist::kPopupNormalInfo + i, Message(CollectEventAssist::kPopupNormalInfo + i), {});
  });
  popup->BindEvent(EV::Refresh, [popup] { Redraw(popup); });
  popup->BindEvent(EV::Reset, [popup] { OnReset(popup); });
}

// Must list the same events that Bind sets, as those handlers hold the raw popup pointer. Null is
// accepted because Open may replace a flow whose popup has not been opened yet.
void Unbind(CollectEventPopup* popup) {
  if (!popup) return;
  using EV = CollectEventPopup::EVENT;
  for (EV e : {EV::Open, EV::Info, EV::Refresh, EV::Reset}) popup->RemoveEvent(e);
}

void Start() {
  const uint64_t generation = F().generation;
  auto params = GetParams();
  // The app link opens the popup without checking: no open collect event
  // (or none with its table row) gets notice 71 and completes once.
  if (!params) {
    ViewControl::OpenLocalePopup(CollectEventAssist::kPopupNotCorrectDay, [generation](bool) {
      if (Current(generation)) Complete(false);
    });
    return;
  }
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture({params->bgPath.get(), params->iconPath.get()}, [generation] {
    LoadingIndicator::Complete();
    if (!Current(generation)) return;
    // Built again because counts or the event itself may have changed while the textures loaded.
    // If the event has ended, the new Start goes to the notice instead.
    auto p = GetParams();
    if (!p) return Start();
    gn::Popup* pop = ViewControl::OpenPopup(
        CollectEventPopup::kResource, p,
        [generation](gn::Popup* closed, gn::Popup::Result& result) {
          Unbind(dynamic_cast<CollectEventPopup*>(closed));
          if (Current(generation)) Complete(result.isOk);
        },
        {}, true);
    auto* popup = dynamic_cast<CollectEventPopup*>(pop);
    if (!popup) {
      // A popup that could not be opened still completes the caller, unless that has happened
      // already.
      if (Current(generation)) Complete(false);
      return;
    }
    F().popup = popup;
    Bind(popup);
  });
}

}  // namespace

// Begins a flow, ending a running one first. The order matters: the earlier popup is taken out
// before Complete clears the flow, and Complete raises the generation before Close, so the earlier
// popup's close callback no longer passes Current and cannot complete anyone twice.
void CollectEventAssist::Open(std::function<void(bool)> callback, std::function<void()> closecallback) {
  if (F().running) {
    CollectEventPopup* earlier = F().popup.get();
    Unbind(earlier);
    Complete(false);
    if (earlier) earlier->Close();
  }
  Flow& f = F();
  f.running = true;
  f.completeCallback = std::move(callback);
  f.closeCallBack = std::move(closecallback);
  Start();
}

// Drops the flow without calling either callback and leaves an open popup standing. The raised
// generation makes pending answers stale.
void CollectEventAssist::Close() {
  const uint64_t next = F().generation + 1;
  F() = Flow{};
  F().generation = next;
}

bool CollectEventAssist::IsOpened() { return F().running; }
CollectEventPopup* CollectEventAssist::ShownPopup() { return F().popup.get(); }

}  // namespace gn
