/*
 * Turns one card reveal into the popup's parameters and carries the equip choice back. Delivery
 * calls the installed opener with a reveal and a done callback; the opener builds fresh
 * parameters, opens the popup, and the popup's result handler passes the choice to done. No state
 * is kept here between reveals.
 */
#include "features/reward/card_reveal_opener.h"

#include <utility>

#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_control.h"
#include "features/card/card_view_data.h"

namespace gn {

std::shared_ptr<CardGetPopup::Params> MakeCardGetParams(const ProvideControl::CardReveal& reveal) {
  auto p = std::make_shared<CardGetPopup::Params>();
  p->icon = reveal.icon;
  p->title = reveal.title;
  p->message = reveal.message;
  p->btnOkText = LocaleControl::GetString(120104001);
  p->btnNextText = LocaleControl::GetString(120104002);
  p->btnEquipText = LocaleControl::GetString(120104003);
  p->touchText = LocaleControl::GetString(120103001);
  p->openNormalSound = AssetControl::SOUND_OPENNORMAL;
  p->openPremiumSound = AssetControl::SOUND_OPENPREMIUM;
  p->receiveWindSound = AssetControl::SOUND_RECIVEWIND;
  p->cardReceiveSound = AssetControl::SOUND_CARDRECIEVE;
  p->equipSound = AssetControl::SOUND_EQUIP;
  p->itemParams.reserve(reveal.cards.size());
  for (const auto& card : reveal.cards) {
    // A null card is left out, so the popup can get fewer entries than the reveal has cards: three
    // cards with one null give two entries, still in order.
    if (!card) continue;
    CardLargeView::Params view;
    CardViewData::GetLargeCardViewData(card.get(), nullptr, view);
    p->itemParams.push_back(std::move(view));
  }
  p->isMaterialCard = reveal.isMaterialCard;
  p->iconPath = reveal.iconPath;
  using IT = ProvideControl::CardReveal::ItemType;
  // Any type other than Normal and Premium falls to One, so a type added later shows as One until
  // it gets its own branch.
  p->itemType = reveal.itemType == IT::Normal    ? CardGetPopup::TYPE::Normal
                : reveal.itemType == IT::Premium ? CardGetPopup::TYPE::Premium
                                                 : CardGetPopup::TYPE::One;
  p->preEquip = reveal.preEquip;
  return p;
}

void InstallCardRevealOpener() {
  ProvideControl::SetCardRevealOpener(
      [](const ProvideControl::CardReveal& reveal, std::function<void(bool isEquip)> done) {
        // A popup that cannot be loaded answers at once with a cleared result:
        // no equip, and the sequence goes on.
        ViewControl::OpenPopup(CardGetPopup::kName, MakeCardGetParams(reveal),
                               [done = std::move(done)](Popup*, Popup::Result& r) {
                                 // The pointer cast yields null for a result of another type,
                                 // which counts as no equip. An empty done is skipped because
                                 // calling it would throw.
                                 const auto* result = dynamic_cast<const CardGetPopup::Result*>(&r);
                                 if (done) done(result && result->isEquip);
                               });
      });
}

}  // namespace gn
