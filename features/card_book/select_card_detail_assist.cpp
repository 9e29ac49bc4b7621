/*
 * Confirms one card of a ticket, takes it from the server and reveals it. Open prepares the card's
 * large view and shows the popup; its OK sends the request to the mailbox or the store, and both
 * replies meet in OnTaken. From there the grants are applied, the reveal popup opens, and
 * AfterReveal may equip the card before Complete reports back. As only one flow exists at a time,
 * each asynchronous step carries a generation number and goes on only if that flow is still the
 * current one.
 */
#include "features/card_book/select_card_detail_assist.h"

#include <memory>
#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/command/card_inventory.h"
#include "client/response_code.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "features/card/card_control.h"
#include "features/card/card_view_data.h"
#include "features/card/inventory_control.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_card_reveal.h"
#include "features/card_book/ticket/select_card_popup.h"
#include "features/lobby/mail/message_control.h"
#include "features/store/store_control.h"
#include "foundation/debug_k.h"

namespace gn {
namespace {

std::unique_ptr<SelectCardDetailAssist>& Slot() {
  static std::unique_ptr<SelectCardDetailAssist> instance;
  return instance;
}

// Lives apart from the instance, so numbers are not reused when Close destroys one flow and Open
// makes another.
uint64_t& Generations() {
  static uint64_t counter = 0;
  return counter;
}

// Null after Close or once a newer flow has opened, so each caller has to test the result.
SelectCardDetailAssist* Current(uint64_t generation) {
  SelectCardDetailAssist* self = SelectCardDetailAssist::Instance();
  return self && self->Generation() == generation ? self : nullptr;
}

std::string L(int32_t code) { return LocaleControl::GetString(code); }

}  // namespace

SelectCardDetailAssist* SelectCardDetailAssist::Instance() { return Slot().get(); }

void SelectCardDetailAssist::Open(int64_t messageID, int64_t storeCode, bool isLimited, int32_t selectCardCode,
                                  int32_t cardCode, CompleteCallback callback) {
  // A flow that is still waiting is told (false, false) before its fields are overwritten, so its
  // caller is not left without an answer.
  if (Slot() && Slot()->completeCallback_) {
    CompleteCallback earlier = std::move(Slot()->completeCallback_);
    earlier(false, false);
  }
  if (!Slot()) Slot() = std::make_unique<SelectCardDetailAssist>();
  SelectCardDetailAssist& a = *Slot();
  a.completeCallback_ = std::move(callback);
  a.generation_ = ++Generations();
  a.messageID = messageID;
  a.storeCode = storeCode;
  a.isLimited = isLimited;
  a.selectCardData = SelectCardControl::Find(PaymentCategory::SELECT_CARD, selectCardCode);
  a.cardData = CardControl::Find(static_cast<int16_t>(cardCode));
  // Cleared because the instance may be a reused one. If the card is not found, the view data
  // stays at its defaults rather than showing the previous card.
  a.cardParams_ = CardLargeView::Params();
  if (a.cardData) {
    // Falls back to grade C and level 1 without a ticket, the same values the card list uses.
    const CardGrade grade = a.selectCardData ? static_cast<CardGrade>(a.selectCardData->Grade()) : CardGrade::C;
    const int32_t level = a.selectCardData ? a.selectCardData->Level() : 1;
    CardViewData::SetCardLarge(*a.cardData, grade, level, a.cardParams_);
  }

  auto p = std::make_shared<SelectCardDetailPopup::Params>();
  p->icon = L(kTextIcon);
  p->title = L(kTextTitle);
  p->btnOkText = L(kTextOk);
  p->btnCancelText = L(kTextCancel);
  const uint64_t generation = a.generation_;
  // The view data is read from the instance when the popup builds its contents, so the flow must
  // still be current then. A missing Card/CardLarge node leaves the contents as they are.
  p->createItemCallback = [generation](SelectCardDetailPopup*, engine::GameObject* contents) {
    SelectCardDetailAssist* self = Current(generation);
    if (!self || !contents) return;
    engine::Transform* found = contents->transform()->Find("Card/CardLarge");
    auto* view = found ? found->gameObject()->GetComponent<CardLargeView>() : nullptr;
    if (view) view->Refresh(&self->cardParams_);
  };
  std::vector<const WWWFile::DownloadPath*> paths;
  if (a.cardData) MusicDownload::AddPathSafe(&paths, a.cardData->LargeImagePath().get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [generation, p] {
    // Ends the indicator first, since returning early for a replaced flow would otherwise leave it
    // running.
    LoadingIndicator::Complete();
    if (!Current(generation)) return;
    ViewControl::OpenPopup(SelectCardDetailPopup::kName, p, [generation](Popup* pop, Popup::Result& r) {
      if (SelectCardDetailAssist* self = Current(generation))
        self->OnDetailClosed(dynamic_cast<SelectCardDetailPopup*>(pop), r.isOk);
    });
  });
}

void SelectCardDetailAssist::Complete(bool exit, bool success) {
  // The callback is taken out before Close destroys its owner, and it runs last, so it may start
  // another flow at once.
  CompleteCallback callback = Slot() ? std::move(Slot()->completeCallback_) : CompleteCallback();
  Close();
  if (callback) callback(exit, success);
}

void SelectCardDetailAssist::Close() { Slot().reset(); }

void SelectCardDetailAssist::OnDetailClosed(SelectCardDetailPopup* pop, bool isOk) {
  // Cancelling, or having no card to ask for, ends with exit false, which brings the player back
  // to the card list.
  if (!isOk || !cardData) return Complete(false, false);
  // The mailbox goes before the store: with messageID 12 and storeCode 5, only the message request
  // is sent. Negative ids mean not set, while 0 is a usable id.
  if (messageID >= 0) return RequestSelectedCard_Message(pop);
  if (storeCode >= 0) return RequestSelectedCard_Store(pop);
  Complete(false, false);
}

void SelectCardDetailAssist::RequestSelectedCard_Message(SelectCardDetailPopup*) {
  LoadingIndicator::Active();
  // The number is copied for the reply, because this object may be gone when it arrives.
  const uint64_t generation = generation_;
  MessageControl::TakeAttachedCard(messageID, cardData->model->code, isLimited,
                                   [generation](int32_t code, const MessageControl::Grants& grants) {
                                     LoadingIndicator::Complete();
                                     if (SelectCardDetailAssist* self = Current(generation)) self->OnTaken(code, grants);
                                   });
}

void SelectCardDetailAssist::RequestSelectedCard_Store(SelectCardDetailPopup*) {
  LoadingIndicator::Active();
  const uint64_t generation = generation_;
  // Here the grants arrive as an optional, so a reply without any can be told apart from an empty
  // list. OnTaken relies on that difference.
  StoreControl::getSelectCardItem(
      [generation](int32_t code, std::optional<StoreControl::ProvideList> grants) {
        LoadingIndicator::Complete();
        if (SelectCardDetailAssist* self = Current(generation)) self->OnTaken(code, grants);
      },
      storeCode, cardData->model->code);
}

void SelectCardDetailAssist::OnTaken(int32_t code, const std::optional<std::vector<RecentProvide>>& grants) {
  // Grants arrive only when the server made the take; a code other than 1000
  // with them is the card book's registration that failed after it. The card
  // is the player's on the server then, so it is applied and revealed here and
  // stays a candidate for the next login's registration.
  if (code != ResponseCode::OK && !grants) return Complete(false, false);
  // Only a failure code that came with grants gets this far, so it is logged and the flow goes on
  // as after a success.
  if (code != ResponseCode::OK)
    Ext::DebugX::LogWarning("SelectCardDetailAssist: card book registration answered {0} after the take", code);
  // Rewards left from before are cleared first, so that only those of this take are added below.
  ProvideControl::Clear();
  std::vector<ProvideControl::Data> provideList =
      ProvideControl::CreateList(grants.value_or(std::vector<RecentProvide>{}));
  // Has to come before OpenCardGetPopup, which receives the list by move and leaves nothing here
  // to add.
  ProvideControl::AddRewards(provideList, "", -1);
  OpenCardGetPopup(cardParams_, std::move(provideList));
}

void SelectCardDetailAssist::OpenCardGetPopup(const CardLargeView::Params& cardParams,
                                              std::vector<ProvideControl::Data> provideList) {
  auto p = selectcard::RevealParams(kTextTitle, {cardParams}, CardGetPopup::TYPE::One, nullptr);
  const uint64_t generation = generation_;
  // The closing callback shares ownership of the list, so it outlives this call and also the
  // instance that AfterReveal destroys through Complete.
  auto grants = std::make_shared<std::vector<ProvideControl::Data>>(std::move(provideList));
  ViewControl::OpenPopup(CardGetPopup::kName, p, [generation, grants](Popup*, Popup::Result& r) {
    if (SelectCardDetailAssist* self = Current(generation)) self->AfterReveal(selectcard::AsksToEquip(r), *grants);
  });
}

void SelectCardDetailAssist::AfterReveal(bool isEquip, const std::vector<ProvideControl::Data>& provideList) {
  // Equipping is tried only when the player asked for it and something was granted, and only the
  // first grant is looked at.
  if (isEquip && !provideList.empty()) {
    std::optional<std::vector<Card>> cards = provideList.front().ToCard();
    // The granted card is looked up in the inventory by its object id, and it stays null when the
    // grant holds no card.
    InventoryControl::CardPtr card =
        cards && !cards->empty() ? InventoryControl::FindToCardItem(cards->front().objectID) : nullptr;
    // The player's wish is not enough: the card must also beat the one now equipped.
    if (card && selectcard::BeatsEquipped(*card)) {
      // The reply captures the card itself and not the flow, because Complete below runs without
      // waiting for it. The deck is changed only once the server has accepted.
      CardInventory::equip(
          [card](const Client::Handle& h) {
            if (h && h->isSucceed()) selectcard::EquipInDeck(card);
          },
          card->ObjectID());
    }
  }
  // Reported as taken whether or not the card is equipped. The exit flag makes the card list close
  // itself as well.
  Complete(true, true);
}

}  // namespace gn
