/*
 * Prepares the reveal popup shown after cards are taken and settles the equip choice that follows
 * it. RevealParams fills the popup's parameters and AsksToEquip reads its result; the other
 * functions then turn grants into inventory entries, compare them and change the deck. Nothing is
 * kept between calls, so OwnedCards finds only what the inventory holds at that moment.
 */
#include "features/card_book/select_card_reveal.h"

#include <utility>

#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "services/tracking/tracking_control.h"

namespace gn::selectcard {

std::shared_ptr<CardGetPopup::Params> RevealParams(int32_t titleCode, std::vector<CardLargeView::Params> cards,
                                                   CardGetPopup::TYPE type,
                                                   std::shared_ptr<WWWFile::DownloadPath> iconPath) {
  auto p = std::make_shared<CardGetPopup::Params>();
  p->icon = LocaleControl::GetString(kTextIcon);
  p->title = LocaleControl::GetString(titleCode);
  p->btnOkText = LocaleControl::GetString(kTextOk);
  p->btnNextText = LocaleControl::GetString(kTextNext);
  p->btnEquipText = LocaleControl::GetString(kTextEquip);
  p->touchText = LocaleControl::GetString(kTextTouch);
  p->openNormalSound = AssetControl::SOUND_OPENNORMAL;
  p->openPremiumSound = AssetControl::SOUND_OPENPREMIUM;
  p->receiveWindSound = AssetControl::SOUND_RECIVEWIND;
  p->cardReceiveSound = AssetControl::SOUND_CARDRECIEVE;
  p->equipSound = AssetControl::SOUND_EQUIP;
  p->itemParams = std::move(cards);
  p->itemType = type;
  p->iconPath = std::move(iconPath);
  p->preEquip = false;
  p->state = OpenCardOneView::STATE::Select;
  return p;
}

// A grant without cards is skipped and a card the inventory does not hold is dropped, so the
// result may be shorter than the grants or empty.
std::vector<InventoryControl::CardPtr> OwnedCards(const std::vector<ProvideControl::Data>& grants) {
  std::vector<InventoryControl::CardPtr> owned;
  for (const ProvideControl::Data& grant : grants) {
    const auto cards = grant.ToCard();
    if (!cards) continue;
    for (const Card& card : *cards)
      if (auto item = InventoryControl::FindToCardItem(card.objectID)) owned.push_back(std::move(item));
  }
  return owned;
}

// The comparison is strict: with equal totals, say 500 and 500, the equipped card stays.
bool BeatsEquipped(const InventoryControl::CardItem& card) {
  const InventoryControl::CardPtr equipped = InventoryControl::GetEquippedCard(card.ArtistCode());
  return !equipped || equipped->StatSummary() < card.StatSummary();
}

// Changes the local deck only. The event is sent only after both the card and its group were
// found.
void EquipInDeck(const InventoryControl::CardPtr& card) {
  if (!card) return;
  const InventoryControl::GroupPtr deck = InventoryControl::FindToGroupItem(card->GroupCode());
  if (!deck) return;
  deck->EquipCard(card);
  TrackingControl::TrackEvent("04_flow", "cardEquip", "autoEquip", {}, "quantity", 1);
}

// The pointer cast gives null for another result type instead of throwing, and that counts as no.
bool AsksToEquip(const Popup::Result& result) {
  const auto* reveal = dynamic_cast<const CardGetPopup::Result*>(&result);
  return reveal && reveal->isEquip;
}

}  // namespace gn::selectcard
