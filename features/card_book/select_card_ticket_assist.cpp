/*
 * Runs one ticket purchase from confirmation to reveal as a chain of callbacks. Open fills the
 * single instance in Slot and shows the confirmation; OnConfirmed asks the store for the cards,
 * OnGranted registers them, Apply updates the player's data and opens the reveal, and AfterReveal
 * sends the equip request. Each waiting step carries the flow's generation number and does nothing
 * to the flow if the instance is gone or has a newer number. Every ending goes through Complete,
 * which destroys the instance before it calls the caller back.
 */
#include "features/card_book/select_card_ticket_assist.h"

#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/command/card_inventory.h"
#include "client/command/store.h"
#include "client/response_code.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_view_data.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/select_card_control.h"
#include "features/card_book/select_card_reveal.h"
#include "features/card_book/ticket/special_card_ticket_popup.h"
#include "foundation/debug_k.h"
#include "foundation/format.h"

namespace gn {
namespace {

// Sole owner of the running flow. An empty slot means that no flow runs.
std::unique_ptr<SelectCardTicketAssist>& Slot() {
  static std::unique_ptr<SelectCardTicketAssist> instance;
  return instance;
}

// Kept outside the instance because Close destroys that: a counter inside it would start again and
// repeat numbers. A late answer for flow 3 that arrives while flow 4 runs compares 3 with 4 and is
// ignored.
uint64_t& Generations() {
  static uint64_t counter = 0;
  return counter;
}

std::string L(int32_t code) { return LocaleControl::GetString(code); }

}  // namespace

SelectCardTicketAssist* SelectCardTicketAssist::Instance() { return Slot().get(); }

void SelectCardTicketAssist::Open(int64_t messageID, int64_t storeCode, PaymentCategory category,
                                  InventoryControl::GroupPtr groupItem, int32_t usedCount, int32_t selectCardCode,
                                  int64_t ticketCount, CompleteCallback callback) {
  if (Slot() && Slot()->completeCallback_) {
    // The earlier caller hears of its end before the new flow replaces it.
    CompleteCallback earlier = std::move(Slot()->completeCallback_);
    earlier(false, false);
  }
  // The slot is tested again because the earlier callback may have emptied it. If the instance is
  // still there it is reused, so every field must be set anew below; a field added to the class
  // needs its reset here too.
  if (!Slot()) Slot() = std::make_unique<SelectCardTicketAssist>();
  SelectCardTicketAssist& a = *Slot();
  a.completeCallback_ = std::move(callback);
  // The new number also cuts off popups and requests of the flow just replaced, even though the
  // object may be the same one.
  a.generation_ = ++Generations();
  a.messageID = messageID;
  a.storeCode = storeCode;
  a.category = category;
  a.groupItem = std::move(groupItem);
  a.usedCount = usedCount;
  a.selectCardCode = selectCardCode;
  a.ticketCount = ticketCount;
  a.success = false;
  a.selectCardData = nullptr;
  a.cardDataList.clear();

  auto p = std::make_shared<SpecialCardTicketPopup::Params>();
  p->icon = L(kTextIcon);
  p->title = L(kTextTitle);
  if (category == PaymentCategory::SELECT_GROUP) p->message = Format(L(kTextGroupMessage), usedCount);
  else if (category == PaymentCategory::SELECT_ARTIST) p->message = Format(L(kTextArtistMessage), usedCount);
  p->btnOkText = L(kTextOk);
  p->btnCancelText = L(kTextCancel);
  p->ticketCount = std::to_string(ticketCount);
  if (a.groupItem) {
    p->emblemImagePath = a.groupItem->GroupEmblemPath();
    p->groupName = a.groupItem->ProfileGroupName();
  }
  p->usedCount = usedCount;
  // The callbacks capture the number and not this, since the instance can be destroyed before the
  // popup closes.
  const uint64_t generation = a.generation_;
  ViewControl::OpenPopup(SpecialCardTicketPopup::kName, p, [generation](Popup*, Popup::Result& r) {
    SelectCardTicketAssist* self = Instance();
    if (self && self->generation_ == generation) self->OnConfirmed(r.isOk, r.isX);
  });
}

// The callback is moved out and the instance destroyed first, so the callback may open a new flow
// without that one being closed on return. A member function that calls this must not touch its
// fields afterwards. With no flow running nothing happens.
void SelectCardTicketAssist::Complete(bool exit, bool success) {
  CompleteCallback callback = Slot() ? std::move(Slot()->completeCallback_) : CompleteCallback();
  Close();
  if (callback) callback(exit, success);
}

// Drops the flow without telling the caller; Complete is the way to end it with an answer.
void SelectCardTicketAssist::Close() { Slot().reset(); }

// A refusal passes isX on as the exit flag: with isX set the caller gets (true, false), otherwise
// (false, false), as success is still what Open set.
void SelectCardTicketAssist::OnConfirmed(bool isOk, bool isX) {
  if (!isOk) {
    cardDataList.clear();
    return Complete(isX, success);
  }
  const uint64_t generation = generation_;
  // Having exactly enough is accepted: with usedCount 5, a count of 5 goes on to the store, while
  // 3 shows the notice and sends no request.
  if (ticketCount < static_cast<int64_t>(usedCount)) {
    auto p = std::make_shared<Popup::Params>();
    p->icon = L(kTextIcon);
    p->title = L(kTextTitle);
    p->message = L(kTextShort);
    p->btnOkText = L(kTextShortOk);
    ViewControl::OpenNoticePopup(p, [generation](bool) {
      SelectCardTicketAssist* self = Instance();
      if (!self || self->generation_ != generation) return;
      self->cardDataList.clear();
      // success is read as an argument before Complete destroys the object that self points to.
      Complete(false, self->success);
    });
    return;
  }
  cardDataList.clear();
  LoadingIndicator::Active();
  // The request carries the group's code, or -1 when the flow was opened without a group.
  Store::getSelectArtistCardItem(
      [generation](const Client::Handle& h, const std::optional<std::vector<RecentProvide>>& grants,
                   const std::optional<std::vector<CardControl::Data>>&) {
        // Taken down before the generation test, so that an answer to a replaced flow still ends
        // the indicator it started.
        LoadingIndicator::Complete();
        SelectCardTicketAssist* self = Instance();
        if (self && self->generation_ == generation) self->OnGranted(h, grants);
      },
      storeCode, groupItem ? groupItem->GroupCode() : -1);
}

void SelectCardTicketAssist::OnGranted(const Client::Handle& handle,
                                       const std::optional<std::vector<RecentProvide>>& grants) {
  if (!handle || !handle->isSucceed()) {
    cardDataList.clear();
    return Complete(false, success);
  }
  LoadingIndicator::Active();
  // The registration answers later, when the response's own list may be gone, so a shared copy is
  // kept for Apply. A successful answer without a list counts as an empty one.
  auto list = std::make_shared<std::vector<RecentProvide>>(grants.value_or(std::vector<RecentProvide>{}));
  const uint64_t generation = generation_;
  CardBookControl::RegistWithProvideList(
      *list,
      [generation, list](int32_t code) {
        LoadingIndicator::Complete();
        // The server has granted the cards and spent the tickets whatever the
        // registration answers: a failed registration leaves the cards for
        // the next login's registration, and the take is applied here.
        if (code != ResponseCode::OK)
          Ext::DebugX::LogWarning("SelectCardTicketAssist: card book registration answered {0}", code);
        SelectCardTicketAssist* self = Instance();
        if (self && self->generation_ == generation) self->Apply(*list);
      },
      "", false);
}

// The rewards are added before the reveal opens, so the inventory lookup in AfterReveal comes
// after them.
void SelectCardTicketAssist::Apply(const std::vector<RecentProvide>& grants) {
  ProvideControl::Clear();
  // The count is changed by a difference: a use of 3 tickets passes -3.
  UserControl::AddSelectCardCount(category, selectCardCode, -usedCount);
  std::vector<ProvideControl::Data> provideList = ProvideControl::CreateList(grants);
  ProvideControl::AddRewards(provideList, "", -1);
  selectCardData = SelectCardControl::Find(category, selectCardCode);
  std::vector<CardLargeView::Params> cardParams;
  for (const ProvideControl::Data& grant : provideList) {
    const auto cards = grant.ToCard();
    if (!cards) continue;
    for (const Card& card : *cards) {
      // A card without table data is left out of both cardDataList and the reveal, which keeps the
      // two in the same order and of the same length.
      const CardControlData* data = CardControl::Find(card.cardID);
      if (!data) continue;
      cardDataList.push_back(data);
      CardLargeView::Params view;
      // Shown at the ticket's grade and level; the card's own without it.
      const CardGrade grade = selectCardData ? static_cast<CardGrade>(selectCardData->Grade()) : card.grade;
      const int32_t level = selectCardData ? selectCardData->Level() : card.level;
      CardViewData::SetCardLarge(*data, grade, level, view);
      cardParams.push_back(std::move(view));
    }
  }
  OpenCardGetPopup(std::move(cardParams), std::move(provideList));
}

// A group ticket opens the Premium reveal with its own picture; an artist ticket opens One with a
// null icon. The icon also stays null when the resource entry is not found.
void SelectCardTicketAssist::OpenCardGetPopup(std::vector<CardLargeView::Params> cardParams,
                                              std::vector<ProvideControl::Data> provideList) {
  const bool group = category == PaymentCategory::SELECT_GROUP;
  std::shared_ptr<WWWFile::DownloadPath> icon;
  if (group)
    if (const auto* extra = ExtraResourceControl::Find(kGroupRevealIcon)) icon = extra->DownloadPath();
  auto p = selectcard::RevealParams(kTextRevealTitle, std::move(cardParams),
                                    group ? CardGetPopup::TYPE::Premium : CardGetPopup::TYPE::One, std::move(icon));
  const uint64_t generation = generation_;
  // Shared so that the list outlives this call and both nested callbacks use one copy.
  auto grants = std::make_shared<std::vector<ProvideControl::Data>>(std::move(provideList));
  ViewControl::OpenPopup(CardGetPopup::kName, p, [generation, grants](Popup*, Popup::Result& r) {
    // The result is only a reference handed to this callback, so the answer is copied out for the
    // later one.
    const bool isEquip = selectcard::AsksToEquip(r);
    ViewControl::OpenCardBookGradeupPopup(
        [generation, grants, isEquip] {
          SelectCardTicketAssist* self = Instance();
          if (self && self->generation_ == generation) self->AfterReveal(isEquip, *grants);
        },
        true);
  });
}

// Completes without waiting for the equip answer. That callback holds equipList itself and uses
// nothing of this instance, which Complete has destroyed by then.
void SelectCardTicketAssist::AfterReveal(bool isEquip, const std::vector<ProvideControl::Data>& provideList) {
  if (isEquip) {
    const std::vector<InventoryControl::CardPtr> owned = selectcard::OwnedCards(provideList);
    if (!owned.empty()) {
      std::vector<int64_t> ids;
      auto equipList = std::make_shared<std::vector<InventoryControl::CardPtr>>();
      for (const InventoryControl::CardPtr& card : owned) {
        bool listed = false;
        // Matches by artist and not by card: an owned card is considered only if its artist is
        // among the revealed cards.
        for (const CardControlData* data : cardDataList) listed = listed || (data && data->ArtistCode() == card->ArtistCode());
        if (!listed || !selectcard::BeatsEquipped(*card)) continue;
        ids.push_back(card->ObjectID());
        equipList->push_back(card);
      }
      // Sent also when no card is better: the server hears every choice.
      CardInventory::multiEquip(
          [equipList](const Client::Handle& h) {
            // The deck changes only once the server has accepted; on failure it stays as it was.
            if (!h || !h->isSucceed()) return;
            for (const InventoryControl::CardPtr& card : *equipList) selectcard::EquipInDeck(card);
          },
          ids);
    }
  }
  Complete(true, true);
}

}  // namespace gn
