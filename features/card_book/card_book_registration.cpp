// The card book's server calls: fetching a whole book and registering newly
// collected cards, which join the own book once the server has accepted them.

#include <utility>

#include "client/command/card_inventory.h"
#include "features/card/card_item.h"
#include "features/card_book/card_book_control.h"
#include "features/reward/provide_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"

namespace gn {

// Fetches a user's book and makes it the own book when isMe is set. A target of -1 is answered
// before the call returns, with code 1000 and no info, so a caller must check the info even on
// success.
void CardBookControl::GetList(bool isMe, int64_t targetUserObjectID, InfoCallback callback) {
  if (targetUserObjectID == -1) {
    if (callback) callback(1000, nullptr);
    return;
  }
  CardBook::getList(
      [isMe, callback = std::move(callback)](const CardBook::Handle& handle,
                                             const std::optional<std::vector<CardBookInfo>>& list) {
        if (!handle->isSucceed()) {
          // The books held stay as they were.
          if (callback) callback(handle->code(), nullptr);
          return;
        }
        static const std::vector<CardBookInfo> none;
        // A successful answer without a list is treated as a book with nothing collected.
        auto info = std::make_shared<Info>(isMe, list ? *list : none);
        // Opened before the callback runs, so the caller already finds the new own book. Another
        // user's book is just handed over.
        if (isMe) Open(info);
        if (callback) callback(1000, std::move(info));
      },
      targetUserObjectID);
}

// Registers the cards found in the grants. An empty tag takes every grant, otherwise those with an
// equal tag. If none match, the empty map still goes through Regist, which answers 1000 without a
// request.
void CardBookControl::RegistWithProvideList(const std::vector<RecentProvide>& provideList, CodeCallback callback,
                                            const std::string& tag, bool ignoreGradeup) {
  if (provideList.empty()) {
    if (callback) callback(1000);
    return;
  }
  CandidateMap map;
  for (const RecentProvide& grant : provideList) {
    if (!tag.empty() && grant.tag != tag) continue;
    for (const InventoryControl::CardPtr& card : ProvideControl::CollectCards(grant)) CheckCardItem(map, card);
  }
  Regist(map, std::move(callback), ignoreGradeup, false);
}

void CardBookControl::RegistWithCardItemMap(const InventoryControl::CardMap& cardItemMap, CodeCallback callback,
                                            bool ignoreGradeup) {
  if (cardItemMap.Count() == 0) {
    if (callback) callback(1000);
    return;
  }
  CandidateMap map;
  for (const InventoryControl::CardPtr& card : cardItemMap)
    if (card && !card->IsMaterialCard()) CheckCardItem(map, card);
  // The final true marks the card map route, the one on which Regist may clear pending rises.
  Regist(map, std::move(callback), ignoreGradeup, true);
}

// Keeps one card per card ID, the one with the highest grade. Grades C, A, B of one ID leave the
// A, and at equal grades the first stays. Null cards are never added, so the loop reads the held
// ones without a check.
void CardBookControl::CheckCardItem(CandidateMap& cardItemMap, const InventoryControl::CardPtr& cardItem) {
  if (!cardItem) return;
  for (InventoryControl::CardPtr& held : cardItemMap) {
    if (held->CardID() != cardItem->CardID()) continue;
    if (held->Grade() < cardItem->Grade()) held = cardItem;
    return;
  }
  cardItemMap.push_back(cardItem);
}

// Returns the card if the own book would gain from it, that is if its slot is empty or holds a
// lower grade. It returns null for an equal or lower grade and for a card with no place in the
// book.
InventoryControl::CardPtr CardBookControl::ExtractCardItem(const InventoryControl::CardPtr& invenCardItem) {
  if (!invenCardItem || !invenCardItem->Card()) return nullptr;
  // A gathering entry is looked into, never matched itself.
  GroupItem* entry = FindGroupItem(invenCardItem->GroupCode());
  if (!entry) return nullptr;
  ThemeItem* theme = entry->FindTheme(invenCardItem->ThemeCode());
  if (!theme) return nullptr;
  const int32_t slot = theme->SlotOf(*invenCardItem->Card());
  if (slot < 0) return nullptr;
  const CardPtr& held = theme->CardList[static_cast<size_t>(slot)];
  if (!held) return nullptr;
  if (!held->IsVaild()) return invenCardItem;
  return held->Grade() < invenCardItem->Grade() ? invenCardItem : nullptr;
}

std::vector<InventoryControl::CardPtr> CardBookControl::ExtractCardItemMap(const CandidateMap& cardItemMap) {
  std::vector<InventoryControl::CardPtr> list;
  for (const InventoryControl::CardPtr& card : cardItemMap)
    if (InventoryControl::CardPtr found = ExtractCardItem(card)) list.push_back(std::move(found));
  return list;
}

// Sends the object IDs of the cards that improve the book and places them after the server agrees.
// With nothing to send, the callback gets 1000 before this returns.
void CardBookControl::Regist(const CandidateMap& collectCardItemMap, CodeCallback callback, bool ignoreGradeup,
                             bool isItemMap) {
  std::vector<InventoryControl::CardPtr> list = ExtractCardItemMap(collectCardItemMap);
  if (list.empty()) {
    // The login registration with nothing new: the rises found while the
    // book was built are not announced. Cleared before the caller goes on.
    if (ignoreGradeup && isItemMap && MyInfo())
      for (GroupItem& item : MyInfo()->GroupList) {
        // A group with subgroups has its flags cleared on the subgroups, not on itself.
        if (item.IsSubGroup()) {
          for (GroupItem& sub : *item.SubGroupList) sub.IsGradeup = false;
        } else {
          item.IsGradeup = false;
        }
      }
    if (callback) callback(1000);
    return;
  }
  // Collected first because the list itself is moved into the reply handler, which needs the cards
  // again.
  std::vector<int64_t> ids;
  ids.reserve(list.size());
  for (const InventoryControl::CardPtr& card : list) ids.push_back(card->ObjectID());
  CardBook::regist(
      [list = std::move(list), callback = std::move(callback), ignoreGradeup](const CardBook::Handle& handle) {
        // On failure the book, the new mark and the listeners are left alone, and the caller gets
        // the server's code.
        if (!handle->isSucceed()) {
          if (callback) callback(handle->code());
          return;
        }
        // The order matters: the cards are in the book before the new mark is checked, and both
        // are done before listeners and the caller hear of it.
        AddCardList(list, ignoreGradeup);
        CheckNewMark();
        StringBoolTunnel::Notify(BroadcastKey::kCardBookCardNew, false);
        if (callback) callback(1000);
      },
      Json::Write(ids));
}

void CardBookControl::AddCardList(const std::vector<InventoryControl::CardPtr>& cardItemList, bool ignoreGradeup) {
  for (const InventoryControl::CardPtr& card : cardItemList)
    if (card) AddCard(*card, ignoreGradeup);
}

// Places one card and brings the figures up to date, first those of its group and then those of
// the whole book. The own book is looked up now, as it may have been replaced or closed since the
// request was sent.
void CardBookControl::AddCard(const InventoryControl::CardItem& cardItem, bool ignoreGradeup) {
  const InfoPtr& info = MyInfo();
  if (!info) return;
  if (GroupItem* entry = info->FindGroupItem(cardItem.GroupCode())) {
    // Placed before the refreshes, so that they run on the group with the new card in it.
    entry->AddCard(cardItem);
    entry->RefreshSetup(true, ignoreGradeup);
    entry->RefreshCount();
    entry->RefreshTime();
  }
  info->RefreshBestCard(true);
  info->RefreshMaxCount();
  info->RefreshCount();
}

}  // namespace gn
