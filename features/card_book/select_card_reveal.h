#pragma once
// What the ticket flows share after a take: the reveal's parameters, the
// owned entries of the granted cards, and the equip of each new card that is
// better than the one its artist has equipped.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/model/payment_category.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/reward/provide_control.h"

namespace gn {

namespace selectcard {

// The reveal texts and sounds shared by every selection reveal.
inline constexpr int32_t kTextIcon = 60405001;
inline constexpr int32_t kTextOk = 120104001, kTextNext = 120104002, kTextEquip = 120104003;
inline constexpr int32_t kTextTouch = 120103001;

// "Custom/Popup_Card_Get" for the taken cards: start state Select, no
// pre-equip, the five reveal sounds.
std::shared_ptr<CardGetPopup::Params> RevealParams(int32_t titleCode, std::vector<CardLargeView::Params> cards,
                                                   CardGetPopup::TYPE type,
                                                   std::shared_ptr<WWWFile::DownloadPath> iconPath);

// The owned entries of every card of the grants, in grant order.
std::vector<InventoryControl::CardPtr> OwnedCards(const std::vector<ProvideControl::Data>& grants);

// Whether the new card beats its artist's equipped card: no equipped card,
// or one with a lower stat total.
bool BeatsEquipped(const InventoryControl::CardItem& card);

// The deck equip of a card the server has equipped, with its analytics event.
void EquipInDeck(const InventoryControl::CardPtr& card);

// The reveal's result: whether it asks to equip (an empty result does not).
bool AsksToEquip(const Popup::Result& result);

}  // namespace selectcard

}  // namespace gn
